// Hand-built JAM files for the tests: little-endian fields appended one by one,
// so every byte of a golden base is spelled out in the test that uses it rather
// than produced by the code under test.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "msgbase/message_base.h"
#include "msgbase/open_area.h"
#include "tests/support/test_support.h"

namespace jamtest {

struct Bytes {
  std::string b;
  Bytes& U16(std::uint16_t v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>(v >> 8);
    return *this;
  }
  Bytes& U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b += static_cast<char>((v >> (8 * i)) & 0xFF);
    return *this;
  }
  Bytes& Text(const std::string& s) {
    b += s;
    return *this;
  }
  Bytes& Zeros(std::size_t n) {
    b.append(n, '\0');
    return *this;
  }
  std::size_t size() const { return b.size(); }
};

inline std::uint32_t U32At(const std::string& bytes, std::size_t offset) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(bytes.at(offset + i));
  return v;
}
inline std::uint16_t U16At(const std::string& bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes.at(offset)) |
                                    (static_cast<std::uint8_t>(bytes.at(offset + 1)) << 8));
}

// The 1024-byte base header: "JAM\0", date created, modification counter, active
// messages, password CRC, base message number, 1000 reserved bytes (the first
// dword given, the rest zero).
inline std::string BaseHeader(std::uint32_t created, std::uint32_t modCounter, std::uint32_t active,
                              std::uint32_t passwordCrc, std::uint32_t baseNumber, std::uint32_t reserved0 = 0) {
  Bytes h;
  h.Text(std::string("JAM\0", 4)).U32(created).U32(modCounter).U32(active).U32(passwordCrc).U32(baseNumber);
  h.U32(reserved0).Zeros(996);
  return h.b;
}

// One subfield: id, high id 0, data length, data.
inline std::string Subfield(std::uint16_t id, const std::string& data) {
  Bytes s;
  s.U16(id).U16(0).U32(static_cast<std::uint32_t>(data.size())).Text(data);
  return s.b;
}

struct Header {
  std::uint32_t msgIdCrc = 0xFFFFFFFF, replyCrc = 0xFFFFFFFF;
  std::uint32_t replyTo = 0, reply1st = 0, replyNext = 0;
  std::uint32_t dateWritten = 0, dateReceived = 0, dateProcessed = 0;
  std::uint32_t number = 0, attribute = 0, attribute2 = 0;
  std::uint32_t textOffset = 0, textLength = 0, passwordCrc = 0xFFFFFFFF, cost = 0;
  std::uint32_t timesRead = 0;
  std::string subfields;
  std::int64_t subfieldLenOverride = -1;  // a length that disagrees with the subfields
};

// The 76-byte fixed part at its offsets, then the subfields.
inline std::string MessageHeader(const Header& h) {
  Bytes b;
  b.Text(std::string("JAM\0", 4));  // 0 signature
  b.U16(1).U16(0);                  // 4 revision, 6 reserved
  b.U32(h.subfieldLenOverride >= 0 ? static_cast<std::uint32_t>(h.subfieldLenOverride)
                                   : static_cast<std::uint32_t>(h.subfields.size()));  // 8
  b.U32(h.timesRead).U32(h.msgIdCrc).U32(h.replyCrc);                    // 12 16 20
  b.U32(h.replyTo).U32(h.reply1st).U32(h.replyNext);                     // 24 28 32
  b.U32(h.dateWritten).U32(h.dateReceived).U32(h.dateProcessed);         // 36 40 44
  b.U32(h.number).U32(h.attribute).U32(h.attribute2);                    // 48 52 56
  b.U32(h.textOffset).U32(h.textLength).U32(h.passwordCrc).U32(h.cost);  // 60 64 68 72
  return b.b + h.subfields;
}

inline std::string IndexRecord(std::uint32_t toCrc, std::uint32_t headerOffset) {
  Bytes b;
  b.U32(toCrc).U32(headerOffset);
  return b.b;
}

// A base's four files in a scratch directory, and a JamBase on them.
struct BaseFiles {
  testsupport::TempDir dir;
  std::string name = "GOLD";
  std::string Path(const char* ext) const { return dir.Path() + name + ext; }
  std::string Location() const { return dir.Path() + name; }
  void Write(const std::string& jhr, const std::string& jdt, const std::string& jdx) const {
    testsupport::WriteFileBytes(Path(".jhr"), jhr);
    testsupport::WriteFileBytes(Path(".jdt"), jdt);
    testsupport::WriteFileBytes(Path(".jdx"), jdx);
  }
  // The bytes of all four files (a missing file reads as "<none>").
  std::vector<std::string> Snapshot() const {
    std::vector<std::string> all;
    for (const char* ext : {".jhr", ".jdt", ".jdx", ".jlr"}) {
      all.push_back(testsupport::PathExists(Path(ext)) ? testsupport::ReadFileBytes(Path(ext)) : "<none>");
    }
    return all;
  }
  std::unique_ptr<msgbase::MessageBase> New() const {
    auto base = msgbase::CreateMessageBase('J');
    base->SetBasePath(Location());
    return base;
  }
};

// Every line of the current message's text (GetLine 79 until EndOfText).
inline std::vector<std::string> AllLines(msgbase::MessageBase& base) {
  std::vector<std::string> lines;
  base.StartText();
  while (!base.EndOfText() && lines.size() < 100000) lines.push_back(base.GetLine(msgbase::kScreenLineLength));
  return lines;
}

}  // namespace jamtest

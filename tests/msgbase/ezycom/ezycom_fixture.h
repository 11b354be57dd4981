// Hand-built Ezycom bases for the tests: header records put together byte by
// byte at the offsets Ezycom's structures give, written into a scratch
// directory, and a base opened on them through the factory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "msgbase/open_area.h"
#include "tests/support/test_support.h"

namespace ezycom_test {

inline std::string U16(std::uint16_t v) {
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}
inline std::string U32(std::uint32_t v) {
  return U16(static_cast<std::uint16_t>(v & 0xFFFF)) + U16(static_cast<std::uint16_t>(v >> 16));
}
inline std::uint16_t ReadU16(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes.at(at)) |
                                    (static_cast<unsigned char>(bytes.at(at + 1)) << 8));
}
inline std::uint32_t ReadU32(const std::string& bytes, std::size_t at) {
  return ReadU16(bytes, at) | (static_cast<std::uint32_t>(ReadU16(bytes, at + 2)) << 16);
}
// A Pascal string[n]: length byte, the characters, zeros up to n.
inline std::string Pascal(const std::string& text, std::size_t n) {
  std::string field(1 + n, '\0');
  field[0] = static_cast<char>(text.size());
  field.replace(1, text.size(), text);
  return field;
}

// Compares two byte strings, saying only where they first differ (files of
// thousands of bytes are unreadable in a failure message).
inline ::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  auto show = [](const std::string& s, std::size_t from) {
    std::string hex;
    char buffer[4];
    for (std::size_t i = from; i < s.size() && i < from + 16; ++i) {
      std::snprintf(buffer, sizeof buffer, "%02X ", static_cast<unsigned char>(s[i]));
      hex += buffer;
    }
    return hex;
  };
  return ::testing::AssertionFailure() << "sizes " << actual.size() << " and " << expected.size()
                                       << ", first difference at byte " << at << ": actual " << show(actual, at)
                                       << "expected " << show(expected, at);
}

// 1994-03-01 12:00:00 packed the DOS way: date word 0x1C61 (year 14 since 1980,
// month 3, day 1), time word 0x6000 (hour 12). Ezycom stores the longint
// little-endian, so the file holds the time word first: 00 60 61 1C.
inline constexpr std::uint32_t kMarch1994Noon = 0x1C616000;

// The values of one 186-byte header record.
struct Header {
  std::uint16_t replyTo = 0, firstReply = 0;
  std::uint32_t textStart = 0, textLength = 0;
  std::uint16_t dest[4] = {0, 0, 0, 0};  // zone, net, node, point
  std::uint16_t orig[4] = {0, 0, 0, 0};
  std::uint16_t cost = 0;
  std::uint8_t msgAttr = 0, netAttr = 0, extAttr = 0;
  std::uint32_t posted = kMarch1994Noon, received = kMarch1994Noon;
  std::string to, from, subject;
};

inline std::string HeaderBytes(const Header& h) {
  std::string r;
  r += U16(h.replyTo);     // 0
  r += U16(h.firstReply);  // 2
  r += U32(h.textStart);   // 4
  r += U32(h.textLength);  // 8
  for (const std::uint16_t w : h.dest) r += U16(w);  // 12
  for (const std::uint16_t w : h.orig) r += U16(w);  // 20
  r += U16(h.cost);                                  // 28
  r += static_cast<char>(h.msgAttr);                 // 30
  r += static_cast<char>(h.netAttr);                 // 31
  r += static_cast<char>(h.extAttr);                 // 32
  r += U32(h.posted);                                // 33
  r += U32(h.received);                              // 37
  r += Pascal(h.to, 35);                             // 41
  r += Pascal(h.from, 35);                           // 77
  r += Pascal(h.subject, 72);                        // 113
  EXPECT_EQ(r.size(), 186u);
  return r;
}

// 2023-12-31 23:58: date word (43 << 9 | 12 << 5 | 31) = 0x579F, time word
// (23 << 11 | 58 << 5) = 0xBF40.
inline constexpr std::uint32_t kNewYearsEve2023 = 0x579FBF40;

// Three messages of area 5:
//   1  netmail to Sysop, private, local, waiting for export (0x4A), crash and
//      kill/sent (0x09); text with a kludge line
//   2  deleted (0x01)
//   3  echomail, received and waiting for export (0x30), every net attribute
//      but crash and kill/sent (0xF6); a text with a line feed and a soft return,
//      ended by a NUL with bytes behind it that are no text
struct GoldenArea {
  std::string text1 = "\x01MSGID: 2:280/1.7 1a2b3c4d\rHello Sysop,\r\rThe moor is foggy.\r";
  std::string text2 = "gone\r";
  std::string text3 = std::string("Line one\nwith LF\rsoft\x8Dreturn\r") + '\0' + "not text";
  std::string texts;
  std::string headers;

  GoldenArea() {
    text1 += '\0';
    text2 += '\0';
    texts = text1 + text2 + text3;
    Header h1;
    h1.firstReply = 3;
    h1.textStart = 0;
    h1.textLength = static_cast<std::uint32_t>(text1.size());
    h1.dest[0] = 2, h1.dest[1] = 280, h1.dest[2] = 1, h1.dest[3] = 0;
    h1.orig[0] = 2, h1.orig[1] = 280, h1.orig[2] = 1, h1.orig[3] = 7;
    h1.cost = 12;
    h1.msgAttr = 0x4A;
    h1.netAttr = 0x09;
    h1.to = "Sysop";
    h1.from = "Jan Smit";
    h1.subject = "Your point number";
    Header h2;
    h2.textStart = h1.textLength;
    h2.textLength = static_cast<std::uint32_t>(text2.size());
    h2.msgAttr = 0x01;
    h2.to = "All";
    h2.from = "Nobody";
    h2.subject = "gone";
    Header h3;
    h3.replyTo = 1;
    h3.textStart = h1.textLength + h2.textLength;
    h3.textLength = static_cast<std::uint32_t>(text3.size());
    h3.msgAttr = 0x30;
    h3.netAttr = 0xF6;
    h3.posted = kNewYearsEve2023;
    h3.to = "All";
    h3.from = "Piet Puk";
    h3.subject = "Re: Your point number";
    headers = HeaderBytes(h1) + HeaderBytes(h2) + HeaderBytes(h3);
  }
};

using Files = std::map<std::string, std::string>;

// Two snapshots of a directory: the same files with the same bytes.
inline ::testing::AssertionResult SameFiles(const Files& actual, const Files& expected) {
  for (const auto& [name, bytes] : expected) {
    const auto it = actual.find(name);
    if (it == actual.end()) return ::testing::AssertionFailure() << name << " is gone";
    if (auto same = SameBytes(it->second, bytes); !same) return same << " in " << name;
  }
  for (const auto& [name, bytes] : actual) {
    if (!expected.count(name)) return ::testing::AssertionFailure() << name << " appeared";
  }
  return ::testing::AssertionSuccess();
}

// A scratch base directory with area files written by hand.
class EzycomDir {
 public:
  const std::string& Path() const { return dir_.Path(); }
  std::string operator/(const std::string& name) const { return dir_ / name; }

  // The area id of `area` in this directory ("E" + four digits + directory).
  std::string AreaId(int area) const {
    std::string digits = std::to_string(area);
    return "E" + std::string(4 - std::min<std::size_t>(4, digits.size()), '0') + digits + Path();
  }
  void Write(const std::string& relative, const std::string& bytes) const {
    const auto slash = relative.rfind('/');
    if (slash != std::string::npos) testsupport::MakeDir(dir_ / relative.substr(0, slash));
    testsupport::WriteFileBytes(dir_ / relative, bytes);
  }
  std::string Read(const std::string& relative) const { return testsupport::ReadFileBytes(dir_ / relative); }
  bool Exists(const std::string& relative) const { return testsupport::PathExists(dir_ / relative); }

  // Every file under the directory with its bytes: a snapshot to prove that
  // reading wrote nothing.
  Files Snapshot() const;

  std::unique_ptr<msgbase::MessageBase> Open(int area) const {
    std::unique_ptr<msgbase::MessageBase> base;
    EXPECT_TRUE(msgbase::OpenArea(AreaId(area), base)) << AreaId(area);
    return base;
  }

 private:
  testsupport::TempDir dir_;
};

}  // namespace ezycom_test

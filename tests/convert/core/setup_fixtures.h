// Small GEcho and FrontDoor setup files, built byte by byte at the offsets the
// programs use, and a scratch Wrenmoor setup whose system directory receives
// the converted AREAFS.FW.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "shared/area_record.h"
#include "tests/support/test_support.h"

namespace convtest {

inline void PutWord(std::string& bytes, std::size_t offset, std::uint16_t value) {
  bytes.at(offset) = static_cast<char>(value & 0xFF);
  bytes.at(offset + 1) = static_cast<char>(value >> 8);
}

inline void PutLong(std::string& bytes, std::size_t offset, std::uint32_t value) {
  PutWord(bytes, offset, static_cast<std::uint16_t>(value & 0xFFFF));
  PutWord(bytes, offset + 2, static_cast<std::uint16_t>(value >> 16));
}

// A NUL-terminated text in a field of `width` bytes (cut to width - 1).
inline void PutText(std::string& bytes, std::size_t offset, std::size_t width, const std::string& text) {
  const std::string cut = text.substr(0, width - 1);
  bytes.replace(offset, cut.size(), cut);
  bytes.at(offset + cut.size()) = '\0';
}

struct Address {
  std::uint16_t zone, net, node, point;
};

inline void PutAddress(std::string& bytes, std::size_t offset, const Address& a) {
  PutWord(bytes, offset, a.zone);
  PutWord(bytes, offset + 2, a.net);
  PutWord(bytes, offset + 4, a.node);
  PutWord(bytes, offset + 6, a.point);
}

// --- GEcho ----------------------------------------------------------------------

struct GEchoSetup {
  std::uint16_t revision = 2;
  std::vector<Address> addresses = {{2, 280, 1, 7}, {2, 280, 1, 0}, {2, 280, 3, 0}};
  std::string hudson = "C:\\GE\\HUDSON\\";
  std::string netmail = "C:\\GE\\NETMAIL\\";
  std::string received = "C:\\GE\\RCVD\\";
  std::string sent = "C:\\GE\\SENT\\";
  std::string bad = "C:\\GE\\BAD\\";

  std::string Bytes() const {
    std::string b(4930, '\0');
    PutWord(b, 0, revision);
    for (std::size_t i = 0; i < addresses.size(); ++i) PutAddress(b, 32 + 8 * i, addresses[i]);
    PutText(b, 612, 53, hudson);
    PutText(b, 665, 53, netmail);
    PutText(b, 3701, 53, received);
    PutText(b, 3754, 53, sent);
    PutText(b, 3863, 53, bad);
    return b;
  }
};

struct GEchoArea {
  std::string name = "FIDO.TEST";
  std::string comment = "A test echo";
  std::string path = "C:\\JAM\\FIDOTEST";
  std::string origin = "On the moor";
  std::uint16_t board = 0;
  std::uint16_t options = 0;
  std::uint8_t addressIndex = 0;
  std::uint8_t kind = 0;

  // The record as AREAFILE.GE holds it, `size` bytes (the header's record size).
  std::string Bytes(std::size_t size = 242) const {
    std::string b(std::max<std::size_t>(size, 242), '\0');
    PutText(b, 0, 51, name);
    PutText(b, 51, 61, comment);
    PutText(b, 112, 51, path);
    PutText(b, 163, 61, origin);
    PutWord(b, 224, board);
    PutWord(b, 227, options);
    b.at(230) = static_cast<char>(addressIndex);
    b.at(241) = static_cast<char>(kind);
    b.resize(size);
    return b;
  }
};

// The 6-byte header (record size at 2) and the records in order.
inline std::string GEchoAreaFile(const std::vector<GEchoArea>& areas, std::uint16_t recordSize = 250) {
  std::string b(6, '\0');
  PutWord(b, 2, recordSize);
  for (const GEchoArea& area : areas) b += area.Bytes(recordSize);
  return b;
}

// 10-byte entries, each ending in a record position.
inline std::string GEchoIndex(const std::vector<std::uint32_t>& positions) {
  std::string b(positions.size() * 10, '\0');
  for (std::size_t i = 0; i < positions.size(); ++i) PutLong(b, 10 * i + 6, positions[i]);
  return b;
}

// The index of an area file written by GEchoAreaFile: one entry per record.
inline std::string GEchoIndexFor(std::size_t count, std::uint16_t recordSize = 250) {
  std::vector<std::uint32_t> positions;
  for (std::size_t i = 0; i < count; ++i) positions.push_back(static_cast<std::uint32_t>(6 + i * recordSize));
  return GEchoIndex(positions);
}

// --- FrontDoor ------------------------------------------------------------------

struct FrontDoorSetup {
  std::uint16_t version = 0x0100;
  std::map<int, std::string> origins = {{1, "First origin"}, {2, "Second origin"}, {3, "Third origin"}};
  std::string hudson = "C:\\FD\\MSGBASE\\";
  std::string netmail = "C:\\FD\\NETMAIL\\";
  std::vector<Address> addresses = {{2, 280, 1, 7}, {2, 280, 1, 0}, {2, 280, 3, 5}};

  std::string Bytes() const {
    std::string b(14699, '\0');
    PutWord(b, 5, version);
    for (const auto& [n, text] : origins) PutText(b, 6499 + 61 * static_cast<std::size_t>(n), 61, text);
    PutText(b, 8311, 71, hudson);
    PutText(b, 9477, 71, netmail);
    for (std::size_t i = 0; i < addresses.size(); ++i) PutAddress(b, 9976 + 8 * i, addresses[i]);
    return b;
  }
};

struct Folder {
  std::string title = "FIDO.TEST";
  std::uint8_t origin = 1;
  std::uint8_t addressIndex = 0;
  std::uint16_t board = 1;

  std::string Bytes() const {
    std::string b(122, '\0');
    PutText(b, 65, 41, title);
    b.at(106) = static_cast<char>(origin);
    b.at(119) = static_cast<char>(addressIndex);
    PutWord(b, 120, board);
    return b;
  }
};

inline std::string Folders(const std::vector<Folder>& folders) {
  std::string b;
  for (const Folder& f : folders) b += f.Bytes();
  return b;
}

// --- Wrenmoor -------------------------------------------------------------------

// A scratch Windows directory whose WRMR.ini names a system directory, and a
// directory for the other program's setup files.
class Workplace {
 public:
  Workplace() {
    systemDir_ = home_.Dir() / "sys/";
    setupDir_ = home_.Dir() / "setup/";
    testsupport::MakeDir(systemDir_);
    testsupport::MakeDir(setupDir_);
    platform::WriteProfileString("Main", "WRMRpath", systemDir_, "WRMR.ini");
  }

  const std::string& SystemDir() const { return systemDir_; }
  const std::string& SetupDir() const { return setupDir_; }
  std::string AreaFile() const { return systemDir_ + "AREAFS.FW"; }

  void Write(const std::string& name, const std::string& bytes) const {
    testsupport::WriteFileBytes(setupDir_ + name, bytes);
  }

  void WriteGEcho(const GEchoSetup& setup, const std::vector<GEchoArea>& areas) const {
    Write("SETUP.GE", setup.Bytes());
    Write("AREAFILE.GE", GEchoAreaFile(areas));
    Write("AREAFILE.GEX", GEchoIndexFor(areas.size()));
  }

  void WriteFrontDoor(const FrontDoorSetup& setup, const std::vector<Folder>& folders) const {
    Write("SETUP.FD", setup.Bytes());
    Write("FOLDER.FD", Folders(folders));
  }

  // The records of AREAFS.FW (a partial record at the end would fail the test).
  std::vector<areas::AreaRecord> Records() const {
    const std::string bytes = testsupport::ReadFileBytes(AreaFile());
    std::vector<areas::AreaRecord> records;
    for (std::size_t at = 0; at + areas::kAreaRecordSize <= bytes.size(); at += areas::kAreaRecordSize) {
      records.push_back(areas::DecodeAreaRecord(reinterpret_cast<const std::uint8_t*>(bytes.data() + at)));
    }
    if (bytes.size() % areas::kAreaRecordSize != 0) records.push_back({});
    return records;
  }

  // The names in the system directory: the area file and nothing left behind.
  std::vector<std::string> SystemFiles() const;

 private:
  testsupport::ScratchHome home_;
  std::string systemDir_;
  std::string setupDir_;
};

inline std::vector<std::string> Workplace::SystemFiles() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(systemDir_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace convtest

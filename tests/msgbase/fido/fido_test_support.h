// Shared pieces of the *.MSG tests: a stored message built byte by byte from
// the FTS-0001 layout, a base opened on a scratch directory, and a look at
// what the directory holds.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "msgbase/open_area.h"
#include "tests/support/test_support.h"

namespace fidotest {

// The 190-byte header of a stored message. Offsets (all words little-endian):
//   0 from (36) · 36 to (36) · 72 subject (72) · 144 date text (20)
//   164 times read · 166 dest node · 168 orig node · 170 cost · 172 orig net
//   174 dest net · 176 date written (4) · 180 date arrived (4) · 184 reply-to
//   186 attribute word · 188 first reply
struct Header {
  std::string from = "Jan Smit";
  std::string to = "Piet Puk";
  std::string subject = "Moorland";
  std::string date = "01 Jan 95  12:34:56";
  std::uint16_t destNode = 2, origNode = 1, cost = 0, origNet = 280, destNet = 281;
  std::uint16_t replyTo = 0, attribute = 0, firstReply = 0;

  std::string Bytes() const {
    std::string b(190, '\0');
    auto text = [&](std::size_t at, const std::string& s) { b.replace(at, s.size(), s); };
    auto word = [&](std::size_t at, std::uint16_t v) {
      b[at] = static_cast<char>(v & 0xFF);
      b[at + 1] = static_cast<char>(v >> 8);
    };
    text(0, from);
    text(36, to);
    text(72, subject);
    text(144, date);
    word(166, destNode);
    word(168, origNode);
    word(170, cost);
    word(172, origNet);
    word(174, destNet);
    word(184, replyTo);
    word(186, attribute);
    word(188, firstReply);
    return b;
  }
};

inline std::uint16_t WordAt(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                    (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
}

// The names in a directory, sorted.
inline std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// Every file of a directory with its bytes: "nothing was written" compares two.
inline std::vector<std::pair<std::string, std::string>> Snapshot(const std::string& dir) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const std::string& name : Names(dir)) {
    const std::string path = dir + name;
    files.emplace_back(name, std::filesystem::is_regular_file(path) ? testsupport::ReadFileBytes(path) : "<dir>");
  }
  return files;
}

inline std::unique_ptr<msgbase::MessageBase> OpenFido(const std::string& dir) {
  std::unique_ptr<msgbase::MessageBase> base;
  EXPECT_TRUE(msgbase::OpenArea("F" + dir.substr(0, dir.size() - 1), base)) << dir;
  return base;
}

// The whole text of the current message through GetChar.
inline std::string AllText(msgbase::MessageBase& base) {
  base.StartText();
  std::string text;
  while (text.size() < 1'000'000) {
    const char c = base.GetChar();
    if (base.EndOfText()) break;
    text += c;
  }
  return text;
}

}  // namespace fidotest

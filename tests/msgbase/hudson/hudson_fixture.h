// Small Hudson bases built byte by byte for the tests, and what the tests read
// back from the files. Offsets are spelled out here from the file layouts, not
// taken from the code under test, so a wrong offset there shows up here.
//
//   MSGINFO.BBS  406 bytes: 0 lowest, 2 highest, 4 total, 6 + 2(b-1) board b
//   MSGIDX.BBS   3 bytes a message: 0 number (0xFFFF deleted), 2 board
//   MSGTOIDX.BBS 36 bytes: length byte + 35 characters of the to name
//   MSGHDR.BBS   187 bytes: see HeaderBytes below
//   MSGTXT.BBS   256 bytes a block: length byte + 255 characters
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "msgbase/open_area.h"
#include "tests/support/test_support.h"

namespace hudsontest {

inline void Put16(std::string& bytes, std::size_t at, std::uint16_t v) {
  bytes[at] = static_cast<char>(v & 0xFF);
  bytes[at + 1] = static_cast<char>(v >> 8);
}
inline std::uint16_t Get16(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                    (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
}
// A length-prefixed text: the length byte, then the characters.
inline void PutPascal(std::string& bytes, std::size_t at, const std::string& text) {
  bytes[at] = static_cast<char>(text.size());
  bytes.replace(at + 1, text.size(), text);
}
inline std::string Word(std::uint16_t v) {
  std::string w(2, '\0');
  Put16(w, 0, v);
  return w;
}

struct Header {
  std::uint16_t number = 1, replyTo = 0, firstReply = 0, timesRead = 0;
  std::uint16_t firstBlock = 0, blockCount = 0;
  std::uint16_t destNet = 0, destNode = 0, origNet = 0, origNode = 0;
  std::uint8_t destZone = 0, origZone = 0;
  std::uint16_t cost = 0;
  std::uint8_t msgAttr = 0, netAttr = 0, board = 7;
  std::string time = "12:34", date = "01-02-94", to = "All", from = "Sysop", subject = "Hello";
};

// One MSGHDR.BBS record.
inline std::string HeaderBytes(const Header& h) {
  std::string b(187, '\0');
  Put16(b, 0, h.number);
  Put16(b, 2, h.replyTo);
  Put16(b, 4, h.firstReply);
  Put16(b, 6, h.timesRead);
  Put16(b, 8, h.firstBlock);   // record number in MSGTXT.BBS
  Put16(b, 10, h.blockCount);
  Put16(b, 12, h.destNet);
  Put16(b, 14, h.destNode);
  Put16(b, 16, h.origNet);
  Put16(b, 18, h.origNode);
  b[20] = static_cast<char>(h.destZone);
  b[21] = static_cast<char>(h.origZone);
  Put16(b, 22, h.cost);
  b[24] = static_cast<char>(h.msgAttr);
  b[25] = static_cast<char>(h.netAttr);
  b[26] = static_cast<char>(h.board);
  PutPascal(b, 27, h.time);      // [5]
  PutPascal(b, 33, h.date);      // [8]
  PutPascal(b, 42, h.to);        // [35]
  PutPascal(b, 78, h.from);      // [35]
  PutPascal(b, 114, h.subject);  // [72]
  return b;
}

inline std::string InfoBytes(std::uint16_t lowest, std::uint16_t highest, std::uint16_t total,
                             const std::map<int, std::uint16_t>& boards) {
  std::string b(406, '\0');
  Put16(b, 0, lowest);
  Put16(b, 2, highest);
  Put16(b, 4, total);
  for (const auto& [board, count] : boards) Put16(b, 6 + 2 * (board - 1), count);
  return b;
}

inline std::string IndexBytes(std::uint16_t number, std::uint8_t board) {
  return Word(number) + std::string(1, static_cast<char>(board));
}

inline std::string ToIndexBytes(const std::string& name) {
  std::string b(36, '\0');
  PutPascal(b, 0, name);
  return b;
}

// One MSGTXT.BBS block: the length byte, then 255 character bytes.
inline std::string BlockBytes(const std::string& chars, int lengthByte = -1) {
  std::string b(256, '\0');
  b[0] = static_cast<char>(lengthByte < 0 ? chars.size() : static_cast<std::size_t>(lengthByte));
  b.replace(1, chars.size(), chars);
  return b;
}

inline const std::vector<std::string>& BaseFiles() {
  static const std::vector<std::string> names = {"MSGINFO.BBS", "MSGIDX.BBS", "MSGTOIDX.BBS", "MSGHDR.BBS",
                                                 "MSGTXT.BBS"};
  return names;
}

// The five files (and any side file) as one map, for "nothing was written".
inline std::map<std::string, std::string> Snapshot(const testsupport::TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const char* name : {"MSGINFO.BBS", "MSGIDX.BBS", "MSGTOIDX.BBS", "MSGHDR.BBS", "MSGTXT.BBS", "LastRead.Bbs",
                           "ECHOMAIL.BBS", "NETMAIL.BBS"}) {
    if (testsupport::PathExists(dir / name)) files[name] = testsupport::ReadFileBytes(dir / name);
  }
  return files;
}

// A base of three messages, the files written as given:
//   record 0: number 1, board 7, two text blocks ("Hello" line of 255 + 1)
//   record 1: number 2, board 3 (another area)
//   record 2: number 3, board 7, one block whose text ends in a NUL
//   record 3: number 0xFFFF, board 7 (deleted)
//   record 4: number 5, board 7, to "Point 7", received
struct GoldenBase {
  std::string info, index, toIndex, header, text;
  std::string firstText;  // the characters of record 0
  void WriteTo(const testsupport::TempDir& dir) const {
    testsupport::WriteFileBytes(dir / "MSGINFO.BBS", info);
    testsupport::WriteFileBytes(dir / "MSGIDX.BBS", index);
    testsupport::WriteFileBytes(dir / "MSGTOIDX.BBS", toIndex);
    testsupport::WriteFileBytes(dir / "MSGHDR.BBS", header);
    testsupport::WriteFileBytes(dir / "MSGTXT.BBS", text);
  }
};

inline GoldenBase MakeGoldenBase() {
  GoldenBase g;
  // Board 7 holds three live messages, board 3 one; highest number 5.
  g.info = InfoBytes(1, 5, 4, {{7, 3}, {3, 1}});

  g.firstText = "\x01MSGID: 2:280/1 12345678\r" + std::string(230, 'a') + "\rSecond line\r";
  Header h0;
  h0.number = 1;
  h0.firstBlock = 0;
  h0.blockCount = 2;
  h0.destZone = 2, h0.destNet = 280, h0.destNode = 2;
  h0.origZone = 1, h0.origNet = 105, h0.origNode = 42;
  h0.cost = 9;
  h0.msgAttr = 0x40 | 0x08 | 0x20;  // local, private, echomail waiting for export
  h0.netAttr = 0x08 | 0x01;         // crash, kill/sent
  h0.from = "Jan Smit";
  h0.to = "Piet Puk";
  h0.subject = "First";
  h0.replyTo = 0, h0.firstReply = 3;
  std::string header0 = HeaderBytes(h0);
  // Another writer's private bytes behind the subject text (a CRC, say).
  header0[114 + 1 + 5] = '\x7E';
  header0[186] = '\x55';

  Header h1;
  h1.number = 2, h1.board = 3, h1.firstBlock = 2, h1.blockCount = 1, h1.subject = "Other board";
  Header h2;
  h2.number = 3, h2.firstBlock = 3, h2.blockCount = 1, h2.subject = "Third", h2.replyTo = 1;
  Header h3;
  h3.number = 4, h3.firstBlock = 4, h3.blockCount = 1, h3.msgAttr = 0x01, h3.subject = "Gone";
  Header h4;
  h4.number = 5, h4.firstBlock = 5, h4.blockCount = 1, h4.msgAttr = 0x10, h4.to = "Point 7", h4.subject = "Read";
  g.header = header0 + HeaderBytes(h1) + HeaderBytes(h2) + HeaderBytes(h3) + HeaderBytes(h4);

  g.index = IndexBytes(1, 7) + IndexBytes(2, 3) + IndexBytes(3, 7) + IndexBytes(0xFFFF, 7) + IndexBytes(5, 7);
  g.toIndex = ToIndexBytes("Piet Puk") + ToIndexBytes("Sysop") + ToIndexBytes("All") + ToIndexBytes("* Deleted *") +
              ToIndexBytes("* Received *");
  g.text = BlockBytes(g.firstText.substr(0, 255)) + BlockBytes(g.firstText.substr(255)) +
           BlockBytes("board three\r") +
           BlockBytes(std::string("third\r\0", 7)) +  // a writer that ends its text with a NUL
           BlockBytes("gone\r") + BlockBytes("read\r");
  return g;
}

// Opens board `board` of the base in `dir` (the location part of the area id).
inline std::string Location(const testsupport::TempDir& dir, int board = 7) {
  char digits[8];
  (void)std::snprintf(digits, sizeof digits, "%03d", board);
  return digits + dir.Path().substr(0, dir.Path().size() - 1);
}

inline std::unique_ptr<msgbase::MessageBase> NewBase(const testsupport::TempDir& dir, int board = 7) {
  auto base = msgbase::CreateMessageBase('H');
  base->SetBasePath(Location(dir, board));
  return base;
}

// Every character of the current message's text.
inline std::string WholeText(msgbase::MessageBase& base) {
  base.StartText();
  std::string text;
  for (int guard = 0; guard < 20000000; ++guard) {
    const char c = base.GetChar();
    if (base.EndOfText()) break;
    text += c;
  }
  return text;
}

}  // namespace hudsontest

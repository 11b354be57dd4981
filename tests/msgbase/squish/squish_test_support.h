// Test helpers for the Squish base: Squish files built byte by byte (the offsets
// spelled out here, apart from the code under test), and a checker that walks
// both frame chains of a base on disk and compares them with its index.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "msgbase/message_base.h"
#include "tests/support/test_support.h"

namespace squishtest {

// Stores a message of Anna Tosser's to Jan Smit with `subject` and `text`.
inline msgbase::Status StoreText(msgbase::MessageBase& base, const std::string& subject, const std::string& text) {
  base.StartNewMessage();
  base.SetFromName("Anna Tosser");
  base.SetToName("Jan Smit");
  base.SetSubject(subject);
  base.PutText(text);
  return base.WriteMessage();
}

inline void Put16(std::string& bytes, std::size_t at, std::uint32_t v) {
  if (bytes.size() < at + 2) bytes.resize(at + 2, '\0');
  bytes[at] = static_cast<char>(v & 0xFF);
  bytes[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

inline void Put32(std::string& bytes, std::size_t at, std::uint32_t v) {
  Put16(bytes, at, v & 0xFFFF);
  Put16(bytes, at + 2, v >> 16);
}

inline std::uint32_t Get16(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint8_t>(bytes.at(at)) | (static_cast<std::uint8_t>(bytes.at(at + 1)) << 8);
}

inline std::uint32_t Get32(const std::string& bytes, std::size_t at) {
  return Get16(bytes, at) | (Get16(bytes, at + 2) << 16);
}

inline void PutText(std::string& bytes, std::size_t at, const std::string& text) {
  if (bytes.size() < at + text.size()) bytes.resize(at + text.size(), '\0');
  bytes.replace(at, text.size(), text);
}

inline std::string TextAt(const std::string& bytes, std::size_t at, std::size_t size) {
  const std::string field = bytes.substr(at, size);
  return field.substr(0, field.find('\0'));
}

// The Squish name hash, written out again here so the tests do not lean on the
// code under test: A-Z folded to a-z, hash*16 + c, the top nibble ORed back in
// (shifted right by 24), 31 bits kept.
inline std::uint32_t NameHash(const std::string& name) {
  std::uint32_t h = 0;
  for (unsigned char c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + 32);
    h = (h << 4) + c;
    const std::uint32_t g = h & 0xF0000000u;
    if (g != 0) h |= (g >> 24) | g;
  }
  return h & 0x7FFFFFFFu;
}

// DOS date and time words.
inline std::uint16_t DosDate(int year, int month, int day) {
  return static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}
inline std::uint16_t DosTime(int hour, int minute, int second) {
  return static_cast<std::uint16_t>((hour << 11) | (minute << 5) | (second / 2));
}

// --- Base header (256 bytes at offset 0 of .SQD) --------------------------------
struct Header {
  std::uint32_t length = 256;  // offset 0, u16
  std::uint32_t numMsg = 0;    // 4
  std::uint32_t highMsg = 0;   // 8
  std::uint32_t skipMsg = 0;   // 12
  std::uint32_t highWater = 0; // 16
  std::uint32_t uid = 1;       // 20
  std::string baseName;        // 24, 80 bytes
  std::uint32_t beginFrame = 0, lastFrame = 0;       // 104, 108
  std::uint32_t freeFrame = 0, lastFreeFrame = 0;    // 112, 116
  std::uint32_t endFrame = 256;                      // 120
  std::uint32_t maxMsg = 0;                          // 124
  std::uint32_t keepDays = 0;                        // 128, u16
  std::uint32_t frameHeaderSize = 28;                // 130, u16
};

inline std::string HeaderBytes(const Header& h, std::size_t size = 256) {
  std::string b(size, '\0');
  Put16(b, 0, h.length);
  Put32(b, 4, h.numMsg);
  Put32(b, 8, h.highMsg);
  Put32(b, 12, h.skipMsg);
  Put32(b, 16, h.highWater);
  Put32(b, 20, h.uid);
  PutText(b, 24, h.baseName);
  Put32(b, 104, h.beginFrame);
  Put32(b, 108, h.lastFrame);
  Put32(b, 112, h.freeFrame);
  Put32(b, 116, h.lastFreeFrame);
  Put32(b, 120, h.endFrame);
  Put32(b, 124, h.maxMsg);
  Put16(b, 128, h.keepDays);
  Put16(b, 130, h.frameHeaderSize);
  return b;
}

inline Header ParseHeader(const std::string& sqd) {
  Header h;
  h.length = Get16(sqd, 0);
  h.numMsg = Get32(sqd, 4);
  h.highMsg = Get32(sqd, 8);
  h.skipMsg = Get32(sqd, 12);
  h.highWater = Get32(sqd, 16);
  h.uid = Get32(sqd, 20);
  h.baseName = TextAt(sqd, 24, 80);
  h.beginFrame = Get32(sqd, 104);
  h.lastFrame = Get32(sqd, 108);
  h.freeFrame = Get32(sqd, 112);
  h.lastFreeFrame = Get32(sqd, 116);
  h.endFrame = Get32(sqd, 120);
  h.maxMsg = Get32(sqd, 124);
  h.keepDays = Get16(sqd, 128);
  h.frameHeaderSize = Get16(sqd, 130);
  return h;
}

// --- Frame header (28 bytes) ------------------------------------------------------
inline constexpr std::uint32_t kFrameId = 0xAFAE4453;

struct Frame {
  std::uint32_t id = kFrameId;  // 0
  std::uint32_t next = 0;       // 4
  std::uint32_t prev = 0;       // 8
  std::uint32_t frameLength = 0;  // 12: bytes after the frame header
  std::uint32_t msgLength = 0;    // 16: 238 + control + text
  std::uint32_t ctrlLength = 0;   // 20
  std::uint32_t type = 0;         // 24, u16: 0 message, 1 free
};

inline std::string FrameBytes(const Frame& f, std::size_t headerSize = 28) {
  std::string b(headerSize, '\0');
  Put32(b, 0, f.id);
  Put32(b, 4, f.next);
  Put32(b, 8, f.prev);
  Put32(b, 12, f.frameLength);
  Put32(b, 16, f.msgLength);
  Put32(b, 20, f.ctrlLength);
  Put16(b, 24, f.type);
  return b;
}

inline Frame ParseFrame(const std::string& sqd, std::size_t at) {
  Frame f;
  f.id = Get32(sqd, at);
  f.next = Get32(sqd, at + 4);
  f.prev = Get32(sqd, at + 8);
  f.frameLength = Get32(sqd, at + 12);
  f.msgLength = Get32(sqd, at + 16);
  f.ctrlLength = Get32(sqd, at + 20);
  f.type = Get16(sqd, at + 24);
  return f;
}

// --- Message header (238 bytes) ----------------------------------------------------
struct Message {
  std::uint32_t attr = 0;               // 0
  std::string from, to, subject;        // 4 (36), 40 (36), 76 (72)
  std::uint16_t orig[4] = {0, 0, 0, 0}; // 148: zone, net, node, point
  std::uint16_t dest[4] = {0, 0, 0, 0}; // 156
  std::uint16_t writtenDate = 0, writtenTime = 0;  // 164, 166: date word first
  std::uint16_t arrivedDate = 0, arrivedTime = 0;  // 168, 170
  std::uint32_t replyTo = 0;            // 174
  std::uint32_t replies[9] = {};        // 178
  std::uint32_t umsgid = 0;             // 214
  std::string ftscDate;                 // 218 (20)
};

inline std::string MessageBytes(const Message& m) {
  std::string b(238, '\0');
  Put32(b, 0, m.attr);
  PutText(b, 4, m.from);
  PutText(b, 40, m.to);
  PutText(b, 76, m.subject);
  for (int i = 0; i < 4; ++i) {
    Put16(b, 148 + 2 * i, m.orig[i]);
    Put16(b, 156 + 2 * i, m.dest[i]);
  }
  Put16(b, 164, m.writtenDate);
  Put16(b, 166, m.writtenTime);
  Put16(b, 168, m.arrivedDate);
  Put16(b, 170, m.arrivedTime);
  Put32(b, 174, m.replyTo);
  for (int i = 0; i < 9; ++i) Put32(b, 178 + 4 * i, m.replies[i]);
  Put32(b, 214, m.umsgid);
  PutText(b, 218, m.ftscDate);
  b.resize(238);
  return b;
}

// --- Index entry (12 bytes) ------------------------------------------------------
inline std::string IndexBytes(std::uint32_t offset, std::uint32_t umsgid, std::uint32_t hash) {
  std::string b;
  Put32(b, 0, offset);
  Put32(b, 4, umsgid);
  Put32(b, 8, hash);
  return b;
}

// A message frame: header, message header, control information, text.
inline std::string MessageFrame(Frame f, const Message& m, const std::string& control, const std::string& text,
                                std::size_t slack = 0) {
  f.type = 0;
  f.ctrlLength = static_cast<std::uint32_t>(control.size());
  f.msgLength = static_cast<std::uint32_t>(238 + control.size() + text.size());
  f.frameLength = f.msgLength + static_cast<std::uint32_t>(slack);
  return FrameBytes(f) + MessageBytes(m) + control + text + std::string(slack, '\0');
}

struct Files {
  std::string sqd, sqi, sql;
};

inline Files ReadBase(const std::string& base) {
  return Files{testsupport::ReadFileBytes(base + ".SQD"), testsupport::ReadFileBytes(base + ".SQI"),
               testsupport::PathExists(base + ".SQL") ? testsupport::ReadFileBytes(base + ".SQL") : ""};
}

inline void WriteBase(const std::string& base, const Files& f) {
  testsupport::WriteFileBytes(base + ".SQD", f.sqd);
  testsupport::WriteFileBytes(base + ".SQI", f.sqi);
  testsupport::WriteFileBytes(base + ".SQL", f.sql);
}

// Everything that makes a base sound, checked on its bytes: the message chain
// runs from the first to the last frame with matching back pointers and in index
// order; the free chain likewise; counts agree; frames do not overlap and end
// before the end of file; UMSGIDs ascend below the next one; index hashes are
// those of the to names (0 or bit 31 set for received messages). Answers the
// problems found (none: an empty list).
inline std::vector<std::string> CheckBase(const Files& f) {
  std::vector<std::string> problems;
  auto fail = [&](const std::string& what) { problems.push_back(what); };
  if (f.sqd.size() < 256) return {"data file shorter than its header"};
  const Header h = ParseHeader(f.sqd);
  const std::size_t fs = h.frameHeaderSize == 0 ? 28 : h.frameHeaderSize;
  const std::uint32_t headerLength = h.length == 0 ? 256 : h.length;
  if (h.endFrame > f.sqd.size()) fail("end of file beyond the file");
  if (h.highMsg != h.numMsg) fail("highest message differs from the count");
  if (f.sqi.size() != std::size_t{h.numMsg} * 12) fail("index size differs from the count");
  struct Span {
    std::uint32_t at, length;
  };
  std::vector<Span> spans;
  auto frameOk = [&](std::uint32_t at) {
    return at >= headerLength && at + fs <= f.sqd.size() && ParseFrame(f.sqd, at).id == kFrameId;
  };
  // Message chain.
  std::vector<std::uint32_t> chain;
  std::uint32_t prev = 0;
  for (std::uint32_t at = h.beginFrame; at != 0 && chain.size() <= h.numMsg + 1;) {
    if (!frameOk(at)) {
      fail("message frame outside the file or without its id");
      break;
    }
    const Frame fr = ParseFrame(f.sqd, at);
    if (fr.type != 0) fail("message chain holds a frame of type " + std::to_string(fr.type));
    if (fr.prev != prev) fail("message frame with a wrong back pointer");
    if (fr.msgLength > fr.frameLength || fr.msgLength < 238 + fr.ctrlLength) fail("message length out of frame");
    spans.push_back({at, static_cast<std::uint32_t>(fs + fr.frameLength)});
    chain.push_back(at);
    prev = at;
    at = fr.next;
  }
  if (h.lastFrame != prev) fail("last frame is not the end of the message chain");
  if (chain.size() != h.numMsg) fail("message chain length differs from the count");
  // Free chain.
  prev = 0;
  std::size_t freeCount = 0;
  for (std::uint32_t at = h.freeFrame; at != 0 && freeCount < 100000; ++freeCount) {
    if (!frameOk(at)) {
      fail("free frame outside the file or without its id");
      break;
    }
    const Frame fr = ParseFrame(f.sqd, at);
    if (fr.type != 1) fail("free chain holds a frame of type " + std::to_string(fr.type));
    if (fr.prev != prev) fail("free frame with a wrong back pointer");
    spans.push_back({at, static_cast<std::uint32_t>(fs + fr.frameLength)});
    prev = at;
    at = fr.next;
  }
  if (h.lastFreeFrame != prev) fail("last free frame is not the end of the free chain");
  std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.at < b.at; });
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const std::uint64_t end = std::uint64_t{spans[i].at} + spans[i].length;
    if (i + 1 < spans.size() && end > spans[i + 1].at) fail("frames overlap");
    if (end > h.endFrame) fail("frame beyond the end of file");
  }
  // Index against the chain.
  std::uint32_t lastUid = 0;
  for (std::size_t i = 0; i * 12 + 12 <= f.sqi.size() && i < h.numMsg; ++i) {
    const std::uint32_t offset = Get32(f.sqi, i * 12);
    const std::uint32_t uid = Get32(f.sqi, i * 12 + 4);
    const std::uint32_t hash = Get32(f.sqi, i * 12 + 8);
    if (i >= chain.size() || chain[i] != offset) fail("index entry " + std::to_string(i) + " off the chain");
    if (uid <= lastUid || uid >= h.uid) fail("UMSGID out of order");
    lastUid = uid;
    if (offset + fs + 238 <= f.sqd.size()) {
      const std::size_t mh = offset + fs;
      const bool received = (Get32(f.sqd, mh) & 0x4) != 0;
      const std::uint32_t nameHash = NameHash(TextAt(f.sqd, mh + 40, 36));
      if ((hash & 0x7FFFFFFFu) != nameHash && !(received && hash == 0)) fail("index hash is not the to name's");
    }
  }
  return problems;
}

// A base as another program stored it (the bytes are laid out in Peer()):
//   frame 1 at 256: UMSGID 5, Anna Tosser to Jan Smit, local and already
//     exported (scanned), its kludges in the control information, SEEN-BY and
//     PATH at the end of the text; its index hash has bit 31 set (read);
//   frame 2: UMSGID 7, Piet to All, received, a reply to 5, no control
//     information, a NUL in the middle of its text;
//   one free frame (40 bytes unless asked otherwise); user 0 has read up to 5.
struct Peer {
  Files files;
  std::uint32_t frame1 = 256, frame2 = 0, freeFrame = 0, endFrame = 0;
};

inline const std::string kControl = std::string("\x01MSGID: 2:280/5 12345678\x01PID: Tosser 1.0") + '\0';
inline const std::string kText1 = std::string("Hi Jan.\rSEEN-BY: 280/1 5\r\x01PATH: 280/5\r") + '\0';
inline const std::string kText2 = std::string("one\r\0two\r", 9) + '\0';

inline Peer MakePeer(std::uint32_t freeLength = 40) {
  Peer p;
  Message m1;
  m1.attr = 0x0100 | 0x00010000;  // local, scanned
  m1.from = "Anna Tosser";
  m1.to = "Jan Smit";
  m1.subject = "Hello";
  const std::uint16_t orig1[4] = {2, 280, 5, 0}, dest1[4] = {2, 280, 1, 7};
  std::copy(orig1, orig1 + 4, m1.orig);
  std::copy(dest1, dest1 + 4, m1.dest);
  m1.writtenDate = DosDate(1994, 3, 1);
  m1.writtenTime = DosTime(12, 34, 56);
  m1.arrivedDate = DosDate(1994, 3, 2);
  m1.umsgid = 5;
  m1.ftscDate = "01 Mar 94  12:34:56";
  Message m2;
  m2.attr = 0x0004;  // received
  m2.from = "Piet";
  m2.to = "All";
  m2.subject = "Re: Hello";
  m2.replyTo = 5;
  m2.writtenDate = DosDate(2003, 12, 31);
  m2.writtenTime = DosTime(23, 59, 58);

  const std::size_t size1 = 28 + 238 + kControl.size() + kText1.size();
  p.frame2 = p.frame1 + static_cast<std::uint32_t>(size1);
  p.freeFrame = p.frame2 + static_cast<std::uint32_t>(28 + 238 + kText2.size());
  p.endFrame = p.freeFrame + 28 + freeLength;

  Header h;
  h.numMsg = h.highMsg = 2;
  h.uid = 8;
  h.baseName = "ECHO";
  h.beginFrame = p.frame1;
  h.lastFrame = p.frame2;
  h.freeFrame = h.lastFreeFrame = p.freeFrame;
  h.endFrame = p.endFrame;
  Frame f1;
  f1.next = p.frame2;
  Frame f2;
  f2.prev = p.frame1;
  Frame free;
  free.type = 1;
  free.frameLength = freeLength;
  p.files.sqd = HeaderBytes(h) + MessageFrame(f1, m1, kControl, kText1) +
                MessageFrame(f2, m2, "", kText2) + FrameBytes(free) + std::string(freeLength, 'x');
  p.files.sqi = IndexBytes(p.frame1, 5, NameHash("Jan Smit") | 0x80000000u) +
                IndexBytes(p.frame2, 7, NameHash("All"));
  p.files.sql = std::string("\x05\0\0\0", 4);
  return p;
}

}  // namespace squishtest

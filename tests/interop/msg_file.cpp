/*
 * Moves *.MSG files between raw bytes and MsgImage, using one set of header offsets for both
 * directions. Reading loads the whole file, checks its length once and then picks fields by
 * position, so the helpers do no bounds checks of their own. Writing starts from a zeroed header,
 * which supplies the padding and the closing NUL of each text field.
 */
#include "tests/interop/msg_file.h"

#include "tests/interop/crashmail_harness.h"

namespace interop {
namespace {

// The casts keep a byte such as 0x90 from being sign-extended where char is signed. Bytes 18 01
// give 0x0118, 280.
std::uint16_t U16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8));
}

void PutU16(std::string& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}

// A field filled to its last byte has no NUL; find then gives npos and the whole field is kept.
std::string Field(const std::string& b, std::size_t at, std::size_t size) {
  std::string f = b.substr(at, size);
  return f.substr(0, f.find('\0'));
}

// Replaces as many bytes as it inserts, so later offsets stay put. A 40-character name in a
// 36-byte field keeps 35.
void PutField(std::string& b, std::size_t at, std::size_t size, const std::string& text) {
  const std::string cut = text.substr(0, size - 1);
  b.replace(at, cut.size(), cut);
}

}  // namespace

bool ReadMsgImage(const std::string& path, MsgImage& m) {
  const std::string b = CrashmailHarness::ReadFileOrEmpty(path);
  // A file of exactly 190 bytes passes and has an empty text; on false the image is untouched.
  if (b.size() < msgfile::kHeaderSize) return false;
  m.from = Field(b, msgfile::kFrom, msgfile::kNameSize);
  m.to = Field(b, msgfile::kTo, msgfile::kNameSize);
  m.subject = Field(b, msgfile::kSubject, msgfile::kSubjectSize);
  m.date = Field(b, msgfile::kDate, msgfile::kDateSize);
  m.destNode = U16(b, msgfile::kDestNode);
  m.origNode = U16(b, msgfile::kOrigNode);
  m.cost = U16(b, msgfile::kCost);
  m.origNet = U16(b, msgfile::kOrigNet);
  m.destNet = U16(b, msgfile::kDestNet);
  m.destZone = U16(b, msgfile::kDestZone);
  m.origZone = U16(b, msgfile::kOrigZone);
  m.destPoint = U16(b, msgfile::kDestPoint);
  m.origPoint = U16(b, msgfile::kOrigPoint);
  m.replyTo = U16(b, msgfile::kReplyTo);
  m.attribute = U16(b, msgfile::kAttribute);
  m.nextReply = U16(b, msgfile::kNextReply);
  m.text = b.substr(msgfile::kHeaderSize);
  m.text = m.text.substr(0, m.text.find('\0'));
  return true;
}

std::string MakeMsgFile(const MsgImage& m) {
  std::string b(msgfile::kHeaderSize, '\0');
  PutField(b, msgfile::kFrom, msgfile::kNameSize, m.from);
  PutField(b, msgfile::kTo, msgfile::kNameSize, m.to);
  PutField(b, msgfile::kSubject, msgfile::kSubjectSize, m.subject);
  PutField(b, msgfile::kDate, msgfile::kDateSize, m.date);
  PutU16(b, msgfile::kTimesRead, 0);
  PutU16(b, msgfile::kDestNode, m.destNode);
  PutU16(b, msgfile::kOrigNode, m.origNode);
  PutU16(b, msgfile::kCost, m.cost);
  PutU16(b, msgfile::kOrigNet, m.origNet);
  PutU16(b, msgfile::kDestNet, m.destNet);
  PutU16(b, msgfile::kDestZone, m.destZone);
  PutU16(b, msgfile::kOrigZone, m.origZone);
  PutU16(b, msgfile::kDestPoint, m.destPoint);
  PutU16(b, msgfile::kOrigPoint, m.origPoint);
  PutU16(b, msgfile::kReplyTo, m.replyTo);
  PutU16(b, msgfile::kAttribute, m.attribute);
  PutU16(b, msgfile::kNextReply, m.nextReply);
  return b + m.text + '\0';
}

}  // namespace interop

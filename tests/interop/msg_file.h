// *.MSG files read and written byte by byte, for checking what a peer wrote
// without going through our own *.MSG format: a 190-byte header, then the
// NUL-terminated text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace interop {

namespace msgfile {
inline constexpr std::size_t kFrom = 0;      // 36 bytes, NUL-terminated
inline constexpr std::size_t kTo = 36;       // 36 bytes
inline constexpr std::size_t kSubject = 72;  // 72 bytes
inline constexpr std::size_t kDate = 144;    // 20 bytes, "DD Mon YY  HH:MM:SS"
inline constexpr std::size_t kTimesRead = 164;
inline constexpr std::size_t kDestNode = 166;
inline constexpr std::size_t kOrigNode = 168;
inline constexpr std::size_t kCost = 170;
inline constexpr std::size_t kOrigNet = 172;
inline constexpr std::size_t kDestNet = 174;
inline constexpr std::size_t kDestZone = 176;
inline constexpr std::size_t kOrigZone = 178;
inline constexpr std::size_t kDestPoint = 180;
inline constexpr std::size_t kOrigPoint = 182;
inline constexpr std::size_t kReplyTo = 184;
inline constexpr std::size_t kAttribute = 186;
inline constexpr std::size_t kNextReply = 188;
inline constexpr std::size_t kHeaderSize = 190;
inline constexpr std::size_t kNameSize = 36;
inline constexpr std::size_t kSubjectSize = 72;
inline constexpr std::size_t kDateSize = 20;
}  // namespace msgfile

struct MsgImage {
  std::string from, to, subject, date, text;
  std::uint16_t destNode = 0, origNode = 0, cost = 0, origNet = 0, destNet = 0;
  std::uint16_t destZone = 0, origZone = 0, destPoint = 0, origPoint = 0;
  std::uint16_t replyTo = 0, attribute = 0, nextReply = 0;
};

// False when the file is missing or shorter than a header. Text fields end at
// their first NUL: crashmail leaves stray memory behind it.
bool ReadMsgImage(const std::string& path, MsgImage& image);
// The bytes of a *.MSG file; fields that do not fit are cut (test input only).
std::string MakeMsgFile(const MsgImage& image);

}  // namespace interop

// The 405-byte record of the area file AREAFS.FW: one message area each.
//
// Layout (little-endian, text fields NUL-terminated in a zero-filled field):
//   offset  width  field
//        0     81  BoardName     locator of the base in its directory (by style)
//       81     81  Path          directory of the message base, as typed
//      162     56  AreaName      echo tag; "Empty" marks an erased record
//      218     81  Description
//      299     81  OriginLine
//      380      2  MailType      signed: 1 echomail, 2 local, 3 netmail, 0 unset
//      382     21  Aka           length byte + up to 20 characters
//      403      1  MsgbaseStyle  1 *.MSG, 2 Hudson, 3 Squish, 4 Ezycom, 5 JAM, 0 unset
//      404      1  reserved      written as 0
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace areas {

inline constexpr std::size_t kAreaRecordSize = 405;

namespace field {
inline constexpr std::size_t kBoardName = 0, kBoardNameSize = 81;
inline constexpr std::size_t kPath = 81, kPathSize = 81;
inline constexpr std::size_t kAreaName = 162, kAreaNameSize = 56;
inline constexpr std::size_t kDescription = 218, kDescriptionSize = 81;
inline constexpr std::size_t kOriginLine = 299, kOriginLineSize = 81;
inline constexpr std::size_t kMailType = 380;
inline constexpr std::size_t kAka = 382, kAkaMaxLength = 20;
inline constexpr std::size_t kMsgbaseStyle = 403;
inline constexpr std::size_t kReserved = 404;
}  // namespace field
static_assert(field::kReserved + 1 == kAreaRecordSize);
static_assert(field::kAka + 1 + field::kAkaMaxLength == field::kMsgbaseStyle);

enum MailTypeValue : std::int16_t { kMailNotChosen = 0, kEchoMail = 1, kLocalMail = 2, kNetmail = 3 };
enum MsgbaseStyleValue : std::uint8_t {
  kStyleNotChosen = 0, kStyleFido = 1, kStyleHudson = 2, kStyleSquish = 3, kStyleEzycom = 4, kStyleJam = 5,
};

// The text that marks an erased record (case matters: "EMPTY" is the netmail
// template of a new file and stays).
inline constexpr const char* kErasedAreaName = "Empty";
inline constexpr const char* kTemplateAreaName = "EMPTY";

struct AreaRecord {
  std::string BoardName;
  std::string Path;
  std::string AreaName;
  std::string Description;
  std::string OriginLine;
  std::int16_t MailType = kMailNotChosen;
  std::string Aka;
  std::uint8_t MsgbaseStyle = kStyleNotChosen;

  bool operator==(const AreaRecord&) const = default;
};

using AreaRecordBytes = std::array<std::uint8_t, kAreaRecordSize>;

// Texts longer than their field are cut to fit with their NUL (Aka to 20).
AreaRecordBytes EncodeAreaRecord(const AreaRecord& record);
// Texts are read up to their first NUL and never past their field; a length byte
// of Aka above 20 is taken as 20.
AreaRecord DecodeAreaRecord(const std::uint8_t* bytes);

bool IsErased(const AreaRecord& record);

// The single record of a newly created area file: the netmail area, still unset.
AreaRecord NetmailTemplateRecord();

}  // namespace areas

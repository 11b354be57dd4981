// Where an Ezycom area keeps its files, and the files that all areas of a base
// share:
//
//   naming        AREAg\MSGHnnn.BBS / MSGTnnn.BBS (Ezycom 1.02, three digits) or
//                 AREAg\MHnnnnn.BBS / MTnnnnn.BBS (Ezycom 1.10 on, five digits);
//                 g groups a hundred areas (1-100 in AREA1, 101-200 in AREA2 …)
//   MSGFAST.BBS   8-byte records of messages not yet received (ezycom_records.h)
//   MSGEXPRT.BBS  one byte per area, 1 = the area holds mail to export
//   MSGCOUNT.BBS  one u16 per area: messages stored in it since the last toss
//   LASTCOMB.BBS  per user, one 34-byte record per 16 areas: a combined-info
//                 word, then the 16 areas' last-read words
//
// The shared files and LASTCOMB.BBS lie in the base directory.
#pragma once

#include <cstdint>
#include <string>

#include "msgbase/common/file_helpers.h"

namespace msgbase::ezycom_detail {

enum class Naming { Classic, Later };

// Ezycom 1.10 and later keep up to 1,536 areas; 1.02 sized its files for 1,024.
inline constexpr std::uint16_t kMaxAreaNumber = 1536;
std::uint32_t MaxAreas(Naming naming);

// The location part of an "E" area id: the area number in its first four
// characters, then the base directory as stored in the area record.
struct Location {
  std::uint16_t area = 0;  // 0: no area number in 1..kMaxAreaNumber
  std::string baseDir;     // ends with a separator; empty when none was given
};
Location ParseLocation(const std::string& location);

std::string AreaDirectory(const Location& where);
std::string HeaderFileName(const Location& where, Naming naming);
std::string TextFileName(const Location& where, Naming naming);

// The naming the area's files have on disk: the later one when its files exist
// only under it, or when the area number has more than three digits (the
// classic names have no room for it); the classic one otherwise, new areas
// included.
Naming ChooseNaming(const Location& where);

std::string FastFileName(const Location& where);
std::string ExportFileName(const Location& where);
std::string CountFileName(const Location& where);
std::string LastReadFileName(const Location& where);

// Creates MSGFAST.BBS empty and MSGEXPRT.BBS, MSGCOUNT.BBS zero-filled for every
// area, each only when it does not exist.
void CreateSharedFiles(const Location& where, Naming naming);

// The bookkeeping of one stored message in the shared files. Each answers its
// file's status; a file that does not exist is left missing.
[[nodiscard]] Status AppendFastRecord(const Location& where, std::uint32_t toCrc, std::uint16_t number);
[[nodiscard]] Status MarkForExport(const Location& where);
[[nodiscard]] Status CountStoredMessage(const Location& where);

// Byte offset of the area's last-read word of `user` in LASTCOMB.BBS.
std::uint64_t LastReadOffset(std::uint16_t area, std::uint32_t user, Naming naming);

}  // namespace msgbase::ezycom_detail

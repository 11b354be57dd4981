// The reader's own use of the Hudson base's LastRead.Bbs: a sequence of 400-byte
// records, one per user, each 200 little-endian 16-bit words; word b - 1 holds
// the last message read in board b. The reader is always user 0 (record 0).
// The file lies in the Hudson base's directory, the part of the area id after
// the letter and the three board digits.
#pragma once

#include <cstdint>
#include <string>

namespace reader {

inline constexpr const char* kHudsonLastReadFile = "LastRead.Bbs";
inline constexpr std::uint64_t kHudsonLastReadRecord = 400;
inline constexpr int kHudsonBoards = 200;

// The directory of a Hudson area id ("H005C:\HUDSON" gives "C:\HUDSON").
std::string HudsonDirectory(const std::string& areaId);

// The last-read number of `board` (1-200): 0 when the file is missing, shorter
// than one record, unreadable, or the board is out of range.
std::uint16_t ReadHudsonLastRead(const std::string& directory, int board);

// Stores `number` (its low 16 bits) for `board`. A file shorter than one record
// is first extended with zero bytes to 400. Only this board's word is written,
// so another program updating another board at the same time loses nothing.
// False when nothing could be stored (the board out of range, a file error).
bool WriteHudsonLastRead(const std::string& directory, int board, std::uint32_t number);

}  // namespace reader

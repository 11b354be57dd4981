/*
 * Reads and writes one board's last-read number in the first record of the Hudson last-read file.
 * Both directions check the board, open the file for that single use and seek to the board's word.
 * Reading treats a short file as nothing read, while writing first fills it up to a whole record.
 */
#include "reader/core/hudson_lastread.h"

#include <array>

#include "platform/file.h"
#include "util/wrmrdll.h"

namespace reader {
namespace {

std::string FileName(const std::string& directory) {
  std::string dir = directory;
  // An empty directory gives the bare file name, and one ending in '/' is not given a second
  // separator.
  if (!dir.empty() && dir.back() != '/') dir = wrmrdll::WITHBACKSLASH(dir);
  return dir + kHudsonLastReadFile;
}

bool BoardInRange(int board) { return board >= 1 && board <= kHudsonBoards; }

// Board 1 is at 0 and board 200 at 398, the last word of the record. The board must have been
// checked, since 0 would wrap to a huge offset.
std::uint64_t WordOffset(int board) { return 2u * static_cast<std::uint64_t>(board - 1); }

}  // namespace

// An id of four characters or fewer has no directory part and gives an empty text.
std::string HudsonDirectory(const std::string& areaId) { return areaId.size() > 4 ? areaId.substr(4) : std::string(); }

std::uint16_t ReadHudsonLastRead(const std::string& directory, int board) {
  if (!BoardInRange(board)) return 0;
  platform::File file;
  if (file.Open(FileName(directory), platform::OpenMode::ReadOnly) != platform::kDosOk) return 0;
  std::uint64_t size = 0;
  if (file.Size(&size) != platform::kDosOk || size < kHudsonLastReadRecord) return 0;
  std::array<std::uint8_t, 2> word{};
  std::size_t got = 0;
  if (file.Seek(WordOffset(board)) != platform::kDosOk || file.Read(word.data(), word.size(), &got) != platform::kDosOk ||
      got != word.size()) {
    return 0;
  }
  return static_cast<std::uint16_t>(word[0] | (word[1] << 8));
}

bool WriteHudsonLastRead(const std::string& directory, int board, std::uint32_t number) {
  if (!BoardInRange(board)) return false;
  platform::File file;
  if (file.OpenOrCreate(FileName(directory)) != platform::kDosOk) return false;
  std::uint64_t size = 0;
  if (file.Size(&size) != platform::kDosOk) return false;
  if (size < kHudsonLastReadRecord) {
    // Extend with zeros: every other board reads "nothing read" afterwards.
    const std::array<std::uint8_t, kHudsonLastReadRecord> zeros{};
    std::size_t put = 0;
    // A file of 150 bytes gets 250 zeros, written from offset 150 so that its existing words stay.
    const std::size_t missing = static_cast<std::size_t>(kHudsonLastReadRecord - size);
    if (file.Seek(size) != platform::kDosOk || file.Write(zeros.data(), missing, &put) != platform::kDosOk ||
        put != missing) {
      return false;
    }
  }
  // Higher bits are dropped: 70000 is stored as 4464.
  const std::array<std::uint8_t, 2> word = {static_cast<std::uint8_t>(number & 0xFF),
                                            static_cast<std::uint8_t>((number >> 8) & 0xFF)};
  std::size_t put = 0;
  return file.Seek(WordOffset(board)) == platform::kDosOk &&
         file.Write(word.data(), word.size(), &put) == platform::kDosOk && put == word.size();
}

}  // namespace reader

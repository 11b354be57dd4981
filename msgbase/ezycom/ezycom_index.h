// The message attributes of every header record of an area, kept in memory so
// that seeks step over deleted messages and CountMessages counts the living
// ones without reading the header file again and again.
//
// Tossers and other readers change the header file while we have it open (Ezycom
// takes no lock), so the cache compares the file's stamp (size, modification
// and change time) with what it was read from, and reads the attributes again
// when anything differs. Our own writes update the cache in place.
//
// That comparison costs a system call. A walk over the area (SeekFirst, then
// SeekNext and ReadHeader per message) checks at its start and then at most
// every kRecheckMs while it steps, so that listing a large area costs about as
// much as reading its header file once; a step that finds no further message
// checks again at once, to see what a tosser appended.
#pragma once

#include <cstdint>
#include <vector>

#include "msgbase/common/file_helpers.h"
#include "msgbase/common/file_window.h"
#include "platform/file.h"

namespace msgbase::ezycom_detail {

enum class Check {
  Now,     // compare with the file now
  Recent,  // a comparison less than kRecheckMs ago will do
};

class HeaderIndex {
 public:
  // Brings the cache in line with the header file. On a failure the cache is
  // empty (no message is found) and the file's status is answered.
  [[nodiscard]] Status Refresh(platform::File& headers, Check check = Check::Now);
  // Forgets what was read, so that the next Refresh reads the file again.
  void Invalidate() {
    valid_ = false;
    ++generation_;
  }

  std::uint32_t Records() const { return static_cast<std::uint32_t>(attributes_.size()); }
  // Message `number` (1-based) exists in the file and is not deleted.
  bool Exists(std::uint32_t number) const;
  std::uint32_t Living() const { return living_; }
  // The living messages numbered above `number`.
  std::uint32_t LivingAbove(std::int64_t number) const;
  // Changes whenever what the cache holds changes (read again or written by
  // us): what was read from the file under an older value may be out of date.
  std::uint64_t Generation() const { return generation_; }

  // After we wrote record `number` (an append or a rewrite) with these message
  // attributes: the cache follows without reading the file again, unless the
  // file had changed under us before the write.
  void NoteWritten(const platform::File& headers, std::uint32_t number, std::uint8_t msgAttr);

 private:
  std::vector<std::uint8_t> attributes_;
  std::uint32_t living_ = 0;
  FileStamp stamp_;
  LookTime checked_;
  bool valid_ = false;
  std::uint64_t generation_ = 1;
};

}  // namespace msgbase::ezycom_detail

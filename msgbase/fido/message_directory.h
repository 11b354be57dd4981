// The numbered message files of a *.MSG directory, kept in memory.
//
// A message is any "*.MSG" file whose name part before the first "." is a
// decimal number (0012.MSG is message 12, README.MSG and 5A.MSG are not
// messages). Other programs name them as they like (crashmail writes n.msg,
// DOS programs N.MSG), so each number keeps the real name of its file.
//
// Listing a directory of 10,000 files for every seek would be far too slow, so
// the sorted list is kept and listed again only when the directory changed on
// disk: its modification time (to the nanosecond), change time, size or inode.
// A listing made in the same clock tick as a change may not see it while the
// directory's time stays the same; such a listing is marked "racy" and the
// next check lists again. Our own stores and deletions update the list in
// place (listing again after every stored message would make storing a
// thousand messages quadratic); a change another program makes in the very
// moment of ours is seen with the directory's next change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "msgbase/common/file_window.h"
#include "platform/dos_error.h"
#include "platform/file_system.h"

namespace msgbase::fido_detail {

// The message number of a file name, or 0 when the name is not a message's.
std::uint32_t MessageNumberOfName(std::string_view name);
// The name a new message gets: lower case, the only spelling Linux tossers
// (crashmail) open.
std::string NewMessageName(std::uint32_t number);

class MessageDirectory {
 public:
  struct Entry {
    std::uint32_t number = 0;
    std::string name;  // the file's real name in the directory
    bool otherSpellings = false;  // more files carry this number
  };

  // `directory` is a resolved POSIX path ending in '/'. Forgets the list.
  void SetDirectory(const std::string& directory);
  const std::string& Directory() const { return directory_; }

  // When to look at the directory again.
  enum class Look {
    Now,     // compare with the directory now
    Recent,  // a look less than kRecheckMs ago will do (a step of a walk)
  };
  // Lists the directory again when it changed since the last listing (one stat
  // when it did not). A directory that cannot be listed leaves an empty list
  // and answers its DOS status.
  [[nodiscard]] platform::DosStatus Refresh(Look look = Look::Now);
  // Forgets the list: the next Refresh lists the directory.
  void Invalidate() { valid_ = false; }

  const Entry* Find(std::uint32_t number) const;
  // The smallest number not below `number`, or 0.
  std::uint32_t FirstAtOrAbove(std::int64_t number) const;
  // The largest number not above `number`, or 0.
  std::uint32_t LastAtOrBelow(std::int64_t number) const;
  // How many numbers are above `number`.
  std::size_t CountAbove(std::int64_t number) const;
  // The largest number, or 0 when there is no message.
  std::uint32_t Highest() const { return entries_.empty() ? 0 : entries_.back().number; }
  std::size_t Count() const { return entries_.size(); }

  // Our own store or deletion, made right after a Refresh: the list is updated
  // in place and the directory's new state noted.
  void NoteStored(std::uint32_t number, const std::string& name);
  void NoteDeleted(std::uint32_t number);
  // Our own change of a file that is no message (the temporary file of a
  // message being built), made right after a Refresh.
  void NoteOwnChange();
  // The names of our own temporary files the last listing saw (stale_temp.h).
  const std::vector<std::string>& TempNames() const { return tempNames_; }

 private:
  // The directory's modification and change times, size, inode and device.
  using Stamp = platform::FileSignature;
  [[nodiscard]] platform::DosStatus StatDirectory(Stamp* stamp) const;
  // `directoryBytes`: the directory's size, for the room the list takes.
  [[nodiscard]] platform::DosStatus List(std::uint64_t directoryBytes, std::vector<Entry>* entries,
                                         std::vector<std::string>* temps) const;

  std::string directory_;
  std::vector<Entry> entries_;
  std::vector<std::string> tempNames_;
  Stamp stamp_;
  LookTime looked_;  // when stamp_ was compared last
  bool valid_ = false;
  bool racy_ = false;
};

}  // namespace msgbase::fido_detail

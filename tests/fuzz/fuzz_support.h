// What the fuzz targets share: every input becomes files, in one scratch
// directory for a target's life (in memory when /dev/shm is there) with the
// settings and data directories inside it, so that no input ever touches the
// user's own; and the helpers that cut an input into files and check that a
// read left them as they were.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "msgbase/message_base.h"
#include "tests/support/test_support.h"

namespace fuzzsupport {

inline testsupport::TempDir* MakeScratch() {
  if (::access("/dev/shm", W_OK) == 0) ::setenv("TMPDIR", "/dev/shm", 1);
  // Made once and never freed while the target runs (the fuzzer calls in until
  // it exits); removed when it exits, so runs leave no directories in memory.
  static testsupport::TempDir* scratch = nullptr;
  scratch = new testsupport::TempDir();
  std::atexit([] { delete scratch; });
  ::setenv("XDG_CONFIG_HOME", (scratch->Path() + "config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (scratch->Path() + "data").c_str(), 1);
  return scratch;
}

// `dir` emptied (made when missing).
inline void ClearDirectory(const std::string& dir) {
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  std::filesystem::create_directories(dir);
}

// Every file of `dir` with its bytes, sorted by name: equal before and after
// a read means the read wrote nothing.
inline std::vector<std::pair<std::string, std::string>> Snapshot(const std::string& dir) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    files.emplace_back(entry.path().filename(), testsupport::ReadFileBytes(entry.path()));
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Up to `size` bytes of `bytes` from `at`; empty past the end.
inline std::string Piece(const std::string& bytes, std::size_t at, std::size_t size) {
  return at < bytes.size() ? bytes.substr(at, size) : std::string();
}

// Reads the current message's header and asks for every field of it, as a
// reader's list and view do; answers how many of the 13 attribute flags are set.
inline int ReadEveryHeaderField(msgbase::MessageBase& base) {
  base.ReadHeader();
  (void)base.GetFromName();
  (void)base.GetToName();
  (void)base.GetSubject();
  (void)base.GetDateText();
  (void)base.GetTimeText();
  (void)base.GetWritten();
  (void)base.GetBoardNumber();
  (void)base.GetTextPosition();
  (void)base.GetCost();
  (void)base.GetReplyTo();
  (void)base.GetFirstReply();
  (void)base.GetNextReply();
  msgbase::MessageAddress a;
  base.GetOrigAddress(a);
  base.GetDestAddress(a);
  // The leading kludges, as a thread view reads them of every message: Ctrl-A
  // lines, each ended by a carriage return, whatever the files say.
  std::string kludges;
  base.ReadLeadingKludges(kludges);
  for (std::size_t at = 0; at < kludges.size();) {
    const std::size_t end = kludges.find('\r', at);
    if (kludges[at] != '\x01' || end == std::string::npos) {
      std::fprintf(stderr, "property violated: the leading kludges are Ctrl-A lines\n");
      std::abort();
    }
    at = end + 1;
  }
  int flags = 0;
  for (const bool on : {base.IsLocal(), base.IsCrash(), base.IsKillSent(), base.IsSent(), base.IsFileAttach(),
                        base.IsReceiptRequest(), base.IsAuditRequest(), base.IsReceipt(), base.IsFileRequest(),
                        base.IsReceived(), base.IsPrivate(), base.IsDeleted(), base.IsUnsent()}) {
    flags += on ? 1 : 0;
  }
  return flags;
}

// For a format whose position of a message is its number (JAM, *.MSG): the
// number handed out is a real one (1..2^31-1) and the same wherever it is asked.
inline bool NumberIsPosition(msgbase::MessageBase& base) {
  const msgbase::MessageNumber number = base.GetMessageNumber();
  return number >= 1 && base.GetDisplayNumber() == number && base.GetPosition() == static_cast<std::uint32_t>(number);
}

// The counts a reader shows come from the index: fewer (or as many) above a
// higher number, none above the largest number there is, and asking never
// moves the current message. False when one of them does not hold.
inline bool CountsAboveHold(msgbase::MessageBase& base) {
  const bool positioned = base.SeekFound();
  const msgbase::MessageNumber current = positioned ? base.GetMessageNumber() : 0;
  const std::int64_t highest = base.GetHighestNumber();
  std::vector<std::int64_t> probes = {-1, 0, 1, 2, highest / 2, highest - 1, highest, highest + 1, INT32_MAX};
  std::sort(probes.begin(), probes.end());
  std::uint32_t previous = UINT32_MAX;
  for (const std::int64_t probe : probes) {
    const auto n = static_cast<msgbase::MessageNumber>(std::clamp<std::int64_t>(probe, -1, INT32_MAX));
    const std::uint32_t above = base.CountMessagesAbove(n);
    if (above > previous) return false;
    previous = above;
  }
  (void)base.MessageFiles();
  (void)base.LockedByWriter();
  return !positioned || (base.SeekFound() && base.GetMessageNumber() == current);
}

}  // namespace fuzzsupport

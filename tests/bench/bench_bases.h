// Generated message bases for the benchmarks: one typical echomail message
// written through our own writer, and bases of a format and size made once
// under $WRMR_BENCH_DIR (default /dev/shm/wrenmoor-bench, or /tmp when there is
// no /dev/shm) and kept between runs.
#pragma once

#include <cstdint>
#include <string>

#include "msgbase/message_base.h"

namespace bench {

struct Format {
  const char* name;
  char letter;
  // Body lines of a generated message: minLines + i % moreLines. Hudson's
  // MSGTXT.BBS holds at most 65,280 blocks of 255 characters for all boards,
  // so its messages are short.
  int minLines;
  int moreLines;
  // The location part of the id for a base in `dir` (ends with '/').
  std::string (*location)(const std::string& dir);
  // Messages answer earlier ones as a discussion does: four of five carry a
  // REPLY kludge and a "Re:" subject, and one thread in fifty answers a
  // message the base does not hold.
  bool replies = false;
};

// *.MSG, Hudson, Squish, JAM and Ezycom, in that order.
const Format* AllFormats(std::size_t& count);
const Format* FormatByLetter(char letter);

// The folder benchmarks generate their bases in (ends with '/').
std::string BenchRoot();

// The area id of the base of `format` in `dir`.
std::string AreaIdOf(const Format& format, const std::string& dir);

// Stores the benchmark's message number `i` into the open base.
[[nodiscard]] msgbase::Status StoreOne(msgbase::MessageBase& base, const Format& format, int i);

// Opens the base `id` and reads every header (the fields a list shows) and,
// with `texts`, every text line by line as the reader shows it: what any walk
// over the base costs at least. Answers the messages walked, or -1 when the
// base does not open.
long WalkBase(const std::string& id, bool texts);

// The directory (ending with '/') of a base of `format` holding `messages`
// messages, made on first use under BenchRoot()/`name`; `name` defaults to
// FORMAT-MESSAGES. Exits the program when a store fails: a benchmark on a
// base half made would measure nothing.
std::string BaseDir(const Format& format, int messages, const std::string& name = "");

}  // namespace bench

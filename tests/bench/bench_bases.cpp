/*
 * Makes message bases for the benchmarks and walks them. BaseDir creates a base, fills it through
 * StoreOne and leaves a marker file, so that later calls reuse the folder instead of building it
 * again. The format table supplies the letter, the location and the text length that the other
 * functions work from. StoreOne derives what varies between messages from the message number and
 * the format, which makes a rebuilt base get the same messages.
 */
#include "tests/bench/bench_bases.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "msgbase/open_area.h"

namespace bench {
namespace {

namespace fs = std::filesystem;

// Each location turns a folder ending in '/' into what follows the letter in an area id. For /x/
// the ids are F/x, H001/x, S/x/bench, J/x/bench and E0001/x/.
const Format kFormats[] = {
    {"Fido", 'F', 12, 20, [](const std::string& d) { return d.substr(0, d.size() - 1); }},
    {"Hudson", 'H', 2, 3, [](const std::string& d) { return "001" + d.substr(0, d.size() - 1); }},
    {"Squish", 'S', 12, 20, [](const std::string& d) { return d + "bench"; }},
    {"Jam", 'J', 12, 20, [](const std::string& d) { return d + "bench"; }},
    {"Ezycom", 'E', 12, 20, [](const std::string& d) { return "0001" + d; }},
};

}  // namespace

const Format* AllFormats(std::size_t& count) {
  count = std::size(kFormats);
  return kFormats;
}

// The pointer leads into the static table and stays valid for the whole run; an unknown letter
// gives nullptr.
const Format* FormatByLetter(char letter) {
  for (const Format& f : kFormats) {
    if (f.letter == letter) return &f;
  }
  return nullptr;
}

std::string BenchRoot() {
  if (const char* dir = std::getenv("WRMR_BENCH_DIR")) return std::string(dir) + "/";
  return fs::is_directory("/dev/shm") ? "/dev/shm/wrenmoor-bench/" : "/tmp/wrenmoor-bench/";
}

std::string AreaIdOf(const Format& format, const std::string& dir) {
  return std::string(1, format.letter) + format.location(dir);
}

msgbase::Status StoreOne(msgbase::MessageBase& base, const Format& format, int i) {
  base.SetMailKind(msgbase::kMailEcho);
  base.StartNewMessage();
  base.SetUnsent(true);
  base.SetLocal(true);
  base.SetFromName("Sender " + std::to_string(i % 97));
  base.SetToName(i % 10 == 0 ? "Jan Smit" : "All");
  // In a discussion, message i answers one of the messages of its thread of five before it.
  const int threadStart = i - i % 5;
  const bool answers = format.replies && i % 5 != 0;
  // The thread of 10 to 14 shows the shape: 11 answers 10, 12 and 13 both answer 11, and 14
  // answers 13. The max keeps 11 from reaching back to 9, in the thread before.
  const int parent = answers ? std::max(threadStart, i - 1 - i % 2) : i;
  // Only the first answer of every fiftieth thread qualifies, such as 251 in the thread of 250;
  // the later answers still name messages that exist. The number added to its REPLY lies far above
  // the MSGIDs of a base of these sizes.
  const bool gap = answers && threadStart % 250 == 0 && parent == threadStart;
  base.SetSubject(answers ? "Re: Subject of message " + std::to_string(threadStart)
                          : "Subject of message " + std::to_string(i));
  base.SetDateText("03-01-94");
  base.SetTimeText("12:00");
  base.SetOrigAddress({2, 280, static_cast<std::uint16_t>(i % 500), 0});
  base.SetDestAddress({2, 280, 1, 0});
  base.PutKludgeLine("\x01MSGID: 2:280/1 " + std::to_string(0x10000000 + i));
  if (answers) {
    // The gap: the thread's first message names another MSGID than its own.
    base.PutKludgeLine("\x01REPLY: 2:280/1 " + std::to_string(0x10000000 + parent + (gap ? 0x1000000 : 0)));
  }
  base.PutKludgeLine("\x01PID: Wrenmoor bench");
  // Fido gets 12 to 31 lines and Hudson 2 to 4. moreLines must not be 0, since it is a divisor.
  for (int line = 0; line < format.minLines + i % format.moreLines; ++line) {
    base.PutLine("Line " + std::to_string(line) + " of a typical echomail message, some sixty characters.");
  }
  base.PutLine("--- Wrenmoor");
  base.PutLine(" * Origin: Benchmarking on the moor (2:280/1)");
  return base.WriteMessage();
}

long WalkBase(const std::string& id, bool texts) {
  std::unique_ptr<msgbase::MessageBase> base;
  if (!msgbase::OpenArea(id, base)) return -1;
  long messages = 0;
  std::size_t chars = 0;
  std::string line;  // one string for every line, as a reader walking many texts keeps it
  for (base->SeekFirst(1); base->SeekFound(); base->SeekNext()) {
    base->ReadHeader();
    chars += base->GetFromName().size() + base->GetToName().size() + base->GetSubject().size() +
             base->GetDateText().size() + base->GetTimeText().size();
    msgbase::MessageAddress a;
    base->GetOrigAddress(a);
    // The flags are added in as well, so that reading them is part of the measured work.
    chars += a.node + base->IsPrivate() + base->IsReceived();
    if (texts) {
      base->StartText();
      while (!base->EndOfText()) {
        base->ReadLine(line, msgbase::kScreenLineLength);
        chars += line.size();
      }
    }
    ++messages;
  }
  // The characters read are what the walk yields: kept, so that no compiler drops the reads.
  static volatile std::size_t sink = 0;
  sink = sink + chars;
  (void)msgbase::CloseArea(base);  // reading only: nothing to lose
  return messages;
}

std::string BaseDir(const Format& format, int messages, const std::string& name) {
  std::string dir =
      BenchRoot() + (name.empty() ? std::string(format.name) + "-" + std::to_string(messages) : name) + "/";
  const std::string done = dir + ".complete";
  // The marker alone decides: the base itself is not checked. After a change to StoreOne or to a
  // format's line counts, an existing folder keeps its old messages until it is deleted or another
  // name is used.
  if (fs::exists(done)) return dir;
  // A folder without the marker may hold part of a base from a run that ended early, so it is
  // built from nothing.
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::unique_ptr<msgbase::MessageBase> base = msgbase::CreateMessageBase(format.letter);
  base->SetBasePath(format.location(dir));
  (void)base->CreateBase(0, 0);  // a failure shows as the open just below failing
  std::unique_ptr<msgbase::MessageBase> open;
  if (!msgbase::OpenArea(AreaIdOf(format, dir), open)) {
    (void)std::fprintf(stderr, "%s: cannot open the new base in %s\n", format.name, dir.c_str());
    std::exit(1);
  }
  for (int i = 0; i < messages; ++i) {
    if (const msgbase::Status status = StoreOne(*open, format, i); status != 0) {
      (void)std::fprintf(stderr, "%s: storing message %d failed with status %u\n", format.name, i, status);
      std::exit(1);
    }
  }
  // Closing can fail too, so its result is checked before the base is marked complete.
  if (!msgbase::CloseArea(open)) {
    (void)std::fprintf(stderr, "%s: closing the new base in %s failed\n", format.name, dir.c_str());
    std::exit(1);
  }
  // Written last: each failure above exits before this point, and the next run then starts the
  // base over.
  std::ofstream(done) << "generated\n";
  return dir;
}

}  // namespace bench

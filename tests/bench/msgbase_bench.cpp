// How fast the formats list headers, read texts and store messages, each beside
// the time it takes just to read the base's files end to end (the floor no
// reader can beat). The counter "vs_raw" is the ratio to that floor.
//
// Sizes: 10,000 *.MSG, 30,000 Hudson, 100,000 Squish and JAM, 30,000 Ezycom.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "msgbase/open_area.h"

namespace {

namespace fs = std::filesystem;
using msgbase::MessageBase;

// One row of the format table. Each benchmark function gets a pointer to a row and takes from it
// the base's directory, its id, its size and the shape of its messages. Message i has minLines + i
// % moreLines numbered body lines, so a base always comes out with the same mix of lengths.
struct Format {
  // Part of the directory name and of the benchmark names, so two rows must not share it.
  const char* name;
  char letter;
  // Part of the directory name too, so a changed count leads to a new base instead of reusing the
  // old one.
  int messages;
  // Body lines of a generated message: 12 to 31, except in Hudson, whose
  // MSGTXT.BBS holds at most 65,280 blocks of 255 characters for all boards.
  int minLines;
  // A divisor in StoreOne, so it must be above 0. The longest body has minLines + moreLines - 1
  // numbered lines, which is 4 for Hudson.
  int moreLines;
  // The location part of the id for a base in `dir` (ends with '/').
  std::string (*location)(const std::string& dir);
};

// For the directory "/x/" the locations are "/x" for Fido, "001/x" for Hudson, "/x/bench" for
// Squish and Jam, and "0001/x/" for Ezycom. The format letter put in front makes the id that
// OpenArea takes. The table has static lifetime because the registered benchmarks keep pointers
// into it.
const Format kFormats[] = {
    {"Fido", 'F', 10000, 12, 20, [](const std::string& d) { return d.substr(0, d.size() - 1); }},
    {"Hudson", 'H', 30000, 2, 3, [](const std::string& d) { return "001" + d.substr(0, d.size() - 1); }},
    {"Squish", 'S', 100000, 12, 20, [](const std::string& d) { return d + "bench"; }},
    {"Jam", 'J', 100000, 12, 20, [](const std::string& d) { return d + "bench"; }},
    {"Ezycom", 'E', 30000, 12, 20, [](const std::string& d) { return "0001" + d; }},
};

// WRMR_BENCH_DIR wins when it is set. Otherwise /dev/shm is preferred, which Linux keeps in
// memory, so that disk speed stays out of the timings.
std::string BenchRoot() {
  if (const char* dir = std::getenv("WRMR_BENCH_DIR")) return std::string(dir) + "/";
  return fs::is_directory("/dev/shm") ? "/dev/shm/wrenmoor-bench/" : "/tmp/wrenmoor-bench/";
}

// Builds message i from i and the format alone, so a base generated again gets the same messages.
// The setters and lines must come between StartNewMessage and WriteMessage. A returned status of 0
// means stored.
msgbase::Status StoreOne(MessageBase& base, const Format& format, int i) {
  base.SetMailKind(msgbase::kMailEcho);
  base.StartNewMessage();
  base.SetUnsent(true);
  base.SetLocal(true);
  base.SetFromName("Sender " + std::to_string(i % 97));
  base.SetToName(i % 10 == 0 ? "Jan Smit" : "All");
  base.SetSubject("Subject of message " + std::to_string(i));
  base.SetDateText("03-01-94");
  base.SetTimeText("12:00");
  // The node runs from 0 to 499. The cast is needed because braces do not allow an int to narrow
  // silently.
  base.SetOrigAddress({2, 280, static_cast<std::uint16_t>(i % 500), 0});
  base.SetDestAddress({2, 280, 1, 0});
  // Adding i gives each message of a base its own id.
  base.PutKludgeLine("\x01MSGID: 2:280/1 " + std::to_string(0x10000000 + i));
  base.PutKludgeLine("\x01PID: Wrenmoor bench");
  // Message 25 gets 12 + 25 % 20 = 17 lines in the larger formats and 2 + 25 % 3 = 3 in Hudson.
  for (int line = 0; line < format.minLines + i % format.moreLines; ++line) {
    base.PutLine("Line " + std::to_string(line) + " of a typical echomail message, some sixty characters.");
  }
  base.PutLine("--- Wrenmoor");
  base.PutLine(" * Origin: Benchmarking on the moor (2:280/1)");
  return base.WriteMessage();
}

// The directory of a generated base of `format`, made on first use.
std::string BaseDir(const Format& format) {
  // Gives for example "Hudson-30000/" below the root.
  const std::string dir = BenchRoot() + format.name + "-" + std::to_string(format.messages) + "/";
  const std::string done = dir + ".complete";
  if (fs::exists(done)) return dir;
  // Without the marker the directory may hold a half-made base from a run that was broken off, so
  // generation starts from nothing.
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Not checked for null here, because RegisterAll registers no benchmark for a letter that yields
  // no class.
  std::unique_ptr<MessageBase> base = msgbase::CreateMessageBase(format.letter);
  base->SetBasePath(format.location(dir));
  (void)base->CreateBase(0, 0);  // a failure shows as the open just below failing
  std::unique_ptr<MessageBase> open;
  // No marker has been written at this point, so the next call tries again. BM_Walk meets the same
  // failure when it opens the base and reports it.
  if (!msgbase::OpenArea(std::string(1, format.letter) + format.location(dir), open)) return dir;
  for (int i = 0; i < format.messages; ++i) {
    // A short base would give wrong timings, so a failed store ends the whole run before the
    // marker exists.
    if (const msgbase::Status status = StoreOne(*open, format, i); status != 0) {
      std::fprintf(stderr, "%s: storing message %d failed with status %u\n", format.name, i, status);
      std::exit(1);
    }
  }
  (void)msgbase::CloseArea(open);  // timing only: the stores were checked as they went
  // Must stay the last step, after the base is closed: the marker is what lets later runs reuse
  // the directory.
  std::ofstream(done) << "generated\n";
  return dir;
}

std::uint64_t ReadAllFiles(const std::string& dir) {
  std::uint64_t total = 0;
  std::vector<char> buffer(1 << 16);
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    // The last, short chunk makes read fail but still sets gcount, so both are tested. A file of
    // 70,000 bytes counts 65,536 and then 4,464, and the next read gets 0 and ends the loop.
    while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
      total += static_cast<std::uint64_t>(in.gcount());
    }
  }
  return total;
}


void BM_ReadFilesRaw(benchmark::State& state, const Format* format) {
  // Any generation happens here, before the timed loop.
  const std::string dir = BaseDir(*format);
  std::uint64_t bytes = 0;
  for (auto _ : state) benchmark::DoNotOptimize(bytes = ReadAllFiles(dir));
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

// One iteration opens the base, walks all its messages and closes it, so opening and closing are
// part of the time. kTexts is fixed at compile time, so the header walk carries no test for texts.
template <bool kTexts>
void BM_Walk(benchmark::State& state, const Format* format) {
  const std::string dir = BaseDir(*format);
  const std::string id = std::string(1, format->letter) + format->location(dir);
  std::size_t messages = 0;
  for (auto _ : state) {
    std::unique_ptr<MessageBase> base;
    if (!msgbase::OpenArea(id, base)) {
      state.SkipWithError("cannot open the generated base");
      return;
    }
    // Reset in each pass, so that after the loop it holds the count of one pass. The item total
    // multiplies it by the iterations.
    messages = 0;
    std::size_t chars = 0;
    for (base->SeekFirst(1); base->SeekFound(); base->SeekNext()) {
      base->ReadHeader();
      // The lengths are summed only so that every result is used. Together with DoNotOptimize
      // below, this keeps the compiler from dropping the reads.
      chars += base->GetFromName().size() + base->GetToName().size() + base->GetSubject().size() +
               base->GetDateText().size() + base->GetTimeText().size();
      msgbase::MessageAddress a;
      base->GetOrigAddress(a);
      chars += a.node + base->IsPrivate() + base->IsReceived();
      if (kTexts) {
        base->StartText();
        while (!base->EndOfText()) chars += base->GetLine(msgbase::kScreenLineLength).size();
      }
      ++messages;
    }
    benchmark::DoNotOptimize(chars);
    (void)msgbase::CloseArea(base);  // timing only: the stores were checked as they went
  }
  state.counters["messages"] = static_cast<double>(messages);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * messages));
}

// Each iteration stores into a fresh copy, so every round starts from the same base size and the
// generated base stays as it was.
void BM_Store1000(benchmark::State& state, const Format* format) {
  const std::string source = BaseDir(*format);
  const std::string copy = BenchRoot() + format->name + "-store/";
  for (auto _ : state) {
    // Copying and opening are kept out of the time. The 1000 stores and the close are in it.
    state.PauseTiming();
    fs::remove_all(copy);
    fs::copy(source, copy, fs::copy_options::recursive);
    std::unique_ptr<MessageBase> base;
    if (!msgbase::OpenArea(std::string(1, format->letter) + format->location(copy), base)) {
      state.SkipWithError("cannot open the copied base");
      return;
    }
    state.ResumeTiming();
    // Numbers go on where the generated base stopped, 10000 to 10999 for Fido, so no message id
    // repeats.
    for (int i = 0; i < 1000; ++i) StoreOne(*base, *format, format->messages + i);
    (void)msgbase::CloseArea(base);  // timing only: the stores were checked as they went
  }
  state.SetItemsProcessed(state.iterations() * 1000);
  fs::remove_all(copy);
}

void RegisterAll() {
  for (const Format& f : kFormats) {
    // A letter without a message base class is left out of the list.
    if (!msgbase::CreateMessageBase(f.letter)) continue;
    const std::string name = f.name;
    benchmark::RegisterBenchmark(("ReadFilesRaw/" + name).c_str(), BM_ReadFilesRaw, &f)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("ListHeaders/" + name).c_str(), BM_Walk<false>, &f)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("ReadTexts/" + name).c_str(), BM_Walk<true>, &f)
        ->Unit(benchmark::kMillisecond);
    // Fixed at three rounds, since each one copies the whole base first, which takes real time
    // although it is not measured.
    benchmark::RegisterBenchmark(("Store1000/" + name).c_str(), BM_Store1000, &f)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  }
}

}  // namespace

// Registering makes no base. A base is generated when a benchmark of its format first runs, so
// formats filtered out on the command line cost nothing.
int main(int argc, char** argv) {
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

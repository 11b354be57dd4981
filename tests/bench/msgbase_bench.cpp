// How fast the formats list headers, read texts and store messages, each set
// beside a floor measured in the same run:
//   vs_raw    listing or reading every text, against reading the base's files
//             end to end (what no reader can beat);
//   vs_empty  storing 1,000 messages into the full base, against storing them
//             into an empty one (a store must not read the whole base);
//   peak_MiB  the peak resident memory of `wrmrmsg list` on the base (it streams).
// Times are CPU times of this process, medians of the iterations.
//
// Sizes: 10,000 *.MSG, 30,000 Hudson, 100,000 Squish and JAM, 30,000 Ezycom.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "msgbase/open_area.h"
#include "tests/bench/bench_bases.h"
#include "tests/bench/cpu_time.h"

namespace {

namespace fs = std::filesystem;
using bench::Format;
using msgbase::MessageBase;

struct Sized {
  char letter;
  int messages;
};

const Sized kSizes[] = {{'F', 10000}, {'H', 30000}, {'S', 100000}, {'J', 100000}, {'E', 30000}};

using bench::CpuSeconds;
using bench::Median;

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

// The median CPU time of reading the base's files end to end.
double RawSeconds(const std::string& dir) {
  std::vector<double> times;
  for (int i = 0; i < 3; ++i) {
    const double start = CpuSeconds();
    benchmark::DoNotOptimize(ReadAllFiles(dir));
    times.push_back(CpuSeconds() - start);
  }
  return Median(times);
}

void BM_ReadFilesRaw(benchmark::State& state, const Sized* sized) {
  const std::string dir = bench::BaseDir(*bench::FormatByLetter(sized->letter), sized->messages);
  std::uint64_t bytes = 0;
  for (auto _ : state) benchmark::DoNotOptimize(bytes = ReadAllFiles(dir));
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

// Every header (and with kTexts every text, line by line as the reader shows
// it) of the base.
template <bool kTexts>
void BM_Walk(benchmark::State& state, const Sized* sized) {
  const Format& format = *bench::FormatByLetter(sized->letter);
  const std::string dir = bench::BaseDir(format, sized->messages);
  const std::string id = bench::AreaIdOf(format, dir);
  long messages = 0;
  std::vector<double> times;
  for (auto _ : state) {
    const double start = CpuSeconds();
    messages = bench::WalkBase(id, kTexts);
    times.push_back(CpuSeconds() - start);
    if (messages < 0) {
      state.SkipWithError("cannot open the generated base");
      return;
    }
  }
  state.counters["messages"] = static_cast<double>(messages);
  state.counters["vs_raw"] = Median(times) / RawSeconds(dir);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * messages));
}

// CPU seconds of storing 1,000 messages into a fresh copy of `source`.
double Store1000Into(const Format& format, const std::string& source, const std::string& copy, int firstNumber,
                     benchmark::State& state, bool timed) {
  if (timed) state.PauseTiming();
  fs::remove_all(copy);
  fs::copy(source, copy, fs::copy_options::recursive);
  std::unique_ptr<MessageBase> base;
  if (!msgbase::OpenArea(bench::AreaIdOf(format, copy), base)) {
    if (timed) state.ResumeTiming();
    state.SkipWithError("cannot open the copied base");
    return 0;
  }
  if (timed) state.ResumeTiming();
  const double start = CpuSeconds();
  for (int i = 0; i < 1000; ++i) {
    if (bench::StoreOne(*base, format, firstNumber + i) != 0) {
      state.SkipWithError("a store failed");
      break;
    }
  }
  const bool closed = msgbase::CloseArea(base);
  const double seconds = CpuSeconds() - start;
  if (!closed) state.SkipWithError("closing the base failed");
  return seconds;
}

void BM_Store1000(benchmark::State& state, const Sized* sized) {
  const Format& format = *bench::FormatByLetter(sized->letter);
  const std::string full = bench::BaseDir(format, sized->messages);
  const std::string empty = bench::BaseDir(format, 0);
  const std::string copy = bench::BenchRoot() + format.name + "-store/";
  std::vector<double> intoFull, intoEmpty;
  for (auto _ : state) {
    intoFull.push_back(Store1000Into(format, full, copy, sized->messages, state, true));
    state.PauseTiming();
    intoEmpty.push_back(Store1000Into(format, empty, copy, 0, state, false));
    state.ResumeTiming();
  }
  state.counters["vs_empty"] = Median(intoFull) / Median(intoEmpty);
  state.SetItemsProcessed(state.iterations() * 1000);
  fs::remove_all(copy);
}

// The peak resident memory of `wrmrmsg list` (beside this program) on the base.
void BM_ListPeakMemory(benchmark::State& state, const Sized* sized) {
  const Format& format = *bench::FormatByLetter(sized->letter);
  const std::string id = bench::AreaIdOf(format, bench::BaseDir(format, sized->messages));
  const std::string wrmrmsg = fs::read_symlink("/proc/self/exe").parent_path() / "wrmrmsg";
  long peakKiB = 0;
  for (auto _ : state) {
    const pid_t pid = fork();
    if (pid == 0) {
      const int null = open("/dev/null", O_WRONLY);
      if (null >= 0) dup2(null, STDOUT_FILENO);
      execl(wrmrmsg.c_str(), "wrmrmsg", "list", id.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError(("wrmrmsg list failed: " + wrmrmsg).c_str());
      return;
    }
    peakKiB = std::max(peakKiB, usage.ru_maxrss);
  }
  state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
}

void RegisterAll() {
  for (const Sized& s : kSizes) {
    const Format* f = bench::FormatByLetter(s.letter);
    if (f == nullptr || !msgbase::CreateMessageBase(s.letter)) continue;
    const std::string name = f->name;
    benchmark::RegisterBenchmark(("ReadFilesRaw/" + name).c_str(), BM_ReadFilesRaw, &s)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("ListHeaders/" + name).c_str(), BM_Walk<false>, &s)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("ReadTexts/" + name).c_str(), BM_Walk<true>, &s)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Store1000/" + name).c_str(), BM_Store1000, &s)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark(("ListPeakMemory/" + name).c_str(), BM_ListPeakMemory, &s)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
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

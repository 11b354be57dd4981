// How the reader's own paths scale, driven through its core with recorders on
// its ports (no display), each set beside a floor measured in the same run:
//   StartupScan  start-up with the new-mail scan over 200 areas (40 of each
//                format) of 2,000 messages; vs_20: against 200 areas of 20;
//   CountAreas   the unread and all messages of those 200 areas counted again
//                (F5); vs_20: against the 200 areas of 20;
//   OpenArea     changing to an area and showing its last-read message in a
//                large area; vs_1000: against a 1,000-message area;
//   MessageList  the message list of the large area with every row read;
//                rows_vs_headers: against listing the headers through the base;
//                page_vs_headers: the list with only the page a dialog shows;
//   NextPrev     1,000 steps with Right (then Left) through the large area;
//                vs_show: against showing a message in place of another 1,000 times;
//   Search       Find over the large area, From, To, Subject and text, on the
//                search's own thread until its end; vs_read: against reading
//                every header and text of the base (msgbase_bench's ReadTexts).
//   ThreadBuild  the reply tree of a large area whose messages answer each
//                other (headers and leading kludges read, the tree built);
//                tree_vs_headers: against listing the headers.
// Times are CPU times of this process (all its threads), medians of the
// iterations; floor_ms is the floor's.
//
// Large areas hold 100,000 messages; Hudson holds 65,000 one-block messages
// (its MSGTXT.BBS has 65,280 blocks for all boards, and numbers are 16-bit).
// The scan's areas hold short messages (one or two lines), each in a base of
// its own: 40 Hudson boards of 2,000 messages do not fit in one Hudson base.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "msgbase/area_id.h"
#include "msgbase/format_registry.h"
#include "msgbase/open_area.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "platform/program_exit.h"
#include "platform/wait.h"
#include "reader/core/reader.h"
#include "tests/bench/bench_bases.h"
#include "tests/bench/cpu_time.h"
#include "tests/reader/core/fake_find_window.h"
#include "tests/reader/core/fake_ports.h"
#include "tests/reader/core/fake_writing_ports.h"
#include "tests/shared/area_fixture.h"
#include "tests/support/test_support.h"

namespace {

using bench::Format;
using msgbase::MessageNumber;

constexpr int kScanAreasPerFormat = 40;
constexpr int kScanSmall = 20, kScanLarge = 2000;
constexpr int kSmallArea = 1000;
constexpr int kSteps = 1000;

using bench::CpuSeconds;
using bench::Median;

// CPU seconds of `work`.
double Timed(const std::function<void()>& work) {
  const double start = CpuSeconds();
  work();
  return CpuSeconds() - start;
}

// --- The bases -----------------------------------------------------------------------

// The benchmark's messages of `format` cut to one or two lines: a Hudson
// message of one text block, and small scan areas.
Format ShortMessages(const Format& format) {
  Format f = format;
  f.minLines = 1;
  f.moreLines = 2;
  return f;
}

// The large area of a format and the message shape both its sizes share.
struct LargeArea {
  Format format;
  int messages;
  std::string prefix;  // the bases' folder names: PREFIX-MESSAGES
};

LargeArea LargeAreaOf(char letter) {
  const Format& format = *bench::FormatByLetter(letter);
  if (letter == 'H') return {ShortMessages(format), 65000, std::string(format.name) + "-short"};
  return {format, 100000, format.name};
}

std::string BaseDirOf(const LargeArea& large, int messages) {
  return bench::BaseDir(large.format, messages, large.prefix + "-" + std::to_string(messages));
}

// The area record of the generated base in `dir`, named `name`.
areas::AreaRecord RecordOf(const Format& format, const std::string& dir, const std::string& name) {
  areas::AreaRecord r;
  r.AreaName = name;
  r.Description = std::string(format.name) + " area " + name;
  r.Path = dir;
  r.MailType = areas::kEchoMail;
  r.MsgbaseStyle = msgbase::FormatByLetter(format.letter)->style;
  // The generated bases: board 1 of Hudson and Ezycom, "bench" of Squish and JAM.
  if (format.letter == 'H' || format.letter == 'E') r.BoardName = "1";
  if (format.letter == 'S' || format.letter == 'J') r.BoardName = "bench";
  return r;
}

// An area without messages, where the reader rests between two measured changes.
areas::AreaRecord RestArea() {
  const std::string dir = bench::BenchRoot() + "rest/";
  testsupport::MakeDir(dir);
  areas::AreaRecord r = RecordOf(*bench::FormatByLetter('F'), dir, "REST");
  r.MailType = areas::kNetmail;
  return r;
}

// The numbers of the messages of `record`'s base, in order.
std::vector<MessageNumber> NumbersOf(const areas::AreaRecord& record) {
  std::vector<MessageNumber> numbers;
  std::unique_ptr<msgbase::MessageBase> base;
  if (!msgbase::OpenArea(msgbase::BuildAreaId(record), base)) return numbers;
  for (base->SeekFirst(1); base->SeekFound(); base->SeekNext()) numbers.push_back(base->GetMessageNumber());
  (void)msgbase::CloseArea(base);  // reading only: nothing to lose
  return numbers;
}

bool SetLastRead(const areas::AreaRecord& record, MessageNumber number) {
  std::unique_ptr<msgbase::MessageBase> base;
  if (!msgbase::OpenArea(msgbase::BuildAreaId(record), base)) return false;
  base->SetLastRead(0, number);
  const bool stored = base->LastStatus() == 0;
  return msgbase::CloseArea(base) && stored;
}

// --- The reader ------------------------------------------------------------------------

// The reader's surroundings for one benchmark: scratch settings and area
// files, the waits skipped, message boxes recorded, a fatal end trapped.
class ReaderHome {
 public:
  ReaderHome() : previousWait_(platform::SetWaitHook([](unsigned) {})) {
    Ini("Name", "Point User");  // nobody the generated messages are addressed to
    Ini("Sound", "Off");
    Ini("Newmail", "No");
  }
  ~ReaderHome() { platform::SetWaitHook(previousWait_); }
  ReaderHome(const ReaderHome&) = delete;
  ReaderHome& operator=(const ReaderHome&) = delete;

  static void Ini(const std::string& key, const std::string& value) {
    (void)platform::WriteProfileString("Main", key, value, "WRMR.ini");  // the home is new: a failure shows as a missing area
  }
  // Writes `records` as the area file of set `name` and makes it the one the
  // reader loads. False when a path is too long for its field.
  bool UseAreas(const std::string& name, const std::vector<areas::AreaRecord>& records) {
    for (const areas::AreaRecord& r : records) {
      if (r.Path.size() >= areas::field::kPathSize) return false;
    }
    const std::string dir = home_.Dir() / (name + "/");
    testsupport::MakeDir(dir);
    areatest::WriteAreaFile(dir + "AREAFS.FW", records);
    Ini("WRMRpath", dir);
    return true;
  }
  // The boxes shown since the last call, as "caption: text".
  std::vector<std::string> TakeBoxes() {
    std::vector<std::string> texts;
    for (const platform::MessageBoxRequest& b : boxes_.Shown()) texts.push_back(b.caption + ": " + b.text);
    boxes_.Clear();
    return texts;
  }

 private:
  testsupport::ScratchHome home_;
  platform::ExitTrap exitTrap_;
  platform::ScriptedMessageBoxes boxes_;
  platform::WaitHook previousWait_;
};

// One reader with its Writer and recorders on every port, as the skin makes it.
struct ReaderRun {
  readertest::FakeView view;
  readertest::FakeDialogs dialogs;
  readertest::FakeSound sound;
  readertest::FakeWait wait;
  readertest::ScriptedEditor editor;
  readertest::ScriptedList list;
  readertest::ScriptedOrigin origin;
  readertest::ScriptedForward forward;
  readertest::ScriptedFiles files;
  readertest::FakeClock clockPort;
  readertest::FakeFindWindow find;
  reader::Writer writer;
  reader::Reader reader;

  explicit ReaderRun(reader::MessageListDialog* listDialog = nullptr)
      : writer(reader::WriterPorts{editor, listDialog != nullptr ? *listDialog : list, origin, forward, files,
                                   clockPort, wait, [] { return msgbase::DateTime{2024, 3, 7, 9, 5, 3}; },
                                   [](const msgbase::DateTime&) { return 60; }}),
        reader(reader::ReaderPorts{view, dialogs, sound, wait, writer,
                                   [] { return msgbase::DateTime{2024, 3, 7, 9, 5, 3}; }, &find}) {}
  ~ReaderRun() { reader.Shutdown(); }
  ReaderRun(const ReaderRun&) = delete;
  ReaderRun& operator=(const ReaderRun&) = delete;

  // False when the reader ended itself (a second instance, no area 1).
  [[nodiscard]] bool Start() {
    try {
      reader.Start({6, 4, 2}, {6, 4, 2});
      return true;
    } catch (const platform::ProgramExit&) {
      return false;
    }
  }
  // Changes to the area whose row begins with `name`, as the user does with
  // the area pick dialog.
  void ChangeTo(const std::string& name) {
    dialogs.pickAnswers.emplace_back(name + " ");
    reader.Command(reader::command::kChangeArea);
  }
  MessageNumber Shown() const { return reader.Display().messageNumber; }
};

// Starts the reader; false, the benchmark ended with an error, when it ended itself.
bool Started(ReaderRun& run, benchmark::State& state) {
  if (run.Start()) return true;
  state.SkipWithError("the reader ended at start-up");
  return false;
}

// Ends the benchmark with an error when the reader showed a box (a base that
// did not open, a message that could not be read): the figure would measure
// the wrong path.
bool NoBoxes(ReaderHome& home, benchmark::State& state) {
  const std::vector<std::string> boxes = home.TakeBoxes();
  if (boxes.empty()) return true;
  state.SkipWithError(("the reader showed a box: " + boxes.front()).c_str());
  return false;
}

// --- Start-up with the new-mail scan ---------------------------------------------------

// 200 areas, 40 of each format, each base of `messages` short messages. Their
// last-read messages make a third of them read through, a third half read and
// a third not read at all. Empty when a base cannot be made ready.
std::vector<areas::AreaRecord> ScanAreas(int messages) {
  std::vector<areas::AreaRecord> records;
  std::size_t count = 0;
  const Format* formats = bench::AllFormats(count);
  for (std::size_t f = 0; f < count; ++f) {
    const Format format = ShortMessages(formats[f]);
    for (int k = 1; k <= kScanAreasPerFormat; ++k) {
      const std::string two = (k < 10 ? "0" : "") + std::to_string(k);
      const std::string dir =
          bench::BaseDir(format, messages, "scan-" + std::to_string(messages) + "/" + format.name + "-" + two);
      records.push_back(RecordOf(format, dir, format.name + ("." + two)));
      const std::vector<MessageNumber> numbers = NumbersOf(records.back());
      if (numbers.empty()) return {};
      const MessageNumber lastRead[] = {0, numbers.back(), numbers[numbers.size() / 2]};
      // Area 1 is shown at start-up, which makes its last-read message a real one.
      const MessageNumber set = records.size() == 1 ? numbers.front() : lastRead[records.size() % 3];
      if (!SetLastRead(records.back(), set)) return {};
    }
  }
  records.front().MailType = areas::kNetmail;
  return records;
}

// Times `timeOn` (a set's name and its records: the seconds taken) on the
// scan's 200 large areas against the same areas small, one after the other in
// each iteration (only the large count as the benchmark's time): vs_20 and
// the small set's floor_ms.
template <typename TimeOn>
void LargeAgainstSmall(benchmark::State& state, ReaderHome& home, const char* name, TimeOn timeOn) {
  const std::vector<areas::AreaRecord> small = ScanAreas(kScanSmall);
  const std::vector<areas::AreaRecord> large = ScanAreas(kScanLarge);
  if (small.empty() || large.empty()) {
    state.SkipWithError("cannot make the scan's bases ready");
    return;
  }
  std::vector<double> largeTimes, smallTimes;
  for (auto _ : state) {
    largeTimes.push_back(timeOn(std::string(name) + "-large", large));
    state.PauseTiming();
    smallTimes.push_back(timeOn(std::string(name) + "-small", small));
    state.ResumeTiming();
    if (!NoBoxes(home, state)) return;
  }
  state.counters["areas"] = static_cast<double>(large.size());
  state.counters["vs_20"] = Median(largeTimes) / Median(smallTimes);
  state.counters["floor_ms"] = Median(smallTimes) * 1e3;
}

void BM_StartupScan(benchmark::State& state) {
  ReaderHome home;
  ReaderHome::Ini("Newmail", "Yes");
  std::size_t newAreas = 0;
  LargeAgainstSmall(state, home, "scan", [&](const std::string& set, const std::vector<areas::AreaRecord>& records) {
    if (!home.UseAreas(set, records)) state.SkipWithError("an area's path is too long for the area file");
    ReaderRun run;
    bool started = false;
    const double seconds = Timed([&] { started = run.Start(); });
    if (!started) state.SkipWithError("the reader ended at start-up");
    newAreas = 0;
    for (const areas::AreaEntry& a : run.reader.Areas().Entries()) newAreas += a.NewMail != 0 ? 1 : 0;
    return seconds;
  });
  state.counters["areas_new"] = static_cast<double>(newAreas);
}

// --- Counting every area again (F5) ----------------------------------------------------

// The unread and all messages of the scan's 200 areas counted again, as F5,
// live arrival after a toss and the area list count them: from each base's
// index, so that it costs per area, not per message.
void BM_CountAreas(benchmark::State& state) {
  ReaderHome home;
  std::uint64_t unread = 0;
  LargeAgainstSmall(state, home, "count", [&](const std::string& set, const std::vector<areas::AreaRecord>& records) {
    if (!home.UseAreas(set, records)) state.SkipWithError("an area's path is too long for the area file");
    ReaderRun run;
    if (!run.Start()) state.SkipWithError("the reader ended at start-up");
    const double seconds = Timed([&] { run.reader.Command(reader::command::kRefresh); });
    unread = 0;
    for (const reader::AreaCounts& c : run.reader.State().counts) unread += c.unread;
    return seconds;
  });
  state.counters["unread"] = static_cast<double>(unread);
}

// --- Opening an area -------------------------------------------------------------------

// The last-read message of an area: the middle one.
bool LastReadInTheMiddle(const areas::AreaRecord& record) {
  const std::vector<MessageNumber> numbers = NumbersOf(record);
  return !numbers.empty() && SetLastRead(record, numbers[numbers.size() / 2]);
}

void BM_OpenArea(benchmark::State& state, char letter) {
  const LargeArea large = LargeAreaOf(letter);
  ReaderHome home;
  const std::vector<areas::AreaRecord> records = {
      RestArea(), RecordOf(large.format, BaseDirOf(large, kSmallArea), "SMALL"),
      RecordOf(large.format, BaseDirOf(large, large.messages), "LARGE")};
  if (!home.UseAreas("open", records) || !LastReadInTheMiddle(records[1]) || !LastReadInTheMiddle(records[2])) {
    state.SkipWithError("cannot make the areas ready");
    return;
  }
  ReaderRun run;
  if (!Started(run, state)) return;
  std::vector<double> largeTimes, smallTimes;
  MessageNumber shown = 0;
  for (auto _ : state) {
    largeTimes.push_back(Timed([&] { run.ChangeTo("LARGE"); }));
    shown = run.Shown();
    state.PauseTiming();
    run.ChangeTo("REST");
    smallTimes.push_back(Timed([&] { run.ChangeTo("SMALL"); }));
    run.ChangeTo("REST");
    state.ResumeTiming();
    if (!NoBoxes(home, state)) return;
  }
  if (shown == 0) state.SkipWithError("the large area showed no message");
  state.counters["messages"] = static_cast<double>(large.messages);
  state.counters["vs_1000"] = Median(largeTimes) / Median(smallTimes);
  state.counters["floor_ms"] = Median(smallTimes) * 1e3;
}

// --- The message list ------------------------------------------------------------------

// The list dialog reading rows and cancelling: the page of rows around the
// preselected one, as the screen shows it, or every row.
struct ReadingList : reader::MessageListDialog {
  static constexpr std::size_t kPageRows = 25;
  bool everyRow = true;
  std::size_t rows = 0;   // read by the last call
  std::size_t chars = 0;  // of every row read
  reader::ListChoice PickMessage(reader::MessageList& list, std::optional<std::size_t> preselected) override {
    std::size_t first = 0, end = list.Size();
    if (!everyRow) {
      first = preselected.value_or(0) > kPageRows / 2 ? *preselected - kPageRows / 2 : 0;
      end = std::min(end, first + kPageRows);
    }
    rows = 0;
    for (std::size_t i = first; i < end; ++i, ++rows) chars += list.Text(i).size();
    return {};
  }
};

// The fields a list row shows, of every header, read through the base: what a
// list cannot beat.
double ListHeadersSeconds(const areas::AreaRecord& record, std::size_t& messages) {
  return Timed([&] {
    std::unique_ptr<msgbase::MessageBase> base;
    if (!msgbase::OpenArea(msgbase::BuildAreaId(record), base)) return;
    messages = 0;
    std::size_t chars = 0;
    for (base->SeekFirst(1); base->SeekFound(); base->SeekNext()) {
      base->ReadHeader();
      chars += base->GetFromName().size() + base->GetToName().size() + base->GetSubject().size() +
               static_cast<std::size_t>(base->GetMessageNumber() & 1);
      ++messages;
    }
    benchmark::DoNotOptimize(chars);
    (void)msgbase::CloseArea(base);  // reading only: nothing to lose
  });
}

void BM_MessageList(benchmark::State& state, char letter) {
  const LargeArea large = LargeAreaOf(letter);
  ReaderHome home;
  const std::vector<areas::AreaRecord> records = {RecordOf(large.format, BaseDirOf(large, large.messages), "LARGE")};
  if (!home.UseAreas("list", records) || !LastReadInTheMiddle(records[0])) {
    state.SkipWithError("cannot make the area ready");
    return;
  }
  ReadingList list;
  ReaderRun run(&list);
  if (!Started(run, state)) return;
  std::vector<double> allTimes, pageTimes, headerTimes;
  std::size_t rows = 0, pageRows = 0, messages = 0;
  for (auto _ : state) {
    list.everyRow = true;
    allTimes.push_back(Timed([&] { run.reader.Command(reader::command::kListMessages); }));
    state.PauseTiming();
    rows = list.rows;
    list.everyRow = false;
    pageTimes.push_back(Timed([&] { run.reader.Command(reader::command::kListMessages); }));
    pageRows = list.rows;
    headerTimes.push_back(ListHeadersSeconds(records[0], messages));
    state.ResumeTiming();
    if (!NoBoxes(home, state)) return;
  }
  if (rows != messages || pageRows != ReadingList::kPageRows) {
    state.SkipWithError("the list did not read the area's rows");
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["rows_vs_headers"] = Median(allTimes) / Median(headerTimes);
  state.counters["page_vs_headers"] = Median(pageTimes) / Median(headerTimes);
  state.counters["floor_ms"] = Median(headerTimes) * 1e3;
}

// --- The thread build ---------------------------------------------------------------------

// The large area of a format with messages that answer each other.
LargeArea ThreadedAreaOf(char letter) {
  LargeArea large = LargeAreaOf(letter);
  large.format.replies = true;
  large.prefix += "-threads";
  return large;
}

// What the list's thread view waits for: the base opened, every header and
// every message's leading kludges read, the tree built; beside listing the
// headers of the same base.
void BM_ThreadBuild(benchmark::State& state, char letter) {
  const LargeArea large = ThreadedAreaOf(letter);
  const areas::AreaRecord record = RecordOf(large.format, BaseDirOf(large, large.messages), "THREADS");
  std::vector<double> treeTimes, headerTimes;
  std::size_t nodes = 0, roots = 0, messages = 0, listed = 0;
  for (auto _ : state) {
    treeTimes.push_back(Timed([&] {
      std::unique_ptr<msgbase::MessageBase> base;
      if (!msgbase::OpenArea(msgbase::BuildAreaId(record), base)) return;
      reader::MessageList list = reader::MessageList::Build(*base, "CP437");
      const reader::ThreadTree& tree = list.Tree();
      messages = tree.Messages();
      nodes = tree.Nodes();
      roots = tree.Roots().size();
      (void)msgbase::CloseArea(base);  // reading only: nothing to lose
    }));
    state.PauseTiming();
    headerTimes.push_back(ListHeadersSeconds(record, listed));
    state.ResumeTiming();
  }
  if (messages != listed || messages == 0 || roots >= messages / 2) {
    state.SkipWithError("the tree did not hold the area's messages in threads");
  }
  state.counters["messages"] = static_cast<double>(messages);
  state.counters["threads"] = static_cast<double>(roots);
  state.counters["gaps"] = static_cast<double>(nodes - messages);
  state.counters["tree_vs_headers"] = Median(treeTimes) / Median(headerTimes);
  state.counters["floor_ms"] = Median(headerTimes) * 1e3;
}

// --- Next and previous -----------------------------------------------------------------

void BM_NextPrev(benchmark::State& state, char letter) {
  const LargeArea large = LargeAreaOf(letter);
  ReaderHome home;
  const std::vector<areas::AreaRecord> records = {RecordOf(large.format, BaseDirOf(large, large.messages), "LARGE")};
  if (!home.UseAreas("steps", records) || !LastReadInTheMiddle(records[0])) {
    state.SkipWithError("cannot make the area ready");
    return;
  }
  ReaderRun run;
  if (!Started(run, state)) return;
  // The floor shows a message of the walk's median length, in turn with the
  // next longer one: each is shown in place of another, as a step shows it
  // (its last-read mark stored), never the one already shown again.
  std::vector<std::pair<std::size_t, MessageNumber>> lengths;
  const MessageNumber first = run.Shown();
  for (int i = 0; i < kSteps; ++i) {
    lengths.emplace_back(run.reader.Body().size(), run.Shown());
    run.reader.KeyPressed(reader::Key::Right);
  }
  std::sort(lengths.begin(), lengths.end());
  const MessageNumber typical[2] = {lengths[kSteps / 2].second, lengths[kSteps / 2 + 1].second};
  run.reader.GoToNumber(first);

  std::vector<double> stepTimes, showTimes;
  bool forward = true;
  for (auto _ : state) {
    const reader::Key key = forward ? reader::Key::Right : reader::Key::Left;
    stepTimes.push_back(Timed([&] {
      for (int i = 0; i < kSteps; ++i) run.reader.KeyPressed(key);
    }));
    forward = !forward;
    state.PauseTiming();
    const MessageNumber reached = run.Shown();
    showTimes.push_back(Timed([&] {
      for (int i = 0; i < kSteps; ++i) run.reader.GoToNumber(typical[i % 2]);
    }));
    run.reader.GoToNumber(reached);
    state.ResumeTiming();
    if (!NoBoxes(home, state)) return;
  }
  state.counters["vs_show"] = Median(stepTimes) / Median(showTimes);
  state.counters["floor_ms"] = Median(showTimes) * 1e3;
}

// --- Search ------------------------------------------------------------------------------

void BM_Search(benchmark::State& state, char letter) {
  const LargeArea large = LargeAreaOf(letter);
  ReaderHome home;
  const std::vector<areas::AreaRecord> records = {RecordOf(large.format, BaseDirOf(large, large.messages), "LARGE")};
  if (!home.UseAreas("search", records)) {
    state.SkipWithError("cannot make the area ready");
    return;
  }
  ReaderRun run;
  if (!Started(run, state)) return;
  // One sender in 97 is "Sender 42": the search reads every text, and finds
  // about a thousand messages on the way.
  reader::SearchQuery query;
  query.text = "sender 42";
  query.fields = reader::SearchFields{true, true, true, true};
  query.scope = reader::SearchScope::CurrentArea;
  std::vector<double> searchTimes, readTimes;
  std::size_t hits = 0;
  for (auto _ : state) {
    bool hung = false;
    searchTimes.push_back(Timed([&] {
      run.reader.StartSearch(query);
      while (run.reader.Search().running && !hung) {
        hung = !run.find.WaitForWake();
        run.reader.PollSearch();
      }
    }));
    state.PauseTiming();
    hits = run.reader.SearchResults().size();
    const std::string id = msgbase::BuildAreaId(records[0]);
    long messages = 0;
    readTimes.push_back(Timed([&] { messages = bench::WalkBase(id, true); }));
    state.ResumeTiming();
    if (hung || messages != large.messages) {
      state.SkipWithError(hung ? "the search did not end" : "the floor did not read the area");
      return;
    }
    if (!NoBoxes(home, state)) return;
  }
  if (hits == 0 || !run.reader.Search().notSearched.empty()) state.SkipWithError("the search found nothing");
  state.counters["hits"] = static_cast<double>(hits);
  state.counters["vs_read"] = Median(searchTimes) / Median(readTimes);
  state.counters["floor_ms"] = Median(readTimes) * 1e3;
}

void RegisterAll() {
  benchmark::RegisterBenchmark("StartupScan/200areas", BM_StartupScan)->Unit(benchmark::kMillisecond)->Iterations(5);
  benchmark::RegisterBenchmark("CountAreas/200areas", BM_CountAreas)->Unit(benchmark::kMillisecond)->Iterations(5);
  std::size_t count = 0;
  const Format* formats = bench::AllFormats(count);
  for (std::size_t f = 0; f < count; ++f) {
    const char letter = formats[f].letter;
    if (!msgbase::CreateMessageBase(letter)) continue;
    const std::string name = formats[f].name;
    benchmark::RegisterBenchmark(("OpenArea/" + name).c_str(), BM_OpenArea, letter)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(9);
    benchmark::RegisterBenchmark(("MessageList/" + name).c_str(), BM_MessageList, letter)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    benchmark::RegisterBenchmark(("NextPrev/" + name).c_str(), BM_NextPrev, letter)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(6);
    benchmark::RegisterBenchmark(("Search/" + name).c_str(), BM_Search, letter)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark(("ThreadBuild/" + name).c_str(), BM_ThreadBuild, letter)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

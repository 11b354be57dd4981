// Driving the reader's core without a screen: recorders for its ports, a
// scratch WRMR.ini and AREAFS.FW, and real message bases in scratch directories.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "msgbase/area_id.h"
#include "msgbase/open_area.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "platform/program_exit.h"
#include "platform/wait.h"
#include "reader/core/reader.h"
#include "tests/reader/recording_editor.h"
#include "tests/shared/area_fixture.h"
#include "tests/support/test_support.h"

namespace readertest {

using msgbase::MessageNumber;

// Draws nothing and records what the reader asks of its window. The counters and most lists hold
// the whole history, but checks and recentItems keep just the latest state: a later call for the
// same menu command, or a new list of items, replaces the earlier one.
struct FakeView : reader::ReaderView {
  int redraws = 0;
  int scrollResets = 0;
  std::vector<int> scrolledUnits;
  std::vector<int> scrolledLines;
  std::map<int, bool> checks;
  std::vector<std::string> recentItems;
  std::vector<std::string> titles;
  std::vector<std::pair<reader::FontRole, reader::LogFont>> fonts;
  int closeRequests = 0;

  void Redraw() override { ++redraws; }
  void ResetBodyScroll() override { ++scrollResets; }
  void ScrollBody(int units) override { scrolledUnits.push_back(units); }
  void ScrollBodyLines(int lines) override { scrolledLines.push_back(lines); }
  void SetMenuCheck(int command, bool checked) override { checks[command] = checked; }
  void SetRecentAreaItems(const std::vector<std::string>& texts) override { recentItems = texts; }
  void SetTitle(const std::string& title) override { titles.push_back(title); }
  // Records the role and the font; the third argument is dropped.
  void ApplyFont(reader::FontRole role, const reader::LogFont& font, std::uint32_t) override {
    fonts.emplace_back(role, font);
  }
  void RequestClose() override { ++closeRequests; }
};

struct FieldRecorder : reader::ScanDisplay {
  std::vector<std::string> times, areas, types;
  void SetTime(const std::string& t) override { times.push_back(t); }
  void SetArea(const std::string& a) override { areas.push_back(a); }
  void SetType(const std::string& t) override { types.push_back(t); }
};

// Stands in for the dialogs without waiting for anyone: calls are counted or recorded, and answers
// come from fields a test sets beforehand. An answer left unset acts as Cancel.
struct FakeDialogs : reader::ReaderDialogs {
  // Area picks: each call takes the next answer; a string answer chooses the
  // first row that begins with it, nothing cancels.
  std::deque<std::optional<std::string>> pickAnswers;
  std::vector<std::vector<std::string>> pickRows;
  std::vector<std::optional<std::size_t>> preselections;
  int scans = 0;
  FieldRecorder scanFields;
  std::vector<std::vector<std::string>> hiddenInfos;
  int abouts = 0, helps = 0, printerSetups = 0, printerConfigures = 0;
  std::optional<reader::FontChoice> fontAnswer;
  std::vector<std::pair<std::string, std::vector<std::string>>> printed;
  std::optional<std::string> saveName;

  // Records the rows and the preselection first, so a cancelled pick can be checked too. There are
  // two ways to cancel: an empty queue, or a queued nullopt, which also uses up its place in the
  // queue. A text that matches no row fails the test and then cancels.
  std::optional<std::size_t> PickArea(reader::AreaPickKind, const std::vector<std::string>& rows,
                                      std::optional<std::size_t> preselected) override {
    pickRows.push_back(rows);
    preselections.push_back(preselected);
    if (pickAnswers.empty()) return std::nullopt;
    const std::optional<std::string> answer = pickAnswers.front();
    pickAnswers.pop_front();
    if (!answer) return std::nullopt;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // True only when the row begins with the answer. Tests therefore add a space to an area
      // name: "ECHO " does not match a row that starts with "ECHO2".
      if (rows[i].rfind(*answer, 0) == 0) return i;
    }
    ADD_FAILURE() << "no row begins with '" << *answer << "'";
    return std::nullopt;
  }
  // Runs the scan at once inside the call, so its results are in scanFields by the time the reader
  // goes on.
  void RunNewMailScan(const std::function<void(reader::ScanDisplay&)>& scan) override {
    ++scans;
    scan(scanFields);
  }
  void ShowHiddenInfo(const std::vector<std::string>& texts) override { hiddenInfos.push_back(texts); }
  void ShowAbout() override { ++abouts; }
  void OpenHelpIndex() override { ++helps; }
  std::optional<reader::FontChoice> ChooseFont(reader::FontRole, const reader::LogFont&, std::uint32_t) override {
    return fontAnswer;
  }
  void PrinterSetup() override { ++printerSetups; }
  void PrinterConfigure() override { ++printerConfigures; }
  void PrintText(const std::string& title, const std::vector<std::string>& lines) override {
    printed.emplace_back(title, lines);
  }
  std::optional<std::string> AskSaveFileName(const std::string&) override { return saveName; }
};

struct FakeSound : reader::SoundPlayer {
  std::vector<std::string> played;
  void Play(const std::string& path) override { played.push_back(path); }
  // The file names played, without their directory.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    // Cuts behind the last slash of either kind. A path without one gives npos, and npos + 1 wraps
    // to 0, so the whole name is kept.
    for (const auto& p : played) names.push_back(p.substr(p.find_last_of("\\/") + 1));
    return names;
  }
};

// All three calls go into one list, so a test can check their order, for example that a window
// made was closed afterwards: "tmp:501", then "done".
struct FakeWait : reader::WaitWindows {
  std::vector<std::string> calls;
  void MakeStrWindow(const std::string& a, const std::string& b) override { calls.push_back("str:" + a + "|" + b); }
  void MakeTmpWindow(int n) override { calls.push_back("tmp:" + std::to_string(n)); }
  void TmpGedaan() override { calls.emplace_back("done"); }
};

using FakeEditor = readertesting::RecordingEditor;

// A kludge line: the text behind a Ctrl-A (spelled apart, since "\x01F…"
// would be one hex escape).
inline std::string Kludge(const std::string& text) { return "\x01" + text; }

// A message to store in a base.
struct Msg {
  std::string from = "Jan Smit";
  std::string to = "All";
  std::string subject = "Moorland weather";
  std::string date = "03-05-94";
  std::string time = "12:34";
  msgbase::MessageAddress orig{2, 280, 1, 0};
  msgbase::MessageAddress dest{2, 280, 2, 0};
  MessageNumber replyTo = 0;
  MessageNumber firstReply = 0;
  bool received = false;
  std::uint8_t kind = msgbase::kMailEcho;
  std::vector<std::string> lines = {"Hello all,", "", "Rain again."};  // kludges with their Ctrl-A
};

// Tests build their world on disk first and start the reader last: make areas, post messages,
// write the area file, then StartReader. The helpers that open a base themselves close it again,
// so afterwards they can also check what the reader stored.
class ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Waits return at once, so the tests do not spend real time in them. The hook found here is
    // kept, and TearDown puts it back.
    previousWait_ = platform::SetWaitHook([](unsigned) {});
    systemDir_ = home_.Dir() / "sys/";
    testsupport::MakeDir(systemDir_);
    // Points the program at the scratch directory; WriteAreas puts AREAFS.FW in the same place.
    Ini("Main", "WRMRpath", systemDir_);
  }
  void TearDown() override {
    // A test may end without having made a reader, hence the check. Shutdown comes before the
    // object is destroyed, while the recorders it reports to still exist.
    if (reader_) reader_->Shutdown();
    reader_.reset();
    platform::SetWaitHook(previousWait_);
  }

  static void Ini(const std::string& section, const std::string& key, const std::string& value) {
    // A failed ASSERT leaves just this helper, not the calling test, but it still marks the test
    // as failed.
    ASSERT_TRUE(platform::WriteProfileString(section, key, value, "WRMR.ini"));
  }
  static std::string IniValue(const std::string& section, const std::string& key) {
    return platform::ReadProfileString(section, key, "<none>", 256, "WRMR.ini");
  }

  // A new *.MSG area in its own directory; answers the area record.
  areas::AreaRecord FidoArea(const std::string& name, std::int16_t mailType = areas::kEchoMail) {
    // The counter gives each area a directory of its own, msg_1/, msg_2/ and so on, even if two
    // share a name. The closing slash is needed because file names such as "2.msg" are appended to
    // Path directly.
    const std::string dir = home_.Dir() / ("msg_" + std::to_string(++dirs_) + "/");
    testsupport::MakeDir(dir);
    areas::AreaRecord r;
    r.AreaName = name;
    r.Description = "Area " + name;
    r.Path = dir;
    r.MailType = mailType;
    r.MsgbaseStyle = areas::kStyleFido;
    return r;
  }
  // A Hudson board in one shared directory.
  areas::AreaRecord HudsonArea(const std::string& name, int board) {
    // Boards made here share this directory, and just BoardName tells them apart.
    const std::string dir = home_.Dir() / "hudson/";
    testsupport::MakeDir(dir);
    areas::AreaRecord r;
    r.AreaName = name;
    r.Description = "Board " + std::to_string(board);
    r.Path = dir;
    r.BoardName = std::to_string(board);
    r.MailType = areas::kEchoMail;
    r.MsgbaseStyle = areas::kStyleHudson;
    return r;
  }

  void WriteAreas(const std::vector<areas::AreaRecord>& records) {
    areas_ = records;
    // The order of the records gives the areas their numbers, counted from 1: the first record is
    // area 1.
    areatest::WriteAreaFile(systemDir_ + "AREAFS.FW", records);
  }

  // Opens (creating when needed) the base of `area` outside the reader.
  static std::unique_ptr<msgbase::MessageBase> OpenBase(const areas::AreaRecord& area) {
    // The first character of the area id selects the message base format and the rest is the path
    // handed to that base.
    const std::string id = msgbase::BuildAreaId(area);
    auto base = msgbase::CreateMessageBase(id[0]);
    EXPECT_NE(base, nullptr);
    if (!base) return nullptr;
    base->SetBasePath(id.substr(1));
    // An area that was only described so far has no base yet: the first open fails, the base is
    // created, and a second open must succeed. The caller owns the open base and has to close it.
    if (base->OpenBase() != 0) {
      EXPECT_EQ(base->CreateBase(1000, 0), 0);
      EXPECT_EQ(base->OpenBase(), 0);
    }
    return base;
  }

  // Opens and closes the base for each message, so the message is on disk when this returns. The
  // answer is the number the base gave it, or 0 when no base could be made.
  static MessageNumber Post(const areas::AreaRecord& area, const Msg& m) {
    auto base = OpenBase(area);
    if (!base) return 0;
    base->SetMailKind(m.kind);
    base->StartNewMessage();
    base->SetUnsent(true);
    base->SetFromName(m.from);
    base->SetToName(m.to);
    base->SetSubject(m.subject);
    base->SetDateText(m.date);
    base->SetTimeText(m.time);
    base->SetOrigAddress(m.orig);
    base->SetDestAddress(m.dest);
    base->SetReplyTo(m.replyTo);
    base->SetFirstReply(m.firstReply);
    base->SetReceived(m.received);
    base->SetLocal(true);
    for (const std::string& line : m.lines) {
      // A line that begins with Ctrl-A is stored as a kludge, with the Ctrl-A still in it; other
      // lines, empty ones included, become text.
      if (!line.empty() && line[0] == '\x01') {
        base->PutKludgeLine(line);
      } else {
        base->PutLine(line);
      }
    }
    EXPECT_EQ(base->WriteMessage(), 0);
    // Asked after the write and before the close, while the base still stands at the new message.
    const MessageNumber n = base->GetMessageNumber();
    EXPECT_EQ(base->CloseBase(), 0);
    return n;
  }

  // The number appears in the subject and in the text, so a test can tell from Subject() or the
  // body which message is shown.
  static Msg Numbered(int n) {
    Msg m;
    m.subject = "Message " + std::to_string(n);
    m.lines = {"Text of message " + std::to_string(n)};
    return m;
  }

  // Posts `count` messages "Message 1" … to `area`; answers their numbers (a
  // *.MSG area starts at 2: 1.msg is the tossers' high-water mark).
  static std::vector<MessageNumber> Fill(const areas::AreaRecord& area, int count) {
    std::vector<MessageNumber> numbers;
    // Index 0 belongs to "Message 1". In a new *.MSG area three messages get the numbers 2, 3 and
    // 4, so a test should use the returned numbers and not count for itself.
    for (int i = 1; i <= count; ++i) numbers.push_back(Post(area, Numbered(i)));
    return numbers;
  }

  // Sets the reply links of stored message `n`.
  static void Link(const areas::AreaRecord& area, MessageNumber n, MessageNumber replyTo, MessageNumber firstReply) {
    auto base = OpenBase(area);
    base->SeekFirst(n);
    ASSERT_TRUE(base->SeekFound());
    // Reads the stored header before changing it, so that the rewrite alters just the two links
    // and puts the other fields back as they were.
    base->ReadHeader();
    base->SetReplyTo(replyTo);
    base->SetFirstReply(firstReply);
    base->RewriteHeader();
    EXPECT_EQ(base->CloseBase(), 0);
  }

  static void SetLastRead(const areas::AreaRecord& area, MessageNumber n) {
    auto base = OpenBase(area);
    base->SetLastRead(0, n);
    EXPECT_EQ(base->CloseBase(), 0);
  }
  static MessageNumber LastRead(const areas::AreaRecord& area) {
    // Opens the base anew, so the answer is what was stored and not what the reader has in memory.
    auto base = OpenBase(area);
    const MessageNumber n = base->GetLastRead(0);
    EXPECT_EQ(base->CloseBase(), 0);
    return n;
  }

  // The ports refer to the fixture's recorders, which therefore have to outlive the reader.
  reader::ReaderPorts Ports() { return reader::ReaderPorts{view_, dialogs_, sound_, wait_, editor_, clock_}; }

  // Both toolkit versions are equal unless a test passes others. Answers that the start itself
  // needs, such as one for a box, must be queued before this call.
  void StartReader(reader::ToolkitVersion runtime = {6, 4, 2}, reader::ToolkitVersion built = {6, 4, 2}) {
    reader_ = std::make_unique<reader::Reader>(Ports());
    reader_->Start(runtime, built);
  }

  // Starting must end the program with `code`.
  void ExpectStartExits(int code, reader::ToolkitVersion runtime = {6, 4, 2}) {
    reader_ = std::make_unique<reader::Reader>(Ports());
    try {
      // The program's exit arrives here as a ProgramExit exception. If Start simply returns, the
      // next line fails the test; an exception of another type is not caught and fails it as well.
      reader_->Start(runtime, {6, 4, 2});
      ADD_FAILURE() << "the program went on";
    } catch (const platform::ProgramExit& e) {
      EXPECT_EQ(e.exitCode, code);
    }
  }

  // Goes to the area whose row begins with `areaName`, shows its first message
  // and steps with Next to its last; answers how many messages were shown.
  int ReadEveryMessage(const std::string& areaName) {
    dialogs_.pickAnswers.emplace_back(areaName + " ");
    reader_->Command(reader::command::kChangeArea);
    reader_->KeyPressed(reader::Key::Home);
    int shown = 0;
    std::string previous;
    // Steps until Next leaves the displayed number as it was, which marks the last message. For
    // messages 2, 3 and 4 the loop counts three, and the Next after 4 still shows 4 and ends it.
    // An empty area has no number, so the answer is 0.
    for (std::string number = Number(); !number.empty() && number != previous; number = Number()) {
      ++shown;
      previous = number;
      reader_->Command(reader::command::kNext);
    }
    return shown;
  }

  // Every box shown but the ordinary ones of reading (the last message, an
  // empty area): what a user would take for an error.
  std::vector<std::string> UnexpectedBoxes() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes_.Shown()) {
      // Whole texts are compared, including the leading space of the first. ReadEveryMessage runs
      // into that box at the end of an area, so it must not count as an error. The caption is put
      // in front to make a failure easier to read.
      if (b.text != " No more message's found" && b.text != "Nothing to do!!!!") texts.push_back(b.caption + ": " + b.text);
    }
    return texts;
  }

  // Valid only after StartReader or ExpectStartExits has made a reader; before that the pointer is
  // null.
  reader::Reader& R() { return *reader_; }
  std::string Subject() const { return reader_->Display().subject; }
  std::string Number() const { return reader_->Display().number; }

  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const auto& b : boxes_.Shown()) texts.push_back(b.text);
    return texts;
  }

  // Members are destroyed in reverse order: the reader, declared after the recorders and the
  // scratch directory, goes before them, and this directory goes last.
  testsupport::ScratchHome home_;
  platform::ExitTrap exitTrap_;
  platform::ScriptedMessageBoxes boxes_;
  platform::WaitHook previousWait_;
  FakeView view_;
  FakeDialogs dialogs_;
  FakeSound sound_;
  FakeWait wait_;
  FakeEditor editor_;
  // A fixed moment, so that texts with the current date or time come out the same on each run. A
  // test that wants another time replaces this before starting the reader.
  std::function<msgbase::DateTime()> clock_ = [] { return msgbase::DateTime{2024, 3, 7, 9, 5, 3}; };
  std::string systemDir_;
  std::vector<areas::AreaRecord> areas_;
  std::unique_ptr<reader::Reader> reader_;
  int dirs_ = 0;
};

}  // namespace readertest

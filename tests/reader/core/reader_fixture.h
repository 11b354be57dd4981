// Driving the reader's core without a screen: recorders for its ports, a
// scratch WRMR.ini and AREAFS.FW, and real message bases in scratch directories.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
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
#include "tests/reader/core/fake_ports.h"
#include "tests/reader/recording_editor.h"
#include "tests/shared/area_fixture.h"
#include "tests/support/test_support.h"
#include "tools/demo/demo_setup.h"

namespace readertest {

using msgbase::MessageNumber;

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
  bool local = true;  // written here, waiting for the tosser; false: tossed in from elsewhere
  std::uint8_t kind = msgbase::kMailEcho;
  std::vector<std::string> lines = {"Hello all,", "", "Rain again."};  // kludges with their Ctrl-A
};

class ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previousWait_ = platform::SetWaitHook([](unsigned) {});
    systemDir_ = home_.Dir() / "sys/";
    testsupport::MakeDir(systemDir_);
    Ini("Main", "WRMRpath", systemDir_);
  }
  void TearDown() override {
    EXPECT_TRUE(dialogs_.unmatchedAnswers.empty()) << "an area pick answer began no row: "
                                                   << dialogs_.unmatchedAnswers.front();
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

  // The demo setup (every format, three character sets) in place of the
  // test's settings: the demo writes its own WRMR.ini and refuses to replace one.
  void UseDemoSetup() {
    std::filesystem::remove(home_.WindowsDir() + "WRMR.ini");
    std::ostringstream out, err;
    ASSERT_EQ(demo::MakeDemoSetup(home_.Dir() / "demo", out, err), 0) << err.str();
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

  static MessageNumber Post(const areas::AreaRecord& area, const Msg& m) {
    auto base = OpenBase(area);
    if (!base) return 0;
    base->SetMailKind(m.kind);
    base->StartNewMessage();
    base->SetUnsent(m.local);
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
    base->SetLocal(m.local);
    for (const std::string& line : m.lines) {
      if (!line.empty() && line[0] == '\x01') {
        base->PutKludgeLine(line);
      } else {
        base->PutLine(line);
      }
    }
    EXPECT_EQ(base->WriteMessage(), 0);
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

// A reader setup for the Qt tests: a scratch Windows directory with WRMR.ini, an
// AREAFS.FW, and *.MSG areas filled through the message base interface; and
// recorders for the core's ports that are not under test.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "msgbase/area_id.h"
#include "msgbase/open_area.h"
#include "platform/profile.h"
#include "reader/core/ports.h"
#include "reader/core/writing_commands.h"
#include "tests/reader/recording_editor.h"
#include "tests/shared/area_fixture.h"
#include "tests/support/test_support.h"

namespace uitest {

// The values Post writes for one message. The defaults already make a complete echo message, so a
// test sets just the fields it checks.
struct Message {
  std::string from = "Jan Smit";
  std::string to = "All";
  std::string subject = "Moorland weather";
  // Handed to SetReplyTo as it stands. The message list tests leave it 0 and link their discussion
  // through MSGID and REPLY lines instead.
  msgbase::MessageNumber replyTo = 0;
  std::uint8_t kind = msgbase::kMailEcho;
  std::vector<std::string> lines;  // kludges with their Ctrl-A
};

class Setup {
 public:
  // systemDir_ must be set and its directory made before WriteAreas can put AREAFS.FW there; the
  // WRMRpath entry tells the program where that is.
  Setup() {
    systemDir_ = home_.Dir() / "sys/";
    testsupport::MakeDir(systemDir_);
    Ini("Main", "WRMRpath", systemDir_);
    Ini("Main", "Name", "Point User");
    Ini("Main", "Sound", "Off");
  }

  static bool Ini(const std::string& section, const std::string& key, const std::string& value) {
    return platform::WriteProfileString(section, key, value, "WRMR.ini");
  }
  static std::string IniValue(const std::string& section, const std::string& key) {
    return platform::ReadProfileString(section, key, "<none>", 256, "WRMR.ini");
  }

  // A new *.MSG area in its own directory.
  areas::AreaRecord FidoArea(const std::string& name, std::int16_t mailType) {
    // The count goes up before use, so the first area gets msg_1/ and the second msg_2/. The
    // closing slash belongs to the path.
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

  // FidoArea just returns a record. An area gets into AREAFS.FW when it is passed here.
  void WriteAreas(const std::vector<areas::AreaRecord>& records) {
    areatest::WriteAreaFile(systemDir_ + "AREAFS.FW", records);
  }

  // Returns the new message's number, or 0 if the base could not be made, opened, written or
  // closed, so callers check for a value other than 0.
  static msgbase::MessageNumber Post(const areas::AreaRecord& area, const Message& m) {
    const std::string id = msgbase::BuildAreaId(area);
    // The first character of the area id picks the kind of base and the rest is its path, hence
    // id[0] here and substr(1) below.
    auto base = msgbase::CreateMessageBase(id[0]);
    if (!base) return 0;
    base->SetBasePath(id.substr(1));
    // The first post to a new area may find no base to open: it is then created and opened again.
    // Later posts open it directly.
    if (base->OpenBase() != 0) {
      if (base->CreateBase(1000, 0) != 0 || base->OpenBase() != 0) return 0;
    }
    base->SetMailKind(m.kind);
    base->StartNewMessage();
    base->SetFromName(m.from);
    base->SetToName(m.to);
    base->SetSubject(m.subject);
    base->SetDateText("03-05-24");
    base->SetTimeText("12:34");
    base->SetOrigAddress({2, 280, 1, 0});
    base->SetDestAddress({2, 280, 2, 0});
    base->SetReplyTo(m.replyTo);
    // Marks the message as written here. The delete confirmation counts such messages as unsent
    // mail.
    base->SetLocal(true);
    for (const std::string& line : m.lines) {
      // Kludges keep their Ctrl-A when handed over; an empty line is ordinary text.
      if (!line.empty() && line[0] == '\x01') {
        base->PutKludgeLine(line);
      } else {
        base->PutLine(line);
      }
    }
    const bool ok = base->WriteMessage() == 0;
    // Read while the base is still open. The close below runs even when the write failed, because
    // its result is taken before the two are combined.
    const msgbase::MessageNumber n = base->GetMessageNumber();
    const bool closed = base->CloseBase() == 0;
    return ok && closed ? n : 0;
  }

  std::string FontFile() const { return home_.WindowsDir() + "Font.DAT"; }
  const std::string& SystemDir() const { return systemDir_; }

 private:
  testsupport::ScratchHome home_;
  std::string systemDir_;
  int dirs_ = 0;
};

// Notes each request and returns at once, so no window opens to hold up a test. The area and file
// questions are answered as cancelled.
struct RecordingDialogs : reader::ReaderDialogs {
  std::vector<reader::AreaPickKind> picks;
  int scans = 0, abouts = 0, helps = 0, printerSetups = 0, printerConfigures = 0, saves = 0, prints = 0;
  std::vector<std::vector<std::string>> hiddenInfos;
  std::vector<reader::FontRole> fontRequests;
  // Set this before the font command runs; left empty, ChooseFont answers as cancelled.
  std::optional<reader::FontChoice> fontAnswer;

  std::optional<std::size_t> PickArea(reader::AreaPickKind kind, const std::vector<std::string>&,
                                      std::optional<std::size_t>) override {
    picks.push_back(kind);
    return std::nullopt;
  }
  void RunNewMailScan(const std::function<void(reader::ScanDisplay&)>&) override { ++scans; }
  void ShowHiddenInfo(const std::vector<std::string>& texts) override { hiddenInfos.push_back(texts); }
  void ShowAbout() override { ++abouts; }
  int keys = 0;
  void ShowKeys(const std::vector<std::pair<std::string, std::string>>&) override { ++keys; }
  void OpenHelpIndex() override { ++helps; }
  std::optional<reader::FontChoice> ChooseFont(reader::FontRole role, const reader::LogFont&,
                                               std::uint32_t) override {
    fontRequests.push_back(role);
    return fontAnswer;
  }
  void PrinterSetup() override { ++printerSetups; }
  void PrinterConfigure() override { ++printerConfigures; }
  void PrintText(const std::string&, const std::vector<std::string>&) override { ++prints; }
  std::optional<std::string> AskSaveFileName(const std::string&) override {
    ++saves;
    return std::nullopt;
  }
};

using readertesting::RecordingEditor;

// Keeps the paths in the order they were asked for and plays nothing.
struct RecordingSound : reader::SoundPlayer {
  std::vector<std::string> played;
  void Play(const std::string& path) override { played.push_back(path); }
};

}  // namespace uitest

// Map: fixed texts; free functions (title, versions, attribute words, clocks);
// Reader::Impl — sounds and boxes, opening areas, last read, navigation,
// deleting, the area pick, recent areas, the new-mail scan, toggles, fonts,
// writing and printing a message, start-up, commands and keys, shutdown; the
// Reader's public members.
#include "reader/core/reader.h"

#include <algorithm>
#include <cstdio>

#include "msgbase/area_id.h"
#include "msgbase/open_area.h"
#include "platform/file.h"
#include "platform/instance_lock.h"
#include "platform/message_box.h"
#include "platform/program_exit.h"
#include "platform/wait.h"
#include "shared/charset.h"
#include "reader/core/font_file.h"
#include "reader/core/hudson_lastread.h"
#include "reader/core/message_view.h"
#include "shared/area_file.h"
#include "shared/settings.h"
#include "util/wrmrdll.h"

namespace reader {
namespace {

using platform::MessageBoxAnswer;
using platform::MessageBoxButtons;
using platform::MessageBoxIcon;
using wrmrdll::STRIPBOTH;
using wrmrdll::UPPER;

constexpr const char* kNoMoreText = " No more message's found";
constexpr const char* kRedrawingTitle = "WRMR is redrawing the screen Please wait...";
constexpr const char* kPleaseWait = "Please wait a moment";
constexpr unsigned kWaitWindowPaint = 50;
constexpr std::size_t kRecentNameLength = 100;
constexpr std::size_t kAreaRowLength = 230;
constexpr std::size_t kScanAreaNameLength = 56;
constexpr int kScrollPage = 20;
// The program cannot open even the netmail area.
constexpr int kHaltExitCode = 1;
constexpr std::uint16_t kNoTimerText = 155;

std::string TwoDigits(int n) {
  char text[8];
  (void)std::snprintf(text, sizeof text, "%02d", n % 100);
  return text;
}

bool IsHudsonId(const std::string& id) { return !id.empty() && (id[0] == 'H' || id[0] == 'h'); }

}  // namespace

std::string WindowTitle() { return std::string(kProgramName) + " " + kVersionText; }

bool ToolkitVersionSufficient(ToolkitVersion runtime, ToolkitVersion built) {
  return runtime.major == built.major && runtime.minor >= built.minor;
}

std::vector<std::string> AttributeWords(const AttributeFlags& f) {
  const std::pair<bool, const char*> words[] = {
      {f.isPrivate, "PVT "},         {f.crash, "Crash "},          {f.fileAttached, "Fattach "},
      {f.fileRequest, "Freq "},      {f.killSent, "Kill/Sent "},   {f.deleteFileSent, "DellFsent "},
      {f.direct, "Dir "},            {f.immediate, "Imm "},        {f.sent, "Sent "},
      {f.received, "RCVD "},         {f.exclusive, "Xmail "},
  };
  std::vector<std::string> shown;
  for (const auto& [on, word] : words) {
    if (on) shown.emplace_back(word);
  }
  return shown;
}

std::string Reader::ClockText(const msgbase::DateTime& now) {
  return "Time : " + TwoDigits(now.hour) + ":" + TwoDigits(now.minute) + " " + " Date : " +
         std::to_string(now.month) + "-" + std::to_string(now.day) + "-" + std::to_string(now.year);
}

std::string Reader::ScanClockText(const msgbase::DateTime& now) {
  char hour[8];
  (void)std::snprintf(hour, sizeof hour, "%2d", now.hour % 100);
  return std::string(hour) + ":" + TwoDigits(now.minute) + ":" + TwoDigits(now.second) + "  " +
         std::to_string(now.month) + "\\" + std::to_string(now.day) + "\\" + std::to_string(now.year);
}

// ---------------------------------------------------------------------------------------

class Reader::Impl {
 public:
  Impl(ReaderState& state, ReaderPorts ports) : s_(state), p_(std::move(ports)) {
    if (!p_.clock) p_.clock = [] { return msgbase::CurrentDateTime(); };
  }

  // --- Sounds, boxes, redraw --------------------------------------------------------------

  void PlaySound(const char* name) {
    if (s_.soundOn) p_.sound.Play(wrmrdll::WITHBACKSLASH(s_.soundDir) + name);
  }

  MessageBoxAnswer Box(const std::string& text, const std::string& caption,
                       MessageBoxButtons buttons = MessageBoxButtons::Ok, MessageBoxIcon icon = MessageBoxIcon::None) {
    return platform::ShowMessageBox(p_.view.Owner(), text, caption, buttons, icon);
  }

  void NothingToDo() { Box("Nothing to do!!!!", "Board is empty", MessageBoxButtons::Ok, MessageBoxIcon::Exclamation); }

  void Redraw() {
    s_.redrawPending = true;
    p_.view.SetTitle(Title());
    p_.view.Redraw();
  }

  std::string Title() const {
    if (s_.redrawPending) return kRedrawingTitle;
    if (s_.display.areaCaption.empty()) return WindowTitle();
    return WindowTitle() + "...  Area : " + DecodeDefault(wrmrdll::EXTRACTWORD(s_.display.areaCaption, 1));
  }

  std::string Decode(const std::string& bytes) const {
    return charset::DecodeToUtf8(bytes, s_.display.charset.empty() ? s_.defaultCharset : s_.display.charset);
  }
  std::string DecodeDefault(const std::string& bytes) const { return charset::DecodeToUtf8(bytes, s_.defaultCharset); }

  // --- Opening areas ---------------------------------------------------------------------

  std::string AreaId(std::size_t n) const {
    if (n < 1 || n > s_.areas.Count()) return {};
    return msgbase::BuildAreaId(s_.areas[n]);
  }

  void CloseCurrent() {
    if (s_.base) (void)msgbase::CloseArea(s_.base);
  }

  bool OpenId() {
    s_.currentAreaId = AreaId(s_.currentArea);
    s_.hudsonBoard = static_cast<std::uint16_t>(
        std::max(0, wrmrdll::STR2LONG(s_.currentAreaId.size() > 1 ? s_.currentAreaId.substr(1, 3) : "")));
    return msgbase::OpenArea(s_.currentAreaId, s_.base);
  }

  // Opens the current area; when it cannot be opened, falls back to area 1 and
  // halts when that fails too. During the scan a failure is only answered.
  bool OpenCurrentArea() {
    CloseCurrent();
    if (OpenId()) return true;
    if (s_.scanRunning) return false;
    Box("unable to open msgbase type\r\nor msgbase not found\r\nSwitching to area number 1", "Error");
    s_.currentArea = 1;
    if (OpenId()) return true;
    Box("Unable to open Msgbase Files\r\nFor the second time\r\nProgramm will halt now", "Error",
        MessageBoxButtons::Ok, MessageBoxIcon::Stop);
    platform::ExitProgram(kHaltExitCode);
  }

  // --- Last read and positioning ---------------------------------------------------------

  msgbase::MessageNumber LastRead() {
    if (IsHudsonId(s_.currentAreaId)) return ReadHudsonLastRead(HudsonDirectory(s_.currentAreaId), s_.hudsonBoard);
    return s_.base->GetLastRead(0);
  }

  void Show() {
    s_.boardEmpty = false;
    LoadCurrentMessage(s_);
  }

  void ShowLastRead() {
    if (!s_.base) {
      ShowEmptyBoard(s_);
      return;
    }
    msgbase::MessageBase& b = *s_.base;
    b.SeekFirst(LastRead());
    if (!b.SeekFound()) b.SeekFirst(1);
    if (!b.SeekFound()) {
      ShowEmptyBoard(s_);
    } else {
      Show();
    }
  }

  // Makes message `number` current again after a failed move; when it has gone
  // meanwhile (another program deleted it), the area's last-read message.
  void Return(msgbase::MessageNumber number) {
    s_.base->SeekFirst(number);
    if (s_.base->SeekFound()) {
      Show();
    } else {
      ShowLastRead();
    }
  }

  // --- Navigation ------------------------------------------------------------------------

  void NextMessage() {
    PlaySound("Next.wav");
    if (s_.boardEmpty || !s_.base) return;
    msgbase::MessageBase& b = *s_.base;
    s_.previousNumber = b.GetMessageNumber();
    b.SeekNext();
    if (!b.SeekFound()) {
      PlaySound("Nomore.wav");
      Box(kNoMoreText, kProgramName);
      if (s_.currentArea >= 1 && s_.currentArea <= s_.areas.Count()) s_.areas[s_.currentArea].NewMail = 0;
      Return(s_.previousNumber);
    } else {
      Show();
    }
    Redraw();
  }

  void PrevMessage() {
    PlaySound("Prev.wav");
    if (s_.boardEmpty || !s_.base) return;
    msgbase::MessageBase& b = *s_.base;
    s_.previousNumber = b.GetMessageNumber();
    b.SeekPrior();
    if (!b.SeekFound()) {
      Box(kNoMoreText, kProgramName);
      Return(s_.previousNumber);
    } else {
      Show();
    }
    Redraw();
  }

  void FirstMessage() {
    if (s_.boardEmpty || !s_.base) return;  // nothing to show: never load a message that is not there
    msgbase::MessageBase& b = *s_.base;
    const msgbase::MessageNumber remembered = b.GetMessageNumber();
    b.SeekFirst(1);
    if (b.SeekFound()) {
      Show();
    } else {
      Return(remembered);
    }
  }

  // Follows a reply link of the shown message; a link to a message that is no
  // longer there leaves the current message and says so.
  void FollowLink(const std::string& linkText) {
    const msgbase::MessageNumber n = wrmrdll::STR2LONG(linkText);
    if (n <= 0 || s_.boardEmpty || !s_.base) return;
    s_.targetNumber = n;
    GoTo(n);
    Redraw();
  }

  // Shows message `n`. An area that was empty may hold it now (the editor has
  // just stored it there); when it is not there, the current message stays.
  void GoTo(msgbase::MessageNumber n) {
    if (!s_.base) return;
    msgbase::MessageBase& b = *s_.base;
    const bool wasEmpty = s_.boardEmpty;
    const msgbase::MessageNumber current = wasEmpty ? 0 : b.GetMessageNumber();
    b.SeekFirst(n);
    if (b.SeekFound() && b.GetMessageNumber() == n) {
      s_.countsStale = s_.countsStale || wasEmpty;
      Show();
      return;
    }
    Box("Message " + wrmrdll::LONG2STR(n) + " is not in this area (any more).", kProgramName,
        MessageBoxButtons::Ok, MessageBoxIcon::Information);
    if (wasEmpty) {
      ShowLastRead();
    } else {
      Return(current);
    }
  }

  // --- Deleting ----------------------------------------------------------------------------

  // The number of the last message below `number`, or 0.
  msgbase::MessageNumber LastBelow(msgbase::MessageNumber number) {
    msgbase::MessageBase& b = *s_.base;
    msgbase::MessageNumber last = 0;
    for (b.SeekFirst(1); b.SeekFound() && b.GetMessageNumber() < number; b.SeekNext()) last = b.GetMessageNumber();
    return last;
  }

  void DeleteCurrent() {
    if (s_.boardEmpty || !s_.base) {
      NothingToDo();
      return;
    }
    msgbase::MessageBase& b = *s_.base;
    b.ReadHeader();
    if (b.IsUnsent() && Box("This is unsent mail. Are you sure you want to delete it", "Information",
                            MessageBoxButtons::YesNo, MessageBoxIcon::Stop) != MessageBoxAnswer::Yes) {
      return;
    }
    const msgbase::MessageNumber deleted = b.GetMessageNumber();
    const msgbase::Status status = b.DeleteMessage();
    if (status != 0) {
      Box("Message " + wrmrdll::LONG2STR(deleted) + " could not be deleted (error " +
              wrmrdll::LONG2STR(status) + ").",
          "Error", MessageBoxButtons::Ok, MessageBoxIcon::Stop);
      Return(deleted);
      Redraw();
      return;
    }
    s_.countsStale = true;
    // The message before the deleted one becomes current.
    bool found = false;
    b.SeekFirst(deleted);
    if (b.SeekFound()) {
      b.SeekPrior();
      found = b.SeekFound();
    } else {
      const msgbase::MessageNumber last = LastBelow(deleted);
      if (last > 0) {
        b.SeekFirst(last);
        found = b.SeekFound();
      }
    }
    if (!found) {
      Box(kNoMoreText, kProgramName);
      b.SeekFirst(deleted);
      found = b.SeekFound();
    }
    if (found) {
      Show();
    } else {
      ShowEmptyBoard(s_);  // the last message of the area is gone
    }
    p_.view.ResetBodyScroll();
    Redraw();
  }

  // --- The area pick -----------------------------------------------------------------------

  std::string AreaRow(std::size_t n) const {
    const areas::AreaEntry& a = s_.areas[n];
    std::string row = wrmrdll::PADRIGHT(a.AreaName, ' ', 25);
    if (a.NewMail != 0) row += wrmrdll::PADRIGHT("(NEW)", ' ', 6);
    row += a.Description;
    return row.substr(0, kAreaRowLength);
  }

  // Areas whose name has a space as its second character are never listed.
  static bool Listed(const areas::AreaEntry& a) { return !(a.AreaName.size() >= 2 && a.AreaName[1] == ' '); }

  // Answers the chosen area's number, or 0 when the dialog was cancelled.
  std::size_t PickArea(AreaPickKind kind) {
    struct Row {
      std::string text;
      std::size_t area;
    };
    std::vector<Row> rows;
    for (std::size_t n = 1; n <= s_.areas.Count(); ++n) {
      const areas::AreaEntry& a = s_.areas[n];
      if (!Listed(a)) continue;
      if (kind == AreaPickKind::NewMail && a.NewMail == 0) continue;
      rows.push_back({AreaRow(n), n});
    }
    if (kind == AreaPickKind::NewMail && rows.empty()) {
      Box("Sorry no new mail found in any of the area's", "Newmail area");
      return 0;
    }
    // A sorted list box: without regard to case, as the user reads it.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& x, const Row& y) { return UPPER(x.text) < UPPER(y.text); });
    std::optional<std::size_t> preselected;
    std::vector<std::string> texts;
    texts.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      texts.push_back(DecodeDefault(rows[i].text));
      if (rows[i].area == s_.currentArea) preselected = i;
    }
    if (!preselected && !rows.empty()) preselected = 0;
    const std::optional<std::size_t> chosen = p_.dialogs.PickArea(kind, texts, preselected);
    // The row itself says which area it is: two areas whose names share a first
    // word stay two areas.
    if (!chosen || *chosen >= rows.size()) return 0;
    return rows[*chosen].area;
  }

  void SwitchToArea(std::size_t area) {
    CloseCurrent();
    s_.currentArea = area;
    (void)OpenCurrentArea();
    s_.countsStale = true;
    ShowLastRead();
    AddRecentArea();
    p_.view.ResetBodyScroll();
  }

  void ChangeArea(AreaPickKind kind) {
    const std::size_t area = PickArea(kind);
    if (area != 0) SwitchToArea(area);
    Redraw();
  }

  // --- Recent areas --------------------------------------------------------------------------

  void AddRecentArea() {
    if (s_.currentArea < 1 || s_.currentArea > s_.areas.Count()) return;
    const std::string name = s_.areas[s_.currentArea].AreaName.substr(0, kRecentNameLength);
    for (const RecentArea& r : s_.recentAreas) {
      if (STRIPBOTH(r.name, ' ') == STRIPBOTH(name, ' ')) return;
    }
    if (s_.recentAreas.size() == kMaxRecentAreas) {
      s_.recentAreas.pop_back();
      s_.recentAreas.insert(s_.recentAreas.begin(), {name, s_.currentArea});
    } else {
      s_.recentAreas.push_back({name, s_.currentArea});
    }
    std::vector<std::string> items;
    for (std::size_t i = 0; i < s_.recentAreas.size(); ++i) {
      items.push_back("&" + std::to_string(i + 1) + ". " + DecodeDefault(s_.recentAreas[i].name));
    }
    p_.view.SetRecentAreaItems(items);
  }

  void OpenRecentArea(int command) {
    const auto i = static_cast<std::size_t>(command - command::kFirstRecentArea);
    if (i < s_.recentAreas.size() && s_.recentAreas[i].area <= s_.areas.Count()) SwitchToArea(s_.recentAreas[i].area);
    Redraw();
  }

  // --- The new-mail scan ---------------------------------------------------------------------

  void NewMailScan() {
    p_.dialogs.RunNewMailScan([this](ScanDisplay& display) { ScanAreas(display); });
  }

  void ScanAreas(ScanDisplay& display) {
    static constexpr const char* kTypes[] = {"Fido", "Hudson", "Squish", "Ezycom", "Jam"};
    s_.scanRunning = true;
    int lastType = 0;
    for (std::size_t k = 1; k <= s_.areas.Count(); ++k) {
      s_.currentArea = k;
      const bool opened = OpenCurrentArea();
      display.SetTime(Reader::ScanClockText(p_.clock()));
      areas::AreaEntry& area = s_.areas[k];
      if (!opened) {
        Box("unable to open Msgbase For : " + area.AreaName.substr(0, kScanAreaNameLength), "Error");
        continue;
      }
      const int style = area.MsgbaseStyle;
      if (style != lastType && style >= 1 && style <= 5) {
        display.SetType(kTypes[style - 1]);
        lastType = style;
      }
      display.SetArea(DecodeDefault(area.AreaName));
      msgbase::MessageBase& b = *s_.base;
      const msgbase::MessageNumber lastRead = LastRead();
      b.SeekFirst(lastRead);
      if (b.SeekFound()) {
        if (b.GetMessageNumber() == lastRead) {
          b.SeekNext();
          area.NewMail = b.SeekFound() ? 1 : 0;
        } else {
          area.NewMail = 1;  // the first message after the last-read number (0: nothing read yet)
        }
      }
      CloseCurrent();
    }
    s_.scanRunning = false;
  }

  // --- Toggles, fonts ------------------------------------------------------------------------

  void ToggleSound() {
    s_.soundOn = !s_.soundOn;
    (void)settings::Write(settings::reader::Sound.key, s_.soundOn ? "On" : "Off");
    p_.view.SetMenuCheck(command::kSound, s_.soundOn);
  }

  void ToggleTossing() {
    s_.tossingOn = !s_.tossingOn;
    (void)settings::Write(settings::reader::Alr.key, s_.tossingOn ? "On" : "Off");
    p_.view.SetMenuCheck(command::kTossing, s_.tossingOn);
  }

  void LoadFonts() {
    s_.headerFont = ReadFontRecord(kHeaderFontRecord);
    p_.view.ApplyFont(FontRole::Header, s_.headerFont, s_.headerColour);
    s_.bodyFont = ReadFontRecord(kBodyFontRecord);
    p_.view.ApplyFont(FontRole::Body, s_.bodyFont, s_.bodyColour);
  }

  void ChooseFont(FontRole role) {
    const bool header = role == FontRole::Header;
    LogFont& font = header ? s_.headerFont : s_.bodyFont;
    std::uint32_t& colour = header ? s_.headerColour : s_.bodyColour;
    const std::optional<FontChoice> choice = p_.dialogs.ChooseFont(role, font, colour);
    if (!choice) return;
    font = choice->font;
    colour = choice->colour;
    WriteFontRecord(header ? kHeaderFontRecord : kBodyFontRecord, font);
    p_.view.ApplyFont(role, font, colour);
    if (!header) p_.view.ResetBodyScroll();
    Redraw();
  }

  // --- Writing and printing the shown message ---------------------------------------------------

  std::vector<std::string> MessageAsText() const {
    const HeaderTexts h = owner_->Header();
    std::vector<std::string> lines;
    lines.push_back("Area    : " + h.areaCaption);
    lines.push_back("Nr      : [" + Decode(s_.display.number) + "]  Date " + Decode(s_.display.date) + h.time);
    lines.push_back("From    : " + h.fromName + "  " + h.fromAddress);
    lines.push_back("To      : " + h.toName + (h.showToAddress ? "  " + h.toAddress : ""));
    lines.push_back("Subject : " + h.subject);
    std::string attributes;
    for (const std::string& w : h.attributes) attributes += w;
    if (!attributes.empty()) lines.push_back("Attrib  : " + STRIPBOTH(attributes, ' '));
    lines.emplace_back(79, '-');
    for (const BodyLine& line : s_.body) {
      if (line.kind != LineKind::Kludge) lines.push_back(line.text);
    }
    return lines;
  }

  void WriteToFile() {
    if (s_.boardEmpty || !s_.base) {
      NothingToDo();
      return;
    }
    const std::optional<std::string> name =
        p_.dialogs.AskSaveFileName("msg" + s_.display.number + ".txt");
    if (!name || name->empty()) return;
    std::string text;
    for (const std::string& line : MessageAsText()) text += line + "\n";
    platform::File file;
    platform::DosStatus status = file.Create(*name);
    std::size_t put = 0;
    if (status == platform::kDosOk) status = file.Write(text.data(), text.size(), &put);
    if (status == platform::kDosOk && put != text.size()) status = platform::kDosWriteFault;
    if (file.IsOpen()) {
      const platform::DosStatus closed = file.Close();
      if (status == platform::kDosOk) status = closed;
    }
    if (status != platform::kDosOk) {
      Box("Cannot write the message to\r\n" + *name + "\r\n(DOS error " + std::to_string(status) + ")",
          "Write To File", MessageBoxButtons::Ok, MessageBoxIcon::Stop);
    }
  }

  void Print() {
    if (s_.boardEmpty || !s_.base) {
      NothingToDo();
      return;
    }
    p_.dialogs.PrintText(WindowTitle() + " - " + Decode(s_.display.subject), MessageAsText());
  }

  // --- Start-up ---------------------------------------------------------------------------------

  void Start(ToolkitVersion runtime, ToolkitVersion built) {
    p_.wait.MakeStrWindow("Reading areafs.fw", kPleaseWait);
    platform::WaitMilliseconds(kWaitWindowPaint);
    {
      areas::AreaFile file(areas::AreaFileUser::Reader);
      s_.areas = areas::LoadAreaTable(file);
    }
    for (areas::AreaEntry& a : s_.areas.Entries()) a.NewMail = 0;
    s_.userName = settings::Read(settings::reader::Name);
    s_.soundDir = settings::Read(settings::reader::SoundPath);
    s_.scanAtStart = UPPER(settings::Read(settings::reader::Newmail)) == "YES";
    s_.defaultCharset = charset::DefaultCharset(settings::Read(settings::reader::Charset));
    s_.tzutc = UPPER(STRIPBOTH(settings::Read(settings::reader::TzUtc), ' ')) != "NO";
    p_.wait.TmpGedaan();
    p_.wait.MakeStrWindow("Now let's Start the Program", kPleaseWait);
    platform::WaitMilliseconds(kWaitWindowPaint);
    const bool soundSetting = UPPER(settings::Read(settings::reader::Sound)) == "ON";
    if (soundSetting) p_.sound.Play(wrmrdll::WITHBACKSLASH(s_.soundDir) + "Startup.wav");

    // Another copy keeps running untouched; this one says so and ends.
    if (!instance_.Acquire(kInstanceName)) {
      Box("Wrenmoor is already Running", WindowTitle(), MessageBoxButtons::Ok, MessageBoxIcon::Stop);
      platform::ExitProgram(0);
    }
    if (!ToolkitVersionSufficient(runtime, built)) {
      Box("This program requires Windows 3.1 or Higher", "Sorry Wrong Windows Version", MessageBoxButtons::Ok,
          MessageBoxIcon::Stop);
      platform::ExitProgram(kWrongVersionExitCode);
    }

    // Window set-up.
    LoadFonts();
    s_.soundOn = soundSetting;
    p_.view.SetMenuCheck(command::kSound, s_.soundOn);
    s_.tossingOn = UPPER(settings::Read(settings::reader::Alr)) == "ON";
    p_.view.SetMenuCheck(command::kTossing, s_.tossingOn);
    if (s_.scanAtStart) NewMailScan();
    s_.countsStale = true;
    s_.currentArea = 1;
    s_.recentAreas.clear();
    AddRecentArea();
    (void)OpenCurrentArea();
    ShowLastRead();
    p_.view.ResetBodyScroll();
    p_.wait.TmpGedaan();
    Redraw();
  }

  // --- Commands and keys -------------------------------------------------------------------------

  // The editor's commands need a message, except a new one.
  void EditorCommand(int id) {
    if (id != command::kNewMessage && s_.boardEmpty) {
      NothingToDo();
      if (id == command::kListMessages) Redraw();
      return;
    }
    if (p_.editor == nullptr) return;
    switch (id) {
      case command::kListMessages: p_.editor->ListMessages(); break;
      case command::kNewMessage: p_.editor->NewMessage(); break;
      case command::kReply: p_.editor->Reply(ReplyKind::Reply); break;
      case command::kReplyHidden: p_.editor->Reply(ReplyKind::WithHidden); break;
      case command::kNetmailReply: p_.editor->Reply(ReplyKind::Netmail); break;
      case command::kForward: p_.editor->Forward(); break;
      case command::kChangeMessage: p_.editor->ChangeMessage(); break;
      default: break;
    }
  }

  void Command(int id) {
    if (shutDown_) return;
    switch (id) {
      case command::kHeaderFont: ChooseFont(FontRole::Header); break;
      case command::kBodyFont: ChooseFont(FontRole::Body); break;
      case command::kHelpIndex: p_.dialogs.OpenHelpIndex(); break;
      case command::kAbout: p_.dialogs.ShowAbout(); break;
      case command::kExit: p_.view.RequestClose(); break;
      case command::kDelete: DeleteCurrent(); break;
      case command::kWriteToFile: WriteToFile(); break;
      case command::kNext: NextMessage(); break;
      case command::kPrev: PrevMessage(); break;
      case command::kHiddenInfo: p_.dialogs.ShowHiddenInfo(owner_->HiddenInfoTexts()); break;
      case command::kChangeArea: ChangeArea(AreaPickKind::ChangeArea); break;
      case command::kNewMailAreas: ChangeArea(AreaPickKind::NewMail); break;
      case command::kListMessages:
      case command::kChangeMessage:
      case command::kNewMessage:
      case command::kReply:
      case command::kReplyHidden:
      case command::kNetmailReply:
      case command::kForward: EditorCommand(id); break;
      case command::kPrint: Print(); break;
      case command::kPrinterSetup: p_.dialogs.PrinterSetup(); break;
      case command::kPrinterConfigure: p_.dialogs.PrinterConfigure(); break;
      case command::kSound: ToggleSound(); break;
      case command::kTossing: ToggleTossing(); break;
      default:
        if (id >= command::kFirstRecentArea && id <= command::kLastRecentArea) OpenRecentArea(id);
        break;  // 110, 606, 901, 851-855 and unknown numbers: nothing
    }
  }

  void KeyPressed(Key key) {
    if (shutDown_) return;
    switch (key) {
      case Key::PageUp: p_.view.ScrollBody(-kScrollPage); break;
      case Key::PageDown: p_.view.ScrollBody(kScrollPage); break;
      case Key::Home:
        FirstMessage();
        Redraw();
        break;
      case Key::End: break;
      case Key::Left: Command(command::kPrev); break;
      case Key::Right: Command(command::kNext); break;
      case Key::Up: p_.view.ScrollBodyLines(-1); break;
      case Key::Down: p_.view.ScrollBodyLines(1); break;
      case Key::Insert: Command(command::kNewMessage); break;
      case Key::Delete: Command(command::kDelete); break;
      case Key::NumPadPlus: FollowLink(s_.display.firstReply); break;
      case Key::NumPadMinus: FollowLink(s_.display.replyTo); break;
      case Key::F1: Command(command::kHelpIndex); break;
      case Key::Other: break;
    }
  }

  void BodyPainted() {
    if (!s_.redrawPending || s_.editorOpen) return;
    s_.redrawPending = false;
    p_.view.SetTitle(Title());
  }

  void ClockFailed() { (void)wrmrdll::SHOWERROR(p_.view.Owner(), kNoTimerText, true); }

  void Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    p_.wait.MakeStrWindow("Stopping Program", kPleaseWait);
    platform::WaitMilliseconds(kWaitWindowPaint);
    s_.areas.Entries().clear();
    CloseCurrent();
    s_.rawBody.clear();
    s_.body.clear();
    s_.hiddenLines.clear();
    s_.recentAreas.clear();
    p_.wait.TmpGedaan();
  }

  void SetOwner(const Reader* owner) { owner_ = owner; }
  platform::WindowHandle Owner() const { return p_.view.Owner(); }

  void ShowLastReadAndRedraw() {
    ShowLastRead();
    p_.view.ResetBodyScroll();
    Redraw();
  }

 private:
  ReaderState& s_;
  ReaderPorts p_;
  const Reader* owner_ = nullptr;
  platform::InstanceLock instance_;
  bool shutDown_ = false;
};

// ---------------------------------------------------------------------------------------

Reader::Reader(ReaderPorts ports) : impl_(std::make_unique<Impl>(state_, std::move(ports))) { impl_->SetOwner(this); }

Reader::~Reader() {
  if (state_.base) (void)msgbase::CloseArea(state_.base);
}

void Reader::Start(ToolkitVersion runtime, ToolkitVersion built) { impl_->Start(runtime, built); }
void Reader::Command(int id) { impl_->Command(id); }
void Reader::KeyPressed(Key key) { impl_->KeyPressed(key); }
void Reader::ClickInClientArea() { impl_->Command(command::kChangeMessage); }
void Reader::BodyPainted() { impl_->BodyPainted(); }
void Reader::ClockFailed() { impl_->ClockFailed(); }
void Reader::Shutdown() { impl_->Shutdown(); }

void Reader::GoToNumber(msgbase::MessageNumber number) {
  state_.targetNumber = number;
  impl_->GoTo(number);
  impl_->Redraw();
}

void Reader::CloseCurrentArea() { impl_->CloseCurrent(); }
void Reader::OpenCurrentArea() { (void)impl_->OpenCurrentArea(); }
void Reader::ShowLastRead() { impl_->ShowLastReadAndRedraw(); }
std::size_t Reader::PickArea(AreaPickKind kind) { return impl_->PickArea(kind); }
platform::WindowHandle Reader::Owner() const { return impl_->Owner(); }

std::string Reader::Decode(const std::string& bytes) const { return impl_->Decode(bytes); }

std::string Reader::TitleText() const { return impl_->Title(); }

HeaderTexts Reader::Header() const {
  const MessageDisplay& d = state_.display;
  HeaderTexts h;
  h.numberAndDate = "[" + Decode(d.number) + "]    Date " + Decode(d.date);
  h.time = "  Time " + Decode(d.time);
  // The sender's own offset from UTC, when the message says it (TZUTC).
  if (!d.utcOffset.empty()) h.time += " " + d.utcOffset;
  h.replyTo = " << " + Decode(d.replyTo);
  h.firstReply = " >> " + Decode(d.firstReply);
  h.showReplyTo = !d.replyTo.empty() && d.replyTo != "0";
  h.showFirstReply = !d.firstReply.empty() && d.firstReply != "0";
  h.fromName = Decode(d.fromName);
  h.fromIsUser = SameName(d.fromName, state_.userName);
  h.fromAddress = Decode(d.fromAddress);
  h.toName = Decode(d.toName);
  h.toIsUser = SameName(d.toName, state_.userName);
  h.toAddress = Decode(d.toAddress);
  h.showToAddress = state_.currentArea >= 1 && state_.currentArea <= state_.areas.Count() &&
                    state_.areas[state_.currentArea].MailType == areas::kNetmail;
  h.subject = Decode(d.subject);
  h.attributes = AttributeWords(state_.attributes);
  // Area names and descriptions come from the area file, in the default set.
  h.areaCaption = charset::DecodeToUtf8(d.areaCaption, state_.defaultCharset);
  h.firstNumber = d.firstNumber;
  h.messageCount = d.messageCount;
  h.highestNumber = d.highestNumber;
  return h;
}

std::vector<BodyLine> Reader::VisibleBody() const {
  std::vector<BodyLine> lines;
  lines.reserve(state_.body.size());
  for (const BodyLine& line : state_.body) {
    if (line.kind != LineKind::Kludge) lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> Reader::HiddenInfoTexts() const {
  std::vector<std::string> texts(kHiddenInfoTexts);
  for (std::size_t k = 0; k < kHiddenInfoTexts && k < state_.hiddenLines.size(); ++k) {
    // Characters 2 to 79: the kludge without its Ctrl-A.
    texts[k] = Decode(state_.hiddenLines[k].substr(1, 78));
  }
  return texts;
}

}  // namespace reader

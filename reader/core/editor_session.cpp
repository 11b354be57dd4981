// Map: field limits and the check box table; small text helpers; the session
// (what it shows, edits, the check box rules, Save, Cancel, storing, Origin,
// Import); reading an imported file.
#include "reader/core/editor_session.h"

#include <algorithm>
#include <cstdio>

#include "platform/file.h"
#include "reader/core/quoting.h"
#include "shared/charset.h"
#include "shared/settings.h"
#include "util/wrmrdll.h"

namespace reader {
namespace {

using platform::MessageBoxAnswer;
using platform::MessageBoxButtons;
using platform::MessageBoxIcon;
namespace id = editor_id;

constexpr const char* kNoToName = "You Have to fill in the name where to send to";
// This counts bytes, not characters: ChooseOrigin cuts the raw line with substr before any
// conversion to UTF-8.
constexpr std::size_t kOriginLength = 80;
constexpr std::size_t kStoredLineWidth = 79;
// A file this much larger than the body could ever hold is not read at all.
constexpr std::uint64_t kLargestImport = 4 * kMaxBodyLength;

// Pads to at least four hex digits and keeps longer values whole: 0xE9 gives U+00E9 and 0x1F600
// gives U+1F600. Even eight digits fit in the buffer with the prefix and the NUL.
std::string CodePointText(char32_t c) {
  char text[16];
  (void)std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  return text;
}

}  // namespace

// The limits count characters, not bytes, because they are handed to Utf8Prefix and compared with
// Utf8Length. The constructor, Edit, Click and Import all ask here, so a changed number reaches
// each of them.
std::size_t FieldLimit(EditField field) {
  switch (field) {
    case EditField::FromName:
    case EditField::ToName: return 35;
    case EditField::Subject: return 79;
    case EditField::FromAddress:
    case EditField::ToAddress: return 60;
    case EditField::Body: return kMaxBodyLength;
  }
  // Reached only with a value that is no enumerator. The switch has no default, so a compiler can
  // warn when a new field gets no limit.
  return 0;
}

// The table is built on the first call and shared after that. Its order is also the order of
// boxes_. A row added here needs an entry in the constructor's list of initial states as well.
const std::vector<CheckBoxInfo>& EditorCheckBoxes() {
  static const std::vector<CheckBoxInfo> boxes = {
      {id::kPvt, "Pvt", false}, {id::kLoc, "Loc", false}, {id::kCrs, "Crs", true},  {id::kHld, "Hld", true},
      {id::kFla, "Fla", true},  {id::kFrq, "Frq", true},  {id::kKls, "Kls", true},  {id::kRcv, "Rcv", false},
      {id::kSnt, "Snt", false}, {id::kDfs, "Dfs", true},  {id::kImm, "Imm", true},  {id::kDir, "Dir", true},
  };
  return boxes;
}

// --- The session ---------------------------------------------------------------------

EditorSession::EditorSession(EditorSetup setup, EditorSessionPorts ports)
    : setup_(std::move(setup)), ports_(ports) {
  // The texts are copied, cut to their limits, into fields_, while setup_.buffer stays as it was
  // handed in. They do not go through Edit, so a prefilled message does not count as changed.
  EditBuffer& b = setup_.buffer;
  fields_.fromName = charset::Utf8Prefix(b.fromName, FieldLimit(EditField::FromName));
  fields_.toName = charset::Utf8Prefix(b.toName, FieldLimit(EditField::ToName));
  fields_.subject = charset::Utf8Prefix(b.subject, FieldLimit(EditField::Subject));
  fields_.fromAddress = charset::Utf8Prefix(b.fromAddress, FieldLimit(EditField::FromAddress));
  fields_.toAddress = charset::Utf8Prefix(b.toAddress, FieldLimit(EditField::ToAddress));
  fields_.body = charset::Utf8Prefix(b.body, FieldLimit(EditField::Body));
  const AttributeFlags& f = setup_.flags;
  const bool net = IsNetmail();
  // Local always. Private for netmail only: many systems show a private
  // message in an echo to its addressee alone, so an echo reply would vanish
  // for everybody else (a changed message keeps its own flag). The rest from
  // the flags the command handed in.
  const std::vector<std::pair<int, bool>> initial = {
      {id::kPvt, net || f.isPrivate},         {id::kLoc, true},     {id::kCrs, f.crash},          {id::kHld, f.hold},
      {id::kFla, f.fileAttached}, {id::kFrq, f.fileRequest}, {id::kKls, f.killSent}, {id::kRcv, f.received},
      {id::kSnt, f.sent},       {id::kDfs, f.deleteFileSent}, {id::kImm, f.immediate}, {id::kDir, f.direct},
  };
  for (const CheckBoxInfo& info : EditorCheckBoxes()) {
    // Outside netmail these boxes do not exist at all, rather than being unticked: Has and Checked
    // answer false for them and Click ignores them.
    if (info.netmailOnly && !net) continue;
    const auto it = std::find_if(initial.begin(), initial.end(), [&](const auto& p) { return p.first == info.id; });
    // The iterator is used without a test for the end, so every id of EditorCheckBoxes must occur
    // in the list above.
    boxes_.emplace_back(info.id, it->second);
  }
}

// The reference points into fields_, so its text changes with the next Edit or Import of that
// field. A caller that needs the old text must copy it first.
const std::string& EditorSession::Text(EditField field) const {
  switch (field) {
    case EditField::FromName: return fields_.fromName;
    case EditField::ToName: return fields_.toName;
    case EditField::Subject: return fields_.subject;
    case EditField::FromAddress: return fields_.fromAddress;
    case EditField::ToAddress: return fields_.toAddress;
    case EditField::Body: return fields_.body;
  }
  return fields_.body;
}

// A session without a target counts as not netmail, so the constructor gives it no netmail-only
// boxes.
bool EditorSession::IsNetmail() const {
  return setup_.target != nullptr && setup_.target->MailType == areas::kNetmail;
}

// boxes_ holds only ids and states, so the labels come from the shared table, filtered by what
// this session has.
std::vector<CheckBoxInfo> EditorSession::CheckBoxes() const {
  std::vector<CheckBoxInfo> shown;
  for (const CheckBoxInfo& info : EditorCheckBoxes()) {
    if (Has(info.id)) shown.push_back(info);
  }
  return shown;
}

bool EditorSession::Has(int id) const {
  return std::any_of(boxes_.begin(), boxes_.end(), [id](const auto& p) { return p.first == id; });
}

bool EditorSession::Checked(int id) const {
  const auto it = std::find_if(boxes_.begin(), boxes_.end(), [id](const auto& p) { return p.first == id; });
  return it != boxes_.end() && it->second;
}

// There is no test for the end: the caller must know that the box exists. Click makes sure of the
// clicked id with Has, and the boxes its rules touch are all netmail-only, so where one of them
// exists the others do too.
bool& EditorSession::Box(int id) {
  return std::find_if(boxes_.begin(), boxes_.end(), [id](const auto& p) { return p.first == id; })->second;
}

std::string EditorSession::AreaName() const {
  if (setup_.target == nullptr) return {};
  return charset::TextToUtf8(setup_.target->AreaName, setup_.defaultCharset);
}

// Without a target only the label is shown. The conversion is for display; the area keeps its line
// in the default character set.
std::string EditorSession::OriginText() const {
  const std::string line = setup_.target == nullptr ? "" : setup_.target->OriginLine;
  return "Origin : " + charset::TextToUtf8(line, setup_.defaultCharset);
}

MessageBoxAnswer EditorSession::Message(const std::string& text, const std::string& caption,
                                        MessageBoxButtons buttons, MessageBoxIcon icon) {
  return platform::ShowMessageBox(setup_.owner, text, caption, buttons, icon);
}

// --- Edits and check boxes ----------------------------------------------------------

void EditorSession::Edit(EditField field, const std::string& text) {
  // The cut falls between characters, never inside a UTF-8 sequence: a name of 40 characters keeps
  // its first 35, however many bytes they take.
  std::string cut = charset::Utf8Prefix(text, FieldLimit(field));
  switch (field) {
    case EditField::FromName: fields_.fromName = std::move(cut); break;
    case EditField::ToName: fields_.toName = std::move(cut); break;
    case EditField::Subject: fields_.subject = std::move(cut); break;
    case EditField::FromAddress: fields_.fromAddress = std::move(cut); break;
    case EditField::ToAddress: fields_.toAddress = std::move(cut); break;
    case EditField::Body: fields_.body = std::move(cut); break;
  }
  // The subject is not watched: a new subject alone is no reason to ask.
  if (field != EditField::Subject) changed_ = true;
}

// The box is toggled first and the rules then look at the new state. Between file attach and file
// request the box just clicked wins: ticking one while the other is ticked shows the error and
// clears the other.
void EditorSession::Click(int id) {
  if (!Has(id)) return;
  bool& clicked = Box(id);
  clicked = !clicked;
  constexpr const char* kAttachAndRequest = "You can not make a file attach\r\nand a file request at the same time";
  if (id == id::kFla) {
    if (Box(id::kFrq) && Box(id::kFla)) {
      Message(kAttachAndRequest, "Error", MessageBoxButtons::Ok, MessageBoxIcon::Stop);
      Box(id::kFrq) = false;
    }
    // The file is asked for only when the box was just ticked, not when it was cleared. Cancelling
    // the dialog leaves the box ticked and the subject as it is.
    if (Box(id::kFla)) {
      // The subject of a file attach names the file to send.
      const std::optional<std::string> file = ports_.files.OpenFileName("File to attach");
      if (file && !file->empty()) {
        // A path of 79 characters still fits and one of 80 is refused. It is not cut to fit,
        // because a shortened path would name a different file.
        if (charset::Utf8Length(*file) > FieldLimit(EditField::Subject)) {
          Message("The name of the file is longer than " + std::to_string(FieldLimit(EditField::Subject)) +
                      " characters:\r\n" + *file + "\r\nMove it to a shorter path and attach it again.",
                  "Error", MessageBoxButtons::Ok, MessageBoxIcon::Stop);
          Box(id::kFla) = false;
        } else {
          // Set directly instead of through Edit: the length is already checked, and a subject
          // would not mark the message as changed anyway.
          fields_.subject = *file;
        }
      }
    }
  } else if (id == id::kFrq) {
    if (Box(id::kFrq) && Box(id::kFla)) {
      Message(kAttachAndRequest, "Error", MessageBoxButtons::Ok, MessageBoxIcon::Stop);
      Box(id::kFla) = false;
    }
  } else if (id == id::kDfs) {
    // Only ticking the box can be refused; clearing it passes, since the first half of the test is
    // then false.
    if (Box(id::kDfs) && !Box(id::kFla)) {
      Message("Delete file sent\r\nIs only possible with a file attach...", "Error", MessageBoxButtons::Ok,
              MessageBoxIcon::Stop);
      Box(id::kDfs) = false;
    }
  }
}

// --- Save and Cancel --------------------------------------------------------------

bool EditorSession::HasToName() const { return !fields_.toName.empty() && fields_.toName[0] != ' '; }

// The changed mark is cleared even when the text was thrown away, so after closing Changed() says
// nothing about the outcome. Saved() tells whether a message was stored.
void EditorSession::Close() {
  changed_ = false;
  closed_ = true;
}

void EditorSession::Save() {
  // A name that begins with a space counts as missing too, so " Jan" is refused just like an empty
  // field.
  if (!HasToName()) {
    Message(kNoToName, "error", MessageBoxButtons::Ok, MessageBoxIcon::Stop);
    return;
  }
  if (!Store()) return;  // the box said why; the text stays for another try
  Close();
}

void EditorSession::Cancel() {
  if (!changed_) {
    Close();
    return;
  }
  const MessageBoxAnswer answer = Message("Message is Changed!!\r\nSave it First??", "Exiting Editor WRMR ..",
                                          MessageBoxButtons::YesNo, MessageBoxIcon::Stop);
  // Every answer but Yes drops the text and closes.
  if (answer != MessageBoxAnswer::Yes) {
    Close();
    return;
  }
  if (!HasToName()) {
    // Nothing is stored, and nothing typed is thrown away either: the editor
    // stays open on the text, as after "&Save" without an addressee.
    Message(std::string(kNoToName) + "\r\nMessage will not be saved", "error", MessageBoxButtons::Ok,
            MessageBoxIcon::Stop);
    return;
  }
  if (!Store()) return;
  Close();
}

// The checks run in a fixed order: mail type, addresses, open base, characters, and only then
// SaveMessage. Each failure returns before the outcome members are set and leaves fields_
// untouched, so the user can correct the text and save again.
bool EditorSession::Store() {
  areas::AreaEntry* area = setup_.target;
  // A missing target is given kind 0 and must be turned away by the test below, because *area is
  // read further down. No valid mail type may therefore have the value 0.
  const std::int16_t kind = area == nullptr ? 0 : area->MailType;
  if (kind != areas::kEchoMail && kind != areas::kLocalMail && kind != areas::kNetmail) {
    Message("The mail type of this area is not set (echomail, local or netmail).\r\n"
            "Choose one in the configuration program; the message is not saved.",
            "Error", MessageBoxButtons::Ok, MessageBoxIcon::Stop);
    return false;
  }
  const bool net = IsNetmail();
  Draft draft;
  AttributeFlags& f = draft.flags;
  f.isPrivate = Checked(id::kPvt);
  f.local = Checked(id::kLoc);
  f.received = Checked(id::kRcv);
  f.sent = Checked(id::kSnt);
  // Outside netmail these flags keep the defaults of a fresh Draft, as there are no boxes to read
  // them from.
  if (net) {
    f.crash = Checked(id::kCrs);
    f.immediate = Checked(id::kImm);
    f.direct = Checked(id::kDir);
    f.fileAttached = Checked(id::kFla);
    f.hold = Checked(id::kHld);
    f.killSent = Checked(id::kKls);
    f.fileRequest = Checked(id::kFrq);
    f.deleteFileSent = Checked(id::kDfs);
  }
  draft.fromName = fields_.fromName;
  draft.toName = fields_.toName;
  draft.subject = fields_.subject;
  draft.fromAddress = fields_.fromAddress;
  // Outside netmail the addressee has no address.
  draft.toAddress = net ? fields_.toAddress : " ";
  // A message that is no reply has number 0 here and gets an empty text instead of "0".
  draft.replyTo = setup_.replyTo > 0 ? wrmrdll::LONG2STR(setup_.replyTo) : "";
  draft.body = charset::WithLineEnds(fields_.body, "\r\n");

  SaveTarget target;
  target.base = setup_.base;
  target.area = *area;
  // Two sets are handed over: the one chosen for this message and the default of the settings.
  // They can differ, for instance when a reply takes over the set of the message it answers.
  target.charset = setup_.charset;
  target.recordCharset = setup_.defaultCharset;
  target.clock = setup_.clock;
  target.tzutc = setup_.tzutc;
  target.utcOffset = setup_.utcOffset;
  // This comes before the test for an open base, so an address problem is reported even when the
  // base could not be opened.
  if (const std::optional<std::string> problem = AddressProblem(draft, target)) {
    Message(*problem + "\r\nCorrect it, then save again.", "error", MessageBoxButtons::Ok, MessageBoxIcon::Stop);
    return false;
  }
  if (setup_.base == nullptr) {
    std::string text = "Unable to save message \r\nThe message base of " + AreaName() + " cannot be opened.";
    if (!setup_.openProblem.empty()) text += "\r\n" + setup_.openProblem;
    Message(text, "Error", MessageBoxButtons::Ok, MessageBoxIcon::Stop);
    return false;
  }
  if (const std::optional<EncodingProblem> problem = CheckEncodable(draft, target)) {
    std::string where = problem->field == "Text" ? "the text" : "the " + problem->field + " field";
    if (problem->line > 0) where += ", line " + std::to_string(problem->line);
    Message("The character \"" + charset::Utf8Of(problem->character) + "\" (" + CodePointText(problem->character) + ") in " +
                where + " cannot be written in the character set " + setup_.charset +
                " of this message.\r\nReplace it, then save again.",
            "error", MessageBoxButtons::Ok, MessageBoxIcon::Stop);
    return false;
  }
  // The editor's lines are as long as the user typed them (the check above
  // names lines as the user sees them); what is stored has hard line ends at
  // most 79 characters apart, as FidoNet readers expect.
  draft.body = charset::WithLineEnds(WrapLines(fields_.body, kStoredLineWidth), "\r\n");
  const SaveResult result = SaveMessage(target, draft, setup_.mode, setup_.netmailReply, setup_.answeredMsgid);
  if (!result.saved) return false;  // SaveMessage has said "Unable to save message "
  // The number and the last-read mark are set only together with saved_, so they mean something
  // only when Saved() is true.
  saved_ = true;
  savedNumber_ = result.number;
  lastReadMoved_ = result.lastReadMoved;
  return true;
}

// --- Origin and Import -------------------------------------------------------------

void EditorSession::ChooseOrigin() {
  if (IsNetmail()) {
    Message("Sorry Origin are not allowed by netmail message's", "Little fault", MessageBoxButtons::Ok,
            MessageBoxIcon::Stop);
    return;
  }
  if (setup_.target == nullptr) return;
  // Row 0 is the area's present origin and rows 1 to kOriginCount come from the settings. The
  // converted list below keeps the same order, so the row picked there is an index into raw, and
  // the stored line never makes the trip to UTF-8 and back.
  std::vector<std::string> raw = {setup_.target->OriginLine};
  for (int n = 1; n <= settings::kOriginCount; ++n) raw.push_back(settings::Read(settings::reader::Origin(n)));
  std::vector<std::string> lines;
  lines.reserve(raw.size());
  for (const std::string& line : raw) lines.push_back(charset::TextToUtf8(line, setup_.defaultCharset));
  const std::optional<OriginChoice> choice = ports_.origin.PickOrigin(lines);
  // No choice at all means the dialog was cancelled and changes nothing. A choice without a row,
  // or with one outside the list, empties the origin line.
  if (!choice) return;
  // Until the program ends; the area file is not written.
  setup_.target->OriginLine =
      choice->row && *choice->row < raw.size() ? raw[*choice->row].substr(0, kOriginLength) : std::string();
}

std::optional<std::string> ImportedText(const std::string& bytes, const std::string& fallbackCharset) {
  // Tested before any decoding. It also turns away ordinary Latin text saved as UTF-16, where
  // every second byte is zero.
  if (bytes.find('\0') != std::string::npos) return std::nullopt;
  std::string text;
  // Encoding from UTF-8 to UTF-8 serves as the validity test. Plain ASCII passes it as well, so
  // the fallback set matters only for bytes that are not valid UTF-8.
  if (charset::EncodeFromUtf8(bytes, "UTF-8").ok) {
    text = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? bytes.substr(3) : bytes;
  } else {
    text = charset::DecodeToUtf8(bytes, fallbackCharset);
  }
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A CR LF pair and a lone CR each give one line end: "a\r\n\rb" becomes "a\n\nb". The LF of a
    // pair is skipped, or each DOS line would be followed by an empty one.
    if (c == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n' || c == '\t' || static_cast<unsigned char>(c) >= 0x20) {
      // DEL lies above 0x20, so it needs its own test. The unsigned cast in the condition above
      // keeps the bytes of multibyte characters, which would be negative in a signed char and be
      // dropped.
      if (c != '\x7F') out += c;
    }
  }
  return out;
}

std::optional<std::string> EditorSession::Import(std::size_t cursor) {
  const std::optional<std::string> name = ports_.files.OpenFileName("Import");
  if (!name || name->empty()) return std::nullopt;
  const auto refuse = [this](const std::string& text) {
    Message(text, "Import", MessageBoxButtons::Ok, MessageBoxIcon::Exclamation);
    return std::nullopt;
  };
  platform::File file;
  std::uint64_t size = 0;
  // Each step runs only if the one before succeeded, so status keeps the first failure and the box
  // further down reports that one.
  platform::DosStatus status = file.Open(*name, platform::OpenMode::ReadOnly);
  if (status == platform::kDosOk) status = file.Size(&size);
  // The inner min keeps the unsigned subtraction from wrapping to a huge number should the body
  // already be at or over its limit; the room is then 0.
  const std::size_t room = FieldLimit(EditField::Body) - std::min(FieldLimit(EditField::Body),
                                                                  charset::Utf8Length(fields_.body));
  const std::string tooLong = "There is room for " + std::to_string(room) + " more characters in this message.\r\n" +
                              *name + " is longer: nothing was imported.";
  if (status == platform::kDosOk && size > kLargestImport) return refuse(tooLong);
  std::string bytes;
  if (status == platform::kDosOk) status = file.ReadAll(bytes);
  if (status != platform::kDosOk) {
    return refuse("Cannot read " + *name + "\r\n" + platform::DosErrorText(status) + " (DOS error " +
                  std::to_string(status) + ")");
  }
  std::optional<std::string> text = ImportedText(bytes, setup_.defaultCharset);
  if (!text) return refuse(*name + " is not a text file (it holds NUL bytes): nothing was imported.");
  // Measured after the conversion, since bytes and characters differ: a line "ab\r\n" takes four
  // bytes in the file but three characters in the body.
  if (charset::Utf8Length(*text) > room) return refuse(tooLong);
  // The cursor counts characters while insert wants a byte offset, so the length of the prefix is
  // used: in "één" cursor 2 is byte 4, as each é takes two bytes.
  const std::size_t at = charset::Utf8Prefix(fields_.body, cursor).size();
  fields_.body.insert(at, *text);
  // The text went into the body without Edit, so the changed mark has to be set here, or Cancel
  // would drop the import without asking.
  changed_ = true;
  return text;
}

}  // namespace reader

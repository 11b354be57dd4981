// The editor window's rules as a plain object: what its fields hold and how
// much, which attribute check boxes it has and how they bind each other, when
// the text counts as changed, and what "&Save", "&Cancel", "O&rigin" and
// "&Import" do. The Qt window (reader/ui/editor_window) shows a session and
// hands it every edit, click and button; the Writer (writer.h) prepares the
// session for each command and reads back whether a message was stored.
//
// Texts are UTF-8; the body uses "\n" between lines as the edit control does.
// The message is stored in the character set chosen for it (CHRS of the
// answered message, else the default): a character that set cannot hold is
// named to the user before anything is stored, and the editor stays open.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "msgbase/common/date_time.h"
#include "msgbase/message_base.h"
#include "platform/message_box.h"
#include "reader/core/composition.h"
#include "reader/core/reader_state.h"
#include "reader/core/writing_ports.h"
#include "shared/area_table.h"

namespace reader {

enum class EditField { FromName, ToName, Subject, FromAddress, ToAddress, Body };

// The most characters each field takes. A name and the subject are stored in
// fields of 36 and 80 bytes with their NUL, so the edits stop one short of that
// rather than cut what the user typed when the message is stored.
std::size_t FieldLimit(EditField field);

// What the editor is filled from (and, when it is opened again after an
// unsaved cancel, filled from once more).
struct EditBuffer {
  std::string fromName;
  std::string body;  // "\n" between lines
  std::string toName;
  std::string subject;
  std::string fromAddress;
  std::string toAddress;
};

// Where the editor's cursor starts: a field, and in the body, above or below
// the text (a reply starts below its greeting and quote).
struct EditorStart {
  EditField field = EditField::Body;
  bool atEnd = false;
};

struct CheckBoxInfo {
  int id;
  const char* text;
  bool netmailOnly;
};
// The attribute check boxes in their order along the bottom of the editor.
const std::vector<CheckBoxInfo>& EditorCheckBoxes();

// Everything a session needs to know about the message being written.
struct EditorSetup {
  EditBuffer buffer;
  EditorStart start;
  AttributeFlags flags;            // the check boxes start from these
  std::string messageNumber;       // the "MsgNr :" text
  areas::AreaEntry* target = nullptr;   // the area written into; its OriginLine can change
  msgbase::MessageBase* base = nullptr; // its open base, or none when it could not be opened
  std::string openProblem;              // why it could not be opened, in words
  SaveMode mode = SaveMode::NewOrChanged;
  bool netmailReply = false;
  msgbase::MessageNumber replyTo = 0;  // the message a reply answers (0: not a reply)
  std::string answeredMsgid;       // its MSGID value, for the REPLY kludge
  std::string charset;             // iconv name of the set the message is stored in
  std::string defaultCharset;      // the settings' set: area file texts, origins, imported files
  std::function<msgbase::DateTime()> clock;
  bool tzutc = true;                                    // a TZUTC kludge on what is saved
  std::function<int(const msgbase::DateTime&)> utcOffset;  // the system's zone rules when empty
  platform::WindowHandle owner = nullptr;
};

struct EditorSessionPorts {
  OriginDialog& origin;
  FileOpenDialog& files;
};

class EditorSession {
 public:
  EditorSession(EditorSetup setup, EditorSessionPorts ports);

  // --- What the window shows ---
  static constexpr const char* kCaption = "Wrenmoor (Editor)";
  const std::string& Text(EditField field) const;
  bool IsNetmail() const;
  // The check boxes this target has (the netmail-only ones for netmail only).
  std::vector<CheckBoxInfo> CheckBoxes() const;
  bool Has(int id) const;
  bool Checked(int id) const;
  std::string AreaName() const;               // static 140
  const std::string& MessageNumber() const { return setup_.messageNumber; }  // static 241
  const EditorStart& Start() const { return setup_.start; }
  std::string OriginText() const;             // static 370: "Origin : " + the origin line

  // --- What the user does ---
  // The user changed a field (the window passes the whole new text). A text
  // over the field's limit is cut. Any field but the subject marks the
  // message as changed.
  void Edit(EditField field, const std::string& text);
  // The user clicked check box `id` (it toggles, then its rules apply).
  void Click(int id);
  // "&Save": stores the message and closes, or says why not and stays open.
  void Save();
  // "&Cancel" or closing the window.
  void Cancel();
  // "O&rigin": the origin dialog (not for netmail).
  void ChooseOrigin();
  // "&Import": asks for a text file and puts its text into the body at
  // character `cursor`. Answers the text put in (the window inserts the same at
  // its cursor), or nothing: cancelled, or refused with a box saying why (not
  // a text file, or more than the body has room for).
  std::optional<std::string> Import(std::size_t cursor);

  // --- The outcome ---
  bool Changed() const { return changed_; }
  bool Closed() const { return closed_; }
  bool Saved() const { return saved_; }
  msgbase::MessageNumber SavedNumber() const { return savedNumber_; }
  bool LastReadMoved() const { return lastReadMoved_; }

 private:
  bool& Box(int id);
  platform::MessageBoxAnswer Message(const std::string& text, const std::string& caption,
                                     platform::MessageBoxButtons buttons, platform::MessageBoxIcon icon);
  bool HasToName() const;
  void RefuseEmptyTo(const std::string& text);
  // Collect and hand over: the fields and check boxes into a draft, stored
  // through SaveMessage. False (with a box) when nothing was stored.
  bool Store();
  void Close();

  EditorSetup setup_;
  EditorSessionPorts ports_;
  EditBuffer fields_;
  std::vector<std::pair<int, bool>> boxes_;
  bool changed_ = false;
  bool closed_ = false;
  bool saved_ = false;
  msgbase::MessageNumber savedNumber_ = 0;
  bool lastReadMoved_ = false;
};

// A file's bytes as text for the editor: UTF-8 when they are valid UTF-8 (a
// byte-order mark dropped), else decoded from `fallbackCharset`; line ends
// made "\n"; control characters other than tab and line end left out (a
// Ctrl-A at a line's start would turn the line into a kludge). Nothing when the
// bytes hold a NUL (not a text file).
std::optional<std::string> ImportedText(const std::string& bytes, const std::string& fallbackCharset);


}  // namespace reader

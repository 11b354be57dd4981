// The five setup dialogs as data and one controller for them all: each dialog
// reads its keys from WRMR.ini afresh when it opens, shows them cut to its edit
// limits, checks every edit when confirmed and then writes every key back,
// empty ones included.
//
//   dialog        resource       edits (id: key, characters)
//   Main Setup    "MAIN"         101 Name 40, 102 SoundPath 80, 103 WRMRpath 179;
//                                the Charset (104) and DateFormat (106) choices; the TzUtc check
//                                box (105)
//   Origin lines  "ORIGINLINES"  101-108 Origin1-Origin8, 78 each
//   Reply text    "REPLYTXT"     101 Reply 78
//   Forward text  "FWDMSG"       101-104 Line1-Line4, 78 each
//   Tosser        "TOSSER"       101 Directory 78, 102 Tosparam 78
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "shared/settings.h"

namespace config {

enum class FormId { MainSetup, OriginLines, ReplyText, ForwardText, Tosser };

struct FormField {
  int controlId;
  std::string label;       // shown above the edit; empty for none
  settings::Setting read;  // key, this program's default and buffer
  settings::Key write;     // the spelling written back
  std::size_t maxLength;   // characters the edit takes
  // A command line the reader runs (the tosser's): refused at OK when it
  // cannot be split into words as a shell would (commandline::SplitWords).
  bool commandLine = false;
};

// A value picked from a list (the Main Setup's character set and date format).
struct FormChoice {
  int controlId;
  std::string label;
  settings::Setting read;
  std::vector<std::string> options;
};

// A Yes/No switch (the Main Setup's time zone kludge, the quote's initials):
// read as the reader reads it (settings::ReadSwitch); written back as "Yes" or
// "No".
struct FormCheck {
  int controlId;
  std::string label;
  settings::Setting read;
};

struct FormLayout {
  FormId id;
  std::string resourceName;
  std::string caption;
  std::vector<FormField> fields;
  std::vector<FormChoice> choices;
  std::vector<FormCheck> checks;
  std::string note;        // a static text under the edits; empty for none
  std::string okText;
  std::string cancelText;  // empty: the dialog has only its OK button
};

const FormLayout& Form(FormId id);

// The character sets a message without a CHRS kludge can be read in.
const std::vector<std::string>& CharsetOptions();
// The date formats offered: the desktop locale's, patterns, and "Classic" (the
// reader's old texts: DD/MM/YY in the header, M-D-YYYY on the clock).
const std::vector<std::string>& DateFormatOptions();

inline constexpr const char* kInvalidCharacterText = "Invalid character in name";
inline constexpr const char* kInvalidCharacterCaption = "Data error";
inline constexpr const char* kWriteErrorCaption = "WRMR Setup 0.01";
inline constexpr const char* kCommandLineCaption = "Your Tosser";

class SetupForm {
 public:
  // Reads the form's keys from WRMR.ini now.
  explicit SetupForm(FormId id);

  const FormLayout& Layout() const { return *layout_; }
  // One UTF-8 text per edit, in the order of Layout().fields, already cut to the
  // edit's limit; the dialog writes the edits' texts back here before Confirm.
  std::vector<std::string>& Values() { return values_; }
  const std::vector<std::string>& Values() const { return values_; }
  // The chosen option of Layout().choices[i].
  std::string& Choice(std::size_t i = 0) { return choices_.at(i); }
  // One state per Layout().checks, in their order.
  std::vector<bool>& Checks() { return checks_; }
  const std::vector<bool>& Checks() const { return checks_; }
  // Layout().choices[i]'s options, with a value read from the file that is none
  // of them (spelled otherwise, or a value of its own) kept as the first entry,
  // so that confirming the dialog never changes it behind the user's back.
  std::vector<std::string> ChoiceOptions(std::size_t i = 0) const;

  // OK was pressed: true when every key was written and the dialog may close.
  // Each value is cut to its limit, then every edit is checked: at the first
  // one holding a character below code 32 in its first 55 characters the
  // "Invalid character in name" box is shown, BadField() names it (the dialog
  // selects that edit's whole text and focuses it) and nothing is written.
  // When WRMR.ini cannot be written the user is told so, rather than finding
  // the setup gone later; the dialog stays open then too.
  bool Confirm(platform::WindowHandle owner);
  std::optional<std::size_t> BadField() const { return badField_; }

 private:
  const FormLayout* layout_;
  std::vector<std::string> values_;
  std::vector<std::string> choices_;
  std::vector<std::string> readChoices_;
  std::vector<bool> checks_;
  std::optional<std::size_t> badField_;
};

}  // namespace config

/*
 * Describes the setup dialogs as tables of controls and drives them through one controller. Form()
 * builds the tables on its first call and returns references that stay good until the program
 * ends; a SetupForm points at one table and pairs its own vectors with it by index. The
 * constructor reads the settings, the dialog edits the values, and Confirm() checks every edit
 * before it writes the first key, so a refused edit leaves the settings as they were.
 */
#include "shared/charset.h"
#include "config/core/setup_form.h"

#include <algorithm>

#include "config/core/text_checks.h"
#include "platform/dos_path.h"
#include "platform/profile.h"
#include "platform/user_dirs.h"
#include "shared/command_line.h"
#include "util/wrmrdll.h"

namespace config {
namespace {

namespace cfg = settings::config;

constexpr std::size_t kOriginLength = 78;
constexpr std::size_t kTemplateLength = 78;

// Reading and writing take separate keys here, unlike ForwardFields(), which writes each line back
// under the key it was read with.
std::vector<FormField> OriginFields() {
  std::vector<FormField> fields;
  for (int n = 1; n <= settings::kOriginCount; ++n) {
    fields.push_back({100 + n, "", cfg::Origin(n), cfg::OriginWrite(n), kOriginLength});
  }
  return fields;
}

std::vector<FormField> ForwardFields() {
  std::vector<FormField> fields;
  for (int n = 1; n <= settings::kForwardLineCount; ++n) {
    const settings::Setting line = cfg::ForwardLine(n);
    fields.push_back({100 + n, "Line " + std::to_string(n), line, line.key, kTemplateLength});
  }
  return fields;
}

// The pushes must follow the order of FormId, because Form() uses the enum's value as the index:
// Tosser is 4, so its layout has to be the fifth one pushed.
std::vector<FormLayout> BuildForms() {
  std::vector<FormLayout> forms;
  // The system directory field takes what the reader reads (179 characters):
  // a Linux path is easily longer than 40, and confirming this dialog, which
  // shows at every start, must not cut the reader's path to AREAFS.FW.
  forms.push_back({FormId::MainSetup, "MAIN", "Main Setup",
                   {{101, "Your Name", cfg::Name, cfg::Name.key, 40},
                    {102, "Sound Path", cfg::SoundPath, cfg::SoundPathWrite, 80},
                    {103, "Path where Wrenmoor is stored ", cfg::WRMRpath, cfg::WRMRpath.key, 179}},
                   {FormChoice{104, "Character set of messages without a CHRS line", cfg::Charset, CharsetOptions()},
                    FormChoice{106, "Dates in the reader's header, lists and clock", cfg::DateFormat,
                               DateFormatOptions()}},
                   {{105, "&Time zone (TZUTC) on messages written", cfg::TzUtc}},
                   "", "&Ok", ""});
  forms.push_back({FormId::OriginLines, "ORIGINLINES", "Give up to 8 originlines", OriginFields(), {},
                   {}, "", "&Ok", "&Cancel"});
  forms.push_back({FormId::ReplyText, "REPLYTXT", "Reply Text",
                   {{101, "", cfg::Reply, cfg::Reply.key, kTemplateLength}}, {},
                   {{102, "Quote with the author's &initials ( MV> ) instead of \"> \"", cfg::QuoteInitials}},
                   "See help For more information  on the parameters", "&Ok", "&cancel"});
  forms.push_back({FormId::ForwardText, "FWDMSG", "Forwarding message text", ForwardFields(), {}, {},
                   "", "&ok", "&Cancel"});
  forms.push_back({FormId::Tosser, "TOSSER", "Your Tosser",
                   {{101, "Directory to your tosser", cfg::TossDirectory, cfg::TossDirectory.key, 78},
                    {102, "Your tosser's command line with its parameters, for example : crashmail TOSS SCAN",
                     cfg::Tosparam, cfg::Tosparam.key, 78, true}},
                   {}, {}, "", "&Ok", ""});
  return forms;
}

}  // namespace

const std::vector<std::string>& CharsetOptions() {
  static const std::vector<std::string> options = {"CP437",  "CP850",  "CP866", "CP1252",
                                                   "LATIN-1", "KOI8-R", "UTF-8"};
  return options;
}

const std::vector<std::string>& DateFormatOptions() {
  static const std::vector<std::string> options = {"Locale",     "DD-MM-YYYY", "DD.MM.YYYY", "DD/MM/YY",
                                                   "MM/DD/YYYY", "YYYY-MM-DD", "Classic"};
  return options;
}

const FormLayout& Form(FormId id) {
  static const std::vector<FormLayout> forms = BuildForms();
  // at() throws for an id beyond the tables instead of reading past them.
  return forms.at(static_cast<std::size_t>(id));
}

// Fills the vectors in the layout's order, since the other methods match them to it by index
// alone.
SetupForm::SetupForm(FormId id) : layout_(&Form(id)) {
  for (const FormField& field : layout_->fields) {
    values_.push_back(charset::Utf8Prefix(settings::Read(field.read), field.maxLength));
  }
  for (const FormCheck& check : layout_->checks) {
    checks_.push_back(settings::ReadSwitch(check.read));
  }
  for (const FormChoice& choice : layout_->choices) {
    // The text as read stays in readChoices_ while choices_ holds what is shown: "cp437" in the
    // file stays so here, but choices_ becomes "CP437". An empty setting matches no option and
    // stays empty.
    readChoices_.push_back(settings::Read(choice.read));
    choices_.push_back(readChoices_.back());
    // A known value spelled in another case is shown (and written) as listed.
    for (const std::string& option : choice.options) {
      if (platform::EqualIgnoringCase(option, readChoices_.back())) choices_.back() = option;
    }
  }
}

std::vector<std::string> SetupForm::ChoiceOptions(std::size_t i) const {
  std::vector<std::string> options = layout_->choices.at(i).options;
  // Looks for the shown choice, not the text as read, so "cp437" adds no second entry beside
  // "CP437". A value such as "CP1251" is not listed and goes in front.
  if (!readChoices_[i].empty() && std::find(options.begin(), options.end(), choices_[i]) == options.end()) {
    options.insert(options.begin(), readChoices_[i]);
  }
  return options;
}

bool SetupForm::Confirm(platform::WindowHandle owner) {
  // Forgets the edit named by an earlier attempt; after a failed write BadField() is therefore
  // empty.
  badField_.reset();
  for (std::size_t i = 0; i < values_.size(); ++i) {
    values_[i] = charset::Utf8Prefix(values_[i], layout_->fields[i].maxLength);
    // Tests whether a position came back, not its value: a control character at position 0 is
    // refused too.
    if (FirstControlCharacter(values_[i])) {
      badField_ = i;
      platform::ShowMessageBox(owner, kInvalidCharacterText, kInvalidCharacterCaption,
                               platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Exclamation);
      return false;
    }
    std::string why;
    // The flag is tested first, so ordinary fields are not split into words.
    if (layout_->fields[i].commandLine && !commandline::SplitWords(values_[i], platform::HomeDirectory(), &why)) {
      badField_ = i;
      platform::ShowMessageBox(owner,
                               "The reader cannot run this command line as it stands: " + why +
                                   ".\r\nIt starts the tosser without a shell; for what a shell does, write the "
                                   "command as one: sh -c '...'",
                               kCommandLineCaption, platform::MessageBoxButtons::Ok,
                               platform::MessageBoxIcon::Exclamation);
      return false;
    }
  }
  bool written = true;
  for (std::size_t i = 0; i < values_.size(); ++i) {
    // Write() stands before && so that it runs even after a failure; with the operands swapped,
    // one failed key would keep all later ones from being tried.
    written = settings::Write(layout_->fields[i].write, values_[i]) && written;
  }
  for (std::size_t i = 0; i < layout_->choices.size(); ++i) {
    // An empty choice is skipped, whereas an empty edit is written.
    if (!choices_[i].empty()) written = settings::Write(layout_->choices[i].read.key, choices_[i]) && written;
  }
  // Checks() hands out the vector itself, so its length is tested here as well.
  for (std::size_t i = 0; i < layout_->checks.size() && i < checks_.size(); ++i) {
    written = settings::Write(layout_->checks[i].read.key, checks_[i] ? "Yes" : "No") && written;
  }
  if (!written) {
    platform::ShowMessageBox(owner,
                             "The settings could not be written to " +
                                 platform::ProfileFilePath(settings::kFileName) + ".",
                             kWriteErrorCaption, platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Stop);
  }
  // On false, keys whose Write() succeeded stay written; nothing is rolled back.
  return written;
}

}  // namespace config

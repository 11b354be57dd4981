/*
 * Keeps the reader's fonts and menu switches in step between the shared ReaderState, the stored
 * settings and the window. A change made by the user goes into the state first, is then stored,
 * and the view is told last, from the state's new value. Start-up only fills the state and the
 * view: LoadFonts takes the fonts from their records, and SetSwitches sets check marks without
 * writing a setting.
 */
#include "reader/core/fonts_and_switches.h"

#include <optional>

#include "reader/core/command_numbers.h"
#include "reader/core/font_file.h"
#include "shared/settings.h"

namespace reader {

// Font.DAT holds no colours, so both must already be in the state when this runs.
void FontsAndSwitches::LoadFonts() {
  s_.headerFont = ReadFontRecord(kHeaderFontRecord);
  view_.ApplyFont(FontRole::Header, s_.headerFont, s_.headerColour);
  s_.bodyFont = ReadFontRecord(kBodyFontRecord);
  view_.ApplyFont(FontRole::Body, s_.bodyFont, s_.bodyColour);
}

void FontsAndSwitches::ChooseFont(FontRole role) {
  const bool header = role == FontRole::Header;
  // References into the state: assigning the choice below changes the reader's own font and
  // colour, while a cancelled dialog leaves both untouched.
  LogFont& font = header ? s_.headerFont : s_.bodyFont;
  std::uint32_t& colour = header ? s_.headerColour : s_.bodyColour;
  const std::optional<FontChoice> choice = dialogs_.ChooseFont(role, font, colour);
  if (!choice) return;
  font = choice->font;
  colour = choice->colour;
  WriteFontRecord(header ? kHeaderFontRecord : kBodyFontRecord, font);
  view_.ApplyFont(role, font, colour);
  if (!header) view_.ResetBodyScroll();
  screen_.Redraw();
}

void FontsAndSwitches::SetSwitches(bool soundOn, bool tossingOn) {
  s_.soundOn = soundOn;
  view_.SetMenuCheck(command::kSound, s_.soundOn);
  s_.tossingOn = tossingOn;
  view_.SetMenuCheck(command::kTossing, s_.tossingOn);
  // These three flags are no parameters: they must be in the state before this call, or the menu
  // shows their old values.
  view_.SetMenuCheck(command::kArrivalNotice, s_.arrivalNotice);
  view_.SetMenuCheck(command::kArrivalSound, s_.arrivalSound);
  view_.SetMenuCheck(command::kNewMailFirst, s_.newMailFirst);
}

void FontsAndSwitches::ToggleSound() {
  s_.soundOn = !s_.soundOn;
  (void)settings::Write(settings::reader::Sound.key, s_.soundOn ? "On" : "Off");
  view_.SetMenuCheck(command::kSound, s_.soundOn);
}

void FontsAndSwitches::ToggleTossing() {
  s_.tossingOn = !s_.tossingOn;
  (void)settings::Write(settings::reader::Alr.key, s_.tossingOn ? "On" : "Off");
  view_.SetMenuCheck(command::kTossing, s_.tossingOn);
}

namespace {

// A Yes/No switch of the menu: flipped, written, its check mark set.
void Toggle(bool& flag, const settings::Setting& setting, int command, ReaderView& view) {
  // The flag is a reference into the state. Sound and Tossing store On/Off instead of Yes/No, so
  // they do not come through here.
  flag = !flag;
  (void)settings::Write(setting.key, flag ? "Yes" : "No");  // the switch holds until the program ends all the same
  view.SetMenuCheck(command, flag);
}

}  // namespace

void FontsAndSwitches::ToggleArrivalNotice() {
  Toggle(s_.arrivalNotice, settings::reader::ArrivalNotice, command::kArrivalNotice, view_);
}

void FontsAndSwitches::ToggleArrivalSound() {
  Toggle(s_.arrivalSound, settings::reader::ArrivalSound, command::kArrivalSound, view_);
}

void FontsAndSwitches::ToggleNewMailFirst() {
  Toggle(s_.newMailFirst, settings::reader::NewMailFirst, command::kNewMailFirst, view_);
}

}  // namespace reader

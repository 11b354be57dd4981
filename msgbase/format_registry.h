// The registry of message base formats. Each format folder describes itself in
// one MessageBaseFormat (its <format>_format.cpp): the letter of its area ids,
// its style number in AREAFS.FW, the texts the programs show for it, how its
// area id is built and read, and its factory. The build lists the folders
// (WRMR_MSGBASE_FORMATS) and registers their descriptions; nothing outside a
// format's folder switches on a format. A sixth format is one folder and one
// word in that list.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "msgbase/message_base.h"
#include "shared/area_record.h"

namespace msgbase {

struct MessageBaseFormat;

// What an area id says: its format, the board of a format that keeps several
// areas in one base (Hudson, Ezycom), and the location the format's SetBasePath
// takes (the id without its letter).
struct AreaLocation {
  const MessageBaseFormat* format = nullptr;
  std::uint16_t board = 0;  // 0 for formats without boards, or a board the id does not give
  std::string location;
  std::string directory;    // the base's directory (its own board-less part)
};

struct MessageBaseFormat {
  char letter;          // first letter of its area ids, upper case
  std::uint8_t style;   // MsgbaseStyle of its area records
  const char* name;     // "JAM", "*.MSG" …
  const char* idForm;   // how an area id of it is written: "J<dir>/<base>"

  // Texts the programs show for it.
  const char* captionLabel;    // the reader's area caption: "[ JAM ]  "
  const char* greetingLabel;   // @Astyl in a reply greeting: "[Jam]"
  const char* forwardLabel;    // @Astyl in a forward's header: "[JAM]"
  const char* scanLabel;       // the new-mail scan's "Type :": "Jam"
  const char* boardLabelShown;    // the area editor's label over the board field for a record shown
  const char* boardLabelClicked;  // … after the user picks the style
  std::uint16_t boardCount;       // boards 1 to boardCount; 0: the format has none

  // The area id of a record of this style.
  std::string (*buildAreaId)(const areas::AreaRecord& record);
  // What the location part of an area id says.
  AreaLocation (*parseLocation)(const std::string& location);
  // Why a record of this style cannot name a base (no base name, a board out of
  // range …), before any file is looked at; nothing when it can.
  std::optional<std::string> (*recordProblem)(const areas::AreaRecord& record);
  // The file whose presence BaseExists looks for, as the record names it, for
  // telling the user what is missing; a name ending in a separator is a directory.
  std::string (*baseFileName)(const areas::AreaRecord& record);
  std::unique_ptr<MessageBase> (*create)();
  // The format's own status codes in words; the bases it creates answer the same
  // texts through MessageBase::StatusText.
  std::span<const StatusTextEntry> (*statusTexts)();
};

// Every format of this build, in the order of their style numbers.
const std::vector<const MessageBaseFormat*>& RegisteredFormats();
// The format of an area id's letter (either case), or of a style; none when unknown.
const MessageBaseFormat* FormatByLetter(char letter);
const MessageBaseFormat* FormatByStyle(int style);

// Adds a format for as long as the object lives (a test's own format); the
// letter and style must be new.
class ScopedFormatRegistration {
 public:
  explicit ScopedFormatRegistration(const MessageBaseFormat& format);
  ~ScopedFormatRegistration();
  ScopedFormatRegistration(const ScopedFormatRegistration&) = delete;
  ScopedFormatRegistration& operator=(const ScopedFormatRegistration&) = delete;

 private:
  const MessageBaseFormat* format_;
};

}  // namespace msgbase

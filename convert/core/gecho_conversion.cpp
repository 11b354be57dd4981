/*
 * Turns a GEcho setup into area records, handed out one per call of Next. Open must succeed first:
 * it keeps the whole SETUP.GE block in setup_, from which the later steps take directories and
 * addresses. Next first yields the four special mail directories, then opens the area file and its
 * index once, and from there follows the index positions to the area records. A Failure ends the
 * walk with a message and an exit code, while an area that is not to be converted is passed over.
 */
#include "convert/core/gecho_conversion.h"

#include <array>

#include "convert/core/controls.h"

namespace convert {

ConverterProfile GEchoProfile() {
  ConverterProfile profile;
  profile.programName = "GE2WRMR";
  profile.environmentVariable = "GE";
  profile.pathDialogText = "Where did you store your GEcho";
  profile.requiredFiles = {"Setup.ge"};
  profile.notFoundText = "Setup.ge not found";
  profile.iconName = "icon_1";
  return profile;
}

namespace {

using namespace gecho;

// GEcho's three special mail directories follow its netmail directory as
// records 1 to 4, each a *.MSG netmail area.
struct SpecialMailArea {
  // Offset of the directory text inside SETUP.GE, not an index: SpecialArea passes it straight to
  // setup_.Text.
  std::size_t directory;
  const char* progressName;
  const char* areaName;
  const char* description;
  bool pointInAka;  // only the netmail area carries the point of the main address
};
constexpr std::array<SpecialMailArea, 4> kSpecialAreas = {{
    {kNetmailDirectory, "Netmail", "Netmail", "Gecho Netmail Area ", true},
    {kReceivedDirectory, "RCVDMAIL", "RCVDmail", "Gecho RCVDmail Area ", false},
    {kSentDirectory, "SENDMAIL", "SENDmail", "Gecho SENDmail Area ", false},
    {kBadMailDirectory, "BADMAIL", "BadEchomail", "Gecho Bad Echo Area ", false},
}};

// Kinds outside 0 to 4 take over `previous`, so the result depends on the order of the records:
// after a local area (kind 2), a record of kind 9 is local too.
std::int16_t MailTypeOfKind(std::uint8_t kind, std::int16_t previous) {
  switch (kind) {
    case 0: return areas::kEchoMail;
    case 2: return areas::kLocalMail;
    case 1:
    case 3:
    case 4: return areas::kNetmail;
    default: return previous;
  }
}

// "C:\JAM\FIDO" is the directory "C:\JAM\" and the base name "FIDO".
void SplitJamPath(const std::string& path, areas::AreaRecord& record) {
  // Without a backslash the whole text is the base name and the directory stays empty. The
  // backslash itself stays with the directory, so joining both parts gives the original path
  // again.
  const std::size_t slash = path.rfind('\\');
  if (slash == std::string::npos) {
    record.Path.clear();
    record.BoardName = path;
  } else {
    record.Path = path.substr(0, slash + 1);
    record.BoardName = path.substr(slash + 1);
  }
}

}  // namespace

std::variant<std::monostate, Failure> GEchoConversion::Open(const std::string& directory, ProgressReport&) {
  directory_ = directory;
  SetupFile file;
  if (file.Open(directory_ + kSetupFile) != platform::kDosOk) return Failure{"Unable to open SETUP.GE", 255};
  std::string bytes;
  if (const platform::DosStatus status = file.ReadAt(0, kSetupSize, bytes); status != platform::kDosOk) {
    return ReadFailure(kSetupFile, status);
  }
  // ReadAt also succeeds when the file ends early, so the length needs its own test. Without it
  // SetupBlock would read the fields beyond the end as 0 or empty text, and they would pass for
  // real values.
  if (bytes.size() < kSetupSize) return Failure{"A Fatal error ocured While opening Setup.GE", 255};
  setup_ = SetupBlock(std::move(bytes));
  // The offsets used here describe revision 2 only. Another revision ends with exit code 251,
  // apart from the 255 of the other checks here.
  if (setup_.Word(kRevision) != kSupportedRevision) return Failure{"System file revision level mismatch", 251};
  return {};
}

// A small state machine over specialDone_, areaFilesOpen_ and nextEntry_. Since the area files are
// opened only after the special areas, a missing AREAFILE.GE shows up on the fifth call, when four
// records have already been handed out.
Step GEchoConversion::Next(ProgressReport& progress) {
  if (specialDone_ < kSpecialAreas.size()) return SpecialArea(specialDone_++, progress);
  if (!areaFilesOpen_) {
    if (auto opened = OpenAreaFiles(); std::holds_alternative<Failure>(opened)) return std::get<Failure>(opened);
    areaFilesOpen_ = true;
  }
  // Skipped areas keep the loop going, so the caller sees only records, failures or the end. The
  // counter moves on before the entry is read, and entries are numbered from 1 in messages.
  while (nextEntry_ < positions_.size()) {
    const std::size_t entry = nextEntry_++;
    if (std::optional<Step> step = Area(entry + 1, positions_[entry], progress)) return *step;
  }
  return EndOfAreas{};
}

Step GEchoConversion::SpecialArea(std::size_t n, ProgressReport& progress) {
  const SpecialMailArea& special = kSpecialAreas[n];
  const std::string directory = setup_.Text(special.directory, kDirectorySize);
  progress.ShowProgress(kConvertingCaption, special.progressName, DisplayText(directory));

  areas::AreaRecord record;
  record.BoardName = directory;
  record.Path = directory;
  record.AreaName = special.areaName;
  record.Description = special.description;
  record.OriginLine = " ";
  record.MailType = areas::kNetmail;
  const FidoAddress main = setup_.Address(kAddressTable);
  // With a main address of 1:2/3.4 the netmail area gets the Aka 1:2/3.4, the other three get
  // 1:2/3.
  const std::optional<std::string> aka = AkaText(main, special.pointInAka);
  if (!aka) return Failure{NotAnAkaText(std::string("Area ") + special.areaName, main), 255};
  record.Aka = *aka;
  record.MsgbaseStyle = areas::kStyleFido;
  return record;
}

std::variant<std::monostate, Failure> GEchoConversion::OpenAreaFiles() {
  if (areaFile_.Open(directory_ + kAreaFile) != platform::kDosOk) {
    return Failure{"A Fatal error ocured While opening Areafile.GE", 255};
  }
  std::string header;
  if (const platform::DosStatus status = areaFile_.ReadAt(0, kAreaHeaderSize, header); status != platform::kDosOk) {
    return ReadFailure(kAreaFile, status);
  }
  if (header.size() < kAreaHeaderSize) return Failure{"Error reading areafile Header", 255};
  // The size is only checked, never used to step through the file: the records are found through
  // the index. It may exceed 242, since Area reads just the first 242 bytes of a record.
  const std::uint16_t recordSize = SetupBlock(header).Word(kHeaderRecordSize);
  if (recordSize < kAreaRecordSize) return Failure{"Incompatible Areafile record size", 255};

  SetupFile index;
  if (index.Open(directory_ + kIndexFile) != platform::kDosOk) {
    return Failure{"A Fatal error ocured While opening Areafile.GEX", 255};
  }
  std::string entries;
  if (const platform::DosStatus status = index.ReadAt(0, kIndexReadLimit, entries); status != platform::kDosOk) {
    return ReadFailure(kIndexFile, status);
  }
  const SetupBlock table(std::move(entries));
  // The division drops an incomplete entry at the end. The third entry has its position at 2 * 10
  // + 6 = 26, and the read limit of 10,240 bytes allows 1,024 entries.
  for (std::size_t i = 1; i <= table.Size() / kIndexEntrySize; ++i) {
    positions_.push_back(table.Long((i - 1) * kIndexEntrySize + kIndexPosition));
  }
  // Not one record of the size the header claims fits in the file: the header is
  // damaged, and every position behind it would be a guess.
  if (!positions_.empty() && recordSize > areaFile_.Size() - kAreaHeaderSize) {
    return Failure{"Incompatible Areafile record size", 255};
  }
  return {};
}

std::optional<Step> GEchoConversion::Area(std::size_t entry, std::uint32_t position, ProgressReport& progress) {
  // A position in the header or past the end means the index does not belong to
  // this area file (one of them was copied or cut): converting the rest would
  // leave out areas without a word.
  if (position < kAreaHeaderSize || position >= areaFile_.Size()) {
    return Step{Failure{"Entry " + std::to_string(entry) + " of Areafile.GEX points outside Areafile.GE", 255}};
  }
  std::string bytes;
  if (const platform::DosStatus status = areaFile_.ReadAt(position, kAreaRecordSize, bytes);
      status != platform::kDosOk) {
    return Step{ReadFailure(kAreaFile, status)};
  }
  if (bytes.size() < kAreaRecordSize) return std::nullopt;  // a record cut short by the end of the file
  const SetupBlock area(std::move(bytes));

  areas::AreaRecord record;
  record.AreaName = area.Text(kAreaName, kAreaNameSize);

  const std::uint16_t board = area.Word(kBoard);
  const std::uint16_t options = area.Word(kOptions);
  const std::string path = area.Text(kPath, kPathSize);
  std::string shownPath = path;
  // The board number decides before the options do: 1 to 200 is Hudson even if the *.MSG bit is
  // set. Board 0 or 201 falls through to that bit, and without it the path is taken as JAM.
  if (board >= 1 && board <= kLastHudsonBoard) {
    record.MsgbaseStyle = areas::kStyleHudson;
    record.BoardName = std::to_string(board);
    record.Path = setup_.Text(kHudsonDirectory, kDirectorySize);
    shownPath = record.Path;
  } else if ((options & kOptionMsgArea) != 0) {
    record.MsgbaseStyle = areas::kStyleFido;
    record.Path = path;
  } else {
    record.MsgbaseStyle = areas::kStyleJam;
    SplitJamPath(path, record);
  }
  progress.ShowProgress(kConvertingCaption, DisplayText(record.AreaName), DisplayText(shownPath));

  record.Description = area.Text(kComment, kCommentSize);
  record.OriginLine = area.Text(kOrigin, kOriginSize);
  // The kind is remembered before the options can skip the area, so an area left out still sets
  // the mail type that a following unknown kind inherits.
  record.MailType = lastMailType_ = MailTypeOfKind(area.Byte(kKind), lastMailType_);
  if ((options & kOptionsNotConverted) != 0) return std::nullopt;

  const std::uint8_t addressIndex = area.Byte(kAddressIndex);
  // The table holds (612 - 32) / 8 = 72 addresses, so 71 is the last valid index. Index 72 would
  // start at 608 and run into the Hudson directory text; SetupBlock would not stop that, because
  // those bytes are still within the block.
  if (addressIndex >= kAddressCount) {
    return Step{Failure{"Area " + DisplayText(record.AreaName) + " uses address " + std::to_string(addressIndex) +
                            ", which Setup.GE does not hold",
                        255}};
  }
  const FidoAddress address = setup_.Address(kAddressTable + addressIndex * kAddressSize);
  const std::optional<std::string> aka = AkaText(address);
  if (!aka) return Step{Failure{NotAnAkaText("Area " + DisplayText(record.AreaName), address), 255}};
  record.Aka = *aka;
  return Step{record};
}

}  // namespace convert

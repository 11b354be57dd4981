/*
 * Checks each configured area against the limits of a record and converts those that fit, noting
 * in one report why others are left out. The records are first collected in configuration order
 * and compared for shared message bases. Only then is the netmail area moved to the front, since
 * the first one may stand anywhere in the configuration. Texts that merely describe, the
 * description and the origin line, are cut to fit; a tag, address or path that is too long costs
 * the area its record.
 */
#include "convert/tossercfg/area_records.h"

#include <optional>

#include "convert/tossercfg/config_file.h"
#include "convert/tossercfg/ftn_address.h"

namespace tossercfg {
namespace {

// The widths of the record's text fields less their NUL.
constexpr std::size_t kTagLimit = areas::field::kAreaNameSize - 1;        // 55
constexpr std::size_t kPathLimit = areas::field::kPathSize - 1;           // 80
constexpr std::size_t kBoardNameLimit = areas::field::kBoardNameSize - 1;  // 80
constexpr std::size_t kDescriptionLimit = areas::field::kDescriptionSize - 1;
constexpr std::size_t kOriginLimit = areas::field::kOriginLineSize - 1;
constexpr std::size_t kAkaLimit = areas::field::kAkaMaxLength;  // 20

// Bad and dupe areas become echo areas in the record. The return after the switch covers only a
// value outside the named kinds.
std::int16_t MailTypeOf(AreaKind kind) {
  switch (kind) {
    case AreaKind::Netmail: return areas::kNetmail;
    case AreaKind::Local: return areas::kLocalMail;
    case AreaKind::Echo:
    case AreaKind::Bad:
    case AreaKind::Dupe: return areas::kEchoMail;
  }
  return areas::kMailNotChosen;
}

// Converts one area at a time and writes its notes to the caller's report, which must outlive it.
// Record() stores the current area in area_, and Note() and LeftOut() read it, so neither may run
// before the first Record().
class Converter {
 public:
  explicit Converter(std::vector<ReportLine>& report) : report_(report) {}

  // The record of `area`, or nothing (reported) when it cannot be one.
  std::optional<areas::AreaRecord> Record(const ConfigArea& area, const std::string& origin) {
    area_ = &area;
    if (area.isTemplate) return LeftOut("is a template for areas created later, not an area");
    if (area.unconfirmed) return LeftOut("is unconfirmed (the tosser treats it as absent)");
    if (area.passthrough || area.style == BaseStyle::Passthrough) {
      return LeftOut("is a pass-through area (it has no message base)");
    }
    // A tag of 55 characters passes and one of 56 does not. It is not shortened, because a cut tag
    // would be the name of another area.
    if (area.tag.size() > kTagLimit) return LeftOut("has a tag longer than " + std::to_string(kTagLimit) + " characters");

    areas::AreaRecord record;
    record.AreaName = area.tag;
    record.MailType = MailTypeOf(area.kind);

    FtnAddress address;
    if (area.address.empty()) return LeftOut("has no address (the configuration names none)");
    if (!ParseFtnAddress(area.address, address)) return LeftOut("has an address that is not one: \"" + area.address + "\"");
    record.Aka = Address4D(address);
    if (record.Aka.size() > kAkaLimit) {
      return LeftOut("has an address longer than " + std::to_string(kAkaLimit) + " characters (" + record.Aka + ")");
    }

    if (area.style == BaseStyle::Msg) {
      // A *.MSG area is its directory; a trailing '/' says nothing more.
      std::string directory = area.path;
      while (directory.size() > 1 && directory.back() == '/') directory.pop_back();
      // "/mail/net/" becomes "/mail/net", while a lone "/" survives because the loop stops at one
      // character. BoardName stays empty for this style.
      record.Path = directory;
      record.MsgbaseStyle = areas::kStyleFido;
    } else {
      // Squish and JAM name a base: its directory, and the file name that the
      // extensions are added to (a dotted tag such as ru.linux is all name).
      record.Path = DirectoryOf(area.path);
      // DirectoryOf() returns a leading part of the path, so its length is where the file name
      // starts: "/mail/echo/ru.linux" gives Path "/mail/echo/" and BoardName "ru.linux".
      record.BoardName = area.path.substr(record.Path.size());
      if (record.BoardName.empty()) return LeftOut("has a path that names a directory, not a base file: " + area.path);
      if (record.BoardName.size() > kBoardNameLimit) {
        return LeftOut("has a base file name longer than " + std::to_string(kBoardNameLimit) + " characters");
      }
      record.MsgbaseStyle = area.style == BaseStyle::Squish ? areas::kStyleSquish : areas::kStyleJam;
    }
    // Catches a *.MSG area with an empty path, and also a Squish or JAM base written without any
    // '/', such as "general", for which DirectoryOf() returns "".
    if (record.Path.empty()) return LeftOut("has no message base path");
    if (record.Path.size() > kPathLimit) {
      return LeftOut("has a path longer than " + std::to_string(kPathLimit) + " characters (" + record.Path + ")");
    }

    record.Description = area.description;
    if (record.Description.size() > kDescriptionLimit) {
      record.Description.resize(kDescriptionLimit);
      Note("area " + area.tag + ": its description is cut to " + std::to_string(kDescriptionLimit) + " characters");
    }
    if (record.MailType != areas::kNetmail) record.OriginLine = origin;
    return record;
  }

  void Note(const std::string& text) const { report_.push_back({area_->line, area_->file, text}); }

 private:
  // Returns nullopt so that a check can report and give up the area in a single return statement.
  std::nullopt_t LeftOut(const std::string& why) const {
    Note("area " + area_->tag + " " + why + "; it is left out");
    return std::nullopt;
  }

  std::vector<ReportLine>& report_;
  const ConfigArea* area_ = nullptr;
};

}  // namespace

AreaConversion ToAreaRecords(const TosserConfig& config, const std::string& originLine) {
  AreaConversion result;
  // The configuration's own lines have to be copied in before the converter starts appending to
  // the same vector.
  result.report = config.report;
  std::string origin = originLine;
  // Cut once here, before the loop, so the report has one line about it and not one for each area.
  // Line number 0 marks a note that belongs to no single line.
  if (origin.size() > kOriginLimit) {
    origin.resize(kOriginLimit);
    result.report.push_back({0, config.file, "the origin line is cut to " + std::to_string(kOriginLimit) + " characters"});
  }

  Converter converter(result.report);
  std::vector<areas::AreaRecord> records;
  // Grows in step with records: sources[i] is the configured area behind records[i]. The pointers
  // stay valid because config.areas does not change here.
  std::vector<const ConfigArea*> sources;
  for (const ConfigArea& area : config.areas) {
    if (std::optional<areas::AreaRecord> record = converter.Record(area, origin)) {
      // Two areas on one base show the same messages twice; worth knowing.
      for (std::size_t i = 0; i < records.size(); ++i) {
        // The comparison is by exact text, so two spellings of one directory count as different
        // bases. *.MSG areas compare by Path alone, their BoardName being empty. An area that
        // shares a base is noted but still converted, and the break names only the first match.
        if (records[i].MsgbaseStyle == record->MsgbaseStyle && records[i].Path == record->Path &&
            records[i].BoardName == record->BoardName) {
          converter.Note("area " + area.tag + " uses the same message base as " + records[i].AreaName + " (" +
                         sources[i]->file + "(" + std::to_string(sources[i]->line) + "))");
          break;
        }
      }
      records.push_back(std::move(*record));
      sources.push_back(&area);
    }
  }

  // Record 1 is the netmail area: the reader opens it at start and the area
  // editor keeps it netmail. Without one, the record that a new area file
  // starts with stands there, for the user to fill in the area editor.
  std::size_t netmail = records.size();
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (records[i].MailType == areas::kNetmail) {
      netmail = i;
      break;
    }
  }
  if (netmail < records.size()) {
    result.records.push_back(records[netmail]);
  } else {
    result.records.push_back(areas::NetmailTemplateRecord());
    result.report.push_back({0, config.file,
                             "no netmail area could be converted: record 1 is the empty netmail area \"" +
                                 std::string(areas::kTemplateAreaName) + "\", to be set up in the area editor"});
  }
  // Appends the rest in order: echo A, netmail N, echo B, netmail M come out as N, A, B, M.
  // Without a netmail area, netmail equals records.size(), so no index is skipped and all records
  // follow the template.
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i != netmail) result.records.push_back(std::move(records[i]));
  }

  // The count includes record 1. Nothing is dropped: with 201 records all are written and the note
  // is added, with 200 there is no note.
  if (result.records.size() > kReaderAreaLimit) {
    result.report.push_back({0, config.file,
                             std::to_string(result.records.size()) + " areas are written; the reader shows the first " +
                                 std::to_string(kReaderAreaLimit) + " only"});
  }
  return result;
}

}  // namespace tossercfg

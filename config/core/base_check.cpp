#include "config/core/base_check.h"

#include "platform/dos_path.h"
#include "platform/file_system.h"
#include "util/wrmrdll.h"

namespace config {
namespace {

constexpr std::int32_t kHudsonBoards = 200;
constexpr std::int32_t kEzycomAreas = 1536;

std::string Directory(const areas::AreaRecord& record) {
  return wrmrdll::WITHBACKSLASH(wrmrdll::STRIPBOTH(record.Path, ' '));
}

std::optional<std::string> FileMissing(const std::string& dosName) {
  if (platform::FileExists(platform::ResolveDosPath(dosName))) return std::nullopt;
  return "The file " + dosName + " of this area's message base does not exist.";
}

std::optional<std::string> BaseFileMissing(const areas::AreaRecord& record, const char* extension) {
  const std::string name = wrmrdll::STRIPBOTH(record.BoardName, ' ');
  if (name.empty()) return std::string("No base name is given in the field for the real base name.");
  return FileMissing(Directory(record) + name + extension);
}

std::int32_t BoardNumber(const areas::AreaRecord& record) { return wrmrdll::STR2LONG(record.BoardName); }

std::optional<std::string> EzycomMissing(const areas::AreaRecord& record) {
  const std::int32_t area = BoardNumber(record);
  if (area < 1 || area > kEzycomAreas) return std::string("The Ezycom base number must be 1 to 1536.");
  const std::string dir = Directory(record) + "AREA" + wrmrdll::INTTOSTR((area - 1) / 100 + 1) + "\\";
  const std::string number = wrmrdll::INTTOSTR(area);
  const std::string classic = dir + "MSGH" + wrmrdll::PADLEFT(number, '0', 3) + ".BBS";
  const std::string later = dir + "MH" + wrmrdll::PADLEFT(number, '0', 5) + ".BBS";
  if (platform::FileExists(platform::ResolveDosPath(later))) return std::nullopt;
  return FileMissing(classic);
}

}  // namespace

std::optional<std::string> MissingBaseProblem(const areas::AreaRecord& record) {
  if (areas::IsErased(record) || record.MsgbaseStyle == areas::kStyleNotChosen) return std::nullopt;
  if (record.MsgbaseStyle > areas::kStyleJam) return std::nullopt;
  if (wrmrdll::STRIPBOTH(record.Path, ' ').empty()) return std::string("No path is given for this area's message base.");
  switch (record.MsgbaseStyle) {
    case areas::kStyleFido:
      if (platform::DirectoryExists(platform::ResolveDosPath(Directory(record)))) return std::nullopt;
      return "The directory " + record.Path + " of this *.MSG area does not exist.";
    case areas::kStyleHudson: {
      const std::int32_t board = BoardNumber(record);
      if (board < 1 || board > kHudsonBoards) return std::string("The Hudson base number must be 1 to 200.");
      return FileMissing(Directory(record) + "MSGINFO.BBS");
    }
    case areas::kStyleSquish: return BaseFileMissing(record, ".SQD");
    case areas::kStyleEzycom: return EzycomMissing(record);
    case areas::kStyleJam: return BaseFileMissing(record, ".JHR");
    default: return std::nullopt;
  }
}

}  // namespace config

/*
 * Runs one conversion from start to end and returns the outcome to the caller: create the new
 * file, open the source, append each record until EndOfAreas, then commit.
 */
#include "convert/core/area_file_writing.h"

#include "convert/core/new_area_file.h"
#include "shared/area_file.h"

namespace convert {
namespace {

Failure AreaFileFailure(areas::RecordFileError kind) {
  return Failure{areas::ConverterAreaFileErrorText(kind), static_cast<int>(kind)};
}

}  // namespace

std::optional<Failure> WriteAreaFile(Conversion& conversion, const std::string& source, ProgressReport& progress) {
  // The new file is made first: a system directory that cannot take it stops
  // the run before the setup is read.
  NewAreaFile areaFile;
  if (const auto kind = areaFile.Create(areas::AreaFilePath(areas::AreaFileUser::Converter));
      kind != areas::RecordFileError::None) {
    return AreaFileFailure(kind);
  }
  if (auto opened = conversion.Open(source, progress); std::holds_alternative<Failure>(opened)) {
    return std::get<Failure>(opened);
  }
  for (;;) {
    Step step = conversion.Next(progress);
    if (auto* failure = std::get_if<Failure>(&step)) return std::move(*failure);
    if (std::holds_alternative<EndOfAreas>(step)) break;
    if (const auto kind = areaFile.Append(std::get<areas::AreaRecord>(step)); kind != areas::RecordFileError::None) {
      return AreaFileFailure(kind);
    }
  }
  // Reached only through EndOfAreas: a failure above returns first, so a partial set of records is
  // never committed.
  if (const auto kind = areaFile.Commit(); kind != areas::RecordFileError::None) return AreaFileFailure(kind);
  // The conversion's follow-up work comes after the commit, so it is not done for an area file
  // that could not be put in place.
  conversion.Written();
  return std::nullopt;
}

}  // namespace convert

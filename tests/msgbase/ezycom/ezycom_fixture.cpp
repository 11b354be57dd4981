/*
 * Walks the directory tree into a map from relative path to file bytes; directories get a marker
 * entry, so new empty ones show.
 */
#include "tests/msgbase/ezycom/ezycom_fixture.h"

#include <filesystem>

namespace ezycom_test {

Files EzycomDir::Snapshot() const {
  Files files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Path())) {
    const std::string relative = entry.path().string().substr(Path().size());
    files[relative] = entry.is_regular_file() ? testsupport::ReadFileBytes(entry.path().string()) : "<dir>";
  }
  return files;
}

}  // namespace ezycom_test

// The drive mapping of WRMR.ini: section [Drives], one key per DOS drive letter,
// its value the directory of this system that the letter stands for, so that
// paths such as "C:\FD\MAIL\" in area records and tosser setups resolve.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_box.h"

namespace config {

struct DriveMapping {
  std::string letter;     // "C"
  std::string directory;  // "/home/point/fd" or "~/fido"
  bool operator==(const DriveMapping&) const = default;
};

inline constexpr const char* kDriveMapCaption = "Drive Mapping";

class DriveMapEditor {
 public:
  // Reads the one-letter keys of [Drives] now, in file order; other keys of the
  // section are not ours and are left alone.
  DriveMapEditor();

  std::vector<DriveMapping>& Rows() { return rows_; }
  const std::vector<DriveMapping>& Rows() const { return rows_; }

  // OK was pressed: true when the mapping was written. Rows with neither letter
  // nor directory are dropped. A letter that is not one of A to Z, a letter
  // given twice, a missing directory, a directory that names a drive itself
  // (the platform ignores such a mapping) or a control character refuse with a
  // "Data error" box and BadRow() names the row. Letters that were removed are
  // deleted from the file. Directories that do not exist are saved all the same
  // (a disk may not be mounted now) and listed in a warning.
  bool Confirm(platform::WindowHandle owner);
  std::optional<std::size_t> BadRow() const { return badRow_; }

 private:
  bool Refuse(platform::WindowHandle owner, std::size_t row, const std::string& text);

  std::vector<DriveMapping> rows_;
  std::vector<std::string> readKeys_;
  std::optional<std::size_t> badRow_;
};

}  // namespace config

// The drive mapping dialog's data: [Drives] read, checked and written back.
#include <gtest/gtest.h>

#include "config/core/drive_map.h"
#include "platform/dos_path.h"
#include "platform/profile.h"
#include "tests/config/config_fixture.h"

namespace {

using config::DriveMapEditor;
using config::DriveMapping;

// "<absent>" tells a removed key from one left with an empty value, which the removal of D below
// relies on.
std::string Drive(const std::string& key) {
  return platform::ReadProfileString("Drives", key, "<absent>", 4096, "WRMR.ini");
}

// Each test gets a scratch home, so the [Drives] section starts empty, and the boxes are recorded
// instead of shown.
class DriveMapTest : public ::testing::Test {
 protected:
  testsupport::ScratchHome home_;
  platform::ScriptedMessageBoxes boxes_;
};

TEST_F(DriveMapTest, ReadsTheLetterKeysAndWritesChangesBack) {
  const std::string existing = home_.Dir() / "fd";
  // The directory has to exist, or saving would bring up the missing-directory warning and the
  // check for no boxes would fail.
  testsupport::MakeDir(existing);
  platform::WriteProfileString("Drives", "c", existing, "WRMR.ini");
  platform::WriteProfileString("Drives", "D", "/mnt/d", "WRMR.ini");
  platform::WriteProfileString("Drives", "Comment", "not a drive", "WRMR.ini");
  DriveMapEditor editor;
  // The key "c" is shown as "C", and "Comment" is left out because it is not a single letter.
  EXPECT_EQ(editor.Rows(), (std::vector<DriveMapping>{{"C", existing}, {"D", "/mnt/d"}}));

  editor.Rows()[1] = {"", ""};            // D removed
  editor.Rows().push_back({"e:", existing});  // "E:" typed for E
  ASSERT_TRUE(editor.Confirm(nullptr));
  EXPECT_EQ(Drive("C"), existing);
  EXPECT_EQ(Drive("D"), "<absent>");
  EXPECT_EQ(Drive("E"), existing);
  EXPECT_EQ(Drive("Comment"), "not a drive");
  EXPECT_TRUE(boxes_.Shown().empty());
  // Path resolution uses the new mapping at once, takes the letter in either case and ends the
  // directory with a slash.
  EXPECT_EQ(platform::DriveDirectory('e'), existing + "/");
}

TEST_F(DriveMapTest, RefusesWhatThePathResolutionCannotUse) {
  struct Case {
    const char* name;
    DriveMapping row;
  };
  const Case cases[] = {
      {"two letters", {"CD", "/x"}},
      {"a digit", {"1", "/x"}},
      {"no directory", {"C", ""}},
      {"directory without letter", {"", "/x"}},
      {"a drive for a drive", {"C", "D:\\FD"}},
      {"a tab", {"C", "/x\ty"}},
  };
  for (const Case& c : cases) {
    DriveMapEditor editor;
    // A good row comes first, so BadRow must be 1, and F must stay unwritten: all rows are checked
    // before the first is stored.
    editor.Rows() = {{"F", "/ok"}, c.row};
    boxes_.Clear();
    EXPECT_FALSE(editor.Confirm(nullptr)) << c.name;
    EXPECT_EQ(editor.BadRow(), 1u) << c.name;
    ASSERT_EQ(boxes_.Shown().size(), 1u) << c.name;
    EXPECT_EQ(boxes_.Shown()[0].caption, "Data error");
    EXPECT_EQ(Drive("F"), "<absent>") << c.name;  // nothing written
  }
  DriveMapEditor twice;
  // "C" and "c" are the same drive; the second of the two is named as the bad row.
  twice.Rows() = {{"C", "/a"}, {"c", "/b"}};
  EXPECT_FALSE(twice.Confirm(nullptr));
  EXPECT_EQ(twice.BadRow(), 1u);
}

TEST_F(DriveMapTest, AMissingDirectoryIsSavedWithAWarning) {
  DriveMapEditor editor;
  editor.Rows() = {{"G", "/no/such/disk"}};
  // Unlike the refusals above, the warning does not stop the save: Confirm still returns true.
  ASSERT_TRUE(editor.Confirm(nullptr));
  EXPECT_EQ(Drive("G"), "/no/such/disk");
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_NE(boxes_.Shown()[0].text.find("G:  /no/such/disk"), std::string::npos);
}

}  // namespace

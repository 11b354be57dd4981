// The check that the message base an area record names is there, by style.
#include <gtest/gtest.h>

#include "config/core/base_check.h"
#include "platform/profile.h"
#include "tests/config/config_fixture.h"

namespace {

using config::MissingBaseProblem;

// Builds area records over a scratch home, so that a test can lay out files on disk and ask
// whether a record's base is found there. Area changes just the board and the path of an otherwise
// ready echo record.
class BaseCheckTest : public ::testing::Test {
 protected:
  areas::AreaRecord Area(std::uint8_t style, const std::string& board, const std::string& path) const {
    areas::AreaRecord r = areatest::Echo("WREN.TEST", style);
    r.BoardName = board;
    r.Path = path;
    return r;
  }
  testsupport::ScratchHome home_;
  // Built from home_, so it must stay declared after it: members are initialised in declaration
  // order. It is a mere string until a test makes the directory, and its trailing slash lets names
  // be appended directly.
  std::string root_ = home_.Dir() / "bases/";
};

TEST_F(BaseCheckTest, EachStyleLooksForItsOwnFiles) {
  testsupport::MakeDir(root_);
  testsupport::MakeDir(root_ + "msg");
  testsupport::MakeDir(root_ + "area1");
  testsupport::MakeDir(root_ + "AREA2");
  // The files are empty, so a row passes on the file's name alone. Case differs too: board "wren"
  // has to find WREN.SQD, and "WREN" has to find wren.jhr.
  testsupport::WriteFileBytes(root_ + "msginfo.bbs", "");
  testsupport::WriteFileBytes(root_ + "WREN.SQD", "");
  testsupport::WriteFileBytes(root_ + "wren.jhr", "");
  // For Ezycom the board number decides both directory and file name: 7 is found as
  // area1/MSGH007.BBS, 150 as AREA2/MH00150.BBS.
  testsupport::WriteFileBytes(root_ + "area1/MSGH007.BBS", "");
  testsupport::WriteFileBytes(root_ + "AREA2/MH00150.BBS", "");
  struct Case {
    const char* name;
    areas::AreaRecord record;
    bool there;
  };
  // Hudson boards 0 and 201 fail although msginfo.bbs is present, so the number is judged as well
  // as the file.
  const Case cases[] = {
      {"msg directory", Area(areas::kStyleFido, "", root_ + "msg"), true},
      {"msg directory missing", Area(areas::kStyleFido, "", root_ + "nomsg\\"), false},
      {"hudson", Area(areas::kStyleHudson, "12", root_), true},
      {"hudson board 0", Area(areas::kStyleHudson, "0", root_), false},
      {"hudson board 201", Area(areas::kStyleHudson, "201", root_), false},
      {"squish", Area(areas::kStyleSquish, "wren", root_), true},
      {"squish other name", Area(areas::kStyleSquish, "moor", root_), false},
      {"squish without name", Area(areas::kStyleSquish, "", root_), false},
      {"jam", Area(areas::kStyleJam, "WREN", root_), true},
      {"jam missing", Area(areas::kStyleJam, "MOOR", root_), false},
      {"ezycom classic naming", Area(areas::kStyleEzycom, "7", root_), true},
      {"ezycom later naming", Area(areas::kStyleEzycom, "150", root_), true},
      {"ezycom missing", Area(areas::kStyleEzycom, "8", root_), false},
      {"ezycom number 0", Area(areas::kStyleEzycom, "abc", root_), false},
      {"no path", Area(areas::kStyleJam, "WREN", ""), false},
  };
  for (const Case& c : cases) {
    const auto problem = MissingBaseProblem(c.record);
    // An empty optional means that no problem was found. Otherwise it holds the warning, which
    // value_or adds to the failure output.
    EXPECT_EQ(!problem.has_value(), c.there) << c.name << ": " << problem.value_or("");
  }
}

TEST_F(BaseCheckTest, NoStyleAndErasedRecordsAreNotChecked) {
  EXPECT_FALSE(MissingBaseProblem(Area(areas::kStyleNotChosen, "", "/no/where/")));
  EXPECT_FALSE(MissingBaseProblem(Area(9, "", "/no/where/")));
  // A JAM record with no path is a problem in the table above; here the area name "Empty" exempts
  // it.
  areas::AreaRecord erased = Area(areas::kStyleJam, "", "");
  erased.AreaName = "Empty";
  EXPECT_FALSE(MissingBaseProblem(erased));
}

// The path in the warning has one kind of separator, however it was typed.
TEST_F(BaseCheckTest, TheMissingFileIsNamedWithOneKindOfSeparator) {
  testsupport::MakeDir(root_ + "jam");
  struct Case {
    std::uint8_t style;
    const char* board;
    std::string path;
    std::string shown;
  };
  // The first three rows differ only in how the path ends and must give the same text. In the
  // fourth, "JAM" is shown as "jam", the directory's spelling on disk.
  const Case cases[] = {
      {areas::kStyleJam, "wrenphot", root_ + "jam", "The file " + root_ + "jam/wrenphot.JHR of"},
      {areas::kStyleJam, "wrenphot", root_ + "jam/", "The file " + root_ + "jam/wrenphot.JHR of"},
      {areas::kStyleJam, "wrenphot", root_ + "jam\\", "The file " + root_ + "jam/wrenphot.JHR of"},
      {areas::kStyleSquish, "moor", root_ + "JAM", "The file " + root_ + "jam/moor.SQD of"},
      {areas::kStyleFido, "", root_ + "gone\\net", "The directory " + root_ + "gone/net/ of"},
  };
  for (const Case& c : cases) {
    const std::string problem = MissingBaseProblem(Area(c.style, c.board, c.path)).value_or("");
    // The closing " of" in the expected text pins where the path ends, so a doubled or missing
    // separator fails.
    EXPECT_NE(problem.find(c.shown), std::string::npos) << c.path << ": " << problem;
    EXPECT_EQ(problem.find('\\'), std::string::npos) << problem;
  }
}

TEST_F(BaseCheckTest, DrivePathsResolveThroughTheDriveMapping) {
  testsupport::MakeDir(root_);
  testsupport::MakeDir(root_ + "FD");
  testsupport::MakeDir(root_ + "FD/JAM");
  testsupport::WriteFileBytes(root_ + "FD/JAM/WREN.JHR", "");
  const areas::AreaRecord record = Area(areas::kStyleJam, "wren", "C:\\fd\\jam\\");
  // Without a mapping for C the base counts as missing, though WREN.JHR already exists under
  // root_.
  EXPECT_TRUE(MissingBaseProblem(record));
  ASSERT_TRUE(platform::WriteProfileString("Drives", "C", root_, "WRMR.ini"));
  EXPECT_FALSE(MissingBaseProblem(record));
}

}  // namespace

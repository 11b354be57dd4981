// DOS names resolved on a case-sensitive tree: separators, drive letters through
// [Drives], components matched without case, new names kept as spelled.
#include <gtest/gtest.h>

#include "platform/dos_path.h"
#include "platform/profile.h"
#include "tests/support/test_support.h"

namespace {

using testsupport::MakeDir;
using testsupport::ScratchHome;
using testsupport::WriteFileBytes;

// Builds a small tree of mixed-case names below a scratch home and checks which path
// ResolveDosPath gives for DOS and native spellings. SetUp runs before each fixture test, so the
// tests share no files. The drive tests first store a [Drives] entry in WRMR.ini and then resolve,
// because the mapping is read from that profile.
class DosPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = home_.Dir().Path() + "tree/";
    MakeDir(root_ + "FD/Mail");
    // A neighbour that starts like "Mail" shows that a component has to match as a whole, not by
    // its beginning.
    MakeDir(root_ + "FD/mail.dup");
    // Two directories that differ only in case need a case-sensitive file system below the scratch
    // home.
    MakeDir(root_ + "Both/Mail");
    MakeDir(root_ + "Both/MAIL");
    WriteFileBytes(root_ + "FD/Mail/AreaFS.fw", "x");
    WriteFileBytes(root_ + "FD/Mail/12.msg", "x");
  }
  ScratchHome home_;
  std::string root_;
};

TEST_F(DosPathTest, ResolvesNativeAndDosSpellings) {
  struct Case {
    const char* name;
    std::string input;
    std::string expected;
  };
  // Components are matched from left to right until one is missing. In "fd/NoSuch/Sub/X.MSG" the
  // first becomes "FD", and from "NoSuch" on the given spelling stays. In the last case substr(1)
  // drops the leading slash of root_, and the surplus ".." components stay at "/".
  const std::vector<Case> cases = {
      {"exact POSIX path", root_ + "FD/Mail/AreaFS.fw", root_ + "FD/Mail/AreaFS.fw"},
      {"upper-cased path", root_ + "FD/MAIL/AREAFS.FW", root_ + "FD/Mail/AreaFS.fw"},
      {"backslashes", root_ + "fd\\mail\\areafs.FW", root_ + "FD/Mail/AreaFS.fw"},
      {"mixed separators, doubled", root_ + "FD\\\\Mail//12.MSG", root_ + "FD/Mail/12.msg"},
      {"trailing separator kept", root_ + "fd\\MAIL\\", root_ + "FD/Mail/"},
      {"new file keeps its spelling", root_ + "FD/MAIL/New.MSG", root_ + "FD/Mail/New.MSG"},
      {"below a missing directory", root_ + "fd/NoSuch/Sub/X.MSG", root_ + "FD/NoSuch/Sub/X.MSG"},
      {"dot and dot-dot", root_ + "FD/./Mail/../MAIL/12.msg", root_ + "FD/Mail/12.msg"},
      {"exact match preferred", root_ + "Both/MAIL", root_ + "Both/MAIL"},
      {"exact match preferred, other spelling", root_ + "Both/Mail", root_ + "Both/Mail"},
      {"dot-dot never above the root", "/../../" + root_.substr(1) + "FD", root_ + "FD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::ResolveDosPath(c.input), c.expected) << c.name;
  }
}

TEST_F(DosPathTest, DriveLettersMapThroughDrivesSection) {
  // The key is lower case and the directory has no trailing slash, so the lookup must ignore case
  // and the separator must be supplied when the path is joined.
  ASSERT_TRUE(platform::WriteProfileString("Drives", "c", root_ + "FD", "WRMR.ini"));
  EXPECT_EQ(platform::ResolveDosPath("C:\\MAIL\\AREAFS.FW"), root_ + "FD/Mail/AreaFS.fw");
  EXPECT_EQ(platform::ResolveDosPath("c:\\mail\\"), root_ + "FD/Mail/");
  EXPECT_EQ(platform::ResolveDosPath("C:"), root_ + "FD/");
  // An unmapped drive lies in the data directory; the directory need not exist.
  EXPECT_EQ(platform::ResolveDosPath("D:\\BP\\BIN\\WRMR\\AREAFS.FW"),
            home_.DataDir() + "drive_d/BP/BIN/WRMR/AREAFS.FW");
  // Mapped to a directory spelled in another case than it exists.
  ASSERT_TRUE(platform::WriteProfileString("Drives", "E", root_ + "fd/mail/", "WRMR.ini"));
  // Without a separator after the colon the name still lands inside the mapped directory, and the
  // mapped part itself is corrected from "fd/mail/" to "FD/Mail/".
  EXPECT_EQ(platform::ResolveDosPath("e:12.MSG"), root_ + "FD/Mail/12.msg");
}

TEST_F(DosPathTest, DriveMappedToAnotherDriveIsNotFollowed) {
  // A value that names another drive counts as no mapping, so C falls back to its own directory in
  // the data directory and two drives cannot lead to each other in a circle.
  ASSERT_TRUE(platform::WriteProfileString("Drives", "C", "D:\\X", "WRMR.ini"));
  EXPECT_EQ(platform::DriveDirectory('c'), home_.DataDir() + "drive_c/");
}

TEST_F(DosPathTest, HomeDirectoryInSettings) {
  testsupport::ScopedEnv home("HOME", root_ + "FD");
  EXPECT_EQ(platform::ResolveDosPath("~/mail/12.MSG"), root_ + "FD/Mail/12.msg");
  // A bare "~" gives no trailing slash, unlike a bare "C:".
  EXPECT_EQ(platform::ResolveDosPath("~"), root_ + "FD");
}

TEST(DosPathNames, EqualIgnoringCaseIsAsciiOnly) {
  EXPECT_TRUE(platform::EqualIgnoringCase("AreaFS.FW", "areafs.fw"));
  EXPECT_FALSE(platform::EqualIgnoringCase("AREAFS.FW", "AREAFS.FX"));
  // These bytes differ only in bit 0x20, just as the two cases of an ASCII letter do, so folding
  // that bit without a check for A to Z would make them equal.
  EXPECT_FALSE(platform::EqualIgnoringCase("\xC4", "\xE4"));  // no code page folding
}

}  // namespace

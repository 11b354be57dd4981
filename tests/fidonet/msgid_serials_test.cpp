// MSGID serials a script can post with: never the same twice, the time's own
// serial where that is new, a damaged serial file ignored.
#include <gtest/gtest.h>

#include "fidonet/composition.h"
#include "fidonet/msgid_serials.h"
#include "tests/support/test_support.h"

namespace fidonet {
namespace {

TEST(MsgidSerials, NeverTheSameTwiceAndTheTimesOwnWhenNew) {
  testsupport::TempDir dir;
  const std::string file = dir.Path() + "state/msgid.serial";  // the folder is made when missing
  const msgbase::DateTime noon{1994, 3, 1, 12, 0, 0};
  EXPECT_EQ(FreshMsgidSerial(noon, file), "1e66ef40");
  EXPECT_EQ(FreshMsgidSerial(noon, file), "1e66ef41");  // the same second
  EXPECT_EQ(FreshMsgidSerial(noon, file), "1e66ef42");
  EXPECT_EQ(testsupport::ReadFileBytes(file), "1e66ef42\n");
  // A clock set back still gets a new serial; a later time its own.
  EXPECT_EQ(FreshMsgidSerial({1990, 1, 1, 0, 0, 0}, file), "1e66ef43");
  EXPECT_EQ(FreshMsgidSerial({1994, 3, 1, 13, 0, 0}, file), MsgidSerial({1994, 3, 1, 13, 0, 0}));

  testsupport::WriteFileBytes(file, "ffffffff\x01garbage");
  EXPECT_EQ(FreshMsgidSerial(noon, file), "1e66ef40");
  // A file that cannot be made: the time's serial all the same.
  testsupport::WriteFileBytes(dir.Path() + "plain", "x");
  EXPECT_EQ(FreshMsgidSerial(noon, dir.Path() + "plain/msgid.serial"), "1e66ef40");
}

}  // namespace
}  // namespace fidonet

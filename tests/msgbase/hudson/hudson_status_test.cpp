/*
 * Checks that the status texts of the Hudson base cover the thirteen codes listed, by handing
 * table and codes to a check kept outside this test.
 */
#include "msgbase/hudson/hudson_base.h"
#include "tests/msgbase/status_table_check.h"

namespace msgbase::hudson {
namespace {

TEST(HudsonStatus, EveryCodeHasItsText) {
  msgbasetest::ExpectTableCovers(
      HudsonStatusTexts(),
      {kStatusInfoUnreadable, kStatusLockFailed, kStatusNoNumberLeft, kStatusTextTooLong, kStatusTextFileFull,
       kStatusIndexUnreadable, kStatusTextShort, kStatusTextSeek, kStatusInconsistent, kStatusBadBoard,
       kStatusNoCurrentMessage, kStatusNeedsRepair, kStatusBaseOpen});
}

}  // namespace
}  // namespace msgbase::hudson

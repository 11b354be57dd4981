/*
 * Passes the Squish status texts and their codes to the shared table check.
 */
#include "msgbase/squish/squish_base.h"
#include "tests/msgbase/status_table_check.h"

namespace msgbase::squish {
namespace {

TEST(SquishStatus, EveryCodeHasItsText) {
  // The list is kept by hand: a new code must be added here too.
  msgbasetest::ExpectTableCovers(SquishStatusTexts(), {kLockNotHeld, kIndexNotOpened, kBaseIsOpen, kNoIndex,
                                                       kBadBaseHeader, kIndexMismatch, kBadFrame, kNoSuchMessage,
                                                       kNeedsRepair});
}

}  // namespace
}  // namespace msgbase::squish

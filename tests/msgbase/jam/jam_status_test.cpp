/*
 * Runs the table coverage check on the JAM status texts, with kDamaged and kNoCurrentMessage as
 * its codes.
 */
#include "msgbase/jam/jam_base.h"
#include "tests/msgbase/status_table_check.h"

namespace msgbase::jam_detail {
namespace {

TEST(JamStatus, EveryCodeHasItsText) {
  msgbasetest::ExpectTableCovers(JamStatusTexts(), {kDamaged, kNoCurrentMessage});
}

}  // namespace
}  // namespace msgbase::jam_detail

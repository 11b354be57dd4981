/*
 * Checks the Ezycom status text table against its status codes.
 */
#include "msgbase/ezycom/ezycom_base.h"
#include "tests/msgbase/status_table_check.h"

namespace msgbase::ezycom_detail {
namespace {

TEST(EzycomStatus, EveryCodeHasItsText) {
  // Codes are listed by hand; add new ones here too.
  msgbasetest::ExpectTableCovers(EzycomStatusTexts(), {kTextOutsideFile, kBadArea, kNoCurrentMessage, kCannotAppend});
}

}  // namespace
}  // namespace msgbase::ezycom_detail

/*
 * Checks that the Fido status text table covers the four status codes listed here, using the
 * shared table check.
 */
#include "msgbase/fido/fido_base.h"
#include "tests/msgbase/status_table_check.h"

namespace msgbase::fido_detail {
namespace {

TEST(FidoStatus, EveryCodeHasItsText) {
  msgbasetest::ExpectTableCovers(FidoStatusTexts(),
                                 {kStatusNoMessageFile, kStatusBadMessageFile, kStatusNoTempName, kStatusNoTempFile});
}

}  // namespace
}  // namespace msgbase::fido_detail

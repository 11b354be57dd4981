// The Squish format's own status codes in words.
#include <array>

#include "msgbase/squish/squish_base.h"

namespace msgbase::squish {
namespace {

// The array's length is deduced from its entries, so each must name StatusTextEntry and a new code
// needs only a new row. RunChange turns kBadFrame, kIndexMismatch and kBadBaseHeader into
// kNeedsRepair, but a purge failing after a store leaves its own code in status_.
constexpr std::array kTexts{
    StatusTextEntry{kLockNotHeld, "the Squish base cannot be locked (another program holds its lock)"},
    StatusTextEntry{kIndexNotOpened, "the Squish index (.SQI) cannot be opened"},
    StatusTextEntry{kBaseIsOpen, "the Squish base is open; it cannot be created over"},
    StatusTextEntry{kNoIndex, "the Squish base is not open"},
    StatusTextEntry{kBadBaseHeader, "the base header of the Squish data file (.SQD) is unusable"},
    StatusTextEntry{kIndexMismatch, "the Squish index (.SQI) and data file (.SQD) disagree"},
    StatusTextEntry{kBadFrame, "a message frame or frame chain of the Squish data file (.SQD) is broken"},
    StatusTextEntry{kNoSuchMessage, "the current Squish message is gone"},
    StatusTextEntry{kNeedsRepair,
                    "the Squish base is damaged and nothing is written into it; run `wrmrmsg repair` on the area "
                    "(it keeps a backup copy of the files)"},
};

}  // namespace

// The span views a constant with static storage, so it stays valid after the call and callers need
// no copy.
std::span<const StatusTextEntry> SquishStatusTexts() { return kTexts; }

}  // namespace msgbase::squish

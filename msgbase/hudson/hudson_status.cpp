// The Hudson format's own status codes in words.
#include <array>

#include "msgbase/hudson/hudson_base.h"

namespace msgbase::hudson {
namespace {

// Pairs each status value defined for this format with a sentence for the user, and hands the
// table out as a span that the format's descriptor reaches through HudsonStatusTexts. The
// platform's DOS codes, which the base also puts in its status, have no entry here. The array size
// is deduced, so a new status needs only its own line.
constexpr std::array kTexts{
    StatusTextEntry{kStatusInfoUnreadable, "MSGINFO.BBS of the Hudson base cannot be read"},
    StatusTextEntry{kStatusLockFailed,
                    "the Hudson base cannot be locked (another program holds the lock in MSGINFO.BBS)"},
    StatusTextEntry{kStatusNoNumberLeft, "the Hudson base has no message number or record left"},
    StatusTextEntry{kStatusTextTooLong, "the text needs more MSGTXT.BBS blocks than a Hudson header can name"},
    StatusTextEntry{kStatusTextFileFull, "MSGTXT.BBS is full"},
    StatusTextEntry{kStatusIndexUnreadable, "MSGIDX.BBS of the Hudson base cannot be read"},
    StatusTextEntry{kStatusTextShort, "MSGTXT.BBS holds fewer text blocks than the header names"},
    StatusTextEntry{kStatusTextSeek, "the header's first text block lies past the end of MSGTXT.BBS"},
    StatusTextEntry{kStatusInconsistent,
                    "MSGHDR.BBS, MSGIDX.BBS and MSGTOIDX.BBS of the Hudson base disagree on the number of "
                    "messages"},
    StatusTextEntry{kStatusBadBoard, "the area id names no Hudson board from 1 to 200"},
    StatusTextEntry{kStatusNoCurrentMessage, "no Hudson message has been read to write back or delete"},
};

}  // namespace

// The span refers to a constant with static storage, so it stays valid for the whole run and
// callers need no copy.
std::span<const StatusTextEntry> HudsonStatusTexts() { return kTexts; }

}  // namespace msgbase::hudson

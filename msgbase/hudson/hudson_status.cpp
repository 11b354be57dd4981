// The Hudson format's own status codes in words.
#include <array>

#include "msgbase/hudson/hudson_base.h"

namespace msgbase::hudson {
namespace {

// Pairs the status codes that the Hudson reading and writing code sets with the sentences shown
// for them. Platform codes such as kDosReadFault come out of the same methods but have no row
// here. A row does not always mean that nothing was done: with a header naming 5 blocks and only 3
// in the file, LoadTextBlocks sets kStatusTextShort and still keeps the text of those 3.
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
                    "the files of the Hudson base disagree: one of them is missing or holds fewer records than "
                    "the others (run `wrmrmsg repair` on the area)"},
    StatusTextEntry{kStatusBadBoard, "the area id names no Hudson board from 1 to 200"},
    StatusTextEntry{kStatusNoCurrentMessage, "no Hudson message has been read to write back or delete"},
    StatusTextEntry{kStatusNeedsRepair,
                    "the files of the Hudson base are damaged: its messages can be read, but nothing is written "
                    "to it until it is repaired (run `wrmrmsg repair` on the area; `wrmrmsg check` says what is "
                    "wrong)"},
    StatusTextEntry{kStatusBaseOpen, "a Hudson base is checked or repaired only while no message is open in it"},
};

}  // namespace

// The span refers to the table itself, which has static storage, so it stays valid after the call.
// It takes its length from the array, whose size is deduced from the rows.
std::span<const StatusTextEntry> HudsonStatusTexts() { return kTexts; }

}  // namespace msgbase::hudson

// The Ezycom format's own status codes in words.
#include <array>

#include "msgbase/ezycom/ezycom_base.h"

namespace msgbase::ezycom_detail {
namespace {

// Each element names its type so that std::array deduces both type and length; adding an entry
// needs no count changed.
constexpr std::array kTexts{
    StatusTextEntry{kTextOutsideFile,
                    "the Ezycom message text runs outside the area's text file (MSGTnnn.BBS or MTnnnnn.BBS)"},
    StatusTextEntry{kBadArea, "the area id names no Ezycom area from 1 to 1536, or no base directory"},
    StatusTextEntry{kNoCurrentMessage, "no Ezycom message has been read to change or delete"},
    StatusTextEntry{kCannotAppend, "the Ezycom text file (MSGTnnn.BBS or MTnnnnn.BBS) cannot be opened for appending"},
};

}  // namespace

// The span points into kTexts, which has static storage, so it stays valid for the whole run.
std::span<const StatusTextEntry> EzycomStatusTexts() { return kTexts; }

}  // namespace msgbase::ezycom_detail

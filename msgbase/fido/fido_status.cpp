// The *.MSG format's own status codes in words.
#include <array>

#include "msgbase/fido/fido_base.h"

namespace msgbase::fido_detail {
namespace {

// The array's size is deduced from its entries, so a new status code needs only another line here.
constexpr std::array kTexts{
    StatusTextEntry{kStatusNoMessageFile, "the *.MSG file of the message is gone"},
    StatusTextEntry{kStatusBadMessageFile,
                    "the *.MSG file cannot be opened or is too short to hold a message header"},
    StatusTextEntry{kStatusNoTempName, "the *.MSG directory to build the new message in is missing"},
    StatusTextEntry{kStatusNoTempFile, "the temporary *.MSG file for the new message cannot be created"},
};

}  // namespace

// The returned span stays valid for the whole run because kTexts has static storage; FidoBase's
// constructor passes it on.
std::span<const StatusTextEntry> FidoStatusTexts() { return kTexts; }

}  // namespace msgbase::fido_detail

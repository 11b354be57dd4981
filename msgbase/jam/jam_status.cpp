// The JAM format's own status codes in words.
#include <array>

#include "msgbase/jam/jam_base.h"

namespace msgbase::jam_detail {
namespace {

constexpr std::array kTexts{
    StatusTextEntry{kDamaged, "the JAM base is damaged"},
    StatusTextEntry{kNoCurrentMessage, "no JAM message has been read to change or delete"},
};

}  // namespace

std::span<const StatusTextEntry> JamStatusTexts() { return kTexts; }

}  // namespace msgbase::jam_detail

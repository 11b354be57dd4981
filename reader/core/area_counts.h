// Counting an area's messages for the area list, the footer, the new-mail scan
// and live arrival: the unread ones (above the last-read mark) and all of
// them, from the base's index (MessageBase::CountMessagesAbove), never by
// reading headers, so that counting every area costs per area.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "msgbase/message_base.h"
#include "reader/core/reader_state.h"
#include "shared/area_record.h"

namespace reader {

// The counts of an open base with the unread ones above `mark`.
AreaCounts CountBaseAt(msgbase::MessageBase& base, msgbase::MessageNumber mark);
// The same at the base's last-read mark (user 0).
AreaCounts CountOpenBase(msgbase::MessageBase& base);

// What counting an area found, and how many of its messages are numbered
// above `since` (the highest number of an earlier count): the ones that
// arrived meanwhile.
struct Recount {
  AreaCounts counts;
  std::uint32_t arrived = 0;
};
// Counts an open base, and what arrived since `since`.
Recount CountBase(msgbase::MessageBase& base, std::optional<msgbase::MessageNumber> since);
// Opens `area`'s base on its own (the current base is not touched, no box is
// shown), counts and closes it; nothing when it does not open.
std::optional<Recount> CountArea(const areas::AreaRecord& area, std::optional<msgbase::MessageNumber> since);

// 3420 as "3,420".
std::string GroupedNumber(std::uint64_t n);
// The footer's "12 unread of 3,420".
std::string UnreadText(const AreaCounts& counts);
// The area list's column "12/3,420"; empty while the area is not counted.
std::string CountsColumn(const AreaCounts& counts);

// The messages and areas a refresh found arrived, and the status bar's notice
// of them: "12 new messages in 3 areas", "1 new message in 1 area".
struct Arrivals {
  std::uint64_t messages = 0;
  std::size_t areas = 0;
  void Add(std::uint32_t arrived) {
    messages += arrived;
    if (arrived > 0) ++areas;
  }
};
std::string ArrivalText(const Arrivals& arrivals);

}  // namespace reader

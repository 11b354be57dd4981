/*
 * Each count comes from CountBaseAt; CountOpenBase supplies the mark, CountBase adds arrivals, and
 * CountArea opens and closes a base of its own around CountBase. The text functions below work on
 * finished figures and touch no base.
 */
#include "reader/core/area_counts.h"

#include <memory>

#include "msgbase/area_id.h"
#include "msgbase/open_area.h"

namespace reader {

AreaCounts CountOpenBase(msgbase::MessageBase& base) { return CountBaseAt(base, base.GetLastRead(0)); }

AreaCounts CountBaseAt(msgbase::MessageBase& base, msgbase::MessageNumber mark) {
  AreaCounts c;
  // Set for an empty area too, so that CountsColumn shows "0/0" there and an empty text only where
  // nothing was counted.
  c.known = true;
  c.unread = base.CountMessagesAbove(mark);
  c.mark = mark;
  c.total = base.CountMessages();
  // A damaged count never says fewer messages than are unread.
  if (c.total < c.unread) c.total = c.unread;
  c.highest = base.GetHighestNumber();
  return c;
}

Recount CountBase(msgbase::MessageBase& base, std::optional<msgbase::MessageNumber> since) {
  Recount r;
  r.counts = CountOpenBase(base);
  // Without an earlier count `arrived` stays 0: a first count reports no arrivals.
  if (since) r.arrived = base.CountMessagesAbove(*since);
  return r;
}

std::optional<Recount> CountArea(const areas::AreaRecord& area, std::optional<msgbase::MessageNumber> since) {
  std::unique_ptr<msgbase::MessageBase> base;
  if (!msgbase::OpenArea(msgbase::BuildAreaId(area), base)) return std::nullopt;
  const Recount r = CountBase(*base, since);
  (void)msgbase::CloseArea(base);  // only read: nothing to lose
  return r;
}

std::string GroupedNumber(std::uint64_t n) {
  std::string digits = std::to_string(n);
  // Going from the right keeps the remaining positions valid: 1234567 gets commas at 4, then 1.
  // Stopping at 3 avoids a leading comma in 123456.
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, 1, ',');
  return digits;
}

std::string UnreadText(const AreaCounts& counts) {
  return GroupedNumber(counts.unread) + " unread of " + GroupedNumber(counts.total);
}

std::string CountsColumn(const AreaCounts& counts) {
  if (!counts.known) return {};
  return GroupedNumber(counts.unread) + "/" + GroupedNumber(counts.total);
}

std::string ArrivalText(const Arrivals& arrivals) {
  return GroupedNumber(arrivals.messages) + (arrivals.messages == 1 ? " new message in " : " new messages in ") +
         GroupedNumber(arrivals.areas) + (arrivals.areas == 1 ? " area" : " areas");
}

}  // namespace reader

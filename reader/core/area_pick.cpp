#include "reader/core/area_pick.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "reader/core/area_counts.h"
#include "reader/core/program.h"
#include "util/wrmrdll.h"

namespace reader {
namespace {

using wrmrdll::STRIPBOTH;
using wrmrdll::UPPER;

constexpr std::size_t kRecentNameLength = 100;
constexpr std::size_t kAreaRowLength = 230;
// Wide enough for "99,999/999,999".
constexpr std::uint16_t kCountsColumn = 15;

}  // namespace

// Areas whose name has a space as its second character are never listed.
bool Listed(const areas::AreaEntry& a) { return !(a.AreaName.size() >= 2 && a.AreaName[1] == ' '); }

// The name, "(NEW)" when the area has new mail, the unread and all messages
// ("12/3,420", right-aligned), the description.
std::string AreaPick::AreaRow(std::size_t n) const {
  const areas::AreaEntry& a = s_.areas[n];
  std::string row = wrmrdll::PADRIGHT(a.AreaName, ' ', 25);
  row += wrmrdll::PADRIGHT(a.NewMail != 0 ? "(NEW)" : "", ' ', 6);
  const AreaCounts counts = n < s_.counts.size() ? s_.counts[n] : AreaCounts{};
  row += wrmrdll::PADLEFT(CountsColumn(counts), ' ', kCountsColumn) + "  ";
  row += a.Description;
  return row.substr(0, kAreaRowLength);
}

// Every listed area counted before the list shows them: the current one from
// its open base (its mark moves as the user reads), the others where no count
// was taken yet (the scan and live arrival take them as they go). An area
// without unread mail is no longer marked "(NEW)", whichever way it was read.
void AreaPick::CountListedAreas() {
  if (s_.counts.size() <= s_.areas.Count()) s_.counts.resize(s_.areas.Count() + 1);
  for (std::size_t n = 1; n <= s_.areas.Count(); ++n) {
    if (!Listed(s_.areas[n])) continue;
    if (n == s_.currentArea && s_.base) {
      s_.counts[n] = CountOpenBase(*s_.base);
    } else if (!s_.counts[n].known) {
      if (const std::optional<Recount> r = CountArea(s_.areas[n], std::nullopt)) s_.counts[n] = r->counts;
    }
    if (s_.counts[n].known && s_.counts[n].unread == 0) s_.areas[n].NewMail = 0;
  }
}

std::size_t AreaPick::Pick(AreaPickKind kind) {
  struct Row {
    std::string text;
    std::size_t area;
  };
  CountListedAreas();
  std::vector<Row> rows;
  for (std::size_t n = 1; n <= s_.areas.Count(); ++n) {
    const areas::AreaEntry& a = s_.areas[n];
    if (!Listed(a)) continue;
    if (kind == AreaPickKind::NewMail && a.NewMail == 0) continue;
    rows.push_back({AreaRow(n), n});
  }
  if (kind == AreaPickKind::NewMail && rows.empty()) {
    screen_.Box("Sorry no new mail found in any of the area's", "Newmail area");
    return 0;
  }
  // A sorted list box: without regard to case, as the user reads it; with
  // "New Mail Areas First" the areas marked "(NEW)" before the others.
  const auto isNew = [this](const Row& r) { return s_.areas[r.area].NewMail != 0; };
  std::stable_sort(rows.begin(), rows.end(), [&](const Row& x, const Row& y) {
    if (s_.newMailFirst && isNew(x) != isNew(y)) return isNew(x);
    return UPPER(x.text) < UPPER(y.text);
  });
  std::optional<std::size_t> preselected;
  std::vector<std::string> texts;
  texts.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    texts.push_back(screen_.DecodeDefault(rows[i].text));
    if (rows[i].area == s_.currentArea) preselected = i;
  }
  if (!preselected && !rows.empty()) preselected = 0;
  const std::optional<std::size_t> chosen = dialogs_.PickArea(kind, texts, preselected);
  // The row itself says which area it is: two areas whose names share a first
  // word stay two areas.
  if (!chosen || *chosen >= rows.size()) return 0;
  return rows[*chosen].area;
}

void AreaPick::SwitchToArea(std::size_t area, bool firstUnread) {
  opening_.Close();
  s_.currentArea = area;
  (void)opening_.Open();  // Open tells the user itself and falls back to area 1
  s_.countsStale = true;
  const msgbase::MessageNumber lastRead = s_.base ? s_.base->GetLastRead(0) : 0;
  opening_.ShowLastRead();
  // The last-read message was read: the first unread one is the one after it.
  if (firstUnread && lastRead != 0 && s_.base && !s_.boardEmpty && s_.display.messageNumber == lastRead) {
    msgbase::MessageBase& b = *s_.base;
    b.SeekNext();
    if (b.SeekFound()) {
      opening_.Show();
    } else {
      opening_.ShowAgain(lastRead);
    }
  }
  AddRecentArea();
  view_.ResetBodyScroll();
}

void AreaPick::ChangeArea(AreaPickKind kind) {
  const std::size_t area = Pick(kind);
  if (area != 0) SwitchToArea(area);
  screen_.Redraw();
}

void AreaPick::AddRecentArea() {
  if (s_.currentArea < 1 || s_.currentArea > s_.areas.Count()) return;
  const std::string name = s_.areas[s_.currentArea].AreaName.substr(0, kRecentNameLength);
  for (const RecentArea& r : s_.recentAreas) {
    if (STRIPBOTH(r.name, ' ') == STRIPBOTH(name, ' ')) return;
  }
  // A full list drops its last entry and takes the new one at the front: A B C D E plus F becomes
  // F A B C D. Until it is full, new areas go to the end.
  if (s_.recentAreas.size() == kMaxRecentAreas) {
    s_.recentAreas.pop_back();
    s_.recentAreas.insert(s_.recentAreas.begin(), {name, s_.currentArea});
  } else {
    s_.recentAreas.push_back({name, s_.currentArea});
  }
  std::vector<std::string> items;
  for (std::size_t i = 0; i < s_.recentAreas.size(); ++i) {
    items.push_back("&" + std::to_string(i + 1) + ". " + screen_.DecodeDefault(s_.recentAreas[i].name));
  }
  view_.SetRecentAreaItems(items);
}

void AreaPick::GoOnToNewMail(bool ask) {
  const std::size_t count = s_.areas.Count();
  std::size_t next = 0;
  for (std::size_t step = 1; step < count && next == 0; ++step) {
    const std::size_t n = (s_.currentArea - 1 + step) % count + 1;
    if (s_.areas[n].NewMail != 0) next = n;
  }
  const auto name = [this](std::size_t n) { return screen_.DecodeDefault(STRIPBOTH(s_.areas[n].AreaName, ' ')); };
  if (next == 0) {
    screen_.Box("No other area has new mail.", kProgramName, platform::MessageBoxButtons::Ok,
                platform::MessageBoxIcon::Information);
    return;
  }
  if (ask && screen_.Box("No more messages in " + name(s_.currentArea) + ".\r\nGo on to " + name(next) +
                             ", the next area with new mail?",
                         kProgramName, platform::MessageBoxButtons::YesNo,
                         platform::MessageBoxIcon::Question) != platform::MessageBoxAnswer::Yes) {
    return;
  }
  SwitchToArea(next, true);
  screen_.Redraw();
}

void AreaPick::OpenRecentArea(std::size_t index) {
  if (index < s_.recentAreas.size() && s_.recentAreas[index].area <= s_.areas.Count()) {
    SwitchToArea(s_.recentAreas[index].area);
  }
  screen_.Redraw();
}

}  // namespace reader

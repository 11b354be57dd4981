/*
 * Turns a date setting into a style and then writes dates in that style. ParseDateStyle and
 * DateText run the same pattern walker, first to check and count the fields, later to fill them
 * in, so a pattern accepted at parsing is read the same way when written.
 */
#include "reader/core/date_texts.h"

#include <cctype>
#include <cstdio>

#include "platform/dos_path.h"
#include "platform/locale_date.h"
#include "util/wrmrdll.h"

namespace reader {
namespace {

struct Field {
  const char* token;
  int width;  // digits written
};
// Longest first, so that "YYYY" is not read as two "YY".
constexpr Field kFields[] = {{"YYYY", 4}, {"YY", 2}, {"MM", 2}, {"DD", 2}};

// Walks `pattern`, calling `field(index)` for each field token and
// `other(character)` for the rest; false at a letter or digit that is no field.
template <typename OnField, typename OnOther>
bool WalkPattern(const std::string& pattern, OnField field, OnOther other) {
  for (std::size_t at = 0; at < pattern.size();) {
    bool matched = false;
    for (std::size_t f = 0; f < std::size(kFields) && !matched; ++f) {
      const std::string token = kFields[f].token;
      // Matching is case-sensitive, and compare stops at the end of the pattern, so a short tail
      // such as "YYY" matches "YY" and leaves a lone "Y", which is refused below.
      if (pattern.compare(at, token.size(), token) == 0) {
        field(f);
        at += token.size();
        matched = true;
      }
    }
    if (matched) continue;
    if (std::isalnum(static_cast<unsigned char>(pattern[at])) != 0) return false;
    other(pattern[at]);
    ++at;
  }
  return true;
}

}  // namespace

DateStyle ParseDateStyle(const std::string& setting) {
  const std::string value = wrmrdll::STRIPBOTH(setting, ' ');
  if (platform::EqualIgnoringCase(value, "Classic")) return {DateStyle::Kind::Classic, {}};
  int fields = 0;
  const bool valid = WalkPattern(value, [&fields](std::size_t) { ++fields; }, [](char) {});
  // A pattern without a field, such as "--" or an empty setting, would show no date, so it falls
  // back to the default style too.
  if (!valid || fields == 0) return {};
  return {DateStyle::Kind::Pattern, value};
}

std::string DateText(const DateStyle& style, const msgbase::DateTime& date) {
  if (!msgbase::IsValidDate(date)) return {};
  switch (style.kind) {
    case DateStyle::Kind::Locale: return platform::LocaleDateText(date.year, date.month, date.day);
    case DateStyle::Kind::Classic: return wrmrdll::REFORMATDATE(msgbase::DateText(date), "DD/MM/YY");
    case DateStyle::Kind::Pattern: break;
  }
  std::string text;
  (void)WalkPattern(
      style.pattern,
      [&](std::size_t f) {
        // f is the position in kFields: 0 and 1 are the year, 2 the month, 3 the day. Reordering
        // that table means changing this line; 2005 gives "2005" for YYYY and "05" for YY.
        const int value = f <= 1 ? date.year : f == 2 ? date.month : date.day;
        char digits[8];
        (void)std::snprintf(digits, sizeof digits, "%0*d", kFields[f].width,
                            kFields[f].width == 2 ? value % 100 : value);
        text += digits;
      },
      [&text](char c) { text += c; });
  return text;
}

}  // namespace reader

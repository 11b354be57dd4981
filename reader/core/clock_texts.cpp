/*
 * Builds both clock lines from a given time without reading the clock itself; only the Classic
 * style is laid out here, other styles go to DateText.
 */
#include "reader/core/clock_texts.h"

#include <cstdio>

namespace reader {
namespace {

std::string TwoDigits(int n) {
  // The remainder keeps the text within two digits, and so within the buffer: 5 gives "05", 105
  // too.
  char text[8];
  (void)std::snprintf(text, sizeof text, "%02d", n % 100);
  return text;
}

// The date without leading zeros, month first, between `separator`s.
std::string ClassicDate(const msgbase::DateTime& now, const char* separator) {
  return std::to_string(now.month) + separator + std::to_string(now.day) + separator + std::to_string(now.year);
}

}  // namespace

std::string ClockText(const msgbase::DateTime& now, const DateStyle& style) {
  return "Time : " + TwoDigits(now.hour) + ":" + TwoDigits(now.minute) + " " + " Date : " +
         (style.kind == DateStyle::Kind::Classic ? ClassicDate(now, "-") : DateText(style, now));
}

std::string ScanClockText(const msgbase::DateTime& now, const DateStyle& style) {
  char hour[8];
  (void)std::snprintf(hour, sizeof hour, "%2d", now.hour % 100);
  // The hour is padded with a space, not a zero, so 9 and 10 take the same width.
  return std::string(hour) + ":" + TwoDigits(now.minute) + ":" + TwoDigits(now.second) + "  " +
         (style.kind == DateStyle::Kind::Classic ? ClassicDate(now, "\\") : DateText(style, now));
}

}  // namespace reader

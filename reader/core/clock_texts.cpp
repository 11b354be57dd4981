/*
 * Formats a date and time as the two clock texts; minutes and seconds are zero-padded, while
 * month, day and year are written as plain numbers.
 */
#include "reader/core/clock_texts.h"

#include <cstdio>

namespace reader {
namespace {

// The modulo holds the number to two digits: 9 gives "09" and 105 gives "05".
std::string TwoDigits(int n) {
  char text[8];
  (void)std::snprintf(text, sizeof text, "%02d", n % 100);
  return text;
}

}  // namespace

std::string ClockText(const msgbase::DateTime& now) {
  return "Time : " + TwoDigits(now.hour) + ":" + TwoDigits(now.minute) + " " + " Date : " +
         std::to_string(now.month) + "-" + std::to_string(now.day) + "-" + std::to_string(now.year);
}

std::string ScanClockText(const msgbase::DateTime& now) {
  char hour[8];
  (void)std::snprintf(hour, sizeof hour, "%2d", now.hour % 100);
  return std::string(hour) + ":" + TwoDigits(now.minute) + ":" + TwoDigits(now.second) + "  " +
         std::to_string(now.month) + "\\" + std::to_string(now.day) + "\\" + std::to_string(now.year);
}

}  // namespace reader

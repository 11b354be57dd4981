#include "platform/locale_date.h"

#include <locale.h>

#include <ctime>

namespace platform {
namespace {

// Made once: strftime_l with its own locale object leaves the process's
// locale (and every other thread) alone.
locale_t DesktopTimeLocale() {
  static const locale_t locale = [] {
    locale_t own = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    return own != static_cast<locale_t>(nullptr) ? own : newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
  }();
  return locale;
}

}  // namespace

std::string LocaleDateText(int year, int month, int day) {
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > 31) return {};
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  const locale_t locale = DesktopTimeLocale();
  if (locale == static_cast<locale_t>(nullptr)) return {};
  char text[64];
  const std::size_t length = strftime_l(text, sizeof text, "%x", &tm, locale);
  return std::string(text, length);
}

}  // namespace platform

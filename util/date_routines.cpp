// Dates and times: the packed DOS date-time, short date texts "MM-DD-YY", the
// formatting masks, day and month names, and seconds since 1970.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "util/wrmrdll.h"

namespace wrmrdll {
namespace {

// `value` in exactly `width` digits with leading zeros; a wider value keeps its
// last digits, so a field never spills over the mask characters beside it.
std::string Digits(unsigned value, std::size_t width) {
  std::string result(width, '0');
  for (std::size_t i = width; i > 0; --i) {
    result[i - 1] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return result;
}

// At least two digits with a leading zero (WORD2TIMESTR shows a byte as it is).
std::string AtLeastTwoDigits(unsigned value) {
  return value < 10 ? "0" + std::to_string(value) : std::to_string(value);
}

// Pascal's Copy: `count` characters from the 1-based `position`, fewer (or none)
// where the text ends first.
std::string Copy(const std::string& s, std::size_t position, std::size_t count) {
  if (position == 0 || position > s.size()) return {};
  return s.substr(position - 1, count);
}

// A two-character number of a date or time text at the 1-based `position`. What is
// not a number there, or is missing in a short text, reads as 0.
std::uint16_t TwoCharacterNumber(const std::string& text, std::size_t position) {
  const std::int32_t value = STR2LONG(Copy(text, position, 2));
  return value < 0 ? 0 : static_cast<std::uint16_t>(value);
}

// A two-digit year of 80 or more is 19YY, below 80 it is 20YY.
std::uint16_t FullYear(std::uint16_t twoDigitYear) {
  return static_cast<std::uint16_t>(twoDigitYear >= 80 ? 1900 + twoDigitYear : 2000 + twoDigitYear);
}

DateTimeRecord ShortDateRecord(const std::string& shortDate) {
  DateTimeRecord record;
  record.year = FullYear(TwoCharacterNumber(shortDate, 7));
  record.month = TwoCharacterNumber(shortDate, 1);
  record.day = TwoCharacterNumber(shortDate, 4);
  return record;
}

DateTimeRecord UnpackDosDateTime(std::uint32_t packed) {
  const unsigned date = packed >> 16;
  const unsigned time = packed & 0xFFFFU;
  DateTimeRecord record;
  record.year = static_cast<std::uint16_t>(1980 + (date >> 9));
  record.month = static_cast<std::uint16_t>((date >> 5) & 0x0FU);
  record.day = static_cast<std::uint16_t>(date & 0x1FU);
  record.hour = static_cast<std::uint16_t>(time >> 11);
  record.minute = static_cast<std::uint16_t>((time >> 5) & 0x3FU);
  record.second = static_cast<std::uint16_t>((time & 0x1FU) * 2);  // stored in 2-second steps
  return record;
}

constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Days before each month, in a common and in a leap year.
constexpr std::array<int, 12> kDaysBefore = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
constexpr std::array<int, 12> kDaysBeforeLeap = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};

// The day number of 1970-01-01 in UNIXTIME's count from 1900.
constexpr int kEpochDay = 25568;

}  // namespace

std::string DATESTR(std::uint32_t packed) {
  const DateTimeRecord r = UnpackDosDateTime(packed);
  return Digits(r.month, 2) + "-" + Digits(r.day, 2) + "-" + Digits(r.year, 2);
}

std::string TIMESTR(std::uint32_t packed) {
  const DateTimeRecord r = UnpackDosDateTime(packed);
  return Digits(r.hour, 2) + ":" + Digits(r.minute, 2) + ":" + Digits(r.second, 2);
}

std::string FORMATTEDDATE(const DateTimeRecord& record, const std::string& mask) {
  std::string output = mask.substr(0, 15);
  // Tokens are found in an upper-cased copy, so "dd" works like "DD", while the
  // mask's other characters keep their case in the output.
  const std::string search = UPPER(output);
  const bool fullYear = search.find("YYYY") != std::string::npos;
  std::string hour = Digits(record.hour, 2);
  if (hour[0] == '0') hour[0] = ' ';
  struct Field {
    const char* token;
    std::string value;
  };
  // The order matters where tokens overlap: the first one written wins its place.
  const std::array<Field, 7> fields = {{
      {"DD", Digits(record.day, 2)},
      {"YY", Digits(record.year, fullYear ? 4 : 2)},
      {"MM", Digits(record.month, 2)},
      {"HH", hour},
      {"SS", Digits(record.second, 2)},
      {"II", Digits(record.minute, 2)},
      {"NNN", MONTHSTR(record.month)},
  }};
  for (const Field& field : fields) {
    const std::size_t at = search.find(field.token);
    if (at == std::string::npos) continue;
    // Only the first occurrence is filled, and never past the end of the mask.
    output.replace(at, std::min(field.value.size(), output.size() - at),
                   field.value.substr(0, output.size() - at));
  }
  return output;
}

std::string FORMATTEDDOSDATE(std::uint32_t packed, const std::string& mask) {
  return FORMATTEDDATE(UnpackDosDateTime(packed), mask);
}

std::string REFORMATDATE(const std::string& shortDate, const std::string& mask) {
  return FORMATTEDDATE(ShortDateRecord(shortDate), mask);
}

std::uint32_t LONGDATE(const std::string& shortDate) {
  const DateTimeRecord r = ShortDateRecord(shortDate);
  // The year is 1980 to 2079 here; month and day are masked to their bit fields so
  // that a garbled text cannot spill into the neighbouring field.
  const unsigned date =
      (static_cast<unsigned>(r.year - 1980) << 9) | ((r.month & 0x0FU) << 5) | (r.day & 0x1FU);
  return static_cast<std::uint32_t>(date) << 16;
}

std::string DOWSTR(std::uint16_t n) { return n < kDayNames.size() ? kDayNames[n] : "?????"; }

std::string DOWSHORTSTR(std::uint16_t n) { return DOWSTR(n).substr(0, 3); }

std::string MONTHSTR(std::uint16_t n) {
  return n >= 1 && n <= kMonthNames.size() ? kMonthNames[n - 1] : "???";
}

std::uint16_t TIMESTR2WORD(const std::string& time) {
  return static_cast<std::uint16_t>(TwoCharacterNumber(time, 1) * 256 + TwoCharacterNumber(time, 4));
}

std::string WORD2TIMESTR(std::uint16_t n) {
  return AtLeastTwoDigits(n >> 8U) + ":" + AtLeastTwoDigits(n & 0xFFU);
}

std::string MKDATETOSTR(const std::string& yymmdd) {
  return Copy(yymmdd, 3, 2) + "-" + Copy(yymmdd, 5, 2) + "-" + Copy(yymmdd, 1, 2);
}

std::string STRTOMKDATE(const std::string& shortDate) {
  return Copy(shortDate, 7, 2) + Copy(shortDate, 1, 2) + Copy(shortDate, 4, 2);
}

std::uint32_t UNIXTIME(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour,
                       std::uint16_t minute, std::uint16_t second) {
  // A month outside the year has no days before it to count: no date at all.
  if (month < 1 || month > 12) return 0;
  // The leap year is judged on the year as given, before it is counted from 1900.
  // Every fourth year is a leap year, which holds from 1901 to 2099.
  const bool leap = year % 4 == 0;
  const std::int64_t y = year >= 1900 ? year - 1900 : year;
  const std::int64_t days = y * 365 + y / 4 - (leap ? 1 : 0) +
                            (leap ? kDaysBeforeLeap : kDaysBefore)[month - 1U] + day;
  // Days since 1970 in 16 bits and seconds in 32, as the value has always been
  // computed: meaningful from 1970 on; earlier dates wrap rather than fail.
  const auto daysSinceEpoch = static_cast<std::uint16_t>(days - kEpochDay);
  const std::uint64_t seconds = std::uint64_t{daysSinceEpoch} * 86400U + std::uint64_t{hour} * 3600U +
                                std::uint64_t{minute} * 60U + second;
  return static_cast<std::uint32_t>(seconds);
}

}  // namespace wrmrdll

/*
 * Converts dates and times between the DateTime fields, the "MM-DD-YY" and "HH:MM" texts, packed
 * DOS values and Unix seconds. The text readers mark a field they cannot read with kNotANumber and
 * leave the judgement to the validity tests. The Unix conversions go through a day number, which
 * DateToDayNumber and DayNumberToDate compute in opposite directions. Apart from CurrentDateTime
 * and LocalUtcOffsetMinutes, nothing here looks at the system's time zone.
 */
#include "msgbase/common/date_time.h"

#include <ctime>

namespace msgbase {

namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The two characters at `at` as a number, or kNotANumber.
std::uint16_t TwoDigitField(const std::string& text, std::size_t at) {
  if (text.size() < at + 2) return kNotANumber;
  const char a = text[at];
  const char b = text[at + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return kNotANumber;
  return static_cast<std::uint16_t>((a - '0') * 10 + (b - '0'));
}

// The text filled with zeros in front to `width` characters (an empty text stays
// empty: it holds no number).
std::string Filled(const std::string& text, std::size_t width) {
  // Makes up for a dropped leading zero, so that the fields stand at fixed places: "9:05" becomes
  // "09:05".
  if (text.empty() || text.size() >= width) return text;
  return std::string(width - text.size(), '0') + text;
}

// The value modulo 100 as two digits at `at`.
void PutTwoDigits(char* at, unsigned value) {
  value %= 100;
  at[0] = static_cast<char>('0' + value / 10);
  at[1] = static_cast<char>('0' + value % 10);
}

std::string TwoDigitText(unsigned value) {
  char text[2];
  PutTwoDigits(text, value);
  return std::string(text, sizeof text);
}

}  // namespace

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A month outside 1 to 12 has 0 days. IsValidDate relies on this: no day from 1 up can then
  // pass, so it needs no month test of its own.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValidDate(const DateTime& dt) {
  return dt.year >= kFirstYear && dt.year <= kLastYear && dt.day >= 1 && dt.day <= DaysInMonth(dt.year, dt.month);
}

bool IsValidTime(const DateTime& dt) { return dt.hour < 24 && dt.minute < 60 && dt.second < 60; }

// The window runs from 1980 to 2079: 79 gives 2079 and 80 gives 1980.
std::uint16_t YearOfTwoDigits(int twoDigits) {
  return static_cast<std::uint16_t>(twoDigits <= 79 ? 2000 + twoDigits : 1900 + twoDigits);
}

// Fields are taken by place and the characters between them are not looked at, so "03/15/24" reads
// like "03-15-24". The time fields of `into` are left alone.
void ReadDateText(const std::string& mmddyy, DateTime& into) {
  const std::string text = Filled(mmddyy, 8);
  into.month = TwoDigitField(text, 0);
  into.day = TwoDigitField(text, 3);
  const std::uint16_t year = TwoDigitField(text, 6);
  // The mark is passed on as it is; YearOfTwoDigits would turn it into some other number.
  into.year = year == kNotANumber ? kNotANumber : YearOfTwoDigits(year);
}

void ReadTimeText(const std::string& time, bool withSeconds, DateTime& into) {
  const std::string text = Filled(time, 5);
  into.hour = TwoDigitField(text, 0);
  into.minute = TwoDigitField(text, 3);
  into.second = 0;
  // Seconds that are missing or unreadable count as 0, so they do not spoil an otherwise good
  // time.
  if (withSeconds && text.size() >= 8) {
    const std::uint16_t second = TwoDigitField(text, 6);
    if (second != kNotANumber) into.second = second;
  }
}

std::optional<DateTime> ParseDateTimeTexts(const std::string& mmddyy, const std::string& time) {
  DateTime dt;
  ReadDateText(mmddyy, dt);
  ReadTimeText(time, true, dt);
  if (!IsValid(dt)) return std::nullopt;
  return dt;
}

// A listing asks for the date and the time of every header: the texts are
// made in place, not from pieces.
std::string DateText(const DateTime& dt) {
  if (dt.year == 0 && dt.month == 0 && dt.day == 0) return {};
  char text[8] = {0, 0, '-', 0, 0, '-', 0, 0};
  PutTwoDigits(text, dt.month);
  PutTwoDigits(text + 3, dt.day);
  PutTwoDigits(text + 6, dt.year);
  // The array has no NUL at its end, so the length must be given.
  return std::string(text, sizeof text);
}

std::string TimeText(const DateTime& dt, bool withSeconds) {
  // Empty only if the date is unset too: midnight on a real date gives "00:00".
  if (dt == DateTime{}) return {};
  char text[8] = {0, 0, ':', 0, 0, ':', 0, 0};
  PutTwoDigits(text, dt.hour);
  PutTwoDigits(text + 3, dt.minute);
  PutTwoDigits(text + 6, dt.second);
  return std::string(text, withSeconds ? 8 : 5);
}

std::string IsoDateText(const DateTime& dt) {
  if (dt.year == 0 && dt.month == 0 && dt.day == 0) return {};
  // A year that is no four-digit year (a field that held no number) is read from
  // its two digits, as the "MM-DD-YY" text shows it.
  const unsigned year = dt.year >= 1000 && dt.year <= 9999 ? dt.year : YearOfTwoDigits(dt.year % 100);
  // A year field of 124, for example, is shown as 2024.
  return std::to_string(year) + "-" + TwoDigitText(dt.month) + "-" + TwoDigitText(dt.day);
}

std::uint32_t PackDosDateTime(const DateTime& dt) {
  // The year has seven bits, hence 1980 to 2107, and is clamped to them; the other fields are
  // masked to their width.
  const int year = dt.year < 1980 ? 0 : (dt.year > 2107 ? 127 : dt.year - 1980);
  const std::uint32_t date = (static_cast<std::uint32_t>(year) << 9) | ((dt.month & 0x0Fu) << 5) | (dt.day & 0x1Fu);
  const std::uint32_t time = ((dt.hour & 0x1Fu) << 11) | ((dt.minute & 0x3Fu) << 5) | ((dt.second / 2) & 0x1Fu);
  // 2024-03-15 12:34:56 packs to the date 0x586F and the time 0x645C, together 0x586F645C.
  return (date << 16) | time;
}

DateTime UnpackDosDateTime(std::uint32_t packed) {
  DateTime dt;
  const std::uint32_t date = packed >> 16;
  const std::uint32_t time = packed & 0xFFFF;
  dt.year = static_cast<std::uint16_t>(1980 + (date >> 9));
  dt.month = static_cast<std::uint16_t>((date >> 5) & 0x0F);
  dt.day = static_cast<std::uint16_t>(date & 0x1F);
  dt.hour = static_cast<std::uint16_t>(time >> 11);
  dt.minute = static_cast<std::uint16_t>((time >> 5) & 0x3F);
  // Seconds are stored halved, so an odd one comes back one lower: 57 returns as 56. The fields
  // are not checked; a packed 0 gives month 0 and day 0.
  dt.second = static_cast<std::uint16_t>((time & 0x1F) * 2);
  return dt;
}

std::int32_t DateToDayNumber(int year, int month, int day) {
  // January and February count as months 13 and 14 of the year before, which puts the leap day at
  // the end of the counted year.
  if (month < 3) {
    month += 12;
    year -= 1;
  }
  // The term with 153 is the number of days before the month, counted from March: 0 for March, 31
  // for April, 61 for May. 1970-01-01 is taken as month 13 of 1969 and gives 2440588.
  return day + (153 * (month - 3) + 2) / 5 + 365 * year + year / 4 - year / 100 + year / 400 + 1721119;
}

void DayNumberToDate(std::int32_t dayNumber, int& year, int& month, int& day) {
  // The same algorithm run backwards (Fliegel and Van Flandern's inverse).
  std::int64_t j = static_cast<std::int64_t>(dayNumber) - 1721119;
  // 146097 days make 400 years, so this is the century; the 1461 days of four years then give the
  // year within it. For day 2440588 these are 19 and 69.
  std::int64_t y = (4 * j - 1) / 146097;
  j = 4 * j - 1 - 146097 * y;
  std::int64_t d = j / 4;
  j = (4 * d + 3) / 1461;
  d = 4 * d + 3 - 1461 * j;
  d = (d + 4) / 4;
  std::int64_t m = (5 * d - 3) / 153;
  d = 5 * d - 3 - 153 * m;
  d = (d + 5) / 5;
  y = 100 * y + j;
  // Months are counted from March here: 0 to 9 are March to December, 10 and 11 are January and
  // February of the next year. Day 2440588 arrives with month 10 of 1969 and leaves as January
  // 1970.
  if (m < 10) {
    m += 3;
  } else {
    m -= 9;
    y += 1;
  }
  year = static_cast<int>(y);
  month = static_cast<int>(m);
  day = static_cast<int>(d);
}

DateTime UnixTimeToDateTime(std::uint32_t seconds) {
  int year = 0, month = 0, day = 0;
  // 2440588 is the day number of 1970-01-01, where Unix time starts.
  DayNumberToDate(static_cast<std::int32_t>(seconds / 86400 + 2440588), year, month, day);
  const std::uint32_t rest = seconds % 86400;
  DateTime dt;
  dt.year = static_cast<std::uint16_t>(year);
  dt.month = static_cast<std::uint16_t>(month);
  dt.day = static_cast<std::uint16_t>(day);
  dt.hour = static_cast<std::uint16_t>(rest / 3600);
  dt.minute = static_cast<std::uint16_t>(rest % 3600 / 60);
  dt.second = static_cast<std::uint16_t>(rest % 60);
  return dt;
}

std::uint32_t DateTimeToUnixTime(const DateTime& dt) {
  const std::int64_t days = DateToDayNumber(dt.year, dt.month, dt.day) - 2440588;
  // Summed in 64 bits and then cut to 32, so the answer holds for dates from 1970 to early 2106.
  return static_cast<std::uint32_t>(days * 86400 + dt.hour * 3600 + dt.minute * 60 + dt.second);
}

std::uint32_t DosTimeToUnixTime(std::uint32_t packed) { return DateTimeToUnixTime(UnpackDosDateTime(packed)); }

DateTime CurrentDateTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  DateTime dt;
  dt.year = static_cast<std::uint16_t>(local.tm_year + 1900);
  dt.month = static_cast<std::uint16_t>(local.tm_mon + 1);
  dt.day = static_cast<std::uint16_t>(local.tm_mday);
  dt.hour = static_cast<std::uint16_t>(local.tm_hour);
  dt.minute = static_cast<std::uint16_t>(local.tm_min);
  // A leap second can be reported as 60, which IsValidTime would refuse.
  dt.second = static_cast<std::uint16_t>(local.tm_sec > 59 ? 59 : local.tm_sec);
  return dt;
}

// The offset is the one in force at the given local time, not the one of today. mktime fills in
// tm_gmtoff, in seconds east of UTC: 7200 gives 120. A time it cannot convert gives 0.
int LocalUtcOffsetMinutes(const DateTime& local) {
  std::tm t{};
  t.tm_year = local.year - 1900;
  t.tm_mon = local.month - 1;
  t.tm_mday = local.day;
  t.tm_hour = local.hour;
  t.tm_min = local.minute;
  t.tm_sec = local.second;
  t.tm_isdst = -1;  // let the zone rules decide whether summer time applies
  if (std::mktime(&t) == static_cast<std::time_t>(-1)) return 0;
  return static_cast<int>(t.tm_gmtoff / 60);
}

}  // namespace msgbase

// Dates and times of the message bases: the broken-down DateTime, the 32-bit DOS
// packed form (date in the high word, time in the low word), Julian day numbers
// and seconds since 1970. No time zone is applied anywhere: FidoNet message
// times are local times.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace msgbase {

struct DateTime {
  std::uint16_t year = 0;  // four digits
  std::uint16_t month = 0;
  std::uint16_t day = 0;
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  std::uint16_t second = 0;
  bool operator==(const DateTime&) const = default;
};
// A DateTime is carried as the numbers it was given or read: a damaged file or a
// careless caller may hand over month 13 or minute 76, and each format decides
// what it stores for a date that is not valid. DateTime{} (all zero) is "no date
// at all" (no message read).

// --- What a real date is ------------------------------------------------------
// The one decision, used by every format and every caller. Years run 1980..2079:
// every format can hold them (DOS stamps start in 1980, the two-digit texts of
// Hudson and *.MSG name each of them once), and it is the window in which a
// two-digit year is read (00..79 are 20YY, 80..99 are 19YY).
inline constexpr std::uint16_t kFirstYear = 1980;
inline constexpr std::uint16_t kLastYear = 2079;
int DaysInMonth(int year, int month);  // 0 for a month outside 1..12
bool IsValidDate(const DateTime& dt);  // year, month, day in the month
bool IsValidTime(const DateTime& dt);  // hour < 24, minute and second < 60
inline bool IsValid(const DateTime& dt) { return IsValidDate(dt) && IsValidTime(dt); }
// 00..79 give 2000..2079, 80..99 give 1980..1999.
std::uint16_t YearOfTwoDigits(int twoDigits);

// --- The texts "MM-DD-YY" and "HH:MM[:SS]" --------------------------------------
// Read by position, as the old texts are: characters 1-2, 4-5 and 7-8; the
// separators are not looked at ("03/01/94" is 03-01-94), a text shorter than its
// form is filled with zeros in front first ("9:05" is 09:05). A field that is
// not two digits reads as kNotANumber, valid for no field and shown as "00"; an
// empty text is no number at all. The numbers are kept whatever they are:
// IsValid decides.
inline constexpr std::uint16_t kNotANumber = 100;
// Sets year, month and day of `into`.
void ReadDateText(const std::string& mmddyy, DateTime& into);
// Sets hour, minute and second of `into`; the seconds only where `withSeconds`
// (a time text "HH:MM:SS" whose seconds are not two digits has second 0),
// otherwise second 0.
void ReadTimeText(const std::string& time, bool withSeconds, DateTime& into);
// Both texts, seconds read; the date only when it is valid.
std::optional<DateTime> ParseDateTimeTexts(const std::string& mmddyy, const std::string& time);

// "MM-DD-YY" (two digits each, year modulo 100); "" for a DateTime without a
// date (year, month and day 0).
std::string DateText(const DateTime& dt);
// "HH:MM", or "HH:MM:SS" with `withSeconds`; "" for DateTime{}.
std::string TimeText(const DateTime& dt, bool withSeconds);
// "YYYY-MM-DD"; "" for a DateTime without a date.
std::string IsoDateText(const DateTime& dt);

// DOS packing: bits 31-25 year - 1980, 24-21 month, 20-16 day, 15-11 hour, 10-5
// minute, 4-0 seconds / 2. Years outside 1980..2107 are clamped into the field.
std::uint32_t PackDosDateTime(const DateTime& dt);
DateTime UnpackDosDateTime(std::uint32_t packed);
// The two 16-bit halves, for formats that store them apart.
inline std::uint16_t DosDateWord(std::uint32_t packed) { return static_cast<std::uint16_t>(packed >> 16); }
inline std::uint16_t DosTimeWord(std::uint32_t packed) { return static_cast<std::uint16_t>(packed & 0xFFFF); }
inline std::uint32_t JoinDosWords(std::uint16_t date, std::uint16_t time) {
  return (static_cast<std::uint32_t>(date) << 16) | time;
}

// Julian day numbers of the proleptic Gregorian calendar (1970-01-01 is 2440588).
std::int32_t DateToDayNumber(int year, int month, int day);
void DayNumberToDate(std::int32_t dayNumber, int& year, int& month, int& day);

DateTime UnixTimeToDateTime(std::uint32_t seconds);
std::uint32_t DateTimeToUnixTime(const DateTime& dt);
std::uint32_t DosTimeToUnixTime(std::uint32_t packed);

// The current local date and time.
DateTime CurrentDateTime();

// How far the local time `local` stands from UTC, in minutes (east positive), by
// the system's time zone rules for that moment (summer time included). 0 when
// the moment cannot be placed.
int LocalUtcOffsetMinutes(const DateTime& local);

}  // namespace msgbase

// Dates and times of the message bases: the broken-down DateTime, the 32-bit DOS
// packed form (date in the high word, time in the low word), Julian day numbers
// and seconds since 1970. No time zone is applied anywhere: FidoNet message
// times are local times.
#pragma once

#include <cstdint>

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

// Dates and times: packed DOS date-times, short date texts, masks, names and
// seconds since 1970.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>

#include "util/wrmrdll.h"

namespace {

using wrmrdll::DateTimeRecord;

// Packed DOS date-times, high word the date, low word the time:
// 1994-03-05 12:34:56  date (14 << 9) | (3 << 5) | 5 = 0x1C65, time (12 << 11) | (34 << 5) | 28 = 0x645C
constexpr std::uint32_t kMarch5th1994 = 0x1C65645CU;
// 2001-12-31 23:59:58  date (21 << 9) | (12 << 5) | 31 = 0x2B9F, time (23 << 11) | (59 << 5) | 29 = 0xBF7D
constexpr std::uint32_t kNewYearsEve2001 = 0x2B9FBF7DU;

// Both routines take the same packed value, the date from its high word and the time from its low
// word. The year field counts from 1980 and is shown modulo 100, so 14 gives 1994 and "94", and 21
// gives 2001 and "01". The seconds field holds half the seconds: 28 reads as 56 and 29 as 58.
TEST(DateStrTimeStr, TwoDigitFields) {
  EXPECT_EQ(wrmrdll::DATESTR(kMarch5th1994), "03-05-94");
  EXPECT_EQ(wrmrdll::TIMESTR(kMarch5th1994), "12:34:56");
  EXPECT_EQ(wrmrdll::DATESTR(kNewYearsEve2001), "12-31-01");
  EXPECT_EQ(wrmrdll::TIMESTR(kNewYearsEve2001), "23:59:58");
  // All fields zero: 1980, month and day 0.
  EXPECT_EQ(wrmrdll::DATESTR(0), "00-00-80");
  EXPECT_EQ(wrmrdll::TIMESTR(0), "00:00:00");
}

// The hour is padded with a space and the other numbers with a zero, which is why 9:07 comes out
// with a leading blank while the day reads 05.
TEST(FormattedDate, FillsTheFirstOccurrenceOfEachToken) {
  const DateTimeRecord march5th{1994, 3, 5, 9, 7, 3};
  struct Case {
    const char* mask;
    const char* out;
  };
  // YYYY has to be recognised ahead of YY: with the short token taken first, DD-MM-YYYY would end
  // in 94YY. The 17-character mask loses its DD because the cut to 15 comes before the tokens are
  // filled.
  const Case cases[] = {
      {"DD-MM-YYYY", "05-03-1994"},
      {"DD NNN YY", "05 Mar 94"},
      {"HH:II", " 9:07"},
      {"HH:II:SS", " 9:07:03"},
      {"dd/mm/yy", "05/03/94"},              // tokens are found in any case
      {"nnn dd, yyyy", "Mar 05, 1994"},
      {"Date: DD", "Date: 05"},              // other characters keep their case
      {"DD DD", "05 DD"},                    // only the first occurrence
      {"YYY", "94Y"},                        // no YYYY: the two-digit year
      {"123456789012345DD", "123456789012345"},  // the mask is cut to 15
      {"", ""},
  };
  for (const Case& c : cases) {
    // The rows share one assertion, so the trace is what tells which row failed.
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(wrmrdll::FORMATTEDDATE(march5th, c.mask), c.out);
  }
}

TEST(FormattedDate, FieldValues) {
  struct Case {
    const char* name;
    DateTimeRecord record;
    const char* mask;
    const char* out;
  };
  // A month outside 1 to 12 gives three question marks, as wide as a real name, so the text after
  // it keeps its place. Day 123 is reduced to 23 and year 12345 to 2345, which leaves the dot and
  // the exclamation mark of the masks standing.
  const Case cases[] = {
      {"afternoon hour", {1994, 3, 5, 13, 0, 0}, "HH:II", "13:00"},
      {"midnight hour", {1994, 3, 5, 0, 0, 0}, "HH:II", " 0:00"},
      {"two-digit year of 2005", {2005, 12, 31, 0, 0, 0}, "DD-MM-YY", "31-12-05"},
      {"month name out of range", {1994, 13, 1, 0, 0, 0}, "NNN", "???"},
      {"month name of month 0", {1994, 0, 1, 0, 0, 0}, "NNN", "???"},
      // A value too wide for its field keeps its last digits and never writes
      // over the mask characters beside it.
      {"day too wide", {1994, 3, 123, 0, 0, 0}, "DD.MM", "23.03"},
      {"year too wide", {12345, 3, 5, 0, 0, 0}, "YYYY!", "2345!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wrmrdll::FORMATTEDDATE(c.record, c.mask), c.out);
  }
}

TEST(FormattedDate, UpperCasedMaskGivesTheMessageBaseForm) {
  // The message base helpers format with an upper-cased mask; the month name
  // keeps its own case.
  const DateTimeRecord record{1994, 3, 5, 9, 7, 3};
  // UPPER works on the mask before the month name is put in, so the name comes out as "Mar" and
  // not "MAR". Of the two blanks before the 9, one is from the mask and one pads the hour.
  EXPECT_EQ(wrmrdll::FORMATTEDDATE(record, wrmrdll::UPPER("dd nnn yy hh:ii")), "05 Mar 94  9:07");
}

// The packed value is split into its fields first and the mask rules then apply to them, with the
// full year available: 14 + 1980 gives 1994 for YYYY.
TEST(FormattedDosDate, UnpacksFirst) {
  EXPECT_EQ(wrmrdll::FORMATTEDDOSDATE(kMarch5th1994, "YYYY-MM-DD"), "1994-03-05");
  EXPECT_EQ(wrmrdll::FORMATTEDDOSDATE(kMarch5th1994, "HH:II:SS"), "12:34:56");
  EXPECT_EQ(wrmrdll::FORMATTEDDOSDATE(kNewYearsEve2001, "DD NNN YYYY"), "31 Dec 2001");
  // Seconds are kept in 2-second steps.
  EXPECT_EQ(wrmrdll::FORMATTEDDOSDATE(kNewYearsEve2001, "SS"), "58");
}

// The date is read as month, day, year, whatever order the mask asks for. Two-digit years 80 to 99
// fall in the 1900s and 00 to 79 in the 2000s, so the range matches a DOS date that starts in
// 1980.
TEST(ReformatDate, ShortDateThroughAMask) {
  struct Case {
    const char* name;
    const char* date;
    const char* mask;
    const char* out;
  };
  // A part that is missing or cannot be read counts as 0. Without a year, "03-05" therefore
  // becomes 2000, and the empty date gives month 0, day 0 and the "00" of 2000.
  const Case cases[] = {
      {"day first", "03-05-94", "DD-MM-YYYY", "05-03-1994"},
      {"year 79 is 2079", "03-05-79", "DD-MM-YYYY", "05-03-2079"},
      {"year 80 is 1980", "03-05-80", "YYYY", "1980"},
      {"year 00 is 2000", "12-31-00", "DD NNN YYYY", "31 Dec 2000"},
      {"message list form", "03-05-94", "DD/MM/YY", "05/03/94"},
      {"time is midnight", "03-05-94", "HH:II:SS", " 0:00:00"},
      {"year missing", "03-05", "DD-MM-YYYY", "05-03-2000"},
      {"empty", "", "DD-MM-YY", "00-00-00"},
      {"month not a number", "xx-05-94", "NNN", "???"},
      {"negative month", "-1-05-94", "MM", "00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wrmrdll::REFORMATDATE(c.date, c.mask), c.out);
  }
}

// The low word stays zero, which is midnight. Years from 2044 on have an offset of 64 or more and
// set the top bit, so the result must be handled as unsigned. Month 15 and day 40 show why the
// fields need masking: 15 * 32 + 40 = 520 is more than the 511 that fits below the year, and a
// plain sum would carry into it.
TEST(LongDate, PacksTheShortDateAtMidnight) {
  EXPECT_EQ(wrmrdll::LONGDATE("03-05-94"), 0x1C650000U);
  EXPECT_EQ(wrmrdll::LONGDATE("12-31-79"), 0xC79F0000U);  // 2079: (99 << 9) | (12 << 5) | 31
  EXPECT_EQ(wrmrdll::LONGDATE(" 3- 5-94"), 0x1C650000U);  // parts read as numbers
  EXPECT_EQ(wrmrdll::LONGDATE(""), 0x28000000U);          // 2000, month and day 0
  EXPECT_EQ(wrmrdll::DATESTR(wrmrdll::LONGDATE("12-31-01")), "12-31-01");
  // Month 15 and day 40 stay in their own bit fields: the year is still 1994.
  EXPECT_EQ(wrmrdll::LONGDATE("15-40-94") >> 25, 14U);
}

// Days count from 0 for Sunday, months from 1 for January. A number out of range gives question
// marks, five for a full day name and three for a short name.
TEST(DayAndMonthNames, InRangeAndOut) {
  const char* const days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  for (std::uint16_t n = 0; n < 7; ++n) {
    EXPECT_EQ(wrmrdll::DOWSTR(n), days[n]);
    EXPECT_EQ(wrmrdll::DOWSHORTSTR(n), std::string(days[n], 3));
  }
  EXPECT_EQ(wrmrdll::DOWSTR(7), "?????");
  EXPECT_EQ(wrmrdll::DOWSHORTSTR(7), "???");
  EXPECT_EQ(wrmrdll::DOWSTR(65535), "?????");

  const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The table here starts at index 0 and the routine at 1, hence n - 1.
  for (std::uint16_t n = 1; n <= 12; ++n) EXPECT_EQ(wrmrdll::MONTHSTR(n), months[n - 1]);
  EXPECT_EQ(wrmrdll::MONTHSTR(0), "???");
  EXPECT_EQ(wrmrdll::MONTHSTR(13), "???");
}

// The hour is the high byte and the minute the low byte, so 12:34 is 12 * 256 + 34 = 3106 and the
// words sort in time order. Missing parts count as 0, which makes an empty text equal to midnight.
TEST(TimeWord, ToAndFromText) {
  struct Case {
    const char* name;
    const char* text;
    std::uint16_t word;
  };
  const Case cases[] = {
      {"noon past", "12:34", 12 * 256 + 34},
      {"midnight", "00:00", 0},
      {"last minute", "23:59", 23 * 256 + 59},
      {"space-padded hour", " 9:30", 9 * 256 + 30},
      {"minutes missing", "12", 12 * 256},
      {"empty", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wrmrdll::TIMESTR2WORD(c.text), c.word);
  }
  EXPECT_EQ(wrmrdll::WORD2TIMESTR(12 * 256 + 34), "12:34");
  EXPECT_EQ(wrmrdll::WORD2TIMESTR(9 * 256 + 5), "09:05");
  EXPECT_EQ(wrmrdll::WORD2TIMESTR(0), "00:00");
  // The way back does not check the range: both bytes are 255, and the numbers simply grow wider
  // than two digits.
  EXPECT_EQ(wrmrdll::WORD2TIMESTR(0xFFFF), "255:255");
}

// The characters are moved as text, with no century worked out: year, month, day on one side and
// month-day-year on the other. "9403" has a year and a month but no day, so nothing stands between
// the two dashes.
TEST(MkDate, ReordersTheFields) {
  EXPECT_EQ(wrmrdll::MKDATETOSTR("940305"), "03-05-94");
  EXPECT_EQ(wrmrdll::STRTOMKDATE("03-05-94"), "940305");
  EXPECT_EQ(wrmrdll::STRTOMKDATE(wrmrdll::MKDATETOSTR("011231")), "011231");
  // Short texts give what is there.
  EXPECT_EQ(wrmrdll::MKDATETOSTR("9403"), "03--94");
  EXPECT_EQ(wrmrdll::MKDATETOSTR(""), "--");
  EXPECT_EQ(wrmrdll::STRTOMKDATE("03-05"), "0305");
  EXPECT_EQ(wrmrdll::STRTOMKDATE(""), "");
}

TEST(UnixTime, KnownMoments) {
  struct Case {
    const char* name;
    std::uint16_t year, month, day, hour, minute, second;
    std::uint32_t seconds;
  };
  // March 1994 can be checked by hand: 24 years of 365 days, 6 leap days and 59 days of January
  // and February make 8825 days, and 8825 * 86400 + 43200 = 762523200. An invalid month returns 0,
  // the same value as the epoch, so a caller cannot tell the two apart.
  const Case cases[] = {
      {"the epoch", 1970, 1, 1, 0, 0, 0, 0},
      {"end of the first day", 1970, 1, 1, 23, 59, 59, 86399},
      {"March 1994", 1994, 3, 1, 12, 0, 0, 762523200},
      {"two-digit year counts from 1900", 94, 3, 1, 12, 0, 0, 762523200},
      {"leap day", 1996, 2, 29, 0, 0, 0, 825552000},
      {"2000 is a leap year", 2000, 3, 1, 0, 0, 0, 951868800},
      {"the MSGID base of 1978", 1978, 1, 1, 0, 0, 0, 252460800},
      {"the last signed second", 2038, 1, 19, 3, 14, 7, 2147483647},
      {"the end of 2099", 2099, 12, 31, 23, 59, 59, 4102444799U},
      {"month 0 is no date", 1994, 0, 1, 0, 0, 0, 0},
      {"month 13 is no date", 1994, 13, 1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wrmrdll::UNIXTIME(c.year, c.month, c.day, c.hour, c.minute, c.second), c.seconds);
  }
}

// Days 1 and 28 exist in every month, so no date here is invalid. Up to 2099 every fourth year is
// a leap year, 2000 included; 2100 would break that rule.
TEST(UnixTime, AgreesWithTheCLibraryFrom1970To2099) {
  for (int year = 1970; year <= 2099; ++year) {
    for (int month = 1; month <= 12; ++month) {
      for (int day : {1, 28}) {
        std::tm tm{};
        // The C structure counts years from 1900 and months from 0.
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = 17;
        tm.tm_min = 45;
        tm.tm_sec = 30;
        // timegm reads the fields as UTC, so the time zone of the machine does not matter. The
        // largest value, late in 2099, still fits 32 unsigned bits.
        const auto expected = static_cast<std::uint32_t>(timegm(&tm));
        ASSERT_EQ(wrmrdll::UNIXTIME(static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                                    static_cast<std::uint16_t>(day), 17, 45, 30),
                  expected)
            << year << "-" << month << "-" << day;
      }
    }
  }
}

}  // namespace

#include "msgbase/fido/msg_record.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "msgbase/common/byte_order.h"
#include "msgbase/common/text_helpers.h"

namespace msgbase::fido_detail {
namespace {

// Characters `first`..`first + count - 1` (1-based) of a text that is long enough.
std::string Chars(const std::string& text, std::size_t first, std::size_t count) {
  if (first > text.size()) return std::string(count, ' ');
  std::string part = text.substr(first - 1, count);
  part.resize(count, ' ');
  return part;
}

// 1..12 for the month's three letters in any case, 0 for anything else.
std::uint16_t MonthNumber(const std::string& letters) {
  static constexpr std::array<const char*, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const std::string upper = UpperText(letters);
  for (std::size_t i = 0; i < kMonths.size(); ++i) {
    if (upper == kMonths[i]) return static_cast<std::uint16_t>(i + 1);
  }
  return 0;
}

// The two characters `first`, `first + 1` (1-based) as a number; a space counts
// as 0 (one-digit days and hours are written with a space in front), anything
// else that is no digit makes it kNotANumber.
std::uint16_t Number(const std::string& text, std::size_t first) {
  int value = 0;
  for (const char c : Chars(text, first, 2)) {
    if (c == ' ') {
      value *= 10;
    } else if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
    } else {
      return kNotANumber;
    }
  }
  return static_cast<std::uint16_t>(value);
}

std::uint16_t TwoDigitYear(const std::string& text, std::size_t first) {
  const std::uint16_t year = Number(text, first);
  return year == kNotANumber ? kNotANumber : YearOfTwoDigits(year);
}

// "HH:MM" at `first`, and ":SS" behind it where `withSeconds` and it is there.
void ReadTime(const std::string& text, std::size_t first, bool withSeconds, DateTime& when) {
  when.hour = Number(text, first);
  when.minute = Number(text, first + 3);
  when.second = 0;
  if (withSeconds && Chars(text, first + 5, 1) == ":") {
    const std::uint16_t second = Number(text, first + 6);
    if (second != kNotANumber) when.second = second;
  }
}

std::string TwoDigitText(unsigned value) {
  value %= 100;
  return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

DateTime ParseHeaderDate(std::span<const std::uint8_t> field) {
  std::string text = ByteReader(field).ZeroText(0, kDateSize);
  text.resize(kDateSize, ' ');
  if (text.find_first_not_of(' ') == std::string::npos) {
    // No date at all is none of the layouts (not the day 00-00-00).
    return kUnknownDate;
  }
  DateTime when;
  if (text[2] == ' ') {
    // "DD Mon YY  HH:MM:SS": the time after one or two spaces.
    ReadTime(text, text[10] == ' ' ? 12 : 11, true, when);
    when.month = MonthNumber(Chars(text, 4, 3));
    when.day = Number(text, 1);
    when.year = TwoDigitYear(text, 8);
  } else if (text[3] == ' ') {
    // "Ddd DD Mon YY HH:MM" (SEAdog).
    ReadTime(text, 15, false, when);
    when.month = MonthNumber(Chars(text, 8, 3));
    when.day = Number(text, 5);
    when.year = TwoDigitYear(text, 12);
  } else if (text[2] == '-') {
    // "DD-MM-YYYY HH:MM": the year's last two digits, as everywhere else.
    ReadTime(text, 12, false, when);
    when.month = Number(text, 4);
    when.day = Number(text, 1);
    when.year = TwoDigitYear(text, 9);
  } else {
    return kUnknownDate;
  }
  return when;
}

std::string HeaderDateField(const DateTime& when) {
  std::string field = TwoDigitText(when.day) + " " + MonthName(when.month) + " " + TwoDigitText(when.year) + "  " +
                      TwoDigitText(when.hour) + ":" + TwoDigitText(when.minute) + ":" + TwoDigitText(when.second);
  field += '\0';
  return field;
}

void PutStamp(std::span<std::uint8_t> field, const DateTime& when) {
  if (field.size() < kStampSize) return;
  const std::uint32_t packed = PackDosDateTime(when);
  ByteWriter out(field);
  out.U16(0, DosDateWord(packed));
  out.U16(2, DosTimeWord(packed));
}

}  // namespace msgbase::fido_detail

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

// "01".."12" for the month's three letters in any case, "00" for anything else.
std::string MonthNumberText(const std::string& letters) {
  static constexpr std::array<const char*, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                          "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  const std::string upper = UpperText(letters);
  for (std::size_t i = 0; i < kMonths.size(); ++i) {
    if (upper == kMonths[i]) return PadLeft(std::to_string(i + 1), '0', 2);
  }
  return "00";
}

// A two-character number of a date or time text; what is not one reads as 0.
int TwoDigits(const std::string& text, std::size_t first) {
  const std::int32_t value = TextToNumber(Chars(text, first, 2));
  return value < 0 ? 0 : value;
}

}  // namespace

HeaderDate ParseHeaderDate(std::span<const std::uint8_t> field) {
  std::string text = ByteReader(field).ZeroText(0, kDateSize);
  text.resize(kDateSize, ' ');
  HeaderDate parsed;
  if (text.find_first_not_of(' ') == std::string::npos) {
    // No date at all is none of the layouts (not the day 00-00-00).
    return {kUnknownDateText, kUnknownTimeText};
  }
  if (text[2] == ' ') {
    // "DD Mon YY  HH:MM:SS": the time after one or two spaces.
    parsed.time = text[10] == ' ' ? Chars(text, 12, 5) : Chars(text, 11, 5);
    parsed.date = MonthNumberText(Chars(text, 4, 3)) + "-" + Chars(text, 1, 2) + "-" + Chars(text, 8, 2);
  } else if (text[3] == ' ') {
    // "Ddd DD Mon YY HH:MM" (SEAdog).
    parsed.time = Chars(text, 15, 5);
    parsed.date = MonthNumberText(Chars(text, 8, 3)) + "-" + Chars(text, 5, 2) + "-" + Chars(text, 12, 2);
  } else if (text[2] == '-') {
    // "DD-MM-YYYY HH:MM".
    parsed.time = Chars(text, 12, 5);
    parsed.date = Chars(text, 4, 3) + Chars(text, 1, 3) + Chars(text, 9, 2);
  } else {
    return {kUnknownDateText, kUnknownTimeText};
  }
  // One-digit days and hours are written with a space in front.
  for (char& c : parsed.date) {
    if (c == ' ') c = '0';
  }
  for (char& c : parsed.time) {
    if (c == ' ') c = '0';
  }
  return parsed;
}

std::string HeaderDateBytes(const std::string& mmddyy) {
  const std::int32_t month = TextToNumber(Chars(mmddyy, 1, 2));
  return Chars(mmddyy, 4, 2) + " " + MonthName(month) + " " + Chars(mmddyy, 7, 2) + "  ";
}

std::string HeaderTimeBytes(const std::string& hhmm) {
  std::string text = hhmm.substr(0, 5) + ":00";
  text.resize(std::min<std::size_t>(text.size(), 8));
  text += '\0';
  return text;
}

DateTime DateWrittenFromTexts(const std::string& mmddyy, const std::string& hhmm) {
  DateTime when;
  const int year = TwoDigits(mmddyy, 7);
  when.year = static_cast<std::uint16_t>(year <= 79 ? 2000 + year : 1900 + year);
  when.month = static_cast<std::uint16_t>(TwoDigits(mmddyy, 1));
  when.day = static_cast<std::uint16_t>(TwoDigits(mmddyy, 4));
  when.hour = static_cast<std::uint16_t>(TwoDigits(hhmm, 1));
  when.minute = static_cast<std::uint16_t>(TwoDigits(hhmm, 4));
  return when;
}

void PutStamp(std::span<std::uint8_t> field, const DateTime& when) {
  if (field.size() < kStampSize) return;
  const std::uint32_t packed = PackDosDateTime(when);
  ByteWriter out(field);
  out.U16(0, DosDateWord(packed));
  out.U16(2, DosTimeWord(packed));
}

}  // namespace msgbase::fido_detail

/*
 * Formats dates through the string library and moves texts in and out of fixed-size NUL-terminated
 * fields.
 */
#include "msgbase/common/text_helpers.h"

#include <algorithm>
#include <cstring>

namespace msgbase {

std::string FormatDate(const std::string& mask, const DateTime& date) {
  const wrmrdll::DateTimeRecord record{date.year, date.month, date.day, date.hour, date.minute, date.second};
  return wrmrdll::FORMATTEDDATE(record, wrmrdll::UPPER(mask));
}

std::string ZeroTextToText(const std::uint8_t* bytes, std::size_t n) {
  const auto* begin = reinterpret_cast<const char*>(bytes);
  // Without a NUL the search ends at n, so a full field yields all its bytes.
  const auto* end = std::find(begin, begin + n, '\0');
  return std::string(begin, end);
}

void TextToZeroText(const std::string& text, std::size_t n, std::uint8_t* destination) {
  // With n 0, n - 1 would wrap to a huge length.
  if (n == 0) return;
  const std::size_t length = std::min(text.size(), n - 1);
  std::memcpy(destination, text.data(), length);
  destination[length] = 0;
}

}  // namespace msgbase

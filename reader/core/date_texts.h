// The one way the reader writes a date: the header, the message list, the
// printed message, the clock and the new-mail scan's clock all go through
// DateText with the style of the settings ([Main] DateFormat).
#pragma once

#include <string>

#include "msgbase/common/date_time.h"

namespace reader {

struct DateStyle {
  enum class Kind {
    Locale,   // the desktop locale's short date
    Classic,  // the reader's old texts: DD/MM/YY in the header, M-D-YYYY on the clock
    Pattern,  // `pattern`: DD, MM, YY and YYYY between separators
  };
  Kind kind = Kind::Locale;
  std::string pattern;
};

// "Locale", "Classic" (either in any case) or a pattern; anything else (empty,
// letters that are no field) is the locale's.
DateStyle ParseDateStyle(const std::string& setting);

// `date` in `style` ("DD/MM/YY" for Classic); empty for a date that is none.
std::string DateText(const DateStyle& style, const msgbase::DateTime& date);

}  // namespace reader

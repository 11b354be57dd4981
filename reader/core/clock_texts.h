// The two clocks the reader shows: the main window's, painted every ten
// seconds, and the time field of the new-mail scan's dialog.
#pragma once

#include <string>

#include "msgbase/common/date_time.h"
#include "reader/core/date_texts.h"

namespace reader {

// "Time : 09:05  Date : " and the date in `style`; Classic: "... Date : 3-7-2024".
std::string ClockText(const msgbase::DateTime& now, const DateStyle& style);
// " 9:05:03  " and the date in `style`; Classic: " 9:05:03  3\7\2024".
std::string ScanClockText(const msgbase::DateTime& now, const DateStyle& style);

}  // namespace reader

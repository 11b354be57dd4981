// The desktop locale's short date ("01/02/2027" in en_US, "02.01.2027" in
// de_DE): LC_TIME, else LANG, as every program of the desktop reads it, and the
// C locale's form where neither names a locale this system has.
#pragma once

#include <string>

namespace platform {

// The date as the locale's "%x"; empty for a day that does not exist.
std::string LocaleDateText(int year, int month, int day);

}  // namespace platform

// Inside the library: the cut that every text result goes through.
#pragma once

#include <string>

#include "util/wrmrdll.h"

namespace wrmrdll::internal {

inline std::string Limit(std::string s) {
  if (s.size() > kMaxTextLength) s.resize(kMaxTextLength);
  return s;
}

}  // namespace wrmrdll::internal

// What the conformance suite needs to know of each format: how to name a base in
// a scratch directory, and where the format's stored files keep less than the
// interface offers (each such difference is the format's, and documented there).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace conformance {

struct FormatTraits {
  std::string name;
  char letter = '?';
  // The location part of the area id of a base in `dir` (which ends with '/').
  std::function<std::string(const std::string& dir)> location;

  std::size_t nameWidth = 35;     // from and to names are stored cut to this
  std::size_t subjectWidth = 71;  // subjects are stored cut to this
  bool zonesReadBack = true;      // zones of both addresses survive storing
  bool pointsReadBack = true;     // points of both addresses survive storing
  bool unsentReadBack = true;     // IsUnsent of a stored message tells its export state
  bool costReadBack = true;       // SetCost survives storing
  // The date written keeps its seconds in steps of this many (a DOS stamp: 2;
  // 0: no seconds at all).
  unsigned secondsStep = 1;
  // A date that is not valid is stored as the numbers given (a format whose
  // stamp is a text); otherwise the format stores the time of writing.
  bool invalidDateKept = false;
  // Kludge lines the format rebuilds from its own fields rather than storing the
  // lines written (their text may differ); the suite then compares the rest.
  std::vector<std::string> rebuiltKludges;
  // ReadLeadingKludges gives the kludges the header keeps, not those written
  // at the top of the text.
  bool leadingKludgesOfHeaderOnly = false;
  // Where another program takes the writers' lock: the end of the name of one
  // of BaseFiles (without case) and the byte in it. Empty for a format
  // without a lock.
  std::string lockFileEnd;
  std::uint64_t lockByte = 0;
};

// gtest prints a parameter with this: the name, not the object's bytes.
inline void PrintTo(const FormatTraits& traits, std::ostream* out) { *out << traits.name; }

// Every format of the build, in the order the build lists them. Each format's
// function (<Format>Traits, e.g. JamTraits) lives in <format>_traits.cpp beside
// this file; the build refuses a format without one.
std::vector<FormatTraits> AllFormatTraits();

}  // namespace conformance

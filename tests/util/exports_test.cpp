// The exported C forms: length-prefixed strings in, the result in the caller's
// 256-byte buffer.
#include "util/wrmrdll_exports.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/message_box.h"
#include "platform/program_exit.h"
#include "tests/util/c_caller.h"

namespace {

using Buffer = std::array<unsigned char, 256>;

// The length goes into byte 0 and the text from byte 1 on, so the text may have at most 255
// characters; a longer one would run past the buffer. The bytes behind it keep the marker 0xEE, so
// a routine that reads beyond the length brings odd characters into its result.
Buffer Pascal(const std::string& text) {
  Buffer buffer{};
  buffer.fill(0xEE);
  buffer[0] = static_cast<unsigned char>(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) buffer[i + 1] = static_cast<unsigned char>(text[i]);
  return buffer;
}

// The length byte decides where the text ends, so NUL characters inside it are kept.
std::string Text(const Buffer& buffer) {
  return std::string(reinterpret_cast<const char*>(&buffer[1]), buffer[0]);
}

// A result buffer filled with a marker, so a result that is not written shows.
Buffer Fresh() {
  Buffer buffer{};
  buffer.fill(0xEE);
  return buffer;
}

// One buffer serves all the calls, so a result shorter than the one before must set its own
// length. The Pascal temporaries live until the end of the statement, long enough for the call
// that reads them.
TEST(Exports, TextResultsAreLengthPrefixed) {
  Buffer result = Fresh();
  PADRIGHT(result.data(), Pascal("ab").data(), '.', 4);
  EXPECT_EQ(Text(result), "ab..");
  EXTRACTWORD(result.data(), Pascal("  a;b  c ").data(), 2);
  EXPECT_EQ(Text(result), ";b");
  PROPER(result.data(), Pascal("o'neil").data());
  EXPECT_EQ(Text(result), "O'Neil");
  COMMASTR(result.data(), -123456);
  EXPECT_EQ(Text(result), "-123,456");
  REFORMATDATE(result.data(), Pascal("03-05-94").data(), Pascal("DD-MM-YYYY").data());
  EXPECT_EQ(Text(result), "05-03-1994");
  MONTHSTR(result.data(), 0);
  EXPECT_EQ(Text(result), "???");
  STRIPBOTH(result.data(), Pascal("    ").data(), ' ');
  EXPECT_EQ(result[0], 0);
}

TEST(Exports, NumbersAndCharacters) {
  EXPECT_EQ(WORDCOUNT(Pascal("  a;b  c ").data()), 3);
  EXPECT_EQ(STR2LONG(Pascal(" 42 ").data()), 42);
  EXPECT_EQ(STR2LONG(Pascal("4x").data()), 0);
  EXPECT_EQ(STR2BIN(Pascal("101").data()), 5);
  EXPECT_TRUE(ISNUMERIC(Pascal("").data()));
  EXPECT_FALSE(ISNUMERIC(Pascal("1a").data()));
  EXPECT_EQ(LONGDATE(Pascal("03-05-94").data()), 0x1C650000U);
  EXPECT_EQ(TIMESTR2WORD(Pascal("12:34").data()), 12 * 256 + 34);
  EXPECT_EQ(UNIXTIME(1994, 3, 1, 12, 0, 0), 762523200U);
  EXPECT_EQ(LOCASE('Q'), 'q');
  // The cast is needed because 205 lies outside the range of a signed char.
  EXPECT_EQ(CLEANCHAR(static_cast<char>(205)), '=');
}

TEST(Exports, LongResultsAreCutTo255) {
  Buffer result = Fresh();
  // The length byte cannot hold 300; stored without the cut it would wrap to 300 - 256 = 44.
  PADRIGHT(result.data(), Pascal("ab").data(), '.', 300);
  EXPECT_EQ(result[0], 255);
  EXPECT_EQ(Text(result), "ab" + std::string(253, '.'));
  // 55 zeros and 200 letters make exactly 255, so nothing is cut.
  PADLEFT(result.data(), Pascal(std::string(200, 'x')).data(), '0', 255);
  EXPECT_EQ(Text(result), std::string(55, '0') + std::string(200, 'x'));
}

// ADDBACKSLASH has no result buffer: it writes the extra character behind the text and raises the
// length byte, here from 7 to 8. The caller's buffer must therefore have room beyond the text.
TEST(Exports, AddBackslashInPlace) {
  Buffer path = Pascal("C:\\WRMR");
  ADDBACKSLASH(path.data());
  EXPECT_EQ(Text(path), "C:\\WRMR\\");
  // A full string has no room for it and stays as it was.
  Buffer full = Pascal(std::string(255, 'd'));
  ADDBACKSLASH(full.data());
  EXPECT_EQ(Text(full), std::string(255, 'd'));
  Buffer result = Fresh();
  WITHBACKSLASH(result.data(), Pascal("mail").data());
  EXPECT_EQ(Text(result), "mail\\");
}

// With one buffer for both, the argument must be read before the result is written. PADLEFT moves
// 11 characters up by two places, and storing the two stars first would destroy the "HE" still to
// be moved.
TEST(Exports, ResultMayBeTheArgumentBuffer) {
  Buffer s = Pascal("hello world");
  UPPER(s.data(), s.data());
  EXPECT_EQ(Text(s), "HELLO WORLD");
  PADLEFT(s.data(), s.data(), '*', 13);
  EXPECT_EQ(Text(s), "**HELLO WORLD");
}

TEST(Exports, NulBytesAreOrdinaryCharacters) {
  Buffer result = Fresh();
  // The count 3 is needed: a string built from the literal alone would end at the NUL.
  UPPER(result.data(), Pascal(std::string("a\0b", 3)).data());
  EXPECT_EQ(Text(result), std::string("A\0B", 3));
}

TEST(Exports, NullArgumentsAreEmptyAndNullResultsUntouched) {
  Buffer result = Fresh();
  UPPER(result.data(), nullptr);
  EXPECT_EQ(result[0], 0);
  EXPECT_EQ(WORDCOUNT(nullptr), 0);
  UPPER(nullptr, Pascal("x").data());  // nothing to write into: no crash
  ADDBACKSLASH(nullptr);
  // A null record formats like a record of zeros, so DD gives "00".
  FORMATTEDDATE(result.data(), nullptr, Pascal("DD").data());
  EXPECT_EQ(Text(result), "00");
}

TEST(Exports, DateRecordAndNulTerminatedArrays) {
  Buffer result = Fresh();
  const WrmrDateTimeRecord record{1994, 3, 5, 9, 7, 3};
  FORMATTEDDATE(result.data(), &record, Pascal("DD NNN YY").data());
  EXPECT_EQ(Text(result), "05 Mar 94");
  FORMATTEDDOSDATE(result.data(), 0x1C65645CU, Pascal("HH:II:SS").data());
  EXPECT_EQ(Text(result), "12:34:56");

  std::array<char, 6> destination{};
  destination.fill('#');
  // The 3 includes the closing NUL, so two letters are written and the fourth byte keeps its
  // marker.
  STR2AZ(Pascal("hello").data(), 3, destination.data());
  EXPECT_EQ(std::string(destination.data(), 4), std::string("he\0#", 4));
  AZ2STR(result.data(), "hello\0world", 11);
  EXPECT_EQ(Text(result), "hello");
}

TEST(Exports, ShowErrorThroughTheCEntry) {
  // The scripted boxes take the place of real ones, and the answer is queued before the call that
  // needs it.
  platform::ScriptedMessageBoxes boxes;
  boxes.Answer(platform::MessageBoxAnswer::Ok);
  EXPECT_TRUE(SHOWERROR(nullptr, 151, false));
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].caption, "Error #:151");
  EXPECT_EQ(boxes.Shown()[0].text, "AreasFS.FW Not found.");

  // While the trap exists, ending the program throws ProgramExit with the exit code, so the test
  // can go on and look at it.
  platform::ExitTrap trap;
  try {
    SHOWERROR(nullptr, 153, true);
    FAIL() << "SHOWERROR returned although asked to stop";
  } catch (const platform::ProgramExit& exit) {
    EXPECT_EQ(exit.exitCode, 153);
  }
}

// The helpers' results equal those of the direct calls above, so both kinds of caller must see the
// same argument layout.
TEST(Exports, CallableFromC) {
  Buffer result = Fresh();
  CCallerPadRight(result.data());
  EXPECT_EQ(Text(result), "ab..");
  CCallerFormattedDate(result.data());
  EXPECT_EQ(Text(result), "05 Mar 94");
  EXPECT_EQ(CCallerUnixTime(), 762523200U);
}

}  // namespace

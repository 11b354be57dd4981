// The profile service: Windows profile semantics on WRMR.ini.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/profile.h"
#include "platform/syscalls.h"
#include "tests/support/test_support.h"

namespace {

using platform::IniDocument;
using platform::ReadProfileString;
using platform::WriteProfileString;
using testsupport::ReadFileBytes;
using testsupport::ScratchHome;
using testsupport::WriteFileBytes;

// Checks lookup and editing of INI text in memory through IniDocument, then the same rules through
// ReadProfileString and WriteProfileString on a file in a scratch Windows directory. The shared
// sample has a repeated section, a repeated key, padded values and CRLF line ends. Edits are
// mostly compared as whole text, with the sample plus one replacement or insertion as the expected
// result, so a stray change elsewhere fails too. The file tests create a ScratchHome first, since
// it supplies the directory the profile functions work in.
const char kSample[] =
    "; settings\r\n"
    "[Main]\r\n"
    "Name=Jan Smit\r\n"
    "Sound=On \r\n"
    "  soundpath = c:\\wrmr\\sound\\\r\n"
    "Name=Second Name\r\n"
    "\r\n"
    "[main]\r\n"
    "Newmail=YES\r\n"
    "Name=Third\r\n"
    "\r\n"
    "[Tossing]\r\n"
    "Tosparam=\r\n";

TEST(IniDocument, LooksUpLikeWindows) {
  const IniDocument ini(kSample);
  struct Case {
    const char* section;
    const char* key;
    std::optional<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"Main", "Name", "Jan Smit"},               // first match wins
      {"MAIN", "NAME", "Jan Smit"},               // names without case
      {"Main", "Sound", "On "},                   // value verbatim, trailing space kept
      {"Main", "SoundPath", " c:\\wrmr\\sound\\"},  // key trimmed, value verbatim after "="
      {"Main", "Newmail", "YES"},                 // found in a later section of the same name
      {"Tossing", "Tosparam", ""},                // present but empty
      {"Tossing", "Directory", std::nullopt},
      {"Nothing", "Name", std::nullopt},
      {"Main", "; settings", std::nullopt},
  };
  for (const Case& c : cases) {
    // Comparing optionals keeps an empty value apart from a missing key.
    EXPECT_EQ(ini.Get(c.section, c.key), c.expected) << c.section << "/" << c.key;
  }
}

TEST(IniDocument, WriteChangesOnlyItsLine) {
  IniDocument ini(kSample);
  ASSERT_TRUE(ini.Set("MAIN", "sound", "Off"));
  std::string expected = kSample;
  // The 9 characters include the trailing space of the old value, which must go with it. The key
  // keeps the spelling of the file, "Sound", though Set was given "sound".
  expected.replace(expected.find("Sound=On "), 9, "Sound=Off");
  EXPECT_EQ(ini.Text(), expected);
}

TEST(IniDocument, NewKeyGoesAtTheEndOfTheFirstSection) {
  IniDocument ini(kSample);
  ASSERT_TRUE(ini.Set("main", "WRMRpath", "C:\\wrmr\\"));
  std::string expected = kSample;
  // The match begins at the blank line before "[main]", so the new key is expected directly below
  // "Name=Second Name" and the blank line still separates the sections.
  expected.insert(expected.find("\r\n[main]"), "WRMRpath=C:\\wrmr\\\r\n");
  EXPECT_EQ(ini.Text(), expected);
}

TEST(IniDocument, NewSectionIsAppendedWithTheFilesLineEnds) {
  IniDocument ini(kSample);
  ASSERT_TRUE(ini.Set("Forward", "Line1", "@Fname"));
  // The sample uses CRLF, so the added lines do too, and a blank line sets the new section off
  // from the old text.
  EXPECT_EQ(ini.Text(), std::string(kSample) + "\r\n[Forward]\r\nLine1=@Fname\r\n");

  IniDocument noFinalNewline("[A]\nx=1");
  ASSERT_TRUE(noFinalNewline.Set("A", "y", "2"));
  // The unfinished last line must be ended first, or the new key would become part of the value of
  // x.
  EXPECT_EQ(noFinalNewline.Text(), "[A]\nx=1\ny=2\n");

  IniDocument empty("");
  ASSERT_TRUE(empty.Set("Main", "Name", "N"));
  // With no text to copy a line end from, LF is used, and no blank line comes before the first
  // section.
  EXPECT_EQ(empty.Text(), "[Main]\nName=N\n");
}

TEST(IniDocument, ValueIsOneLineAndNamesMustFitALine) {
  IniDocument ini("");
  // The value is cut at the first line break. Were the rest written, it would form a [Drives]
  // section of its own and change how drive letters resolve.
  ASSERT_TRUE(ini.Set("Main", "Name", "Evil\r\n[Drives]\r\nC=/etc"));
  EXPECT_EQ(ini.Get("Main", "Name"), "Evil");
  EXPECT_EQ(ini.Get("Drives", "C"), std::nullopt);
  // A "]" would end the section header early and a "=" would end the key early, so neither name
  // could be found again; Set refuses them, and an empty key as well.
  EXPECT_FALSE(ini.Set("Ma]in", "Name", "x"));
  EXPECT_FALSE(ini.Set("Main", "Na=me", "x"));
  EXPECT_FALSE(ini.Set("Main", "", "x"));
}

TEST(IniDocument, KeysAndRemove) {
  IniDocument ini(kSample);
  // The keys of both Main sections are joined in order of first appearance. Name occurs three
  // times but is listed once, and each key keeps its spelling from the file.
  EXPECT_EQ(ini.Keys("MAIN"), (std::vector<std::string>{"Name", "Sound", "soundpath", "Newmail"}));
  ASSERT_TRUE(ini.Remove("Main", "Sound"));
  EXPECT_EQ(ini.Get("Main", "Sound"), std::nullopt);
  EXPECT_EQ(ini.Get("Main", "Name"), "Jan Smit");
}

TEST(ProfileFile, MissingFileGivesDefaultsCutToTheBuffer) {
  ScratchHome home;
  EXPECT_EQ(ReadProfileString("Main", "Sound", "On", 4, "WRMR.ini"), "On");
  // A size of 5 leaves room for four characters, as one is reserved for the terminator; the
  // default is cut just as a stored value is.
  EXPECT_EQ(ReadProfileString("Main", "WRMRpath", "d:\\bp\\bin\\wrmr\\", 5, "WRMR.ini"), "d:\\b");
  // A size of 0 has no room even for the terminator; the result is empty, and size minus one must
  // not wrap around.
  EXPECT_EQ(ReadProfileString("Main", "Name", "x", 0, "WRMR.ini"), "");
}

TEST(ProfileFile, ValuesAreCutToBufferSizeMinusOne) {
  ScratchHome home;
  testsupport::MakeDir(home.WindowsDir());
  WriteFileBytes(home.WindowsDir() + "WRMR.ini", "[Main]\nName=" + std::string(60, 'N') + "\nSound=On \n");
  EXPECT_EQ(ReadProfileString("Main", "Name", "", 79, "WRMR.ini").size(), 60u);
  EXPECT_EQ(ReadProfileString("Main", "Name", "", 41, "WRMR.ini"), std::string(40, 'N'));
  EXPECT_EQ(ReadProfileString("Main", "Sound", "", 4, "WRMR.ini"), "On ");
  // "On " has three characters: it fits a size of 4 whole, while a size of 3 drops the trailing
  // space.
  EXPECT_EQ(ReadProfileString("Main", "Sound", "", 3, "WRMR.ini"), "On");
}

TEST(ProfileFile, FileNameMatchesWithoutCase) {
  ScratchHome home;
  testsupport::MakeDir(home.WindowsDir());
  WriteFileBytes(home.WindowsDir() + "wrmr.INI", "[Main]\nName=Lower\n");
  EXPECT_EQ(ReadProfileString("Main", "Name", "", 79, "WRMR.ini"), "Lower");
  ASSERT_TRUE(WriteProfileString("Main", "Sound", "Off", "WRMR.ini"));
  EXPECT_EQ(ReadFileBytes(home.WindowsDir() + "wrmr.INI"), "[Main]\nName=Lower\nSound=Off\n");
  // The write went to the file found under the other spelling. A second file here would leave two
  // candidates for later reads.
  EXPECT_FALSE(testsupport::PathExists(home.WindowsDir() + "WRMR.ini"));
}

TEST(ProfileFile, WriteCreatesDirectoryAndFileAndKeepsTheRestByteForByte) {
  ScratchHome home;
  ASSERT_TRUE(WriteProfileString("Main", "Name", "Jan", "WRMR.ini"));
  EXPECT_EQ(ReadFileBytes(home.WindowsDir() + "WRMR.ini"), "[Main]\nName=Jan\n");

  WriteFileBytes(home.WindowsDir() + "WRMR.ini", kSample);
  ASSERT_TRUE(WriteProfileString("tossing", "TOSPARAM", "crashmail toss", "WRMR.ini"));
  std::string expected = kSample;
  // Only the value changes; the section and key keep their spelling although the call used
  // "tossing" and "TOSPARAM".
  expected.replace(expected.find("Tosparam="), 9, "Tosparam=crashmail toss");
  EXPECT_EQ(ReadFileBytes(home.WindowsDir() + "WRMR.ini"), expected);
}

TEST(ProfileFile, FailedWriteLeavesTheFileAsItWas) {
  ScratchHome home;
  testsupport::MakeDir(home.WindowsDir());
  WriteFileBytes(home.WindowsDir() + "WRMR.ini", kSample);
  // Every write now fails as if the disk were full, so the new content cannot be stored anywhere.
  auto previous = platform::sys::SetFaultHook(
      [](platform::sys::Call call) { return call == platform::sys::Call::Write ? ENOSPC : 0; });
  EXPECT_FALSE(WriteProfileString("Main", "Name", "Lost", "WRMR.ini"));
  // The hook is global, so it has to be put back before the checks, or later tests would fail to
  // write as well.
  platform::sys::SetFaultHook(previous);
  EXPECT_EQ(ReadFileBytes(home.WindowsDir() + "WRMR.ini"), kSample);
  // No temporary file is left behind either.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(home.WindowsDir())) {
    names.push_back(entry.path().filename().string());
  }
  // Comparing the complete listing catches a leftover file whatever its name is.
  EXPECT_EQ(names, std::vector<std::string>{"WRMR.ini"});
}

}  // namespace

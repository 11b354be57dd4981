// crashmail.prefs: the reference example, Debian's shipped example, the
// interop harness's configuration, and the line-level cases as a table.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "convert/tossercfg/area_records.h"
#include "convert/tossercfg/crashmail_prefs.h"
#include "tests/convert/tossercfg/config_fixture.h"
#include "tests/interop/crashmail_harness.h"

namespace tossercfg {
namespace {

using namespace tossercfg::testing;
using areas::kEchoMail;
using areas::kLocalMail;
using areas::kNetmail;
using areas::kStyleFido;
using areas::kStyleJam;

// Reports are checked by line number, so a line added here shifts the 6, 9, 12 and 13 expected
// below. The triple backslash and quote in the source reach the file as one backslash and a quote,
// which the parser turns into a plain quote.
constexpr const char* kExample =
    "SYSOP \"Joe Point\"\n"
    "AKA 2:200/108.7\n"
    "   ; indented comment\n"
    "NETMAIL \"NETMAIL\" 2:200/108.7 MSG \"/home/joe/fido/netmail\"\n"
    "area bad 2:200/108.7 jam /home/joe/fido/bad\n"
    "AREA \"R20_TEKNIK\" 2:200/108.7 JAM \"/home/joe/fido/r20 teknik\" ; trailing ignored\n"
    "DESCRIPTION \"Teknik och \\\"prylar\\\"\"\n"
    "GROUP a\n"
    "AREA R20_PASS 2:200/108.7\n"
    "DESCRIPTION Two words\n"
    "LOCALAREA LOCAL.NOTES 2:200/108.7 MSG /home/joe/fido/notes\n"
    "AREA DEFAULT 2:200/108.7 JAM \"/home/joe/fido/%a\"\n"
    "AREA NEW.ONE 2:200/108.7 JAM /home/joe/fido/new.one\n"
    "UNCONFIRMED\n";

// Seven area lines go in: four become records, while the pass-through, the template and the
// unconfirmed area each end as one report line of the conversion.
TEST(CrashmailPrefs, ReferenceExampleGivesItsAreas) {
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir / "crashmail.prefs", kExample);
  const TosserConfig config = ParseCrashmailPrefs(dir / "crashmail.prefs");
  ASSERT_TRUE(config.opened);
  EXPECT_EQ(config.sysop, "Joe Point");
  EXPECT_EQ(config.mainAddress, "2:200/108.7");
  // The parser keeps pass-through, template and unconfirmed areas as flagged entries without a
  // word; it is ToAreaRecords that leaves them out and reports them.
  EXPECT_TRUE(config.report.empty()) << Describe(config.report);

  const ConfigArea* teknik = FindArea(config, "R20_TEKNIK");
  ASSERT_NE(teknik, nullptr);
  // The file says "GROUP a", so group letters come out in upper case.
  EXPECT_EQ(teknik->group, "A");
  EXPECT_EQ(teknik->line, 6);
  const ConfigArea* pass = FindArea(config, "R20_PASS");
  ASSERT_NE(pass, nullptr);
  // The line names neither a base type nor a path, and that is what makes it a pass-through.
  EXPECT_TRUE(pass->passthrough);
  EXPECT_EQ(pass->description, "Two");  // an unquoted description is its first word
  ASSERT_NE(FindArea(config, "DEFAULT"), nullptr);
  EXPECT_TRUE(FindArea(config, "DEFAULT")->isTemplate);
  EXPECT_TRUE(FindArea(config, "NEW.ONE")->unconfirmed);
  ASSERT_EQ(config.NetmailAreas().size(), 1u);
  EXPECT_EQ(config.NetmailAreas()[0]->tag, "NETMAIL");

  const AreaConversion out = ToAreaRecords(config, kOrigin);
  // The JAM path "/home/joe/fido/r20 teknik" is split into "/home/joe/fido/" and "r20 teknik",
  // keeping the blank, while the MSG directories stay whole. The bad area has a kind of its own in
  // the configuration but becomes ordinary echo mail here.
  ExpectRecords(out, {
      Record("NETMAIL", kNetmail, kStyleFido, "/home/joe/fido/netmail", "", "2:200/108.7"),
      Record("bad", kEchoMail, kStyleJam, "/home/joe/fido/", "bad", "2:200/108.7"),
      Record("R20_TEKNIK", kEchoMail, kStyleJam, "/home/joe/fido/", "r20 teknik", "2:200/108.7",
             "Teknik och \"prylar\""),
      Record("LOCAL.NOTES", kLocalMail, kStyleFido, "/home/joe/fido/notes", "", "2:200/108.7"),
  });
  EXPECT_EQ(LinesReporting(out.report, "R20_PASS is a pass-through"), std::vector<int>{9});
  EXPECT_EQ(LinesReporting(out.report, "DEFAULT is a template"), std::vector<int>{12});
  EXPECT_EQ(LinesReporting(out.report, "NEW.ONE is unconfirmed"), std::vector<int>{13});
  // The total makes sure that nothing beyond the three lines above was reported.
  EXPECT_EQ(out.report.size(), 3u) << Describe(out.report);
}

TEST(CrashmailPrefs, CrlfFileReadsLikeLf) {
  testsupport::TempDir dir;
  std::string crlf;
  // Each line feed becomes CR LF. A carriage return left in the line would touch its last word,
  // such as the unquoted path /home/joe/fido/bad, and the two sets of records could no longer
  // agree.
  for (const char c : std::string(kExample)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  testsupport::WriteFileBytes(dir / "lf.prefs", kExample);
  testsupport::WriteFileBytes(dir / "crlf.prefs", crlf);
  const AreaConversion lf = ToAreaRecords(ParseCrashmailPrefs(dir / "lf.prefs"), kOrigin);
  const AreaConversion crlfOut = ToAreaRecords(ParseCrashmailPrefs(dir / "crlf.prefs"), kOrigin);
  EXPECT_EQ(crlfOut.records, lf.records);
  // Without the count, two empty results would pass as equal.
  EXPECT_EQ(crlfOut.records.size(), 4u);
}

// The example configuration that Debian's crashmail package ships, read where
// the package puts it (compressed).
TEST(CrashmailPrefs, DebianExampleConverts) {
  const char* shipped = "/usr/share/doc/crashmail/example.prefs.gz";
  // The package is optional on a test machine, so its absence skips the test instead of failing
  // it.
  if (!testsupport::PathExists(shipped)) GTEST_SKIP() << "crashmail's example is not installed";
  testsupport::TempDir dir;
  const std::string plain = dir / "example.prefs";
  // The shell redirection puts the unpacked copy into the scratch directory; the quotes keep a
  // path with blanks in one piece.
  const std::string command = std::string("gzip -dc ") + shipped + " > '" + plain + "'";
  // Stops here if gzip fails, since the redirection would still leave an empty or partial file to
  // parse.
  ASSERT_EQ(std::system(command.c_str()), 0);

  const TosserConfig config = ParseCrashmailPrefs(plain);
  ASSERT_TRUE(config.opened);
  EXPECT_EQ(config.sysop, "Johan Billing");
  const AreaConversion out = ToAreaRecords(config, kOrigin);
  const std::string aka = "2:200/108.7";
  // All these areas are JAM bases in one directory, so they share the path and differ in the
  // board, the last part of the configured path.
  ExpectRecords(out, {
      Record("NETMAIL", kNetmail, kStyleJam, "/var/spool/ftn/msg/", "NETMAIL", aka),
      Record("BAD", kEchoMail, kStyleJam, "/var/spool/ftn/msg/", "BAD", aka),
      Record("R20_INTRESSE", kEchoMail, kStyleJam, "/var/spool/ftn/msg/", "R20_INTRESSE", aka, "Intresseklubben"),
      Record("R20_TRASHCAN", kEchoMail, kStyleJam, "/var/spool/ftn/msg/", "R20_TRASHCAN", aka, "Soptunnan"),
  });
  // Every keyword of the example is crashmail's own: the template is all there is to say.
  ASSERT_EQ(out.report.size(), 1u) << Describe(out.report);
  EXPECT_NE(out.report[0].text.find("DEFAULT_A is a template"), std::string::npos);
}

// The configuration with which the interop tests drive the real crashmail.
TEST(CrashmailPrefs, InteropHarnessConfigurationConverts) {
  testsupport::TempDir dir;
  // The expected paths are taken from the harness's own getters, so they follow its directory
  // layout. The tags, the base name jamecho and the address 2:280/1.7 are spelled out below and
  // have to be changed together with the harness.
  const interop::CrashmailHarness harness(dir.Path());
  const TosserConfig config = ParseCrashmailPrefs(harness.ConfigPath());
  EXPECT_EQ(config.sysop, interop::CrashmailHarness::kSysopName);
  const AreaConversion out = ToAreaRecords(config, kOrigin);
  EXPECT_TRUE(out.report.empty()) << Describe(out.report);
  const std::string aka = "2:280/1.7";
  ExpectRecords(out, {
      Record("NETMAIL", kNetmail, kStyleFido, harness.NetmailDir(), "", aka),
      Record("BAD", kEchoMail, kStyleFido, harness.BadDir(), "", aka),
      Record("WRM.MSGECHO", kEchoMail, kStyleFido, harness.MsgEchoDir(), "", aka),
      Record("WRM.JAMECHO", kEchoMail, kStyleJam, harness.JamDir() + "/", "jamecho", aka),
  });
}

struct LineCase {
  const char* name;
  std::string lines;  // after "AKA 2:200/108.7" on line 1
  struct Area {
    std::string tag;
    AreaKind kind;
    BaseStyle style;
    std::string path;  // "<dir>" stands for the configuration's directory
    std::string description;
  };
  // Expected in file order and complete: a missing or an additional area fails the row.
  std::vector<Area> areas;
  std::vector<std::pair<int, std::string>> reports;  // line, part of the text
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LineCase. It prints the row's name where the default would dump the bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class CrashmailLines : public ::testing::TestWithParam<LineCase> {};

// Looks at the parser's result alone, without ToAreaRecords, which is why templates and
// unconfirmed areas count as areas in these rows.
TEST_P(CrashmailLines, GiveTheirAreasAndReports) {
  const LineCase& c = GetParam();
  testsupport::TempDir dir;
  // The AKA line has to come first: an area is accepted only with an address that an AKA line
  // above it has declared.
  testsupport::WriteFileBytes(dir / "crashmail.prefs", "AKA 2:200/108.7\n" + c.lines);
  const TosserConfig config = ParseCrashmailPrefs(dir / "crashmail.prefs");
  // Fatal, because the loop indexes config.areas by the size of the expected list.
  ASSERT_EQ(config.areas.size(), c.areas.size()) << Describe(config.report);
  for (std::size_t i = 0; i < c.areas.size(); ++i) {
    const ConfigArea& got = config.areas[i];
    std::string path = c.areas[i].path;
    // A search from the end limited to position 0 is a starts-with test, and substr(5) drops the
    // five characters of "<dir>". The rest is joined without a slash because dir.Path() ends in
    // one.
    if (path.rfind("<dir>", 0) == 0) path = dir.Path() + path.substr(5);
    EXPECT_EQ(got.tag, c.areas[i].tag);
    EXPECT_EQ(got.kind, c.areas[i].kind) << got.tag;
    EXPECT_EQ(got.style, c.areas[i].style) << got.tag;
    EXPECT_EQ(got.path, path) << got.tag;
    EXPECT_EQ(got.description, c.areas[i].description) << got.tag;
  }
  // The exact count also catches a report nobody expected, so a row with an empty list demands
  // silence.
  ASSERT_EQ(config.report.size(), c.reports.size()) << Describe(config.report);
  for (std::size_t i = 0; i < c.reports.size(); ++i) {
    EXPECT_EQ(config.report[i].line, c.reports[i].first) << Describe(config.report);
    // Only a part of the text is compared, which leaves the rest of the wording free to change.
    EXPECT_NE(config.report[i].text.find(c.reports[i].second), std::string::npos) << Describe(config.report);
  }
}

// With its leading slash this makes a path of 91 characters; the row below expects the slash and
// 78 letters, 79 in all.
const std::string kLong(90, 'p');

INSTANTIATE_TEST_SUITE_P(
    Table, CrashmailLines,
    ::testing::Values(
        LineCase{"IndentedCommentAndBlankLines", "  \t; AREA X 2:200/108.7 JAM /x\n\n   \n", {}, {}},
        LineCase{"HashLineIsNoComment", "# a comment?\n", {}, {{2, "no crashmail keyword"}}},
        LineCase{"KeywordsInAnyCase",
                 "netmail NM 2:200/108.7 msg /n\nArea E 2:200/108.7 Jam /e\ndescription \"d e\"\n",
                 {{"NM", AreaKind::Netmail, BaseStyle::Msg, "/n", ""}, {"E", AreaKind::Echo, BaseStyle::Jam, "/e", "d e"}},
                 {}},
        LineCase{"BackslashEscapesInBothForms",
                 "AREA \"A\\\"B\" 2:200/108.7 JAM \"/x/y\\\\z\"\nAREA C\\ D 2:200/108.7 MSG /m\\ n\n",
                 {{"A\"B", AreaKind::Echo, BaseStyle::Jam, "/x/y\\z", ""},
                  {"C D", AreaKind::Echo, BaseStyle::Msg, "/m n", ""}},
                 {}},
        LineCase{"DosPathLosesItsBackslashes",
                 "AREA D 2:200/108.7 MSG C:\\FIDO\\MSG\n",
                 {{"D", AreaKind::Echo, BaseStyle::Msg, "<dir>C:FIDOMSG", ""}},
                 {{2, "relative path \"C:FIDOMSG\""}}},
        LineCase{"TildeIsNotExpanded",
                 "AREA T 2:200/108.7 JAM ~/fido/t\n",
                 {{"T", AreaKind::Echo, BaseStyle::Jam, "<dir>~/fido/t", ""}},
                 {{2, "does not expand ~"}}},
        LineCase{"PathOver79IsCutAsCrashmailCutsIt",
                 "AREA L 2:200/108.7 JAM /" + kLong + "\n",
                 {{"L", AreaKind::Echo, BaseStyle::Jam, "/" + kLong.substr(0, 78), ""}},
                 {{2, "first 79 characters of the path"}}},
        LineCase{"LowerCaseBadTagIsTheBadArea",
                 "AREA bad 2:200/108.7 MSG /b\nAREA BADX 2:200/108.7 MSG /bx\n",
                 {{"bad", AreaKind::Bad, BaseStyle::Msg, "/b", ""}, {"BADX", AreaKind::Echo, BaseStyle::Msg, "/bx", ""}},
                 {}},
        LineCase{"NetmailAndLocalNeedABase",
                 "NETMAIL N 2:200/108.7\nLOCALAREA L 2:200/108.7\nDESCRIPTION \"belongs to L\"\n",
                 {},
                 {{2, "has no message base"}, {3, "has no message base"}}},
        LineCase{"SquishIsNoCrashmailBase",
                 "AREA S 2:200/108.7 SQUISH /s\nDESCRIPTION \"not moved to the area above\"\n",
                 {},
                 {{2, "no message base \"SQUISH\""}}},
        LineCase{"BaseWithoutPath", "AREA S 2:200/108.7 JAM\n", {}, {{2, "names no path"}}},
        LineCase{"AkaWithDomainIsTakenWithout",
                 "AKA 2:200/108.8@fidonet\nAREA A 2:200/108.8 MSG /a\n",
                 {{"A", AreaKind::Echo, BaseStyle::Msg, "/a", ""}},
                 {{2, "taken as 2:200/108.8"}}},
        LineCase{"AreaAkaMustBeAnAkaAbove",
                 "AREA A 2:200/999 MSG /a\nAKA 2:200/999\nAREA B 2:200/999.0 MSG /b\nAREA C banana MSG /c\n",
                 {{"B", AreaKind::Echo, BaseStyle::Msg, "/b", ""}},
                 {{2, "not one of the AKA lines"}, {5, "is not an address"}}},
        LineCase{"TemplatesAndUnconfirmedAreKeptFlagged",
                 "AREA DEFAULT_AB 2:200/108.7 JAM /x/%a\nAREA default 2:200/108.7 JAM /y/%a\n"
                 "AREA U 2:200/108.7 JAM /u\nUNCONFIRMED\n",
                 {{"DEFAULT_AB", AreaKind::Echo, BaseStyle::Jam, "/x/%a", ""},
                  {"default", AreaKind::Echo, BaseStyle::Jam, "/y/%a", ""},
                  {"U", AreaKind::Echo, BaseStyle::Jam, "/u", ""}},
                 {}},
        LineCase{"AreaModifierWithoutArea", "DESCRIPTION \"x\"\nGROUP A\n", {},
                 {{2, "before any area line"}, {3, "before any area line"}}},
        LineCase{"ControlCharactersAreNotUnderstood", "AREA A\x01 2:200/108.7 MSG /a\n", {},
                 {{2, "control characters"}}},
        LineCase{"QuotedTabIsText", "AREA Q 2:200/108.7 MSG /q\nDESCRIPTION \"a\tb\"\n",
                 {{"Q", AreaKind::Echo, BaseStyle::Msg, "/q", "a\tb"}}, {}},
        LineCase{"UnterminatedQuoteRunsToTheEnd",
                 "AREA \"Q 2:200/108.7 MSG /q\n", {}, {{2, "needs a tag and an address"}}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// A missing file, a binary file and a directory all come back as a configuration with opened
// false, so callers check that flag and need not expect an exception.
TEST(CrashmailPrefs, UnreadableFileIsReportedNotFatal) {
  testsupport::TempDir dir;
  const TosserConfig missing = ParseCrashmailPrefs(dir / "none.prefs");
  EXPECT_FALSE(missing.opened);
  ASSERT_EQ(missing.report.size(), 1u);
  EXPECT_NE(missing.report[0].text.find("cannot be opened"), std::string::npos);

  // The NUL is added as a single character because inside the literal it would end the string
  // during conversion. The valid AKA line in front of it shows that one NUL is enough to refuse
  // the whole file.
  testsupport::WriteFileBytes(dir / "binary.prefs", std::string("AKA 2:200/108.7\n") + '\0' + "\x7f\xff garbage");
  const TosserConfig binary = ParseCrashmailPrefs(dir / "binary.prefs");
  EXPECT_FALSE(binary.opened);
  EXPECT_TRUE(binary.areas.empty());
  // Unlike the index operator, at() throws on an empty report, so a missing report fails the test
  // instead of reading past the end.
  EXPECT_NE(FormatReportLine(binary.report.at(0)).find("not a text file"), std::string::npos);

  // Opening a directory can succeed on Unix, so it is a case of its own beside the missing file.
  const TosserConfig directory = ParseCrashmailPrefs(dir.Path());
  EXPECT_FALSE(directory.opened);
}

TEST(CrashmailPrefs, DefaultPathFollowsCmconfigfile) {
  {
    // The inner braces end this setting before the same variable is set again below.
    testsupport::ScopedEnv env("CMCONFIGFILE", "/srv/fido/cm.prefs");
    EXPECT_EQ(DefaultCrashmailPrefsPath(), "/srv/fido/cm.prefs");
  }
  // An empty value counts as no value: the result must be the default path and not an empty
  // string.
  testsupport::ScopedEnv unset("CMCONFIGFILE", "");
  const std::string path = DefaultCrashmailPrefsPath();
  // "/crashmail.prefs" has 16 characters. On a shorter path the unsigned subtraction below would
  // wrap round and substr would throw.
  ASSERT_GE(path.size(), 16u);
  EXPECT_EQ(path.front(), '/');
  EXPECT_EQ(path.substr(path.size() - 16), "/crashmail.prefs");
}

}  // namespace
}  // namespace tossercfg

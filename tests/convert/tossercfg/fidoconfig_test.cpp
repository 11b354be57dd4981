// fidoconfig: the reference examples A, B and C converted record by record, the
// area-line cases as a table, the base type found on the disk.
#include <gtest/gtest.h>

#include "convert/tossercfg/area_records.h"
#include "convert/tossercfg/fidoconfig.h"
#include "tests/convert/tossercfg/config_fixture.h"

namespace tossercfg {
namespace {

using namespace tossercfg::testing;
using areas::kEchoMail;
using areas::kLocalMail;
using areas::kNetmail;
using areas::kStyleFido;
using areas::kStyleJam;
using areas::kStyleSquish;

// A fixed HOME keeps the results independent of the account that runs the tests. The module keeps
// its default, hpt, and ExampleB relies on that.
FidoEnvironment JoeEnvironment() {
  FidoEnvironment env;
  env.variables = {{"HOME", "/home/joe"}};
  return env;
}

// Each call overwrites the same file, so a test may parse several texts in one directory. That
// directory is the caller's and must exist during the parse, which may look for message bases in
// it.
TosserConfig ParseText(const testsupport::TempDir& dir, const std::string& text,
                       const FidoEnvironment& env = JoeEnvironment()) {
  testsupport::WriteFileBytes(dir / "config", text);
  return ParseFidoconfig(dir / "config", env);
}

TEST(Fidoconfig, ExampleA) {
  testsupport::TempDir dir;
  const TosserConfig config = ParseText(dir,
      "Sysop \"Joe Point\"\n"
      "Address 2:5020/1234.5\n"
      "Address 1:2/3.4\n"
      "set base=/home/joe/fido/msgbase\n"
      "NetmailArea NETMAIL [base]/netmail -b Msg\n"
      "BadArea BAD [base]/bad -b Squish\n"
      "DupeArea DUPES [base]/dupes -b Squish\n"
      "LocalArea PERSONAL [base]/personal -b Jam -d \"My personal mail\"\n"
      "EchoAreaDefaults -b Jam -g A -dupecheck move\n"
      "EchoArea RU.LINUX [base]/ru.linux -d \"Linux talk\" 2:5020/1234\n"
      "EchoArea SU.GENERAL [base]/su.general -b Squish -g B -a 1:2/3.4 2:5020/1234 -r\n"
      "EchoArea FIDOTEST passthrough 2:5020/1234\n");
  ASSERT_TRUE(config.opened);
  EXPECT_EQ(config.sysop, "Joe Point");
  // The first Address line gives the main address; the second is used where an area asks for it
  // with -a.
  EXPECT_EQ(config.mainAddress, "2:5020/1234.5");
  EXPECT_TRUE(config.report.empty()) << Describe(config.report);
  // RU.LINUX has no -g and takes group A from EchoAreaDefaults, while the -g B on its own line
  // wins for SU.GENERAL.
  EXPECT_EQ(FindArea(config, "RU.LINUX")->group, "A");
  EXPECT_EQ(FindArea(config, "SU.GENERAL")->group, "B");
  // Bad and dupe areas keep kinds of their own in the configuration, but the records below list
  // both as echo mail.
  EXPECT_EQ(FindArea(config, "BAD")->kind, AreaKind::Bad);
  EXPECT_EQ(FindArea(config, "DUPES")->kind, AreaKind::Dupe);

  const AreaConversion out = ToAreaRecords(config, kOrigin);
  const std::string b = "/home/joe/fido/msgbase";
  const std::string aka = "2:5020/1234.5";
  // The address after an area's path, 2:5020/1234, does not become its aka: RU.LINUX gets the main
  // address, and SU.GENERAL gets 1:2/3.4 from its -a option. FIDOTEST is missing because a
  // pass-through has no base.
  ExpectRecords(out, {
      Record("NETMAIL", kNetmail, kStyleFido, b + "/netmail", "", aka),
      Record("BAD", kEchoMail, kStyleSquish, b + "/", "bad", aka),
      Record("DUPES", kEchoMail, kStyleSquish, b + "/", "dupes", aka),
      Record("PERSONAL", kLocalMail, kStyleJam, b + "/", "personal", aka, "My personal mail"),
      Record("RU.LINUX", kEchoMail, kStyleJam, b + "/", "ru.linux", aka, "Linux talk"),
      Record("SU.GENERAL", kEchoMail, kStyleSquish, b + "/", "su.general", "1:2/3.4"),
  });
  EXPECT_EQ(LinesReporting(out.report, "FIDOTEST is a pass-through"), std::vector<int>{12});
  EXPECT_EQ(out.report.size(), 1u) << Describe(out.report);
}

constexpr const char* kExampleB =
    "Address 2:5020/1234.5\n"
    "set fido=/var/spool/fido\n"
    "EchoArea ISSUES [fido]/issues -b Jam -d \"Issue [#] 5\"   # comment\n"
    "commentChar ;\n"
    "if [OS]==UNIX                     ; comment\n"
    "  NetmailArea NETMAIL [HOME]/fido/netmail -b Jam\n"
    "endif\n"
    "if \"[module]\"==\"hpt\"\n"
    "  EchoArea HPT.ONLY [fido]/hpt.only -b Squish\n"
    "elseif \"[module]\"==\"htick\"\n"
    "  EchoArea TICK.ONLY [fido]/tick.only -b Squish\n"
    "else\n"
    "  EchoArea NOT.HPT [fido]/not.hpt -b Squish\n"
    "endif\n"
    "EchoArea C#.TALK [fido]/csharp -b Jam -d \"C# # talk\"   ; '#' is literal now\n";

TEST(Fidoconfig, ExampleB) {
  testsupport::TempDir dir;
  const TosserConfig config = ParseText(dir, kExampleB);
  EXPECT_TRUE(config.report.empty()) << Describe(config.report);
  const AreaConversion out = ToAreaRecords(config, kOrigin);
  const std::string aka = "2:5020/1234.5";
  // NETMAIL comes second in the file but first among the records: the conversion puts netmail
  // ahead of the other areas.
  ExpectRecords(out, {
      Record("NETMAIL", kNetmail, kStyleJam, "/home/joe/fido/", "netmail", aka),
      Record("ISSUES", kEchoMail, kStyleJam, "/var/spool/fido/", "issues", aka, "Issue # 5"),
      Record("HPT.ONLY", kEchoMail, kStyleSquish, "/var/spool/fido/", "hpt.only", aka),
      Record("C#.TALK", kEchoMail, kStyleJam, "/var/spool/fido/", "csharp", aka, "C# # talk"),
  });
  EXPECT_TRUE(out.report.empty()) << Describe(out.report);
}

// Parses the same text with other modules. An empty module matches neither condition and takes the
// else branch, and "HPT" matches "hpt", so == ignores case.
TEST(Fidoconfig, ExampleBUnderAnotherModule) {
  testsupport::TempDir dir;
  for (const auto& [module, tag] : std::vector<std::pair<std::string, std::string>>{
           {"", "NOT.HPT"}, {"htick", "TICK.ONLY"}, {"HPT", "HPT.ONLY"}}) {
    // Made afresh in each round, so no setting is carried over from the module before.
    FidoEnvironment env = JoeEnvironment();
    env.module = module;
    const TosserConfig config = ParseText(dir, kExampleB, env);
    ASSERT_EQ(config.areas.size(), 4u) << module << Describe(config.report);
    // The parsed areas keep file order: ISSUES, NETMAIL, the area chosen by the module, C#.TALK.
    // The index would be wrong for the converted records, where netmail moves to the front.
    EXPECT_EQ(config.areas[2].tag, tag) << "module '" << module << "'";
  }
}

// Defaults change several times on the way down, and each area takes those in force at its own
// line. A.ONE has none and becomes Squish, while A.TWO after OFF becomes Msg.
TEST(Fidoconfig, ExampleCDefaults) {
  testsupport::TempDir dir;
  const TosserConfig config = ParseText(dir,
      "Address 2:5020/1234.5\n"
      "EchoArea A.ONE /fido/a.one\n"
      "EchoAreaDefaults OFF\n"
      "EchoArea A.TWO /fido/a.two\n"
      "EchoAreaDefaults -pass -g P\n"
      "EchoArea A.THREE /fido/a.three -b Jam\n"
      "EchoArea A.FOUR 2:5020/1234\n"
      "EchoAreaDefaults -b Jam -d \"default desc\"\n"
      "AreaGroup RU ru.*\n"
      "AreaGroupDefaults RU -b Squish -g R\n"
      "EchoArea ru.talk /fido/ru.talk\n"
      "EchoArea A.FIVE /fido/a.five -d \"own\"\n"
      "NetmailArea NETMAIL /fido/netmail\n");
  EXPECT_TRUE(config.report.empty()) << Describe(config.report);
  ASSERT_NE(FindArea(config, "A.THREE"), nullptr);
  // The -pass of the defaults outweighs the area's own -b Jam and its path.
  EXPECT_TRUE(FindArea(config, "A.THREE")->passthrough);
  EXPECT_EQ(FindArea(config, "A.THREE")->group, "P");
  // A.FOUR names no path, which is accepted because the defaults have already made it a
  // pass-through.
  EXPECT_TRUE(FindArea(config, "A.FOUR")->passthrough);
  // The tag matches the mask ru.*, so the group defaults apply.
  EXPECT_EQ(FindArea(config, "ru.talk")->group, "R");

  const AreaConversion out = ToAreaRecords(config, kOrigin);
  const std::string aka = "2:5020/1234.5";
  // ru.talk takes Squish from its group and the description from the echo defaults. NETMAIL takes
  // the description too, but not the Jam type, and stays Squish.
  ExpectRecords(out, {
      Record("NETMAIL", kNetmail, kStyleSquish, "/fido/", "netmail", aka, "default desc"),
      Record("A.ONE", kEchoMail, kStyleSquish, "/fido/", "a.one", aka),
      Record("A.TWO", kEchoMail, kStyleFido, "/fido/a.two", "", aka),
      Record("ru.talk", kEchoMail, kStyleSquish, "/fido/", "ru.talk", aka, "default desc"),
      Record("A.FIVE", kEchoMail, kStyleJam, "/fido/", "a.five", aka, "own"),
  });
  // These are the lines of A.THREE and A.FOUR, the two areas under the -pass defaults.
  EXPECT_EQ(LinesReporting(out.report, "is a pass-through"), (std::vector<int>{6, 7}));
  EXPECT_EQ(out.report.size(), 2u) << Describe(out.report);
}

// Without -b the files the tosser wrote say which base an area has.
TEST(Fidoconfig, BaseTypeWithoutOptionComesFromTheDisk) {
  testsupport::TempDir dir;
  testsupport::MakeDir(dir / "msgdir");
  // Empty files are enough, so it is the presence of .sqd or .jhr beside the base name that
  // decides and not the content.
  testsupport::WriteFileBytes(dir / "sq.sqd", "");
  testsupport::WriteFileBytes(dir / "jm.jhr", "");
  // Ends in a slash, so the base names can be appended directly.
  const std::string& d = dir.Path();
  // The areas before and after OFF use the same kinds of path, which separates what the disk says
  // from what the fallback says.
  const TosserConfig config = ParseText(dir,
      "Address 2:1/2\n"
      "EchoArea SQ " + d + "sq\nEchoArea JM " + d + "jm\nEchoArea MD " + d + "msgdir\nEchoArea NONE " + d + "none\n"
      "EchoAreaDefaults OFF\n"
      "EchoArea SQ2 " + d + "sq\nEchoArea NONE2 " + d + "none2\n"
      "NetmailArea NM " + d + "nm\nLocalArea LO " + d + "msgdir/\n");
  // NONE and NONE2 have nothing on the disk and show the fallback: Squish before OFF, Msg after
  // it. SQ2 is still Squish, so a file that is found outweighs the fallback. NM stays Squish after
  // OFF because echo defaults do not set the type of netmail. LO shows that a slash at the end of
  // the path does no harm.
  std::vector<std::pair<std::string, BaseStyle>> expected = {
      {"SQ", BaseStyle::Squish}, {"JM", BaseStyle::Jam},    {"MD", BaseStyle::Msg},    {"NONE", BaseStyle::Squish},
      {"SQ2", BaseStyle::Squish}, {"NONE2", BaseStyle::Msg}, {"NM", BaseStyle::Squish}, {"LO", BaseStyle::Msg}};
  ASSERT_EQ(config.areas.size(), expected.size()) << Describe(config.report);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(config.areas[i].tag, expected[i].first);
    EXPECT_EQ(config.areas[i].style, expected[i].second) << expected[i].first;
  }
}

struct AreaLineCase {
  const char* name;
  std::string lines;  // after "Address 2:5020/1234.5" on line 1
  struct Area {
    std::string tag;
    BaseStyle style;
    std::string path;  // "<dir>" stands for the configuration's directory
    // The main address, unless the area line has its own -a.
    std::string address;
    std::string description;
  };
  std::vector<Area> areas;
  std::vector<std::pair<int, std::string>> reports;
};

// Must stay in the namespace of AreaLineCase so that GoogleTest finds it and names the row in a
// failure.
void PrintTo(const AreaLineCase& c, std::ostream* os) { *os << c.name; }

class FidoAreaLines : public ::testing::TestWithParam<AreaLineCase> {};

// Writes the row below an Address line, parses it, and compares areas and reports one by one in
// file order.
TEST_P(FidoAreaLines, GiveTheirAreasAndReports) {
  const AreaLineCase& c = GetParam();
  testsupport::TempDir dir;
  // JoeEnvironment defines HOME, so the tilde row shows that "~" is left alone even though a home
  // directory is known.
  const TosserConfig config = ParseText(dir, "Address 2:5020/1234.5\n" + c.lines);
  // Fatal, as the loop would otherwise read past the end of a shorter list.
  ASSERT_EQ(config.areas.size(), c.areas.size()) << Describe(config.report);
  for (std::size_t i = 0; i < c.areas.size(); ++i) {
    const ConfigArea& got = config.areas[i];
    std::string path = c.areas[i].path;
    // Only paths that begin with the marker are placed under the scratch directory; absolute ones
    // are compared as they stand.
    if (path.rfind("<dir>", 0) == 0) path = dir.Path() + path.substr(5);
    EXPECT_EQ(got.tag, c.areas[i].tag);
    EXPECT_EQ(got.style, c.areas[i].style) << got.tag;
    EXPECT_EQ(got.path, path) << got.tag;
    EXPECT_EQ(got.address, c.areas[i].address) << got.tag;
    EXPECT_EQ(got.description, c.areas[i].description) << got.tag;
  }
  // An exact count, so rows with an empty list also prove that accepted or ignored lines cause no
  // report.
  ASSERT_EQ(config.report.size(), c.reports.size()) << Describe(config.report);
  for (std::size_t i = 0; i < c.reports.size(); ++i) {
    EXPECT_EQ(config.report[i].line, c.reports[i].first) << Describe(config.report);
    EXPECT_NE(config.report[i].text.find(c.reports[i].second), std::string::npos) << Describe(config.report);
  }
}

// Must equal the Address line the test writes, since areas without -a inherit that address.
const std::string kMain = "2:5020/1234.5";

// SecondBadAreaReplacesTheFirst removes BAD1 and adds BAD2 at the end, so E comes first. For tags
// that differ only in case the first area stays instead. AreaGroupDefaults keeps the echo defaults
// in force when it is read: g.one still has the description "echo" after the later OFF, while the
// group's own -b Jam replaces Msg. Unknown keywords and the unknown option -zap pass in silence,
// but the loose word foo is reported. Faulty defaults are reported at their own line and not again
// for each area that uses them.
INSTANTIATE_TEST_SUITE_P(
    Table, FidoAreaLines,
    ::testing::Values(
        AreaLineCase{"PathWithoutSlash", "EchoArea A a.base -b Jam\n", {}, {{2, "must be its message base path"}}},
        AreaLineCase{"NoPathAtAll", "EchoArea A\nEchoArea\n", {},
                     {{2, "must be its message base path"}, {3, "without a tag"}}},
        AreaLineCase{"TildeIsNotExpanded", "EchoArea T ~/fido/t -b Jam\n",
                     {{"T", BaseStyle::Jam, "<dir>~/fido/t", kMain, ""}}, {{2, "does not expand ~"}}},
        AreaLineCase{"RelativePathFromTheWorkingDirectory", "EchoArea R ./fido/r -b Jam\n",
                     {{"R", BaseStyle::Jam, "<dir>fido/r", kMain, ""}}, {{2, "relative path \"./fido/r\""}}},
        AreaLineCase{"QuotedTagAndAnyCaseKeyword", "ECHOAREA \"Q.T\" /f/q -b jAM\nnetarea N /f/n -b msg\n",
                     {{"Q.T", BaseStyle::Jam, "/f/q", kMain, ""}, {"N", BaseStyle::Msg, "/f/n", kMain, ""}}, {}},
        AreaLineCase{"BaseOptionAfterPassthroughChangesNothing", "EchoArea P passthrough -b Jam\n",
                     {{"P", BaseStyle::Passthrough, "", kMain, ""}}, {}},
        AreaLineCase{"DescriptionOfSeveralWords", "EchoArea D /f/d -d \"one   two\tthree\" -b Jam\n",
                     {{"D", BaseStyle::Jam, "/f/d", kMain, "one two three"}}, {}},
        AreaLineCase{"HashInsideWordIsNoComment", "EchoArea D /f/d -b Jam -d \"C#x and #y or# z\"\n",
                     {{"D", BaseStyle::Jam, "/f/d", kMain, "C#x and #y or# z"}}, {}},
        AreaLineCase{"BlankHashCutsEvenInsideQuotes", "EchoArea D /f/d -b Jam -d \"cut # here\"\n",
                     {{"D", BaseStyle::Jam, "/f/d", kMain, "cut"}}, {}},
        AreaLineCase{"DefaultsDescriptionReachesNetmailButNotItsType",
                     "EchoAreaDefaults -b Jam -d \"from defaults\"\nNetmailArea N /f/n\nLocalArea L /f/l -d own\n",
                     {{"N", BaseStyle::Squish, "/f/n", kMain, "from defaults"}, {"L", BaseStyle::Squish, "/f/l", kMain, "own"}},
                     {}},
        AreaLineCase{"AddressNotAmongTheAddressLines", "EchoArea A /f/a -b Jam -a 3:3/3\n",
                     {{"A", BaseStyle::Jam, "/f/a", "3:3/3", ""}}, {{2, "not among the Address lines"}}},
        AreaLineCase{"SecondBadAreaReplacesTheFirst",
                     "BadArea BAD1 /f/bad1 -b Jam\nEchoArea E /f/e -b Jam\nBadArea BAD2 /f/bad2 -b Jam\n",
                     {{"E", BaseStyle::Jam, "/f/e", kMain, ""}, {"BAD2", BaseStyle::Jam, "/f/bad2", kMain, ""}},
                     {{4, "replaces the one of"}}},
        AreaLineCase{"TagsDifferingOnlyInCaseAreOneArea", "EchoArea Ru.Talk /f/a -b Jam\nEchoArea RU.TALK /f/b -b Jam\n",
                     {{"Ru.Talk", BaseStyle::Jam, "/f/a", kMain, ""}}, {{3, "is defined before"}}},
        AreaLineCase{"UnknownKeywordsAndOptions",
                     "Inbound /var/spool/in\nFrobnicate all\nEchoArea U /f/u -b Jam -zap foo 2:5020/1 *:*/*\n",
                     {{"U", BaseStyle::Jam, "/f/u", kMain, ""}}, {{4, "\"foo\" is neither an option"}}},
        AreaLineCase{"UnknownBaseTypeAndMissingValue", "EchoArea U /f/u -b Hudson\nEchoArea V /f/v -b\n",
                     {{"U", BaseStyle::Squish, "/f/u", kMain, ""}, {"V", BaseStyle::Squish, "/f/v", kMain, ""}},
                     {{2, "names no message base type"}, {3, "needs a value"}}},
        AreaLineCase{"OptionsWithAnArgumentSwallowIt", "EchoArea S /f/s -b Jam -p 30 -lr 100 -dupeHistory 7 -tooOld 9\n",
                     {{"S", BaseStyle::Jam, "/f/s", kMain, ""}}, {}},
        AreaLineCase{"FaultyDefaultsAreReportedOnce",
                     "EchoAreaDefaults -b Jam junk\nEchoArea A /f/a\nEchoArea B /f/b\n",
                     {{"A", BaseStyle::Jam, "/f/a", kMain, ""}, {"B", BaseStyle::Jam, "/f/b", kMain, ""}},
                     {{2, "\"junk\" is neither"}}},
        AreaLineCase{"GroupDefaultsKeepTheEchoDefaultsOfTheirTime",
                     "EchoAreaDefaults -d \"echo\" -b Msg\nAreaGroup G g.* x.?\nAreaGroupDefaults G -b Jam\n"
                     "EchoAreaDefaults OFF\nEchoArea g.one /f/g1\nEchoArea X.2 /f/x2\nEchoArea other /f/o -b Squish\n",
                     {{"g.one", BaseStyle::Jam, "/f/g1", kMain, "echo"}, {"X.2", BaseStyle::Jam, "/f/x2", kMain, "echo"},
                      {"other", BaseStyle::Squish, "/f/o", kMain, ""}},
                     {}},
        AreaLineCase{"BadAddressLine", "Address 2:5020\n", {}, {{2, "is not an address"}}}),
    [](const ::testing::TestParamInfo<AreaLineCase>& info) { return std::string(info.param.name); });

TEST(Fidoconfig, DefaultPathFollowsFidoconfig) {
  testsupport::TempDir dir;
  // An empty file will do: the lookup asks whether the file exists and does not parse it.
  testsupport::WriteFileBytes(dir / "my.cfg", "");
  {
    testsupport::ScopedEnv env("FIDOCONFIG", dir / "my.cfg");
    EXPECT_EQ(DefaultFidoconfigPath(), dir / "my.cfg");
  }
  // Named but missing: hpt looks in the configuration directory, then beside it.
  if (!testsupport::PathExists("/etc/fido/config") && !testsupport::PathExists("/usr/local/etc/fido/config")) {
    testsupport::WriteFileBytes(dir / "config", "");
    // gone.cfg is not created, so the variable names a missing file and the search has to move on
    // to "config" in the same directory.
    testsupport::ScopedEnv env("FIDOCONFIG", dir / "gone.cfg");
    EXPECT_EQ(DefaultFidoconfigPath(), dir / "config");
  }
}

TEST(Fidoconfig, EnvironmentFromTheProcess) {
  // The value contains an equals sign because the process environment stores NAME=VALUE strings;
  // splitting at any but the first one would damage the name or the value.
  testsupport::ScopedEnv env("WRMR_TOSSERCFG_TEST", "x=y");
  const FidoEnvironment e = FidoEnvironment::FromProcess();
  EXPECT_EQ(e.variables.at("WRMR_TOSSERCFG_TEST"), "x=y");
  // The environment does not supply the module; a process environment starts with hpt.
  EXPECT_EQ(e.module, "hpt");
}

// Names may be given with or without quotes, and the apostrophe inside the quoted origin is kept
// as text.
TEST(Fidoconfig, OriginAndSysopLines) {
  testsupport::TempDir dir;
  const TosserConfig config = ParseText(dir, "sysop Joe\nOrigin \"Joe's point, Moscow\"\n");
  EXPECT_EQ(config.sysop, "Joe");
  EXPECT_EQ(config.defaultOrigin, "Joe's point, Moscow");
  // Without an Address line the main address stays empty, and the sysop and origin are read all
  // the same.
  EXPECT_TRUE(config.mainAddress.empty());
}

}  // namespace
}  // namespace tossercfg

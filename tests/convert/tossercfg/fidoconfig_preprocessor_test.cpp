// fidoconfig's line layer: comments, variables, conditionals, includes, and
// hostile files (loops, huge lines, binary data, devices).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "convert/tossercfg/area_records.h"
#include "convert/tossercfg/fidoconfig.h"
#include "tests/convert/tossercfg/config_fixture.h"

namespace tossercfg {
namespace {

using namespace tossercfg::testing;

// One row of the table. Rows leave out the last two members unless they need another environment
// or module, so new members belong at the end, with a default.
struct PreprocessCase {
  const char* name;
  std::string lines;  // after "Address 2:1/1" on line 1
  // The description is where most rows show what became of variables, escapes and comments; the
  // tags show which branches of a conditional were read.
  std::vector<std::pair<std::string, std::string>> areas;  // tag, description
  std::vector<std::pair<int, std::string>> reports;
  // A row that gives its own map replaces this one entirely, so HOME is then undefined.
  std::map<std::string, std::string> environment = {{"HOME", "/home/joe"}};
  // The text that [module] expands to in conditions.
  std::string module = "hpt";
};

void PrintTo(const PreprocessCase& c, std::ostream* os) { *os << c.name; }

class FidoPreprocessing : public ::testing::TestWithParam<PreprocessCase> {};

// Conditionals are tested through their effect: an area in a branch that should be skipped would
// turn up as an additional entry in the list.
TEST_P(FidoPreprocessing, GivesItsAreasAndReports) {
  const PreprocessCase& c = GetParam();
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir / "config", "Address 2:1/1\n" + c.lines);
  FidoEnvironment env;
  env.variables = c.environment;
  env.module = c.module;
  const TosserConfig config = ParseFidoconfig(dir / "config", env);
  // Faulty lines, refused commands and unbalanced conditionals must cost no more than the lines
  // concerned; the file as a whole still counts as opened.
  ASSERT_TRUE(config.opened);
  std::vector<std::pair<std::string, std::string>> got;
  for (const ConfigArea& area : config.areas) got.emplace_back(area.tag, area.description);
  // Comparing the whole list checks tags, descriptions, order and number at once.
  EXPECT_EQ(got, c.areas) << Describe(config.report);
  // Fatal, since the loop reads config.report by the size of the expected list.
  ASSERT_EQ(config.report.size(), c.reports.size()) << Describe(config.report);
  for (std::size_t i = 0; i < c.reports.size(); ++i) {
    EXPECT_EQ(config.report[i].line, c.reports[i].first) << Describe(config.report);
    EXPECT_NE(config.report[i].text.find(c.reports[i].second), std::string::npos) << Describe(config.report);
  }
}

// In the commentChar row, once ";" is the comment character, [;] gives ";" and [#] is merely an
// undefined variable, so x[#]y[;]z becomes xy;z. In the quoted set row, [[] gives a literal
// bracket, so outer holds the text [q], and using [outer] does not expand that text again. There q
// keeps "a  b" without the tail, and the description joins its words with single blanks. A line
// with a pair of backticks is dropped and reported, while a single backtick is plain text.
INSTANTIATE_TEST_SUITE_P(
    Table, FidoPreprocessing,
    ::testing::Values(
        PreprocessCase{"WholeLineAndTrailingComments", "  # EchoArea X /f/x\nEchoArea A /f/a -d \"a\" #\n",
                       {{"A", "a"}}, {}},
        PreprocessCase{"UndefinedVariableVanishes", "EchoArea A /f/a -d \"x[nothing]y\"\n", {{"A", "xy"}}, {}},
        PreprocessCase{"BracketWithoutCloseStaysLiteral", "EchoArea A /f/a -d \"x[y\"\n", {{"A", "x[y"}}, {}},
        PreprocessCase{"EscapesGiveTheirCharacter", "EchoArea A /f/a -d x[[]y[\"][']z[`]\n", {{"A", "x[y\"'z`"}}, {}},
        PreprocessCase{"DollarMeansNothing", "EchoArea A /f/a -d $HOME\n", {{"A", "$HOME"}}, {}},
        PreprocessCase{"CommentCharEscapeFollowsCommentChar",
                       "commentChar ;\nEchoArea A /f/a -d x[#]y[;]z ; gone\ncommentChar %\n"
                       "EchoArea B /f/b -d # % cut\ncommentChar ?\n",
                       {{"A", "xy;z"}, {"B", "#"}}, {{6, "commentChar must be one of"}}},
        PreprocessCase{"QuotesMatterInConditions",
                       "if [module]==\"hpt\"\nEchoArea A /f/a\nendif\nif \"[module]\"==\"hpt\"\nEchoArea B /f/b\nendif\n",
                       {{"B", ""}}, {}},
        PreprocessCase{"ConditionOperators",
                       "if [OS]!=DOS\nEchoArea NE /f/1\nendif\nif [os]=~u?I*\nEchoArea WILD /f/2\nendif\n"
                       "if not [OS]==unix\nEchoArea NOT /f/3\nendif\nif [OS]!~*x\nEchoArea NOMATCH /f/4\nendif\n",
                       {{"NE", ""}, {"WILD", ""}}, {}},
        PreprocessCase{"IfdefSeesSetAndEnvironment",
                       "ifdef HOME\nEchoArea ENV /f/1\nendif\nifdef home\nEchoArea CASE /f/2\nendif\n"
                       "set mine=1\nifdef MINE\nEchoArea SET /f/3\nendif\nifndef other\nEchoArea NDEF /f/4\nendif\n",
                       {{"ENV", ""}, {"SET", ""}, {"NDEF", ""}}, {}},
        PreprocessCase{"NestingIsTrackedInFalseBranches",
                       "if [OS]==DOS\nif [OS]==UNIX\nEchoArea X1 /f/1\nelse\nEchoArea X2 /f/2\nendif\nelse\n"
                       "EchoArea C /f/3\nendif\n",
                       {{"C", ""}}, {}},
        PreprocessCase{"OnlyTheFirstTrueBranchCounts",
                       "if [OS]==UNIX\nEchoArea A /f/1\nelif [OS]==UNIX\nEchoArea B /f/2\nelse\nEchoArea C /f/3\nendif\n",
                       {{"A", ""}}, {}},
        PreprocessCase{"UnbalancedConditionals",
                       "endif\nelse\nEchoArea A /f/a\nif [OS]==DOS\nEchoArea HIDDEN /f/h\n",
                       {{"A", ""}}, {{2, "endif without an if"}, {3, "else without an if"}, {5, "never closed"}}},
        PreprocessCase{"ConditionWithoutOperator", "if [OS]\nEchoArea A /f/a\nendif\nEchoArea B /f/b\n",
                       {{"B", ""}}, {{2, "not understood"}}},
        PreprocessCase{"TabAfterIfIsNoConditional", "if\t[OS]==DOS\nEchoArea A /f/a\n", {{"A", ""}}, {}},
        PreprocessCase{"SetRemovesAndEnvironmentShowsAgain",
                       "set V=mine\nEchoArea A /f/a -d [V]\nset V=\nEchoArea B /f/b -d [V]\n",
                       {{"A", "mine"}, {"B", "env"}}, {}, {{"V", "env"}}},
        PreprocessCase{"SetValueInQuotesAndExpandedOnce",
                       "set q=\"a  b\" tail\nset e=\"x\\\"y\"\nset outer=[[]q]\n"
                       "EchoArea A /f/a -d \"[q]\"\nEchoArea B /f/b -d [outer]\nEchoArea E /f/e -d [e]\n",
                       {{"A", "a b"}, {"B", "[q]"}, {"E", "x\\\"y"}}, {}},
        PreprocessCase{"SetWithoutEquals", "set novalue\n", {}, {{2, "set needs NAME=VALUE"}}},
        PreprocessCase{"BacktickCommandsAreNeverRun",
                       "set t=`touch /tmp/wrmr-never-run`\nEchoArea A /f/a -d `date`\nEchoArea B /f/b -d a`b\n"
                       "if `true`==x\nEchoArea C /f/c\nendif\n",
                       {{"B", "a`b"}},
                       {{2, "command `touch /tmp/wrmr-never-run`"}, {3, "command `date`"}, {5, "command `true`"}}},
        PreprocessCase{"ControlCharacters", "EchoArea A\x02 /f/a\n", {}, {{2, "control characters"}}}),
    [](const ::testing::TestParamInfo<PreprocessCase>& info) { return std::string(info.param.name); });

TEST(FidoconfigIncludes, RelativeToTheWorkingDirectoryAndIfsCrossFiles) {
  testsupport::TempDir dir;
  testsupport::MakeDir(dir / "inc");
  testsupport::WriteFileBytes(dir / "config",
                              "Address 2:1/1\ninclude inc/areas\nEchoArea OUTER /f/outer\nendif\nEchoArea LAST /f/last\n");
  // Includes are opened from the working directory, not beside this file.
  testsupport::WriteFileBytes(dir / "inc/areas", "EchoArea INNER /f/inner\ninclude more\nif [OS]==DOS\n");
  // This is the file that "include more" inside inc/areas has to find.
  testsupport::WriteFileBytes(dir / "more", "EchoArea MORE /f/more\n");
  // A decoy beside the including file: were includes resolved from there, the tag WRONG would show
  // up in the list.
  testsupport::WriteFileBytes(dir / "inc/more", "EchoArea WRONG /f/wrong\n");
  const TosserConfig config = ParseFidoconfig(dir / "config", {});
  std::vector<std::string> tags;
  for (const ConfigArea& area : config.areas) tags.push_back(area.tag);
  // INNER and MORE stand where the include line stood, OUTER is hidden, and LAST follows after the
  // endif.
  EXPECT_EQ(tags, (std::vector<std::string>{"INNER", "MORE", "LAST"})) << Describe(config.report);
  EXPECT_TRUE(config.report.empty()) << Describe(config.report);
  // An area remembers the file that holds its line, with the line number inside that file, and not
  // the place of the include.
  EXPECT_EQ(FindArea(config, "INNER")->file, dir / "inc/areas");
  EXPECT_EQ(FindArea(config, "INNER")->line, 1);
  // Counting in the main file goes on after an include as if the included lines were not there.
  EXPECT_EQ(FindArea(config, "LAST")->line, 5);
}

TEST(FidoconfigIncludes, TwiceLoopsAndMissingFilesAreReported) {
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir / "config",
                              "Address 2:1/1\ninclude a\ninclude a\ninclude missing\ninclude config\n"
                              "include \"a\"\ninclude\nEchoArea END /f/end\n");
  testsupport::WriteFileBytes(dir / "a", "EchoArea A /f/a\ninclude b\n");
  testsupport::WriteFileBytes(dir / "b", "EchoArea B /f/b\ninclude a\n");
  const TosserConfig config = ParseFidoconfig(dir / "config", {});
  std::vector<std::string> tags;
  for (const ConfigArea& area : config.areas) tags.push_back(area.tag);
  EXPECT_EQ(tags, (std::vector<std::string>{"A", "B", "END"}));
  // These two are compared whole, file name included, because the first belongs to b and not to
  // the main file. In the texts the slash binds tighter than the plus, so each path is joined
  // before it is put into the sentence.
  const std::vector<ReportLine> expected = {
      {2, dir / "b", "include loop: " + dir / "a" + " is already being read (by " + dir / "b" + "); not read again"},
      {3, dir / "config", dir / "a" + " is included a second time; its lines count once only"},
  };
  // Every include line of the main file but the first gives one report, and the loop inside b
  // gives the sixth. It is fatal because fixed positions are read below.
  ASSERT_EQ(config.report.size(), 6u) << Describe(config.report);
  EXPECT_EQ(config.report[0], expected[0]);
  EXPECT_EQ(config.report[1], expected[1]);
  EXPECT_EQ(config.report[2].line, 4);
  EXPECT_NE(config.report[2].text.find("cannot be opened"), std::string::npos);
  EXPECT_EQ(config.report[3].line, 5);
  // The main file counts as being read as well, so including it from itself is a loop and not a
  // second inclusion.
  EXPECT_NE(config.report[3].text.find("include loop"), std::string::npos);
  EXPECT_EQ(config.report[4].line, 6);  // quotes stay part of the name
  EXPECT_NE(config.report[4].text.find("\"a\" cannot be opened"), std::string::npos);
  EXPECT_EQ(config.report[5].line, 7);
  EXPECT_NE(config.report[5].text.find("names no file"), std::string::npos);
}

// Three ways in which reading could fail to end or go too deep: a device without an end, a FIFO
// without a writer, and a long chain of includes.
TEST(FidoconfigIncludes, DevicesFifosAndDeepChainsAreRefused) {
  testsupport::TempDir dir;
  // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang the test.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::string config = "Address 2:1/1\ninclude /dev/zero\ninclude " + dir / "fifo" + "\ninclude chain0\n";
  testsupport::WriteFileBytes(dir / "config", config);
  // Forty files are more than the nesting limit lets through, so the chain is cut before the
  // missing chain40 is reached.
  for (int i = 0; i < 40; ++i) {
    testsupport::WriteFileBytes(dir / ("chain" + std::to_string(i)),
                                "EchoArea C" + std::to_string(i) + " /f/c\ninclude chain" + std::to_string(i + 1) + "\n");
  }
  const TosserConfig parsed = ParseFidoconfig(dir / "config", {});
  EXPECT_EQ(LinesReporting(parsed.report, "is not a regular file"), (std::vector<int>{2, 3}));
  // The refused include is the last line of its file, as in all the chain files, so going back up
  // the chain adds no further report.
  EXPECT_EQ(LinesReporting(parsed.report, "nest deeper than").size(), 1u) << Describe(parsed.report);
  // The areas are C0 to C30; the include of chain31 inside chain30 is the one refused.
  EXPECT_EQ(parsed.areas.size(), 31u);  // the main file and 31 nested ones
}

// The two lines before the NUL are valid, yet nothing of them is kept: the file is refused as a
// whole.
TEST(FidoconfigHostileInput, BinaryFileIsNoConfiguration) {
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir / "config", std::string("Address 2:1/1\nEchoArea A /f/a\n") + '\0' + "\x01\x02");
  const TosserConfig config = ParseFidoconfig(dir / "config", {});
  EXPECT_FALSE(config.opened);
  EXPECT_TRUE(config.areas.empty());
  ASSERT_EQ(config.report.size(), 1u);
  EXPECT_EQ(config.report[0].line, 0);
  EXPECT_NE(config.report[0].text.find("not a text file"), std::string::npos);
}

// Long input is accepted up to a limit and reported beyond it; neither the variables nor the
// report texts may grow with the input.
TEST(FidoconfigHostileInput, HugeLinesAndGrowingVariablesStayBounded) {
  testsupport::TempDir dir;
  // Tag and description together make a line of about 50,000 characters that must still be read,
  // so the limit on line length lies above that.
  std::string text = "Address 2:1/1\nEchoArea " + std::string(20000, 'T') + " /f/long -b Jam -d " +
                     std::string(30000, 'd') + "\nset v=0123456789abcdef\n";
  for (int i = 0; i < 30; ++i) text += "set v=[v][v]\n";  // 16 bytes doubled 30 times would be 16 GiB
  // Repeating the grown variable takes the expanded line past the limit although the line in the
  // file is short, so the length has to be checked after expansion too.
  text += "EchoArea V /f/v -d [v][v][v][v][v][v][v][v][v][v][v][v][v][v][v][v][v][v][v][v]\n";
  testsupport::WriteFileBytes(dir / "config", text);
  const TosserConfig config = ParseFidoconfig(dir / "config", {});
  ASSERT_EQ(config.areas.size(), 1u) << Describe(config.report);  // the line of V grew too long
  // The parser keeps the tag at full length; the limit of 55 belongs to the conversion, which
  // reports it at the end of this test.
  EXPECT_EQ(config.areas[0].tag.size(), 20000u);
  EXPECT_FALSE(LinesReporting(config.report, "is longer than").empty());
  EXPECT_FALSE(LinesReporting(config.report, "grows past").empty());
  for (const ReportLine& line : config.report) EXPECT_LT(line.text.size(), 400u);  // inputs are quoted short

  const AreaConversion out = ToAreaRecords(config, kOrigin);
  EXPECT_EQ(LinesReporting(out.report, "tag longer than 55"), std::vector<int>{2});
}

// Conditionals beyond the limit are still counted, so that each endif closes its own if. Without
// that count the surplus endifs would close the outer levels too early.
TEST(FidoconfigHostileInput, DeepConditionalsStayBalanced) {
  testsupport::TempDir dir;
  std::string text = "Address 2:1/1\n";
  for (int i = 0; i < 3000; ++i) text += "if [OS]==UNIX\n";
  text += "EchoArea DEEP /f/deep\n";
  // The else comes after 100 endifs, at depth 2900 and far beyond the limit of 256. It must not
  // open a branch, upset the count or cause a report.
  for (int i = 0; i < 3000; ++i) text += i == 100 ? "else\nendif\n" : "endif\n";
  text += "EchoArea AFTER /f/after\n";
  testsupport::WriteFileBytes(dir / "config", text);
  const TosserConfig config = ParseFidoconfig(dir / "config", {});
  // DEEP stands under levels that were refused and is skipped; AFTER is read because all 3000
  // levels are closed again.
  ASSERT_EQ(config.areas.size(), 1u) << Describe(config.report);
  EXPECT_EQ(config.areas[0].tag, "AFTER");
  // The limit is reported once, although 2744 of the 3000 ifs lie beyond it.
  ASSERT_EQ(config.report.size(), 1u) << Describe(config.report);
  EXPECT_EQ(config.report[0].line, 258);
  EXPECT_NE(config.report[0].text.find("nest deeper than 256"), std::string::npos);
}

// Runs into both limits in turn: first three areas too many, then more faulty lines than the
// report takes.
TEST(FidoconfigHostileInput, ReportAndAreasAreBounded) {
  testsupport::TempDir dir;
  std::string text = "Address 2:1/1\n";
  for (std::size_t i = 0; i < kMaxAreas + 3; ++i) text += "EchoArea A" + std::to_string(i) + " /f/a" + std::to_string(i) + "\n";
  // Each of these lines has a control character and is a problem of its own. Together with the
  // three surplus areas they must outnumber kMaxReportLines, or the closing notice would not
  // appear.
  for (int i = 0; i < 2000; ++i) text += "EchoArea \x01\n";
  testsupport::WriteFileBytes(dir / "config", text);
  const TosserConfig config = ParseFidoconfig(dir / "config", {});
  EXPECT_EQ(config.areas.size(), kMaxAreas);
  // The additional line is the notice that the list has been cut off.
  ASSERT_EQ(config.report.size(), kMaxReportLines + 1);
  // The number in the text is the value of kMaxAreas, so this string has to change with the
  // constant. The three reports come early enough to be listed before the cut.
  EXPECT_EQ(LinesReporting(config.report, "more than 5000 areas").size(), 3u);
  EXPECT_EQ(config.report.back().text, "more problems follow from here on; they are not listed");
}

}  // namespace
}  // namespace tossercfg

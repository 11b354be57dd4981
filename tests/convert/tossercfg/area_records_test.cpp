// From configured areas to AREAFS.FW records: record 1 the netmail area, the
// field limits, what is left out and why, the reader's 200 areas.
#include <gtest/gtest.h>

#include "convert/tossercfg/area_records.h"
#include "convert/tossercfg/ftn_address.h"
#include "tests/convert/tossercfg/config_fixture.h"

namespace tossercfg {
namespace {

using namespace tossercfg::testing;
using areas::kEchoMail;
using areas::kNetmail;
using areas::kStyleFido;
using areas::kStyleJam;
using areas::kStyleSquish;

ConfigArea Area(const std::string& tag, AreaKind kind, BaseStyle style, const std::string& path,
                const std::string& address = "2:280/1.7", int line = 1) {
  ConfigArea area;
  area.tag = tag;
  area.kind = kind;
  area.style = style;
  // Kept in step with the style, so the two fields cannot contradict each other.
  area.passthrough = style == BaseStyle::Passthrough;
  area.path = path;
  area.address = address;
  area.file = "cfg";
  area.line = line;
  return area;
}

// Wraps the areas as a configuration that was read successfully and has an empty parser report.
// What ToAreaRecords then reports comes from the areas alone, unless a test adds lines.
TosserConfig Config(std::vector<ConfigArea> list) {
  TosserConfig config;
  // The same name that Area() gives its areas, so both kinds of report line start with "cfg".
  config.file = "cfg";
  config.opened = true;
  config.areas = std::move(list);
  return config;
}

// Only the first netmail area moves, to record 1. NET2 is netmail too, but keeps its place behind
// LOCAL.
TEST(AreaRecords, NetmailComesFirstAndTheRestKeepTheirOrder) {
  const AreaConversion out = ToAreaRecords(Config({
      Area("ECHO1", AreaKind::Echo, BaseStyle::Jam, "/m/echo1"),
      Area("NET1", AreaKind::Netmail, BaseStyle::Msg, "/m/net1/"),
      Area("LOCAL", AreaKind::Local, BaseStyle::Squish, "/m/local"),
      Area("NET2", AreaKind::Netmail, BaseStyle::Msg, "/m/net2"),
      Area("DUPE", AreaKind::Dupe, BaseStyle::Msg, "/"),
  }), kOrigin);
  // Msg areas lose the slash at the end ("/m/net1/" becomes "/m/net1"), except for the root "/",
  // which would otherwise be empty. Jam and Squish paths are split: "/m/echo1" becomes "/m/" and
  // "echo1". The dupe area is stored as echomail.
  ExpectRecords(out, {
      Record("NET1", kNetmail, kStyleFido, "/m/net1", "", "2:280/1.7"),
      Record("ECHO1", kEchoMail, kStyleJam, "/m/", "echo1", "2:280/1.7"),
      Record("LOCAL", areas::kLocalMail, kStyleSquish, "/m/", "local", "2:280/1.7"),
      Record("NET2", kNetmail, kStyleFido, "/m/net2", "", "2:280/1.7"),
      Record("DUPE", kEchoMail, kStyleFido, "/", "", "2:280/1.7"),
  });
  EXPECT_TRUE(out.report.empty()) << Describe(out.report);
}

TEST(AreaRecords, WithoutNetmailRecordOneIsTheEmptyTemplate) {
  // Two ways to end up without netmail: none is configured, or the only one has a tag of 56
  // characters, one over the limit.
  for (const auto& areasOfConfig : std::vector<std::vector<ConfigArea>>{
           {Area("E", AreaKind::Echo, BaseStyle::Jam, "/m/e")},
           // The netmail area there is cannot be held: it is left out.
           {Area(std::string(56, 'N'), AreaKind::Netmail, BaseStyle::Msg, "/m/n"),
            Area("E", AreaKind::Echo, BaseStyle::Jam, "/m/e")}}) {
    const AreaConversion out = ToAreaRecords(Config(areasOfConfig), kOrigin);
    ASSERT_EQ(out.records.size(), 2u);
    // The template fills record 1, so the echo area is still the second record.
    EXPECT_EQ(out.records[0], areas::NetmailTemplateRecord());
    EXPECT_EQ(out.records[1].AreaName, "E");
    // Counts matching lines only, because in the second case the report also tells why the netmail
    // area was left out.
    EXPECT_EQ(LinesReporting(out.report, "no netmail area could be converted").size(), 1u) << Describe(out.report);
  }
}

// One row of the table: an area and what should become of it. An empty leftOutBecause means that
// it is written, otherwise it is a piece of the expected report text.
struct LimitCase {
  const char* name;
  ConfigArea area;
  std::string leftOutBecause;  // empty: written
  std::string aka;             // the Aka written, when written
};

// GoogleTest calls this to show a parameter in its messages; without it a failing row would be
// printed as raw bytes.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class AreaRecordLimits : public ::testing::TestWithParam<LimitCase> {};

// The row's area follows a good netmail area. That keeps the "no netmail area" line out of the
// report, so its size can be compared exactly: no lines for an area that is written, one for an
// area left out.
TEST_P(AreaRecordLimits, WriteOrLeaveOut) {
  const LimitCase& c = GetParam();
  const AreaConversion out =
      ToAreaRecords(Config({Area("NM", AreaKind::Netmail, BaseStyle::Msg, "/n"), c.area}), kOrigin);
  if (c.leftOutBecause.empty()) {
    ASSERT_EQ(out.records.size(), 2u) << Describe(out.report);
    EXPECT_EQ(out.records[1].AreaName, c.area.tag);
    // Rows that are not about addresses leave aka empty, and then the Aka is not compared.
    if (!c.aka.empty()) {
      EXPECT_EQ(out.records[1].Aka, c.aka);
    }
    EXPECT_TRUE(out.report.empty()) << Describe(out.report);
  } else {
    // What remains is the netmail area.
    ASSERT_EQ(out.records.size(), 1u);
    ASSERT_EQ(out.report.size(), 1u) << Describe(out.report);
    EXPECT_EQ(out.report[0].line, c.area.line);
    EXPECT_NE(out.report[0].text.find(c.leftOutBecause), std::string::npos) << Describe(out.report);
    EXPECT_NE(out.report[0].text.find("left out"), std::string::npos);
  }
}

ConfigArea Flagged(bool ConfigArea::*flag) {
  ConfigArea area = Area("F", AreaKind::Echo, BaseStyle::Jam, "/m/f", "2:280/1.7", 7);
  area.*flag = true;
  return area;
}

// One slash, 78 letters and one slash.
const std::string k80 = "/" + std::string(78, 'd') + "/";  // 80 characters with its '/'

INSTANTIATE_TEST_SUITE_P(
    Table, AreaRecordLimits,
    ::testing::Values(
        LimitCase{"Tag55", Area(std::string(55, 't'), AreaKind::Echo, BaseStyle::Jam, "/m/x"), "", ""},
        LimitCase{"Tag56", Area(std::string(56, 't'), AreaKind::Echo, BaseStyle::Jam, "/m/x"), "tag longer than 55", ""},
        LimitCase{"SquishDirectory80", Area("D", AreaKind::Echo, BaseStyle::Squish, k80 + "base"), "", ""},
        LimitCase{"SquishDirectory81", Area("D", AreaKind::Echo, BaseStyle::Squish, k80 + "x/base"), "path longer than 80", ""},
        LimitCase{"MsgDirectory80", Area("D", AreaKind::Echo, BaseStyle::Msg, k80.substr(0, 79) + "m/"), "", ""},
        LimitCase{"MsgDirectory81", Area("D", AreaKind::Echo, BaseStyle::Msg, k80 + "m"), "path longer than 80", ""},
        LimitCase{"BaseName80", Area("B", AreaKind::Echo, BaseStyle::Jam, "/m/" + std::string(80, 'b')), "", ""},
        LimitCase{"BaseName81", Area("B", AreaKind::Echo, BaseStyle::Jam, "/m/" + std::string(81, 'b')), "base file name longer", ""},
        LimitCase{"JamPathNamingADirectory", Area("J", AreaKind::Echo, BaseStyle::Jam, "/m/j/"), "names a directory", ""},
        LimitCase{"Aka20", Area("A", AreaKind::Echo, BaseStyle::Jam, "/m/a", "65535:65535/65535.12"), "", "65535:65535/65535.12"},
        LimitCase{"Aka21", Area("A", AreaKind::Echo, BaseStyle::Jam, "/m/a", "65535:65535/65535.123"), "address longer than 20", ""},
        LimitCase{"AkaDomainAndPointZeroDropped",
                  Area("A", AreaKind::Echo, BaseStyle::Jam, "/m/a", "2:5020/1234.0@fidonet.org"), "", "2:5020/1234"},
        LimitCase{"AkaNotAnAddress", Area("A", AreaKind::Echo, BaseStyle::Jam, "/m/a", "2:5020"), "not one", ""},
        LimitCase{"AkaOutOfRange", Area("A", AreaKind::Echo, BaseStyle::Jam, "/m/a", "2:70000/1"), "not one", ""},
        LimitCase{"NoAddress", Area("A", AreaKind::Echo, BaseStyle::Jam, "/m/a", ""), "has no address", ""},
        LimitCase{"Passthrough", Area("P", AreaKind::Echo, BaseStyle::Passthrough, "", "2:280/1.7", 4), "pass-through", ""},
        LimitCase{"Template", Flagged(&ConfigArea::isTemplate), "template", ""},
        LimitCase{"Unconfirmed", Flagged(&ConfigArea::unconfirmed), "unconfirmed", ""}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// Unlike a tag or a path, these two texts can lose their end without harm to the area: 100 and 90
// characters both become 80, and the area is written.
TEST(AreaRecords, LongDescriptionAndOriginAreCut) {
  ConfigArea echo = Area("E", AreaKind::Echo, BaseStyle::Jam, "/m/e");
  echo.description = std::string(100, 'x');
  ConfigArea net = Area("N", AreaKind::Netmail, BaseStyle::Msg, "/m/n");
  net.description = "netmail";
  const AreaConversion out = ToAreaRecords(Config({net, echo}), std::string(90, 'o'));
  ASSERT_EQ(out.records.size(), 2u);
  EXPECT_EQ(out.records[0].OriginLine, "");  // netmail has no origin line
  EXPECT_EQ(out.records[0].Description, "netmail");
  EXPECT_EQ(out.records[1].Description, std::string(80, 'x'));
  EXPECT_EQ(out.records[1].OriginLine, std::string(80, 'o'));
  // One line for the description and one for the origin. The netmail area adds none, as its
  // description is short and it takes no origin line.
  EXPECT_EQ(out.report.size(), 2u) << Describe(out.report);
  // What the record file keeps is what was meant.
  EXPECT_EQ(areas::DecodeAreaRecord(areas::EncodeAreaRecord(out.records[1]).data()), out.records[1]);
}

// Sharing a base is worth a remark but no reason to leave an area out, so all four are written.
TEST(AreaRecords, TwoAreasOnOneBaseAreBothWrittenAndNoted) {
  const AreaConversion out = ToAreaRecords(Config({
      Area("N", AreaKind::Netmail, BaseStyle::Msg, "/m/n"),
      Area("A", AreaKind::Echo, BaseStyle::Jam, "/m/same", "2:280/1.7", 3),
      Area("B", AreaKind::Echo, BaseStyle::Jam, "/m/same", "2:280/1.7", 4),
      Area("C", AreaKind::Echo, BaseStyle::Squish, "/m/same", "2:280/1.7", 5),  // another format: other files
  }), kOrigin);
  EXPECT_EQ(out.records.size(), 4u);
  EXPECT_EQ(LinesReporting(out.report, "uses the same message base as A"), std::vector<int>{4});
  EXPECT_EQ(out.report.size(), 1u) << Describe(out.report);
}

TEST(AreaRecords, MoreThan200AreasBringAWarning) {
  // The netmail area counts as well: 199 echoes make 200 records and no warning, 200 echoes make
  // 201 and one warning.
  for (const std::size_t echoes : {199u, 200u}) {
    std::vector<ConfigArea> list = {Area("N", AreaKind::Netmail, BaseStyle::Msg, "/m/n")};
    for (std::size_t i = 0; i < echoes; ++i) {
      // Tags and paths all differ, so no remark about a shared base can appear.
      list.push_back(Area("E" + std::to_string(i), AreaKind::Echo, BaseStyle::Jam, "/m/e" + std::to_string(i)));
    }
    const AreaConversion out = ToAreaRecords(Config(list), kOrigin);
    EXPECT_EQ(out.records.size(), echoes + 1);
    EXPECT_EQ(LinesReporting(out.report, "the reader shows the first 200").size(), echoes + 1 > 200 ? 1u : 0u);
  }
}

TEST(AreaRecords, ParserReportComesFirst) {
  TosserConfig config = Config({Area("P", AreaKind::Echo, BaseStyle::Passthrough, "", "2:1/1", 9)});
  // Stands in for something the parser noted; it must come before the lines that the conversion
  // adds.
  config.report.push_back({2, "cfg", "from the parser"});
  const AreaConversion out = ToAreaRecords(config, kOrigin);
  // The parser's line, the pass-through area, and the lack of a netmail area.
  ASSERT_EQ(out.report.size(), 3u);
  EXPECT_EQ(out.report[0].text, "from the parser");
  EXPECT_EQ(FormatReportLine(out.report[1]), "cfg(9): area P is a pass-through area (it has no message base); it is left out");
  // This remark belongs to the whole configuration and not to one line, so it is printed as "cfg:"
  // without a number in brackets.
  EXPECT_EQ(FormatReportLine(out.report[2]).rfind("cfg: no netmail area", 0), 0u);
}

TEST(FtnAddress, StrictParsing) {
  struct Case {
    const char* text;
    bool ok;
    // Compared only when the text parses, so it is left empty for the refused ones.
    const char* fourD;
  };
  // The whole text has to fit: a stray letter after the node, a dot without a point or an @
  // without a domain refuses it. Numbers end at 65535. A point of zero is accepted but not
  // printed, so 2:280/1.0 comes back as 2:280/1.
  for (const Case& c : std::vector<Case>{{"2:280/1", true, "2:280/1"},
                                          {"2:280/1.7", true, "2:280/1.7"},
                                          {"2:280/1.0", true, "2:280/1"},
                                          {"2:280/1.7@fidonet", true, "2:280/1.7"},
                                          {"0:0/0", false, ""},  // no zone: no Aka to send from
                                          {"2:280/1@fido net", false, ""},
                                          {"2:280/1@", false, ""},
                                          {"2:280", false, ""},
                                          {"2:280/1.", false, ""},
                                          {"2:280/65536", false, ""},
                                          {"2:280/1x", false, ""},
                                          {"-2:280/1", false, ""},
                                          {"", false, ""}}) {
    // A new address each time, so nothing is carried over from the case before.
    FtnAddress a;
    EXPECT_EQ(ParseFtnAddress(c.text, a), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(Address4D(a), c.fourD) << c.text;
    }
  }
}

}  // namespace
}  // namespace tossercfg

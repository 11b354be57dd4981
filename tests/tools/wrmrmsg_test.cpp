// wrmrmsg on every format that is built: create, post, list, show, delete and
// last-read through the command line, and its errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "msgbase/open_area.h"
#include "tests/support/test_support.h"
#include "tools/wrmrmsg/wrmrmsg.h"

namespace {

struct Result {
  int code;
  std::string out;
  std::string err;
};

Result Cli(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int code = wrmrmsg::Run(args, in, out, err);
  return {code, out.str(), err.str()};
}

struct Format {
  const char* name;
  char letter;
  std::string (*location)(const std::string& dir);
};

const Format kFormats[] = {
    {"Fido", 'F', [](const std::string& d) { return d + "netmail"; }},
    {"Hudson", 'H', [](const std::string& d) { return "003" + d + "hudson"; }},
    {"Squish", 'S', [](const std::string& d) { return d + "ru.linux"; }},
    {"Jam", 'J', [](const std::string& d) { return d + "ru.linux"; }},
    {"Ezycom", 'E', [](const std::string& d) { return "0007" + d + "ezy/"; }},
};

class WrmrmsgTest : public ::testing::TestWithParam<Format> {};

TEST_P(WrmrmsgTest, PostListShowDeleteAndLastRead) {
  testsupport::TempDir dir;
  if (GetParam().letter == 'F' || GetParam().letter == 'H' || GetParam().letter == 'E') {
    testsupport::MakeDir(dir.Path() + (GetParam().letter == 'F' ? "netmail" : GetParam().letter == 'H' ? "hudson" : "ezy"));
  }
  const std::string id = std::string(1, GetParam().letter) + GetParam().location(dir.Path());
  ASSERT_EQ(Cli({"create", id}).code, 0);

  const Result posted = Cli({"post", id, "--from", "Jan Smit", "--to", "Piet Puk", "--subject", "Fog",
                             "--kind", "net", "--orig", "2:280/1.7", "--dest", "2:280/2", "--date", "03-01-94",
                             "--time", "12:00", "--private"},
                            "^AMSGID: 2:280/1.7 0badcafe\nFog again\r\nover the moor.\n");
  ASSERT_EQ(posted.code, 0) << posted.err;
  const std::string number = posted.out.substr(0, posted.out.find('\n'));
  ASSERT_EQ(Cli({"post", id, "--from", "Jan", "--subject", "Second"}, "x\n").code, 0);

  const Result list = Cli({"list", id});
  ASSERT_EQ(list.code, 0);
  EXPECT_EQ(list.out.substr(0, list.out.find('\n')),
            number + "\tJan Smit\tPiet Puk\tFog\t03-01-94\t12:00" +
                (GetParam().letter == 'S' ? ":00" : "") + "\tPvt Loc");
  EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 2);

  const Result show = Cli({"show", id, number});
  ASSERT_EQ(show.code, 0);
  EXPECT_NE(show.out.find("Subject: Fog\n"), std::string::npos);
  EXPECT_NE(show.out.find("^AMSGID: 2:280/1.7 0badcafe\nFog again\nover the moor.\n"), std::string::npos)
      << show.out;
  const Result raw = Cli({"show", id, number, "--raw"});
  EXPECT_NE(raw.out.find("\x01MSGID: 2:280/1.7 0badcafe\rFog again\rover the moor.\r"), std::string::npos);

  ASSERT_EQ(Cli({"lastread", id, number}).code, 0);
  EXPECT_EQ(Cli({"lastread", id}).out, number + "\n");
  EXPECT_EQ(Cli({"lastread", id, "--user", "2"}).out, "0\n");

  ASSERT_EQ(Cli({"delete", id, number}).code, 0);
  EXPECT_EQ(Cli({"show", id, number}).code, 3);
  const std::string after = Cli({"list", id}).out;
  EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 1);
}

std::vector<Format> Built() {
  std::vector<Format> built;
  for (const Format& f : kFormats) {
    if (msgbase::CreateMessageBase(f.letter)) built.push_back(f);
  }
  return built;
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WrmrmsgTest);
INSTANTIATE_TEST_SUITE_P(Formats, WrmrmsgTest, ::testing::ValuesIn(Built()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Wrmrmsg, UsageAndErrors) {
  testsupport::TempDir dir;
  EXPECT_EQ(Cli({}).code, 1);
  EXPECT_NE(Cli({}).err.find("usage: wrmrmsg"), std::string::npos);
  EXPECT_EQ(Cli({"list", "Xnowhere"}).code, 2);
  EXPECT_EQ(Cli({"create", "Q" + dir.Path()}).code, 1);
  EXPECT_EQ(Cli({"post", "F" + dir.Path(), "--from"}).code, 1);
}

}  // namespace

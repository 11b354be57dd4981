// wrmrmsg over a damaged base of each format: the error names the damage in
// words and where it lies, and the exit code tells it apart from success.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/damaged_bases.h"
#include "tools/wrmrmsg/command_line.h"
#include "tools/wrmrmsg/wrmrmsg.h"

namespace {

using damagedbases::Row;

struct Result {
  int code;
  std::string out;
  std::string err;
};

Result Cli(const std::vector<std::string>& args) {
  std::istringstream in;
  std::ostringstream out, err;
  const int code = wrmrmsg::Run(args, in, out, err);
  return {code, out.str(), err.str()};
}

class DamagedBaseTest : public ::testing::TestWithParam<Row> {};

TEST_P(DamagedBaseTest, TheErrorNamesTheDamage) {
  const Row& row = GetParam();
  if (!damagedbases::Built(row)) GTEST_SKIP() << "format not built";
  testsupport::TempDir dir;
  const areas::AreaRecord area = damagedbases::AreaOf(row, dir.Path() + "base/", "DAMAGED");
  const msgbase::MessageNumber number = row.damage(area);
  const std::string id = msgbase::BuildAreaId(area);

  if (number == 0) {
    // The base cannot be opened: the old wording, then why.
    const Result r = Cli({"list", id});
    EXPECT_EQ(r.code, wrmrmsg::kExitCannotOpen);
    EXPECT_EQ(r.err.rfind("wrmrmsg: cannot open the message base " + id + ": ", 0), 0u) << r.err;
    EXPECT_TRUE(damagedbases::Names(row, r.err));
    return;
  }
  // The base opens; the damaged message is shown as far as it goes, and the
  // error says why it is not whole, whichever way it is shown.
  for (const std::vector<std::string>& extra : {std::vector<std::string>{}, {"--raw"}, {"--json"}}) {
    std::vector<std::string> args = {"show", id, std::to_string(number)};
    args.insert(args.end(), extra.begin(), extra.end());
    const Result r = Cli(args);
    EXPECT_EQ(r.code, wrmrmsg::kExitFailed) << r.err;
    EXPECT_EQ(r.err.rfind("wrmrmsg: message " + std::to_string(number) + " cannot be read whole: ", 0), 0u) << r.err;
    EXPECT_TRUE(damagedbases::Names(row, r.err)) << (extra.empty() ? "" : extra[0]);
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, DamagedBaseTest, ::testing::ValuesIn(damagedbases::Rows()),
                         [](const auto& info) { return std::string(info.param.name); });

// A sound message of the same bases is shown without an error: the check above
// is about the damage, not about the format.
TEST(DamagedBase, AWholeMessageShowsWithoutAnError) {
  for (const Row& row : damagedbases::Rows()) {
    if (!damagedbases::Built(row) || row.style == areas::kStyleFido) continue;
    testsupport::TempDir dir;
    const areas::AreaRecord area = damagedbases::AreaOf(row, dir.Path() + "base/", "SOUND");
    const msgbase::MessageNumber number = damagedbases::PostOne(area);
    const Result r = Cli({"show", msgbase::BuildAreaId(area), std::to_string(number)});
    EXPECT_EQ(r.code, wrmrmsg::kExitOk) << row.name << ": " << r.err;
    EXPECT_EQ(r.err, "") << row.name;
  }
}

TEST(DamagedBase, AnUnknownFormatLetterIsNamed) {
  const Result r = Cli({"list", "Q/tmp/nowhere"});
  EXPECT_EQ(r.code, wrmrmsg::kExitCannotOpen);
  EXPECT_EQ(r.err, "wrmrmsg: cannot open the message base Q/tmp/nowhere: no message base format has the letter 'Q'\n");
}

}  // namespace

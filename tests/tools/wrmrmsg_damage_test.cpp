// wrmrmsg over a damaged base of each format: the error names the damage in
// words and where it lies, and the exit code tells it apart from success.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tests/support/damaged_bases.h"
#include "msgbase/base_check.h"
#include "tools/wrmrmsg/checking.h"
#include "tools/wrmrmsg/command_line.h"
#include "tools/wrmrmsg/wrmrmsg.h"

namespace {

using damagedbases::Row;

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

// The lines of `text` that begin with `head`, without it.
std::vector<std::string> LinesAfter(const std::string& text, const std::string& head) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(head, 0) == 0) lines.push_back(line.substr(head.size()));
  }
  return lines;
}

// check names the damage; repair copies the files first, rebuilds, and leaves
// a base that a store works in; whatever it could not keep it names.
TEST_P(DamagedBaseTest, CheckNamesItAndRepairLeavesAWorkingBaseAndABackup) {
  const Row& row = GetParam();
  if (!damagedbases::Built(row)) GTEST_SKIP() << "format not built";
  testsupport::TempDir dir;
  const areas::AreaRecord area = damagedbases::AreaOf(row, dir.Path() + "base/", "DAMAGED");
  (void)row.damage(area);
  const std::string id = msgbase::BuildAreaId(area);
  const auto before = testsupport::ReadFileBytes(damagedbases::FindFile(area.Path, row.damagedFile));

  const Result checked = Cli({"check", id});
  EXPECT_EQ(checked.code, wrmrmsg::kExitDamaged) << checked.out << checked.err;
  const std::vector<std::string> damage = LinesAfter(checked.out, "damaged: ");
  ASSERT_FALSE(damage.empty()) << checked.out;
  EXPECT_NE(damagedbases::Lower(checked.out).find(damagedbases::Lower(row.damagedFile)), std::string::npos)
      << "the damaged file is not named: " << checked.out;

  const Result repaired = Cli({"repair", id});
  ASSERT_TRUE(repaired.code == wrmrmsg::kExitOk || repaired.code == wrmrmsg::kExitDamaged)
      << repaired.out << repaired.err;
  // The copy of the damaged file is there, byte for byte as it was.
  const std::vector<std::string> backups = LinesAfter(repaired.out, "backup: ");
  ASSERT_FALSE(backups.empty()) << repaired.out;
  bool copied = false;
  for (const std::string& backup : backups) {
    EXPECT_NE(backup.find(".bak-"), std::string::npos) << backup;
    ASSERT_TRUE(testsupport::PathExists(backup)) << backup;
    const std::string copy = std::filesystem::is_directory(backup)
                                 ? damagedbases::FindFile(backup, row.damagedFile)
                                 : backup;
    if (damagedbases::Lower(copy).find(damagedbases::Lower(row.damagedFile)) != std::string::npos) {
      EXPECT_EQ(testsupport::ReadFileBytes(copy), before) << copy;
      copied = true;
    }
  }
  EXPECT_TRUE(copied) << "no backup of " << row.damagedFile << " in " << repaired.out;
  if (repaired.code == wrmrmsg::kExitOk) {
    const Result again = Cli({"check", id});
    EXPECT_EQ(again.code, wrmrmsg::kExitOk) << "repaired, yet: " << again.out;
  } else {
    EXPECT_FALSE(LinesAfter(repaired.out, "not kept: ").empty()) << repaired.out;
  }

  // A store into the repaired base reads back.
  const Result posted = Cli({"post", id, "--raw", "--from", "Jan", "--subject", "After the repair"},
                            "The moor is quiet again.\n");
  ASSERT_EQ(posted.code, wrmrmsg::kExitOk) << posted.err;
  const std::string number = posted.out.substr(0, posted.out.find('\n'));
  const Result shown = Cli({"show", id, number});
  EXPECT_EQ(shown.code, wrmrmsg::kExitOk) << shown.err;
  EXPECT_NE(shown.out.find("The moor is quiet again."), std::string::npos) << shown.out;
}

TEST(DamagedBase, CheckAndRepairOfANameWithoutFormat) {
  const Result checked = Cli({"check", "Q/tmp/nowhere"});
  EXPECT_EQ(checked.code, wrmrmsg::kExitCannotOpen);
  EXPECT_EQ(checked.err,
            "wrmrmsg: cannot check the message base Q/tmp/nowhere: no message base format has the letter 'Q'\n");
  EXPECT_EQ(Cli({"repair", "Q/tmp/nowhere"}).code, wrmrmsg::kExitFailed);
}

// Every number list prints, show takes: the ten digits of 2^31-1 are a number
// (and there is no such message), one more is not.
TEST(DamagedBase, ShowTakesEveryNumberListCanPrint) {
  testsupport::TempDir dir;
  const std::string id = "F" + dir.Path().substr(0, dir.Path().size() - 1);
  EXPECT_EQ(Cli({"show", id, "2147483647"}).code, wrmrmsg::kExitNoSuchMessage);
  EXPECT_EQ(Cli({"show", id, "2147483648"}).code, wrmrmsg::kExitUsage);
  EXPECT_EQ(Cli({"show", id, "99999999999"}).code, wrmrmsg::kExitUsage);
}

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

// The reader over a damaged base of each format: the box names the damage in
// the same words as wrmrmsg, and the reader goes on.
#include "tests/reader/core/reader_fixture.h"
#include "tests/support/damaged_bases.h"

namespace readertest {
namespace {

using damagedbases::Row;

class DamagedBaseTest : public ReaderTest, public ::testing::WithParamInterface<Row> {
 protected:
  // Area 1 a netmail area with one message, area 2 "DAMAGED" the row's damaged
  // base; answers what the row's damage answers (the message to show, or 0
  // when the base cannot be opened) and leaves the reader started.
  MessageNumber StartWithTheDamagedArea(areas::AreaRecord& damaged) {
    const areas::AreaRecord netmail = FidoArea("NETMAIL", areas::kNetmail);
    Fill(netmail, 1);
    damaged = damagedbases::AreaOf(GetParam(), home_.Dir() / "damaged/", "DAMAGED");
    const MessageNumber number = GetParam().damage(damaged);
    WriteAreas({netmail, damaged});
    StartReader();
    return number;
  }
};

TEST_P(DamagedBaseTest, TheBoxNamesTheDamage) {
  const Row& row = GetParam();
  if (!damagedbases::Built(row)) GTEST_SKIP() << "format not built";
  areas::AreaRecord damaged;
  const MessageNumber number = StartWithTheDamagedArea(damaged);
  ASSERT_EQ(Subject(), "Message 1");
  ASSERT_TRUE(boxes_.Shown().empty());

  dialogs_.pickAnswers.emplace_back("DAMAGED ");
  R().Command(reader::command::kChangeArea);  // a repair offered is declined with Escape
  ASSERT_FALSE(boxes_.Shown().empty());
  if (number == 0) {
    // A base that does not open is offered a repair first, in the base's words.
    ASSERT_EQ(boxes_.Shown().size(), 2u) << ::testing::PrintToString(BoxTexts());
    const platform::MessageBoxRequest& offer = boxes_.Shown()[0];
    EXPECT_EQ(offer.caption, "Repair message base");
    EXPECT_EQ(offer.buttons, platform::MessageBoxButtons::YesNo);
    EXPECT_EQ(offer.text.rfind("The message base of DAMAGED does not open:\r\n", 0), 0u) << offer.text;
    EXPECT_TRUE(damagedbases::Names(row, offer.text));
    EXPECT_NE(offer.text.find(".bak-"), std::string::npos) << "the copies are not named: " << offer.text;
    // Declined: the old box, then which area failed and why; the reader is back in area 1.
    const std::string& text = boxes_.Shown()[1].text;
    EXPECT_TRUE(damagedbases::Names(row, text));
    const std::string head = "unable to open msgbase type\r\nor msgbase not found\r\nSwitching to area number 1\r\n\r\n" +
                             msgbase::BasePlace(damaged) + ":\r\n";
    EXPECT_EQ(text.rfind(head, 0), 0u) << text;
    EXPECT_EQ(R().CurrentArea(), 1u);
    EXPECT_EQ(Subject(), "Message 1");
  } else {
    // The message is shown as far as it can be read, under a box that says why.
    ASSERT_EQ(boxes_.Shown().size(), 1u) << ::testing::PrintToString(BoxTexts());
    const std::string& text = boxes_.Shown()[0].text;
    EXPECT_TRUE(damagedbases::Names(row, text));
    EXPECT_EQ(text.rfind("Message " + std::to_string(number) + " cannot be read whole:\r\n", 0), 0u) << text;
    EXPECT_EQ(boxes_.Shown()[0].caption, "Data error");
    EXPECT_EQ(R().CurrentArea(), 2u);
    EXPECT_EQ(Number(), std::to_string(number));
  }
}

// Yes to the offer: the files are copied as named, the base is repaired and the
// reader goes on in the area it was asked for.
TEST_P(DamagedBaseTest, ARepairAcceptedOpensTheArea) {
  const Row& row = GetParam();
  if (!damagedbases::Built(row)) GTEST_SKIP() << "format not built";
  areas::AreaRecord damaged;
  if (StartWithTheDamagedArea(damaged) != 0) GTEST_SKIP() << "this damage does not keep the base from opening";
  boxes_.Answer(platform::MessageBoxAnswer::Yes);
  dialogs_.pickAnswers.emplace_back("DAMAGED ");
  R().Command(reader::command::kChangeArea);
  ASSERT_EQ(boxes_.Shown().size(), 2u) << ::testing::PrintToString(BoxTexts());
  const std::string& offer = boxes_.Shown()[0].text;
  const std::string& result = boxes_.Shown()[1].text;
  EXPECT_EQ(result.rfind("The message base of DAMAGED is repaired; ", 0), 0u) << result;
  // Each copy the offer named was made.
  std::size_t named = 0;
  for (std::size_t at = offer.find("\r\n/"); at != std::string::npos; at = offer.find("\r\n/", at + 2)) {
    const std::size_t end = offer.find("\r\n", at + 2);
    const std::string copy = offer.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2);
    EXPECT_TRUE(testsupport::PathExists(copy)) << copy;
    EXPECT_NE(result.find("Backup: " + copy), std::string::npos) << result;
    ++named;
  }
  EXPECT_GT(named, 0u) << offer;
  EXPECT_EQ(R().CurrentArea(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Formats, DamagedBaseTest, ::testing::ValuesIn(damagedbases::Rows()),
                         [](const auto& info) { return std::string(info.param.name); });

// The reader and wrmrmsg word a damaged message alike: both take the base's
// StatusText, so the words a user reads do not depend on the program.
TEST_F(ReaderTest, ADeleteTheBaseRefusesNamesWhy) {
  const areas::AreaRecord netmail = FidoArea("NETMAIL", areas::kNetmail);
  Fill(netmail, 2);
  WriteAreas({netmail});
  StartReader();
  ASSERT_EQ(Subject(), "Message 1");
  // The message file is gone behind the reader's back: the delete is refused.
  const std::string file = damagedbases::FindFile(netmail.Path, "2.msg");
  ASSERT_FALSE(file.empty());
  std::filesystem::remove(file);
  boxes_.Answer(platform::MessageBoxAnswer::Yes);  // should it ask whether to delete unsent mail
  R().Command(reader::command::kDelete);
  ASSERT_FALSE(boxes_.Shown().empty());
  const std::string& text = boxes_.Shown().back().text;
  EXPECT_EQ(text.rfind("Message 2 could not be deleted:\r\n", 0), 0u) << ::testing::PrintToString(BoxTexts());
  EXPECT_NE(text.find("(status "), std::string::npos) << text;
}

}  // namespace
}  // namespace readertest

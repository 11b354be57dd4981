// Unread counts: the footer's "12 unread of 3,420" as the user reads on, and
// the area list's column with its order, new mail first or by name.
#include <string>
#include <vector>

#include "reader/core/area_counts.h"
#include "tests/reader/core/reader_fixture.h"

namespace readertest {
namespace {

TEST(AreaCountTexts, NumbersAreGroupedAndTheNoticeCountsInWords) {
  EXPECT_EQ(reader::GroupedNumber(0), "0");
  EXPECT_EQ(reader::GroupedNumber(999), "999");
  EXPECT_EQ(reader::GroupedNumber(3420), "3,420");
  EXPECT_EQ(reader::GroupedNumber(1234567), "1,234,567");
  EXPECT_EQ(reader::UnreadText({true, 12, 3420, 3500}), "12 unread of 3,420");
  EXPECT_EQ(reader::CountsColumn({true, 12, 3420, 3500}), "12/3,420");
  EXPECT_EQ(reader::CountsColumn({}), "") << "an area not counted yet";
  EXPECT_EQ(reader::ArrivalText({12, 3}), "12 new messages in 3 areas");
  EXPECT_EQ(reader::ArrivalText({1, 1}), "1 new message in 1 area");
}

class UnreadCountTest : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    netmail_ = FidoArea("NETMAIL", areas::kNetmail);
    echo_ = FidoArea("ECHO");
    other_ = FidoArea("OTHER");
    WriteAreas({netmail_, echo_, other_});
    numbers_ = Fill(netmail_, 6);
    Fill(echo_, 2);
    Fill(other_, 3);
    SetLastRead(other_, 0);
  }
  std::string Footer() const { return reader_->Header().unread; }

  areas::AreaRecord netmail_, echo_, other_;
  std::vector<MessageNumber> numbers_;
};

TEST_F(UnreadCountTest, TheFooterCountsDownAsTheUserReadsOnAndUpWhenGoingBack) {
  SetLastRead(netmail_, numbers_[1]);
  StartReader();
  ASSERT_EQ(Subject(), "Message 2");
  EXPECT_EQ(Footer(), "4 unread of 6");
  R().Command(reader::command::kNext);
  EXPECT_EQ(Footer(), "3 unread of 6");
  R().KeyPressed(reader::Key::Right);
  EXPECT_EQ(Footer(), "2 unread of 6");
  R().Command(reader::command::kPrev);
  EXPECT_EQ(Footer(), "3 unread of 6");
  R().KeyPressed(reader::Key::Home);
  EXPECT_EQ(Footer(), "5 unread of 6");
  R().GoToNumber(numbers_[5]);
  EXPECT_EQ(Footer(), "0 unread of 6");
  R().Command(reader::command::kNext);  // past the end: the message stays, and so does the count
  EXPECT_EQ(Footer(), "0 unread of 6");
}

TEST_F(UnreadCountTest, ADeletedMessageLeavesTheCounts) {
  SetLastRead(netmail_, numbers_[1]);
  StartReader();
  R().GoToNumber(numbers_[3]);
  ASSERT_EQ(Footer(), "2 unread of 6");
  boxes_.Answer(platform::MessageBoxAnswer::Yes);  // written here and not sent yet: delete it all the same
  R().Command(reader::command::kDelete);
  EXPECT_EQ(Subject(), "Message 3");
  EXPECT_EQ(Footer(), "2 unread of 5");
  R().Command(reader::command::kNext);
  EXPECT_EQ(Subject(), "Message 5");
  EXPECT_EQ(Footer(), "1 unread of 5");
}

TEST_F(UnreadCountTest, TheAreaListPutsNewMailFirstWhenAskedAndRemembersIt) {
  SetLastRead(echo_, 0);
  Ini("Main", "Newmail", "Yes");
  StartReader();
  // The scan marked ECHO and OTHER (unread above their marks); NETMAIL is shown
  // at its last-read message.
  dialogs_.pickAnswers.emplace_back(std::nullopt);
  R().Command(reader::command::kChangeArea);
  const std::vector<std::string> byName = {
      "ECHO                     (NEW)             2/2  Area ECHO",
      "NETMAIL                  (NEW)             5/6  Area NETMAIL",
      "OTHER                    (NEW)             3/3  Area OTHER"};
  EXPECT_EQ(dialogs_.pickRows.back(), byName);
  // Reading NETMAIL through clears its mark.
  R().GoToNumber(numbers_[5]);
  R().Command(reader::command::kNext);
  EXPECT_FALSE(view_.checks[reader::command::kNewMailFirst]);
  R().Command(reader::command::kNewMailFirst);
  EXPECT_TRUE(view_.checks[reader::command::kNewMailFirst]);
  EXPECT_EQ(IniValue("Main", "NewMailFirst"), "Yes");
  dialogs_.pickAnswers.emplace_back("NETMAIL");
  R().Command(reader::command::kChangeArea);
  EXPECT_EQ(dialogs_.pickRows.back(), (std::vector<std::string>{
                                          "ECHO                     (NEW)             2/2  Area ECHO",
                                          "OTHER                    (NEW)             3/3  Area OTHER",
                                          "NETMAIL                                    0/6  Area NETMAIL"}));
  EXPECT_EQ(dialogs_.preselections.back(), 2u);
  EXPECT_EQ(R().CurrentArea(), 1u) << "the row chosen is the area, whatever the order";

  reader_->Shutdown();
  reader_.reset();
  StartReader();
  EXPECT_TRUE(view_.checks[reader::command::kNewMailFirst]);
}

// The mark follows the count: an area read through, here or in another
// reader (seen with the next count, here F5), is no longer listed as new.
TEST_F(UnreadCountTest, AnAreaReadThroughIsNoLongerMarked) {
  Ini("Main", "Newmail", "Yes");
  StartReader();
  ASSERT_NE(R().Areas()[3].NewMail, 0);
  auto base = OpenBase(other_);
  base->SeekFirst(1);
  MessageNumber last = 0;
  for (; base->SeekFound(); base->SeekNext()) last = base->GetMessageNumber();
  base->SetLastRead(0, last);
  ASSERT_EQ(base->CloseBase(), 0);
  R().KeyPressed(reader::Key::F5);
  dialogs_.pickAnswers.emplace_back(std::nullopt);
  R().Command(reader::command::kChangeArea);
  EXPECT_EQ(dialogs_.pickRows.back().back(), "OTHER                                      0/3  Area OTHER");
  EXPECT_EQ(R().Areas()[3].NewMail, 0);
}

}  // namespace
}  // namespace readertest

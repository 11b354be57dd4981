// Message numbers longer than the header shows: the header has room for seven
// digits, so message 12345678 reads "1234567" there, the number of another
// message of the same *.MSG area. Every command on the shown message must work
// on 12345678 itself and leave 1234567 alone.
#include <filesystem>

#include "tests/reader/core/writer_fixture.h"

namespace readertest {
namespace {

using platform::MessageBoxAnswer;
using reader::EditField;
using reader::EditorSession;

constexpr MessageNumber kSeven = 1234567;
constexpr MessageNumber kEight = 12345678;

class LongMessageNumbersTest : public WriterTest {
 protected:
  // NETMAIL (empty) and LONG.NUMBERS with the messages 1234567 and 12345678,
  // the second one shown.
  void SetUp() override {
    WriterTest::SetUp();
    Ini("Main", "Name", "Robin Wren");
    areas::AreaRecord netmail = FidoArea("NETMAIL", areas::kNetmail);
    area_ = FidoArea("LONG.NUMBERS");
    area_.Aka = "2:280/464.7";
    WriteAreas({netmail, area_});
    Msg seven;
    seven.subject = "Seven digits";
    seven.lines = {Kludge("MSGID: 2:280/1 00000007"), "Text of seven"};
    Msg eight;
    eight.subject = "Eight digits";
    eight.lines = {Kludge("MSGID: 2:280/1 00000008"), "Text of eight"};
    // A new *.MSG base numbers from 2; the files are then given the long numbers.
    ASSERT_EQ(Post(area_, seven), 2);
    ASSERT_EQ(Post(area_, eight), 3);
    std::filesystem::rename(area_.Path + "2.msg", File(kSeven));
    std::filesystem::rename(area_.Path + "3.msg", File(kEight));
    sevenBytes_ = testsupport::ReadFileBytes(File(kSeven));

    StartWriter();
    dialogs_.pickAnswers.emplace_back("LONG.NUMBERS ");
    R().Command(reader::command::kChangeArea);
    R().GoToNumber(kEight);
    ASSERT_EQ(Subject(), "Eight digits");
    ASSERT_EQ(R().Display().messageNumber, kEight);
    ASSERT_EQ(Number(), "1234567");  // all the header has room for
  }

  std::string File(MessageNumber n) const { return area_.Path + std::to_string(n) + ".msg"; }

  // Message 1234567 is still there, byte for byte.
  void ExpectSevenUntouched() const {
    ASSERT_TRUE(testsupport::PathExists(File(kSeven)));
    EXPECT_EQ(testsupport::ReadFileBytes(File(kSeven)), sevenBytes_);
  }

  areas::AreaRecord area_;
  std::string sevenBytes_;
};

TEST_F(LongMessageNumbersTest, DeleteRemovesTheShownMessage) {
  boxes_.Answer(MessageBoxAnswer::Yes);  // *.MSG messages count as unsent
  R().Command(reader::command::kDelete);
  EXPECT_FALSE(testsupport::PathExists(File(kEight)));
  ExpectSevenUntouched();
  EXPECT_EQ(Subject(), "Seven digits");  // the message before it
}

TEST_F(LongMessageNumbersTest, ChangeReplacesTheShownMessage) {
  boxes_.Answer(MessageBoxAnswer::Yes);  // not by you: continue
  window_.scripts.push_back([](EditorSession& s) {
    s.Edit(EditField::Body, "Text of eight, changed\n");
    s.Save();
  });
  R().Command(reader::command::kChangeMessage);
  ASSERT_EQ(window_.opened.size(), 1u);
  EXPECT_EQ(window_.opened[0].body, "Text of eight\n");
  EXPECT_FALSE(testsupport::PathExists(File(kEight)));
  ExpectSevenUntouched();
  const std::vector<Stored> all = Messages(area_);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].number, kEight + 1);
  EXPECT_TRUE(all[1].Has("Text of eight, changed"));
}

TEST_F(LongMessageNumbersTest, ReplyAnswersTheShownMessage) {
  window_.scripts.push_back([](EditorSession& s) {
    s.Edit(EditField::Body, s.Text(EditField::Body) + "Mine.\n");
    s.Save();
  });
  R().Command(reader::command::kReply);
  ASSERT_EQ(window_.opened.size(), 1u);
  EXPECT_NE(window_.opened[0].body.find("> Text of eight\n"), std::string::npos) << window_.opened[0].body;
  const std::vector<Stored> all = Messages(area_);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_TRUE(all[2].Has("\x01REPLY: 2:280/1 00000008"));
  // The reader went back to the answered message to link it (a *.MSG header
  // has only 16 bits for the link itself).
  EXPECT_EQ(R().State().targetNumber, kEight);
  EXPECT_TRUE(testsupport::PathExists(File(kEight)));
  ExpectSevenUntouched();
  EXPECT_TRUE(UnexpectedBoxes().empty()) << ::testing::PrintToString(UnexpectedBoxes());
}

TEST_F(LongMessageNumbersTest, ForwardSendsTheShownMessage) {
  boxes_.Answer(MessageBoxAnswer::No);  // not to another area
  forward_.attempts = {{"Jan Smit", "2:280/1"}};
  R().Command(reader::command::kForward);
  const std::vector<Stored> all = Messages(area_);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_TRUE(all[2].Has("Text of eight"));
  EXPECT_FALSE(all[2].Has("Text of seven"));
  ExpectSevenUntouched();
}

}  // namespace
}  // namespace readertest

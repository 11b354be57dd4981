// The message list: its rows padded and cut to their columns, built in one
// walk over the headers, the current message preselected, and the jump to
// the chosen message (or back to the same one after Cancel).
#include "tests/msgbase/text_only_base.h"
#include "tests/reader/core/writer_fixture.h"

namespace readertest {
namespace {

// Headers only, in memory, counting how often each is read.
class HeaderBase : public msgbasetest::TextOnlyBase {
 public:
  // Gives the odd numbers: index 0 is message 1, index 4 is message 9 and index 9999 is message
  // 19999. The gaps let a test ask for a number that does not exist, such as 4.
  explicit HeaderBase(std::size_t count) : TextOnlyBase("") {
    for (std::size_t i = 0; i < count; ++i) numbers_.push_back(static_cast<MessageNumber>(i * 2 + 1));
  }
  // Stops at the first number not below n. When there is none, at_ equals the size and SeekFound
  // answers false, which ends a walk.
  void SeekFirst(MessageNumber n) override {
    ++seekFirsts;
    at_ = static_cast<std::size_t>(std::lower_bound(numbers_.begin(), numbers_.end(), n) - numbers_.begin());
  }
  void SeekNext() override { ++at_; }
  bool SeekFound() override { return at_ < numbers_.size(); }
  // The names and the subject answer for the position of the last ReadHeader, while the number
  // follows the seek position. A walk that forgot to read a header would thus pair a new number
  // with the texts of an earlier row.
  void ReadHeader() override {
    ++headerReads;
    read_ = at_;
  }
  MessageNumber GetMessageNumber() override { return numbers_.at(at_); }
  std::string GetFromName() override { return "From " + std::to_string(read_); }
  std::string GetToName() override { return "To " + std::to_string(read_); }
  std::string GetSubject() override { return "Subject " + std::to_string(read_); }

  int seekFirsts = 0;
  int headerReads = 0;

 private:
  std::vector<MessageNumber> numbers_;
  std::size_t at_ = 0;
  std::size_t read_ = 0;
};

TEST(MessageListRows, BuildingReadsEveryHeaderOnce) {
  HeaderBase base(10000);
  const reader::MessageList list = reader::MessageList::Build(base, "CP437");
  EXPECT_EQ(list.Size(), 10000u);
  // Exactly one read per message and a single SeekFirst show that the list is built in one pass,
  // without starting over for each row or reading headers again afterwards.
  EXPECT_EQ(base.headerReads, 10000);
  EXPECT_EQ(base.seekFirsts, 1);
  EXPECT_EQ(list.Row(9999).number, 19999);
  EXPECT_EQ(list.Row(9999).subject, "Subject 9999");
}

// A row is 6 + 21 + 21 + 30 = 78 characters: number, from, to and subject. There is no separator,
// so a text that fills its column touches the next one. A number with more than six digits is cut
// as well: 123456789 shows as "123456".
TEST(MessageListRows, ColumnsArePaddedAndCut) {
  struct Case {
    const char* name;
    reader::MessageListRow row;
    std::string text;
  };
  // Padding goes by characters after decoding: "Jörg" has 4 characters but 5 bytes in UTF-8 and
  // still gets 17 spaces, which makes 21 characters in 22 bytes.
  const Case cases[] = {
      {"short texts padded",
       {12, "Jan Smit", "All", "Moorland weather"},
       "12    Jan Smit             All                  Moorland weather              "},
      {"long texts cut",
       {123456789, std::string(30, 'f'), std::string(25, 't'), "A subject longer than thirty characters"},
       "123456" + std::string(21, 'f') + std::string(21, 't') + "A subject longer than thirty c"},
      {"8-bit names decoded, padded by characters",
       {7, "J\x94rg", "\x8e" "nne", ""},
       "7     J\xc3\xb6rg" + std::string(17, ' ') + "\xc3\x84nne" + std::string(17, ' ') + std::string(30, ' ')},
  };
  for (const Case& c : cases) {
    HeaderBase unused(0);
    (void)unused;
    // Rows are built by Build; here one row at a time through a one-row base.
    struct OneRow : msgbasetest::TextOnlyBase {
      explicit OneRow(const reader::MessageListRow& r) : TextOnlyBase(""), row(r) {}
      // Finds its row whatever number is asked for; SeekNext then ends the walk, so Build sees
      // exactly one message.
      void SeekFirst(MessageNumber) override { found = true; }
      void SeekNext() override { found = false; }
      bool SeekFound() override { return found; }
      MessageNumber GetMessageNumber() override { return row.number; }
      std::string GetFromName() override { return row.fromName; }
      std::string GetToName() override { return row.toName; }
      std::string GetSubject() override { return row.subject; }
      reader::MessageListRow row;
      bool found = false;
    } base(c.row);
    const reader::MessageList list = reader::MessageList::Build(base, "CP437");
    ASSERT_EQ(list.Size(), 1u) << c.name;
    EXPECT_EQ(list.Text(0), c.text) << c.name;
  }
}

TEST(MessageListRows, RowOfAMessageOrTheNextOne) {
  HeaderBase base(5);  // numbers 1, 3, 5, 7, 9
  const reader::MessageList list = reader::MessageList::Build(base, "CP437");
  // Rows count from 0, so message 5, the third one, is row 2.
  EXPECT_EQ(list.RowOf(5), 2u);
  EXPECT_EQ(list.RowOf(4), 2u);   // gone meanwhile: the one after it
  EXPECT_EQ(list.RowOf(42), 4u);  // behind the last: the last
  HeaderBase none(0);
  // Without rows there is no nearest one to fall back on, so the answer holds no value.
  EXPECT_FALSE(reader::MessageList::Build(none, "CP437").RowOf(1));
}

class ListCommandTest : public WriterTest {
 protected:
  // Call this first in each test: it fills the area on disk and only then starts the writer, so
  // the reader opens a base that already has its messages. R() has no reader before this.
  void Area(int messages) {
    echo_ = FidoArea("ECHO");
    WriteAreas({echo_});
    numbers_ = Fill(echo_, messages);
    StartWriter();
  }
  areas::AreaRecord echo_;
  std::vector<MessageNumber> numbers_;
};

TEST_F(ListCommandTest, CancelShowsTheSameMessageAgain) {
  Area(5);
  R().GoToNumber(numbers_[2]);
  // Drops what starting up and going to the message may have recorded, so the check at the end
  // sees just the wait windows of the list command.
  wait_.calls.clear();
  R().Command(reader::command::kListMessages);
  ASSERT_EQ(list_.rows.size(), 1u);
  EXPECT_EQ(list_.rows[0].size(), 5u);
  // The preselected row is an index into the list, here that of the message shown when the command
  // was given.
  EXPECT_EQ(list_.preselections[0], 2u);
  // The first 27 characters cover the number and from columns, where the texts are plain ASCII and
  // a character is one byte.
  EXPECT_EQ(list_.rows[0][2].substr(0, 6 + 21), reader::PadColumn(std::to_string(numbers_[2]), 6) +
                                                    reader::PadColumn("Jan Smit", 21));
  EXPECT_EQ(Subject(), "Message 3");
  // One wait window was opened and closed again, also when the dialog ended in Cancel.
  EXPECT_EQ(wait_.calls, (std::vector<std::string>{"tmp:501", "done"}));
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(ListCommandTest, OkShowsTheChosenMessage) {
  Area(5);
  // A row index, so 4 is the fifth message. It is set before the command because the list asks for
  // its answer while the command runs.
  list_.answer = 4;
  R().Command(reader::command::kListMessages);
  EXPECT_EQ(Subject(), "Message 5");
  // Read through a newly opened base, so the jump must have stored the last-read mark on disk.
  EXPECT_EQ(LastRead(echo_), numbers_[4]);
}

TEST_F(ListCommandTest, OneMessageOneRowAlreadySelected) {
  Area(1);
  R().Command(reader::command::kListMessages);
  ASSERT_EQ(list_.rows.size(), 1u);
  EXPECT_EQ(list_.rows[0].size(), 1u);
  EXPECT_EQ(list_.preselections[0], 0u);
}

TEST_F(ListCommandTest, AnEmptyAreaIsRefused) {
  Area(0);
  R().Command(reader::command::kListMessages);
  // The command stops before the dialog, so no list was offered.
  EXPECT_TRUE(list_.rows.empty());
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Nothing to do!!!!"}));
}

}  // namespace
}  // namespace readertest

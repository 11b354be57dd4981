// The message list: opened by a walk over the numbers, each row's header read
// when the row is first asked for, its columns padded and cut; the current
// message preselected, and the jump to the chosen message (or back to the same
// one after Cancel).
#include "tests/msgbase/text_only_base.h"
#include "tests/reader/core/writer_fixture.h"
#include "tests/reader/counting_headers.h"

namespace readertest {
namespace {

using readertesting::CountingHeaders;

// The i of the rows first to last - 1.
std::vector<std::size_t> Rows(std::size_t first, std::size_t last) {
  std::vector<std::size_t> rows;
  for (std::size_t i = first; i < last; ++i) rows.push_back(i);
  return rows;
}

TEST(MessageListRows, OpeningReadsNoHeader) {
  CountingHeaders base(10000);
  const reader::MessageList list = reader::MessageList::Build(base, "CP437");
  EXPECT_EQ(list.Size(), 10000u);
  EXPECT_TRUE(base.headersRead.empty());
  EXPECT_EQ(list.Number(9999), 19999);
  EXPECT_EQ(list.RowOf(19999), 9999u);
}

TEST(MessageListRows, APageReadsItsOwnHeadersOnly) {
  CountingHeaders base(100000);
  reader::MessageList list = reader::MessageList::Build(base, "CP437");
  for (std::size_t i = 50000; i < 50025; ++i) {
    EXPECT_EQ(list.Row(i).Subject(), "Subject " + std::to_string(i));
  }
  EXPECT_EQ(base.headersRead, Rows(50000, 50025));
  // Shown again (scrolled back): nothing is read twice.
  (void)list.Text(50010);
  EXPECT_EQ(base.headersRead.size(), 25u);
}

TEST(MessageListRows, EveryRowInTurnReadsEachHeaderOnceWithoutSeekingEach) {
  CountingHeaders base(10000);
  reader::MessageList list = reader::MessageList::Build(base, "CP437");
  for (std::size_t i = 0; i < list.Size(); ++i) (void)list.Text(i);
  EXPECT_EQ(base.headersRead, Rows(0, 10000));
  EXPECT_EQ(list.Row(9999).number, 19999);
  EXPECT_EQ(list.Row(9999).FromName(), "From 9999");
  // The walk of the numbers and the first row seek; the others step on.
  EXPECT_LE(base.seekFirsts, 2);
}

TEST(MessageListRows, RowsOutOfOrderAreFoundByTheirNumbers) {
  CountingHeaders base(1000);
  reader::MessageList list = reader::MessageList::Build(base, "CP437");
  for (const std::size_t i : {700u, 3u, 999u, 4u, 0u}) {
    EXPECT_EQ(list.Row(i).ToName(), "To " + std::to_string(i)) << i;
  }
}

TEST(MessageListRows, AMessageDeletedMeanwhileKeepsItsNumberWithoutTexts) {
  CountingHeaders base(10);
  reader::MessageList list = reader::MessageList::Build(base, "CP437");
  (void)list.Row(2);
  base.Remove(list.Number(3));
  EXPECT_EQ(list.Row(3).number, 7);
  EXPECT_EQ(list.Row(3).Subject(), "");
  EXPECT_EQ(list.Row(4).Subject(), "Subject 4");  // the next row in turn still finds its own
  EXPECT_EQ(list.Text(3), reader::PadColumn("7", 6) + std::string(21 + 21 + 30, ' '));
}

TEST(MessageListRows, ColumnsArePaddedAndCut) {
  struct RowTexts {
    MessageNumber number;
    std::string fromName, toName, subject;
  };
  struct Case {
    const char* name;
    RowTexts row;
    std::string text;
    const char* charset = "CP437";
  };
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
      {"an 8-bit byte far into a name or subject is decoded too",
       {9, "Sven Gr\x94nberg", "All", "Weather on the moor \x84"},
       "9     Sven Gr\xc3\xb6nberg" + std::string(8, ' ') + "All" + std::string(18, ' ') + "Weather on the moor \xc3\xa4" +
           std::string(9, ' ')},
      {"ASCII texts decoded where the set gives their bytes other letters (EBCDIC)",
       {8, "A", "", "\xC1\xC2"},
       "8     \xc2\xa0" + std::string(20, ' ') + std::string(21, ' ') + "AB" + std::string(28, ' '), "IBM037"},
  };
  for (const Case& c : cases) {
    // Rows are built by Build; here one row at a time through a one-row base.
    struct OneRow : msgbasetest::TextOnlyBase {
      explicit OneRow(const RowTexts& r) : TextOnlyBase(""), row(r) {}
      void SeekFirst(MessageNumber) override { found = true; }
      void SeekNext() override { found = false; }
      bool SeekFound() override { return found; }
      MessageNumber GetMessageNumber() override { return row.number; }
      std::string GetFromName() override { return row.fromName; }
      std::string GetToName() override { return row.toName; }
      std::string GetSubject() override { return row.subject; }
      RowTexts row;
      bool found = false;
    } base(c.row);
    reader::MessageList list = reader::MessageList::Build(base, c.charset);
    ASSERT_EQ(list.Size(), 1u) << c.name;
    EXPECT_EQ(list.Text(0), c.text) << c.name;
  }
}

// Rows view the texts the list keeps: every text kept stays as it was while
// many more are kept, a long one (which gets a chunk of its own) among them.
TEST(MessageListRows, KeptTextsStayWhileMoreAreKept) {
  reader::RowTexts texts;
  struct Kept {
    const char* at;
    std::string a, b, c;
  };
  std::vector<Kept> kept;
  for (int i = 0; i < 5000; ++i) {
    const std::string subject = i % 997 == 0 ? std::string(40000 + i, static_cast<char>('a' + i % 26))
                                             : "Subject " + std::to_string(i);
    Kept k{nullptr, "From " + std::to_string(i), i % 3 == 0 ? "" : "To", subject};
    k.at = texts.Keep(k.a, k.b, k.c);
    kept.push_back(std::move(k));
  }
  for (const Kept& k : kept) {
    EXPECT_EQ(std::string(k.at, k.a.size() + k.b.size() + k.c.size()), k.a + k.b + k.c);
  }
}

TEST(MessageListRows, RowOfAMessageOrTheNextOne) {
  CountingHeaders base(5);  // numbers 1, 3, 5, 7, 9
  const reader::MessageList list = reader::MessageList::Build(base, "CP437");
  EXPECT_EQ(list.RowOf(5), 2u);
  EXPECT_EQ(list.RowOf(4), 2u);   // gone meanwhile: the one after it
  EXPECT_EQ(list.RowOf(42), 4u);  // behind the last: the last
  CountingHeaders none(0);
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
  wait_.calls.clear();
  std::vector<std::string> waitWhenListOpens;
  list_.whenOpen = [&] { waitWhenListOpens = wait_.calls; };
  R().Command(reader::command::kListMessages);
  // "Getting info" has closed before the list opens: it would stand over it.
  EXPECT_EQ(waitWhenListOpens, (std::vector<std::string>{"tmp:501", "done"}));
  ASSERT_EQ(list_.rows.size(), 1u);
  EXPECT_EQ(list_.rows[0].size(), 5u);
  EXPECT_EQ(list_.preselections[0], 2u);
  EXPECT_EQ(list_.rows[0][2].substr(0, 6 + 21), reader::PadColumn(std::to_string(numbers_[2]), 6) +
                                                    reader::PadColumn("Jan Smit", 21));
  EXPECT_EQ(Subject(), "Message 3");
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

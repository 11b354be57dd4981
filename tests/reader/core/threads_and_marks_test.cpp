// The list's new columns, sorting, tree and type-to-find over a real base; the
// view's next in thread and parent; marks, and the marked messages deleted,
// written, printed, forwarded and marked read, each checked through the base
// or what the reader handed its ports.
#include <fstream>
#include <sstream>

#include "tests/reader/core/writer_fixture.h"

namespace readertest {
namespace {

using platform::MessageBoxAnswer;
using reader::ListChoice;
using reader::ListColumn;
using reader::MarkedAction;
using reader::MessageList;

// A message of a discussion: its MSGID "2:280/1 <id>", and the REPLY to another.
Msg Said(const std::string& id, const std::string& replyTo, const std::string& from, const std::string& subject,
         const std::string& time) {
  Msg m;
  m.from = from;
  m.subject = subject;
  m.time = time;
  m.local = false;
  m.lines = {Kludge("MSGID: 2:280/1 " + id)};
  if (!replyTo.empty()) m.lines.push_back(Kludge("REPLY: 2:280/1 " + replyTo));
  m.lines.emplace_back("Text of " + id);
  return m;
}

class ThreadsAndMarksTest : public WriterTest {
 protected:
  // 1 "Fog" by Jan; 2 Re: by Piet answers 1; 3 "Tea" by Anna; 4 Re: by Ada
  // answers 2; 5 answers a message not in the area; 6 "Re: Tea" without kludges.
  void Discussion() {
    echo_ = FidoArea("ECHO");
    netmail_ = FidoArea("NETMAIL", areas::kNetmail);
    netmail_.Aka = "2:280/1";
    WriteAreas({echo_, netmail_});
    n_.push_back(Post(echo_, Said("00000001", "", "Jan Smit", "Fog", "10:00")));
    n_.push_back(Post(echo_, Said("00000002", "00000001", "Piet Puk", "Re: Fog", "11:00")));
    n_.push_back(Post(echo_, Said("00000003", "", "Anna Bell", "Tea", "09:00")));
    n_.push_back(Post(echo_, Said("00000004", "00000002", "Ada Lovel", "Re: Fog", "12:00")));
    n_.push_back(Post(echo_, Said("00000005", "0000dead", "Bob Dyer", "Re: Lost", "08:00")));
    Msg tea = Said("00000006", "", "Jan Smit", "Re: Tea", "13:00");
    tea.lines.erase(tea.lines.begin());
    n_.push_back(Post(echo_, tea));
    StartWriter();
  }
  // The list as the user leaves it after `script`, with the rows it showed.
  void OnList(ScriptedList::Script script) {
    list_.scripts.push_back(std::move(script));
    R().Command(reader::command::kListMessages);
  }
  static std::vector<std::string> Column(MessageList& list, ListColumn column) {
    std::vector<std::string> cells;
    for (std::size_t i = 0; i < list.Size(); ++i) cells.push_back(list.Cell(i, column));
    return cells;
  }
  std::vector<std::string> Subjects() const {
    std::vector<std::string> subjects;
    for (const Stored& m : Messages(echo_)) subjects.push_back(m.subject);
    return subjects;
  }
  areas::AreaRecord echo_, netmail_;
  std::vector<MessageNumber> n_;
};

TEST_F(ThreadsAndMarksTest, TheTreeShowsRepliesUnderTheirMessagesAndTheGap) {
  Discussion();
  std::vector<std::string> subjects, numbers;
  OnList([&](MessageList& list, std::optional<std::size_t>) {
    list.Apply({reader::ListSort::Number, false, true});
    subjects = Column(list, ListColumn::Subject);
    numbers = Column(list, ListColumn::Number);
    return ListChoice{};
  });
  EXPECT_EQ(subjects, (std::vector<std::string>{"\u25be Fog", "  \u25be Re: Fog", "    Re: Fog", "\u25be Tea",
                                                "  Re: Tea", "\u25be (not in this area)", "  Re: Lost"}));
  EXPECT_EQ(numbers, (std::vector<std::string>{std::to_string(n_[0]), std::to_string(n_[1]), std::to_string(n_[3]),
                                               std::to_string(n_[2]), std::to_string(n_[5]), "",
                                               std::to_string(n_[4])}));
  // The list opens next time as it was left.
  EXPECT_TRUE(R().State().listSettings.threaded);
}

TEST_F(ThreadsAndMarksTest, TreeKeysFoldUnfoldAndGoToTheParent) {
  Discussion();
  OnList([&](MessageList& list, std::optional<std::size_t>) {
    list.Apply({reader::ListSort::Number, false, true});
    EXPECT_EQ(list.TreeKeyPressed(reader::TreeKey::Left, 0), 0u);  // folds "Fog"
    EXPECT_TRUE(list.Folded(0));
    EXPECT_EQ(list.Size(), 5u);
    EXPECT_EQ(list.Cell(0, ListColumn::Subject), "\u25b8 Fog");
    EXPECT_EQ(list.TreeKeyPressed(reader::TreeKey::Right, 0), 0u);  // unfolds it
    EXPECT_EQ(list.Size(), 7u);
    EXPECT_EQ(list.TreeKeyPressed(reader::TreeKey::Right, 0), 1u);  // on to the first reply
    EXPECT_EQ(list.TreeKeyPressed(reader::TreeKey::Left, 2), 1u);   // a reply goes to its parent
    EXPECT_EQ(list.TreeKeyPressed(reader::TreeKey::Minus, 3), 3u);  // "Tea" folded
    EXPECT_EQ(list.TreeKeyPressed(reader::TreeKey::Minus, 0), 0u);  // "Fog" folded
    EXPECT_EQ(list.Size(), 4u);
    // A folded message is found at its thread's top.
    EXPECT_EQ(list.RowOf(n_[3]), 0u);
    EXPECT_EQ(list.TreeKeyPressed(reader::TreeKey::Asterisk, 1), 3u);  // every thread open; the cursor stays on "Tea"
    EXPECT_EQ(list.Size(), 7u);
    return ListChoice{};
  });
}

TEST_F(ThreadsAndMarksTest, SortedByEachColumn) {
  Ini("Main", "DateFormat", "DD/MM/YY");  // the date column writes dates as the settings say
  Discussion();
  OnList([&](MessageList& list, std::optional<std::size_t>) {
    list.Apply({reader::ListSort::From, false, false});
    EXPECT_EQ(Column(list, ListColumn::From), (std::vector<std::string>{"Ada Lovel", "Anna Bell", "Bob Dyer",
                                                                         "Jan Smit", "Jan Smit", "Piet Puk"}));
    list.Apply({reader::ListSort::Subject, false, false});
    // "Re:" does not count; equal subjects in number order.
    EXPECT_EQ(Column(list, ListColumn::Subject), (std::vector<std::string>{"Fog", "Re: Fog", "Re: Fog", "Re: Lost",
                                                                            "Tea", "Re: Tea"}));
    list.Apply({reader::ListSort::Date, true, false});
    EXPECT_EQ(Column(list, ListColumn::Date).front(), "05/03/94 13:00");
    EXPECT_EQ(Column(list, ListColumn::Date).back(), "05/03/94 08:00");
    list.Apply({reader::ListSort::Number, true, false});
    EXPECT_EQ(list.Number(0), n_.back());
    return ListChoice{};
  });
}

TEST_F(ThreadsAndMarksTest, TypedTextFindsASenderOrASubject) {
  Discussion();
  OnList([&](MessageList& list, std::optional<std::size_t>) {
    reader::TypeToFind typed;
    EXPECT_EQ(typed.Type(list, "p", 1000, 0), 1u);   // Piet Puk
    EXPECT_EQ(typed.Type(list, "X", 1100, 0), std::nullopt);
    EXPECT_EQ(typed.Back(list, 0), 1u);
    EXPECT_EQ(typed.Type(list, "j", 5000, 2), 5u);   // after the pause a new text: from row 2 on, Jan's 6
    EXPECT_EQ(typed.Type(list, "t", 9000, 0), 2u);   // no sender begins so: the subject "Tea"
    list.Apply({reader::ListSort::Subject, false, false});
    EXPECT_EQ(typed.Type(list, "lo", 20000, 0), 3u); // sorted by subject: subjects ("Re: Lost")
    return ListChoice{};
  });
}

// Typing finds a sender without regard to case in any script: "пе" finds
// "Петр" of a CP866 area.
TEST_F(ThreadsAndMarksTest, TypedTextFindsCyrillicWithoutRegardToCase) {
  Ini("Main", "Charset", "CP866");
  echo_ = FidoArea("ECHO");
  WriteAreas({echo_});
  Msg anna = Said("00000001", "", "Anna Bell", "Fog", "10:00");
  Msg petr = Said("00000002", "", "\x8F\xA5\xE2\xE0", "Tea", "11:00");  // "Петр" in CP866
  n_.push_back(Post(echo_, anna));
  n_.push_back(Post(echo_, petr));
  StartWriter();
  OnList([&](MessageList& list, std::optional<std::size_t>) {
    EXPECT_EQ(list.Cell(1, ListColumn::From), "\u041F\u0435\u0442\u0440");
    reader::TypeToFind typed;
    EXPECT_EQ(typed.Type(list, "\u043F\u0415", 1000, 0), 1u);  // "пЕ"
    return ListChoice{};
  });
}

TEST_F(ThreadsAndMarksTest, ColumnsShowUnreadPrivateSentAndMarked) {
  Discussion();
  SetLastRead(echo_, n_[2]);
  R().GoToNumber(n_[2]);
  R().KeyPressed(reader::Key::M);
  OnList([&](MessageList& list, std::optional<std::size_t>) {
    EXPECT_EQ(list.Cell(2, ListColumn::Mark), "*");
    EXPECT_EQ(list.Cell(1, ListColumn::Mark), "");
    EXPECT_EQ(list.Cell(2, ListColumn::Attributes), "   ");
    EXPECT_EQ(list.Cell(3, ListColumn::Attributes), "N  ");
    list.ToggleMark(4);
    return ListChoice{};
  });
  EXPECT_EQ(R().State().marks.at(1), (reader::MarkSet{n_[2], n_[4]}));
}

TEST_F(ThreadsAndMarksTest, NextInThreadAndParentFromTheView) {
  Discussion();
  R().GoToNumber(n_[0]);
  R().KeyPressed(reader::Key::T);
  EXPECT_EQ(R().Display().messageNumber, n_[1]);
  R().KeyPressed(reader::Key::T);
  EXPECT_EQ(R().Display().messageNumber, n_[3]);
  R().KeyPressed(reader::Key::T);
  EXPECT_EQ(R().Display().messageNumber, n_[3]);
  R().KeyPressed(reader::Key::P);
  EXPECT_EQ(R().Display().messageNumber, n_[1]);
  R().GoToNumber(n_[4]);
  R().KeyPressed(reader::Key::P);
  EXPECT_EQ(R().Display().messageNumber, n_[4]);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"No more messages in this thread.",
                                                  "The message this one answers is not in this area."}));
  // A message stored meanwhile is in the tree the next time.
  Post(echo_, Said("00000007", "00000005", "Eve Ash", "Re: Lost", "14:00"));
  R().KeyPressed(reader::Key::T);
  EXPECT_EQ(R().Display().subject, "Re: Lost");
  EXPECT_EQ(R().Display().fromName, "Eve Ash");
}

TEST_F(ThreadsAndMarksTest, MIsTheMarkOfTheShownMessage) {
  Discussion();
  R().GoToNumber(n_[1]);
  R().KeyPressed(reader::Key::M);
  EXPECT_TRUE(R().Header().marked);
  R().KeyPressed(reader::Key::Right);
  EXPECT_FALSE(R().Header().marked);
  R().KeyPressed(reader::Key::Left);
  R().KeyPressed(reader::Key::M);
  EXPECT_FALSE(R().Header().marked);
  EXPECT_TRUE(R().State().marks.empty());
}

TEST_F(ThreadsAndMarksTest, DeletingTheMarkedSetLeavesTheOthersInTheBase) {
  Discussion();
  R().GoToNumber(n_[3]);
  for (const std::size_t i : {1u, 3u, 4u}) {
    R().GoToNumber(n_[i]);
    R().Command(reader::command::kMarkMessage);
  }
  R().GoToNumber(n_[3]);
  boxes_.Answer(MessageBoxAnswer::No);
  R().Command(reader::command::kDeleteMarked);
  EXPECT_EQ(Subjects().size(), 6u);
  EXPECT_EQ(R().Display().messageNumber, n_[3]);

  boxes_.Clear();
  boxes_.Answer(MessageBoxAnswer::Yes);
  R().Command(reader::command::kDeleteMarked);
  ASSERT_EQ(BoxTexts(), (std::vector<std::string>{"Delete the 3 marked messages?"}));
  EXPECT_EQ(boxes_.Shown()[0].caption, "Delete");
  EXPECT_EQ(Subjects(), (std::vector<std::string>{"Fog", "Tea", "Re: Tea"}));
  EXPECT_TRUE(R().State().marks.empty());
  // The shown message went: the one before it is shown.
  EXPECT_EQ(R().Display().messageNumber, n_[2]);
  boxes_.Clear();
  R().Command(reader::command::kDeleteMarked);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                            "No message of this area is marked.\r\nM marks the shown message; the message list marks more."}));
}

TEST_F(ThreadsAndMarksTest, TheListDeletesItsMarkedMessagesAndOpensAgain) {
  echo_ = FidoArea("ECHO");
  WriteAreas({echo_});
  n_ = Fill(echo_, 4);  // written here: unsent mail
  StartWriter();
  R().GoToNumber(n_[0]);
  boxes_.Answer(MessageBoxAnswer::Yes);
  OnList([](MessageList& list, std::optional<std::size_t>) {
    list.ToggleMark(1);
    list.ToggleMark(2);
    return ListChoice{3, MarkedAction::Delete};
  });
  // The list opened again after the delete, without the deleted rows; then cancelled.
  ASSERT_EQ(list_.rows.size(), 2u);
  EXPECT_EQ(list_.rows[1].size(), 2u);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Delete the 2 marked messages?\r\n2 of them are unsent mail."}));
  const std::vector<Stored> left = Messages(echo_);
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].subject, "Message 1");
  EXPECT_EQ(left[1].subject, "Message 4");
  EXPECT_EQ(R().Display().messageNumber, n_[0]);
  // Nothing marked: the row under the cursor is the one deleted.
  boxes_.Answer(MessageBoxAnswer::Yes);
  OnList([](MessageList&, std::optional<std::size_t>) { return ListChoice{1, MarkedAction::Delete}; });
  EXPECT_EQ(boxes_.Shown().back().text, "Delete message " + std::to_string(n_[3]) + "?\r\nIt is unsent mail.");
  ASSERT_EQ(Messages(echo_).size(), 1u);
}

TEST_F(ThreadsAndMarksTest, TheMarkedMessagesWrittenAndPrintedAsOneText) {
  Discussion();
  R().GoToNumber(n_[0]);
  const MessageNumber lastRead = LastRead(echo_);
  OnList([](MessageList& list, std::optional<std::size_t>) {
    list.ToggleMark(2);
    list.ToggleMark(3);
    return ListChoice{0, MarkedAction::Print};
  });
  ASSERT_EQ(dialogs_.printed.size(), 1u);
  EXPECT_EQ(dialogs_.printed[0].first, "Wrenmoor 0.04 - 2 messages");
  const std::vector<std::string>& lines = dialogs_.printed[0].second;
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Subject : Tea"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Subject : Re: Fog"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), std::string(79, '=')), lines.end());
  // Reading them for the text marked nothing read, and the shown message is shown.
  EXPECT_EQ(LastRead(echo_), lastRead);
  EXPECT_EQ(R().Display().messageNumber, n_[0]);

  const std::string file = home_.Dir() / "marked.txt";
  dialogs_.saveName = file;
  R().Command(reader::command::kWriteMarked);
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("Subject : Tea\n"), std::string::npos);
  EXPECT_NE(text.str().find("Text of 00000004\n"), std::string::npos);
  EXPECT_EQ(text.str().find("Text of 00000001\n"), std::string::npos);
}

TEST_F(ThreadsAndMarksTest, MarkedAsReadMovesTheLastReadMarkAndReceivesMailToTheUser) {
  Ini("Main", "Name", "Anna Bell");
  echo_ = FidoArea("ECHO");
  WriteAreas({echo_});
  for (int i = 1; i <= 5; ++i) {
    Msg m = Numbered(i);
    m.to = i == 4 ? "Anna Bell" : "All";
    m.local = false;
    n_.push_back(Post(echo_, m));
  }
  SetLastRead(echo_, n_[0]);
  StartWriter();
  OnList([](MessageList& list, std::optional<std::size_t>) {
    list.ToggleMark(3);
    list.ToggleMark(2);
    return ListChoice{0, MarkedAction::MarkRead};
  });
  // The list opened again: the rows up to the highest marked are read.
  ASSERT_EQ(list_.rows.size(), 2u);
  EXPECT_EQ(LastRead(echo_), n_[3]);
  EXPECT_EQ(R().Display().messageNumber, n_[0]);
  auto base = OpenBase(echo_);
  base->SeekFirst(n_[3]);
  base->ReadHeader();
  EXPECT_TRUE(base->IsReceived());
  EXPECT_EQ(base->CloseBase(), 0);
}

TEST_F(ThreadsAndMarksTest, TheMarkedMessagesForwardedToOneAreaAskedOnce) {
  Discussion();
  R().GoToNumber(n_[0]);
  for (const std::size_t i : {0u, 2u}) {
    R().GoToNumber(n_[i]);
    R().KeyPressed(reader::Key::M);
  }
  boxes_.Answer(MessageBoxAnswer::Yes);  // to another area
  dialogs_.pickAnswers.emplace_back("NETMAIL ");
  forward_.attempts = {{"Jan Smit", "2:280/5"}};
  R().Command(reader::command::kForwardMarked);
  EXPECT_EQ(forward_.asked, 1);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Forward to another area ???\r\nWrenmoor"});
  const std::vector<Stored> forwarded = Messages(netmail_);
  ASSERT_EQ(forwarded.size(), 2u);
  EXPECT_EQ(forwarded[0].subject, "Fog");
  EXPECT_EQ(forwarded[1].subject, "Tea");
  EXPECT_EQ(forwarded[1].to, "Jan Smit");
  EXPECT_TRUE(forwarded[1].Has("Text of 00000003"));
  EXPECT_EQ(R().Display().messageNumber, n_[2]);
  EXPECT_EQ(Messages(echo_).size(), 6u);
}

}  // namespace
}  // namespace readertest

// Moving between messages and areas: next, previous, first, reply links,
// deleting, last-read bookkeeping (Hudson's LastRead.Bbs included), the area
// pick, recent areas and the new-mail scan.
#include "tests/reader/core/reader_fixture.h"

namespace readertest {
namespace {

using reader::Key;

// Each test here builds its areas in scratch directories, starts the reader on them, sends it
// commands or keys, and then checks what was shown and what was stored. What was shown comes from
// the reader itself and from the recorders for view, dialogs, sounds and message boxes; what was
// stored is read back by opening the message base a second time. Order matters. Areas, settings
// and last-read marks have to be in place before StartReader, which opens the first area and runs
// the new-mail scan. Answers to a pick or a message box have to be queued before the command that
// asks.
class NavigationTest : public ReaderTest {
 protected:
  // NETMAIL (3 messages), ECHO (2), EMPTY (none).
  void ThreeAreas() {
    // The order in WriteAreas gives the areas their numbers, counted from 1: NETMAIL is 1, ECHO 2
    // and EMPTY 3. The tests compare CurrentArea() with these, so a reordering here changes what
    // they expect.
    netmail_ = FidoArea("NETMAIL", areas::kNetmail);
    echo_ = FidoArea("ECHO");
    empty_ = FidoArea("EMPTY");
    WriteAreas({netmail_, echo_, empty_});
    // *.MSG numbers start at 2, so nm_ becomes {2, 3, 4} and en_ {2, 3}. nm_[1] is therefore the
    // number of "Message 2", which is why tests take numbers from these vectors and don't write
    // them out.
    nm_ = Fill(netmail_, 3);
    en_ = Fill(echo_, 2);
  }
  // Finds the mark through the area pick: the nullopt answer cancels the pick, so the current area
  // stays, but its rows have been recorded by then and the latest set is searched. Each call adds
  // an entry to pickRows, which matters to a test that counts them. The space after the name keeps
  // a longer name with the same beginning from matching.
  bool HasNewMark(const std::string& name) {
    dialogs_.pickAnswers.push_back(std::nullopt);
    R().Command(reader::command::kChangeArea);
    for (const std::string& row : dialogs_.pickRows.back()) {
      if (row.rfind(name + " ", 0) == 0) return row.find("(NEW)") != std::string::npos;
    }
    // A missing row has to fail by itself, because the false returned below would satisfy a test
    // that expects no mark.
    ADD_FAILURE() << name << " is not listed";
    return false;
  }
  areas::AreaRecord netmail_, echo_, empty_;
  std::vector<MessageNumber> nm_, en_;  // their numbers
};

// With nothing read yet the reader opens at the first message. LastRead opens the base anew, so
// these checks see what the reader has stored while it is still running.
TEST_F(NavigationTest, NextAndPrevMoveAndMoveTheLastReadMark) {
  ThreeAreas();
  StartReader();
  EXPECT_EQ(Subject(), "Message 1");
  R().KeyPressed(Key::Right);
  EXPECT_EQ(Subject(), "Message 2");
  EXPECT_EQ(LastRead(netmail_), nm_[1]);
  R().Command(reader::command::kNext);
  EXPECT_EQ(Subject(), "Message 3");
  R().KeyPressed(Key::Left);
  EXPECT_EQ(Subject(), "Message 2");
  // Going back takes the mark back too: it names the message last shown, not the furthest one
  // reached.
  EXPECT_EQ(LastRead(netmail_), nm_[1]);
  EXPECT_EQ(sound_.Names(), (std::vector<std::string>{"Startup.wav", "Next.wav", "Next.wav", "Prev.wav"}));
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(NavigationTest, NextAtTheLastMessageOfANewMailAreaSaysSoAndDropsTheMark) {
  ThreeAreas();
  Ini("Main", "Newmail", "Yes");
  StartReader();
  EXPECT_TRUE(HasNewMark("NETMAIL"));
  R().Command(reader::command::kNext);
  R().Command(reader::command::kNext);
  // Forgets the startup sound and those of the two moves that worked, so the check below sees just
  // the Next that finds nothing. That one still plays Next.wav before Nomore.wav.
  sound_.played.clear();
  R().Command(reader::command::kNext);
  EXPECT_EQ(Subject(), "Message 3");
  EXPECT_EQ(sound_.Names(), (std::vector<std::string>{"Next.wav", "Nomore.wav"}));
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].text, " No more message's found");
  EXPECT_EQ(boxes_.Shown()[0].caption, "Wrenmoor");
  EXPECT_EQ(boxes_.Shown()[0].icon, platform::MessageBoxIcon::None);
  // Reading past the end drops the mark of the current area alone; ECHO, which was not visited,
  // keeps its own.
  EXPECT_FALSE(HasNewMark("NETMAIL"));
  EXPECT_TRUE(HasNewMark("ECHO"));
}

TEST_F(NavigationTest, PrevAtTheFirstMessageSaysSoWithoutNomoreAndKeepsTheMark) {
  ThreeAreas();
  Ini("Main", "Newmail", "Yes");
  StartReader();
  sound_.played.clear();
  R().Command(reader::command::kPrev);
  EXPECT_EQ(Subject(), "Message 1");
  EXPECT_EQ(sound_.Names(), (std::vector<std::string>{"Prev.wav"}));
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{" No more message's found"}));
  // Running into the beginning says nothing about the rest of the area having been read, so the
  // mark stays.
  EXPECT_TRUE(HasNewMark("NETMAIL"));
}

TEST_F(NavigationTest, LastReadDecidesWhereAnAreaOpens) {
  struct Case {
    MessageNumber lastRead;
    const char* shown;
  };
  ThreeAreas();
  // 0 stands for nothing read, and 99 is a number no message has (the last is 4); both open the
  // area at its first message. A number that exists opens at that very message.
  const Case cases[] = {{0, "Message 1"}, {nm_[1], "Message 2"}, {nm_[2], "Message 3"}, {99, "Message 1"}};
  for (const Case& c : cases) {
    // Set anew in each round, because showing a message moves the mark.
    SetLastRead(netmail_, c.lastRead);
    StartReader();
    EXPECT_EQ(Subject(), c.shown) << "last read " << c.lastRead;
    // StartReader replaces reader_ without shutting the old one down, so each round ends its own
    // reader.
    reader_->Shutdown();
    reader_.reset();
  }
}

TEST_F(NavigationTest, HomeGoesToTheFirstMessageAndEndToTheTextsEnd) {
  ThreeAreas();
  // Opening at message 3 gives Home some way to go. It also means that an End which jumped to the
  // last message would leave the subject unchanged, so the redraw count is compared as well.
  SetLastRead(netmail_, nm_[2]);
  StartReader();
  const int redraws = view_.redraws;
  R().KeyPressed(Key::End);
  R().KeyPressed(Key::CtrlHome);
  R().KeyPressed(Key::CtrlEnd);
  // The flag is true for the end of the text and false for its top: End, Ctrl-Home, Ctrl-End.
  EXPECT_EQ(view_.scrolledToEnd, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(Subject(), "Message 3");
  EXPECT_EQ(view_.redraws, redraws);
  R().KeyPressed(Key::Home);
  EXPECT_EQ(Subject(), "Message 1");
  EXPECT_GT(view_.redraws, redraws);
}

TEST_F(NavigationTest, KeysScrollAndReachTheirCommands) {
  ThreeAreas();
  StartReader();
  R().KeyPressed(Key::PageDown);
  R().KeyPressed(Key::PageUp);
  R().KeyPressed(Key::Down);
  R().KeyPressed(Key::Up);
  EXPECT_EQ(view_.pages, (std::vector<int>{1, -1}));
  EXPECT_EQ(view_.scrolledLines, (std::vector<int>{1, -1}));
  // Insert writes a new message and a click in the client area changes the current one. The three
  // reply commands share one editor call and differ in its number: 0 for the plain reply, 1 for
  // the hidden one, 2 for the netmail reply.
  R().KeyPressed(Key::Insert);
  R().ClickInClientArea();
  R().Command(reader::command::kReply);
  R().Command(reader::command::kReplyHidden);
  R().Command(reader::command::kNetmailReply);
  R().Command(reader::command::kForward);
  R().Command(reader::command::kListMessages);
  EXPECT_EQ(editor_.calls,
            (std::vector<std::string>{"new", "change", "reply0", "reply1", "reply2", "forward", "list"}));
  R().KeyPressed(Key::F1);
  R().Command(reader::command::kAbout);
  R().Command(reader::command::kPrinterSetup);
  R().Command(reader::command::kPrinterConfigure);
  EXPECT_EQ(dialogs_.helps, 1);
  EXPECT_EQ(dialogs_.abouts, 1);
  EXPECT_EQ(dialogs_.printerSetups, 1);
  EXPECT_EQ(dialogs_.printerConfigures, 1);
  // Numbers that do nothing.
  for (const int command : {110, 606, 901, 851, 855, 0, 4242, 805}) R().Command(command);
  EXPECT_EQ(Subject(), "Message 1");
  EXPECT_TRUE(boxes_.Shown().empty());
}

// The letters of a text-mode reader run the same commands as the menu.
TEST_F(NavigationTest, LettersRunTheirCommands) {
  ThreeAreas();
  StartReader();
  for (const Key key : {Key::E, Key::C, Key::R, Key::N, Key::F, Key::L}) R().KeyPressed(key);
  // N is the netmail reply, so the list goes from reply0 to reply2; none of these letters gives
  // the hidden reply, reply1.
  EXPECT_EQ(editor_.calls, (std::vector<std::string>{"new", "change", "reply0", "reply2", "forward", "list"}));
  dialogs_.pickAnswers.push_back("ECHO");
  R().KeyPressed(Key::A);
  EXPECT_EQ(dialogs_.pickRows.size(), 1u);
  EXPECT_EQ(R().CurrentArea(), 2u);
}

// Space reads on: a page while the text goes on, then the next message, and at
// the area's end one question that leads to the next area with new mail.
TEST_F(NavigationTest, SpaceReadsOnThroughTextsMessagesAndAreas) {
  ThreeAreas();
  Ini("Main", "Newmail", "Yes");  // the scan at start marks both areas with new mail
  StartReader();
  ASSERT_EQ(Subject(), "Message 1");
  // One more page of text lies below the visible part. The first Space uses it up, so the second
  // has to move on to message 2.
  view_.pagesBelow = 1;
  R().KeyPressed(Key::Space);
  EXPECT_EQ(Subject(), "Message 1");  // a page down
  R().KeyPressed(Key::Space);
  EXPECT_EQ(Subject(), "Message 2");
  R().KeyPressed(Key::Space);
  EXPECT_EQ(Subject(), "Message 3");
  EXPECT_TRUE(boxes_.Shown().empty());
  // Queued for the question that the next Space raises at the end of NETMAIL. Yes is what leads on
  // to ECHO.
  boxes_.Answer(platform::MessageBoxAnswer::Yes);
  R().KeyPressed(Key::Space);
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(BoxTexts()[0], "No more messages in NETMAIL.\r\nGo on to ECHO, the next area with new mail?");
  EXPECT_EQ(R().CurrentArea(), 2u);
  EXPECT_EQ(Subject(), "Message 1");  // nothing read there yet: its first message
  R().KeyPressed(Key::Space);
  EXPECT_EQ(Subject(), "Message 2");
  // The end of ECHO: no other area has new mail left (NETMAIL was read to its end).
  R().KeyPressed(Key::Space);
  // EMPTY doesn't count, since the scan marks no area without messages. This box tells and doesn't
  // ask, so no answer is queued and the reader stays where it is.
  EXPECT_EQ(BoxTexts().back(), "No other area has new mail.");
  EXPECT_EQ(R().CurrentArea(), 2u);
  EXPECT_EQ(Subject(), "Message 2");
}

TEST_F(NavigationTest, KAndSToggleKludgesAndSeenByInTheText) {
  netmail_ = FidoArea("NETMAIL", areas::kNetmail);
  WriteAreas({netmail_});
  Msg m;
  // Two kinds of control line: MSGID and PATH are kludges behind a Ctrl-A, while SEEN-BY is stored
  // as plain text. K governs the first kind and S the second, independently of each other.
  m.lines = {Kludge("MSGID: 2:280/1 1"), "Hello", "SEEN-BY: 280/1 464", Kludge("PATH: 280/1")};
  Post(netmail_, m);
  StartReader();
  // (The text's last line end leaves an empty last line.)
  const auto texts = [this] {
    std::vector<std::string> t;
    for (const reader::BodyLine& line : R().VisibleBody()) t.push_back(line.text);
    return t;
  };
  // At the start kludges are hidden and SEEN-BY is shown, so the first K adds lines while the
  // first S takes one away.
  EXPECT_EQ(texts(), (std::vector<std::string>{"Hello", "SEEN-BY: 280/1 464", ""}));
  const int resets = view_.scrollResets;
  R().KeyPressed(Key::K);
  // A kludge's Ctrl-A is displayed as "@".
  EXPECT_EQ(texts(), (std::vector<std::string>{"@MSGID: 2:280/1 1", "Hello", "SEEN-BY: 280/1 464", "@PATH: 280/1", ""}));
  R().KeyPressed(Key::S);
  EXPECT_EQ(texts(), (std::vector<std::string>{"@MSGID: 2:280/1 1", "Hello", "@PATH: 280/1", ""}));
  R().KeyPressed(Key::K);
  EXPECT_EQ(texts(), (std::vector<std::string>{"Hello", ""}));
  EXPECT_EQ(view_.scrollResets, resets + 3);  // the view takes the lines afresh each time
}

TEST_F(NavigationTest, ReplyLinksAreFollowedWhenTheMessageExists) {
  netmail_ = FidoArea("NETMAIL", areas::kNetmail);
  WriteAreas({netmail_});
  const std::vector<MessageNumber> n = Fill(netmail_, 3);
  // The numbers are 2, 3 and 4, so this is 14, past the last message stored.
  const MessageNumber gone = n[2] + 10;
  // Message 2 names 4 as its first reply; message 4 points back to 2 and forward to the missing
  // 14. Message 3 has no links and can't be reached along the chain.
  Link(netmail_, n[0], 0, n[2]);
  Link(netmail_, n[2], n[0], gone);
  StartReader();
  EXPECT_TRUE(R().Header().showFirstReply);
  EXPECT_EQ(R().Header().firstReply, " >> " + std::to_string(n[2]));
  R().KeyPressed(Key::NumPadPlus);
  EXPECT_EQ(Subject(), "Message 3");
  EXPECT_EQ(R().State().targetNumber, n[2]);
  R().KeyPressed(Key::NumPadMinus);
  EXPECT_EQ(Subject(), "Message 1");
  R().KeyPressed(Key::NumPadMinus);  // reply-to 0: nothing
  EXPECT_EQ(Subject(), "Message 1");
  EXPECT_TRUE(boxes_.Shown().empty());
  // The first press goes from 2 to 4, the second tries 14. The reader then stays on message 4 and
  // shows one box that names the missing number.
  R().KeyPressed(Key::NumPadPlus);
  R().KeyPressed(Key::NumPadPlus);  // to a message that is not there
  EXPECT_EQ(Subject(), "Message 3");
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_NE(boxes_.Shown()[0].text.find(std::to_string(gone)), std::string::npos);
  R().GoToNumber(n[1]);
  EXPECT_EQ(Subject(), "Message 2");
  // "+" and "-" of the main keyboard follow the chain as the keypad's do.
  R().GoToNumber(n[0]);
  R().KeyPressed(Key::Plus);
  EXPECT_EQ(Subject(), "Message 3");
  R().KeyPressed(Key::Minus);
  EXPECT_EQ(Subject(), "Message 1");
}

struct DeleteCase {
  const char* what;
  int count;           // messages in the area
  int at;              // the one deleted (1 = the first)
  const char* after;   // subject shown afterwards ("" = empty board)
  // True when no message comes before the deleted one: the search backwards then finds nothing and
  // says so in a second box, after the question.
  bool noMoreBox;
};

class DeleteTest : public NavigationTest, public ::testing::WithParamInterface<DeleteCase> {};

// The message before takes over: deleting 2 of 3 shows "Message 1". Deleting the first has none
// before it, so the box comes up and the one that followed, "Message 2", is shown. Deleting the
// sole message leaves an empty board.
TEST_P(DeleteTest, TheMessageBeforeTheDeletedOneBecomesCurrent) {
  const DeleteCase& c = GetParam();
  netmail_ = FidoArea("NETMAIL", areas::kNetmail);
  WriteAreas({netmail_});
  const std::vector<MessageNumber> n = Fill(netmail_, c.count);
  // c.at counts from 1 and the vector from 0, so at = 2 gives n[1], which is message number 3.
  const MessageNumber at = n.at(c.at - 1);
  // Makes the reader open right at the message to delete, without any moves that could add boxes
  // of their own.
  SetLastRead(netmail_, at);
  StartReader();
  ASSERT_EQ(Number(), std::to_string(at));
  boxes_.Answer(platform::MessageBoxAnswer::Yes);  // *.MSG messages always count as unsent
  R().KeyPressed(Key::Delete);
  ASSERT_GE(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].text, "This is unsent mail. Are you sure you want to delete it");
  EXPECT_EQ(boxes_.Shown()[0].caption, "Information");
  EXPECT_EQ(boxes_.Shown()[0].buttons, platform::MessageBoxButtons::YesNo);
  // The left side holds for exactly two boxes, the question followed by the notice.
  EXPECT_EQ(boxes_.Shown().size() == 2 && boxes_.Shown()[1].text == " No more message's found", c.noMoreBox);
  EXPECT_FALSE(testsupport::PathExists(netmail_.Path + std::to_string(at) + ".msg"));
  // An empty `after` stands for an area that the deletion has emptied, where the header shows a
  // fixed text in place of a sender.
  if (*c.after == '\0') {
    EXPECT_TRUE(R().BoardEmpty());
    EXPECT_EQ(R().Header().fromName, "Board is empty");
  } else {
    EXPECT_FALSE(R().BoardEmpty());
    EXPECT_EQ(Subject(), c.after);
    EXPECT_EQ(R().Header().messageCount, std::to_string(c.count - 1));  // counts recomputed
  }
}

// `what` becomes the last part of each test's name, so it has to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Cases, DeleteTest,
                         ::testing::Values(DeleteCase{"first", 3, 1, "Message 2", true},
                                           DeleteCase{"middle", 3, 2, "Message 1", false},
                                           DeleteCase{"last", 3, 3, "Message 2", false},
                                           DeleteCase{"only", 1, 1, "", true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(NavigationTest, AnsweringNoToTheUnsentQuestionDeletesNothing) {
  ThreeAreas();
  StartReader();
  boxes_.Answer(platform::MessageBoxAnswer::No);
  R().Command(reader::command::kDelete);
  EXPECT_TRUE(testsupport::PathExists(netmail_.Path + std::to_string(nm_[0]) + ".msg"));
  EXPECT_EQ(Subject(), "Message 1");
}

TEST_F(NavigationTest, ChangeAreaOpensTheChosenAreaAtItsLastRead) {
  ThreeAreas();
  // The last of ECHO's two messages is marked as read, hence 0/2 in its row below. NETMAIL has
  // shown its first message by the time of the pick, hence 2/3.
  SetLastRead(echo_, en_[1]);
  StartReader();
  dialogs_.pickAnswers.push_back("ECHO");
  R().Command(reader::command::kChangeArea);
  ASSERT_EQ(dialogs_.pickRows.size(), 1u);
  // Sorted rows: name padded to 25, the "(NEW)" column, unread and all
  // messages right-aligned, then the description; the current area preselected.
  EXPECT_EQ(dialogs_.pickRows[0], (std::vector<std::string>{
                                      "ECHO                                       0/2  Area ECHO",
                                      "EMPTY                                      0/0  Area EMPTY",
                                      "NETMAIL                                    2/3  Area NETMAIL"}));
  // The preselection is a row counted from 0 in the sorted list, where NETMAIL comes third.
  // CurrentArea() counts from 1 in the order of the area file, where ECHO is second.
  EXPECT_EQ(dialogs_.preselections[0], 2u);
  EXPECT_EQ(R().CurrentArea(), 2u);
  EXPECT_EQ(Subject(), "Message 2");
  EXPECT_EQ(R().Header().messageCount, "2");
  EXPECT_EQ(view_.recentItems, (std::vector<std::string>{"&1. NETMAIL", "&2. ECHO"}));
  view_.titles.clear();
  R().BodyPainted();
  EXPECT_EQ(view_.titles.back(), "Wrenmoor 0.04...  Area : ECHO");
  // Cancel changes nothing but still redraws.
  const int redraws = view_.redraws;
  R().Command(reader::command::kChangeArea);
  EXPECT_EQ(R().CurrentArea(), 2u);
  EXPECT_GT(view_.redraws, redraws);
  dialogs_.pickAnswers.push_back("EMPTY");
  R().Command(reader::command::kChangeArea);
  EXPECT_TRUE(R().BoardEmpty());
}

TEST_F(NavigationTest, AnAreaThatCannotOpenFallsBackToArea1) {
  ThreeAreas();
  areas::AreaRecord broken = FidoArea("BROKEN");
  // FidoArea has made a directory for this area; the path is turned to one that was never made, so
  // that opening it fails.
  broken.Path = home_.Dir() / "gone/";
  WriteAreas({netmail_, echo_, empty_, broken});
  StartReader();
  // Moves the last-read mark of area 1 to message 2. The fallback opens that area as usual and so
  // comes back to "Message 2", not to the first message.
  R().Command(reader::command::kNext);
  dialogs_.pickAnswers.push_back("BROKEN");
  R().Command(reader::command::kChangeArea);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                            "unable to open msgbase type\r\nor msgbase not found\r\nSwitching to area number 1\r\n\r\n" +
                            std::string("*.MSG base at ") + home_.Dir() / "gone/" + ":\r\npath not found (status 3)"}));
  EXPECT_EQ(R().CurrentArea(), 1u);
  EXPECT_EQ(Subject(), "Message 2");
}

TEST_F(NavigationTest, AreasWithASpaceAsSecondCharacterAreNeverListed) {
  ThreeAreas();
  areas::AreaRecord odd = FidoArea("A B");
  WriteAreas({netmail_, echo_, empty_, odd});
  // With an unread message the area does count as having new mail, so its absence from the second
  // pick can't come from having nothing to offer.
  Fill(odd, 1);
  Ini("Main", "Newmail", "Yes");
  StartReader();
  // Areas() is indexed by area number, so 4 is the fourth record, "A B".
  EXPECT_EQ(R().Areas()[4].NewMail, 1);  // scanned like any other
  dialogs_.pickAnswers.push_back(std::nullopt);
  R().Command(reader::command::kChangeArea);
  dialogs_.pickAnswers.push_back(std::nullopt);
  R().Command(reader::command::kNewMailAreas);
  for (const auto& rows : dialogs_.pickRows) {
    for (const std::string& row : rows) EXPECT_NE(row.rfind("A B", 0), 0u) << row;
  }
}

TEST_F(NavigationTest, TwoAreasSharingAFirstWordStayTwoAreas) {
  netmail_ = FidoArea("NETMAIL", areas::kNetmail);
  // Both names begin with "LOCAL". If the choice were matched on its first word, area 2 would
  // open; the differing subject shows which base was really read.
  areas::AreaRecord first = FidoArea("LOCAL TALK");
  areas::AreaRecord second = FidoArea("LOCAL NEWS");
  WriteAreas({netmail_, first, second});
  Fill(netmail_, 1);
  Post(first, Numbered(1));
  Msg news = Numbered(1);
  news.subject = "News item";
  Post(second, news);
  StartReader();
  dialogs_.pickAnswers.push_back("LOCAL NEWS");
  R().Command(reader::command::kChangeArea);
  EXPECT_EQ(R().CurrentArea(), 3u);
  EXPECT_EQ(Subject(), "News item");
}

TEST_F(NavigationTest, NewMailAreasListsOnlyMarkedAreasOrSaysThereAreNone) {
  ThreeAreas();
  // Everything read: no new mail anywhere.
  SetLastRead(netmail_, nm_[2]);
  SetLastRead(echo_, en_[1]);
  Ini("Main", "Newmail", "Yes");
  StartReader();
  R().Command(reader::command::kNewMailAreas);
  // With no marked area the pick is not opened at all; a box takes its place.
  EXPECT_TRUE(dialogs_.pickRows.empty());
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].text, "Sorry no new mail found in any of the area's");
  EXPECT_EQ(boxes_.Shown()[0].caption, "Newmail area");
  EXPECT_EQ(R().CurrentArea(), 1u);
  EXPECT_EQ(Subject(), "Message 3");
  reader_->Shutdown();
  reader_.reset();

  // One of ECHO's two messages is now unread, which gives 1/2 and the mark. NETMAIL is still read
  // to its end and stays out of the list.
  SetLastRead(echo_, en_[0]);
  StartReader();
  dialogs_.pickAnswers.push_back("ECHO");
  R().Command(reader::command::kNewMailAreas);
  ASSERT_EQ(dialogs_.pickRows.size(), 1u);
  EXPECT_EQ(dialogs_.pickRows[0], (std::vector<std::string>{"ECHO                     (NEW)             1/2  Area ECHO"}));
  // The current area, NETMAIL, is not among the rows, so the first row is preselected.
  EXPECT_EQ(dialogs_.preselections[0], 0u);
  EXPECT_EQ(R().CurrentArea(), 2u);
  EXPECT_EQ(Subject(), "Message 1");
}

TEST_F(NavigationTest, TheScanFillsItsFieldsAndReportsAreasItCannotOpen) {
  ThreeAreas();
  areas::AreaRecord broken = FidoArea("BROKEN");
  // Third of four on purpose: EMPTY comes after it, so the checks below show that the scan goes on
  // past an area it can't open.
  broken.Path = home_.Dir() / "gone/";
  WriteAreas({netmail_, echo_, broken, empty_});
  // In lower case here and "Yes" elsewhere; both turn the scan on.
  Ini("Main", "Newmail", "yes");
  Ini("Main", "DateFormat", "Classic");
  StartReader();
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"unable to open Msgbase For : BROKEN"}));
  EXPECT_EQ(boxes_.Shown()[0].caption, "Error");
  const FieldRecorder& f = dialogs_.scanFields;
  EXPECT_EQ(f.times.size(), 4u);
  // From the fixture's clock, 7 March 2024, 9:05:03: the hour is padded with a space, minutes and
  // seconds with a zero, and the month comes before the day.
  EXPECT_EQ(f.times[0], " 9:05:03  3\\7\\2024");
  EXPECT_EQ(f.types, (std::vector<std::string>{"Fido"}));  // only when the type changes
  EXPECT_EQ(f.areas, (std::vector<std::string>{"NETMAIL", "ECHO", "EMPTY"}));
  // Nothing read yet: an area with any message holds new mail, an empty one none.
  EXPECT_EQ(R().Areas()[1].NewMail, 1);
  EXPECT_EQ(R().Areas()[2].NewMail, 1);
  EXPECT_EQ(R().Areas()[4].NewMail, 0);
  EXPECT_EQ(R().CurrentArea(), 1u);
  EXPECT_FALSE(R().State().scanRunning);
}

TEST_F(NavigationTest, AnAreaWithOneUnreadMessageHasNewMail) {
  netmail_ = FidoArea("NETMAIL", areas::kNetmail);
  echo_ = FidoArea("ECHO");
  WriteAreas({netmail_, echo_});
  const MessageNumber read = Fill(netmail_, 1).at(0);
  Fill(echo_, 1);
  // The smallest case on both sides: one message in each area, with the mark equal to its number
  // in NETMAIL and still 0 in ECHO.
  SetLastRead(netmail_, read);
  Ini("Main", "Newmail", "Yes");
  StartReader();
  EXPECT_EQ(R().Areas()[1].NewMail, 0);
  EXPECT_EQ(R().Areas()[2].NewMail, 1);
}

TEST_F(NavigationTest, RecentAreasKeepFiveAndTheirItemsOpenThem) {
  std::vector<areas::AreaRecord> records;
  for (const char* name : {"NETMAIL", "A1", "A2", "A3", "A4", "A5"}) {
    records.push_back(FidoArea(name));
    Post(records.back(), Numbered(1));
  }
  WriteAreas(records);
  StartReader();
  for (const char* name : {"A1", "A2", "A3", "A1"}) {
    // The answer is matched against the beginning of a row, and the space makes it cover the whole
    // name.
    dialogs_.pickAnswers.push_back(std::string(name) + " ");
    R().Command(reader::command::kChangeArea);
  }
  // The second visit to A1 neither adds an item nor moves the one it has.
  EXPECT_EQ(view_.recentItems, (std::vector<std::string>{"&1. NETMAIL", "&2. A1", "&3. A2", "&4. A3"}));
  // Items are numbered from kFirstRecentArea, so + 1 is the second item, A1, which is area 2.
  R().Command(reader::command::kFirstRecentArea + 1);
  EXPECT_EQ(R().CurrentArea(), 2u);
  R().Command(reader::command::kFirstRecentArea);
  EXPECT_EQ(R().CurrentArea(), 1u);
  // A4 fills the fifth place. A5 then comes in at the front and A4 is no longer listed, while the
  // other four keep their order.
  for (const char* name : {"A4", "A5"}) {
    dialogs_.pickAnswers.push_back(std::string(name) + " ");
    R().Command(reader::command::kChangeArea);
  }
  // Full: the newest comes first and the oldest goes.
  EXPECT_EQ(view_.recentItems, (std::vector<std::string>{"&1. A5", "&2. NETMAIL", "&3. A1", "&4. A2", "&5. A3"}));
  // The fifth item is A3, the fourth record in the area file. RecentAreas() counts from 0, so the
  // same entry is at index 4.
  R().Command(reader::command::kLastRecentArea);
  EXPECT_EQ(R().CurrentArea(), 4u);
  EXPECT_EQ(R().RecentAreas()[4].area, 4u);
}

class HudsonNavigationTest : public NavigationTest {
 protected:
  // HudsonArea puts its boards in this one directory, so they share this file.
  std::string LastReadFile() const { return home_.Dir() / "hudson/LastRead.Bbs"; }
};

TEST_F(HudsonNavigationTest, AShortLastReadBbsReadsZeroAndIsExtendedByTheFirstMessageShown) {
  netmail_ = FidoArea("NETMAIL", areas::kNetmail);
  const areas::AreaRecord board = HudsonArea("HUDSON5", 5);
  WriteAreas({netmail_, board});
  Fill(netmail_, 1);
  Fill(board, 3);
  // Half the length the reader leaves behind, all zeros. It is written after Fill, so that nothing
  // done while posting can change it before the reader starts.
  testsupport::WriteFileBytes(LastReadFile(), std::string(200, '\0'));
  StartReader();
  dialogs_.pickAnswers.push_back("HUDSON5");
  R().Command(reader::command::kChangeArea);
  EXPECT_EQ(Subject(), "Message 1");
  std::string bytes = testsupport::ReadFileBytes(LastReadFile());
  ASSERT_EQ(bytes.size(), 400u);
  // Each board has two bytes, low byte first, so board 5 is at (5 - 1) * 2 = 8. Showing the first
  // message stores 1 there and brings the file to 400 bytes.
  EXPECT_EQ(bytes.substr(8, 2), std::string("\x01\x00", 2));
  R().Command(reader::command::kNext);
  bytes = testsupport::ReadFileBytes(LastReadFile());
  EXPECT_EQ(bytes.substr(8, 2), std::string("\x02\x00", 2));
  // Bytes 0 to 7 belong to boards 1 to 4, which must keep their values when board 5 is updated.
  EXPECT_EQ(bytes.substr(0, 8), std::string(8, '\0'));
  // Opening the board again starts at the message last read.
  R().Command(reader::command::kFirstRecentArea);
  dialogs_.pickAnswers.push_back("HUDSON5");
  R().Command(reader::command::kChangeArea);
  EXPECT_EQ(Subject(), "Message 2");
}

}  // namespace
}  // namespace readertest

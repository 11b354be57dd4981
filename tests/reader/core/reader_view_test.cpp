// The shown message: header texts, addresses from kludges, attributes, the
// received mark, body lines and their kinds, Hidden Info, character sets, the
// cut of a runaway text, the empty board.
#include "tests/reader/core/reader_fixture.h"

namespace readertest {
namespace {

// Posts messages into an area, starts the reader on them and checks what it shows or gives out:
// header texts, addresses, attributes, body and hidden lines, and the text for file and printer.
// StartWith is the usual path: it writes the area file, posts the messages and only then starts
// the reader, so a message is already on display when it returns. Ini keys therefore have to be
// set before it is called. Some cases take the same steps one by one, for instance to read the
// message files before the start can change them.
class ViewTest : public ReaderTest {
 protected:
  // One netmail area holding `messages`; the reader started on its first.
  std::vector<MessageNumber> StartWith(const std::vector<Msg>& messages, std::int16_t mailType = areas::kNetmail) {
    area_ = FidoArea("NETMAIL", mailType);
    WriteAreas({area_});
    // Collected in the order of `messages`, so a case can go to a message by its stored number
    // without assuming where numbering begins.
    std::vector<MessageNumber> numbers;
    numbers.reserve(messages.size());
    for (const Msg& m : messages) numbers.push_back(Post(area_, m));
    StartReader();
    return numbers;
  }
  // Path and number are joined directly, so Path must end in a slash. A *.MSG base keeps each
  // message in a file of its own, which lets a case compare the bytes of one message.
  std::string MsgFile(MessageNumber n) const { return area_.Path + std::to_string(n) + ".msg"; }
  areas::AreaRecord area_;
};

// The header, the printed message and the clock write a date alike, in the
// settings' style.
TEST_F(ViewTest, TheHeaderAndTheClockWriteDatesInOneStyle) {
  Msg m;
  // Month, day, year: this must come out as 5 March, with the two-digit year read as 1994.
  m.date = "03-05-94";
  m.time = "12:34";
  struct Case {
    const char* setting;
    const char* header;
    const char* clock;  // 7 March 2024
  };
  // In the Classic style the two differ in form: the header gives day/month/year with zeros,
  // 05/03/94, and the clock month-day-year without them, 3-7-2024.
  const Case cases[] = {
      {"DD.MM.YYYY", "05.03.1994", "07.03.2024"},
      {"YYYY-MM-DD", "1994-03-05", "2024-03-07"},
      {"Classic", "05/03/94", "3-7-2024"},
  };
  for (const Case& c : cases) {
    Ini("Main", "DateFormat", c.setting);
    // The same message is posted in every round, so whichever copy the reader opens on shows the
    // same date.
    StartWith({m});
    EXPECT_NE(R().Header().numberAndDate.find(std::string("Date ") + c.header), std::string::npos)
        << c.setting << ": " << R().Header().numberAndDate;
    EXPECT_EQ(R().ClockText({2024, 3, 7, 9, 5, 3}), std::string("Time : 09:05  Date : ") + c.clock);
  }
}

TEST_F(ViewTest, HeaderTextsOfAMessage) {
  Msg m;
  // The leading blanks are dropped for display, and they do not keep the name from matching [Main]
  // Name, hence fromIsUser.
  m.from = "  Jan Smit";
  m.to = "Piet Puk";
  m.subject = "Your point number";
  m.date = "03-05-94";
  m.time = "12:34";
  m.lines = {"\x01INTL 2:280/2 2:280/1", "Hello"};
  Ini("Main", "Name", "Jan Smit");
  Ini("Main", "DateFormat", "Classic");
  const std::string n = std::to_string(StartWith({m}).at(0));
  const reader::HeaderTexts h = R().Header();
  EXPECT_EQ(h.numberAndDate, "[" + n + "]    Date 05/03/94");
  EXPECT_EQ(h.time, "  Time 12:34");
  EXPECT_EQ(h.fromName, "Jan Smit");
  EXPECT_TRUE(h.fromIsUser);
  EXPECT_FALSE(h.toIsUser);
  EXPECT_EQ(h.toName, "Piet Puk");
  EXPECT_EQ(h.subject, "Your point number");
  // No MSGID: the header's address with its point, always.
  EXPECT_EQ(h.fromAddress, "2:280/1.0");
  // A receiver without a point is written without one, unlike the sender above, whose point 0 is
  // shown.
  EXPECT_EQ(h.toAddress, "2:280/2");
  EXPECT_TRUE(h.showToAddress);
  EXPECT_EQ(h.areaCaption, "NETMAIL  [ *.MSG ]    [ NetMail ]");
  EXPECT_EQ(h.messageCount, "1");
  EXPECT_EQ(h.firstNumber, n);
  EXPECT_EQ(h.highestNumber, n);
  EXPECT_FALSE(h.showReplyTo);
  EXPECT_FALSE(h.showFirstReply);
  EXPECT_EQ(h.replyTo, " << 0");  // still measured for placing " >> "
}

TEST_F(ViewTest, EchomailAreasDoNotShowTheToAddress) {
  StartWith({Msg{}}, areas::kEchoMail);
  EXPECT_FALSE(R().Header().showToAddress);
}

TEST_F(ViewTest, AddressesFromMsgidWithDomainAndFmptAndTopt) {
  Msg m;
  // The sender is MSGID plus FMPT: 2:280/1@fidonet loses its domain and gains point 5, giving
  // 2:280/1.5. The receiver is the first address of INTL plus TOPT: 2:280/9 and 3 give 2:280/9.3.
  m.lines = {Kludge("MSGID: 2:280/1@fidonet 1a2b3c4d"), Kludge("FMPT 5"), Kludge("INTL 2:280/9 2:280/1"),
             Kludge("TOPT 3"), "Text"};
  StartWith({m});
  EXPECT_EQ(R().Display().fromAddress, "2:280/1.5");
  EXPECT_EQ(R().Display().toAddress, "2:280/9.3");
  // Everything behind the word MSGID is kept, so the text starts with the colon and still has the
  // domain that the address lost.
  EXPECT_EQ(R().Display().msgid, ": 2:280/1@fidonet 1a2b3c4d");
}

TEST_F(ViewTest, TheSendersOffsetFromUtcStandsBesideTheTime) {
  Msg m;
  m.lines = {Kludge("MSGID: 2:280/1 1a2b3c4d"), Kludge("TZUTC: -0500"), "Text"};
  Msg plain;
  Msg bad;
  // A value that is no offset counts like a missing kludge: the time is shown without a UTC part.
  bad.lines = {Kludge("TZUTC: soon"), "Text"};
  const std::vector<MessageNumber> n = StartWith({m, plain, bad});
  R().GoToNumber(n[0]);
  EXPECT_EQ(R().Header().time, "  Time 12:34 UTC-05:00");
  R().GoToNumber(n[1]);
  EXPECT_EQ(R().Header().time, "  Time 12:34");
  R().GoToNumber(n[2]);
  EXPECT_EQ(R().Header().time, "  Time 12:34");
}

TEST_F(ViewTest, ASenderTheBaseKeepsNoAddressOfIsTakenFromTheOriginLine) {
  Msg m;
  // Empties the address in the header. With no MSGID in the text either, the address in brackets
  // on the origin line is what remains.
  m.orig = {};
  m.lines = {"Text", "--- x", " * Origin: On the moor (2:280/464.7)"};
  StartWith({m}, areas::kEchoMail);
  EXPECT_EQ(R().Display().fromAddress, "2:280/464.7");
}

TEST_F(ViewTest, AMsgidThatIsNoFidoNetAddressKeepsTheHeadersAddress) {
  Msg m;
  m.orig = {2, 280, 1, 0};
  // This id has an '@' but no zone:net/node in front of it, so it gives no address and the one in
  // orig is shown, with its point 0.
  m.lines = {"\x01MSGID: <1234@news.example.org> 5678", "\x01INTL 2:280/2 2:280/1", "Text"};
  StartWith({m});
  EXPECT_EQ(R().Display().fromAddress, "2:280/1.0");
}

TEST_F(ViewTest, FlagsKludgeAndOrdinaryTextThatLooksLikeOne) {
  Msg m;
  // The literal is split because a hex escape takes in all the hex digits that follow: "\x01FLAGS"
  // would begin with the single byte 0x1F instead of Ctrl-A and 'F'.
  m.lines = {"\x01" "FLAGS DIR IMM", "xFLAGS TFS XMA", "Text"};
  StartWith({m});
  const reader::AttributeFlags& a = R().Attributes();
  EXPECT_TRUE(a.direct);
  EXPECT_TRUE(a.immediate);
  EXPECT_FALSE(a.deleteFileSent);  // only Ctrl-A lines are kludges
  EXPECT_FALSE(a.exclusive);
  // The FLAGS line adds to the attributes and does not replace them: unsent is not named there and
  // is still set.
  EXPECT_TRUE(a.unsent);
}

TEST_F(ViewTest, AMessageToTheUserIsMarkedReceivedOnce) {
  Msg toMe;
  toMe.to = "Piet Puk";
  Msg already = toMe;
  already.received = true;
  Msg toOther;
  toOther.to = "Klaas";
  // Lower case and outer blanks are deliberate: the name must still match "Piet Puk".
  Ini("Main", "Name", " piet puk ");
  area_ = FidoArea("NETMAIL", areas::kNetmail);
  WriteAreas({area_});
  const MessageNumber n1 = Post(area_, toMe);
  const MessageNumber n2 = Post(area_, already);
  const MessageNumber n3 = Post(area_, toOther);
  // Read before the start, so that any change the reader makes to these two files shows in the
  // comparison at the end.
  const std::string before2 = testsupport::ReadFileBytes(MsgFile(n2));
  const std::string before3 = testsupport::ReadFileBytes(MsgFile(n3));
  StartReader();
  EXPECT_TRUE(R().Attributes().received);
  EXPECT_TRUE(R().Header().toIsUser);
  EXPECT_EQ(R().Header().attributes.back(), "RCVD ");
  {
    // A base opened separately proves that the mark has reached the file and is not just in the
    // reader's memory.
    auto base = OpenBase(area_);
    base->SeekFirst(n1);
    base->ReadHeader();
    EXPECT_TRUE(base->IsReceived());
  }
  // Taken after the start, since showing the first message has already marked it; from here on its
  // bytes must stay as they are.
  const std::string marked1 = testsupport::ReadFileBytes(MsgFile(n1));
  // Two steps forward and two back show the other messages and then the first one a second time,
  // which is when a repeated marking would happen.
  R().Command(reader::command::kNext);
  R().Command(reader::command::kNext);
  R().Command(reader::command::kPrev);
  R().Command(reader::command::kPrev);
  EXPECT_EQ(Number(), std::to_string(n1));
  EXPECT_TRUE(R().Attributes().received);
  // Already received, or to someone else: never rewritten; the first not again.
  EXPECT_EQ(testsupport::ReadFileBytes(MsgFile(n2)), before2);
  EXPECT_EQ(testsupport::ReadFileBytes(MsgFile(n3)), before3);
  EXPECT_EQ(testsupport::ReadFileBytes(MsgFile(n1)), marked1);
}

TEST_F(ViewTest, NoUserNameMarksNothing) {
  Msg m;
  // With no user name set, an empty receiver would equal it in a plain comparison; that must not
  // count as mail to the user.
  m.to = "";
  StartWith({m});
  EXPECT_FALSE(R().Attributes().received);
}

TEST_F(ViewTest, BodyLinesHaveTheirKindsAndKludgesStayHidden) {
  Msg m;
  // A '>' makes a quote only near the start of the line: in column 5, or behind the initials JS,
  // it does, and in column 8 it does not. The columns between are not pinned down here.
  m.lines = {"\x01MSGID: 2:280/1 1", "Hello,", "    > fifth", "       > eighth", "JS> Quoted", "--- Wrenmoor",
             " * Origin: The moor (2:280/1)", "SEEN-BY: 280/1 2"};
  StartWith({m});
  std::vector<std::pair<std::string, reader::LineKind>> visible;
  for (const auto& line : R().VisibleBody()) visible.emplace_back(line.text, line.kind);
  using K = reader::LineKind;
  const std::vector<std::pair<std::string, reader::LineKind>> expected = {
      {"Hello,", K::Text},       {"    > fifth", K::Quote}, {"       > eighth", K::Text},
      {"JS> Quoted", K::Quote}, {"--- Wrenmoor", K::Text}, {" * Origin: The moor (2:280/1)", K::Text},
      {"SEEN-BY: 280/1 2", K::Text}};
  // The base may end the text with an empty line of its own.
  if (!visible.empty() && visible.back().first.empty()) visible.pop_back();
  EXPECT_EQ(visible, expected);
  // Body() still holds the MSGID line that VisibleBody() left out, so hiding is a matter of the
  // line's kind and not of removal.
  EXPECT_EQ(R().Body().front().kind, K::Kludge);
}

TEST_F(ViewTest, TwentyFiveKludgesKeepNineteenAndTheDialogShowsTen) {
  Msg m;
  m.lines.clear();
  for (int i = 1; i <= 25; ++i) m.lines.push_back("\x01X-KLUDGE-" + std::to_string(i) + ": value");
  m.lines.push_back("Body");
  StartWith({m});
  // Kludges 1 to 19 are kept and 20 to 25 dropped. The dialog then shows the first ten of the kept
  // ones, without their Ctrl-A.
  EXPECT_EQ(R().State().hiddenLines.size(), 19u);
  EXPECT_EQ(R().State().hiddenLines.back(), "\x01X-KLUDGE-19: value");
  R().Command(reader::command::kHiddenInfo);
  ASSERT_EQ(dialogs_.hiddenInfos.size(), 1u);
  const std::vector<std::string>& texts = dialogs_.hiddenInfos[0];
  ASSERT_EQ(texts.size(), 10u);
  EXPECT_EQ(texts[0], "X-KLUDGE-1: value");
  EXPECT_EQ(texts[9], "X-KLUDGE-10: value");
}

TEST_F(ViewTest, HiddenInfoOfAShortMessageLeavesTheRestEmpty) {
  Msg m;
  m.lines = {"\x01PID: Wrenmoor 0.04", "Body"};
  StartWith({m});
  const std::vector<std::string> texts = R().HiddenInfoTexts();
  // The list has ten entries however few kludges there are, so the dialog can fill its rows
  // without checking the size.
  ASSERT_EQ(texts.size(), 10u);
  EXPECT_EQ(texts[0], "PID: Wrenmoor 0.04");
  EXPECT_EQ(texts[1], "");
}

TEST_F(ViewTest, TextIsDecodedWithItsChrsKludgeOrTheDefaultSet) {
  // U+FFFD three times, in UTF-8. The subject bytes AC AE E0 are two stray continuation bytes and
  // a lead byte with nothing behind it, so each turns into one replacement character.
  const std::string r3 = "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD";
  struct Case {
    const char* what;
    const char* configured;  // [Main] Charset, "" = not set
    std::vector<std::string> lines;
    std::string bodyLine;    // the first visible line, UTF-8
    std::string subject;     // the stored subject "\xAC\xAE\xE0" as shown
  };
  const Case cases[] = {
      {"CP866 kludge", "", {"\x01" "CHRS: CP866 2", "\x8F\xE0\xA8\xA2\xA5\xE2"}, "Привет", "мор"},
      {"IBMPC alias", "CP866", {"\x01" "CHRS: IBMPC 2", "M\x81nster"}, "Münster", "¼«α"},
      {"LATIN-1", "", {"\x01" "CHRS: LATIN-1 2", "caf\xE9"}, "café", "¬®à"},
      {"UTF-8", "", {"\x01" "CHRS: UTF-8 4", "\xE2\x82\xAC 5"}, "€ 5", r3},
      {"no kludge: CP437", "", {"M\x81nster"}, "Münster", "¼«α"},
      {"no kludge: configured CP850", "CP850", {"\xD0"}, "ð", "¼«Ó"},
      {"broken UTF-8", "", {"\x01" "CHRS: UTF-8 4", "a\xFF" "b"}, "a\xEF\xBF\xBD" "b", r3},
  };
  for (const Case& c : cases) {
    // The configured set is a fallback only: the IBMPC row sets CP866 here, yet its kludge wins
    // and the byte 81 is read as "ü".
    Ini("Main", "Charset", c.configured);
    Msg m;
    // The same three bytes give "мор" in CP866, "¼«α" in CP437 and "¬®à" in LATIN-1, so a subject
    // decoded in another set than the body would show.
    m.subject = "\xAC\xAE\xE0";
    m.lines = c.lines;
    StartWith({m});
    ASSERT_FALSE(R().VisibleBody().empty()) << c.what;
    EXPECT_EQ(R().VisibleBody()[0].text, c.bodyLine) << c.what;
    EXPECT_EQ(R().Header().subject, c.subject) << c.what;
    reader_->Shutdown();
    reader_.reset();
  }
}

TEST_F(ViewTest, ALongMessageShowsWholeAndARunawayTextIsCutAndSaysSo) {
  Msg faq;
  faq.lines.clear();
  for (int i = 1; i <= 5000; ++i) faq.lines.push_back("line " + std::to_string(i));
  Msg runaway;
  runaway.lines.clear();
  for (std::size_t i = 1; i <= reader::kMaxBodyLines + 50; ++i) runaway.lines.push_back("x" + std::to_string(i));
  area_ = FidoArea("NETMAIL");
  WriteAreas({area_});
  Post(area_, faq);
  Post(area_, runaway);
  StartReader();
  ASSERT_GE(R().Body().size(), 5000u);
  EXPECT_EQ(R().Body()[4999].text, "line 5000");
  EXPECT_LE(R().Body().size(), 5001u);  // the text's last line end leaves an empty line
  EXPECT_NE(R().Body().back().kind, reader::LineKind::Note);
  R().Command(reader::command::kNext);
  // The cut keeps the first kMaxBodyLines lines and adds one Note line that names the limit, so
  // the last line of text is at index kMaxBodyLines - 1.
  ASSERT_EQ(R().Body().size(), reader::kMaxBodyLines + 1);
  EXPECT_EQ(R().Body()[reader::kMaxBodyLines - 1].text, "x" + std::to_string(reader::kMaxBodyLines));
  EXPECT_EQ(R().Body().back().kind, reader::LineKind::Note);
  EXPECT_NE(R().Body().back().text.find(std::to_string(reader::kMaxBodyLines)), std::string::npos);
}

TEST_F(ViewTest, AnEmptyAreaShowsBoardIsEmptyAndNothingWorksOnIt) {
  // Without a mail type FidoArea makes an echomail area, which is why the caption below says
  // EchoMail.
  area_ = FidoArea("NETMAIL");
  WriteAreas({area_});
  StartReader();
  EXPECT_TRUE(R().BoardEmpty());
  EXPECT_EQ(R().Header().fromName, "Board is empty");
  EXPECT_TRUE(R().Body().empty());
  EXPECT_EQ(R().Header().areaCaption, "NETMAIL  [ *.MSG ]    [ EchoMail ]");
  sound_.played.clear();
  R().Command(reader::command::kNext);  // the sound, nothing more
  EXPECT_EQ(sound_.Names(), (std::vector<std::string>{"Next.wav"}));
  R().KeyPressed(reader::Key::Home);
  EXPECT_TRUE(R().BoardEmpty());
  EXPECT_TRUE(boxes_.Shown().empty());
  // Nine commands that need a message, hence the nine boxes below; none of them may get as far as
  // the editor.
  for (const int command : {403, 602, 603, 607, 608, 610, 500, 604, 1023}) R().Command(command);
  ASSERT_EQ(boxes_.Shown().size(), 9u);
  for (const auto& box : boxes_.Shown()) {
    EXPECT_EQ(box.text, "Nothing to do!!!!");
    EXPECT_EQ(box.caption, "Board is empty");
    EXPECT_EQ(box.icon, platform::MessageBoxIcon::Exclamation);
  }
  EXPECT_TRUE(editor_.calls.empty());
  R().Command(reader::command::kNewMessage);  // a new message needs no message
  EXPECT_EQ(editor_.calls, (std::vector<std::string>{"new"}));
  // The editor stores one: going to its number shows it, with fresh counts.
  const MessageNumber stored = Post(area_, Msg{});
  // Post goes around the reader, which still takes the area for empty. Going to the number has to
  // count anew, or the message could not be reached.
  R().GoToNumber(stored);
  EXPECT_FALSE(R().BoardEmpty());
  EXPECT_EQ(Number(), std::to_string(stored));
  EXPECT_EQ(R().Header().messageCount, "1");
}

TEST_F(ViewTest, WriteToFileAndPrintGiveTheMessageAsText) {
  Msg m;
  m.subject = "Weather";
  m.lines = {"\x01PID: x", "Rain."};
  StartWith({m});
  dialogs_.saveName = home_.Dir() / "out.txt";
  R().Command(reader::command::kWriteToFile);
  const std::string text = testsupport::ReadFileBytes(*dialogs_.saveName);
  EXPECT_NE(text.find("Subject : Weather\n"), std::string::npos);
  // The line ends on both sides show that the text stands on a line of its own.
  EXPECT_NE(text.find("\nRain.\n"), std::string::npos);
  EXPECT_EQ(text.find("PID"), std::string::npos);
  R().Command(reader::command::kPrint);
  ASSERT_EQ(dialogs_.printed.size(), 1u);
  EXPECT_EQ(dialogs_.printed[0].first, "Wrenmoor 0.04 - Weather");
  // The folder does not exist, so the file cannot be created. The write and the print before it
  // succeeded without a box, so exactly one is expected.
  dialogs_.saveName = home_.Dir() / "no/such/dir/out.txt";
  R().Command(reader::command::kWriteToFile);
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].caption, "Write To File");
}

}  // namespace
}  // namespace readertest

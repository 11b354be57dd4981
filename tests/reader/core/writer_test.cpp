// The writing commands end to end on real *.MSG areas: what each command puts
// into the editor, what is stored, and what happens afterwards (the reply
// linked, the changed message's original deleted, the typed text kept in the
// open editor after a cancel that could not save); the forward and its
// addressee check.
#include <filesystem>

#include "tests/reader/core/writer_fixture.h"

namespace readertest {
namespace {

using reader::EditField;
using reader::EditorSession;
using platform::MessageBoxAnswer;
namespace id = reader::editor_id;

class WritingCommandsTest : public WriterTest {
 protected:
  // NETMAIL (one message to the user), WREN.TALK (three, the second with a
  // MSGID and a tear line and origin), FIDO.LOCAL (empty).
  void Areas() {
    Ini("Main", "Name", "Robin Wren");
    // @Tname becomes the name of the person replied to, so an answer to Jan Smit opens with "Hello
    // Jan Smit!".
    Ini("replytxt", "Reply", "Hello @Tname!");
    netmail_ = FidoArea("NETMAIL", areas::kNetmail);
    netmail_.Aka = "2:280/464.7";
    echo_ = FidoArea("WREN.TALK");
    echo_.Aka = "2:280/464.7";
    echo_.OriginLine = "A wren's nest";
    // The order matters: NETMAIL is written first and so is area one, which is where a netmail
    // reply goes.
    WriteAreas({netmail_, echo_});
    Msg toUser;
    toUser.to = "Robin Wren";
    toUser.kind = msgbase::kMailNet;
    Post(netmail_, toUser);
    // The three fillers make the quoted message the fourth, so tests find it at index 3 and count
    // four messages before anything is stored.
    echoNumbers_ = Fill(echo_, 3);
    Msg quoted;
    quoted.subject = "Nesting boxes";
    quoted.lines = {Kludge("MSGID: 2:280/1 1a2b3c4d"), Kludge("PID: Test 1"), "Hello all,", "Boxes are up.",
                    "--- Test 1", " * Origin: Somewhere (2:280/1)"};
    quotedNumber_ = Post(echo_, quoted);
  }

  // Starts the reader and shows the quoted message in WREN.TALK.
  void ShowQuoted() {
    StartWriter();
    // The answer must be waiting before the command runs, since the command asks for the area at
    // once. It includes a trailing blank.
    dialogs_.pickAnswers.emplace_back("WREN.TALK ");
    R().Command(reader::command::kChangeArea);
    R().GoToNumber(quotedNumber_);
    // A failed ASSERT leaves just this helper, and the calling test would still go on.
    ASSERT_EQ(Subject(), "Nesting boxes");
  }

  // "Save it First??" answered Yes without an addressee stores nothing, and the
  // typed text stays in the open editor: the user names the addressee and saves.
  // True when the stored message holds the typed line.
  bool CancelWithoutANameThenSave(int command) {
    const std::size_t before = Messages(echo_).size();
    std::string kept;
    window_.scripts.push_back([](EditorSession& s) {
      s.Edit(EditField::Body, "Typed and kept");
      s.Edit(EditField::ToName, "");
      s.Cancel();
    });
    window_.scripts.push_back([&kept](EditorSession& s) {
      kept = s.Text(EditField::Body);
      s.Edit(EditField::ToName, "Jan Smit");
      s.Save();
    });
    if (command == reader::command::kChangeMessage) boxes_.Answer(MessageBoxAnswer::Yes);  // not by you: continue
    boxes_.Answer(MessageBoxAnswer::Yes);  // "Save it First??"
    R().Command(command);

    EXPECT_EQ(window_.opened.size(), 1u);  // one window, never reopened empty
    EXPECT_EQ(kept, "Typed and kept");
    const std::vector<std::string> texts = BoxTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Message is Changed!!\r\nSave it First??"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(),
                        "You Have to fill in the name where to send to\r\nMessage will not be saved"),
              texts.end());
    EXPECT_FALSE(R().EditorOpen());
    const std::vector<Stored> all = Messages(echo_);
    EXPECT_EQ(all.size(), command == reader::command::kReply ? before + 1 : before);
    return !all.empty() && all.back().Has("Typed and kept");
  }

  areas::AreaRecord netmail_, echo_;
  std::vector<MessageNumber> echoNumbers_;
  MessageNumber quotedNumber_ = 0;
};

TEST_F(WritingCommandsTest, NewMessageStartsFromTheUserAndStoresWhatWasTyped) {
  Areas();
  ShowQuoted();
  window_.scripts.push_back(TypeAndSave("Jan Smit", "First line\nSecond line"));
  R().Command(reader::command::kNewMessage);

  ASSERT_EQ(window_.opened.size(), 1u);
  const EditorSnapshot& e = window_.opened[0];
  EXPECT_EQ(e.from, "Robin Wren");
  EXPECT_EQ(e.fromAddress, "2:280/464.7");
  // In an echo the usual addressee is proposed, and the cursor starts there.
  EXPECT_EQ(e.to, "All");
  EXPECT_EQ(e.start.field, EditField::ToName);
  EXPECT_EQ(e.body, "");
  EXPECT_EQ(e.messageNumber, std::to_string(quotedNumber_ + 1));
  EXPECT_EQ(e.areaName, "WREN.TALK");
  EXPECT_EQ(e.origin, "Origin : A wren's nest");
  // An echomail editor has no netmail boxes; Loc starts set, Pvt does not.
  EXPECT_EQ(e.boxes, (std::vector<int>{id::kPvt, id::kLoc, id::kRcv, id::kSnt}));
  EXPECT_EQ(e.checked, (std::vector<int>{id::kLoc}));

  const std::vector<Stored> all = Messages(echo_);
  ASSERT_EQ(all.size(), 5u);
  const Stored& m = all.back();
  EXPECT_EQ(m.from, "Robin Wren");
  EXPECT_EQ(m.to, "Jan Smit");
  EXPECT_EQ(m.number, quotedNumber_ + 1);
  EXPECT_TRUE(m.Has("First line"));
  EXPECT_TRUE(m.Has("Second line"));
  EXPECT_TRUE(m.HasPrefix(" * Origin: A wren's nest (2:280/464.7)"));
  EXPECT_FALSE(m.isPrivate);
  // The clock stood still while the editor ran; the area is open again and
  // the message shown before is shown again.
  EXPECT_EQ(clockPort_.calls, (std::vector<std::string>{"stop", "start"}));
  EXPECT_FALSE(R().EditorOpen());
  EXPECT_EQ(Subject(), "Nesting boxes");
  EXPECT_EQ(R().Display().messageCount, "5");
  EXPECT_TRUE(UnexpectedBoxes().empty()) << ::testing::PrintToString(UnexpectedBoxes());
}

// The user's own message is not new mail to them: a last-read mark at the
// area's highest message moves on to it (the area does not turn "(NEW)"); the
// message shown before is still the one shown. A mark further back stays.
TEST_F(WritingCommandsTest, AnOwnMessageMovesALastReadMarkThatStoodAtTheEnd) {
  Areas();
  ShowQuoted();  // the highest message of WREN.TALK: read to the end
  window_.scripts.push_back(TypeAndSave("Jan Smit", "A line"));
  R().Command(reader::command::kNewMessage);
  const MessageNumber mine = Messages(echo_).back().number;
  EXPECT_EQ(LastRead(echo_), mine);
  EXPECT_EQ(Subject(), "Nesting boxes");
  // A netmail reply lands in NETMAIL, another area, whose one message the
  // reader showed at start: its mark moves on too.
  window_.scripts.push_back([](EditorSession& s) { s.Save(); });
  R().Command(reader::command::kNetmailReply);
  ASSERT_EQ(Messages(netmail_).size(), 2u);
  EXPECT_EQ(LastRead(netmail_), Messages(netmail_).back().number);

  R().GoToNumber(echoNumbers_[0]);  // read back to the first: the mark is not at the end
  window_.scripts.push_back(TypeAndSave("Jan Smit", "Another line"));
  R().Command(reader::command::kNewMessage);
  EXPECT_EQ(LastRead(echo_), echoNumbers_[0]);
}

// Every saved message carries the writer's offset from UTC, unless [Main]
// TzUtc says No.
TEST_F(WritingCommandsTest, ASavedMessageCarriesTheWritersTimeZone) {
  Areas();
  ShowQuoted();
  window_.scripts.push_back(TypeAndSave("Jan Smit", "A line"));
  R().Command(reader::command::kNewMessage);
  // The fixture gives an offset of 60 minutes, which is written as hours and minutes, 0100, with
  // no plus sign.
  EXPECT_TRUE(Messages(echo_).back().Has("\x01TZUTC: 0100"));
}

TEST_F(WritingCommandsTest, TzUtcNoLeavesTheTimeZoneOut) {
  Areas();
  // The value has blanks around it and small letters, and must still count as No.
  Ini("Main", "TzUtc", " no ");
  ShowQuoted();
  window_.scripts.push_back(TypeAndSave("Jan Smit", "A line"));
  R().Command(reader::command::kNewMessage);
  // The message is copied because the vector it comes from is gone at the end of this statement.
  const Stored m = Messages(echo_).back();
  // This shows that the right message was stored; without it the missing kludge below would prove
  // little.
  EXPECT_TRUE(m.Has("A line"));
  EXPECT_FALSE(m.HasPrefix("\x01TZUTC"));
}

TEST_F(WritingCommandsTest, ReplyQuotesTheTextAndLinksTheAnsweredMessage) {
  Areas();
  ShowQuoted();
  window_.scripts.push_back([](EditorSession& s) {
    s.Edit(EditField::Body, s.Text(EditField::Body) + "Mine too.\n");
    s.Save();
  });
  R().Command(reader::command::kReply);

  ASSERT_EQ(window_.opened.size(), 1u);
  const EditorSnapshot& e = window_.opened[0];
  EXPECT_EQ(e.from, "Robin Wren");
  EXPECT_EQ(e.to, "Jan Smit");
  EXPECT_EQ(e.subject, "Nesting boxes");
  EXPECT_EQ(e.toAddress, "2:280/1");
  EXPECT_EQ(e.fromAddress, "2:280/464.7");
  // The greeting, then every line quoted except the kludges.
  EXPECT_EQ(e.body.substr(0, e.body.find("> Hello all,")), "Hello Jan Smit!\n");
  EXPECT_NE(e.body.find("> Boxes are up.\n"), std::string::npos);
  EXPECT_EQ(e.body.find("@MSGID"), std::string::npos);
  EXPECT_EQ(e.body.find('\x01'), std::string::npos);
  // The answered message's tear line and origin are not the reply's own.
  EXPECT_EQ(e.body.find("---"), std::string::npos) << e.body;
  EXPECT_EQ(e.body.find("Origin"), std::string::npos) << e.body;
  EXPECT_EQ(e.start.field, EditField::Body);
  EXPECT_TRUE(e.start.atEnd);  // the cursor starts below the greeting and the quote

  const std::vector<Stored> all = Messages(echo_);
  ASSERT_EQ(all.size(), 5u);
  const Stored& reply = all.back();
  EXPECT_EQ(reply.replyTo, quotedNumber_);
  EXPECT_TRUE(reply.Has("\x01REPLY: 2:280/1 1a2b3c4d"));
  EXPECT_EQ(all[3].number, quotedNumber_);
  EXPECT_EQ(all[3].firstReply, reply.number);
  // The answered message is shown again, with its new link.
  EXPECT_EQ(Number(), std::to_string(quotedNumber_));
  EXPECT_EQ(R().Display().firstReply, std::to_string(reply.number));
}

// [Replytxt] Initials=Yes quotes in the FidoNet custom of the author's
// initials; a long line typed into the reply is stored wrapped at 79.
TEST_F(WritingCommandsTest, ReplyQuotesWithTheAuthorsInitialsAndWrapsTypedLines) {
  Areas();
  Ini("Replytxt", "Initials", "Yes");
  ShowQuoted();
  std::string typed;
  for (int i = 0; i < 12; ++i) typed += "wrenlet ";  // 96 characters
  window_.scripts.push_back([typed](EditorSession& s) {
    s.Edit(EditField::Body, s.Text(EditField::Body) + typed + "\n");
    s.Save();
  });
  R().Command(reader::command::kReply);
  ASSERT_EQ(window_.opened.size(), 1u);
  const std::string& body = window_.opened[0].body;
  EXPECT_NE(body.find("\n JS> Hello all,\n JS> Boxes are up.\n"), std::string::npos) << body;
  EXPECT_EQ(body.substr(body.size() - 2), "\n\n");  // an empty line between the quote and the reply
  const Stored reply = Messages(echo_).back();
  EXPECT_TRUE(reply.Has(" JS> Boxes are up."));
  EXPECT_TRUE(reply.Has(typed.substr(0, 79 - 7) + "wrenlet")) << ::testing::PrintToString(reply.lines);
  EXPECT_TRUE(reply.Has("wrenlet wrenlet "));
}

TEST_F(WritingCommandsTest, ReplyWithHiddenInfoQuotesTheKludgesWithAnAt) {
  Areas();
  ShowQuoted();
  // No script is queued, so the fixture's editor cancels at once, which is enough to see the text
  // it opened with.
  R().Command(reader::command::kReplyHidden);
  ASSERT_EQ(window_.opened.size(), 1u);
  const std::string& body = window_.opened[0].body;
  // The Ctrl-A in front of a kludge becomes a visible @ in the quote.
  EXPECT_NE(body.find("> @MSGID: 2:280/1 1a2b3c4d\n"), std::string::npos) << body;
  EXPECT_NE(body.find("> @PID: Test 1\n"), std::string::npos);
  EXPECT_NE(body.find("> Hello all,\n"), std::string::npos);
  // Cancelled unchanged: nothing stored, nothing asked.
  EXPECT_EQ(Messages(echo_).size(), 4u);
  EXPECT_TRUE(boxes_.Shown().empty());
}

TEST_F(WritingCommandsTest, NetmailReplyGoesToAreaOneUnlinked) {
  Areas();
  ShowQuoted();
  window_.scripts.push_back([](EditorSession& s) {
    s.Edit(EditField::ToAddress, "2:280/1");
    s.Save();
  });
  R().Command(reader::command::kNetmailReply);

  ASSERT_EQ(window_.opened.size(), 1u);
  const EditorSnapshot& e = window_.opened[0];
  EXPECT_EQ(e.areaName, "NETMAIL");
  EXPECT_EQ(e.fromAddress, "2:280/464.7");
  EXPECT_EQ(e.to, "Jan Smit");
  // Searching backwards from position 0 matches only at the very start. The line about the area
  // must therefore come first, with the quote right behind it and no greeting from the settings.
  EXPECT_EQ(e.body.rfind("Replying to a message written in area : WREN.TALK\n> Hello all,\n", 0), 0u) << e.body;
  EXPECT_EQ(e.boxes.size(), 12u);  // the netmail boxes are there

  const std::vector<Stored> net = Messages(netmail_);
  ASSERT_EQ(net.size(), 2u);
  EXPECT_EQ(net[1].to, "Jan Smit");
  // A message number has a meaning only within its own area, so no number is stored. The REPLY
  // kludge below still names the answered message.
  EXPECT_EQ(net[1].replyTo, 0);
  // INTL has the destination typed by the script first and the sender's address second.
  EXPECT_TRUE(net[1].HasPrefix("\x01INTL 2:280/1 2:280/464"));
  EXPECT_TRUE(net[1].Has("\x01REPLY: 2:280/1 1a2b3c4d"));
  // The answered message is not linked, and stays shown.
  EXPECT_EQ(Messages(echo_)[3].firstReply, 0);
  EXPECT_EQ(Subject(), "Nesting boxes");
}

// A netmail addressee that is not an address is refused at Save, naming the
// field; the editor keeps the text and nothing is stored until it is one. The
// zone, or zone and net, left out are the sender's.
TEST_F(WritingCommandsTest, ANetmailToAddressThatIsNotOneIsRefusedAndNothingIsStored) {
  struct Case {
    const char* typed;
    std::optional<msgbase::MessageAddress> stored;  // nothing: refused
  };
  const Case cases[] = {
      {"2:280/abc", std::nullopt},   {"2:28o/464 7", std::nullopt}, {"2:280/70000", std::nullopt},
      {"2:280/", std::nullopt},      {"", std::nullopt},            {"0:280/1", std::nullopt},
      {"2:280/1.", std::nullopt},    {"2:280/1 x", std::nullopt},   {"2:280/1@", std::nullopt},
      {"1:105/42.3", msgbase::MessageAddress{1, 105, 42, 3}},       {" 2:280/5 ", msgbase::MessageAddress{2, 280, 5, 0}},
      {"2:280/5@fidonet", msgbase::MessageAddress{2, 280, 5, 0}}, {"105/42", msgbase::MessageAddress{2, 105, 42, 0}},
      {"5.1", msgbase::MessageAddress{2, 280, 5, 1}},
  };
  Areas();
  ShowQuoted();
  std::size_t stored = 1;  // the netmail area's message to the user
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    boxes_.Clear();
    window_.scripts.push_back([&](EditorSession& s) {
      s.Edit(EditField::ToAddress, c.typed);
      s.Save();
      EXPECT_EQ(s.Closed(), c.stored.has_value());
      EXPECT_EQ(s.Text(EditField::ToAddress), c.typed);
      if (!s.Closed()) s.Cancel();
    });
    R().Command(reader::command::kNetmailReply);  // Cancel's "Save it First??" gets No
    const std::vector<Stored> net = Messages(netmail_);
    if (c.stored) {
      ++stored;
      ASSERT_EQ(net.size(), stored);
      EXPECT_EQ(net.back().dest, *c.stored);
      EXPECT_EQ(net.back().orig, (msgbase::MessageAddress{2, 280, 464, 7}));
    } else {
      EXPECT_EQ(net.size(), stored);
      ASSERT_FALSE(boxes_.Shown().empty());
      const std::string& box = boxes_.Shown()[0].text;
      EXPECT_EQ(box.rfind("To address ", 0), 0u) << box;
      EXPECT_NE(box.find(std::string(c.typed).empty() ? "is empty" : "is not a FidoNet address"), std::string::npos) << box;
    }
  }
}

TEST_F(WritingCommandsTest, AFromAddressThatIsNotOneIsRefusedAndNothingIsStored) {
  Areas();
  ShowQuoted();
  window_.scripts.push_back([](EditorSession& s) {
    s.Edit(EditField::ToName, "Jan Smit");
    s.Edit(EditField::FromAddress, "2:280/464 7");
    s.Save();
    EXPECT_FALSE(s.Closed());
    EXPECT_EQ(s.Text(EditField::FromAddress), "2:280/464 7");
    s.Edit(EditField::FromAddress, "2:280/464.8");
    s.Save();
  });
  R().Command(reader::command::kNewMessage);
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].text,
            "From address \"2:280/464 7\" is not a FidoNet address (zone:net/node.point, for example 2:280/464.7)."
            "\r\nCorrect it, then save again.");
  const std::vector<Stored> all = Messages(echo_);
  ASSERT_EQ(all.size(), 5u);  // stored once, after the fix
  EXPECT_TRUE(all.back().HasPrefix("\x01MSGID: 2:280/464.8 "));
  EXPECT_TRUE(all.back().HasPrefix(" * Origin: A wren's nest (2:280/464.8)"));
}

// A target area whose Aka is not an address (written by hand or by an older
// program) stops the forward before anything is stored.
TEST_F(WritingCommandsTest, ForwardIntoAnAreaWithABadAkaStoresNothing) {
  Areas();
  netmail_.Aka = "2:28o/464";
  WriteAreas({netmail_, echo_});
  ShowQuoted();
  boxes_.Answer(MessageBoxAnswer::Yes);
  dialogs_.pickAnswers.emplace_back("NETMAIL ");
  forward_.attempts = {{"Jan Smit", "2:280/1"}};
  R().Command(reader::command::kForward);
  ASSERT_EQ(boxes_.Shown().size(), 2u);
  EXPECT_EQ(boxes_.Shown()[1].text.rfind("The Aka of area NETMAIL \"2:28o/464\" is not a FidoNet address", 0), 0u)
      << boxes_.Shown()[1].text;
  EXPECT_EQ(Messages(netmail_).size(), 1u);
  EXPECT_EQ(Messages(echo_).size(), 4u);
}

TEST_F(WritingCommandsTest, ChangingSomeoneElsesMessageAsksFirst) {
  Areas();
  ShowQuoted();
  boxes_.Answer(MessageBoxAnswer::No);
  R().Command(reader::command::kChangeMessage);
  ASSERT_EQ(BoxTexts(), (std::vector<std::string>{"Message was not written by You\r\nContinue anyway ???"}));
  EXPECT_EQ(boxes_.Shown()[0].caption, "Not By You");
  EXPECT_TRUE(window_.opened.empty());
  // No ends the command before the clock is stopped, so there is nothing to start again.
  EXPECT_TRUE(clockPort_.calls.empty());
}

TEST_F(WritingCommandsTest, ChangeStoresTheNewTextAndDeletesTheOriginal) {
  Areas();
  ShowQuoted();
  // This answers the question about a message the user did not write; without an answer the editor
  // would not open.
  boxes_.Answer(MessageBoxAnswer::Yes);
  window_.scripts.push_back([](EditorSession& s) {
    s.Edit(EditField::Body, "Hello all,\nBoxes are up and occupied.\n");
    s.Save();
  });
  R().Command(reader::command::kChangeMessage);

  ASSERT_EQ(window_.opened.size(), 1u);
  const EditorSnapshot& e = window_.opened[0];
  // The text as written: no kludges, tear line or origin (saving adds them again).
  EXPECT_EQ(e.body, "Hello all,\nBoxes are up.\n");
  EXPECT_EQ(e.from, "Jan Smit");
  EXPECT_EQ(e.subject, "Nesting boxes");

  const std::vector<Stored> all = Messages(echo_);
  ASSERT_EQ(all.size(), 4u);  // one stored, one deleted
  // The changed text is stored as a new message with another number, and the one with the old
  // number is gone.
  EXPECT_TRUE(std::none_of(all.begin(), all.end(), [&](const Stored& m) { return m.number == quotedNumber_; }));
  EXPECT_TRUE(all.back().Has("Boxes are up and occupied."));
  // Changing a message leaves its writer's name in place, although the user is Robin Wren.
  EXPECT_EQ(all.back().from, "Jan Smit");
}

TEST_F(WritingCommandsTest, ChangeAfterTheOriginalWentDeletesNoOtherMessage) {
  Areas();
  ShowQuoted();
  boxes_.Answer(MessageBoxAnswer::Yes);
  const MessageNumber shown = quotedNumber_;
  const areas::AreaRecord echo = echo_;
  window_.scripts.push_back([&, shown, echo](EditorSession& s) {
    // Another program deletes the original while the editor is open.
    auto base = OpenBase(echo);
    base->SeekFirst(shown);
    // If this fails, only the script ends; the fixture's editor then cancels and the checks below
    // fail as well.
    ASSERT_EQ(base->DeleteMessage(), 0);
    EXPECT_EQ(base->CloseBase(), 0);
    s.Edit(EditField::Body, "Changed\n");
    s.Save();
  });
  R().Command(reader::command::kChangeMessage);
  const std::vector<Stored> all = Messages(echo_);
  // Three old ones and the changed one: the message after the original survives.
  ASSERT_EQ(all.size(), 4u);
  EXPECT_TRUE(all.back().Has("Changed"));
}

TEST_F(WritingCommandsTest, YesWithoutANameKeepsTheTypedTextOfAReply) {
  Areas();
  ShowQuoted();
  EXPECT_TRUE(CancelWithoutANameThenSave(reader::command::kReply));
}

TEST_F(WritingCommandsTest, YesWithoutANameKeepsTheTypedTextOfAChange) {
  Areas();
  ShowQuoted();
  EXPECT_TRUE(CancelWithoutANameThenSave(reader::command::kChangeMessage));
}

TEST_F(WritingCommandsTest, TheAnsweredMessagesCharacterSetIsKept) {
  Areas();
  Msg russian;
  russian.from = "Ivan";
  russian.subject = "Boloto";
  russian.lines = {Kludge("CHRS: CP866 2"), "\x8f\xe0\xa8\xa2\xa5\xe2"};  // "Привет" in CP866
  const MessageNumber n = Post(echo_, russian);
  // These are the steps of ShowQuoted done by hand, because that helper would end on the quoted
  // message instead of this one.
  StartWriter();
  dialogs_.pickAnswers.emplace_back("WREN.TALK ");
  R().Command(reader::command::kChangeArea);
  R().GoToNumber(n);
  window_.scripts.push_back([](EditorSession& s) {
    // The session takes and gives its text in UTF-8, whatever set the message is stored in.
    s.Edit(EditField::Body, "\xd0\x94\xd0\xb0!\n");  // "Да!"
    s.Save();
  });
  R().Command(reader::command::kReply);
  ASSERT_EQ(window_.opened.size(), 1u);
  // The quote has been decoded from CP866: these bytes are the same word in UTF-8.
  EXPECT_NE(window_.opened[0].body.find("> \xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"), std::string::npos);
  const Stored reply = Messages(echo_).back();
  // The two letters become the single bytes \x84 and \xa0, and the kludge checked next names the
  // set needed to read them.
  EXPECT_TRUE(reply.Has("\x84\xa0!"));  // stored in CP866
  EXPECT_TRUE(reply.HasPrefix("\x01" "CHRS: CP866"));
}

TEST_F(WritingCommandsTest, ACharacterTheSetCannotHoldIsNamedAndNothingIsStored) {
  Areas();
  ShowQuoted();
  window_.scripts.push_back([](EditorSession& s) {
    s.Edit(EditField::ToName, "Jan Smit");
    s.Edit(EditField::Body, "Line one\nCosts 5 \xe2\x82\xac\n");  // the euro sign: not in CP437
    s.Save();
    // The refused save must leave the session open, so that the text can be corrected and saved in
    // the same run.
    EXPECT_FALSE(s.Closed());
    s.Edit(EditField::Body, "Line one\nCosts 5 EUR\n");
    s.Save();
  });
  R().Command(reader::command::kNewMessage);
  // One box for two saves: the second one went through without a question.
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  const std::string& text = boxes_.Shown()[0].text;
  EXPECT_NE(text.find("\xe2\x82\xac"), std::string::npos) << text;
  EXPECT_NE(text.find("U+20AC"), std::string::npos) << text;
  // Lines are counted from 1, and the euro sign stands in the second.
  EXPECT_NE(text.find("line 2"), std::string::npos) << text;
  const std::vector<Stored> all = Messages(echo_);
  ASSERT_EQ(all.size(), 5u);  // stored once, after the fix
  EXPECT_TRUE(all.back().Has("Costs 5 EUR"));
}

TEST_F(WritingCommandsTest, AFailedStoreKeepsTheEditorOpen) {
  Areas();
  ShowQuoted();
  const std::string dir = echo_.Path;
  // The separator at the end of the path is dropped first, so the new name lies beside the
  // directory and not inside it.
  const std::string away = dir.substr(0, dir.size() - 1) + ".away";
  window_.scripts.push_back([&](EditorSession& s) {
    // The area's directory goes away under the editor, and comes back.
    std::filesystem::rename(dir, away);
    s.Edit(EditField::ToName, "Jan Smit");
    s.Edit(EditField::Body, "Kept");
    s.Save();
    // A save that fails must not close the session, or the typed text would be lost.
    EXPECT_FALSE(s.Closed());
    std::filesystem::rename(away, dir);
    // Nothing is typed again before this second save, so the stored "Kept" shows that the session
    // held on to its text.
    s.Save();
    EXPECT_TRUE(s.Closed());
  });
  R().Command(reader::command::kNewMessage);
  ASSERT_FALSE(boxes_.Shown().empty());
  EXPECT_EQ(boxes_.Shown()[0].text.rfind("Unable to save message ", 0), 0u) << boxes_.Shown()[0].text;
  EXPECT_TRUE(Messages(echo_).back().Has("Kept"));
}

// The origin line chosen in the editor stays with its area for the rest of
// the run, even when that message was not saved.
TEST_F(WritingCommandsTest, AnOriginChosenInTheEditorStaysWithTheArea) {
  Ini("WRMR Writer Section", "Origin1", "From the moor");
  Areas();
  ShowQuoted();
  // Choice 1 picks the text set as Origin1 above.
  origin_.answer = reader::OriginChoice{1};
  window_.scripts.push_back([](EditorSession& s) {
    s.ChooseOrigin();
    // The session is cancelled, so the origin seen in the next run cannot have come from a saved
    // message.
    s.Cancel();
  });
  R().Command(reader::command::kNewMessage);
  window_.scripts.push_back(TypeAndSave("Jan Smit", "A line"));
  R().Command(reader::command::kNewMessage);
  ASSERT_EQ(window_.opened.size(), 2u);
  EXPECT_EQ(window_.opened[0].origin, "Origin : A wren's nest");
  EXPECT_EQ(window_.opened[1].origin, "Origin : From the moor");
  EXPECT_TRUE(Messages(echo_).back().HasPrefix(" * Origin: From the moor (2:280/464.7)"));
  // Another area keeps its own line.
  window_.scripts.push_back([](EditorSession& s) { s.Cancel(); });
  // The netmail reply opens in NETMAIL, for which Areas() sets no origin line, so the line chosen
  // for WREN.TALK must not appear there.
  R().Command(reader::command::kNetmailReply);
  ASSERT_EQ(window_.opened.size(), 3u);
  EXPECT_EQ(window_.opened[2].origin, "Origin : ");
}

TEST_F(WritingCommandsTest, TheProgramEndsWhenTheClockCannotBeStartedAgain) {
  Areas();
  ShowQuoted();
  // RestartClock then returns false once the editor has closed, and the command must end in a
  // ProgramExit instead of returning.
  clockPort_.canStart = false;
  try {
    R().Command(reader::command::kNewMessage);
    // Reached only if the command returns normally; without this line the test would pass with no
    // exception thrown.
    ADD_FAILURE() << "the program went on";
  } catch (const platform::ProgramExit& e) {
    EXPECT_EQ(e.exitCode, 1);
  }
}

// --- Forward ---------------------------------------------------------------------------------

TEST(ForwardCheck, NameAndAkaCharacters) {
  struct Case {
    const char* name;
    const char* aka;
    bool akaAsked;
    std::optional<std::string> problem;
  };
  const Case cases[] = {
      {"Jan Smit", "2:280/1.5", true, std::nullopt},
      {"Jan Smit", "2:280/1", true, std::nullopt},
      {"Jan Smit", " 2:280/1.5 ", true, std::nullopt},  // blanks around it are no part of it
      {"Jan Smit", "2:280/1@fidonet", true, std::nullopt},
      {"Jan Smit", "2:280/abc", true, "Aka \"2:280/abc\" is not a FidoNet address (zone:net/node.point, for example 2:280/464.7)."},
      {"Jan Smit", "2:28o/464 7", true, "Aka \"2:28o/464 7\" is not a FidoNet address (zone:net/node.point, for example 2:280/464.7)."},
      {"Jan Smit", "280/1", true, "Aka \"280/1\" is not a FidoNet address (zone:net/node.point, for example 2:280/464.7)."},
      {"Jan\tSmit", "2:280/1", true, "Invalid character in name"},
      {"Jos\xc3\xa9", "2:280/1", true, std::nullopt},  // letters outside ASCII are names too
      {"", "2:280/1", true, "Fill in the name to forward the message to"},
      {"Jan", "2:280", true, "Aka \"2:280\" is not a FidoNet address (zone:net/node.point, for example 2:280/464.7)."},
      {"Jan", "", true, "Aka is empty: fill in a FidoNet address (zone:net/node.point, for example 2:280/464.7)."},
      // Into an echo or a local area no Aka is asked, so none is checked.
      {"All", "", false, std::nullopt},
      {"", "", false, "Fill in the name to forward the message to"},
      {"Jan\tSmit", "", false, "Invalid character in name"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reader::ForwardAddresseeProblem({c.name, c.aka}, c.akaAsked), c.problem) << c.name << " / " << c.aka;
  }
}

TEST_F(WritingCommandsTest, ForwardChecksTheAddresseeAndStoresTheForwardedText) {
  Ini("Forward", "Line1", "Forwarded from @Aname @Astyl");
  Ini("Forward", "Line2", "Originally to @Tname");
  Areas();
  ShowQuoted();
  boxes_.Answer(MessageBoxAnswer::Yes);  // to another area: netmail
  dialogs_.pickAnswers.emplace_back("NETMAIL ");
  forward_.attempts = {{"Jan", "2:280/abc"}, {"jan smit", "2:280/1.5"}};
  R().Command(reader::command::kForward);

  ASSERT_EQ(boxes_.Shown().size(), 2u);
  EXPECT_EQ(boxes_.Shown()[0].text, "Forward to another area ???\r\nWrenmoor");
  EXPECT_EQ(boxes_.Shown()[0].caption, "Question");
  EXPECT_EQ(boxes_.Shown()[1].text,
            "Aka \"2:280/abc\" is not a FidoNet address (zone:net/node.point, for example 2:280/464.7).");
  EXPECT_EQ(boxes_.Shown()[1].caption, "Data error");
  EXPECT_EQ(forward_.akaAsked, std::vector<bool>{true});
  const std::vector<Stored> all = Messages(netmail_);
  ASSERT_EQ(all.size(), 2u);
  const Stored& f = all.back();
  EXPECT_EQ(f.to, "Jan Smit");
  EXPECT_EQ(f.from, "Robin Wren");
  EXPECT_EQ(f.subject, "Nesting boxes");
  EXPECT_EQ(f.dest.point, 5);
  EXPECT_TRUE(f.Has("Forwarded from WREN.TALK [FIDO]"));
  // The forwarded message was to All, whoever the forward goes to.
  EXPECT_TRUE(f.Has("Originally to All")) << ::testing::PrintToString(f.lines);
  EXPECT_TRUE(f.Has("Boxes are up."));
  EXPECT_FALSE(f.Has("\x01PID: Test 1"));
  // Its tear line and origin are not the forward's own; the forward has its own.
  EXPECT_FALSE(f.Has("--- Test 1"));
  EXPECT_FALSE(f.Has(" * Origin: Somewhere (2:280/1)"));
  EXPECT_TRUE(f.isPrivate);
  EXPECT_EQ(Subject(), "Nesting boxes");
}

TEST_F(WritingCommandsTest, ForwardIntoAnEchoAsksNoAkaAndIsNotPrivate) {
  Areas();
  ShowQuoted();
  boxes_.Answer(MessageBoxAnswer::No);  // into this echo
  forward_.attempts = {{"All", ""}};
  R().Command(reader::command::kForward);
  EXPECT_EQ(forward_.akaAsked, std::vector<bool>{false});
  const std::vector<Stored> all = Messages(echo_);
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all.back().to, "All");
  EXPECT_TRUE(all.back().Has("Boxes are up."));
  EXPECT_FALSE(all.back().isPrivate);
  EXPECT_EQ(boxes_.Shown().size(), 1u);  // the question only
}

TEST_F(WritingCommandsTest, ForwardEditFirstOpensTheEditorOnTheComposedForward) {
  Areas();
  ShowQuoted();
  boxes_.Answer(MessageBoxAnswer::No);  // into this echo
  reader::ForwardAddressee edit{"All", "", true};
  forward_.attempts = {edit};
  window_.scripts.push_back([](EditorSession& s) {
    s.Edit(EditField::Body, "A note above it.\n" + s.Text(EditField::Body));
    s.Save();
  });
  R().Command(reader::command::kForward);
  ASSERT_EQ(window_.opened.size(), 1u);
  const EditorSnapshot& e = window_.opened[0];
  EXPECT_EQ(e.to, "All");
  EXPECT_EQ(e.subject, "Nesting boxes");
  EXPECT_EQ(e.areaName, "WREN.TALK");
  EXPECT_NE(e.body.find("Boxes are up.\n"), std::string::npos) << e.body;
  EXPECT_EQ(e.start.field, EditField::Body);
  EXPECT_FALSE(e.start.atEnd);  // the note goes above the forwarded text
  const std::vector<Stored> all = Messages(echo_);
  ASSERT_EQ(all.size(), 5u);
  EXPECT_TRUE(all.back().Has("A note above it."));
  EXPECT_TRUE(all.back().Has("Boxes are up."));
  EXPECT_TRUE(all.back().HasPrefix(" * Origin: A wren's nest"));
}

TEST_F(WritingCommandsTest, ForwardIntoAnotherArea) {
  Areas();
  ShowQuoted();
  boxes_.Answer(MessageBoxAnswer::Yes);
  // Yes to another area leads to the area dialog, which takes this answer; the one queued by
  // ShowQuoted is already used up.
  dialogs_.pickAnswers.emplace_back("NETMAIL ");
  forward_.attempts = {{"Jan Smit", "2:280/1"}};
  R().Command(reader::command::kForward);
  const std::vector<Stored> net = Messages(netmail_);
  ASSERT_EQ(net.size(), 2u);
  EXPECT_TRUE(net[1].Has("Boxes are up."));
  EXPECT_EQ(net[1].dest.node, 1);
  // The area the message came from gets no copy.
  EXPECT_EQ(Messages(echo_).size(), 4u);
}

TEST_F(WritingCommandsTest, ForwardCancelledStoresNothing) {
  Areas();
  ShowQuoted();
  boxes_.Answer(MessageBoxAnswer::No);
  // No attempts are queued, so the addressee dialog returns nothing, which is a cancel.
  R().Command(reader::command::kForward);
  // The dialog was reached and, once cancelled, not opened again.
  EXPECT_EQ(forward_.asked, 1);
  EXPECT_EQ(Messages(echo_).size(), 4u);
  EXPECT_EQ(Messages(netmail_).size(), 1u);
}

}  // namespace
}  // namespace readertest

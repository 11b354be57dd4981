// Composing and storing what the user wrote: the exact kludge and text lines
// each of the five formats keeps, the MSGID serial, the generated greeting and
// forward header, character sets, and the failures a user must hear about.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "msgbase/open_area.h"
#include "platform/message_box.h"
#include "reader/core/composition.h"
#include "tests/msgbase/conformance/format_traits.h"
#include "tests/support/test_support.h"

namespace reader {
namespace {

using msgbase::MessageBase;
using msgbase::MessageAddress;

// Ctrl-A opens every kludge line these tests write or expect, and Read() tells kludges from text
// by this first character.
constexpr char kA = '\x01';
// Joins the Ctrl-A at run time. Written into a literal, "\x01FMPT" would go wrong, because a hex
// escape takes in each hex digit that follows and F is one.
std::string K(const std::string& text) { return std::string(1, kA) + text; }

// The casts are needed because a braced initialiser does not allow an int variable to be narrowed
// to 16 bits.
msgbase::DateTime At(int y, int mo, int d, int h, int mi, int s) {
  return {static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(mo), static_cast<std::uint16_t>(d),
          static_cast<std::uint16_t>(h), static_cast<std::uint16_t>(mi), static_cast<std::uint16_t>(s)};
}

// --- Generated texts ---------------------------------------------------------------------

TEST(Templates, ForwardLinesExpandTheirMacros) {
  // The blanks around the name are deliberate: the @Fname case below expects "Jan Smit" without
  // them.
  ForwardValues v;
  v.fromName = "  Jan Smit ";
  v.toName = "Robin Wren";
  v.areaName = "EURO";
  v.msgbaseStyle = areas::kStyleJam;
  v.mailType = areas::kEchoMail;
  v.date = "07/12/26";
  // Macro names match in any letter case, as @TNAME and @aecho show. Each line here has its known
  // macros replaced in turn, so "@Aname @Astyl" becomes "EURO [JAM]".
  const struct {
    const char* line;
    const char* expanded;
  } kCases[] = {
      {"Forward from area : @Aname @Astyl", "Forward from area : EURO [JAM]"},
      {"Originally From : @Fname", "Originally From : Jan Smit"},
      {"To @TNAME in @aecho", "To Robin Wren in [ECHOMAIL]"},
      {"Originally written at : @Tdate", "Originally written at : 07/12/26"},
      // The pass looks at the first "@" only: an unknown macro there stops it.
      {"@Xyzzy @Fname", "@Xyzzy @Fname"},
      {"a@b.c", "a@b.c"},
      {" ", " "},
  };
  for (const auto& c : kCases) EXPECT_EQ(ExpandForwardLine(c.line, v), c.expanded) << c.line;

  // The unreplaced @Astyl remains the first "@" in the line, so the pass stops there and the valid
  // @Aname behind it is not reached either.
  v.msgbaseStyle = 9;  // out of range: left as it is
  EXPECT_EQ(ExpandForwardLine("@Astyl @Aname", v), "@Astyl @Aname");
  // A value holding "@" is inserted as it is, never expanded again.
  v.fromName = "sysop@Tname";
  EXPECT_EQ(ExpandForwardLine("From @Fname", v), "From sysop@Tname");
}

// In a greeting @Tname is the writer being answered and @Fname the user who replies. The style
// text differs from the forward header's as well: "[Fido *.msg]" here, "[FIDO]" there.
TEST(Templates, ReplyGreetingAndItsOneBreakPast70) {
  GreetingValues v;
  v.userName = "Robin Wren";
  v.answeredFrom = "Jan Smit";
  v.areaName = "WREN.TALK";
  v.msgbaseStyle = areas::kStyleFido;
  v.answeredDate = "05/12/26";
  EXPECT_EQ(BuildReplyGreeting("Hello @Tname, @Fname is replying in @Aname @Astyl", v),
            "Hello Jan Smit, Robin Wren is replying in WREN.TALK [Fido *.msg]");
  EXPECT_EQ(BuildReplyGreeting("@AEcho", v), "@AEcho");  // not a greeting macro
  // Expanded, this greeting has 81 characters. It is broken at its last space, after 74
  // characters, and the line break takes the place of that space. The first line may therefore be
  // longer than 70.
  const std::string longer =
      BuildReplyGreeting("Hello @Tname, on @TDate you wrote something about wrens that I want to answer", v);
  EXPECT_EQ(longer,
            "Hello Jan Smit, on 05/12/26 you wrote something about wrens that I want to\r\nanswer");
  // Past 70 characters but without a space to break at, the text stays whole; a word is not split.
  const std::string noSpaces(75, 'x');
  EXPECT_EQ(BuildReplyGreeting(noSpaces, v), noSpaces);
  // Counted in characters, not bytes: 70 Cyrillic letters and a space stay one line.
  std::string cyrillic;
  for (int i = 0; i < 35; ++i) cyrillic += "жж";
  EXPECT_EQ(BuildReplyGreeting(cyrillic, v), cyrillic);
}

// --- Storing in every format ------------------------------------------------------------------

struct Stored {
  std::vector<std::string> kludges;  // Ctrl-A lines, in the order read
  std::vector<std::string> text;     // the other lines, trailing empty ones left out
  bool kludgesFirst = true;
};

// Runs each test once per message base format. SetUp creates an empty base in a temporary
// directory and opens it as base_; a test saves through base_ by way of Target(), then Read()
// opens the same id_ a second time, so what is checked comes from the stored base and not from the
// writer's memory.
class StoreEveryFormat : public ::testing::TestWithParam<conformance::FormatTraits> {
 protected:
  void SetUp() override {
    // The skip leaves SetUp with base_ still null. GoogleTest calls TearDown even then, which is
    // why TearDown tests the pointer before closing.
    if (!msgbase::CreateMessageBase(GetParam().letter)) GTEST_SKIP() << "format not built";
    // An area id is the format letter followed by the path. OpenArea takes the whole id, while
    // SetBasePath wants the path alone, hence the substr(1) below.
    id_ = std::string(1, GetParam().letter) + GetParam().location(dir_.Path());
    auto creator = msgbase::CreateMessageBase(GetParam().letter);
    creator->SetBasePath(id_.substr(1));
    ASSERT_EQ(creator->CreateBase(0, 0), 0u);
    ASSERT_TRUE(msgbase::OpenArea(id_, base_));
  }
  void TearDown() override {
    if (base_) {
      EXPECT_TRUE(msgbase::CloseArea(base_));
    }
  }

  // Builds a target with a fixed clock and a fixed offset of 60 minutes, so that the MSGID serial
  // (1e66ef40) and "TZUTC: 0100" come out the same on every run. The target only borrows base_,
  // which must stay open while it is used.
  SaveTarget Target(std::int16_t mailType, const std::string& origin = "Somewhere on the moor") {
    SaveTarget t;
    t.base = base_.get();
    t.area.AreaName = "WREN.TALK";
    t.area.MailType = mailType;
    t.area.OriginLine = origin;
    t.clock = [] { return At(1994, 3, 1, 12, 0, 0); };
    t.utcOffset = [](const msgbase::DateTime&) { return 60; };
    return t;
  }

  // The stored message `n` read through a base opened afresh.
  Stored Read(msgbase::MessageNumber n, std::unique_ptr<MessageBase>* header = nullptr) {
    std::unique_ptr<MessageBase> base;
    EXPECT_TRUE(msgbase::OpenArea(id_, base));
    Stored s;
    // An ASSERT macro cannot be used in a function that returns a value, so a failed open is
    // recorded by the EXPECT above and ends here with an empty result.
    if (!base) return s;
    base->SeekFirst(n);
    EXPECT_TRUE(base->SeekFound());
    base->ReadHeader();
    base->StartText();
    while (!base->EndOfText()) {
      const std::string line = base->GetLine(msgbase::kScreenLineLength);
      if (!line.empty() && line[0] == kA) {
        // An empty line counts as text too, so one blank line ahead of a kludge is enough to clear
        // kludgesFirst.
        if (!s.text.empty()) s.kludgesFirst = false;
        // Kludges that the traits list as rebuilt are left out of the result, matched by their
        // opening words. Tests then compare only what was kept, and expect INTL and FMPT only
        // where that list is empty.
        const bool rebuilt = std::any_of(GetParam().rebuiltKludges.begin(), GetParam().rebuiltKludges.end(),
                                         [&](const std::string& k) { return line.rfind(K(k), 0) == 0; });
        if (!rebuilt) s.kludges.push_back(line);
      } else {
        s.text.push_back(line);
      }
    }
    while (!s.text.empty() && s.text.back().empty()) s.text.pop_back();
    // With `header` given, the open base passes to the caller, still on this message so that its
    // header can be queried, and the caller must close it. Otherwise it is closed here.
    if (header) {
      *header = std::move(base);
    } else {
      EXPECT_TRUE(msgbase::CloseArea(base));
    }
    return s;
  }

  // Makes the comparison independent of the order in which a format returns its kludges. A
  // missing, extra or doubled line still shows.
  static std::vector<std::string> Sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
  }

  // Declared before base_ and so destroyed after it: the directory outlives the base that has its
  // files there.
  testsupport::TempDir dir_;
  std::string id_;
  std::unique_ptr<MessageBase> base_;
  platform::ScriptedMessageBoxes boxes_;
};

// The kludge and text lists are compared whole, so a line too many fails the test just as a
// missing one does.
TEST_P(StoreEveryFormat, EchomailReplyCarriesMsgidPidReplyTearAndOrigin) {
  Draft d;
  d.fromName = "  Robin Wren ";
  d.toName = "Jan Smit";
  d.subject = "Re: The wren is back";
  d.fromAddress = " 2:280/1.5 ";
  d.toAddress = "2:280/2";
  d.replyTo = "1";
  d.flags.local = true;
  // The body mixes CR LF with a bare LF and has no line end at its close. Both kinds split lines,
  // so "Twice this week." and "Robin" are stored as two.
  d.body = "Hello Jan,\r\n\r\n JS> Has anyone seen the wren?\r\n\r\nTwice this week.\nRobin";
  const SaveResult r = SaveMessage(Target(areas::kEchoMail), d, SaveMode::Reply, false, "2:280/2 12345678");
  ASSERT_TRUE(r.saved);
  EXPECT_EQ(d.fromAddress, "2:280/1.5");  // normal form written back

  std::unique_ptr<MessageBase> header;
  const Stored s = Read(r.number, &header);
  EXPECT_EQ(Sorted(s.kludges),
            Sorted({K("MSGID: 2:280/1.5 1e66ef40"), K("PID: WRMR 0.04"), K("REPLY: 2:280/2 12345678"),
                    K("TZUTC: 0100")}));
  EXPECT_TRUE(s.kludgesFirst);
  // A reply in echomail gets two empty lines between body and tear line. The new netmail message
  // in the next test gets one, and a forward gets none.
  EXPECT_EQ(s.text, (std::vector<std::string>{"Hello Jan,", "", " JS> Has anyone seen the wren?", "",
                                              "Twice this week.", "Robin", "", "", "--- WRMR 0.04",
                                              " * Origin: Somewhere on the moor (2:280/1.5)"}));
  EXPECT_EQ(header->GetFromName(), "Robin Wren");
  EXPECT_EQ(header->GetToName(), "Jan Smit");
  EXPECT_EQ(header->GetSubject(), "Re: The wren is back");
  // The draft holds the number of the answered message as text ("1"); the header gives it back as
  // a number.
  EXPECT_EQ(header->GetReplyTo(), 1);
  EXPECT_TRUE(header->IsLocal());
  EXPECT_FALSE(header->IsPrivate());
  if (GetParam().unsentReadBack) {
    EXPECT_TRUE(header->IsUnsent());
  }
  EXPECT_TRUE(msgbase::CloseArea(header));
  EXPECT_TRUE(boxes_.Shown().empty());
}

// The sender's address 2:280/1.5 is split: INTL carries both addresses without points, addressee
// first, and FMPT carries the 5. The addressee has no point, so no TOPT is expected. Private and
// crash are read back from the header, while direct and exclusive share the one line "FLAGS DIR
// XMA".
TEST_P(StoreEveryFormat, NetmailFromAPointHasIntlFmptNoToptAndOneFlagsLine) {
  Draft d;
  d.fromName = "Robin Wren";
  d.toName = "Jan Smit";
  d.subject = "Poll schedule";
  d.fromAddress = "2:280/1.5";
  d.toAddress = "2:280/2";
  d.flags.isPrivate = true;
  d.flags.crash = true;
  d.flags.direct = true;
  d.flags.exclusive = true;
  d.body = "Once a day, please.";
  const SaveResult r = SaveMessage(Target(areas::kNetmail), d, SaveMode::NewOrChanged, false, "");
  ASSERT_TRUE(r.saved);
  std::unique_ptr<MessageBase> header;
  const Stored s = Read(r.number, &header);
  std::vector<std::string> expected = {K("MSGID: 2:280/1.5 1e66ef40"), K("PID: WRMR 0.04"), K("FLAGS DIR XMA"),
                                       K("TZUTC: 0100")};
  if (GetParam().rebuiltKludges.empty()) {
    expected.push_back(K("INTL 2:280/2 2:280/1"));
    expected.push_back(K("FMPT 5"));
  }
  EXPECT_EQ(Sorted(s.kludges), Sorted(expected));
  EXPECT_EQ(s.text, (std::vector<std::string>{"Once a day, please.", "", "--- WRMR 0.04"}));
  EXPECT_TRUE(header->IsPrivate());
  EXPECT_TRUE(header->IsCrash());
  MessageAddress orig, dest;
  header->GetOrigAddress(orig);
  header->GetDestAddress(dest);
  EXPECT_EQ(dest.node, 2);
  // Not every format returns the point of an address, so the full comparison is made only where
  // the traits promise it.
  if (GetParam().pointsReadBack) {
    EXPECT_EQ(orig, (MessageAddress{2, 280, 1, 5}));
  }
  EXPECT_TRUE(msgbase::CloseArea(header));
}

TEST_P(StoreEveryFormat, TheWritersOffsetFromUtcIsStoredUnlessSwitchedOff) {
  Draft d;
  d.fromName = "Robin Wren";
  d.toName = "All";
  d.subject = "Time";
  d.fromAddress = "2:280/464.7";
  d.body = "West of here.";
  SaveTarget t = Target(areas::kEchoMail);
  // The offset depends on the month, so "-0500" (300 minutes west) appears only if the function is
  // asked about the message's own date, which the fixed clock puts in March. Any other date would
  // give 0.
  t.utcOffset = [](const msgbase::DateTime& at) { return at.month == 3 ? -300 : 0; };
  const SaveResult west = SaveMessage(t, d, SaveMode::NewOrChanged, false, "");
  ASSERT_TRUE(west.saved);
  const Stored s = Read(west.number);
  EXPECT_EQ(std::count(s.kludges.begin(), s.kludges.end(), K("TZUTC: -0500")), 1);
  EXPECT_TRUE(s.kludgesFirst);

  t.tzutc = false;
  const SaveResult none = SaveMessage(t, d, SaveMode::NewOrChanged, false, "");
  ASSERT_TRUE(none.saved);
  const Stored s2 = Read(none.number);
  EXPECT_TRUE(std::none_of(s2.kludges.begin(), s2.kludges.end(),
                           [](const std::string& k) { return k.rfind(K("TZUTC"), 0) == 0; }));
}

// An origin of blanks counts as empty. One space follows the colon and one stands before the
// bracket, and nothing is left between them. Local mail gets an origin line just as echomail does.
TEST_P(StoreEveryFormat, AnEmptyOriginLineLeavesTwoSpacesBeforeTheAddress) {
  Draft d;
  d.fromName = "Robin Wren";
  d.toName = "All";
  d.subject = "Hello";
  d.fromAddress = "2:280/464.7";
  d.body = "Hi all.";
  const SaveResult r = SaveMessage(Target(areas::kLocalMail, "   "), d, SaveMode::NewOrChanged, false, "");
  ASSERT_TRUE(r.saved);
  const Stored s = Read(r.number);
  ASSERT_FALSE(s.text.empty());
  EXPECT_EQ(s.text.back(), " * Origin:  (2:280/464.7)");
  // A new message names no message it answers.
  EXPECT_EQ(std::count_if(s.kludges.begin(), s.kludges.end(),
                          [](const std::string& k) { return k.rfind(K("REPLY"), 0) == 0; }),
            0);
}

// Drafts are UTF-8 and the base keeps bytes of the chosen set, one for each Cyrillic letter here.
// Body, origin line and subject are all converted, and the getters return the stored bytes without
// converting them back.
TEST_P(StoreEveryFormat, TextOutsideAsciiIsStoredInItsSetAndNamedByChrs) {
  Draft d;
  d.fromName = "Ольга";
  d.toName = "Ivan Petrov";
  d.subject = "Весна";
  d.fromAddress = "2:5020/1049.3";
  d.body = "Привет!";
  SaveTarget t = Target(areas::kEchoMail, "Сосны и туман");
  t.charset = "CP866";
  ASSERT_FALSE(CheckEncodable(d, t).has_value());
  const SaveResult r = SaveMessage(t, d, SaveMode::NewOrChanged, false, "");
  ASSERT_TRUE(r.saved);
  std::unique_ptr<MessageBase> header;
  const Stored s = Read(r.number, &header);
  EXPECT_NE(std::find(s.kludges.begin(), s.kludges.end(), K("CHRS: CP866 2")), s.kludges.end());
  ASSERT_FALSE(s.text.empty());
  EXPECT_EQ(s.text.front(), "\x8f\xe0\xa8\xa2\xa5\xe2!");
  EXPECT_EQ(s.text.back(), " * Origin: \x91\xae\xe1\xad\xeb \xa8 \xe2\xe3\xac\xa0\xad (2:5020/1049.3)");
  EXPECT_EQ(header->GetSubject(), "\x82\xa5\xe1\xad\xa0");
  EXPECT_TRUE(msgbase::CloseArea(header));

  // Plain ASCII names no set.
  Draft plain = d;
  // Name, subject and body must all be replaced, since one letter outside ASCII would call for a
  // CHRS line. The default origin of Target() is ASCII already.
  plain.fromName = "Olga";
  plain.subject = "Spring";
  plain.body = "Hello!";
  const SaveResult r2 = SaveMessage(Target(areas::kEchoMail), plain, SaveMode::NewOrChanged, false, "");
  ASSERT_TRUE(r2.saved);
  const Stored s2 = Read(r2.number);
  EXPECT_TRUE(std::none_of(s2.kludges.begin(), s2.kludges.end(),
                           [](const std::string& k) { return k.rfind(K("CHRS"), 0) == 0; }));
}

// The draft sets no flags and has its names in the wrong case: SaveForward itself adds private,
// local and direct, and capitalises the names.
TEST_P(StoreEveryFormat, ForwardIsPrivateLocalProperNamedWithFlagsDir) {
  Draft d;
  d.fromName = "robin wren";
  d.toName = "JAN SMIT";
  d.subject = "The wren is back";
  d.fromAddress = "2:280/464.7 ";
  d.toAddress = "2:280/2";
  d.body = "----\r\nForwarded text";
  const SaveResult r = SaveForward(Target(areas::kNetmail), d);
  ASSERT_TRUE(r.saved);
  std::unique_ptr<MessageBase> header;
  const Stored s = Read(r.number, &header);
  EXPECT_EQ(header->GetFromName(), "Robin Wren");
  EXPECT_EQ(header->GetToName(), "Jan Smit");
  EXPECT_TRUE(header->IsPrivate());
  EXPECT_TRUE(header->IsLocal());
  EXPECT_NE(std::find(s.kludges.begin(), s.kludges.end(), K("FLAGS DIR")), s.kludges.end());
  EXPECT_NE(std::find(s.kludges.begin(), s.kludges.end(), K("MSGID: 2:280/464.7 1e66ef40")), s.kludges.end())
      << "the address text goes into the MSGID without its spaces";
  EXPECT_EQ(s.text, (std::vector<std::string>{"----", "Forwarded text", "--- WRMR 0.04"}))
      << "the tear line stands on a line of its own";
  EXPECT_TRUE(msgbase::CloseArea(header));
}

// GoogleTest puts the returned name into the test's name, so a trait name may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllFormats, StoreEveryFormat,
                         ::testing::ValuesIn(conformance::AllFormatTraits()),
                         [](const auto& info) { return info.param.name; });

// --- Failures the user hears about ---------------------------------------------------------------

TEST(Composition, ACharacterTheSetCannotHoldIsFoundAndNothingIsStored) {
  testsupport::TempDir dir;
  auto creator = msgbase::CreateMessageBase('F');
  creator->SetBasePath(dir.Path() + "net");
  ASSERT_EQ(creator->CreateBase(0, 0), 0u);
  std::unique_ptr<MessageBase> base;
  ASSERT_TRUE(msgbase::OpenArea("F" + dir.Path() + "net", base));
  SaveTarget t;
  t.base = base.get();
  t.area.MailType = areas::kNetmail;
  t.charset = "CP437";
  Draft d;
  d.fromName = "Robin";
  d.toName = "Jan";
  d.subject = "Prices";
  d.fromAddress = "2:280/464.7";
  d.toAddress = "2:280/2";
  d.body = "Line one\r\nIt costs 5 €.\r\n";
  const std::optional<EncodingProblem> p = CheckEncodable(d, t);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->field, "Text");
  EXPECT_EQ(p->character, U'€');
  EXPECT_EQ(p->line, 2u);

  platform::ScriptedMessageBoxes boxes;
  // SaveMessage refuses the draft by itself, even though the caller went on after CheckEncodable
  // had reported the problem.
  const SaveResult r = SaveMessage(t, d, SaveMode::NewOrChanged, false, "");
  EXPECT_FALSE(r.saved);
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, "Unable to save message ");
  EXPECT_EQ(boxes.Shown()[0].caption, "Error");
  EXPECT_EQ(base->CountMessages(), 0u);
  EXPECT_TRUE(msgbase::CloseArea(base));

  // A store the base refuses (its directory is gone) says so too.
  ASSERT_TRUE(msgbase::OpenArea("F" + dir.Path() + "net", base));
  // The target holds a plain pointer, so it has to be set again once the area is reopened.
  t.base = base.get();
  std::filesystem::remove_all(dir.Path() + "net");
  // This body fits the set, so the refusal comes from the base and not from the character check.
  d.body = "It costs 5 euro.";
  const SaveResult failed = SaveMessage(t, d, SaveMode::NewOrChanged, false, "");
  EXPECT_FALSE(failed.saved);
  EXPECT_NE(failed.status, 0u);
  ASSERT_EQ(boxes.Shown().size(), 2u);
  // The base's own words for why, under the old first line.
  EXPECT_EQ(boxes.Shown()[1].text, "Unable to save message \r\n" + base->StatusText(failed.status) + " (status " +
                                       std::to_string(failed.status) + ")");
  EXPECT_EQ(base->StatusText(failed.status).find("status"), std::string::npos) << "a number without a text";
  EXPECT_TRUE(msgbase::CloseArea(base));
}

// The editor and the forward ask first; a draft that reaches the store with an
// address that is not one is still refused, and nothing is stored.
TEST(Composition, AddressesThatAreNotOnesAreNotStored) {
  testsupport::TempDir dir;
  auto creator = msgbase::CreateMessageBase('F');
  creator->SetBasePath(dir.Path() + "net");
  ASSERT_EQ(creator->CreateBase(0, 0), 0u);
  std::unique_ptr<MessageBase> base;
  ASSERT_TRUE(msgbase::OpenArea("F" + dir.Path() + "net", base));
  struct Case {
    std::int16_t mailType;
    const char* from;
    const char* to;
    const char* problem;  // nullptr: stored
  };
  // Netmail needs both addresses. Echomail may leave the To address blank, but one that is filled
  // in must still be valid. The From address is required in both.
  const Case cases[] = {
      {areas::kNetmail, "2:280/464.7", "2:280/abc", "To address \"2:280/abc\" is not a FidoNet address"},
      {areas::kNetmail, "2:280/464.7", " ", "To address is empty"},
      {areas::kNetmail, "2:280/464 7", "2:280/2", "From address \"2:280/464 7\" is not a FidoNet address"},
      {areas::kNetmail, "280/464", "2:280/2", "From address \"280/464\" is not a FidoNet address"},
      {areas::kEchoMail, "", " ", "From address is empty"},
      {areas::kEchoMail, "2:280/464.7", "2:280/x", "To address \"2:280/x\" is not a FidoNet address"},
      {areas::kEchoMail, "2:280/464.7", " ", nullptr},
      {areas::kNetmail, "2:280/464.7@fidonet", "42", nullptr},
  };
  // Runs on over all cases, because they share one base: two accepted cases, each saved by both
  // paths, make the four messages expected at the end.
  std::uint32_t stored = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " > " + c.to);
    SaveTarget t;
    t.base = base.get();
    t.area.MailType = c.mailType;
    Draft d;
    d.fromName = "Robin";
    d.toName = "Jan";
    d.subject = "Addresses";
    d.fromAddress = c.from;
    d.toAddress = c.to;
    d.body = "Hello";
    EXPECT_EQ(AddressProblem(d, t).has_value(), c.problem != nullptr);
    // New for each case, so the two boxes expected below are those of this case's two refused
    // saves.
    platform::ScriptedMessageBoxes boxes;
    for (const bool forward : {false, true}) {
      // Saving writes the normal form of the address back into the draft, so each path gets its
      // own copy to start from.
      Draft copy = d;
      const SaveResult r = forward ? SaveForward(t, copy) : SaveMessage(t, copy, SaveMode::NewOrChanged, false, "");
      EXPECT_EQ(r.saved, c.problem == nullptr);
      if (r.saved) ++stored;
    }
    EXPECT_EQ(base->CountMessages(), stored);
    if (c.problem == nullptr) continue;
    ASSERT_EQ(boxes.Shown().size(), 2u);
    // rfind with position 0 tests the beginning only; whatever follows the problem in the box is
    // left open.
    EXPECT_EQ(boxes.Shown()[0].text.rfind(std::string("Unable to save message \r\n") + c.problem, 0), 0u)
        << boxes.Shown()[0].text;
  }
  // The addressee's zone and net left out are the sender's.
  ASSERT_EQ(base->CountMessages(), 4u);
  // The highest number belongs to the last message stored, the forward of the "42" case.
  base->SeekFirst(base->GetHighestNumber());
  base->ReadHeader();
  MessageAddress dest;
  base->GetDestAddress(dest);
  EXPECT_EQ(dest.net, 280);  // the zone is not in a *.MSG header
  EXPECT_EQ(dest.node, 42);
  EXPECT_TRUE(msgbase::CloseArea(base));
}

// The answered message's set comes first, then the configured one, then CP437. A name that is not
// a known set is passed over like an empty one.
TEST(Composition, CharsetForWritingFollowsTheAnsweredMessage) {
  EXPECT_EQ(CharsetForWriting("CP866", "CP437"), "CP866");
  EXPECT_EQ(CharsetForWriting("", "CP850"), "CP850");
  EXPECT_EQ(CharsetForWriting("NO-SUCH-SET", "CP437"), "CP437");
  EXPECT_EQ(CharsetForWriting("", "NO-SUCH-SET"), "CP437");
}

TEST(Composition, ForwardTextLeavesKludgesOutAndIsCutWithANote) {
  testsupport::TempDir dir;
  auto creator = msgbase::CreateMessageBase('F');
  creator->SetBasePath(dir.Path() + "echo");
  ASSERT_EQ(creator->CreateBase(0, 0), 0u);
  std::unique_ptr<MessageBase> base;
  ASSERT_TRUE(msgbase::OpenArea("F" + dir.Path() + "echo", base));
  // Writes a message straight through the base, without SaveMessage, so that the text holds
  // exactly the given lines and no tear line or added kludges.
  const auto store = [&](const std::vector<std::string>& lines) {
    base->SetMailKind(msgbase::kMailEcho);
    base->StartNewMessage();
    base->SetFromName("Jan Smit");
    base->SetToName("All");
    base->SetSubject("Wrens");
    base->SetDateText("12-05-26");
    base->SetTimeText("07:41");
    for (const auto& l : lines) {
      if (!l.empty() && l[0] == kA) {
        base->PutKludgeLine(l);
      } else {
        base->PutLine(l);
      }
    }
    ASSERT_EQ(base->WriteMessage(), 0u);
  };
  // The literal is split after \x84 because "b" and "e" are hex digits and would be read as part
  // of the escape. The byte is "ä" in CP437, as the expected text below shows.
  store({K("MSGID: 2:280/5 8f00aa01"), "Hello all,", "", "\x84" "ber den Zaun."});
  ForwardValues v;
  v.fromName = "Jan Smit";
  v.toName = "Robin Wren";
  v.areaName = "WREN.TALK";
  v.msgbaseStyle = areas::kStyleFido;
  v.mailType = areas::kEchoMail;
  v.date = "05/12/26";
  const std::vector<std::string> lines = {"Forward from area : @Aname @Astyl", "Originally From : @Fname", " ", " "};
  base->SeekFirst(1);
  base->ReadHeader();
  std::string text = BuildForwardText(*base, "CP437", lines, v);
  const std::string rule(78, '-');
  // The MSGID line is gone, the two header lines of one space are kept, and an empty line
  // separates the second rule from the message text.
  EXPECT_EQ(text, rule + "\r\nForward from area : WREN.TALK [FIDO]\r\nOriginally From : Jan Smit\r\n \r\n \r\n" + rule +
                      "\r\n\r\nHello all,\r\n\r\näber den Zaun.\r\n");

  // 1,500 lines of 60 characters: far more than a message holds.
  std::vector<std::string> many(1500, std::string(60, 'w'));
  store(many);
  base->SeekFirst(3);
  // Without this check a failed search could leave the short first message to be read again.
  ASSERT_TRUE(base->SeekFound());
  base->ReadHeader();
  text = BuildForwardText(*base, "CP437", lines, v);
  EXPECT_LE(text.size(), kMaxBodyLength);
  EXPECT_NE(text.find("[The forwarded text was cut here"), std::string::npos);
  // Cut after a whole line, the note on a line of its own.
  const std::size_t note = text.find("\r\n[The forwarded text was cut here");
  ASSERT_NE(note, std::string::npos);
  // `note` points at the line break before the note. The 62 characters ahead of it must be the
  // previous line break and 60 letters, which proves that the last forwarded line is whole.
  EXPECT_EQ(text.substr(note - 62, 62), "\r\n" + std::string(60, 'w'));
  EXPECT_TRUE(text.ends_with("characters.]"));
  EXPECT_TRUE(msgbase::CloseArea(base));
}

}  // namespace
}  // namespace reader

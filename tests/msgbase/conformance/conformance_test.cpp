// One contract, every format: what the reader stores through MessageBase it reads
// back, seeks and deletes the same way, whatever the files underneath.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "msgbase/format_registry.h"
#include "msgbase/open_area.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/region_lock.h"
#include "tests/msgbase/conformance/format_traits.h"
#include "tests/support/test_support.h"

namespace conformance {
namespace {

using msgbase::DateTime;
using msgbase::MessageAddress;
using msgbase::MessageBase;
using msgbase::MessageNumber;

// One set of message attributes as plain values, so a test can build it, store it and compare it
// as a whole. A new attribute has to be added in SetFlags, GetFlags, operator== and operator<< as
// well; one left out of the comparison would never make a test fail.
struct Flags {
  bool local = false, received = false, isPrivate = false, crash = false, killSent = false, sent = false,
       fileAttach = false, receiptRequest = false, auditRequest = false, isReceipt = false, fileRequest = false;
};

// Everything Store hands to a message base. The defaults make a complete echo message, so a test
// changes only the fields it is about.
struct TestMessage {
  std::uint8_t kind = msgbase::kMailEcho;
  std::string from = "Jan Smit";
  std::string to = "All";
  std::string subject = "Moorland weather";
  std::string date = "03-01-94";
  std::string time = "12:00";
  std::optional<DateTime> written;  // given as one value instead of the texts
  MessageAddress orig{2, 280, 1, 7};
  MessageAddress dest{2, 280, 2, 0};
  std::uint16_t cost = 0;
  MessageNumber replyTo = 0;
  Flags flags;
  // Not part of Flags, because only formats with the unsentReadBack trait are expected to give it
  // back.
  bool unsent = true;
  std::vector<std::string> kludges;  // with their Ctrl-A
  std::vector<std::string> lines;    // body lines without their carriage return
};

// The richest message of the suite: the two addresses differ in zone, net, node and point, so
// swapped or dropped parts show up, and cost and four attributes are set together.
TestMessage Netmail() {
  TestMessage m;
  m.kind = msgbase::kMailNet;
  m.to = "Piet Puk";
  m.subject = "Your point number";
  m.orig = {2, 280, 1, 7};
  m.dest = {1, 105, 42, 3};
  m.cost = 12;
  m.flags.isPrivate = true;
  m.flags.crash = true;
  m.flags.killSent = true;
  m.flags.local = true;
  // The kludges repeat the addresses: INTL names the destination 1:105/42 before the origin
  // 2:280/1, FMPT carries the origin's point 7 and TOPT the destination's point 3. The FMPT
  // literal is split in two because a hex escape takes every hex digit that follows, so an F
  // directly after \x01 would become part of the character's value.
  m.kludges = {"\x01INTL 1:105/42 2:280/1", "\x01" "FMPT 7", "\x01TOPT 3", "\x01MSGID: 2:280/1.7 1a2b3c4d",
               "\x01PID: Wrenmoor 0.1"};
  m.lines = {"Hello Piet,", "", "Your point number is 3.", "", "--- Wrenmoor 0.1"};
  return m;
}

// Callers rely on this shape: two kludges, then a plain line, then the quoted line.
// TextPositionGoesBackToALine expects exactly that second body line, so a change to the body has
// to be carried over there.
TestMessage Echomail(const std::string& subject = "Moorland weather") {
  TestMessage m;
  m.subject = subject;
  m.flags.local = true;
  m.kludges = {"\x01MSGID: 2:280/1.7 0badcafe", "\x01PID: Wrenmoor 0.1"};
  m.lines = {"Fog again over the moor.", " > quoted line", "",
             "--- Wrenmoor 0.1", " * Origin: A point in the moor (2:280/1.7)"};
  return m;
}

// Calls every setter, also for the attributes that are false, so that no attribute depends on what
// the base object held from an earlier message.
void SetFlags(MessageBase& base, const Flags& f) {
  base.SetLocal(f.local);
  base.SetReceived(f.received);
  base.SetPrivate(f.isPrivate);
  base.SetCrash(f.crash);
  base.SetKillSent(f.killSent);
  base.SetSent(f.sent);
  base.SetFileAttach(f.fileAttach);
  base.SetReceiptRequest(f.receiptRequest);
  base.SetAuditRequest(f.auditRequest);
  base.SetIsReceipt(f.isReceipt);
  base.SetFileRequest(f.fileRequest);
}

// Describes the current message, so its header must have been read first, which Select does.
Flags GetFlags(MessageBase& base) {
  Flags f;
  f.local = base.IsLocal();
  f.received = base.IsReceived();
  f.isPrivate = base.IsPrivate();
  f.crash = base.IsCrash();
  f.killSent = base.IsKillSent();
  f.sent = base.IsSent();
  f.fileAttach = base.IsFileAttach();
  f.receiptRequest = base.IsReceiptRequest();
  f.auditRequest = base.IsAuditRequest();
  f.isReceipt = base.IsReceipt();
  f.fileRequest = base.IsFileRequest();
  return f;
}

bool operator==(const Flags& a, const Flags& b) {
  return a.local == b.local && a.received == b.received && a.isPrivate == b.isPrivate && a.crash == b.crash &&
         a.killSent == b.killSent && a.sent == b.sent && a.fileAttach == b.fileAttach &&
         a.receiptRequest == b.receiptRequest && a.auditRequest == b.auditRequest &&
         a.isReceipt == b.isReceipt && a.fileRequest == b.fileRequest;
}

// GoogleTest prints both sides of a failed comparison through this operator; it finds it because
// it stands in the same namespace as Flags.
std::ostream& operator<<(std::ostream& out, const Flags& f) {
  return out << "loc" << f.local << " rcv" << f.received << " pvt" << f.isPrivate << " cra" << f.crash << " k/s"
             << f.killSent << " snt" << f.sent << " att" << f.fileAttach << " rrq" << f.receiptRequest << " arq"
             << f.auditRequest << " cpt" << f.isReceipt << " frq" << f.fileRequest;
}

// Stores `m` the way the reader's saving code does; answers the new number.
MessageNumber Store(MessageBase& base, const TestMessage& m) {
  // The order matters to every test: the mail kind is set before the message is started, then the
  // header fields, then the kludges, then the body, and WriteMessage comes last.
  base.SetMailKind(m.kind);
  base.StartNewMessage();
  base.SetUnsent(m.unsent);
  SetFlags(base, m.flags);
  base.SetFromName(m.from);
  base.SetToName(m.to);
  base.SetSubject(m.subject);
  // A date is given either as one value or as two texts, never both, so a test knows which of the
  // two ways into the format it is exercising.
  if (m.written) {
    base.SetWritten(*m.written);
  } else {
    base.SetDateText(m.date);
    base.SetTimeText(m.time);
  }
  base.SetOrigAddress(m.orig);
  base.SetDestAddress(m.dest);
  base.SetCost(m.cost);
  base.SetReplyTo(m.replyTo);
  // A new message has no replies yet. Tests that want this link set it later through
  // RewriteHeader, once the reply has a number.
  base.SetFirstReply(0);
  for (const std::string& k : m.kludges) base.PutKludgeLine(k);
  for (const std::string& line : m.lines) base.PutLine(line);
  // An EXPECT and not an ASSERT, because GoogleTest's ASSERT macros can only be used in functions
  // that return void, and this one returns the number.
  EXPECT_EQ(base.WriteMessage(), 0) << "storing '" << m.subject << "'";
  return base.GetMessageNumber();
}

// Reads the current message's text from its beginning, whatever was read before, in lines wrapped
// at `width`. Kludges are returned among the other lines.
std::vector<std::string> ReadLines(MessageBase& base, std::uint16_t width = 79) {
  base.StartText();
  std::vector<std::string> lines;
  while (!base.EndOfText()) {
    lines.push_back(base.GetLine(width));
    // Ends the loop if EndOfText never turns true, so that a broken format gives a failed
    // comparison and not a test that hangs.
    if (lines.size() > 100000) break;
  }
  // A text ending in a carriage return may give one empty line at its end.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Each test gets an empty base of one format in its own temporary directory, already open in
// base_. Tests store through base_, call Reopen when the result has to come from the files, and
// Select a message before looking at its fields.
class Conformance : public ::testing::TestWithParam<FormatTraits> {
 protected:
  void SetUp() override {
    const FormatTraits& t = GetParam();
    // An area is named by its format letter followed directly by its path. OpenArea takes the
    // whole text, while SetBasePath is given the path alone, hence the substr(1) here and in the
    // lock test.
    id_ = std::string(1, t.letter) + t.location(dir_.Path());
    std::unique_ptr<MessageBase> fresh = msgbase::CreateMessageBase(t.letter);
    ASSERT_NE(fresh, nullptr);
    fresh->SetBasePath(id_.substr(1));
    ASSERT_EQ(fresh->CreateBase(1000, 0), 0);
    // The object that created the base is destroyed before the area is opened, so the tests work
    // on a base opened from its files and nothing is left over from creating it.
    fresh.reset();
    Open();
  }
  void TearDown() override {
    // base_ is still null when SetUp stopped at a failed ASSERT before it opened the area.
    if (base_) {
      EXPECT_TRUE(msgbase::CloseArea(base_));
    }
  }
  void Open() { ASSERT_TRUE(msgbase::OpenArea(id_, base_)) << id_; }
  // Closes the area and opens it again, so that what is read afterwards comes from the files and
  // not from values the object still held. The current message is lost by this: Select or seek
  // again afterwards.
  void Reopen() {
    ASSERT_TRUE(msgbase::CloseArea(base_));
    Open();
  }
  // Makes message `number` current and reads its header.
  void Select(MessageNumber number) {
    // SeekFirst accepts a number that does not exist and lands on the next message, so SeekFound
    // alone does not prove that this is the wanted one; the number is compared too.
    base_->SeekFirst(number);
    ASSERT_TRUE(base_->SeekFound()) << number;
    ASSERT_EQ(base_->GetMessageNumber(), number);
    base_->ReadHeader();
  }
  // Walks the base by seeking and leaves the current position behind the last message, so a test
  // has to Select again before it uses a header. The limit of 1000 stops a SeekNext that never
  // reaches the end.
  std::vector<MessageNumber> ForwardNumbers() {
    std::vector<MessageNumber> numbers;
    for (base_->SeekFirst(1); base_->SeekFound() && numbers.size() < 1000; base_->SeekNext()) {
      numbers.push_back(base_->GetMessageNumber());
    }
    return numbers;
  }
  // The lines a stored message should give back, without the kludges this format makes anew from
  // its header fields. Compare it with lines that went through WithoutRebuilt, so that both sides
  // leave out the same ones.
  std::vector<std::string> ExpectedLines(const TestMessage& m) {
    std::vector<std::string> lines;
    for (const std::string& k : m.kludges) {
      // rfind with position 0 can only match at the start, so this is a prefix test: an entry
      // "INTL" would cover "\x01INTL 1:105/42 2:280/1" whatever addresses follow it.
      const bool rebuilt = std::any_of(GetParam().rebuiltKludges.begin(), GetParam().rebuiltKludges.end(),
                                       [&](const std::string& r) { return k.rfind("\x01" + r, 0) == 0; });
      if (!rebuilt) lines.push_back(k);
    }
    lines.insert(lines.end(), m.lines.begin(), m.lines.end());
    return lines;
  }
  // The counterpart of ExpectedLines for lines read from a base. Rebuilt kludges are taken out
  // wherever they stand, so neither their place nor their exact wording is tested.
  std::vector<std::string> WithoutRebuilt(std::vector<std::string> lines) {
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&](const std::string& line) {
                                 return std::any_of(GetParam().rebuiltKludges.begin(),
                                                    GetParam().rebuiltKludges.end(), [&](const std::string& r) {
                                                      return line.rfind("\x01" + r, 0) == 0;
                                                    });
                               }),
                lines.end());
    return lines;
  }

  // Declared before base_ on purpose: members are destroyed in reverse order, so the message base
  // is gone before the directory with its files is.
  testsupport::TempDir dir_;
  std::string id_;
  std::unique_ptr<MessageBase> base_;
};

TEST_P(Conformance, StoresEveryHeaderFieldAndReadsItBack) {
  const FormatTraits& t = GetParam();
  const TestMessage net = Netmail();
  const MessageNumber number = Store(*base_, net);
  ASSERT_GT(number, 0);
  Reopen();
  Select(number);
  EXPECT_EQ(base_->GetFromName(), net.from);
  EXPECT_EQ(base_->GetToName(), net.to);
  EXPECT_EQ(base_->GetSubject(), net.subject);
  EXPECT_EQ(base_->GetDateText(), net.date);
  // Only hours and minutes are compared, as a format may add seconds: "12:00:00" and "12:00" both
  // pass.
  EXPECT_EQ(base_->GetTimeText().substr(0, 5), net.time);
  if (t.costReadBack) {
    EXPECT_EQ(base_->GetCost(), net.cost);
  }
  EXPECT_EQ(base_->GetReplyTo(), 0);
  EXPECT_EQ(base_->GetFirstReply(), 0);
  EXPECT_EQ(GetFlags(*base_), net.flags);
  EXPECT_FALSE(base_->IsDeleted());
  if (t.unsentReadBack) {
    EXPECT_TRUE(base_->IsUnsent());
  }

  MessageAddress orig, dest;
  base_->GetOrigAddress(orig);
  base_->GetDestAddress(dest);
  // Net and node are demanded of every format. Zone and point are compared only where the traits
  // say the format gives them back.
  EXPECT_EQ(orig.net, net.orig.net);
  EXPECT_EQ(orig.node, net.orig.node);
  EXPECT_EQ(dest.net, net.dest.net);
  EXPECT_EQ(dest.node, net.dest.node);
  if (t.zonesReadBack) {
    EXPECT_EQ(orig.zone, net.orig.zone);
    EXPECT_EQ(dest.zone, net.dest.zone);
  }
  if (t.pointsReadBack) {
    EXPECT_EQ(orig.point, net.orig.point);
    EXPECT_EQ(dest.point, net.dest.point);
  }
  // The text is compared last, after the header fields, and from its beginning, since ReadLines
  // starts it again.
  EXPECT_EQ(WithoutRebuilt(ReadLines(*base_)), ExpectedLines(net));
}

std::string Show(const DateTime& d) {
  return msgbase::IsoDateText(d) + " " + msgbase::TimeText(d, true);
}

// The date written as one value: what the format's stamp keeps of it comes back
// (the seconds exactly, in 2-second steps or not at all), leap days and both
// ends of the two-digit window included.
TEST_P(Conformance, TheDateWrittenComesBackWithTheSecondsTheFormatKeeps) {
  const FormatTraits& t = GetParam();
  // Chosen for their edges: odd seconds for 2-second stamps, 29 February in an ordinary leap year
  // and in 2000, the last second of a day, and the first and last year of the window.
  const std::vector<DateTime> dates = {{1994, 3, 1, 12, 34, 57}, {2024, 2, 29, 23, 59, 59},
                                       {1980, 1, 1, 0, 0, 0},    {2079, 12, 31, 23, 59, 58},
                                       {2000, 2, 29, 6, 7, 1},   {1999, 12, 31, 0, 0, 3}};
  std::vector<MessageNumber> numbers;
  for (const DateTime& when : dates) {
    TestMessage m = Echomail(Show(when));
    m.written = when;
    numbers.push_back(Store(*base_, m));
  }
  Reopen();
  for (std::size_t i = 0; i < dates.size(); ++i) {
    Select(numbers[i]);
    DateTime expected = dates[i];
    // Seconds are cut down, never rounded up, so no minute or day can change: with a step of 2, 57
    // becomes 56 and 59 becomes 58; with a step of 1 they stay; a step of 0 means the format keeps
    // none.
    expected.second = t.secondsStep == 0 ? 0 : expected.second - expected.second % t.secondsStep;
    const DateTime got = base_->GetWritten();
    EXPECT_EQ(got, expected) << Show(dates[i]) << " came back as " << Show(got);
    // The texts the display shows are made from the same value.
    EXPECT_EQ(base_->GetDateText(), msgbase::DateText(dates[i]));
    EXPECT_EQ(base_->GetTimeText().substr(0, 5), msgbase::TimeText(dates[i], false));
  }
}

// A date that is not valid is never stored as another real day: a format whose
// stamp is a text keeps the numbers given (they read back as given), the others
// store the time of writing for what is not valid.
TEST_P(Conformance, ADateThatIsNotValidIsNeverStoredAsAnotherDay) {
  const FormatTraits& t = GetParam();
  // Each date breaks one thing: a 30 February, a 29 February outside a leap year, month 13, hour
  // 24, minute 60, and last a real day whose year 1970 lies outside the window. The parts that are
  // still valid matter below, where they may be kept.
  const std::vector<DateTime> dates = {{1994, 2, 30, 12, 0, 0}, {2023, 2, 29, 12, 0, 0}, {1994, 13, 1, 12, 0, 0},
                                       {1994, 3, 1, 24, 0, 0},  {1994, 3, 1, 12, 60, 0}, {1970, 1, 1, 12, 0, 0}};
  for (const DateTime& when : dates) {
    // The clock is read before and after the store, so a format that puts in the time of writing
    // must have used a moment between the two.
    const std::time_t before = std::time(nullptr);
    TestMessage m = Echomail(Show(when));
    m.written = when;
    const MessageNumber number = Store(*base_, m);
    const std::time_t after = std::time(nullptr);
    Select(number);
    const DateTime got = base_->GetWritten();
    if (t.invalidDateKept) {
      // Not valid, as given (a month that is none may come back as month 0: the
      // *.MSG text names months). A year outside the window has only its two
      // digits in such a text.
      if (when.year >= msgbase::kFirstYear && when.year <= msgbase::kLastYear) {
        EXPECT_FALSE(msgbase::IsValid(got)) << Show(when) << " came back as " << Show(got);
      }
      EXPECT_TRUE(got.month == when.month || (got.month == 0 && (when.month < 1 || when.month > 12))) << Show(got);
      EXPECT_EQ(got.day, when.day) << Show(when) << " came back as " << Show(got);
      EXPECT_EQ(got.year % 100, when.year % 100) << Show(when) << " came back as " << Show(got);
      EXPECT_EQ(msgbase::TimeText(got, false), msgbase::TimeText(when, false)) << Show(when);
      continue;
    }
    ASSERT_TRUE(msgbase::IsValid(got)) << Show(when) << " came back as " << Show(got);
    // Each part is the one given where that part was valid, or now's.
    const auto dayOf = [](const DateTime& d) { return d.year * 10000 + d.month * 100 + d.day; };
    // Breaks the clock value down in local time. tm counts years from 1900 and months from 0,
    // hence the additions; the casts are needed because a braced initialiser does not accept a
    // narrowing int.
    const auto localAt = [](std::time_t at) {
      std::tm tm{};
      localtime_r(&at, &tm);
      return DateTime{static_cast<std::uint16_t>(tm.tm_year + 1900), static_cast<std::uint16_t>(tm.tm_mon + 1),
                      static_cast<std::uint16_t>(tm.tm_mday), static_cast<std::uint16_t>(tm.tm_hour),
                      static_cast<std::uint16_t>(tm.tm_min), static_cast<std::uint16_t>(tm.tm_sec)};
    };
    const DateTime first = localAt(before), last = localAt(after);
    // The given day counts only if it was valid itself. For hour 24 on 1 March 1994 the date is
    // valid, so either that day or today passes; for 30 February only today does.
    const bool givenDay = msgbase::IsValidDate(when) && dayOf(got) == dayOf(when);
    EXPECT_TRUE(givenDay || dayOf(got) == dayOf(first) || dayOf(got) == dayOf(last))
        << Show(when) << " came back as " << Show(got);
    const auto minuteOf = [](const DateTime& d) { return d.hour * 60 + d.minute; };
    const bool givenTime = msgbase::IsValidTime(when) && minuteOf(got) == minuteOf(when);
    // One minute of slack on both sides of the time the store took, counted in minutes since
    // midnight: 12:34 is 754. If midnight fell in between, the last value is smaller than the
    // first and the line below lets any time pass.
    const bool nowTime = minuteOf(got) >= minuteOf(first) - 1 && minuteOf(got) <= minuteOf(last) + 1;
    EXPECT_TRUE(givenTime || nowTime || minuteOf(last) < minuteOf(first))  // midnight passed meanwhile
        << Show(when) << " came back as " << Show(got);
  }
}

// Stores one message per attribute and compares the full set, so it finds an attribute that gets
// lost as well as two that share a bit and turn each other on.
TEST_P(Conformance, EveryAttributeAloneSurvivesStoring) {
  using Setter = bool Flags::*;
  const std::vector<std::pair<const char*, Setter>> attributes = {
      {"local", &Flags::local},          {"received", &Flags::received},
      {"private", &Flags::isPrivate},    {"crash", &Flags::crash},
      {"kill/sent", &Flags::killSent},   {"sent", &Flags::sent},
      {"file attach", &Flags::fileAttach}, {"receipt request", &Flags::receiptRequest},
      {"audit request", &Flags::auditRequest}, {"is receipt", &Flags::isReceipt},
      {"file request", &Flags::fileRequest},
  };
  std::vector<std::pair<MessageNumber, Flags>> stored;
  for (const auto& [name, flag] : attributes) {
    TestMessage m = Echomail(name);
    m.kind = msgbase::kMailNet;
    // Clears the local attribute that Echomail sets; without this every message but the first
    // would carry two attributes.
    m.flags = Flags{};
    m.flags.*flag = true;
    stored.emplace_back(Store(*base_, m), m.flags);
  }
  Reopen();
  for (const auto& [number, flags] : stored) {
    Select(number);
    EXPECT_EQ(GetFlags(*base_), flags) << base_->GetSubject();
  }
}

TEST_P(Conformance, LongNamesAndSubjectsAreCutToTheirFields) {
  const FormatTraits& t = GetParam();
  // The texts have to stay longer than the widest field of any format. The expected values are
  // made from the traits' widths, so a shorter input would fail without anything having been cut.
  TestMessage m = Echomail(std::string(150, 's'));
  m.from = std::string(120, 'f');
  m.to = std::string(120, 't');
  const MessageNumber number = Store(*base_, m);
  Reopen();
  Select(number);
  EXPECT_EQ(base_->GetFromName(), std::string(t.nameWidth, 'f'));
  EXPECT_EQ(base_->GetToName(), std::string(t.nameWidth, 't'));
  EXPECT_EQ(base_->GetSubject(), std::string(t.subjectWidth, 's'));
}

TEST_P(Conformance, SeeksStepOverGapsAndDeletions) {
  std::vector<MessageNumber> numbers;
  for (int i = 1; i <= 6; ++i) numbers.push_back(Store(*base_, Echomail("message " + std::to_string(i))));
  // Sorted without equal neighbours means strictly rising. Nothing is said about the first number
  // or the steps between them, which is why the test goes by `numbers` and not by 1 to 6.
  ASSERT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
  ASSERT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end());
  EXPECT_EQ(base_->CountMessages(), 6u);
  // Only a lower limit, so a format may report a highest number above that of the last message.
  EXPECT_GE(base_->GetHighestNumber(), numbers.back());

  // Deletes the second, fourth and sixth message, so that gaps lie between living messages and
  // also at the very end.
  for (const MessageNumber gone : {numbers[1], numbers[3], numbers[5]}) {
    Select(gone);
    EXPECT_EQ(base_->DeleteMessage(), 0);
  }
  Reopen();
  EXPECT_EQ(ForwardNumbers(), (std::vector<MessageNumber>{numbers[0], numbers[2], numbers[4]}));
  EXPECT_EQ(base_->CountMessages(), 3u);

  // Seeking to a deleted number lands on the next message.
  base_->SeekFirst(numbers[1]);
  ASSERT_TRUE(base_->SeekFound());
  EXPECT_EQ(base_->GetMessageNumber(), numbers[2]);
  base_->ReadHeader();
  EXPECT_EQ(base_->GetSubject(), "message 3");

  // Backwards from the last one.
  base_->SeekFirst(numbers[4]);
  ASSERT_TRUE(base_->SeekFound());
  base_->SeekPrior();
  ASSERT_TRUE(base_->SeekFound());
  EXPECT_EQ(base_->GetMessageNumber(), numbers[2]);
  base_->SeekPrior();
  ASSERT_TRUE(base_->SeekFound());
  EXPECT_EQ(base_->GetMessageNumber(), numbers[0]);
  // No message lies before the first one, so a further step back has to end in "not found" and not
  // stay where it was.
  base_->SeekPrior();
  EXPECT_FALSE(base_->SeekFound());

  // Past the last message.
  base_->SeekFirst(numbers[4] + 1);
  EXPECT_FALSE(base_->SeekFound());
}

TEST_P(Conformance, EmptyBaseHasNothingToSeek) {
  base_->SeekFirst(1);
  EXPECT_FALSE(base_->SeekFound());
  EXPECT_EQ(base_->CountMessages(), 0u);
  // The search for a name has to cope with an empty base too, and not only the seeks by number.
  base_->FindFirstTo("All", "");
  EXPECT_FALSE(base_->FoundTo());
}

TEST_P(Conformance, RewrittenHeaderKeepsEverythingElse) {
  const TestMessage net = Netmail();
  // A neighbour that is never rewritten; its subject is checked at the end to show that the
  // rewrite stayed within its own message.
  const MessageNumber first = Store(*base_, Echomail());
  const MessageNumber number = Store(*base_, net);
  Select(number);
  base_->SetReceived(true);
  base_->SetFirstReply(first);
  // RewriteHeader is not asked for a result here; its success is read from LastStatus directly
  // afterwards, before another call can change it.
  base_->RewriteHeader();
  EXPECT_EQ(base_->LastStatus(), 0);
  Reopen();
  Select(number);
  Flags expected = net.flags;
  expected.received = true;
  EXPECT_EQ(GetFlags(*base_), expected);
  EXPECT_EQ(base_->GetFirstReply(), first);
  EXPECT_EQ(base_->GetFromName(), net.from);
  EXPECT_EQ(base_->GetSubject(), net.subject);
  EXPECT_EQ(WithoutRebuilt(ReadLines(*base_)), ExpectedLines(net));
  Select(first);
  EXPECT_EQ(base_->GetSubject(), "Moorland weather");
}

// A link has two ends. The reply carries the original's number when it is stored, but the original
// can only point forward once the reply has its number, so its header is rewritten afterwards.
TEST_P(Conformance, ReplyLinksRoundTrip) {
  const MessageNumber original = Store(*base_, Echomail("original"));
  TestMessage reply = Echomail("Re: original");
  reply.replyTo = original;
  const MessageNumber answer = Store(*base_, reply);
  Select(original);
  base_->SetFirstReply(answer);
  base_->RewriteHeader();
  Reopen();
  Select(answer);
  EXPECT_EQ(base_->GetReplyTo(), original);
  Select(original);
  EXPECT_EQ(base_->GetFirstReply(), answer);
}

TEST_P(Conformance, LastReadRoundTrip) {
  const MessageNumber a = Store(*base_, Echomail("a"));
  const MessageNumber b = Store(*base_, Echomail("b"));
  // An index that was never written reads as 0.
  EXPECT_EQ(base_->GetLastRead(0), 0);
  base_->SetLastRead(0, a);
  // Index 3 is written while 1 and 2 never were, so the format has to cope with the gap. Changing
  // index 0 later must leave 3 as it was.
  base_->SetLastRead(3, b);
  Reopen();
  EXPECT_EQ(base_->GetLastRead(0), a);
  EXPECT_EQ(base_->GetLastRead(3), b);
  base_->SetLastRead(0, b);
  Reopen();
  EXPECT_EQ(base_->GetLastRead(0), b);
  EXPECT_EQ(base_->GetLastRead(3), b);
}

TEST_P(Conformance, FindsMessagesToANameWithoutCaseAndSkipsReceivedOnes) {
  TestMessage m = Echomail("to jan 1");
  m.to = "Jan Smit";
  const MessageNumber first = Store(*base_, m);
  Store(*base_, Echomail("to all"));
  m.subject = "to jan 2";
  m.to = "JAN SMIT";
  m.flags.received = true;
  Store(*base_, m);
  m.subject = "to the point";
  m.to = "Point 7";
  m.flags.received = false;
  const MessageNumber third = Store(*base_, m);

  std::vector<MessageNumber> found;
  // Two names are searched at once. The first message matches "jan smit" in another case, the
  // second is for All, the third matches but is already received, and the fourth matches the
  // second name. The limit of 10 stops a search that finds the same message again and again.
  for (base_->FindFirstTo("jan smit", "point 7"); base_->FoundTo() && found.size() < 10; base_->FindNextTo()) {
    found.push_back(base_->GetMessageNumber());
  }
  EXPECT_EQ(found, (std::vector<MessageNumber>{first, third}));
}

TEST_P(Conformance, LongTextWrapsAndComesBackWhole) {
  // Longer than any text buffer the formats ever had (16 KiB Hudson, 34,000
  // characters Squish): a long paragraph, then many short lines.
  std::string paragraph;
  // Numbered words make each piece of the paragraph different, so a part that is lost, doubled or
  // moved cannot go unnoticed as it could in a repeated text.
  for (int i = 0; paragraph.size() < 40000; ++i) paragraph += "word" + std::to_string(i) + " ";
  paragraph.pop_back();
  TestMessage m = Echomail("long");
  m.lines = {paragraph};
  for (int i = 0; i < 300; ++i) m.lines.push_back("line " + std::to_string(i) + std::string(40, '.'));
  const MessageNumber number = Store(*base_, m);
  Reopen();
  Select(number);
  const std::vector<std::string> lines = ReadLines(*base_, 79);

  // The kludges, then the paragraph in lines of at most 79 characters, each cut
  // after a space, then the short lines as they were.
  ASSERT_GT(lines.size(), m.kludges.size() + 300);
  std::size_t at = 0;
  // Steps over the expected kludges and leaves `at` on the first line of the paragraph; it stops
  // at the first expected line that does not begin with Ctrl-A.
  for (const std::string& k : ExpectedLines(m)) {
    if (k.empty() || k[0] != '\x01') break;
    EXPECT_EQ(lines[at++], k);
  }
  std::string joined;
  while (at < lines.size() && joined.size() < paragraph.size()) {
    EXPECT_LE(lines[at].size(), 79u);
    // Joined without a separator, because each cut line keeps the space it was cut after. The loop
    // stops once the paragraph's length is reached, so whatever follows must be exactly the 300
    // short lines.
    joined += lines[at++];
  }
  EXPECT_EQ(joined, paragraph);
  EXPECT_EQ(std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(at), lines.end()),
            std::vector<std::string>(m.lines.begin() + 1, m.lines.end()));
}

TEST_P(Conformance, TextPositionGoesBackToALine) {
  const MessageNumber number = Store(*base_, Echomail());
  Select(number);
  base_->StartText();
  std::string first;
  // Reads past the kludges, whatever the format adds to them, and ends with the first body line
  // already read. The position taken next therefore stands before the second body line.
  do {
    first = base_->GetLine(msgbase::kScreenLineLength);
  } while (!first.empty() && first[0] == '\x01');
  const std::uint32_t position = base_->GetTextPosition();
  const std::string second = base_->GetLine(msgbase::kScreenLineLength);
  // Reads one line further, so that going back to the position is a real move.
  base_->GetLine(msgbase::kScreenLineLength);
  base_->SetTextPosition(position);
  EXPECT_EQ(base_->GetLine(msgbase::kScreenLineLength), second);
  EXPECT_EQ(second, " > quoted line");
}

// The Ctrl-A lines in front of the first other line as StartText and ReadLine
// give them, each whole and ended by a carriage return.
std::string LeadingKludgesAsRead(MessageBase& base) {
  base.StartText();
  std::string lines, line;
  while (!base.EndOfText()) {
    // The greatest width there is, so that a long kludge comes as one line and is not wrapped; a
    // wrapped rest would not begin with Ctrl-A and would end the loop too early.
    base.ReadLine(line, UINT16_MAX);
    if (line.empty() || line[0] != '\x01') break;
    lines += line + "\r";
  }
  return lines;
}

// ReadLeadingKludges reads what a thread view needs of every message; whatever
// a format reads for it, it gives the lines the whole text begins with, and
// the text reads whole after it.
TEST_P(Conformance, LeadingKludgesAreTheLinesTheTextBeginsWith) {
  std::vector<std::string> many;
  // With their carriage returns these 30 lines come to 1550 characters, and the 100 lines of
  // `most` below to 7190, so the two cases need reads of clearly different size.
  for (int i = 0; i < 30; ++i) many.push_back("\x01X-LONG" + std::to_string(i) + ": " + std::string(40, 'k'));
  std::vector<std::string> most;  // more than the second look holds too
  for (int i = 0; i < 100; ++i) most.push_back("\x01X-MORE" + std::to_string(i) + ": " + std::string(60, 'm'));
  struct Case {
    const char* name;
    std::vector<std::string> kludges;  // put as kludge lines
    std::vector<std::string> lines;    // put as text lines
    std::vector<std::string> expected; // among the leading kludges (a format may add its own)
  };
  const Case cases[] = {
      {"MSGID and REPLY",
       {"\x01MSGID: 2:280/1.7 0badcafe", "\x01REPLY: 2:280/2 12345678", "\x01PID: Wrenmoor"},
       {"Fog again.", "--- Wrenmoor"},
       {"\x01MSGID: 2:280/1.7 0badcafe", "\x01REPLY: 2:280/2 12345678"}},
      {"no kludges", {}, {"Just text.", "\x01 not at the top"}, {}},
      {"an empty text", {}, {}, {}},
      {"kludges without text", {"\x01MSGID: 2:280/1 00000001"}, {}, {"\x01MSGID: 2:280/1 00000001"}},
      {"more kludges than a first look holds", many, {"Text."}, {many.front(), many.back()}},
      {"more kludges than a second look holds", most, {"Text."}, {most.front(), most.back()}},
      {"a kludge longer than a screen line",
       {"\x01MSGID: 2:280/1 00000002", "\x01X-NOTE: " + std::string(200, 'n')},
       {"Text."},
       {"\x01X-NOTE: " + std::string(200, 'n')}},
      {"kludges written as text lines", {}, {"\x01MSGID: 2:280/1 00000003", "Text."}, {}},
      {"a trailer behind the text",
       {"\x01MSGID: 2:280/1 00000004"},
       {"Text.", "--- Wrenmoor", " * Origin: Moor (2:280/1)", "SEEN-BY: 280/1 2", "\x01PATH: 280/1"},
       {"\x01MSGID: 2:280/1 00000004"}},
      {"kludges then the trailer at once",
       {"\x01MSGID: 2:280/1 00000005"},
       {"SEEN-BY: 280/1 2", "\x01PATH: 280/1"},
       {"\x01MSGID: 2:280/1 00000005"}},
  };
  for (const Case& c : cases) {
    TestMessage m = Echomail(c.name);
    // Replaces Echomail's own kludges and body, also by empty ones, so a case holds exactly what
    // its row says.
    m.kludges = c.kludges;
    m.lines = c.lines;
    const MessageNumber number = Store(*base_, m);
    Reopen();
    Select(number);
    const std::vector<std::string> whole = ReadLines(*base_, 79);
    const std::string asRead = LeadingKludgesAsRead(*base_);
    Select(number);
    // The text already in `lines` must be replaced and not added to, or the comparison below
    // fails.
    std::string lines = "left over";
    base_->ReadLeadingKludges(lines);
    EXPECT_EQ(base_->LastStatus(), 0) << c.name;
    // Kludges put as text lines are part of the body. A format that looks only in its header for
    // leading kludges cannot see them, so it may give less than the text does, but what it gives
    // must still be the beginning of it.
    const bool textKludges = !c.lines.empty() && c.lines.front().rfind("\x01", 0) == 0;
    if (GetParam().leadingKludgesOfHeaderOnly && textKludges) {
      EXPECT_EQ(asRead.rfind(lines, 0), 0u) << c.name << ": " << lines;  // the header's part of them
      EXPECT_LT(lines.size(), asRead.size()) << c.name;
    } else {
      EXPECT_EQ(lines, asRead) << c.name;
    }
    for (const std::string& k : c.expected) {
      // Looked up with the carriage return, so that a line cut short is not taken for a whole one.
      // The message drops the Ctrl-A to stay readable.
      EXPECT_NE(lines.find(k + "\r"), std::string::npos) << c.name << ": " << k.substr(1);
    }
    // The text reads as before once started again.
    EXPECT_EQ(ReadLines(*base_, 79), whole) << c.name;
  }
}

TEST_P(Conformance, PositionOfAMessageComesBack) {
  const MessageNumber a = Store(*base_, Echomail("a"));
  Store(*base_, Echomail("b"));
  Select(a);
  const std::uint32_t position = base_->GetPosition();
  base_->SeekNext();
  ASSERT_TRUE(base_->SeekFound());
  base_->SetPosition(position);
  // Going back to a position is followed by reading the header again, since the header fields are
  // what is checked next.
  base_->ReadHeader();
  EXPECT_EQ(base_->GetMessageNumber(), a);
  EXPECT_EQ(base_->GetSubject(), "a");
}

// What the reader's unread counts are made of: the messages above a last-read
// number, whatever was deleted, counted without moving the current message.
TEST_P(Conformance, CountsTheMessagesAboveANumberWithoutMovingTheCurrentOne) {
  std::vector<MessageNumber> stored;
  for (int i = 1; i <= 6; ++i) stored.push_back(Store(*base_, Echomail("message " + std::to_string(i))));
  for (const MessageNumber gone : {stored[1], stored[4]}) {
    Select(gone);
    EXPECT_EQ(base_->DeleteMessage(), 0);
  }
  Reopen();
  const std::vector<MessageNumber> living = ForwardNumbers();
  ASSERT_EQ(living.size(), 4u);
  Select(living[1]);
  // Besides numbers below and above all messages, each stored number n is tried along with n - 1,
  // deleted ones included. Had the six been numbered 1 to 6, then 1, 3, 4 and 6 would be left,
  // giving 3 above 2 and 1 above both 4 and 5.
  std::vector<MessageNumber> probes = {-1, 0, stored.back() + 1, stored.back() + 1000};
  for (const MessageNumber n : stored) {
    probes.push_back(n);
    probes.push_back(n - 1);
  }
  for (const MessageNumber n : probes) {
    const auto expected = static_cast<std::uint32_t>(
        std::count_if(living.begin(), living.end(), [n](MessageNumber m) { return m > n; }));
    EXPECT_EQ(base_->CountMessagesAbove(n), expected) << "above " << n;
  }
  ASSERT_TRUE(base_->SeekFound());
  EXPECT_EQ(base_->GetMessageNumber(), living[1]);
  // The step forward shows that the seek state was left alone too, and not just the number
  // reported.
  base_->SeekNext();
  ASSERT_TRUE(base_->SeekFound());
  EXPECT_EQ(base_->GetMessageNumber(), living[2]);

  // Another program's store is counted by the object that has the base open.
  std::unique_ptr<MessageBase> other;
  // A second object on the same base while base_ stays open. base_ is not reopened before it
  // counts, so it has to notice the new message in the files by itself.
  ASSERT_TRUE(msgbase::OpenArea(id_, other));
  const MessageNumber added = Store(*other, Echomail("from elsewhere"));
  ASSERT_TRUE(msgbase::CloseArea(other));
  EXPECT_EQ(base_->CountMessagesAbove(living.back()), 1u);
  EXPECT_EQ(base_->CountMessagesAbove(added), 0u);
}

// What a watcher looks at: files whose change means mail came or went; the
// reader's own last-read writes, made as it reads, change none of them.
TEST_P(Conformance, MessageFilesChangeWithMessagesNotWithTheLastRead) {
  const MessageNumber first = Store(*base_, Echomail("first"));
  // Written once before the signatures are taken, so that the comparison is between later
  // last-read writes and a base that already has one.
  base_->SetLastRead(0, first);
  const std::vector<std::string> all = base_->BaseFiles();
  const std::vector<std::string> watched = base_->MessageFiles();
  ASSERT_FALSE(watched.empty());
  for (const std::string& file : watched) {
    EXPECT_NE(std::find(all.begin(), all.end(), file), all.end()) << file << " is not one of the base's files";
  }
  // Takes the signature of each watched file in the order of `watched`, so two results can be
  // compared entry by entry.
  const auto signatures = [&watched] {
    std::vector<std::optional<platform::FileSignature>> s;
    s.reserve(watched.size());
    for (const std::string& file : watched) s.push_back(platform::SignatureOf(file));
    return s;
  };
  const auto before = signatures();
  // A number no message needs to have, and an index not used before: neither may touch a watched
  // file.
  base_->SetLastRead(0, first + 1);
  base_->SetLastRead(2, first);
  EXPECT_EQ(signatures(), before) << "a last-read write changed a watched file";
  // A directory's time moves in clock ticks of a few milliseconds: the store
  // comes in a later one.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  Store(*base_, Echomail("second"));
  EXPECT_NE(signatures(), before) << "a stored message changed no watched file";
}

// A tosser at work holds the writers' lock: the look sees it without taking it.
TEST_P(Conformance, AWriterHoldingTheLockIsSeenWithoutTheLookTakingIt) {
  Store(*base_, Echomail("there"));
  EXPECT_FALSE(base_->LockedByWriter());
  const FormatTraits& t = GetParam();
  if (t.lockFileEnd.empty()) return;  // a format without a lock: nobody is ever seen holding one
  std::string lockFile;
  for (const std::string& file : base_->BaseFiles()) {
    std::string lower = file;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // The file name is lowered before the comparison, as its case may differ, so the trait's
    // lockFileEnd has to be given in lower case.
    if (lower.size() >= t.lockFileEnd.size() && lower.ends_with(t.lockFileEnd)) lockFile = file;
  }
  ASSERT_FALSE(lockFile.empty()) << "no base file ends with " << t.lockFileEnd;
  platform::File tosser;
  ASSERT_EQ(tosser.Open(lockFile, platform::OpenMode::ReadWrite), 0);
  // The lock is held through a separate handle but within the same process, so the test needs
  // region locks that are seen between two handles of one process.
  ASSERT_EQ(platform::LockRegion(tosser, t.lockByte, 1), 0);
  EXPECT_TRUE(base_->LockedByWriter());
  // A fresh object that knows only the path: asking about the lock must not need an open base.
  std::unique_ptr<MessageBase> closed = msgbase::CreateMessageBase(t.letter);
  closed->SetBasePath(id_.substr(1));
  EXPECT_TRUE(closed->LockedByWriter()) << "an object that is not open";
  ASSERT_EQ(platform::UnlockRegion(tosser, t.lockByte, 1), 0);
  EXPECT_FALSE(base_->LockedByWriter());
  // Having looked, the reader holds nothing a writer would wait for.
  EXPECT_EQ(platform::LockRegion(tosser, t.lockByte, 1), 0);
  EXPECT_EQ(platform::UnlockRegion(tosser, t.lockByte, 1), 0);
  EXPECT_EQ(tosser.Close(), 0);
}

// The suite runs on every registered format: one without traits fails the build,
// and this test fails should the two lists ever part.
TEST(ConformanceCoverage, EveryRegisteredFormatHasTraits) {
  // Both lists are reduced to their letters and sorted, so their order does not matter, while a
  // letter that is missing, extra or listed twice makes the texts differ.
  std::string registered, covered;
  for (const msgbase::MessageBaseFormat* f : msgbase::RegisteredFormats()) registered += f->letter;
  for (const FormatTraits& t : AllFormatTraits()) covered += t.letter;
  std::sort(registered.begin(), registered.end());
  std::sort(covered.begin(), covered.end());
  EXPECT_EQ(covered, registered);
}

// Runs each TEST_P once per format and names the run after it. GoogleTest accepts only letters,
// digits and underscores in these names and wants each to be unique, which binds the traits'
// names.
INSTANTIATE_TEST_SUITE_P(AllFormats, Conformance, ::testing::ValuesIn(AllFormatTraits()),
                         [](const ::testing::TestParamInfo<FormatTraits>& info) { return info.param.name; });

}  // namespace
}  // namespace conformance

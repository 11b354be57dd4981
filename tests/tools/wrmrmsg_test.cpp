// wrmrmsg on every format that is built: create, post, list, show, delete and
// last-read through the command line, and its errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "msgbase/open_area.h"
#include "platform/profile.h"
#include "tests/support/test_support.h"
#include "tools/wrmrmsg/wrmrmsg.h"

namespace {

struct Result {
  int code;
  std::string out;
  std::string err;
};

// Runs one command line inside the test process, with string streams in place of the console. What
// one call leaves for the next is in the base on disk, so a test can post, list and show in turn
// as a user would.
Result Cli(const std::vector<std::string>& args, const std::string& input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int code = wrmrmsg::Run(args, in, out, err);
  return {code, out.str(), err.str()};
}

struct Format {
  const char* name;
  char letter;
  std::string (*location)(const std::string& dir);
};

// Hudson and Ezycom ids have digits between the letter and the directory: for a scratch directory
// /tmp/x/ the ids are H003/tmp/x/hudson and E0007/tmp/x/ezy/. Squish and JAM take the base's file
// name without an extension.
const Format kFormats[] = {
    {"Fido", 'F', [](const std::string& d) { return d + "netmail"; }},
    {"Hudson", 'H', [](const std::string& d) { return "003" + d + "hudson"; }},
    {"Squish", 'S', [](const std::string& d) { return d + "ru.linux"; }},
    {"Jam", 'J', [](const std::string& d) { return d + "ru.linux"; }},
    {"Ezycom", 'E', [](const std::string& d) { return "0007" + d + "ezy/"; }},
};

class WrmrmsgTest : public ::testing::TestWithParam<Format> {};

TEST_P(WrmrmsgTest, PostListShowDeleteAndLastRead) {
  testsupport::TempDir dir;
  // Fido, Hudson and Ezycom ids name a directory, which is made before create; Squish and JAM ids
  // name a base inside the scratch directory, which exists already.
  if (GetParam().letter == 'F' || GetParam().letter == 'H' || GetParam().letter == 'E') {
    testsupport::MakeDir(dir.Path() + (GetParam().letter == 'F' ? "netmail" : GetParam().letter == 'H' ? "hudson" : "ezy"));
  }
  const std::string id = std::string(1, GetParam().letter) + GetParam().location(dir.Path());
  ASSERT_EQ(Cli({"create", id}).code, 0);

  // --raw: exactly the bytes and kludges given.
  const Result posted = Cli({"post", id, "--raw", "--from", "Jan Smit", "--to", "Piet Puk", "--subject", "Fog",
                             "--kind", "net", "--orig", "2:280/1.7", "--dest", "2:280/2", "--date", "03-01-94",
                             "--time", "12:00", "--private"},
                            "^AMSGID: 2:280/1.7 0badcafe\nFog again\r\nover the moor.\n");
  ASSERT_EQ(posted.code, 0) << posted.err;
  // post prints the number of the stored message on its first line. The test carries that number
  // along, so it does not depend on how a format numbers its messages.
  const std::string number = posted.out.substr(0, posted.out.find('\n'));
  // A raw post goes through without --orig, which a composed post demands.
  ASSERT_EQ(Cli({"post", id, "--raw", "--from", "Jan", "--subject", "Second"}, "x\n").code, 0);

  const Result list = Cli({"list", id});
  ASSERT_EQ(list.code, 0);
  // The row is tab-separated and ends in the flags; Squish rows also show seconds, so 12:00
  // becomes 12:00:00 there.
  EXPECT_EQ(list.out.substr(0, list.out.find('\n')),
            number + "\tJan Smit\tPiet Puk\tFog\t03-01-94\t12:00" +
                (GetParam().letter == 'S' ? ":00" : "") + "\tPvt Loc");
  EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 2);

  const Result show = Cli({"show", id, number});
  ASSERT_EQ(show.code, 0);
  EXPECT_NE(show.out.find("Subject: Fog\n"), std::string::npos);
  // Both CRLF and LF in the input end one line, so "Fog again" and "over the moor." are neighbours
  // with no blank line between. show writes Ctrl-A as ^A and ends lines with \n; --raw writes the
  // byte 0x01 and \r.
  EXPECT_NE(show.out.find("^AMSGID: 2:280/1.7 0badcafe\nFog again\nover the moor.\n"), std::string::npos)
      << show.out;
  const Result raw = Cli({"show", id, number, "--raw"});
  EXPECT_NE(raw.out.find("\x01MSGID: 2:280/1.7 0badcafe\rFog again\rover the moor.\r"), std::string::npos);

  ASSERT_EQ(Cli({"lastread", id, number}).code, 0);
  EXPECT_EQ(Cli({"lastread", id}).out, number + "\n");
  // The mark belongs to one user: setting it without --user leaves user 2 at 0.
  EXPECT_EQ(Cli({"lastread", id, "--user", "2"}).out, "0\n");

  ASSERT_EQ(Cli({"delete", id, number}).code, 0);
  EXPECT_EQ(Cli({"show", id, number}).code, 3);
  const std::string after = Cli({"list", id}).out;
  EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 1);
}

std::vector<Format> Built();

// A base of the format in a scratch directory, with a scratch home (WRMR.ini,
// the MSGID serial file) and a time zone of its own.
class ComposedPostTest : public ::testing::TestWithParam<Format> {
 protected:
  void SetUp() override {
    const char letter = GetParam().letter;
    if (letter == 'F' || letter == 'H' || letter == 'E') {
      testsupport::MakeDir(dir_.Path() + (letter == 'F' ? "netmail" : letter == 'H' ? "hudson" : "ezy"));
    }
    id_ = std::string(1, letter) + GetParam().location(dir_.Path());
    ASSERT_EQ(Cli({"create", id_}).code, 0);
  }
  // Posts without --raw, so wrmrmsg composes the kludges and the tear line itself, and returns the
  // new number. EXPECT is used because ASSERT does not work in a function that returns a value;
  // after a failure the result may not be a usable number.
  std::string Post(const std::vector<std::string>& options, const std::string& text) {
    std::vector<std::string> args = {"post", id_};
    args.insert(args.end(), options.begin(), options.end());
    const Result r = Cli(args, text);
    EXPECT_EQ(r.code, 0) << r.err;
    return r.out.substr(0, r.out.find('\n'));
  }
  std::string Raw(const std::string& number) { return Cli({"show", id_, number, "--raw"}).out; }
  // list prints one line per message, so newlines count messages. Taken before and after a refused
  // post, the count shows that nothing was stored.
  std::size_t Count() {
    const std::string list = Cli({"list", id_}).out;
    return static_cast<std::size_t>(std::count(list.begin(), list.end(), '\n'));
  }

  testsupport::ScratchHome home_;
  // A fixed zone makes the expected TZUTC independent of the machine: one hour ahead of UTC, two
  // from the last Sunday of March to the last Sunday of October.
  testsupport::ScopedEnv tz_{"TZ", "CET-1CEST,M3.5.0,M10.5.0/3"};
  testsupport::TempDir dir_;
  std::string id_;
};

TEST_P(ComposedPostTest, NetmailBetweenPointsKeepsZonesAndPoints) {
  const std::string n = Post({"--kind", "net", "--from", "Robin Wren", "--to", "Jan Smit", "--subject", "Poll",
                              "--orig", "2:5020/1234.5", "--dest", "1:261/38.7", "--date", "03-01-94", "--time",
                              "12:00", "--crash"},
                             "Once a day, please.\n");
  const std::string raw = Raw(n);
  // The MSGID entry ends at the space because the serial after it is not known beforehand.
  // 03-01-94 is the first of March, before summer time starts, hence 0100.
  std::vector<std::string> kludges = {"\x01MSGID: 2:5020/1234.5 ", "\x01PID: WRMR 0.04\r", "\x01TZUTC: 0100\r"};
  // JAM keeps the addresses in subfields of their own instead of these lines.
  if (GetParam().letter != 'J') {
    // INTL gives destination then sender without their points, so 2:5020/1234.5 and 1:261/38.7
    // need FMPT 5 and TOPT 7 beside it. The FMPT literal is split because F would be read as part
    // of the hexadecimal escape.
    kludges.insert(kludges.end(), {"\x01INTL 1:261/38 2:5020/1234\r", "\x01" "FMPT 5\r", "\x01TOPT 7\r"});
  }
  for (const std::string& kludge : kludges) EXPECT_NE(raw.find(kludge), std::string::npos) << kludge << " in " << raw;
  EXPECT_NE(raw.find("Once a day, please.\r\r--- WRMR 0.04\r"), std::string::npos) << raw;
  EXPECT_EQ(raw.find("Origin"), std::string::npos);  // netmail has none
  const std::string shown = Cli({"show", id_, n}).out;
  EXPECT_NE(shown.find("From:    Robin Wren (2:5020/1234.5)\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("To:      Jan Smit (1:261/38.7)\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Date:    03-01-94 12:00"), std::string::npos) << shown;
  EXPECT_NE(shown.find(" UTC+01:00\n"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Cra"), std::string::npos) << shown;
}

TEST_P(ComposedPostTest, EchomailOriginFromTheOptionTheSettingsOrNone) {
  const std::vector<std::string> common = {"--from", "Robin", "--orig", "2:280/464.7", "--subject", "Hi"};
  auto with = [&](std::vector<std::string> more) {
    more.insert(more.begin(), common.begin(), common.end());
    return more;
  };
  std::string raw = Raw(Post(with({}), "Hello\n"));
  // With no origin, two empty lines stand between the text and the tear line; the netmail above
  // has one.
  EXPECT_NE(raw.find("Hello\r\r\r--- WRMR 0.04\r"), std::string::npos) << raw;
  EXPECT_EQ(raw.find(" * Origin:"), std::string::npos) << "no origin set anywhere";

  // This goes to the WRMR.ini of the scratch home. From here on the setting is the default, and
  // --origin on the command line wins over it.
  ASSERT_TRUE(platform::WriteProfileString("WRMR Writer Section", "Origin1", "From the settings", "WRMR.ini"));
  raw = Raw(Post(with({}), "Hello\n"));
  EXPECT_NE(raw.find("--- WRMR 0.04\r * Origin: From the settings (2:280/464.7)\r"), std::string::npos) << raw;
  raw = Raw(Post(with({"--origin", "On the moor"}), "Hello\n"));
  EXPECT_NE(raw.find(" * Origin: On the moor (2:280/464.7)\r"), std::string::npos) << raw;
}

TEST_P(ComposedPostTest, TextIsEncodedIntoItsSetAndRefusedWhenItDoesNotFit) {
  const std::string n = Post({"--orig", "2:5020/1049.3", "--charset", "CP866", "--subject", "Весна"},
                             "Привет!\n^AX-LANG: ru\n");
  const std::string raw = Raw(n);
  EXPECT_NE(raw.find("\x01" "CHRS: CP866 2\r"), std::string::npos) << raw;
  // A line typed with a leading ^A turns into a kludge in a composed post too.
  EXPECT_NE(raw.find("\x01X-LANG: ru\r"), std::string::npos) << raw;
  // The six bytes before the exclamation mark are Привет in CP866, one byte a letter, where the
  // UTF-8 input had two.
  EXPECT_NE(raw.find("\x8f\xe0\xa8\xa2\xa5\xe2!\r"), std::string::npos) << raw;
  const Result json = Cli({"show", id_, n, "--json"});
  EXPECT_NE(json.out.find("\"subject\":\"Весна\""), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"text\":\"Привет!\\n"), std::string::npos) << json.out;

  const std::size_t before = Count();
  const Result refused = Cli({"post", id_, "--orig", "2:280/1"}, "Fine\nIt costs 5 €.\n");
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.err.find("line 2 of the text holds U+20AC"), std::string::npos) << refused.err;
  EXPECT_EQ(Count(), before) << "nothing is stored";
}

TEST_P(ComposedPostTest, ADestinationLeavesOutWhatItSharesWithTheSender) {
  // The missing zone comes from --orig: 105/42.3 sent by 2:280/464.7 becomes 2:105/42.3, while
  // net, node and point are its own.
  const std::string n = Post({"--kind", "net", "--orig", "2:280/464.7", "--dest", "105/42.3"}, "Hello\n");
  const Result json = Cli({"show", id_, n, "--json"});
  EXPECT_NE(json.out.find("\"toAddress\":\"2:105/42.3\""), std::string::npos) << json.out;
  EXPECT_NE(json.out.find("\"fromAddress\":\"2:280/464.7\""), std::string::npos) << json.out;
}

TEST_P(ComposedPostTest, ReplyToLinksTheAnsweredMessageAndQuotesItsMsgid) {
  const std::string first = Post({"--orig", "2:280/1", "--subject", "Wrens"}, "Seen one?\n");
  const std::string answeredMsgid = [&] {
    const std::string raw = Raw(first);
    // The 8 skips Ctrl-A, MSGID: and the space, so the result is address and serial, as in 2:280/1
    // 0badcafe.
    const std::size_t at = raw.find("\x01MSGID: ") + 8;
    return raw.substr(at, raw.find('\r', at) - at);
  }();
  const std::string reply = Post({"--orig", "2:280/2", "--subject", "Re: Wrens", "--reply-to", first}, "Yes.\n");
  EXPECT_NE(Raw(reply).find("\x01REPLY: " + answeredMsgid + "\r"), std::string::npos) << Raw(reply);
  // The first message must point to its reply and the reply back. The comma closes the number, so
  // 1 does not match 12.
  EXPECT_NE(Cli({"show", id_, first}).out.find("first " + reply + ","), std::string::npos);
  EXPECT_NE(Cli({"show", id_, reply}).out.find("Reply:   to " + first + ","), std::string::npos);
  // Two messages posted in one second get two serials.
  EXPECT_EQ(Raw(reply).find("\x01MSGID: 2:280/2 " + answeredMsgid.substr(answeredMsgid.find(' ') + 1)),
            std::string::npos);

  const std::size_t before = Count();
  const Result missing = Cli({"post", id_, "--orig", "2:280/2", "--reply-to", "999"}, "Lost.\n");
  EXPECT_EQ(missing.code, 3);
  EXPECT_EQ(Count(), before) << "nothing is stored";
}

TEST_P(ComposedPostTest, ShowNumberAndListNewAndJsonAfterADelete) {
  std::vector<std::string> n;
  for (const char* subject : {"One", "Two", "Three"}) {
    n.push_back(Post({"--orig", "2:280/1", "--subject", subject, "--private"}, std::string(subject) + "\n"));
  }
  ASSERT_EQ(Cli({"delete", id_, n[0]}).code, 0);
  // The number is the message's number in every format (not its place in the base).
  EXPECT_NE(Cli({"show", id_, n[2]}).out.find("Number:  " + n[2] + "\n"), std::string::npos);

  // --new lists what lies above the mark: with the second message read, the third alone.
  ASSERT_EQ(Cli({"lastread", id_, n[1]}).code, 0);
  const std::string fresh = Cli({"list", id_, "--new"}).out;
  EXPECT_EQ(fresh.substr(0, fresh.find('\t')), n[2]);
  EXPECT_EQ(std::count(fresh.begin(), fresh.end(), '\n'), 1) << fresh;

  const std::string json = Cli({"list", id_, "--json"}).out;
  EXPECT_EQ(std::count(json.begin(), json.end(), '\n'), 2) << json;
  EXPECT_EQ(json.find("{\"number\":" + n[1] + ",\"from\":"), 0u) << json;
  // No --date is given, so the offset follows today's season, 0100 or 0200; the test matches no
  // more than the leading 0.
  for (const char* part : {"\"fromAddress\":\"2:280/1\"", "\"subject\":\"Two\"", "\"private\"", "\"local\"",
                           "\"tzutc\":\"0", "\"kludges\":[\"MSGID: 2:280/1 ", "\"PID: WRMR 0.04\"",
                           "\"text\":\"Two\\n\\n\\n--- WRMR 0.04\\n"}) {
    EXPECT_NE(json.find(part), std::string::npos) << part << " in " << json;
  }
}

// Without this, googletest reports a failure when no format is built and Built() gives an empty
// list.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ComposedPostTest);
INSTANTIATE_TEST_SUITE_P(Formats, ComposedPostTest, ::testing::ValuesIn(Built()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Wrmrmsg, HelpOnEveryCommand) {
  for (const char* command : {"list", "show", "post", "delete", "lastread", "create"}) {
    const Result r = Cli({command, "--help"});
    EXPECT_EQ(r.code, 0) << command;
    EXPECT_EQ(r.out.rfind(std::string("usage: wrmrmsg ") + command + " AREA-ID", 0), 0u) << r.out;
    EXPECT_TRUE(r.err.empty());
  }
  const Result all = Cli({"--help"});
  EXPECT_EQ(all.code, 0);
  EXPECT_NE(all.out.find("  post AREA-ID"), std::string::npos);
}

TEST(Wrmrmsg, AComposedPostNeedsItsAddressAndSaneDates) {
  testsupport::ScratchHome home;
  testsupport::TempDir dir;
  const std::string id = "J" + dir.Path() + "echo";
  ASSERT_EQ(Cli({"create", id}).code, 0);
  const Result noOrig = Cli({"post", id}, "x\n");
  EXPECT_EQ(noOrig.code, 1);
  EXPECT_NE(noOrig.err.find("--orig"), std::string::npos);
  // Addresses are taken only when they are ones; the refusal names the option.
  struct BadAddress {
    std::vector<std::string> options;
    const char* named;
  };
  // Each row breaks one rule: letters in a node or point, a net above 65535, a sender without a
  // zone, something after a complete address, an empty part. A zone may be left out of --dest,
  // where the sender's fills in, but not out of --orig.
  const BadAddress bad[] = {
      {{"--orig", "2:280/abc"}, "--orig \"2:280/abc\" is not a FidoNet address"},
      {{"--orig", "2:280/1.x"}, "--orig \"2:280/1.x\" is not a FidoNet address"},
      {{"--orig", "2:70000/1"}, "--orig \"2:70000/1\" is not a FidoNet address"},
      {{"--orig", "280/1"}, "--orig \"280/1\" is not a FidoNet address"},
      {{"--orig", "2:280/1", "--dest", "2:280/1 7"}, "--dest \"2:280/1 7\" is not a FidoNet address"},
      {{"--orig", "2:280/1", "--dest", "2:280//5"}, "--dest \"2:280//5\" is not a FidoNet address"},
  };
  for (const BadAddress& b : bad) {
    std::vector<std::string> args = {"post", id};
    args.insert(args.end(), b.options.begin(), b.options.end());
    const Result r = Cli(args, "x\n");
    EXPECT_EQ(r.code, 1) << b.named;
    EXPECT_NE(r.err.find(b.named), std::string::npos) << r.err;
  }
  EXPECT_EQ(Cli({"post", id, "--orig", "2:280/1", "--date", "13-01-94"}, "x\n").code, 1);
  EXPECT_EQ(Cli({"post", id, "--orig", "2:280/1", "--time", "25:00"}, "x\n").code, 1);
  EXPECT_EQ(Cli({"post", id, "--orig", "2:280/1", "--charset", "NO-SUCH"}, "x\n").code, 1);
  // The refused posts above must have left the base empty.
  EXPECT_EQ(Cli({"list", id}).out, "");
}

// Keeps the formats for which CreateMessageBase returns an object, in the order of kFormats, so a
// build without some format runs the tests for the rest.
std::vector<Format> Built() {
  std::vector<Format> built;
  for (const Format& f : kFormats) {
    if (msgbase::CreateMessageBase(f.letter)) built.push_back(f);
  }
  return built;
}

GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(WrmrmsgTest);
INSTANTIATE_TEST_SUITE_P(Formats, WrmrmsgTest, ::testing::ValuesIn(Built()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Wrmrmsg, UsageAndErrors) {
  testsupport::TempDir dir;
  EXPECT_EQ(Cli({}).code, 1);
  EXPECT_NE(Cli({}).err.find("usage: wrmrmsg"), std::string::npos);
  // An unknown letter gives 2 when a base is to be opened, but 1 when it is to be created.
  EXPECT_EQ(Cli({"list", "Xnowhere"}).code, 2);
  EXPECT_EQ(Cli({"create", "Q" + dir.Path()}).code, 1);
  EXPECT_EQ(Cli({"post", "F" + dir.Path(), "--from"}).code, 1);
}

}  // namespace

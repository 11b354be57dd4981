// The reply tree: parents by REPLY and MSGID first, then the bases' reply
// links, then "Re:" subjects; a placeholder where the message answered is not
// in the area; loops cut; children in the order written; and the keys read
// from the kludge lines and subjects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reader/core/thread_tree.h"

namespace readertest {
namespace {

using reader::ThreadKey;
using reader::ThreadTree;

// One message of a test case, filled by position, so a field added in the middle shifts the values
// in every case. {3, "a 3", "a 1", 2} is number 3 with a MSGID, a REPLY and a reply link to 2.
// Fields left out keep their defaults; the default subject has no "Re:", so cases about kludges or
// links are not joined by subject.
struct Message {
  msgbase::MessageNumber number;
  std::string msgid;  // "" none
  std::string reply;
  // In both links 0 means none; the cases number their messages from 1.
  msgbase::MessageNumber replyTo = 0;
  msgbase::MessageNumber firstReply = 0;
  std::string subject = "Fog";
  int minute = 0;  // the time written
};

// Turns the cases into the keys Build takes, in the order given, through the same hash, subject
// and time functions the other tests compare with.
std::vector<ThreadKey> Keys(const std::vector<Message>& messages) {
  std::vector<ThreadKey> keys;
  for (const Message& m : messages) {
    ThreadKey k;
    k.number = m.number;
    k.msgid = reader::MsgidHash(m.msgid);
    k.reply = reader::MsgidHash(m.reply);
    k.replyTo = m.replyTo;
    k.firstReply = m.firstReply;
    reader::ReadThreadSubject(m.subject, k);
    // The date and hour are fixed, so the minute alone decides the order written. Messages that
    // leave it at 0 tie, and the cases expect those in number order, as in "1[2[3] 4]".
    k.written = reader::WrittenOrder(msgbase::DateTime{2024, 3, 7, 9, static_cast<std::uint16_t>(m.minute), 0});
    keys.push_back(k);
  }
  return keys;
}

// The forest as text: each thread's message numbers, replies in brackets,
// "?" for a message not in the area: "1[2[3] 4] ?[5]".
std::string Outline(const ThreadTree& tree, std::uint32_t node) {
  std::string text = tree.IsPlaceholder(node) ? "?" : std::to_string(tree.Number(node));
  // A leaf ends the recursion here and gets no brackets: "3", not "3[]".
  if (tree.Children(node).empty()) return text;
  text += "[";
  for (std::size_t i = 0; i < tree.Children(node).size(); ++i) {
    if (i > 0) text += " ";
    // Each child writes its whole subtree before the next one. For "1[2[3] 4]", node 1 opens a
    // bracket, 2 adds "2[3]", then a blank and "4" follow.
    text += Outline(tree, tree.Children(node)[i]);
  }
  return text + "]";
}

// Joins the threads with one blank, in the order Roots() gives them; a forest without roots gives
// an empty text.
std::string Outline(const ThreadTree& tree) {
  std::string text;
  for (const std::uint32_t root : tree.Roots()) text += (text.empty() ? "" : " ") + Outline(tree, root);
  return text;
}

TEST(ThreadTree, ParentsByTheirRules) {
  struct Case {
    const char* name;
    std::vector<Message> messages;
    const char* outline;
  };
  // The rules come strongest first, and later cases leave the stronger fields empty so that the
  // weaker rule has to decide. Where two rules disagree the outline shows the winner: message 3
  // with REPLY "a 1" and reply link 2 stands under 1, giving "1[3] 2".
  const Case cases[] = {
      {"REPLY names the MSGID of its parent",
       {{1, "2:280/1 00000001", ""}, {2, "2:280/2 00000002", "2:280/1 00000001"},
        {3, "2:280/1 00000003", "2:280/2 00000002"}, {4, "2:280/3 00000004", "2:280/1 00000001"}},
       "1[2[3] 4]"},
      {"a missing parent is one placeholder for all its replies",
       {{5, "2:280/2 00000005", "2:280/9 0000dead"}, {6, "2:280/3 00000006", "2:280/9 0000dead"},
        {7, "2:280/4 00000007", "2:280/2 00000005"}},
       "?[5[7] 6]"},
      {"two missing parents are two placeholders",
       {{1, "a 1", "gone 1"}, {2, "a 2", "gone 2"}},
       "?[1] ?[2]"},
      {"blanks around a MSGID do not count",
       {{1, "2:280/1 00000001", ""}, {2, "", "  2:280/1 00000001 "}},
       "1[2]"},
      {"a REPLY beats the reply link",
       {{1, "a 1", ""}, {2, "a 2", ""}, {3, "a 3", "a 1", 2}},
       "1[3] 2"},
      {"without kludges the base's reply link",
       {{1, "", "", 0, 0, "Fog"}, {2, "", "", 1, 0, "Rain"}},
       "1[2]"},
      {"else a first-reply link naming the message",
       {{1, "", "", 0, 2, "Fog"}, {2, "", "", 0, 0, "Rain"}},
       "1[2]"},
      {"a reply link to a message gone is a placeholder",
       {{3, "", "", 2, 0, "Rain"}, {4, "", "", 3, 0, "Rain"}},
       "?[3[4]]"},
      {"else a Re: subject answers its original",
       {{1, "", "", 0, 0, "Fog over the moor"}, {2, "", "", 0, 0, "Something else"},
        {3, "", "", 0, 0, "Re: Fog over the moor"}, {4, "", "", 0, 0, "RE^2: fog over the moor"}},
       "1[3 4] 2"},
      {"without its original the first Re: leads",
       {{1, "", "", 0, 0, "Re: Fog"}, {2, "", "", 0, 0, "Re[2]: Fog"}},
       "1[2]"},
      {"a subject without Re: is no reply",
       {{1, "", "", 0, 0, "Fog"}, {2, "", "", 0, 0, "Fog"}},
       "1 2"},
      {"a loop of REPLYs is cut",
       {{1, "a 1", "a 2"}, {2, "a 2", "a 1"}},
       "1[2]"},
      {"a message answering itself is a root",
       {{1, "a 1", "a 1"}},
       "1"},
      {"the first of two equal MSGIDs is answered",
       {{1, "dupe", ""}, {2, "dupe", ""}, {3, "", "dupe"}},
       "1[3] 2"},
      {"replies in the order written",
       {{1, "a 1", "", 0, 0, "Fog", 0}, {2, "a 2", "a 1", 0, 0, "Fog", 30}, {3, "a 3", "a 1", 0, 0, "Fog", 10}},
       "1[3 2]"},
  };
  for (const Case& c : cases) {
    const ThreadTree tree = ThreadTree::Build(Keys(c.messages));
    // Comparing the text checks parents, the order of replies and the order of roots at once.
    EXPECT_EQ(Outline(tree), c.outline) << c.name;
    // Placeholders must not be counted: "?[5[7] 6]" has four nodes but three messages.
    EXPECT_EQ(tree.Messages(), c.messages.size()) << c.name;
  }
}

TEST(ThreadTree, NextInThreadAndDepth) {
  // 1[2[3] 4] 5
  const ThreadTree tree = ThreadTree::Build(
      Keys({{1, "a 1", ""}, {2, "a 2", "a 1"}, {3, "a 3", "a 2"}, {4, "a 4", "a 1"}, {5, "a 5", ""}}));
  std::vector<msgbase::MessageNumber> order;
  // The walk goes down before it goes sideways: from 1 to 2, to its reply 3, then back up to 4.
  // After 4 it gives kNone and does not run on into the thread of 5.
  for (std::uint32_t n = tree.NodeOf(1); n != ThreadTree::kNone; n = tree.NextInThread(n)) order.push_back(tree.Number(n));
  EXPECT_EQ(order, (std::vector<msgbase::MessageNumber>{1, 2, 3, 4}));
  // A root has depth 0, so 3, under 2, under 1, has depth 2.
  EXPECT_EQ(tree.Depth(tree.NodeOf(3)), 2u);
  EXPECT_EQ(tree.Number(tree.Parent(tree.NodeOf(4))), 1);
  // A number that was not among the keys has no node.
  EXPECT_EQ(tree.NodeOf(6), ThreadTree::kNone);
}

TEST(ThreadKeys, MsgidAndReplyFromTheKludgeLines) {
  ThreadKey k;
  // The kludge name is read without regard to case, and the first MSGID stays when a second
  // follows. A name beginning with A to F would need the literal split after \x01, because a hex
  // escape takes in every hex digit behind it.
  reader::ReadThreadKludges("\x01PID: X\r\x01MSGID: 2:280/1 1a2b\r\x01reply: 2:280/2 3c4d\r\x01MSGID: other\r", k);
  EXPECT_EQ(k.msgid, reader::MsgidHash("2:280/1 1a2b"));
  EXPECT_EQ(k.reply, reader::MsgidHash("2:280/2 3c4d"));
  ThreadKey none;
  reader::ReadThreadKludges("\x01PID: X\r", none);
  EXPECT_EQ(none.msgid, 0u);
  EXPECT_EQ(none.reply, 0u);
  ThreadKey empty;
  // A MSGID of blanks alone counts as none and leaves the key at 0.
  reader::ReadThreadKludges("\x01MSGID:   \r", empty);
  EXPECT_EQ(empty.msgid, 0u);
}

TEST(ThreadKeys, SubjectsWithoutTheirReplyPrefixes) {
  struct Case {
    const char* subject;
    const char* same;
    bool reply;
  };
  // Where both subjects are the same text, as for "Red sky" and "Re^x: Fog", only the reply flag
  // tests anything.
  const Case cases[] = {
      {"Re: Fog", "FOG", true},      {"RE:Fog", "fog", true},          {"Re^2: Re: Fog", "Fog", true},
      {"Re[12]: Fog ", "Fog", true}, {"Fog", "Fog", false},            {"Red sky", "Red sky", false},
      {"Re^x: Fog", "Re^x: Fog", false},
  };
  for (const Case& c : cases) {
    // Both subjects go through ReadThreadSubject, so the test does not depend on the form in which
    // the key holds them.
    ThreadKey a, b;
    reader::ReadThreadSubject(c.subject, a);
    reader::ReadThreadSubject(c.same, b);
    EXPECT_EQ(a.subject, b.subject) << c.subject;
    EXPECT_EQ(a.subjectIsReply, c.reply) << c.subject;
  }
}

}  // namespace
}  // namespace readertest

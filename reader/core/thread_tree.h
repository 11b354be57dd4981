// The reply tree of an area: which message answers which, for the message
// list's thread view and the view's "next in thread" and "parent".
//
// A message's parent is, in this order: the message whose MSGID its REPLY
// kludge names; the message its base's reply link names (GetReplyTo); the
// message whose first-reply link names it; a placeholder for the missing
// message its REPLY or reply link names (a thread that began before the area's
// oldest message, or whose start was deleted, shows the gap); and last, for a
// subject beginning "Re:", the earliest message of the same subject (one
// without "Re:" first). Links that would make a loop are cut. Children follow
// their parent in the order they were written (then by number).
//
// The tree is built from a few numbers per message (ThreadKey), so that 100,000
// messages cost no more than reading their headers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "msgbase/common/date_time.h"
#include "msgbase/message_base.h"

namespace reader {

// What the tree needs of one message. MSGIDs and subjects are kept as 64-bit
// hashes of their text (0: none): two different MSGIDs of one area share a
// hash about once in 10^9 areas of 100,000 messages.
struct ThreadKey {
  msgbase::MessageNumber number = 0;
  msgbase::MessageNumber replyTo = 0;     // the base's reply link
  msgbase::MessageNumber firstReply = 0;
  bool subjectIsReply = false;            // the subject had "Re:"
  std::uint64_t msgid = 0;
  std::uint64_t reply = 0;
  std::uint64_t subject = 0;              // the subject without "Re:" prefixes, upper case
  std::uint64_t written = 0;              // WrittenOrder
};

// The hash a MSGID or REPLY value is kept as: the text after the keyword's
// colon, blanks around it dropped; 0 for an empty one.
std::uint64_t MsgidHash(std::string_view value);
// Fills `key.msgid` and `key.reply` from a message's leading kludge lines
// (MessageBase::ReadLeadingKludges: Ctrl-A lines, each ended by CR).
void ReadThreadKludges(std::string_view kludgeLines, ThreadKey& key);
// Fills `key.subject` and `key.subjectIsReply`: "Re: Re^2: RE[3]: Fog" is
// "FOG", a reply.
void ReadThreadSubject(std::string_view subject, ThreadKey& key);
// A date written as one number that sorts as the date does.
std::uint64_t WrittenOrder(const msgbase::DateTime& when);

class ThreadTree {
 public:
  static constexpr std::uint32_t kNone = UINT32_MAX;

  ThreadTree() = default;
  // `keys` in the order of their numbers (ascending).
  static ThreadTree Build(const std::vector<ThreadKey>& keys);

  // Nodes 0 to Messages() - 1 are the messages, in the order of the keys; the
  // nodes from Messages() on are placeholders for messages not in the area.
  std::size_t Messages() const { return messages_; }
  std::size_t Nodes() const { return parent_.size(); }
  bool IsPlaceholder(std::uint32_t node) const { return node >= messages_; }
  std::uint32_t Parent(std::uint32_t node) const { return parent_[node]; }
  std::span<const std::uint32_t> Children(std::uint32_t node) const {
    return std::span<const std::uint32_t>(children_).subspan(childStart_[node], childStart_[node + 1] - childStart_[node]);
  }
  // The nodes without a parent, in number order (a placeholder at its first child's).
  const std::vector<std::uint32_t>& Roots() const { return roots_; }
  // The node of message `number`, or kNone.
  std::uint32_t NodeOf(msgbase::MessageNumber number) const;
  msgbase::MessageNumber Number(std::uint32_t node) const { return node < messages_ ? numbers_[node] : 0; }
  // The node after `node` when the thread is read in order (first child, next
  // sibling, an ancestor's next sibling), or kNone at the thread's end.
  std::uint32_t NextInThread(std::uint32_t node) const;
  // The depth of `node`: 0 for a root.
  std::size_t Depth(std::uint32_t node) const;

 private:
  std::size_t messages_ = 0;
  std::vector<msgbase::MessageNumber> numbers_;
  std::vector<std::uint32_t> parent_;
  // The children of node n are children_[childStart_[n]] to children_[childStart_[n + 1] - 1].
  std::vector<std::uint32_t> childStart_;
  std::vector<std::uint32_t> children_;
  std::vector<std::uint32_t> roots_;
};

}  // namespace reader

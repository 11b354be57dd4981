/*
 * Moves the view along a thread. Both commands find the shown message's node in the tree that Tree
 * keeps, then either hand a message number to Navigation or tell the user why there is none.
 */
#include "reader/core/thread_navigation.h"

#include "platform/wait.h"
#include "reader/core/message_list.h"
#include "reader/core/program.h"

namespace reader {
namespace {

using platform::MessageBoxButtons;
using platform::MessageBoxIcon;

// MAKETMPWINDOW's "Getting info ....." and the time it is given to paint.
constexpr int kGettingInfoWindow = 501;
constexpr unsigned kWaitWindowPaint = 50;

}  // namespace

// Null means the user has been told already, so callers just return. The pointer leads into
// cached_ and holds until the next rebuild.
const ThreadTree* ThreadNavigation::Tree() {
  if (s_.boardEmpty || !s_.base) {
    screen_.NothingToDo();
    return nullptr;
  }
  msgbase::MessageBase& b = *s_.base;
  const std::uint32_t count = b.CountMessages();
  const msgbase::MessageNumber highest = b.GetHighestNumber();
  // Count and highest number work together: with 50 messages up to number 60, one deleted and one
  // added still makes 50, but the highest becomes 61.
  if (!cached_ || cached_->area != s_.currentArea || cached_->count != count || cached_->highest != highest) {
    wait_.MakeTmpWindow(kGettingInfoWindow);
    platform::WaitMilliseconds(kWaitWindowPaint);
    MessageList list = MessageList::Build(b, s_.defaultCharset);
    cached_ = Cached{s_.currentArea, count, highest, list.Tree()};
    wait_.TmpGedaan();
    b.SeekFirst(s_.display.messageNumber);  // the walk moved it; the shown message is read again on a move
  }
  return &cached_->tree;
}

void ThreadNavigation::NextInThread() {
  const ThreadTree* tree = Tree();
  if (tree == nullptr) return;
  // Where 11 and 12 answer 10, and 13 answers 11, the order is 10, 11, 13, 12: from 13 the tree
  // climbs to 11 and takes its next sibling.
  std::uint32_t node = tree->NextInThread(tree->NodeOf(s_.display.messageNumber));
  while (node != ThreadTree::kNone && tree->IsPlaceholder(node)) node = tree->NextInThread(node);
  if (node == ThreadTree::kNone) {
    screen_.Box("No more messages in this thread.", kProgramName, MessageBoxButtons::Ok, MessageBoxIcon::Information);
    return;
  }
  navigation_.GoToNumber(tree->Number(node));
}

// The parent may rest on the subject alone: a "Re: Fonts" without reply links leads to the area's
// first "Fonts".
void ThreadNavigation::Parent() {
  const ThreadTree* tree = Tree();
  if (tree == nullptr) return;
  const std::uint32_t node = tree->NodeOf(s_.display.messageNumber);
  const std::uint32_t parent = node == ThreadTree::kNone ? ThreadTree::kNone : tree->Parent(node);
  if (parent == ThreadTree::kNone) {
    screen_.Box("This message begins its thread: it answers no message of this area.", kProgramName,
                MessageBoxButtons::Ok, MessageBoxIcon::Information);
    return;
  }
  if (tree->IsPlaceholder(parent)) {
    screen_.Box("The message this one answers is not in this area.", kProgramName, MessageBoxButtons::Ok,
                MessageBoxIcon::Information);
    return;
  }
  navigation_.GoToNumber(tree->Number(parent));
}

}  // namespace reader

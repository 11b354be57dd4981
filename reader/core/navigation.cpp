/*
 * Moves the message base's position through the current area and has the message reached there
 * displayed. A move seeks first and tests SeekFound; on success AreaOpening::Show takes over, and
 * a failed step hands ShowAgain the number noted before the seek. The shared ReaderState carries
 * hints to the counting in message_view.cpp: countStep shifts the unread count by one, countsStale
 * forces a full recount. An area shown as empty has no current message, so boardEmpty is tested
 * before the base's position is used.
 */
#include "reader/core/navigation.h"

#include "reader/core/message_view.h"
#include "reader/core/program.h"
#include "util/wrmrdll.h"

namespace reader {
namespace {

using platform::MessageBoxAnswer;
using platform::MessageBoxButtons;
using platform::MessageBoxIcon;

constexpr const char* kNoMoreText = " No more message's found";

}  // namespace

// An area that was empty when it was shown may have received mail since.
bool Navigation::ShowArrivedInEmptyArea() {
  if (!s_.boardEmpty || !s_.base) return false;
  s_.base->SeekFirst(1);
  if (!s_.base->SeekFound()) return false;
  // The counts date from when the area was empty, so ReadMessage must take the UpdateCounts path
  // rather than adjust them.
  s_.countsStale = true;
  opening_.Show();
  screen_.Redraw();
  return true;
}

void Navigation::Next() {
  screen_.PlaySound("Next.wav");
  // When mail has arrived, its first message is already displayed here; stepping on would skip it.
  if (ShowArrivedInEmptyArea() || s_.boardEmpty || !s_.base) return;
  msgbase::MessageBase& b = *s_.base;
  s_.previousNumber = b.GetMessageNumber();
  b.SeekNext();
  if (!b.SeekFound()) {
    screen_.PlaySound("Nomore.wav");
    screen_.Box(kNoMoreText, kProgramName);
    // The end of the area has been reached, so its new-mail flag drops. Areas are numbered from 1,
    // hence the range test.
    if (s_.currentArea >= 1 && s_.currentArea <= s_.areas.Count()) s_.areas[s_.currentArea].NewMail = 0;
    opening_.ShowAgain(s_.previousNumber);
  } else {
    // CountShown takes one off the unread count: with 5 unread, showing the next message leaves 4.
    s_.countStep = 1;
    opening_.Show();
  }
  screen_.Redraw();
}

// Unlike Next, this plays its sound only once a message is found, and a failed step does not
// redraw.
bool Navigation::TryNext() {
  if (s_.boardEmpty && s_.base) {
    if (!ShowArrivedInEmptyArea()) return false;
    screen_.PlaySound("Next.wav");
    return true;
  }
  if (s_.boardEmpty || !s_.base) return false;
  msgbase::MessageBase& b = *s_.base;
  s_.previousNumber = b.GetMessageNumber();
  b.SeekNext();
  if (!b.SeekFound()) {
    if (s_.currentArea >= 1 && s_.currentArea <= s_.areas.Count()) s_.areas[s_.currentArea].NewMail = 0;
    opening_.ShowAgain(s_.previousNumber);
    return false;
  }
  screen_.PlaySound("Next.wav");
  s_.countStep = 1;
  opening_.Show();
  screen_.Redraw();
  return true;
}

void Navigation::Prev() {
  screen_.PlaySound("Prev.wav");
  if (s_.boardEmpty || !s_.base) return;
  msgbase::MessageBase& b = *s_.base;
  s_.previousNumber = b.GetMessageNumber();
  b.SeekPrior();
  if (!b.SeekFound()) {
    screen_.Box(kNoMoreText, kProgramName);
    opening_.ShowAgain(s_.previousNumber);
  } else {
    // The message stepped back from becomes unread again: 4 unread becomes 5, capped at the area's
    // total.
    s_.countStep = -1;
    opening_.Show();
  }
  screen_.Redraw();
}

void Navigation::First() {
  // An empty area has nothing to show: never load a message that is not there.
  if (!s_.boardEmpty && s_.base) {
    msgbase::MessageBase& b = *s_.base;
    const msgbase::MessageNumber remembered = b.GetMessageNumber();
    b.SeekFirst(1);
    if (b.SeekFound()) {
      // No countStep is set, since the jump may span many messages; CountShown then counts those
      // above the new mark.
      opening_.Show();
    } else {
      opening_.ShowAgain(remembered);
    }
  }
  screen_.Redraw();
}

void Navigation::FollowLink(msgbase::MessageNumber number) {
  if (number <= 0 || s_.boardEmpty || !s_.base) return;
  GoToNumber(number);
}

void Navigation::GoToNumber(msgbase::MessageNumber number) {
  s_.targetNumber = number;
  GoTo(number);
  screen_.Redraw();
}

void Navigation::GoTo(msgbase::MessageNumber n) {
  if (!s_.base) return;
  msgbase::MessageBase& b = *s_.base;
  const bool wasEmpty = s_.boardEmpty;
  const msgbase::MessageNumber current = wasEmpty ? 0 : b.GetMessageNumber();
  b.SeekFirst(n);
  // SeekFound alone does not prove that n exists, because the seek can stop on a higher number:
  // asked for 12 among 11 and 14, it may stand on 14.
  if (b.SeekFound() && b.GetMessageNumber() == n) {
    // A recount already due must survive, so the flag is only ever added to here.
    s_.countsStale = s_.countsStale || wasEmpty;
    opening_.Show();
    return;
  }
  screen_.Box("Message " + wrmrdll::LONG2STR(n) + " is not in this area (any more).", kProgramName,
              MessageBoxButtons::Ok, MessageBoxIcon::Information);
  if (wasEmpty) {
    opening_.ShowLastRead();
  } else {
    opening_.ShowAgain(current);
  }
}

bool ReallyUnsent(msgbase::MessageBase& b) {
  // Really unsent: written here (local) and not yet sent. Some formats call
  // every message unsent, a received echomail included.
  return b.IsUnsent() && b.IsLocal() && !b.IsSent();
}

std::string DeleteFailedText(msgbase::MessageNumber number, const msgbase::MessageBase& b, msgbase::Status status) {
  return "Message " + wrmrdll::LONG2STR(number) + " could not be deleted:\r\n" + b.StatusText(status) + " (status " +
         wrmrdll::LONG2STR(status) + ").";
}

void Navigation::DeleteShown() {
  if (s_.boardEmpty || !s_.base) {
    screen_.NothingToDo();
    return;
  }
  msgbase::MessageBase& b = *s_.base;
  // A packer may have taken the shown message away under the reader: the base
  // then stands on another one, which is not to be deleted in its place.
  if (b.GetMessageNumber() != s_.display.messageNumber) {
    screen_.Box("Message " + wrmrdll::LONG2STR(s_.display.messageNumber) + " is not in this area (any more).",
                kProgramName, MessageBoxButtons::Ok, MessageBoxIcon::Information);
    return;
  }
  // ReallyUnsent tests header flags, so the header must be read first.
  b.ReadHeader();
  if (ReallyUnsent(b) && screen_.Box("This is unsent mail. Are you sure you want to delete it", "Information",
                                     MessageBoxButtons::YesNo, MessageBoxIcon::Stop) != MessageBoxAnswer::Yes) {
    return;
  }
  // Noted before deletion, because both the failure text and ShowAfterDeleting need the number
  // afterwards.
  const msgbase::MessageNumber deleted = b.GetMessageNumber();
  const msgbase::Status status = b.DeleteMessage();
  if (status != 0) {
    screen_.Box(DeleteFailedText(deleted, b, status), "Error", MessageBoxButtons::Ok, MessageBoxIcon::Stop);
    opening_.ShowAgain(deleted);
    screen_.Redraw();
    return;
  }
  ShowAfterDeleting(deleted);
}

void Navigation::ShowAfterDeleting(msgbase::MessageNumber deleted) {
  msgbase::MessageBase& b = *s_.base;
  s_.countsStale = true;
  // The message before the deleted one becomes current.
  bool found = false;
  // With 10 and 14 left after deleting 11, this lands on 14 and SeekPrior steps back to 10. When
  // nothing higher remains, LastBelow supplies the number instead.
  b.SeekFirst(deleted);
  if (b.SeekFound()) {
    b.SeekPrior();
    found = b.SeekFound();
  } else {
    const msgbase::MessageNumber last = opening_.LastBelow(deleted);
    if (last > 0) {
      b.SeekFirst(last);
      found = b.SeekFound();
    }
  }
  if (!found) {
    screen_.Box(kNoMoreText, kProgramName);
    // Nothing precedes the deleted message, so seek again from its number to reach the one after
    // it.
    b.SeekFirst(deleted);
    found = b.SeekFound();
  }
  if (found) {
    opening_.Show();
  } else {
    ShowEmptyBoard(s_);  // the last message of the area is gone
  }
  // The scroll range comes from the visible body lines, so it is reset only after the new body is
  // loaded.
  view_.ResetBodyScroll();
  screen_.Redraw();
}

}  // namespace reader

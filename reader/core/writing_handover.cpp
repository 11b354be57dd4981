#include "reader/core/writing_handover.h"

#include <optional>

#include "reader/core/message_view.h"
#include "shared/charset.h"
#include "util/wrmrdll.h"

namespace reader {

using platform::MessageBoxButtons;
using platform::MessageBoxIcon;

std::string WritingContext::Decode(const std::string& bytes) const {
  return charset::DecodeToUtf8(bytes, shown.charset.empty() ? defaultCharset : shown.charset);
}

bool WritingHandover::HasMessage() {
  if (s_.boardEmpty) {
    screen_.NothingToDo();
    return false;
  }
  return s_.base != nullptr;
}

// --- The commands ---------------------------------------------------------------------

void WritingHandover::ListMessages() {
  if (s_.boardEmpty) {
    screen_.NothingToDo();
    screen_.Redraw();
    return;
  }
  if (!s_.base) return;
  // Where Cancel returns to; the list moves the base through the whole area.
  s_.targetNumber = s_.base->GetMessageNumber();
  msgbase::MessageNumber cursor = s_.targetNumber;
  for (;;) {
    const auto marks = s_.marks.find(s_.currentArea);
    ListRequest request{s_.base.get(), s_.defaultCharset, cursor, opening_.LastRead(),
                        marks == s_.marks.end() ? MarkSet{} : marks->second, s_.listSettings, s_.dateStyle};
    const ListAnswer answer = editor_.ListMessages(request);
    if (answer.marks.empty()) {
      s_.marks.erase(s_.currentArea);
    } else {
      s_.marks[s_.currentArea] = answer.marks;
    }
    s_.listSettings = answer.settings;
    if (answer.action == MarkedAction::None) {
      if (answer.chosen) s_.targetNumber = *answer.chosen;
      break;
    }
    // With nothing marked the action is on the message under the cursor.
    std::vector<msgbase::MessageNumber> numbers(answer.marks.begin(), answer.marks.end());
    if (numbers.empty() && answer.cursor != 0) numbers.push_back(answer.cursor);
    opening_.ShowAgain(s_.targetNumber);  // the list moved the base; the actions start from the shown message
    DoMarked(answer.action, numbers);
    if (!s_.base || s_.boardEmpty) {
      screen_.Redraw();
      return;
    }
    s_.targetNumber = s_.display.messageNumber;
    cursor = answer.cursor;
  }
  navigation_.GoToNumber(s_.targetNumber);
}

void WritingHandover::DoMarked(MarkedAction action, const std::vector<msgbase::MessageNumber>& numbers) {
  switch (action) {
    case MarkedAction::None: return;
    case MarkedAction::Delete: marking_.Delete(numbers); return;
    case MarkedAction::WriteToFile: marking_.WriteToFile(numbers); return;
    case MarkedAction::Print: marking_.Print(numbers); return;
    case MarkedAction::Forward: ForwardMarked(numbers); return;
    case MarkedAction::MarkRead: marking_.MarkRead(numbers); return;
  }
}

void WritingHandover::ForwardMarked(const std::vector<msgbase::MessageNumber>& numbers) {
  if (numbers.empty() || !HasMessage()) return;
  Run([this, &numbers] { return editor_.ForwardMarked(*this, numbers); }, FollowUp::None, false);
}

void WritingHandover::NewMessage() {
  Run([this] { return editor_.NewMessage(*this); }, FollowUp::None, true);
}

void WritingHandover::Reply(ReplyKind kind) {
  if (!HasMessage()) return;
  // A netmail reply goes into the netmail area: it is not linked to the message it answers.
  const FollowUp followUp = kind == ReplyKind::Netmail ? FollowUp::None : FollowUp::LinkReply;
  Run([this, kind] { return editor_.Reply(*this, kind); }, followUp, true);
}

void WritingHandover::ChangeMessage() {
  if (!HasMessage()) return;
  // A change runs the editor once; the main window goes on painting meanwhile.
  Run([this] { return editor_.ChangeMessage(*this); }, FollowUp::DeleteOriginal, false);
}

void WritingHandover::Forward() {
  if (!HasMessage()) return;
  Run([this] { return editor_.Forward(*this); }, FollowUp::None, false);
}

// --- Handing over and applying the outcome ------------------------------------------------

WritingContext WritingHandover::ContextOfShown(platform::WindowHandle owner) const {
  return WritingContext{s_.currentArea, s_.display,        s_.attributes, s_.rawBody,   s_.userName,
                        s_.defaultCharset, s_.tzutc,       owner,         s_.quoteInitials};
}

void WritingHandover::Run(const std::function<WritingOutcome()>& command, FollowUp followUp, bool paintingStops) {
  context_ = ContextOfShown(screen_.Owner());
  placeLost_ = false;
  s_.editorOpen = paintingStops;
  const WritingOutcome outcome = command();
  s_.editorOpen = false;  // before anything is shown again
  Apply(outcome, followUp, context_.shown.messageNumber);
}

void WritingHandover::Apply(const WritingOutcome& outcome, FollowUp followUp, msgbase::MessageNumber shown) {
  if (outcome.origin && outcome.origin->area >= 1 && outcome.origin->area <= s_.areas.Count()) {
    s_.areas[outcome.origin->area].OriginLine = outcome.origin->line;
  }
  // A message stored, or a store that failed on the way: the footer counts are read again.
  if (outcome.result != WritingResult::Cancelled) s_.countsStale = true;
  // The user's own message is no arrival: live arrival counts new mail from
  // above it.
  if (outcome.result == WritingResult::Saved && outcome.savedArea < s_.counts.size()) {
    AreaCounts& counts = s_.counts[outcome.savedArea];
    if (counts.known && outcome.savedNumber > counts.highest) counts.highest = outcome.savedNumber;
  }
  // When the answered or changed message went while the editor was open, a
  // base that numbers from its highest message may have given the new one the
  // same number: never link a message to itself, never delete what was just
  // stored.
  if (outcome.result == WritingResult::Saved && outcome.savedNumber != shown) {
    if (followUp == FollowUp::LinkReply) LinkReply(shown, outcome.savedNumber);
    if (followUp == FollowUp::DeleteOriginal) DeleteOriginal(shown);
  }
  // The user's own message moved the current area's last-read mark on to it;
  // the message shown before is shown again all the same, and the mark is put
  // back on the own message afterwards (showing a message marks it read).
  const bool ownMessageRead = outcome.result == WritingResult::Saved && outcome.lastReadMoved &&
                              outcome.savedArea == s_.currentArea && s_.base && shown != 0;
  if (placeLost_) {
    placeLost_ = false;
    if (ownMessageRead) s_.base->SetLastRead(0, shown);
    opening_.ShowLastRead();
    view_.ResetBodyScroll();
    screen_.Redraw();
  }
  if (ownMessageRead && s_.base) s_.base->SetLastRead(0, outcome.savedNumber);
}

void WritingHandover::LinkReply(msgbase::MessageNumber answered, msgbase::MessageNumber reply) {
  navigation_.GoToNumber(answered);
  if (!s_.base || s_.boardEmpty || s_.base->GetMessageNumber() != answered) return;  // it has gone meanwhile
  msgbase::MessageBase& b = *s_.base;
  b.ReadHeader();
  b.SetFirstReply(reply);
  b.RewriteHeader();
  if (b.LastStatus() != 0) {
    screen_.Box("Your reply is saved as message " + wrmrdll::LONG2STR(reply) + ", but message " +
                    wrmrdll::LONG2STR(answered) + " could not be linked to it:\r\n" + b.StatusText(b.LastStatus()) +
                    " (status " + wrmrdll::LONG2STR(b.LastStatus()) + ").",
                "Error", MessageBoxButtons::Ok, MessageBoxIcon::Exclamation);
  }
}

void WritingHandover::DeleteOriginal(msgbase::MessageNumber original) {
  s_.targetNumber = original;
  if (!s_.base) return;
  msgbase::MessageBase& b = *s_.base;
  b.SeekFirst(original);
  // SeekFirst finds the first message at or above the number: delete only the
  // message the change was made from, never the one after it.
  if (!b.SeekFound() || b.GetMessageNumber() != original) return;
  if (const msgbase::Status status = b.DeleteMessage(); status != 0) {
    screen_.Box("The changed message is saved, but message " + wrmrdll::LONG2STR(original) +
                    " could not be deleted:\r\n" + b.StatusText(status) + " (status " + wrmrdll::LONG2STR(status) +
                    ").",
                "Error", MessageBoxButtons::Ok, MessageBoxIcon::Exclamation);
  }
}

// --- The desk ---------------------------------------------------------------------------------

msgbase::MessageBase* WritingHandover::FindShownMessage() {
  placeLost_ = true;
  if (!s_.base) return nullptr;
  const msgbase::MessageNumber shown = context_.shown.messageNumber;
  s_.base->SeekFirst(shown);
  if (!s_.base->SeekFound() || s_.base->GetMessageNumber() != shown) return nullptr;
  return s_.base.get();
}

bool WritingHandover::PrepareMessage(msgbase::MessageNumber number) {
  placeLost_ = true;
  if (!s_.base) return false;
  s_.base->SeekFirst(number);
  if (!s_.base->SeekFound() || s_.base->GetMessageNumber() != number) return false;
  (void)ReadCurrentMessage(s_);  // what is there of a damaged message is forwarded, as when it is shown
  context_ = ContextOfShown(context_.owner);
  return true;
}

void WritingHandover::WithCurrentAreaClosed(const std::function<void()>& work) {
  opening_.Close();
  work();
  (void)opening_.Open();  // Open tells the user itself and falls back to area 1
  placeLost_ = true;
}

}  // namespace reader

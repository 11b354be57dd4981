#include "reader/core/writing_handover.h"

#include <optional>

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
  const std::optional<msgbase::MessageNumber> chosen =
      editor_.ListMessages(*s_.base, s_.defaultCharset, s_.targetNumber);
  if (chosen) s_.targetNumber = *chosen;
  navigation_.GoToNumber(s_.targetNumber);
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

void WritingHandover::Run(const std::function<WritingOutcome()>& command, FollowUp followUp, bool paintingStops) {
  context_ = WritingContext{s_.currentArea, s_.display,        s_.attributes, s_.rawBody,
                            s_.userName,    s_.defaultCharset, s_.tzutc,      screen_.Owner(),
                            s_.quoteInitials};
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

void WritingHandover::WithCurrentAreaClosed(const std::function<void()>& work) {
  opening_.Close();
  work();
  (void)opening_.Open();  // Open tells the user itself and falls back to area 1
  placeLost_ = true;
}

}  // namespace reader

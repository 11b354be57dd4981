/*
 * Carries out the mark commands of the current area: toggling marks, and deleting, exporting,
 * printing or marking as read a list of message numbers. The marks and the open base sit in the
 * shared reader state. An action on a list walks it, positioning the base with Seek and skipping
 * numbers no longer there. That moves the base off the shown message, so each such action ends by
 * putting a message back on display through the opening or navigation object, or by reading the
 * shown one again.
 */
#include "reader/core/marking.h"

#include <algorithm>
#include <string>

#include "reader/core/message_view.h"
#include "reader/core/program.h"
#include "util/wrmrdll.h"

namespace reader {

using platform::MessageBoxAnswer;
using platform::MessageBoxButtons;
using platform::MessageBoxIcon;

namespace {

std::string Count(std::size_t n, const char* one) {
  return std::to_string(n) + " " + one + (n == 1 ? "" : "s");
}

}  // namespace

// Indexing makes an empty set for an area without marks, so callers that may leave it empty erase
// the entry afterwards.
MarkSet& Marking::Marks() { return s_.marks[s_.currentArea]; }

bool Marking::HaveMessages() {
  if (s_.boardEmpty || !s_.base) {
    screen_.NothingToDo();
    return false;
  }
  return true;
}

void Marking::ToggleShown() {
  if (!HaveMessages()) return;
  const msgbase::MessageNumber shown = s_.display.messageNumber;
  MarkSet& marks = Marks();
  // erase returns 0 when the message was not marked, and only then is it inserted.
  if (!marks.erase(shown)) marks.insert(shown);
  if (marks.empty()) s_.marks.erase(s_.currentArea);
  screen_.Redraw();
}

void Marking::UnmarkAll() {
  s_.marks.erase(s_.currentArea);
  screen_.Redraw();
}

std::vector<msgbase::MessageNumber> Marking::MarkedOrSay() {
  // Looked up with find, since Marks() would add an entry just by asking.
  const auto area = s_.marks.find(s_.currentArea);
  if (area == s_.marks.end() || area->second.empty()) {
    screen_.Box("No message of this area is marked.\r\nM marks the shown message; the message list marks more.",
                kProgramName, MessageBoxButtons::Ok, MessageBoxIcon::Information);
    return {};
  }
  return {area->second.begin(), area->second.end()};
}

// The search can end on a different message, so the number found is compared too; without that,
// Delete could remove a neighbour.
bool Marking::Seek(msgbase::MessageNumber number) {
  msgbase::MessageBase& b = *s_.base;
  b.SeekFirst(number);
  return b.SeekFound() && b.GetMessageNumber() == number;
}

void Marking::Delete(const std::vector<msgbase::MessageNumber>& numbers) {
  if (numbers.empty() || !HaveMessages()) return;
  msgbase::MessageBase& b = *s_.base;
  const msgbase::MessageNumber shown = s_.display.messageNumber;
  std::size_t unsent = 0;
  // A first pass counts the unsent mail, because the question and its icon depend on it before
  // anything is deleted.
  for (const msgbase::MessageNumber n : numbers) {
    if (!Seek(n)) continue;
    b.ReadHeader();
    if (ReallyUnsent(b)) ++unsent;
  }
  std::string question = numbers.size() == 1 ? "Delete message " + wrmrdll::LONG2STR(numbers.front()) + "?"
                                             : "Delete the " + Count(numbers.size(), "marked message") + "?";
  if (unsent > 0) {
    question += numbers.size() == 1 ? "\r\nIt is unsent mail."
                                    : "\r\n" + std::to_string(unsent) + " of them " + (unsent == 1 ? "is" : "are") +
                                          " unsent mail.";
  }
  if (screen_.Box(question, "Delete", MessageBoxButtons::YesNo,
                  unsent > 0 ? MessageBoxIcon::Stop : MessageBoxIcon::Question) != MessageBoxAnswer::Yes) {
    // Counting has already moved the base, so a refusal must restore the shown message as well.
    opening_.ShowAgain(shown);
    return;
  }
  std::string failures;
  bool shownDeleted = false;
  for (const msgbase::MessageNumber n : numbers) {
    if (!Seek(n)) {
      Marks().erase(n);  // deleted meanwhile by another program
      shownDeleted = shownDeleted || n == shown;
      continue;
    }
    if (const msgbase::Status status = b.DeleteMessage(); status != 0) {
      failures += "\r\n" + DeleteFailedText(n, b, status);
      continue;
    }
    Marks().erase(n);
    shownDeleted = shownDeleted || n == shown;
  }
  // Marks() in the loop and in this test may have created an empty entry; it is dropped here.
  if (Marks().empty()) s_.marks.erase(s_.currentArea);
  s_.countsStale = true;
  // Each failure starts with "\r\n", so the first two characters are cut off.
  if (!failures.empty()) screen_.Box(failures.substr(2), "Error", MessageBoxButtons::Ok, MessageBoxIcon::Stop);
  if (shownDeleted) {
    navigation_.ShowAfterDeleting(shown);
  } else {
    opening_.ShowAgain(shown);
    screen_.Redraw();
  }
}

std::vector<std::string> Marking::AsText(const std::vector<msgbase::MessageNumber>& numbers) {
  const msgbase::MessageNumber shown = s_.display.messageNumber;
  std::vector<std::string> lines;
  for (const msgbase::MessageNumber n : numbers) {
    if (!Seek(n)) continue;
    (void)ReadCurrentMessage(s_);  // what is there of a damaged one goes with the rest
    // Testing the collected lines, not the index, keeps a separator from leading the text when the
    // first messages are skipped.
    if (!lines.empty()) {
      lines.emplace_back();
      lines.emplace_back(79, '=');
      lines.emplace_back();
    }
    const std::vector<std::string> text = MessageAsText(s_);
    lines.insert(lines.end(), text.begin(), text.end());
  }
  opening_.ShowAgain(shown);
  return lines;
}

void Marking::WriteToFile(const std::vector<msgbase::MessageNumber>& numbers) {
  if (numbers.empty() || !HaveMessages()) return;
  const std::vector<std::string> lines = AsText(numbers);
  screen_.Redraw();
  printing_.WriteLines(numbers.size() == 1 ? "msg" + std::to_string(numbers.front()) + ".txt" : "marked.txt", lines);
}

void Marking::Print(const std::vector<msgbase::MessageNumber>& numbers) {
  if (numbers.empty() || !HaveMessages()) return;
  const std::vector<std::string> lines = AsText(numbers);
  screen_.Redraw();
  printing_.PrintLines(WindowTitle() + " - " + Count(numbers.size(), "message"), lines);
}

void Marking::MarkRead(const std::vector<msgbase::MessageNumber>& numbers) {
  if (numbers.empty() || !HaveMessages()) return;
  msgbase::MessageBase& b = *s_.base;
  const msgbase::MessageNumber shown = s_.display.messageNumber;
  for (const msgbase::MessageNumber n : numbers) {
    if (!Seek(n)) continue;
    b.ReadHeader();
    if (b.LastStatus() == 0 && SameName(b.GetToName(), s_.userName) && !b.IsReceived()) {
      b.SetReceived(true);
      b.RewriteHeader();
    }
  }
  // The list is not empty here, so max_element has a result to dereference; the numbers may come
  // in any order.
  const msgbase::MessageNumber highest = *std::max_element(numbers.begin(), numbers.end());
  // The mark only moves forward: with last read 40, marking 12 and 35 leaves it, while 12 and 57
  // set it to 57.
  if (highest > opening_.LastRead()) b.SetLastRead(0, highest);
  if (Seek(shown)) {
    (void)ReadCurrentMessage(s_);  // its received mark may have changed
  } else {
    opening_.ShowAgain(shown);
  }
  screen_.Redraw();
}

}  // namespace reader

/*
 * Turns the shown message into plain text lines and sends them to the print dialog or into a file.
 * Print and WriteToFile share one path: stop when there is no message or no open base, build the
 * lines with MessageAsText, then pass them to PrintLines or WriteLines. Those two take finished
 * lines and never look at the reader's state, so other callers can use them with their own text.
 */
#include "reader/core/printing.h"

#include <optional>

#include "platform/file.h"
#include "reader/core/header_texts.h"
#include "reader/core/program.h"
#include "util/wrmrdll.h"

namespace reader {

std::vector<std::string> MessageAsText(const ReaderState& state) {
  const HeaderTexts h = HeaderOf(state);
  const MessageDisplay& d = state.display;
  std::vector<std::string> lines;
  lines.push_back("Area    : " + h.areaCaption);
  lines.push_back("Nr      : [" + DecodeShown(state, d.number) + "]  Date " + DecodeShown(state, d.date) + h.time);
  lines.push_back("From    : " + h.fromName + "  " + h.fromAddress);
  lines.push_back("To      : " + h.toName + (h.showToAddress ? "  " + h.toAddress : ""));
  lines.push_back("Subject : " + h.subject);
  std::string attributes;
  for (const std::string& w : h.attributes) attributes += w;
  if (!attributes.empty()) lines.push_back("Attrib  : " + wrmrdll::STRIPBOTH(attributes, ' '));
  lines.emplace_back(79, '-');
  for (const BodyLine& line : state.body) {
    // The kind alone decides here: the state's showKludges and hideSeenBy switches affect the
    // painted body, not this text.
    if (line.kind != LineKind::Kludge) lines.push_back(line.text);
  }
  return lines;
}

void Printing::Print() {
  if (s_.boardEmpty || !s_.base) {
    screen_.NothingToDo();
    return;
  }
  PrintLines(WindowTitle() + " - " + DecodeShown(s_, s_.display.subject), MessageAsText(s_));
}

void Printing::PrintLines(const std::string& title, const std::vector<std::string>& lines) {
  dialogs_.PrintText(title, lines);
}

void Printing::WriteToFile() {
  if (s_.boardEmpty || !s_.base) {
    screen_.NothingToDo();
    return;
  }
  WriteLines("msg" + std::to_string(s_.display.messageNumber) + ".txt", MessageAsText(s_));
}

void Printing::WriteLines(const std::string& suggestedName, const std::vector<std::string>& lines) {
  const std::optional<std::string> name = dialogs_.AskSaveFileName(suggestedName);
  // No name, or an empty one, ends the command silently before a file is created.
  if (!name || name->empty()) return;
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  platform::File file;
  platform::DosStatus status = file.Create(*name);
  std::size_t put = 0;
  if (status == platform::kDosOk) status = file.Write(text.data(), text.size(), &put);
  // A write can report success yet store fewer bytes than asked, so the count is compared too.
  if (status == platform::kDosOk && put != text.size()) status = platform::kDosWriteFault;
  // Close runs even after a failed write, but its status counts only when nothing failed earlier,
  // so the box names the first error.
  if (file.IsOpen()) {
    const platform::DosStatus closed = file.Close();
    if (status == platform::kDosOk) status = closed;
  }
  if (status != platform::kDosOk) {
    screen_.Box("Cannot write the message to\r\n" + *name + "\r\n" + platform::DosErrorText(status) + " (DOS error " +
                    std::to_string(status) + ")",
                "Write To File", platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Stop);
  }
}

}  // namespace reader

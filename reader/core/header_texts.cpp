/*
 * Turns the reader's state into display strings for the header, footer, body and kludge panel,
 * without changing that state. HeaderOf does most of the work: it passes the message's own text
 * through DecodeShown, takes the attribute row from AttributeWords, and works out the flags that
 * decide what is drawn or coloured. VisibleLines and HiddenInfoTexts stand apart from it and cover
 * the body and the Ctrl-A lines.
 */
#include "reader/core/header_texts.h"

#include <utility>

#include "reader/core/message_view.h"
#include "shared/charset.h"

namespace reader {

std::vector<std::string> AttributeWords(const AttributeFlags& f) {
  // The table order is the drawing order, and each word's trailing space is the only gap before
  // the next: private and sent give "PVT " then "Sent ".
  const std::pair<bool, const char*> words[] = {
      {f.isPrivate, "PVT "},         {f.crash, "Crash "},          {f.fileAttached, "Fattach "},
      {f.fileRequest, "Freq "},      {f.killSent, "Kill/Sent "},   {f.deleteFileSent, "DellFsent "},
      {f.direct, "Dir "},            {f.immediate, "Imm "},        {f.sent, "Sent "},
      {f.received, "RCVD "},         {f.exclusive, "Xmail "},
  };
  std::vector<std::string> shown;
  for (const auto& [on, word] : words) {
    if (on) shown.emplace_back(word);
  }
  return shown;
}

std::string DecodeShown(const ReaderState& state, const std::string& bytes) {
  const std::string& set = state.display.charset.empty() ? state.defaultCharset : state.display.charset;
  return charset::DecodeToUtf8(bytes, set);
}

HeaderTexts HeaderOf(const ReaderState& state) {
  const MessageDisplay& d = state.display;
  const auto decode = [&state](const std::string& bytes) { return DecodeShown(state, bytes); };
  HeaderTexts h;
  h.numberAndDate = "[" + decode(d.number) + "]    Date " + decode(d.date);
  h.time = "  Time " + decode(d.time);
  // The sender's own offset from UTC, when the message says it (TZUTC).
  if (!d.utcOffset.empty()) h.time += " " + d.utcOffset;
  h.replyTo = " << " + decode(d.replyTo);
  h.firstReply = " >> " + decode(d.firstReply);
  // A link of "0" counts as no link, just like an empty one; the text is filled in either way.
  h.showReplyTo = !d.replyTo.empty() && d.replyTo != "0";
  h.showFirstReply = !d.firstReply.empty() && d.firstReply != "0";
  h.fromName = decode(d.fromName);
  // Compares the undecoded name, not h.fromName.
  h.fromIsUser = SameName(d.fromName, state.userName);
  h.fromAddress = decode(d.fromAddress);
  h.toName = decode(d.toName);
  h.toIsUser = SameName(d.toName, state.userName);
  h.toAddress = decode(d.toAddress);
  // Areas count from 1, so the range test must come before the lookup.
  h.showToAddress = state.currentArea >= 1 && state.currentArea <= state.areas.Count() &&
                    state.areas[state.currentArea].MailType == areas::kNetmail;
  h.subject = decode(d.subject);
  h.attributes = AttributeWords(state.attributes);
  // An empty board is never marked, whatever number the display holds.
  if (const auto area = state.marks.find(state.currentArea); area != state.marks.end() && !state.boardEmpty) {
    h.marked = area->second.count(d.messageNumber) != 0;
  }
  // Area names and descriptions come from the area file, in the default set.
  h.areaCaption = charset::DecodeToUtf8(d.areaCaption, state.defaultCharset);
  h.firstNumber = d.firstNumber;
  h.messageCount = d.messageCount;
  h.highestNumber = d.highestNumber;
  h.unread = d.unread;
  // The size test guards the index, as counts may be shorter than the area list.
  h.anyUnread = !d.unread.empty() && state.currentArea < state.counts.size() &&
                state.counts[state.currentArea].unread > 0;
  return h;
}

std::vector<BodyLine> VisibleLines(const std::vector<BodyLine>& body, bool showKludges, bool hideSeenBy) {
  std::vector<BodyLine> lines;
  lines.reserve(body.size());
  for (const BodyLine& line : body) {
    if (line.kind == LineKind::Kludge) {
      if (showKludges) lines.push_back({"@" + line.text.substr(line.text.empty() ? 0 : 1), LineKind::Note});
    } else if (!(hideSeenBy && line.text.rfind("SEEN-BY:", 0) == 0)) {
      lines.push_back(line);
    }
  }
  return lines;
}

std::vector<std::string> HiddenInfoTexts(const ReaderState& state) {
  // Full length from the start, so three kludges still give every entry, the later ones empty.
  std::vector<std::string> texts(kHiddenInfoTexts);
  for (std::size_t k = 0; k < kHiddenInfoTexts && k < state.hiddenLines.size(); ++k) {
    // Characters 2 to 79: the kludge without its Ctrl-A.
    texts[k] = DecodeShown(state, state.hiddenLines[k].substr(1, 78));
  }
  return texts;
}

}  // namespace reader

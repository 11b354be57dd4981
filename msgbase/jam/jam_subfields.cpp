#include "msgbase/jam/jam_subfields.h"

#include <string_view>

#include "msgbase/common/byte_order.h"
#include "msgbase/common/text_helpers.h"
#include "msgbase/message_base.h"

namespace msgbase::jam_detail {
namespace {

// True when `line` starts with the keyword as a word of its own: "REPLY" must not
// swallow "REPLYADDR" or "REPLYTO", "PID" not "PIDX".
bool StartsWithKeyword(std::string_view line, std::string_view keyword) {
  if (line.substr(0, keyword.size()) != keyword) return false;
  return line.size() == keyword.size() || line[keyword.size()] == ':' || line[keyword.size()] == ' ';
}

// The value behind a keyword: leading colons, then spaces at both ends, removed.
std::string ValueAfter(std::string_view line, std::size_t keywordLength) {
  std::string value(line.substr(keywordLength));
  value = TrimLeading(value, ':');
  return TrimBoth(value, ' ');
}

std::string Cut(std::string text, std::size_t width) {
  if (text.size() > width) text.resize(width);
  return text;
}

bool HasWord(std::string_view text, std::string_view word) {
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    std::size_t end = at;
    while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
    if (end > at && UpperText(std::string(text.substr(at, end - at))) == word) return true;
    at = end;
  }
  return false;
}

void AddLine(std::string& kludges, std::string_view prefix, std::string_view value, bool ctrlA = true) {
  if (ctrlA) kludges += kCtrlA;
  kludges += prefix;
  kludges += value;
  kludges += '\r';
}

}  // namespace

std::optional<Subfield> KludgeLineToSubfield(const std::string& text) {
  std::string_view line(text);
  if (!line.empty() && line[0] == kCtrlA) line.remove_prefix(1);
  Subfield s;
  if (StartsWithKeyword(line, "PID")) {
    s = {sub_id::kPid, Cut(ValueAfter(line, 3), kPidWidth)};
  } else if (StartsWithKeyword(line, "MSGID")) {
    s = {sub_id::kMsgId, Cut(ValueAfter(line, 5), kMsgIdWidth)};
  } else if (StartsWithKeyword(line, "INTL") || StartsWithKeyword(line, "TOPT") ||
             StartsWithKeyword(line, "FMPT")) {
    return std::nullopt;
  } else if (StartsWithKeyword(line, "REPLY")) {
    s = {sub_id::kReplyId, Cut(ValueAfter(line, 5), kMsgIdWidth)};
  } else if (StartsWithKeyword(line, "PATH")) {
    s = {sub_id::kPath, ValueAfter(line, 4)};
  } else {
    s = {sub_id::kFtsKludge, TrimBoth(std::string(line), ' ')};
  }
  if (s.data.empty()) return std::nullopt;
  return s;
}

DecodedTexts DecodeSubfields(const std::uint8_t* data, std::size_t length, std::uint32_t attribute) {
  DecodedTexts out;
  std::string subject, files, requests;
  const MessageAddress noDefaults{};
  std::size_t at = 0;
  while (at < length) {
    if (length - at < kSubfieldHeaderSize) {
      out.complete = false;
      break;
    }
    const std::uint16_t id = GetU16(data + at + sub_field::kLoId);
    const std::uint32_t datLen = GetU32(data + at + sub_field::kDatLen);
    at += kSubfieldHeaderSize;
    if (datLen > length - at) {
      out.complete = false;
      break;
    }
    const std::string_view value(reinterpret_cast<const char*>(data + at), datLen);
    at += datLen;
    switch (id) {
      case sub_id::kOrigAddress: ParseAddress(std::string(value), noDefaults, out.orig); break;
      case sub_id::kDestAddress: ParseAddress(std::string(value), noDefaults, out.dest); break;
      case sub_id::kSenderName: out.fromName = Cut(std::string(value), kNameWidth); break;
      case sub_id::kReceiverName: out.toName = Cut(std::string(value), kNameWidth); break;
      case sub_id::kSubject: subject = std::string(value); break;
      case sub_id::kEnclosedFile:
        if (!files.empty()) files += ' ';
        files += value;
        break;
      case sub_id::kEnclosedFreq:
        if (!requests.empty()) requests += ' ';
        requests += value;
        break;
      case sub_id::kMsgId: AddLine(out.kludgeText, "MSGID: ", value); break;
      case sub_id::kReplyId: AddLine(out.kludgeText, "REPLY: ", value); break;
      case sub_id::kPid: AddLine(out.kludgeText, "PID: ", value); break;
      case sub_id::kTrace: AddLine(out.kludgeText, "Via ", value); break;
      case sub_id::kFtsKludge: AddLine(out.kludgeText, "", value); break;
      case sub_id::kSeenBy: AddLine(out.seenByText, "SEEN-BY: ", value, false); break;
      case sub_id::kPath: AddLine(out.kludgeText, "PATH: ", value); break;
      case sub_id::kFlags: {
        // Stored with or without the colon, depending on the writer; given back
        // in the form of a packet's FLAGS kludge.
        std::string flags = TrimBoth(TrimLeading(TrimBoth(std::string(value), ' '), ':'), ' ');
        if (HasWord(flags, kReceiptFlagWord)) out.isReceipt = true;
        AddLine(out.kludgeText, "FLAGS ", flags);
        break;
      }
      default: break;  // identifiers this reader has no use for
    }
  }
  if ((attribute & attr::kFileRequest) && !requests.empty()) {
    subject = requests;
  } else if ((attribute & attr::kFileAttach) && !files.empty()) {
    subject = files;
  }
  out.subject = Cut(subject, kSubjectWidth);
  return out;
}

}  // namespace msgbase::jam_detail

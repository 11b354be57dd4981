#include "msgbase/jam/jam_subfields.h"

#include <utility>
#include <vector>

#include "msgbase/common/byte_order.h"
#include "msgbase/common/text_helpers.h"
#include "msgbase/message_base.h"

namespace msgbase::jam_detail {
namespace {

// Kludge lines of the form "^A<keyword><separator><value>" that stand for a
// subfield of their own, with the width the value is cut to when written (0:
// not cut). SEEN-BY is read back without Ctrl-A, as every tosser writes it.
struct LineForm {
  std::uint16_t id;
  std::string_view keyword;
  std::string_view separator;
  std::size_t width;
};
constexpr std::array<LineForm, 12> kLineForms = {{
    {sub_id::kMsgId, "MSGID", ": ", kMsgIdWidth},
    {sub_id::kReplyId, "REPLY", ": ", kMsgIdWidth},
    {sub_id::kPid, "PID", ": ", kPidWidth},
    {sub_id::kTrace, "Via", " ", 0},
    {sub_id::kEnclosedFile, "ENCLOSEDFILE", ": ", 0},
    {sub_id::kEnclosedFileWAlias, "ENCLOSEDFILEWALIAS", ": ", 0},
    {sub_id::kEnclosedFreq, "ENCLOSEDFREQ", ": ", 0},
    {sub_id::kEnclosedFileWCard, "ENCLOSEDFILEWCARD", ": ", 0},
    {sub_id::kEnclosedIndirectFile, "ENCLOSEDINDIRECTFILE", ": ", 0},
    {sub_id::kSeenBy, "SEEN-BY", ": ", 0},
    {sub_id::kPath, "PATH", ": ", 0},
    {sub_id::kTzUtc, "TZUTC", ": ", 0},
}};

const LineForm* FormOf(std::uint16_t id) {
  for (const LineForm& form : kLineForms) {
    if (form.id == id) return &form;
  }
  return nullptr;
}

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
  if (width != 0 && text.size() > width) text.resize(width);
  return text;
}

// A carriage return would end the line early and let a value forge the lines
// after it; line feeds and NULs vanish in reading; a Ctrl-A would look like the
// start of a kludge to a reader that splits at line feeds. Each becomes a space.
void AppendHarmless(std::string& lines, std::string_view value) {
  const std::size_t from = lines.size();
  lines += value;
  for (std::size_t i = from; i < lines.size(); ++i) {
    const char c = lines[i];
    if (c == '\r' || c == '\n' || c == '\0' || c == kCtrlA) lines[i] = ' ';
  }
}

// One line "[^A]<prefix><separator><value>" and its carriage return.
void AddLine(std::string& lines, std::string_view prefix, std::string_view value, bool ctrlA = true,
             std::string_view separator = {}) {
  if (ctrlA) lines += kCtrlA;
  lines += prefix;
  lines += separator;
  AppendHarmless(lines, value);
  lines += '\r';
}

// "^A<keyword><separator><value>", the line of a subfield with a form of its own.
void AddFormLine(std::string& lines, const LineForm& form, std::string_view value) {
  AddLine(lines, form.keyword, value, true, form.separator);
}

// Calls visit(id, value) for each subfield in stored order, as far as they lie
// whole in the area; false when one runs past it (the rest is not looked at).
template <typename Visit>
bool ForEachSubfield(std::span<const std::uint8_t> subfields, Visit visit) {
  ByteReader in(subfields);
  std::size_t at = 0;
  while (at < in.Size()) {
    const std::uint16_t id = in.U16(at + sub_field::kLoId);
    const std::uint32_t datLen = in.U32(at + sub_field::kDatLen);
    const std::span<const std::uint8_t> data = in.Bytes(at + kSubfieldHeaderSize, datLen);
    if (in.Short()) return false;
    visit(id, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    at += kSubfieldHeaderSize + datLen;
  }
  return true;
}

// The words of a FLAGS value, stored with or without the colon depending on the
// writer; each word once.
std::vector<std::string> FlagsWords(std::string_view value) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < value.size()) {
    while (at < value.size() && (value[at] == ' ' || value[at] == '\t' || value[at] == ':')) ++at;
    std::size_t end = at;
    while (end < value.size() && value[end] != ' ' && value[end] != '\t') ++end;
    if (end > at) words.push_back(UpperText(std::string(value.substr(at, end - at))));
    at = end;
  }
  return words;
}

// The value of a FLAGS subfield (2003) or the words after the keyword of a FLAGS
// kludge (2000); nothing for any other subfield.
std::optional<std::string_view> FlagsValueOf(std::uint16_t id, std::string_view data) {
  if (id == sub_id::kFlags) return data;
  if (id == sub_id::kFtsKludge && StartsWithKeyword(data, "FLAGS")) return data.substr(5);
  return std::nullopt;
}

std::uint32_t BitsOfWords(const std::vector<std::string>& words, bool* receipt) {
  std::uint32_t bits = 0;
  for (const std::string& word : words) {
    for (const FlagsWordBit& entry : kFlagsWordBits) {
      if (word == entry.word) bits |= entry.bit;
    }
    if (receipt != nullptr && word == kReceiptFlagWord) *receipt = true;
  }
  return bits;
}

// "JAM-SUBFIELD <id>: <escaped value>" for an identifier we do not know.
std::optional<Subfield> UnknownLineToSubfield(std::string_view line) {
  std::string_view rest = line.substr(kUnknownSubfieldKeyword.size());
  if (rest.empty() || rest[0] != ' ') return std::nullopt;
  rest.remove_prefix(1);
  std::uint32_t id = 0;
  std::size_t digits = 0;
  while (digits < rest.size() && digits < 6 && rest[digits] >= '0' && rest[digits] <= '9') {
    id = id * 10 + static_cast<std::uint32_t>(rest[digits] - '0');
    ++digits;
  }
  if (digits == 0 || id > 0xFFFF || IsKnownSubfieldId(static_cast<std::uint16_t>(id))) return std::nullopt;
  rest.remove_prefix(digits);
  if (rest.substr(0, 2) != ": ") return std::nullopt;
  return Subfield{static_cast<std::uint16_t>(id), UnescapeUnknownValue(rest.substr(2))};
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string EscapeUnknownValue(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (const char c : value) {
    if (c == '\r' || c == '\n' || c == '\0' || c == kCtrlA || c == '\\') {
      const auto byte = static_cast<unsigned char>(c);
      out += '\\';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out;
}

std::string UnescapeUnknownValue(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

std::optional<Subfield> KludgeLineToSubfield(const std::string& text) {
  std::string_view line(text);
  if (!line.empty() && line[0] == kCtrlA) line.remove_prefix(1);
  if (StartsWithKeyword(line, "INTL") || StartsWithKeyword(line, "TOPT") || StartsWithKeyword(line, "FMPT") ||
      StartsWithKeyword(line, kEmbeddedDataKeyword)) {
    return std::nullopt;
  }
  std::optional<Subfield> s;
  for (const LineForm& form : kLineForms) {
    if (StartsWithKeyword(line, form.keyword)) {
      s = Subfield{form.id, Cut(ValueAfter(line, form.keyword.size()), form.width)};
      break;
    }
  }
  if (!s && StartsWithKeyword(line, kUnknownSubfieldKeyword)) s = UnknownLineToSubfield(line);
  if (!s) s = Subfield{sub_id::kFtsKludge, TrimBoth(std::string(line), ' ')};
  if (s->data.empty()) return std::nullopt;
  return s;
}

std::uint32_t FlagsBitsNamedBy(const Subfield& subfield, bool* receipt) {
  const std::optional<std::string_view> value = FlagsValueOf(subfield.id, subfield.data);
  return value ? BitsOfWords(FlagsWords(*value), receipt) : 0;
}

std::optional<Subfield> TrailingLineToSubfield(std::string_view line) {
  for (const std::uint16_t id : {sub_id::kSeenBy, sub_id::kPath, sub_id::kTrace}) {
    const std::string_view prefix = TrailingLinePrefix(id);
    if (line.size() <= prefix.size() || line.substr(0, prefix.size()) != prefix) continue;
    const std::string_view value = line.substr(prefix.size());
    bool printable = true, allSpaces = true;
    for (const char c : value) {
      printable = printable && static_cast<unsigned char>(c) >= 0x20;
      allSpaces = allSpaces && c == ' ';
    }
    if (!printable || allSpaces) return std::nullopt;
    return Subfield{id, std::string(value)};
  }
  return std::nullopt;
}

std::string_view TrailingLinePrefix(std::uint16_t id) {
  switch (id) {
    case sub_id::kSeenBy: return "SEEN-BY: ";
    case sub_id::kPath: return "\x01PATH: ";
    case sub_id::kTrace: return "\x01Via ";
    default: return {};
  }
}

int TrailingLineRank(std::uint16_t id) {
  switch (id) {
    case sub_id::kSeenBy: return 0;
    case sub_id::kPath: return 1;
    default: return 2;
  }
}

DecodedTexts DecodeSubfields(std::span<const std::uint8_t> subfields, std::uint32_t attribute) {
  DecodedTexts out;
  DecodeSubfieldsInto(subfields, attribute, out);
  return out;
}

// Listing a large area decodes every header: the subfields are walked in place
// (once for what decides their meaning, once for the texts, and once more for
// each kind of trailer line a header holds) and the texts are written into
// `out`'s strings, whose room is kept from header to header.
void DecodeSubfieldsInto(std::span<const std::uint8_t> subfields, std::uint32_t attribute, DecodedTexts& out) {
  out.fromName.clear();
  out.toName.clear();
  out.subject.clear();
  out.orig = out.dest = MessageAddress{};
  out.kludgeText.clear();
  out.trailerText.clear();
  out.isReceipt = false;

  bool anyRequest = false, anyFile = false;
  out.complete = ForEachSubfield(subfields, [&](std::uint16_t id, std::string_view) {
    anyRequest = anyRequest || id == sub_id::kEnclosedFreq;
    anyFile = anyFile || id == sub_id::kEnclosedFile;
  });
  // The requested files are the subject of a file request, the attached ones
  // that of a file attach; those subfields then reach the reader as the
  // subject, the others as hidden lines.
  const bool requestsAreSubject = (attribute & attr::kFileRequest) && anyRequest;
  const bool filesAreSubject = !requestsAreSubject && (attribute & attr::kFileAttach) && anyFile;

  // Behind the text the SEEN-BY lines come first (they go straight to the
  // trailer), then the PATH lines, then the Via lines, each kind in stored
  // order; a kind the header holds is gathered by a walk of its own.
  const auto kindOf = [](std::uint16_t id, std::string_view value) {
    if (id == sub_id::kSeenBy) return 0;
    if (id == sub_id::kPath) return 1;
    if (id == sub_id::kTrace) return 2;
    // Some tossers keep SEEN-BY, PATH and Via as plain kludges: they still
    // belong behind the text.
    if (id == sub_id::kFtsKludge) {
      if (StartsWithKeyword(value, "SEEN-BY")) return 0;
      if (StartsWithKeyword(value, "PATH")) return 1;
      if (StartsWithKeyword(value, "Via")) return 2;
    }
    return -1;
  };
  const auto addTrailerLine = [&](std::uint16_t id, std::string_view value) {
    switch (id) {
      case sub_id::kSeenBy: AddLine(out.trailerText, "SEEN-BY: ", value, false); break;
      case sub_id::kPath: AddLine(out.trailerText, "PATH: ", value); break;
      case sub_id::kTrace: AddLine(out.trailerText, "Via ", value); break;
      default: AddLine(out.trailerText, "", value, id != sub_id::kFtsKludge || !StartsWithKeyword(value, "SEEN-BY"));
    }
  };

  std::string fileNames;  // of a file attach or request, its subject
  bool anyPath = false, anyVia = false;
  std::uint32_t namedBits = 0;
  const MessageAddress noDefaults{};
  ForEachSubfield(subfields, [&](std::uint16_t id, std::string_view value) {
    if (const int kind = kindOf(id, value); kind >= 0) {
      if (kind == 0) addTrailerLine(id, value);
      anyPath = anyPath || kind == 1;
      anyVia = anyVia || kind == 2;
      return;
    }
    switch (id) {
      case sub_id::kOrigAddress: ParseAddress(value, noDefaults, out.orig); break;
      case sub_id::kDestAddress: ParseAddress(value, noDefaults, out.dest); break;
      case sub_id::kSenderName: out.fromName.assign(value.substr(0, kNameWidth)); break;
      case sub_id::kReceiverName: out.toName.assign(value.substr(0, kNameWidth)); break;
      case sub_id::kSubject: out.subject.assign(value); break;
      case sub_id::kEnclosedFile:
      case sub_id::kEnclosedFreq:
        if ((id == sub_id::kEnclosedFile && filesAreSubject) || (id == sub_id::kEnclosedFreq && requestsAreSubject)) {
          if (!fileNames.empty()) fileNames += ' ';
          fileNames += value;
        } else {
          AddFormLine(out.kludgeText, *FormOf(id), value);
        }
        break;
      case sub_id::kEmbinDat:
        // Binary: never shown, only named with its size.
        AddLine(out.kludgeText, kEmbeddedDataKeyword, std::to_string(value.size()) + " bytes", true, ": ");
        break;
      case sub_id::kFtsKludge:
        if (const std::optional<std::string_view> flags = FlagsValueOf(id, value)) {
          namedBits |= BitsOfWords(FlagsWords(*flags), &out.isReceipt);
        }
        AddLine(out.kludgeText, "", value);
        break;
      case sub_id::kFlags: {
        // Given back in the form of a packet's FLAGS kludge.
        namedBits |= BitsOfWords(FlagsWords(value), &out.isReceipt);
        const std::string flags = TrimBoth(TrimLeading(TrimBoth(std::string(value), ' '), ':'), ' ');
        AddLine(out.kludgeText, "FLAGS ", flags);
        break;
      }
      default:
        if (const LineForm* form = FormOf(id); form != nullptr) {
          AddFormLine(out.kludgeText, *form, value);
        } else {
          AddLine(out.kludgeText, std::string(kUnknownSubfieldKeyword) + " " + std::to_string(id) + ": ",
                  EscapeUnknownValue(value));
        }
        break;
    }
  });
  for (const int kind : {1, 2}) {
    if ((kind == 1 && !anyPath) || (kind == 2 && !anyVia)) continue;
    ForEachSubfield(subfields, [&](std::uint16_t id, std::string_view value) {
      if (kindOf(id, value) == kind) addTrailerLine(id, value);
    });
  }
  // Routing bits that no FLAGS line names: one more FLAGS line names them.
  std::string missing;
  for (const FlagsWordBit& entry : kFlagsWordBits) {
    if ((attribute & entry.bit) && !(namedBits & entry.bit)) {
      if (!missing.empty()) missing += ' ';
      missing += entry.word;
    }
  }
  if (!missing.empty()) AddLine(out.kludgeText, "FLAGS ", missing);
  if (!fileNames.empty()) out.subject = std::move(fileNames);
  if (out.subject.size() > kSubjectWidth) out.subject.resize(kSubjectWidth);
}

}  // namespace msgbase::jam_detail

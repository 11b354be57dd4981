// Kludge lines and header texts to and from JAM subfields.
//
// Reading: every subfield reaches the reader once. Names, subject and addresses
// become header values; everything else becomes a line of the text stream, in
// the place a packet gives it:
//   - in front of the text, as hidden Ctrl-A lines in stored order: MSGID, REPLY,
//     PID, TZUTC, FLAGS, the other FTS kludges, the enclosed-file subfields, a
//     line naming embedded binary data and its length, and a line naming any
//     identifier we do not know with its value;
//   - behind the text, as in a packet: the SEEN-BY lines (plain text, no
//     Ctrl-A), then the ^APATH lines, then the ^AVia trace lines, each kind in
//     stored order.
// Nothing is cut: a long SEEN-BY or PATH set comes back whole.
//
// Writing: the kludge lines given to PutKludgeLine become the subfield of their
// kind (the hidden lines above are taken back to their own identifiers, so a
// copy keeps them); INTL, FMPT and TOPT are dropped since the address subfields
// carry them; every other line is an FTS kludge subfield. SEEN-BY, PATH and Via
// lines at the very end of the text become subfields too (jam_trailing_lines.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "msgbase/common/address.h"
#include "msgbase/jam/jam_layout.h"

namespace msgbase::jam_detail {

// Field widths of the JAM document: names, subject, MSGID, REPLY and addresses
// 100 bytes, PID 40.
inline constexpr std::size_t kNameWidth = 100;
inline constexpr std::size_t kSubjectWidth = 100;
inline constexpr std::size_t kMsgIdWidth = 100;
inline constexpr std::size_t kPidWidth = 40;
// No real header comes near this (a SEEN-BY set of a large echo is a few KiB);
// a subfield length above it is a damaged header, not a text to load.
inline constexpr std::uint32_t kMaxSubfieldBytes = 1u << 20;

// The is-return-receipt flag has no attribute bit in JAM; it travels as the
// word IRR of a FLAGS subfield, which other programs pass on as a FLAGS kludge.
inline constexpr const char* kReceiptFlagWord = "IRR";

// FLAGS kludge words that JAM also keeps as attribute bits. A FLAGS kludge
// written with one of them sets its bit, so tossers that route by the bits see
// it; a stored header with a bit whose word no FLAGS line names reads back with
// a FLAGS line naming it, so the reader shows what the tosser will do.
struct FlagsWordBit {
  std::string_view word;
  std::uint32_t bit;
};
inline constexpr std::array<FlagsWordBit, 5> kFlagsWordBits = {{
    {"HLD", attr::kHold},
    {"DIR", attr::kDirect},
    {"IMM", attr::kImmediate},
    {"KFS", attr::kKillFile},
    {"TFS", attr::kTruncFile},
}};

// Names of the hidden lines for subfields that have no kludge of their own in a
// packet: "^A<keyword>: <value>".
inline constexpr std::string_view kEmbeddedDataKeyword = "EMBINDAT";
// "^AJAM-SUBFIELD <id>: <value>" for an identifier we do not know; CR, LF, NUL,
// Ctrl-A and the backslash of the value are written as "\" and two hex digits.
inline constexpr std::string_view kUnknownSubfieldKeyword = "JAM-SUBFIELD";

// The subfield for one kludge line (its leading Ctrl-A, if any, is dropped); none
// for INTL, FMPT, TOPT, the embedded-data line (the data is not in it) and a line
// that is empty after cleaning.
std::optional<Subfield> KludgeLineToSubfield(const std::string& line);

// The attribute bits that the words of a FLAGS subfield or FLAGS kludge name
// (none for any other subfield); `receipt` is set when it names IRR.
std::uint32_t FlagsBitsNamedBy(const Subfield& subfield, bool* receipt = nullptr);

// A line at the end of a text (without its carriage return) that is kept in a
// subfield of its own: "SEEN-BY: v" (2001), "^APATH: v" (2002), "^AVia v" (8),
// exactly so, with a value of printable characters that is not all spaces. The
// value is kept as written, so the line comes back byte for byte.
std::optional<Subfield> TrailingLineToSubfield(std::string_view line);
// The prefix of such a line, before the value.
std::string_view TrailingLinePrefix(std::uint16_t id);
// Where a trailing line stands behind the text: SEEN-BY 0, PATH 1, Via 2.
int TrailingLineRank(std::uint16_t id);

// The value of an unknown subfield made safe for a line, and back.
std::string EscapeUnknownValue(std::string_view value);
std::string UnescapeUnknownValue(std::string_view text);

struct DecodedTexts {
  std::string fromName;
  std::string toName;
  std::string subject;
  MessageAddress orig;
  MessageAddress dest;
  std::string kludgeText;   // Ctrl-A lines for in front of the text, each ended by CR
  std::string trailerText;  // SEEN-BY, PATH and Via lines for behind the text, each ended by CR
  bool isReceipt = false;
  // False when a subfield ran past the subfield area (the rest is dropped).
  bool complete = true;
};

// Walks the subfield area of one header. `attribute` decides whether attached or
// requested file names stand in for the subject, and which routing words the
// header holds as bits.
DecodedTexts DecodeSubfields(std::span<const std::uint8_t> subfields, std::uint32_t attribute);
// The same into `out`, whose strings keep their room (a walk decodes every header).
void DecodeSubfieldsInto(std::span<const std::uint8_t> subfields, std::uint32_t attribute, DecodedTexts& out);

}  // namespace msgbase::jam_detail

// Kludge lines and header texts to and from JAM subfields.
//
// Writing: the kludge lines given to PutKludgeLine become subfields (MSGID, REPLY,
// PID, PATH of their own, INTL/FMPT/TOPT dropped since the address subfields carry
// them, every other line an FTS kludge subfield). Reading: the subfields become the
// names, subject and addresses, and Ctrl-A lines in front of the text, one line per
// subfield, nothing cut: a long SEEN-BY or PATH set comes back whole. SEEN-BY
// lines are plain text lines that belong behind the text, as in a packet: they
// come back there, without Ctrl-A, the way other JAM readers rebuild them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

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

// The subfield for one kludge line (its leading Ctrl-A, if any, is dropped); none
// for INTL, FMPT and TOPT and for a line that is empty after cleaning.
std::optional<Subfield> KludgeLineToSubfield(const std::string& line);

struct DecodedTexts {
  std::string fromName;
  std::string toName;
  std::string subject;
  MessageAddress orig;
  MessageAddress dest;
  std::string kludgeText;  // Ctrl-A lines, each ended by a carriage return
  std::string seenByText;  // "SEEN-BY: " lines for behind the text, each ended by CR
  bool isReceipt = false;
  // False when a subfield ran past the subfield area (the rest is dropped).
  bool complete = true;
};

// Walks the subfield area of one header. `attribute` decides whether attached or
// requested file names stand in for the subject.
DecodedTexts DecodeSubfields(const std::uint8_t* data, std::size_t length, std::uint32_t attribute);

}  // namespace msgbase::jam_detail

#include "msgbase/fido/kludge_scan.h"

#include "msgbase/common/text_helpers.h"

namespace msgbase::fido_detail {
namespace {

// A word of decimal digits (spaces around it allowed) as a 16-bit value.
std::optional<std::uint16_t> DecimalWord(const std::string& word) {
  const std::string digits = TrimBoth(word, ' ');
  if (digits.empty() || digits.size() > 9) return std::nullopt;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  return static_cast<std::uint16_t>(TextToNumber(digits));
}

// The zone of an address word "zone:net/node": the part before its ":" as a
// number, 0 when it is none.
std::uint16_t ZoneOfWord(const std::string& word) {
  return DecimalWord(word.substr(0, word.find(':'))).value_or(0);
}

}  // namespace

void RecogniseKludge(const std::string& line, KludgeAddresses& found) {
  std::string text = line;
  if (!text.empty() && text[0] == '\n') text.erase(0, 1);
  if (!text.empty() && text[0] == '\x01') text.erase(0, 1);
  const std::string keyword = UpperText(text.substr(0, 4));
  if (keyword == "INTL") {
    found.destZone = ZoneOfWord(ExtractWord(text, 2));
    found.origZone = ZoneOfWord(ExtractWord(text, 3));
  } else if (keyword == "TOPT") {
    if (const auto point = DecimalWord(ExtractWord(text, 2))) found.destPoint = point;
  } else if (keyword == "FMPT") {
    if (const auto point = DecimalWord(ExtractWord(text, 2))) found.origPoint = point;
  }
}

void KludgeScanner::EndLine() {
  if (!line_.empty()) RecogniseKludge(line_, found_);
  line_.clear();
}

}  // namespace msgbase::fido_detail

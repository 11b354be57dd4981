// Zones and points of a stored message, from the kludge lines of its text.
//
// The *.MSG header holds only nets and nodes; the zones come from the INTL line
// ("^AINTL <dest zone:net/node> <orig zone:net/node>") and the points from FMPT
// (originating) and TOPT (destination). Lines are taken as a reader shows them:
// line feeds and soft returns (141) dropped, a carriage return ending a line;
// only a line's first 128 characters can hold one of these kludges.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace msgbase::fido_detail {

struct KludgeAddresses {
  std::optional<std::uint16_t> destZone, origZone, destPoint, origPoint;
};

// Looks at one line; an INTL, FMPT or TOPT line (its leading Ctrl-A optional,
// the keyword in any case) fills what it gives.
void RecogniseKludge(const std::string& line, KludgeAddresses& found);

// Feeds a text byte by byte (up to, not including, its first NUL) to
// RecogniseKludge, line by line.
class KludgeScanner {
 public:
  static constexpr std::size_t kLineLength = 128;

  void Feed(std::uint8_t byte) {
    if (byte == '\r') {
      EndLine();
    } else if (byte != '\n' && byte != 0x8D && line_.size() < kLineLength) {
      line_ += static_cast<char>(byte);
    }
  }
  // Ends the last line, which needs no carriage return.
  void Finish() { EndLine(); }
  const KludgeAddresses& Found() const { return found_; }

 private:
  void EndLine();

  std::string line_;
  KludgeAddresses found_;
};

}  // namespace msgbase::fido_detail

/*
 * Turns a Packet into the bytes of a type 2 or 2+ mail packet and back, and handles the date and
 * line formats its messages use. Writing builds a fixed-size header in place and then appends
 * messages of varying length, throwing on a field that does not fit. Reading walks the same layout
 * with one moving offset, checks the remaining length before each part, and reports the first
 * problem as text instead of throwing.
 */
#include "tests/interop/packet.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace interop {
namespace {

constexpr std::uint16_t kPacketType2 = 2;
constexpr std::uint16_t kMessageType2 = 2;
constexpr std::uint16_t kCapTypeTwoPlus = 0x0001;
constexpr std::uint16_t kPointNet = 0xFFFF;
// One less than the 20-byte date field, which leaves room for its NUL.
constexpr std::size_t kFidoDateLength = 19;

constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Overwrites two bytes in place, so the string must already reach offset + 2; WriteHeader sizes
// its buffer first for that reason.
void Put16(std::string& out, std::size_t offset, std::uint16_t value) {
  out[offset] = static_cast<char>(value & 0xFF);
  out[offset + 1] = static_cast<char>(value >> 8);
}

void Append16(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

// Without the unsigned casts a byte of 0x80 or above would sign-extend and set the upper bits. The
// caller makes sure both bytes exist.
std::uint16_t Get16(const std::string& in, std::size_t offset) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(in[offset]) |
                                    (static_cast<unsigned char>(in[offset + 1]) << 8));
}

// The limit counts the NUL: 36 admits 35 characters. A NUL inside the text is refused because the
// reader would end the field there and take the rest for the next field.
void CheckFits(const std::string& what, const std::string& text, std::size_t maxWithNul) {
  if (text.size() + 1 > maxWithNul) {
    throw std::invalid_argument(what + " \"" + text + "\" is longer than " + std::to_string(maxWithNul - 1) +
                                " characters");
  }
  if (text.find('\0') != std::string::npos) throw std::invalid_argument(what + " contains a NUL");
}

void AppendZeroText(std::string& out, const std::string& text) {
  out += text;
  out += '\0';
}

std::string WriteHeader(const PacketHeader& h) {
  // Exactly 8 characters are allowed, since the field needs no NUL; shorter passwords get their
  // padding from the zeroed buffer below.
  if (h.password.size() > pkthdr::kPasswordSize) {
    throw std::invalid_argument("packet password longer than 8 characters");
  }
  std::string out(pkthdr::kSize, '\0');
  Put16(out, pkthdr::kOrigNode, h.orig.node);
  Put16(out, pkthdr::kDestNode, h.dest.node);
  Put16(out, pkthdr::kYear, h.year);
  Put16(out, pkthdr::kMonth, h.month);
  Put16(out, pkthdr::kDay, h.day);
  Put16(out, pkthdr::kHour, h.hour);
  Put16(out, pkthdr::kMinute, h.minute);
  Put16(out, pkthdr::kSecond, h.second);
  Put16(out, pkthdr::kBaud, h.baud);
  Put16(out, pkthdr::kPacketType, kPacketType2);
  // A sending point may announce itself the way older type 2+ readers expect:
  // net 0xFFFF, the real net in the auxiliary field.
  Put16(out, pkthdr::kOrigNet, h.origNetFromAux ? kPointNet : h.orig.net);
  Put16(out, pkthdr::kDestNet, h.dest.net);
  out[pkthdr::kProductCodeLow] = static_cast<char>(h.productCodeLow);
  out[pkthdr::kRevisionMajor] = static_cast<char>(h.revisionMajor);
  std::memcpy(out.data() + pkthdr::kPassword, h.password.data(), h.password.size());
  // The zones go into both the early pair and the trailing pair, so they read back whichever pair
  // the capability word makes ReadPacket choose.
  Put16(out, pkthdr::kQmOrigZone, h.orig.zone);
  Put16(out, pkthdr::kQmDestZone, h.dest.zone);
  Put16(out, pkthdr::kAuxNet, h.origNetFromAux ? h.orig.net : 0);
  // Type 2+ stores 0x0001 in the capability word and 0x0100 in its swapped copy. A plain header
  // leaves both zero, and a point is refused there because ReadPacket would not look for one.
  if (h.typeTwoPlus) {
    Put16(out, pkthdr::kCapValid, static_cast<std::uint16_t>((kCapTypeTwoPlus >> 8) | (kCapTypeTwoPlus << 8)));
    Put16(out, pkthdr::kCapWord, kCapTypeTwoPlus);
  } else if (h.orig.point != 0 || h.dest.point != 0) {
    throw std::invalid_argument("a plain type 2 header has no room for points");
  }
  out[pkthdr::kProductCodeHigh] = static_cast<char>(h.productCodeHigh);
  out[pkthdr::kRevisionMinor] = static_cast<char>(h.revisionMinor);
  Put16(out, pkthdr::kOrigZone, h.orig.zone);
  Put16(out, pkthdr::kDestZone, h.dest.zone);
  Put16(out, pkthdr::kOrigPoint, h.typeTwoPlus ? h.orig.point : 0);
  Put16(out, pkthdr::kDestPoint, h.typeTwoPlus ? h.dest.point : 0);
  // The low half goes first, so 0x12345678 is stored as 78 56 34 12, little-endian over all four
  // bytes.
  Put16(out, pkthdr::kProductData, static_cast<std::uint16_t>(h.productData & 0xFFFF));
  Put16(out, pkthdr::kProductData + 2, static_cast<std::uint16_t>(h.productData >> 16));
  return out;
}

void AppendMessage(std::string& out, const PackedMessage& m) {
  // Only the length is checked here; the columns are not parsed, so another 19-character text is
  // written as given.
  if (m.dateTime.size() != kFidoDateLength) {
    throw std::invalid_argument("date \"" + m.dateTime + "\" is not of the form \"DD Mon YY  HH:MM:SS\"");
  }
  CheckFits("to-name", m.toName, pktmsg::kToNameMax);
  CheckFits("from-name", m.fromName, pktmsg::kFromNameMax);
  CheckFits("subject", m.subject, pktmsg::kSubjectMax);
  if (m.text.find('\0') != std::string::npos) throw std::invalid_argument("message text contains a NUL");
  // From here the order of the appends is the layout itself: seven 16-bit values make up the 14
  // bytes before the date.
  Append16(out, kMessageType2);
  Append16(out, m.origNode);
  Append16(out, m.destNode);
  Append16(out, m.origNet);
  Append16(out, m.destNet);
  Append16(out, m.attribute);
  Append16(out, m.cost);
  // The date is sent as a whole 20-byte field. Copying 19 characters into a zeroed string leaves
  // the last byte as its NUL.
  std::string date(pktmsg::kDateTimeSize, '\0');
  std::memcpy(date.data(), m.dateTime.data(), m.dateTime.size());
  out += date;
  AppendZeroText(out, m.toName);
  AppendZeroText(out, m.fromName);
  AppendZeroText(out, m.subject);
  AppendZeroText(out, m.text);
}

// Reads a NUL-terminated text of at most `maxWithNul` bytes (0: no limit) at
// `pos`, moving `pos` behind its NUL.
bool ReadZeroText(const std::string& bytes, std::size_t& pos, std::size_t maxWithNul, const char* what,
                  std::size_t messageIndex, std::string& value, std::string& error) {
  // On failure neither `pos` nor `value` changes. The start is kept for the error text, where
  // messages are counted from 1.
  const std::size_t start = pos;
  const std::size_t nul = bytes.find('\0', start);
  const std::string where = " of message " + std::to_string(messageIndex + 1) + " at offset " +
                            std::to_string(start);
  // nul - start + 1 is the length with the NUL. For a limit of 36, 35 characters give 36 and pass,
  // while 36 characters give 37 and fail.
  if (maxWithNul != 0 && (nul == std::string::npos || nul - start + 1 > maxWithNul)) {
    // With no NUL and fewer bytes left than the limit, the field could still have ended in time,
    // so the data counts as cut short. Otherwise the field itself is too long.
    if (nul == std::string::npos && bytes.size() - start < maxWithNul) {
      error = std::string("packet truncated in the ") + what + where;
    } else {
      error = std::string("the ") + what + where + " has no NUL within " + std::to_string(maxWithNul) + " bytes";
    }
    return false;
  }
  // Only an unlimited field, the message text, gets this far without a NUL.
  if (nul == std::string::npos) {
    error = std::string("packet truncated in the ") + what + where;
    return false;
  }
  value.assign(bytes, start, nul - start);
  pos = nul + 1;
  return true;
}

}  // namespace

// The bytes grow in a local string, so an exception from any message leaves the caller without a
// partial packet.
std::string WritePacket(const Packet& packet) {
  std::string out = WriteHeader(packet.header);
  for (const PackedMessage& m : packet.messages) AppendMessage(out, m);
  // The terminator sits where the next message type would be, which is how ReadPacket tells the
  // end from another message.
  Append16(out, 0);
  return out;
}

// Both outputs are reset first, so a reused Packet carries nothing over. After a failure `packet`
// still holds the header fields and whole messages read up to then.
bool ReadPacket(const std::string& bytes, Packet& packet, std::string& error) {
  packet = Packet{};
  error.clear();
  // This one check covers each fixed offset used in the header below.
  if (bytes.size() < pkthdr::kSize) {
    error = "packet header truncated: " + std::to_string(bytes.size()) + " of 58 bytes";
    return false;
  }
  PacketHeader& h = packet.header;
  if (Get16(bytes, pkthdr::kPacketType) != kPacketType2) {
    error = "packet type " + std::to_string(Get16(bytes, pkthdr::kPacketType)) + " is not 2";
    return false;
  }
  h.orig.node = Get16(bytes, pkthdr::kOrigNode);
  h.dest.node = Get16(bytes, pkthdr::kDestNode);
  h.year = Get16(bytes, pkthdr::kYear);
  h.month = Get16(bytes, pkthdr::kMonth);
  h.day = Get16(bytes, pkthdr::kDay);
  h.hour = Get16(bytes, pkthdr::kHour);
  h.minute = Get16(bytes, pkthdr::kMinute);
  h.second = Get16(bytes, pkthdr::kSecond);
  h.baud = Get16(bytes, pkthdr::kBaud);
  h.orig.net = Get16(bytes, pkthdr::kOrigNet);
  h.dest.net = Get16(bytes, pkthdr::kDestNet);
  h.productCodeLow = static_cast<std::uint8_t>(bytes[pkthdr::kProductCodeLow]);
  h.revisionMajor = static_cast<std::uint8_t>(bytes[pkthdr::kRevisionMajor]);
  h.password = bytes.substr(pkthdr::kPassword, pkthdr::kPasswordSize);
  // The field may fill all 8 bytes without a NUL; strlen then stops at the string's own
  // terminator. "SECRET" with two NULs shrinks to 6 characters.
  h.password.resize(std::strlen(h.password.c_str()));
  h.productCodeHigh = static_cast<std::uint8_t>(bytes[pkthdr::kProductCodeHigh]);
  h.revisionMinor = static_cast<std::uint8_t>(bytes[pkthdr::kRevisionMinor]);
  h.productData = static_cast<std::uint32_t>(Get16(bytes, pkthdr::kProductData)) |
                  (static_cast<std::uint32_t>(Get16(bytes, pkthdr::kProductData + 2)) << 16);
  // For 0x0001 the copy must be 0x0100. A word with further bits set is accepted too, as long as
  // bit 0 is set and the copy mirrors it.
  const std::uint16_t capWord = Get16(bytes, pkthdr::kCapWord);
  const std::uint16_t capValid = Get16(bytes, pkthdr::kCapValid);
  // The capability word only counts when its byte-swapped copy agrees: plain
  // type 2 writers leave other things in those bytes.
  h.typeTwoPlus = (capWord & kCapTypeTwoPlus) != 0 &&
                  capValid == static_cast<std::uint16_t>((capWord >> 8) | (capWord << 8));
  if (h.typeTwoPlus) {
    h.orig.zone = Get16(bytes, pkthdr::kOrigZone);
    h.dest.zone = Get16(bytes, pkthdr::kDestZone);
    h.orig.point = Get16(bytes, pkthdr::kOrigPoint);
    h.dest.point = Get16(bytes, pkthdr::kDestPoint);
    // Has to come after the points are read: 0xFFFF counts as a marker only together with a
    // non-zero point. With point 0 the net stays 0xFFFF.
    if (h.orig.net == kPointNet && h.orig.point != 0) {
      h.orig.net = Get16(bytes, pkthdr::kAuxNet);
      h.origNetFromAux = true;
    }
  } else {
    h.orig.zone = Get16(bytes, pkthdr::kQmOrigZone);
    h.dest.zone = Get16(bytes, pkthdr::kQmDestZone);
  }

  // `pos` never passes the end of the data, so the unsigned subtractions in the loop cannot wrap
  // around.
  std::size_t pos = pkthdr::kSize;
  for (;;) {
    if (bytes.size() - pos < 2) {
      error = "packet truncated at offset " + std::to_string(pos) + ": no terminator";
      return false;
    }
    const std::uint16_t type = Get16(bytes, pos);
    if (type == 0) {
      pos += 2;
      break;
    }
    // Taken before the message is stored, so it is the zero-based index of the one being read.
    const std::size_t index = packet.messages.size();
    if (type != kMessageType2) {
      error = "message " + std::to_string(index + 1) + " at offset " + std::to_string(pos) + " has type " +
              std::to_string(type) + ", not 2";
      return false;
    }
    // Covers the type, the addresses and the date field in one check; only the four texts after
    // them need checks of their own.
    if (bytes.size() - pos < pktmsg::kFixedSize) {
      error = "packet truncated in the header of message " + std::to_string(index + 1) + " at offset " +
              std::to_string(pos);
      return false;
    }
    PackedMessage m;
    m.origNode = Get16(bytes, pos + pktmsg::kOrigNode);
    m.destNode = Get16(bytes, pos + pktmsg::kDestNode);
    m.origNet = Get16(bytes, pos + pktmsg::kOrigNet);
    m.destNet = Get16(bytes, pos + pktmsg::kDestNet);
    m.attribute = Get16(bytes, pos + pktmsg::kAttribute);
    m.cost = Get16(bytes, pos + pktmsg::kCost);
    // The date is a fixed 20-byte field; its text ends at the first NUL.
    const std::string dateField = bytes.substr(pos + pktmsg::kDateTime, pktmsg::kDateTimeSize);
    m.dateTime = dateField.substr(0, dateField.find('\0'));
    pos += pktmsg::kFixedSize;
    // The calls must stay in file order, since each one starts where the previous one left `pos`.
    // The first failure stops the chain with its error kept.
    if (!ReadZeroText(bytes, pos, pktmsg::kToNameMax, "to-name", index, m.toName, error) ||
        !ReadZeroText(bytes, pos, pktmsg::kFromNameMax, "from-name", index, m.fromName, error) ||
        !ReadZeroText(bytes, pos, pktmsg::kSubjectMax, "subject", index, m.subject, error) ||
        !ReadZeroText(bytes, pos, 0, "text", index, m.text, error)) {
      return false;
    }
    // Only a message read to its last NUL gets into the list.
    packet.messages.push_back(std::move(m));
  }
  // `pos` is behind the two terminator bytes here, hence the - 2 for the offset reported.
  if (pos != bytes.size()) {
    error = std::to_string(bytes.size() - pos) + " bytes after the packet terminator at offset " +
            std::to_string(pos - 2);
    return false;
  }
  return true;
}

std::string FormatFidoDate(const FidoDate& d) {
  // The month indexes kMonths, so it is checked before use. The other numbers are printed as they
  // come, except that the year is cut to two digits: 2024 gives 24.
  if (d.month < 1 || d.month > 12) throw std::invalid_argument("month out of range");
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d %s %02d  %02d:%02d:%02d", d.day, kMonths[d.month - 1], d.year % 100,
                d.hour, d.minute, d.second);
  return buffer;
}

// Parses into a local value and copies it out only at the end, so `d` keeps its old contents on
// false.
bool ParseFidoDate(const std::string& text, FidoDate& d) {
  // "DD Mon YY  HH:MM:SS": fixed columns.
  if (text.size() != kFidoDateLength || text[2] != ' ' || text[6] != ' ' || text[9] != ' ' || text[10] != ' ' ||
      text[13] != ':' || text[16] != ':') {
    return false;
  }
  // The length check above guarantees that at + 1 exists. isdigit needs the unsigned cast because
  // a negative char value is undefined for it.
  auto two = [&](std::size_t at, int& value) {
    if (!std::isdigit(static_cast<unsigned char>(text[at])) ||
        !std::isdigit(static_cast<unsigned char>(text[at + 1]))) {
      return false;
    }
    value = (text[at] - '0') * 10 + (text[at + 1] - '0');
    return true;
  };
  FidoDate r;
  if (!two(0, r.day) || !two(7, r.year) || !two(11, r.hour) || !two(14, r.minute) || !two(17, r.second)) {
    return false;
  }
  const std::string month = text.substr(3, 3);
  // The comparison is case-sensitive. An unknown name leaves the month at 0, which the range check
  // below rejects.
  for (std::size_t i = 0; i < kMonths.size(); ++i) {
    if (month == kMonths[i]) r.month = static_cast<int>(i) + 1;
  }
  // Two digits cannot be negative, so the time needs upper bounds only. The day is held to 1..31
  // whatever the month.
  if (r.month == 0 || r.day < 1 || r.day > 31 || r.hour > 23 || r.minute > 59 || r.second > 59) return false;
  d = r;
  return true;
}

// A line feed is dropped wherever it stands, so CR LF ends one line just as a lone CR does.
std::vector<std::string> SplitTextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (char c : text) {
    if (c == '\r') {
      lines.push_back(line);
      line.clear();
    } else if (c != '\n') {
      line += c;
    }
  }
  // After a final CR the remainder is empty and adds no extra line.
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// SplitTextLines undoes this for lines that contain neither CR nor LF, empty ones included.
std::string JoinTextLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + '\r';
  return text;
}

}  // namespace interop

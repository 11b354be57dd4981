// FidoNet type 2+ mail packets (*.pkt) for the interop tests: what a tosser reads
// from its inbound and writes to its outbound.
//
// A packet is a 58-byte header, any number of packed messages, and a 16-bit zero
// that ends it. Every number is little-endian. The header carries the sending and
// receiving system; the original type 2 header had no room for zones and points,
// so type 2+ packets (a capability word with bit 0 set, mirrored byte-swapped in
// the "capability valid" copy) add them at the end. A point that sends may also
// put 0xFFFF in the origin net and its boss's net in the auxiliary net field;
// both are understood when reading.
//
// A packed message has a 14-byte fixed part (message type 2, the 2D addresses,
// attribute and cost), a 20-byte date field "DD Mon YY  HH:MM:SS", then to, from
// and subject as NUL-terminated texts of at most 36, 36 and 72 bytes with their
// NUL, and the NUL-terminated text. Zones and points of a netmail travel in its
// INTL, FMPT and TOPT kludge lines; an echomail's first line is "AREA:tag".
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "msgbase/common/address.h"

namespace interop {

// Header field offsets.
namespace pkthdr {
inline constexpr std::size_t kOrigNode = 0;
inline constexpr std::size_t kDestNode = 2;
inline constexpr std::size_t kYear = 4;
inline constexpr std::size_t kMonth = 6;  // 0 = January
inline constexpr std::size_t kDay = 8;
inline constexpr std::size_t kHour = 10;
inline constexpr std::size_t kMinute = 12;
inline constexpr std::size_t kSecond = 14;
inline constexpr std::size_t kBaud = 16;
inline constexpr std::size_t kPacketType = 18;  // always 2
inline constexpr std::size_t kOrigNet = 20;     // 0xFFFF: a point, net in kAuxNet
inline constexpr std::size_t kDestNet = 22;
inline constexpr std::size_t kProductCodeLow = 24;
inline constexpr std::size_t kRevisionMajor = 25;
inline constexpr std::size_t kPassword = 26;  // 8 bytes, NUL-padded, no NUL needed
inline constexpr std::size_t kPasswordSize = 8;
inline constexpr std::size_t kQmOrigZone = 34;
inline constexpr std::size_t kQmDestZone = 36;
inline constexpr std::size_t kAuxNet = 38;
inline constexpr std::size_t kCapValid = 40;  // kCapWord with its bytes swapped
inline constexpr std::size_t kProductCodeHigh = 42;
inline constexpr std::size_t kRevisionMinor = 43;
inline constexpr std::size_t kCapWord = 44;  // bit 0: type 2+
inline constexpr std::size_t kOrigZone = 46;
inline constexpr std::size_t kDestZone = 48;
inline constexpr std::size_t kOrigPoint = 50;
inline constexpr std::size_t kDestPoint = 52;
inline constexpr std::size_t kProductData = 54;  // 4 bytes
inline constexpr std::size_t kSize = 58;
}  // namespace pkthdr

// Packed message field offsets (fixed part) and the limits of its texts, NUL
// included.
namespace pktmsg {
inline constexpr std::size_t kMessageType = 0;  // always 2; 0 ends the packet
inline constexpr std::size_t kOrigNode = 2;
inline constexpr std::size_t kDestNode = 4;
inline constexpr std::size_t kOrigNet = 6;
inline constexpr std::size_t kDestNet = 8;
inline constexpr std::size_t kAttribute = 10;
inline constexpr std::size_t kCost = 12;
inline constexpr std::size_t kDateTime = 14;
inline constexpr std::size_t kDateTimeSize = 20;
inline constexpr std::size_t kFixedSize = 34;  // to-name starts here
inline constexpr std::size_t kToNameMax = 36;
inline constexpr std::size_t kFromNameMax = 36;
inline constexpr std::size_t kSubjectMax = 72;
}  // namespace pktmsg

// Message attribute bits as they travel in packets and *.MSG headers.
namespace attr {
inline constexpr std::uint16_t kPrivate = 0x0001;
inline constexpr std::uint16_t kCrash = 0x0002;
inline constexpr std::uint16_t kReceived = 0x0004;
inline constexpr std::uint16_t kSent = 0x0008;
inline constexpr std::uint16_t kFileAttach = 0x0010;
inline constexpr std::uint16_t kInTransit = 0x0020;
inline constexpr std::uint16_t kOrphan = 0x0040;
inline constexpr std::uint16_t kKillSent = 0x0080;
inline constexpr std::uint16_t kLocal = 0x0100;
inline constexpr std::uint16_t kHold = 0x0200;
inline constexpr std::uint16_t kFileRequest = 0x0800;
inline constexpr std::uint16_t kReceiptRequest = 0x1000;
inline constexpr std::uint16_t kIsReceipt = 0x2000;
inline constexpr std::uint16_t kAuditRequest = 0x4000;
}  // namespace attr

struct PacketHeader {
  msgbase::MessageAddress orig;
  msgbase::MessageAddress dest;
  std::uint16_t year = 2024;
  std::uint16_t month = 0;  // 0 = January, as stored
  std::uint16_t day = 1;
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  std::uint16_t second = 0;
  std::uint16_t baud = 0;
  std::string password;  // at most 8 characters
  std::uint8_t productCodeLow = 0xFE;
  std::uint8_t productCodeHigh = 0;
  std::uint8_t revisionMajor = 0;
  std::uint8_t revisionMinor = 1;
  std::uint32_t productData = 0;
  // Reading only: the capability word said type 2+ (zones and points in the
  // trailing fields); false for a plain type 2 header.
  bool typeTwoPlus = true;
  // Reading only: the origin net was 0xFFFF and came from the auxiliary net.
  bool origNetFromAux = false;
};

struct PackedMessage {
  std::uint16_t origNode = 0;
  std::uint16_t destNode = 0;
  std::uint16_t origNet = 0;
  std::uint16_t destNet = 0;
  std::uint16_t attribute = 0;
  std::uint16_t cost = 0;
  std::string dateTime;  // "DD Mon YY  HH:MM:SS", 19 characters
  std::string toName;    // at most 35 characters
  std::string fromName;  // at most 35 characters
  std::string subject;   // at most 71 characters
  std::string text;      // lines ending in CR; no NUL
};

struct Packet {
  PacketHeader header;
  std::vector<PackedMessage> messages;
};

// The packet's bytes. Throws std::invalid_argument for a field that does not fit
// (a name, subject, date or password too long, a NUL inside a text) rather than
// cutting it silently: a test must send exactly what it compares against.
std::string WritePacket(const Packet& packet);

// Parses a whole packet. Every length is checked against the data: a header
// shorter than 58 bytes, a message cut anywhere, a text without its NUL within
// its limit, a message type other than 2, a missing terminator or bytes after it
// give false with `error` telling what and where. `packet` is complete only on
// true.
bool ReadPacket(const std::string& bytes, Packet& packet, std::string& error);

// --- Dates -----------------------------------------------------------------

struct FidoDate {
  int day = 0, month = 0, year = 0;  // month 1..12, year two digits as written
  int hour = 0, minute = 0, second = 0;
  bool operator==(const FidoDate&) const = default;
};

// "15 Feb 24  13:45:30".
std::string FormatFidoDate(const FidoDate& date);
// Parses "DD Mon YY  HH:MM:SS"; false for anything else (no lenience: the tests
// check what a peer wrote).
bool ParseFidoDate(const std::string& text, FidoDate& date);

// --- Message text ------------------------------------------------------------

// The lines of a message text: split at CR, line feeds dropped, a last line
// without CR kept when it is not empty.
std::vector<std::string> SplitTextLines(const std::string& text);
// Joins lines, each ended with CR.
std::string JoinTextLines(const std::vector<std::string>& lines);

}  // namespace interop

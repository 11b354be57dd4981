// A block of bytes read from another program's setup file, with little-endian
// reads that never look past the block: a field the file does not hold reads
// as 0 or as an empty text. Where an offset comes from the file itself (an
// address index, an origin number) the caller checks Holds() first and
// reports the fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace convert {

// A FidoNet address as the setup files store it: zone, net, node and point,
// four unsigned 16-bit words; point 0 means none.
struct FidoAddress {
  std::uint16_t zone = 0;
  std::uint16_t net = 0;
  std::uint16_t node = 0;
  std::uint16_t point = 0;
};
inline constexpr std::size_t kAddressSize = 8;

class SetupBlock {
 public:
  SetupBlock() = default;
  explicit SetupBlock(std::string bytes) : bytes_(std::move(bytes)) {}

  std::size_t Size() const { return bytes_.size(); }
  bool Holds(std::size_t offset, std::size_t width) const {
    return offset <= bytes_.size() && width <= bytes_.size() - offset;
  }

  std::uint8_t Byte(std::size_t offset) const;
  std::uint16_t Word(std::size_t offset) const;
  std::uint32_t Long(std::size_t offset) const;
  // A NUL-terminated text in a field of `width` bytes: up to its first NUL, and
  // never past the field (a full field without NUL is taken whole).
  std::string Text(std::size_t offset, std::size_t width) const;
  FidoAddress Address(std::size_t offset) const;

 private:
  std::string bytes_;
};

// The Aka of an area record: zone:net/node, with ".point" when `withPoint` and
// the point is not 0. Nothing when the address cannot be one: zone 0 (an unused
// slot of the setup's address table) or a text longer than the 20 characters
// an Aka holds (cut, it would name another node).
std::optional<std::string> AkaText(const FidoAddress& address, bool withPoint = true);

// Why `address` is not the Aka of `user` ("Area FIDO.TALK"), for the failure
// that ends the conversion rather than write an area no message can be sent from.
std::string NotAnAkaText(const std::string& user, const FidoAddress& address);

// Text from a DOS program's file (code page 437) as UTF-8, for the progress window.
std::string DisplayText(std::string_view dosText);

}  // namespace convert

/*
 * Decodes fields out of a block of setup bytes and turns the addresses found there into text for
 * area records and messages. The wider reads are built from the narrower ones, each after its own
 * Holds check, so a field that is only partly there gives 0 or nothing instead of a half value.
 */
#include "convert/core/setup_block.h"

#include "msgbase/common/address.h"
#include "shared/area_record.h"
#include "shared/charset.h"

namespace convert {

std::uint8_t SetupBlock::Byte(std::size_t offset) const {
  return Holds(offset, 1) ? static_cast<std::uint8_t>(bytes_[offset]) : 0;
}

std::uint16_t SetupBlock::Word(std::size_t offset) const {
  if (!Holds(offset, 2)) return 0;
  // The low byte comes first: the bytes 34 12 (hex) give 0x1234, whatever the byte order of the
  // machine.
  return static_cast<std::uint16_t>(Byte(offset) | (Byte(offset + 1) << 8));
}

std::uint32_t SetupBlock::Long(std::size_t offset) const {
  if (!Holds(offset, 4)) return 0;
  return static_cast<std::uint32_t>(Word(offset)) | (static_cast<std::uint32_t>(Word(offset + 2)) << 16);
}

std::string SetupBlock::Text(std::size_t offset, std::size_t width) const {
  if (!Holds(offset, width)) return {};
  const std::string_view field(bytes_.data() + offset, width);
  return std::string(field.substr(0, field.find('\0')));
}

FidoAddress SetupBlock::Address(std::size_t offset) const {
  if (!Holds(offset, kAddressSize)) return {};
  return FidoAddress{Word(offset), Word(offset + 2), Word(offset + 4), Word(offset + 6)};
}

std::optional<std::string> AkaText(const FidoAddress& address, bool withPoint) {
  if (address.zone == 0) return std::nullopt;
  const msgbase::MessageAddress aka{address.zone, address.net, address.node, withPoint ? address.point : std::uint16_t{0}};
  std::string text = msgbase::AddressToText(aka);
  // Four five-digit numbers make 23 characters and are refused; without the point the same address
  // has 17 and fits.
  if (text.size() > areas::field::kAkaMaxLength) return std::nullopt;
  return text;
}

std::string NotAnAkaText(const std::string& user, const FidoAddress& address) {
  const std::string text = msgbase::AddressToText({address.zone, address.net, address.node, address.point});
  // Tests in the same order as AkaText, so the reason named is the one that made it refuse.
  if (address.zone == 0) return user + " uses address " + text + ", which has no zone: an unused address of the setup?";
  return user + " uses address " + text + ", longer than the " + std::to_string(areas::field::kAkaMaxLength) +
         " characters an area's Aka holds";
}

std::string DisplayText(std::string_view dosText) { return charset::DecodeToUtf8(dosText, charset::kFallbackCharset); }

}  // namespace convert

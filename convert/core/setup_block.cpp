/*
 * Builds numbers, texts and addresses from single bytes of the block. Each read checks its full
 * width before touching a byte, so a field that lies only partly inside gives 0 or an empty value,
 * not half a number. The wider reads are put together from the narrower ones.
 */
#include "convert/core/setup_block.h"

#include "shared/area_record.h"
#include "shared/charset.h"

namespace convert {

std::uint8_t SetupBlock::Byte(std::size_t offset) const {
  return Holds(offset, 1) ? static_cast<std::uint8_t>(bytes_[offset]) : 0;
}

std::uint16_t SetupBlock::Word(std::size_t offset) const {
  if (!Holds(offset, 2)) return 0;
  // The low byte comes first: the bytes 34 12 (hex) read as 0x1234.
  return static_cast<std::uint16_t>(Byte(offset) | (Byte(offset + 1) << 8));
}

std::uint32_t SetupBlock::Long(std::size_t offset) const {
  if (!Holds(offset, 4)) return 0;
  return static_cast<std::uint32_t>(Word(offset)) | (static_cast<std::uint32_t>(Word(offset + 2)) << 16);
}

std::string SetupBlock::Text(std::size_t offset, std::size_t width) const {
  if (!Holds(offset, width)) return {};
  const std::string_view field(bytes_.data() + offset, width);
  // Without a NUL, find() returns npos and substr() takes the whole field.
  return std::string(field.substr(0, field.find('\0')));
}

FidoAddress SetupBlock::Address(std::size_t offset) const {
  if (!Holds(offset, kAddressSize)) return {};
  return FidoAddress{Word(offset), Word(offset + 2), Word(offset + 4), Word(offset + 6)};
}

std::string AddressText(const FidoAddress& address, bool withPoint) {
  std::string text = std::to_string(address.zone) + ":" + std::to_string(address.net) + "/" +
                     std::to_string(address.node);
  if (withPoint && address.point != 0) text += "." + std::to_string(address.point);
  return text.substr(0, areas::field::kAkaMaxLength);
}

std::string DisplayText(std::string_view dosText) { return charset::DecodeToUtf8(dosText, charset::kFallbackCharset); }

}  // namespace convert

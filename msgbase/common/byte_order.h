// Little-endian fields of the message base files, read and written explicitly:
// never a raw struct image, so a record means the same on every compiler and
// every byte of it is accounted for.
//
// A ByteReader or ByteWriter stands on a run of bytes whose length it knows
// (a record, a block read from a file, a whole small file). A field is read or
// written only when it lies whole inside that run. A field that does not is a
// short access: the reader answers 0 (an empty text) for it, the writer leaves
// the bytes alone, and both remember it. So a decoder reads its fields one
// after the other and asks Short() once at the end, and no offset or length
// taken from a damaged file can make either of them touch a byte past the run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "msgbase/common/address.h"

namespace msgbase {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::uint8_t U8(std::size_t offset) { return Fits(offset, 1) ? bytes_[offset] : 0; }

  std::uint16_t U16(std::size_t offset) {
    if (!Fits(offset, 2)) return 0;
    const std::uint8_t* p = bytes_.data() + offset;
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
  }

  std::uint32_t U32(std::size_t offset) {
    if (!Fits(offset, 4)) return 0;
    const std::uint8_t* p = bytes_.data() + offset;
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  }

  // A NUL-terminated text in a field of `size` bytes: the bytes up to the first
  // NUL, never more than `size`. Bytes behind the NUL may be garbage (some
  // writers leave them uninitialised) and are not looked at.
  std::string ZeroText(std::size_t offset, std::size_t size) {
    if (!Fits(offset, size)) return {};
    const auto* begin = reinterpret_cast<const char*>(bytes_.data() + offset);
    const void* nul = std::memchr(begin, 0, size);
    return std::string(begin, nul ? static_cast<const char*>(nul) : begin + size);
  }

  // A length-prefixed text of at most `maxLength` characters (Pascal
  // string[maxLength], a field of 1 + maxLength bytes): the length byte is
  // honoured but never trusted past the field.
  std::string LengthText(std::size_t offset, std::size_t maxLength) {
    if (!Fits(offset, 1) || !Fits(offset + 1, maxLength)) return {};
    const std::uint8_t* p = bytes_.data() + offset;
    const std::size_t length = p[0] < maxLength ? p[0] : maxLength;
    return std::string(reinterpret_cast<const char*>(p + 1), length);
  }

  // An address as four words zone, net, node, point (Squish and Ezycom headers).
  MessageAddress Address(std::size_t offset) {
    return MessageAddress{U16(offset), U16(offset + 2), U16(offset + 4), U16(offset + 6)};
  }

  // `count` bytes from `offset`, or none.
  std::span<const std::uint8_t> Bytes(std::size_t offset, std::size_t count) {
    if (!Fits(offset, count)) return {};
    return bytes_.subspan(offset, count);
  }

  // Whether a field of `count` bytes at `offset` lies inside, without reading
  // it (and without counting as a short access).
  bool Has(std::size_t offset, std::size_t count) const {
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
  }
  std::size_t Size() const { return bytes_.size(); }
  // True once any field was asked for that did not lie whole inside.
  bool Short() const { return short_; }

 private:
  bool Fits(std::size_t offset, std::size_t count) {
    if (Has(offset, count)) return true;
    short_ = true;
    return false;
  }

  std::span<const std::uint8_t> bytes_;
  bool short_ = false;
};

class ByteWriter {
 public:
  explicit ByteWriter(std::span<std::uint8_t> bytes) : bytes_(bytes) {}

  void U8(std::size_t offset, std::uint8_t value) {
    if (Fits(offset, 1)) bytes_[offset] = value;
  }

  void U16(std::size_t offset, std::uint16_t value) {
    if (!Fits(offset, 2)) return;
    std::uint8_t* p = bytes_.data() + offset;
    p[0] = static_cast<std::uint8_t>(value & 0xFF);
    p[1] = static_cast<std::uint8_t>(value >> 8);
  }

  void U32(std::size_t offset, std::uint32_t value) {
    if (!Fits(offset, 4)) return;
    std::uint8_t* p = bytes_.data() + offset;
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
  }

  // At most `maxLength` characters of `text` and a NUL, into a field of
  // maxLength + 1 bytes. Bytes behind the NUL are left as they are: a caller
  // that wants zeros there clears the field first.
  void ZeroText(std::size_t offset, std::size_t maxLength, const std::string& text) {
    if (!Fits(offset, maxLength) || !Fits(offset + maxLength, 1)) return;
    const std::size_t length = text.size() < maxLength ? text.size() : maxLength;
    std::memcpy(bytes_.data() + offset, text.data(), length);
    bytes_[offset + length] = 0;
  }

  // The length byte and the characters of a string[maxLength] (a field of
  // 1 + maxLength bytes). Bytes behind the text are left as they were, since
  // some writers keep private data there.
  void LengthText(std::size_t offset, std::size_t maxLength, const std::string& text) {
    // The length byte holds at most 255.
    if (maxLength > 255 || !Fits(offset, maxLength + 1)) {
      short_ = true;
      return;
    }
    const std::size_t length = text.size() < maxLength ? text.size() : maxLength;
    bytes_[offset] = static_cast<std::uint8_t>(length);
    std::memcpy(bytes_.data() + offset + 1, text.data(), length);
  }

  void Address(std::size_t offset, const MessageAddress& address) {
    U16(offset, address.zone);
    U16(offset + 2, address.net);
    U16(offset + 4, address.node);
    U16(offset + 6, address.point);
  }

  // `bytes` copied to `offset`.
  void Bytes(std::size_t offset, std::span<const std::uint8_t> bytes) {
    if (Fits(offset, bytes.size()) && !bytes.empty()) std::memcpy(bytes_.data() + offset, bytes.data(), bytes.size());
  }

  std::size_t Size() const { return bytes_.size(); }
  // True once any field was to be written that did not lie whole inside.
  bool Short() const { return short_; }

 private:
  bool Fits(std::size_t offset, std::size_t count) {
    if (offset <= bytes_.size() && count <= bytes_.size() - offset) return true;
    short_ = true;
    return false;
  }

  std::span<std::uint8_t> bytes_;
  bool short_ = false;
};

// The bytes of a text, for a reader or writer over a std::string buffer.
inline std::span<const std::uint8_t> AsBytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace msgbase

// Little-endian fields of the message base files, read and written explicitly:
// never a raw struct image, so a record means the same on every compiler and
// every byte of it is accounted for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace msgbase {

inline std::uint16_t GetU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

inline std::uint32_t GetU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline void PutU16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v & 0xFF);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void PutU32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF);
}

// A NUL-terminated text in a field of `size` bytes: the bytes up to the first NUL,
// never more than `size`.
inline std::string GetZeroText(const std::uint8_t* p, std::size_t size) {
  const auto* begin = reinterpret_cast<const char*>(p);
  const void* nul = std::memchr(begin, 0, size);
  return std::string(begin, nul ? static_cast<const char*>(nul) : begin + size);
}

// Writes at most `maxLength` characters of `text` and a NUL into a zero-filled
// field of at least maxLength + 1 bytes.
inline void PutZeroText(std::uint8_t* p, std::size_t maxLength, const std::string& text) {
  const std::size_t length = text.size() < maxLength ? text.size() : maxLength;
  std::memcpy(p, text.data(), length);
  p[length] = 0;
}

// A length-prefixed text of at most `maxLength` characters (Pascal string[n]):
// the length byte is honoured but never trusted past the field.
inline std::string GetLengthText(const std::uint8_t* p, std::size_t maxLength) {
  const std::size_t length = p[0] < maxLength ? p[0] : maxLength;
  return std::string(reinterpret_cast<const char*>(p + 1), length);
}

// Sets the length byte and the characters; bytes behind the text are left as
// they were, since some writers keep private data there.
inline void PutLengthText(std::uint8_t* p, std::size_t maxLength, const std::string& text) {
  const std::size_t length = text.size() < maxLength ? text.size() : maxLength;
  p[0] = static_cast<std::uint8_t>(length);
  std::memcpy(p + 1, text.data(), length);
}

}  // namespace msgbase

// A message as a reader gets it back, for the damage tables of the JAM, Ezycom
// and *.MSG tests: stored through the MessageBase interface, read back through
// it, compared byte for byte (names, subject, every character of the text).
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "msgbase/message_base.h"

namespace storedtest {

struct Stored {
  msgbase::MessageNumber number = 0;
  std::string from, to, subject, text;
  bool operator==(const Stored&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Stored& m) {
  return out << "#" << m.number << " " << m.from << " -> " << m.to << " \"" << m.subject << "\" (" << m.text.size()
             << " text bytes)";
}

// Message `number` of an open base as a reader reads it; nothing when it is not
// there or does not read whole.
inline std::optional<Stored> ReadBack(msgbase::MessageBase& base, msgbase::MessageNumber number) {
  base.SeekFirst(number);
  if (!base.SeekFound() || base.GetMessageNumber() != number) return std::nullopt;
  base.ReadHeader();
  if (base.LastStatus() != 0) return std::nullopt;
  Stored m;
  m.number = number;
  m.from = base.GetFromName();
  m.to = base.GetToName();
  m.subject = base.GetSubject();
  base.StartText();
  while (!base.EndOfText() && base.LastStatus() == 0 && m.text.size() < (1u << 24)) m.text += base.GetChar();
  if (base.LastStatus() != 0) return std::nullopt;
  return m;
}

// Stores one message whose names, subject and text carry `tag` (a text of
// `length` characters when given); the stored message as the base numbered it,
// or nothing when the store failed.
inline std::optional<Stored> StoreOne(msgbase::MessageBase& base, const std::string& tag, std::size_t length = 0) {
  base.StartNewMessage();
  base.SetFromName("From " + tag);
  base.SetToName("To " + tag);
  base.SetSubject("Subject " + tag);
  base.SetMailKind(msgbase::kMailEcho);
  std::string body = "Text of " + tag;
  while (body.size() < length) body += " and more of " + tag;
  base.PutLine(body);
  base.PutLine("second line of " + tag);
  if (base.WriteMessage() != 0) return std::nullopt;
  Stored m;
  m.number = base.GetMessageNumber();
  return m;
}

// A store into a repaired base works: the message stored reads back with its
// subject, and the base counts `countAfter` messages.
inline void ExpectAStoreReadsBack(msgbase::MessageBase& base, std::uint32_t countAfter) {
  const std::optional<Stored> stored = StoreOne(base, "after repair");
  ASSERT_TRUE(stored.has_value());
  const std::optional<Stored> back = ReadBack(base, stored->number);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->subject, "Subject after repair");
  EXPECT_EQ(base.CountMessages(), countAfter);
}

// The name of a damage table's row for gtest: its place and its words, every
// character that is not a letter or digit made '_'.
template <typename Variant>
std::string VariantName(const ::testing::TestParamInfo<Variant>& info) {
  std::string name = std::to_string(info.index) + "_";
  for (const char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

}  // namespace storedtest

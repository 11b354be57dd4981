// The JAM CRC and the record codecs against bytes spelled out by hand.
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <vector>

#include "msgbase/jam/jam_layout.h"
#include "msgbase/jam/jam_subfields.h"
#include "tests/msgbase/jam/jam_bytes.h"

namespace jamtest {
namespace {

namespace jd = msgbase::jam_detail;
using jd::JamCrc;

std::span<const std::uint8_t> U8(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

TEST(JamCrc, KnownValues) {
  struct Case {
    const char* text;
    std::uint32_t crc;
  };
  const Case cases[] = {
      {"", 0xFFFFFFFF},          // nothing hashed: the seed, never inverted
      {"All", 0xC4E78E22},       // the value every JAM program stores for "All"
      {"ALL", 0xC4E78E22},       // A-Z are lowered first
      {"all", 0xC4E78E22},
      {"Piet Puk", 0x002392DB},
      {"2:280/1 12345678", 0x22D995C0},
  };
  for (const Case& c : cases) EXPECT_EQ(JamCrc(c.text), c.crc) << c.text;
  // Only A-Z are lowered: bytes of the code page stay as they are.
  EXPECT_NE(JamCrc("\x8E"), JamCrc("\x84"));
}

TEST(JamLayout, BaseHeaderKeepsItsReservedBytes) {
  std::string bytes = BaseHeader(100, 7, 3, 0x12345678, 5, 0x42);
  bytes[500] = '\x5A';
  jd::BaseHeader h = jd::DecodeBaseHeader(U8(bytes)).value();
  EXPECT_TRUE(h.signatureOk);
  EXPECT_EQ(h.dateCreated, 100u);
  EXPECT_EQ(h.modCounter, 7u);
  EXPECT_EQ(h.activeMsgs, 3u);
  EXPECT_EQ(h.passwordCrc, 0x12345678u);
  EXPECT_EQ(h.baseMsgNum, 5u);
  h.activeMsgs = 4;
  const auto out = jd::EncodeBaseHeader(h);
  std::string expected = bytes;
  expected[12] = 4;
  EXPECT_EQ(std::string(out.begin(), out.end()), expected);
}

TEST(JamLayout, FixedHeaderFieldsSitAtTheirOffsets) {
  Header h;
  h.timesRead = 1;
  h.msgIdCrc = 2;
  h.replyCrc = 3;
  h.replyTo = 4;
  h.reply1st = 5;
  h.replyNext = 6;
  h.dateWritten = 7;
  h.dateReceived = 8;
  h.dateProcessed = 9;
  h.number = 10;
  h.attribute = 11;
  h.attribute2 = 12;
  h.textOffset = 13;
  h.textLength = 14;
  h.passwordCrc = 15;
  h.cost = 16;
  h.subfieldLenOverride = 17;
  const std::string bytes = MessageHeader(h);
  ASSERT_EQ(bytes.size(), jd::kFixedHeaderSize);
  const jd::FixedHeader f = jd::DecodeFixedHeader(U8(bytes)).value();
  EXPECT_TRUE(f.signatureOk);
  EXPECT_EQ(f.revision, 1);
  const std::uint32_t got[] = {f.subfieldLen, f.timesRead,     f.msgIdCrc,      f.replyCrc,   f.replyTo,
                               f.reply1st,    f.replyNext,     f.dateWritten,   f.dateReceived, f.dateProcessed,
                               f.messageNumber, f.attribute,   f.attribute2,    f.textOffset, f.textLength,
                               f.passwordCrc, f.cost};
  const std::uint32_t want[] = {17, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  EXPECT_TRUE(std::equal(std::begin(got), std::end(got), std::begin(want)));
  const auto out = jd::EncodeFixedHeader(f);
  EXPECT_EQ(std::string(out.begin(), out.end()), bytes);
}

// A seek asks only whether a header is signed and marked deleted; the answer
// is the one the whole decode gives, a header cut short being none.
TEST(JamLayout, TheDeletedMarkAsTheWholeDecodeReadsIt) {
  for (const std::uint32_t attribute : {0u, jd::attr::kDeleted, jd::attr::kDeleted | jd::attr::kLocal, 0x7FFFFFFFu}) {
    Header h;
    h.attribute = attribute;
    std::string bytes = MessageHeader(h);
    for (const bool signedHeader : {true, false}) {
      if (!signedHeader) bytes[2] = 'X';
      const std::optional<jd::FixedHeader> whole = jd::DecodeFixedHeader(U8(bytes));
      const bool deleted = whole && whole->signatureOk && (whole->attribute & jd::attr::kDeleted) != 0;
      EXPECT_EQ(jd::FixedHeaderMarksDeleted(U8(bytes)), deleted) << attribute << " signed " << signedHeader;
      EXPECT_EQ(deleted, signedHeader && (attribute & jd::attr::kDeleted) != 0);
      EXPECT_FALSE(jd::FixedHeaderMarksDeleted(U8(bytes.substr(0, jd::kFixedHeaderSize - 1))));
    }
  }
}

TEST(JamLayout, IndexAndLastReadRecords) {
  const std::string index = IndexRecord(0xC4E78E22, 1024);
  EXPECT_EQ(jd::DecodeIndexRecord(U8(index)), (jd::IndexRecord{0xC4E78E22, 1024}));
  const auto encoded = jd::EncodeIndexRecord({0xC4E78E22, 1024});
  EXPECT_EQ(std::string(encoded.begin(), encoded.end()), index);

  struct Case {
    jd::IndexRecord record;
    bool deleted;
  };
  const Case cases[] = {
      {{0xC4E78E22, 1024}, false},
      {{0xFFFFFFFF, 1024}, false},       // an empty receiver name, or a deletion: the header tells
      {{0xFFFFFFFF, 0xFFFFFFFF}, true},  // both cleared
      {{0x12345678, 0x80000000}, true},  // a negative header offset
  };
  for (const Case& c : cases) EXPECT_EQ(jd::IndexRecordPointsNowhere(c.record), c.deleted) << c.record.hdrOffset;

  const std::string lastRead = Bytes().U32(1).U32(2).U32(3).U32(4).b;
  EXPECT_EQ(jd::DecodeLastReadRecord(U8(lastRead)), (jd::LastReadRecord{1, 2, 3, 4}));
  const auto lr = jd::EncodeLastReadRecord({1, 2, 3, 4});
  EXPECT_EQ(std::string(lr.begin(), lr.end()), lastRead);
}

// Every record cut short decodes to nothing, read from a buffer of exactly the
// bytes that are there (so that the address sanitizer sees any read past it);
// so does a record that lies partly behind the end of a larger buffer.
TEST(JamLayout, EveryRecordCutShortDecodesToNothing) {
  Header h;
  h.number = 10;
  struct Case {
    const char* name;
    std::string bytes;
    std::function<bool(std::span<const std::uint8_t>, std::size_t)> decodes;
  };
  const std::vector<Case> cases = {
      {"base header", BaseHeader(100, 7, 3, 0x12345678, 5, 0x42),
       [](auto bytes, std::size_t at) { return jd::DecodeBaseHeader(bytes, at).has_value(); }},
      {"message header", MessageHeader(h),
       [](auto bytes, std::size_t at) { return jd::DecodeFixedHeader(bytes, at).has_value(); }},
      {"index record", IndexRecord(0xC4E78E22, 1024),
       [](auto bytes, std::size_t at) { return jd::DecodeIndexRecord(bytes, at).has_value(); }},
      {"last-read record", Bytes().U32(1).U32(2).U32(3).U32(4).b,
       [](auto bytes, std::size_t at) { return jd::DecodeLastReadRecord(bytes, at).has_value(); }},
  };
  for (const Case& c : cases) {
    for (std::size_t length = 0; length < c.bytes.size(); ++length) {
      const std::vector<std::uint8_t> cut(c.bytes.begin(), c.bytes.begin() + static_cast<std::ptrdiff_t>(length));
      EXPECT_FALSE(c.decodes(cut, 0)) << c.name << " cut at " << length;
    }
    const std::vector<std::uint8_t> two(2 * c.bytes.size(), 0);
    EXPECT_TRUE(c.decodes(two, c.bytes.size())) << c.name;
    EXPECT_FALSE(c.decodes(two, c.bytes.size() + 1)) << c.name << " one byte behind";
    EXPECT_FALSE(c.decodes(two, SIZE_MAX - 2)) << c.name << " far behind";
  }
  // Subfields whose lengths run past the subfield area: what lies inside is
  // read, the rest is dropped and the header says it is not whole.
  const std::string whole = Subfield(jd::sub_id::kSenderName, "Jan") + Subfield(jd::sub_id::kSubject, "Hello");
  for (std::size_t length = 0; length < whole.size(); ++length) {
    const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    const jd::DecodedTexts texts = jd::DecodeSubfields(cut, 0);
    EXPECT_EQ(texts.complete, length == 0 || length == 11) << "cut at " << length;  // between subfields
    EXPECT_EQ(texts.fromName, length >= 11 ? "Jan" : "") << "cut at " << length;
    EXPECT_EQ(texts.subject, "") << "cut at " << length;
  }
}

bool SameTexts(const jd::DecodedTexts& a, const jd::DecodedTexts& b) {
  return a.fromName == b.fromName && a.toName == b.toName && a.subject == b.subject && a.orig == b.orig &&
         a.dest == b.dest && a.kludgeText == b.kludgeText && a.trailerText == b.trailerText &&
         a.isReceipt == b.isReceipt && a.complete == b.complete;
}

// A walk decodes every header into the same texts: each decode gives what a
// fresh one gives, whatever the header before it held.
TEST(JamSubfields, DecodingIntoUsedTextsGivesWhatAFreshDecodeGives) {
  using namespace jd::sub_id;
  const std::uint32_t attach = jd::attr::kFileAttach | jd::attr::kHold;
  const struct {
    std::string subfields;
    std::uint32_t attribute;
  } headers[] = {
      {Subfield(kOrigAddress, "2:280/1") + Subfield(kDestAddress, "2:280/2.3") + Subfield(kSenderName, "Jan") +
           Subfield(kReceiverName, "Piet") + Subfield(kSubject, "ignored") + Subfield(kEnclosedFile, "A.ZIP") +
           Subfield(kEnclosedFile, "B.ZIP") + Subfield(kMsgId, "2:280/1 1") + Subfield(kFlags, "IRR") +
           Subfield(kFtsKludge, "PATH: 280/9") + Subfield(kSeenBy, "280/1") + Subfield(kTrace, "2:280/1 x") +
           Subfield(kPath, "280/1") + Subfield(kFtsKludge, "SEEN-BY: 280/2") + Subfield(4711, "odd"),
       attach},
      {Subfield(kSubject, "plain"), 0},
      {"", 0},
      {Subfield(kSenderName, "Cut") + Subfield(kSubject, "Hello").substr(0, 9), 0},
      {Subfield(kEnclosedFile, "") + Subfield(kEnclosedFile, "C.ZIP") + Subfield(kSubject, "kept"), attach},
  };
  jd::DecodedTexts used;
  for (int round = 0; round < 2; ++round) {
    for (const auto& h : headers) {
      const jd::DecodedTexts fresh = jd::DecodeSubfields(U8(h.subfields), h.attribute);
      jd::DecodeSubfieldsInto(U8(h.subfields), h.attribute, used);
      EXPECT_TRUE(SameTexts(used, fresh)) << "subject " << fresh.subject;
    }
  }
  // The rich header reads as a reader expects it: file names for the subject,
  // kludges in stored order, the trailer as SEEN-BY, PATH, Via.
  const jd::DecodedTexts rich = jd::DecodeSubfields(U8(headers[0].subfields), attach);
  EXPECT_EQ(rich.subject, "A.ZIP B.ZIP");
  EXPECT_EQ(rich.kludgeText, "\x01MSGID: 2:280/1 1\r\x01" "FLAGS IRR\r\x01JAM-SUBFIELD 4711: odd\r\x01" "FLAGS HLD\r");
  EXPECT_EQ(rich.trailerText, "SEEN-BY: 280/1\rSEEN-BY: 280/2\r\x01PATH: 280/9\r\x01PATH: 280/1\r\x01Via 2:280/1 x\r");
  EXPECT_TRUE(rich.isReceipt);
  EXPECT_EQ(jd::DecodeSubfields(U8(headers[4].subfields), attach).subject, "C.ZIP");
}

TEST(JamSubfields, KludgeLinesBecomeSubfields) {
  struct Case {
    std::string line;
    std::optional<jd::Subfield> expected;
  };
  const Case cases[] = {
      {"\x01MSGID: 2:280/1.7 1a2b3c4d", jd::Subfield{4, "2:280/1.7 1a2b3c4d"}},
      {"\x01REPLY: 2:280/2 00000001", jd::Subfield{5, "2:280/2 00000001"}},
      {"\x01PID: Wrenmoor 0.1", jd::Subfield{7, "Wrenmoor 0.1"}},
      {"\x01PID: " + std::string(60, 'p'), jd::Subfield{7, std::string(40, 'p')}},
      {"\x01PATH: 280/1 2", jd::Subfield{2002, "280/1 2"}},
      {"\x01INTL 2:280/1 2:280/2", std::nullopt},
      {"\x01" "FMPT 1", std::nullopt},
      {"\x01TOPT 3", std::nullopt},
      {"\x01" "FLAGS DIR", jd::Subfield{2000, "FLAGS DIR"}},
      // Kludges that merely begin like a known one are kludges of their own.
      {"\x01REPLYADDR user@example.org", jd::Subfield{2000, "REPLYADDR user@example.org"}},
      {"\x01REPLYTO 2:280/1 UUCP", jd::Subfield{2000, "REPLYTO 2:280/1 UUCP"}},
      {"\x01" "CHRS: CP437 2 ", jd::Subfield{2000, "CHRS: CP437 2"}},
      {"\x01", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(jd::KludgeLineToSubfield(c.line), c.expected) << c.line.substr(1);
}

}  // namespace
}  // namespace jamtest

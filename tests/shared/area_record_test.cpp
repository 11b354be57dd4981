// The 405-byte area record: every field at its offset, texts cut to their fields.
#include <gtest/gtest.h>

#include <cstring>

#include "shared/area_record.h"
#include "tests/shared/area_fixture.h"

namespace {

using areas::AreaRecord;
using areas::AreaRecordBytes;

TEST(AreaRecord, FieldsLieAtTheirOffsets) {
  AreaRecord r;
  r.BoardName = "FIDO";
  r.Path = "C:\\JAM\\";
  r.AreaName = "R20.LINUX";
  r.Description = "Linux";
  r.OriginLine = "Moor";
  r.MailType = areas::kNetmail;
  r.Aka = "2:280/1.7";
  r.MsgbaseStyle = areas::kStyleJam;
  const AreaRecordBytes b = areas::EncodeAreaRecord(r);

  // Starts all zero, so comparing whole arrays also proves that the unused tail of each field and
  // byte 404 are written as zeros.
  AreaRecordBytes expected{};
  std::memcpy(&expected[0], "FIDO", 4);
  std::memcpy(&expected[81], "C:\\JAM\\", 7);
  std::memcpy(&expected[162], "R20.LINUX", 9);
  std::memcpy(&expected[218], "Linux", 5);
  std::memcpy(&expected[299], "Moor", 4);
  // The mail type takes two bytes, low byte first: 3 is stored as 03 00.
  expected[380] = 3;
  expected[381] = 0;
  // Aka carries a length byte instead of relying on a NUL: 9 for "2:280/1.7", with its text from
  // 383 up to the style byte at 403.
  expected[382] = 9;
  std::memcpy(&expected[383], "2:280/1.7", 9);
  expected[403] = 5;
  EXPECT_EQ(b, expected);
  EXPECT_EQ(areas::DecodeAreaRecord(b.data()), r);
}

TEST(AreaRecord, TextsAreCutToTheirFields) {
  AreaRecord r;
  // The field spans offsets 0 to 80, so 80 characters and a NUL fit; AreaName, at 162 to 217,
  // keeps 55.
  r.BoardName = std::string(100, 'b');
  r.AreaName = std::string(70, 'a');
  r.Aka = "2:280/1234.5678901234567";  // 24 characters
  // A negative type must come back with its sign, so the two bytes are read as a signed number.
  r.MailType = -2;
  const AreaRecordBytes b = areas::EncodeAreaRecord(r);
  const AreaRecord back = areas::DecodeAreaRecord(b.data());
  EXPECT_EQ(back.BoardName, std::string(80, 'b'));
  EXPECT_EQ(b[80], 0);  // the NUL stays inside the field
  EXPECT_EQ(back.AreaName, std::string(55, 'a'));
  EXPECT_EQ(back.Aka, "2:280/1234.567890123");
  EXPECT_EQ(back.MailType, -2);
  EXPECT_EQ(b[404], 0);
}

TEST(AreaRecord, DecodingNeverReadsPastAField) {
  AreaRecordBytes b{};
  std::memset(b.data(), 'x', b.size());  // no NUL anywhere
  // Taken at its word, 200 would run from 383 to 582, beyond the 405 bytes; decoding caps it at
  // 20.
  b[382] = 200;                          // Aka length byte past its field
  const AreaRecord r = areas::DecodeAreaRecord(b.data());
  EXPECT_EQ(r.BoardName, std::string(80, 'x'));
  EXPECT_EQ(r.AreaName, std::string(55, 'x'));
  EXPECT_EQ(r.OriginLine, std::string(80, 'x'));
  EXPECT_EQ(r.Aka, std::string(20, 'x'));
  EXPECT_EQ(r.MsgbaseStyle, 'x');
}

TEST(AreaRecord, ErasedMeansExactlyEmpty) {
  AreaRecord r;
  for (const auto& [name, erased] : std::vector<std::pair<std::string, bool>>{
           {"Empty", true}, {"EMPTY", false}, {"empty", false}, {"Empty ", false}, {"", false}}) {
    r.AreaName = name;
    EXPECT_EQ(areas::IsErased(r), erased) << "'" << name << "'";
  }
  const AreaRecord t = areas::NetmailTemplateRecord();
  // Differs from the erased mark "Empty" only in case, so a comparison ignoring case would take
  // this template for an erased area.
  EXPECT_EQ(t.AreaName, "EMPTY");
  EXPECT_EQ(t.MailType, areas::kNetmail);
  EXPECT_EQ(t.MsgbaseStyle, areas::kStyleFido);
  EXPECT_TRUE(t.Path.empty() && t.BoardName.empty() && t.Aka.empty());
}

}  // namespace

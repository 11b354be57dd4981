// Font.DAT: the reader's two user-chosen fonts, kept as 50-byte logical font
// descriptions of the Windows graphics interface, record 1 the body font and
// record 2 the header font, no file header.
//
// Record layout (little-endian):
//   offset width field
//        0     2 height          signed: negative = character height, positive = cell height
//        2     2 width           signed, 0 = default
//        4     2 escapement      tenths of a degree
//        6     2 orientation     tenths of a degree
//        8     2 weight          400 normal, 700 bold
//       10     1 italic, 11 underline, 12 strike-out, 13 character set
//       14     1 output precision, 15 clipping precision, 16 quality
//       17     1 pitch and family  low 2 bits pitch (1 fixed, 2 variable), high 4 bits family
//       18    32 face name       NUL-terminated
// The file lies in the Windows directory beside WRMR.ini (per user, never in
// whatever directory the program happens to be started from).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "shared/record_file.h"

namespace reader {

inline constexpr std::size_t kFontRecordSize = 50;
inline constexpr std::size_t kFaceNameSize = 32;
inline constexpr const char* kFontFileName = "Font.DAT";
inline constexpr std::uint32_t kBodyFontRecord = 1;
inline constexpr std::uint32_t kHeaderFontRecord = 2;

struct LogFont {
  std::int16_t height = 0;
  std::int16_t width = 0;
  std::int16_t escapement = 0;
  std::int16_t orientation = 0;
  std::int16_t weight = 0;
  std::uint8_t italic = 0;
  std::uint8_t underline = 0;
  std::uint8_t strikeOut = 0;
  std::uint8_t charSet = 0;
  std::uint8_t outPrecision = 0;
  std::uint8_t clipPrecision = 0;
  std::uint8_t quality = 0;
  std::uint8_t pitchAndFamily = 0;
  std::string faceName;  // at most 31 characters are stored

  bool operator==(const LogFont&) const = default;
};

using FontRecordBytes = std::array<std::uint8_t, kFontRecordSize>;
FontRecordBytes EncodeLogFont(const LogFont& font);
LogFont DecodeLogFont(const std::uint8_t* bytes);

// The defaults written into a new Font.DAT, and the fixed logo font.
LogFont DefaultBodyFont();    // "Terminal", -12, fixed pitch, modern family
LogFont DefaultHeaderFont();  // "Times New Roman", 12, bold, variable pitch
LogFont LogoFont();           // "Arial", 30, weight 900, roman family

// Full name of Font.DAT.
std::string FontFilePath();

// The font file unit: each use opens the file, reads or writes one record and
// closes it. Errors are shown in a box captioned "Wrenmoor"; kinds 1, 2 and 4
// end the program (exit code = kind), kind 3 ("Record does not exist") goes on.
// A file whose size is not a multiple of 50 has its partial record ignored.
class FontFile {
 public:
  // Opens Font.DAT, creating it with the two default records when missing.
  areas::RecordFileError Open();
  areas::RecordFileError Read(std::uint32_t n, LogFont& font);
  // n above record count + 1 is lowered to record count + 1 (appends).
  areas::RecordFileError Write(std::uint32_t n, const LogFont& font);
  void Close() { file_.Close(); }
  std::uint32_t RecordCount() const { return file_.RecordCount(); }

 private:
  areas::RecordFileError Reported(areas::RecordFileError kind);
  areas::RecordFile file_{kFontRecordSize};
};

// Reads record n in one use of the unit; an all-zero description when it cannot
// be read (the error has been shown).
LogFont ReadFontRecord(std::uint32_t n);
// Writes record n in one use of the unit.
void WriteFontRecord(std::uint32_t n, const LogFont& font);

}  // namespace reader

/*
 * Turns font descriptions into fixed-size byte records and back, and wraps the record file that
 * holds them. A font to be stored goes through EncodeLogFont into a byte array that the record
 * file writes; reading takes the reverse path through DecodeLogFont, and both share one set of
 * offsets. A FontFile has to be opened before a transfer, which the free functions at the end do
 * for a single record. Failures handed back to a caller have been shown by Reported, which ends
 * the program for every kind except a missing record.
 */
#include "reader/core/font_file.h"

#include <algorithm>

#include "platform/message_box.h"
#include "platform/program_exit.h"
#include "platform/user_dirs.h"

namespace reader {
namespace {

using areas::RecordFileError;

// Field offsets of the 50-byte record.
constexpr std::size_t kHeight = 0, kWidth = 2, kEscapement = 4, kOrientation = 6, kWeight = 8;
constexpr std::size_t kItalic = 10, kUnderline = 11, kStrikeOut = 12, kCharSet = 13, kOutPrecision = 14;
constexpr std::size_t kClipPrecision = 15, kQuality = 16, kPitchAndFamily = 17, kFaceName = 18;
// Ties the offsets to the record size: 18 + 32 = 50. A field added or widened without moving the
// others up to the face name stops the build here.
static_assert(kFaceName + kFaceNameSize == kFontRecordSize);

// Goes through the unsigned type so that the shift works on plain bits: -12 becomes 0xFFF4 and is
// stored as F4 FF.
void PutI16(std::uint8_t* p, std::int16_t v) {
  const auto u = static_cast<std::uint16_t>(v);
  p[0] = static_cast<std::uint8_t>(u & 0xFF);
  p[1] = static_cast<std::uint8_t>(u >> 8);
}

std::int16_t GetI16(const std::uint8_t* p) {
  // The bytes are joined as unsigned and only the final cast brings the sign back, so F4 FF gives
  // -12 again.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

LogFont Make(std::int16_t height, std::int16_t weight, std::uint8_t outPrecision, std::uint8_t clipPrecision,
             std::uint8_t quality, std::uint8_t pitchAndFamily, const char* face) {
  // Fields without a parameter, such as width and character set, keep the zeros of LogFont.
  LogFont f;
  f.height = height;
  f.weight = weight;
  f.outPrecision = outPrecision;
  f.clipPrecision = clipPrecision;
  f.quality = quality;
  f.pitchAndFamily = pitchAndFamily;
  f.faceName = face;
  return f;
}

const char* ErrorText(RecordFileError kind) {
  switch (kind) {
    case RecordFileError::CannotOpen: return "Error creating new data-File.";
    case RecordFileError::ShortWrite: return "Error writing Record to data-File.";
    case RecordFileError::NoSuchRecord: return "Record does not exist";
    case RecordFileError::ShortRead: return "Error Reading Record From data-File.";
    case RecordFileError::None: break;
  }
  return "";
}

}  // namespace

FontRecordBytes EncodeLogFont(const LogFont& font) {
  // The zero fill matters: it supplies the NUL after the face name and clears the unused rest of
  // that field.
  FontRecordBytes b{};
  PutI16(&b[kHeight], font.height);
  PutI16(&b[kWidth], font.width);
  PutI16(&b[kEscapement], font.escapement);
  PutI16(&b[kOrientation], font.orientation);
  PutI16(&b[kWeight], font.weight);
  b[kItalic] = font.italic;
  b[kUnderline] = font.underline;
  b[kStrikeOut] = font.strikeOut;
  b[kCharSet] = font.charSet;
  b[kOutPrecision] = font.outPrecision;
  b[kClipPrecision] = font.clipPrecision;
  b[kQuality] = font.quality;
  b[kPitchAndFamily] = font.pitchAndFamily;
  // At most 31 characters are copied, so the last byte of the field stays NUL. A name of 40
  // characters loses its last 9.
  const std::size_t n = std::min(font.faceName.size(), kFaceNameSize - 1);
  std::copy_n(font.faceName.begin(), n, b.begin() + kFaceName);
  return b;
}

LogFont DecodeLogFont(const std::uint8_t* b) {
  LogFont f;
  f.height = GetI16(b + kHeight);
  f.width = GetI16(b + kWidth);
  f.escapement = GetI16(b + kEscapement);
  f.orientation = GetI16(b + kOrientation);
  f.weight = GetI16(b + kWeight);
  f.italic = b[kItalic];
  f.underline = b[kUnderline];
  f.strikeOut = b[kStrikeOut];
  f.charSet = b[kCharSet];
  f.outPrecision = b[kOutPrecision];
  f.clipPrecision = b[kClipPrecision];
  f.quality = b[kQuality];
  f.pitchAndFamily = b[kPitchAndFamily];
  // A face without its NUL (a damaged file) is cut at the field's end.
  const auto* face = reinterpret_cast<const char*>(b + kFaceName);
  // A field without a NUL gives a name of 32 characters, one more than EncodeLogFont would write
  // back.
  f.faceName.assign(face, std::find(face, face + kFaceNameSize, '\0'));
  return f;
}

// 49 is 0x31: pitch 1 (fixed) in the low bits and family 3 in the high ones.
LogFont DefaultBodyFont() { return Make(-12, 400, 0, 0, 2, 49, "Terminal"); }
LogFont DefaultHeaderFont() { return Make(12, 700, 3, 2, 0, 2, "Times New Roman"); }
LogFont LogoFont() { return Make(30, 900, 0, 0, 2, 18, "Arial"); }

std::string FontFilePath() {
  const std::string dir = platform::WindowsDirectory();
  platform::MakeDirectories(dir);
  // The name is joined without a separator, so the directory has to end in one already.
  return dir + kFontFileName;
}

RecordFileError FontFile::Reported(RecordFileError kind) {
  // Success passes straight through, which lets callers wrap a result without testing it first.
  if (kind == RecordFileError::None) return kind;
  platform::ShowMessageBox(nullptr, ErrorText(kind), "Wrenmoor", platform::MessageBoxButtons::Ok,
                           platform::MessageBoxIcon::Stop);
  if (kind != RecordFileError::NoSuchRecord) platform::ExitProgram(static_cast<int>(kind));
  return kind;
}

RecordFileError FontFile::Open() {
  const std::string path = FontFilePath();
  // A failure of this first try is not shown, because a missing file is normal before the first
  // use. Only the second try reports.
  RecordFileError kind = file_.Open(path, false);
  if (kind == RecordFileError::None) return kind;
  kind = file_.Open(path, true);
  if (kind != RecordFileError::None) return Reported(kind);
  // Defaults go only into a file without records, so one that the second try finds already filled
  // keeps its fonts.
  if (file_.RecordCount() == 0) {
    // The body font must be written first. A number above the record count + 1 is lowered, so in
    // an empty file a write to record 2 would land in record 1. Write has already shown the error,
    // so it is not reported again.
    if (Write(kBodyFontRecord, DefaultBodyFont()) != RecordFileError::None) return RecordFileError::ShortWrite;
    if (Write(kHeaderFontRecord, DefaultHeaderFont()) != RecordFileError::None) return RecordFileError::ShortWrite;
  }
  return RecordFileError::None;
}

RecordFileError FontFile::Read(std::uint32_t n, LogFont& font) {
  FontRecordBytes bytes{};
  const RecordFileError kind = file_.Read(n, bytes.data());
  // The caller's font is replaced only after a good read, which is why ReadFontRecord can return
  // its untouched zero description on failure.
  if (kind == RecordFileError::None) font = DecodeLogFont(bytes.data());
  return Reported(kind);
}

RecordFileError FontFile::Write(std::uint32_t n, const LogFont& font) {
  const FontRecordBytes bytes = EncodeLogFont(font);
  return Reported(file_.Write(n, bytes.data()));
}

LogFont ReadFontRecord(std::uint32_t n) {
  LogFont font;
  FontFile file;
  if (file.Open() == RecordFileError::None) (void)file.Read(n, font);
  file.Close();
  return font;
}

void WriteFontRecord(std::uint32_t n, const LogFont& font) {
  FontFile file;
  if (file.Open() == RecordFileError::None) (void)file.Write(n, font);
  file.Close();
}

}  // namespace reader

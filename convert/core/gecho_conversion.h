// GE2WRMR's conversion: the areas of the GEcho tosser, from its SETUP.GE,
// AREAFILE.GE and AREAFILE.GEX.
//
// SETUP.GE (the first 4,930 bytes; little-endian, texts NUL-terminated):
//   offset  width  field
//        0      2  system file revision, 2
//       32   8 each address table: zone, net, node, point (words)
//      612     53  Hudson message base directory
//      665     53  netmail directory
//     3701     53  received netmail directory (RCVDMAIL)
//     3754     53  sent netmail directory (SENDMAIL)
//     3863     53  bad echomail directory (BADMAIL)
// AREAFILE.GE: a 6-byte header whose word at 2 is the size of an area record
// (at least 242), then the area records; of each the first 242 bytes are used:
//        0     51  area name (echo tag)
//       51     61  comment
//      112     51  path: a *.MSG directory, or a JAM directory and base name
//      163     61  origin line
//      224      2  Hudson board number, 1 to 200 for a Hudson area
//      227      2  options: 1024 *.MSG area; 4 and 16 mark areas not converted
//      230      1  index into SETUP.GE's address table
//      241      1  kind: 0 echomail, 2 local, 1, 3 and 4 netmail
// AREAFILE.GEX: 10-byte entries (at most 10,240 bytes are read); the last four
// bytes of each are the position of an area's record in AREAFILE.GE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "convert/core/conversion.h"
#include "convert/core/converter_profile.h"
#include "convert/core/setup_block.h"
#include "convert/core/setup_file.h"

namespace convert {

ConverterProfile GEchoProfile();

namespace gecho {

inline constexpr const char* kSetupFile = "SETUP.GE";
inline constexpr const char* kAreaFile = "AREAFILE.GE";
inline constexpr const char* kIndexFile = "AREAFILE.GEX";

inline constexpr std::size_t kSetupSize = 4930;
inline constexpr std::size_t kRevision = 0;
inline constexpr std::uint16_t kSupportedRevision = 2;
inline constexpr std::size_t kAddressTable = 32;
inline constexpr std::size_t kDirectorySize = 53;
inline constexpr std::size_t kHudsonDirectory = 612;
inline constexpr std::size_t kNetmailDirectory = 665;
inline constexpr std::size_t kReceivedDirectory = 3701;
inline constexpr std::size_t kSentDirectory = 3754;
inline constexpr std::size_t kBadMailDirectory = 3863;
// The address table ends where the Hudson directory begins.
inline constexpr std::size_t kAddressCount = (kHudsonDirectory - kAddressTable) / kAddressSize;

inline constexpr std::size_t kAreaHeaderSize = 6;
inline constexpr std::size_t kHeaderRecordSize = 2;
inline constexpr std::size_t kAreaRecordSize = 242;  // the part of each record that is read
inline constexpr std::size_t kAreaName = 0, kAreaNameSize = 51;
inline constexpr std::size_t kComment = 51, kCommentSize = 61;
inline constexpr std::size_t kPath = 112, kPathSize = 51;
inline constexpr std::size_t kOrigin = 163, kOriginSize = 61;
inline constexpr std::size_t kBoard = 224;
inline constexpr std::size_t kOptions = 227;
inline constexpr std::size_t kAddressIndex = 230;
inline constexpr std::size_t kKind = 241;

inline constexpr std::uint16_t kOptionMsgArea = 1024;
inline constexpr std::uint16_t kOptionsNotConverted = 4 | 16;
inline constexpr std::uint16_t kLastHudsonBoard = 200;

inline constexpr std::size_t kIndexReadLimit = 10240;
inline constexpr std::size_t kIndexEntrySize = 10;
inline constexpr std::size_t kIndexPosition = 6;  // within an entry

}  // namespace gecho

class GEchoConversion final : public Conversion {
 public:
  std::variant<std::monostate, Failure> Open(const std::string& directory, ProgressReport& progress) override;
  Step Next(ProgressReport& progress) override;

 private:
  Step SpecialArea(std::size_t n, ProgressReport& progress);
  std::variant<std::monostate, Failure> OpenAreaFiles();
  // The record of the area at `position`; nothing when it is not converted.
  std::optional<Step> Area(std::size_t entry, std::uint32_t position, ProgressReport& progress);

  std::string directory_;
  SetupBlock setup_;
  std::size_t specialDone_ = 0;
  bool areaFilesOpen_ = false;
  SetupFile areaFile_;
  std::vector<std::uint32_t> positions_;
  std::size_t nextEntry_ = 0;
  // An area of an unknown kind keeps the mail type of the record before it.
  std::int16_t lastMailType_ = areas::kNetmail;
};

}  // namespace convert

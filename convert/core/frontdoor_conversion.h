// FD2WRMR's conversion: the message folders of the FrontDoor mailer, from its
// SETUP.FD and FOLDER.FD. Every folder becomes an echomail board of the Hudson
// message base.
//
// SETUP.FD (one block of 14,699 bytes; little-endian, texts NUL-terminated):
//   offset          width  field
//        5              2  version word, 256 (FrontDoor 2.02 and 2.11)
//     6499 + 61 n      61  origin line n, n from 1
//     8311             71  Hudson message base directory
//     9477             71  netmail directory
//     9976         8 each  address table: zone, net, node, point (words)
// FOLDER.FD: 122-byte folder records to the end of the file:
//       65     41  title
//      106      1  origin line number: 0 means 1, 255 means none
//      119      1  index into SETUP.FD's address table
//      120      2  Hudson board number
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "convert/core/conversion.h"
#include "convert/core/converter_profile.h"
#include "convert/core/setup_block.h"
#include "convert/core/setup_file.h"

namespace convert {

ConverterProfile FrontDoorProfile();

namespace frontdoor {

inline constexpr const char* kSetupFile = "setup.fd";
inline constexpr const char* kFolderFile = "folder.fd";

inline constexpr std::size_t kSetupSize = 14699;
inline constexpr std::size_t kVersion = 5;
inline constexpr std::uint16_t kSupportedVersion = 256;
inline constexpr std::size_t kOriginTable = 6499;  // origin n lies at kOriginTable + kOriginSize * n
inline constexpr std::size_t kOriginSize = 61;
inline constexpr std::size_t kHudsonDirectory = 8311;
inline constexpr std::size_t kNetmailDirectory = 9477;
inline constexpr std::size_t kDirectorySize = 71;
inline constexpr std::size_t kAddressTable = 9976;
// The origin lines end where the Hudson directory begins.
inline constexpr std::size_t kOriginCount = (kHudsonDirectory - kOriginTable) / kOriginSize - 1;

inline constexpr std::size_t kFolderSize = 122;
inline constexpr std::size_t kTitle = 65, kTitleSize = 41;
inline constexpr std::size_t kOriginNumber = 106;
inline constexpr std::size_t kAddressIndex = 119;
inline constexpr std::size_t kBoard = 120;

inline constexpr std::uint8_t kFirstOriginMeant = 0;  // 0 stands for origin line 1
inline constexpr std::uint8_t kNoOrigin = 255;

inline constexpr const char* kVersionMismatchText =
    "Cannot read these files of Frontdoor.\r\nWe have tryed it on Fd2.02 & Fd2.11 .\r\nSo Mabey you have an other "
    "version??";
inline constexpr const char* kVersionMismatchCaption = " Fatal Error";

}  // namespace frontdoor

class FrontDoorConversion final : public Conversion {
 public:
  std::variant<std::monostate, Failure> Open(const std::string& directory, ProgressReport& progress) override;
  Step Next(ProgressReport& progress) override;

 private:
  Step NetmailArea(ProgressReport& progress);
  Step Folder(const SetupBlock& folder, ProgressReport& progress);

  SetupBlock setup_;
  SetupFile folders_;
  bool netmailDone_ = false;
  std::uint64_t nextFolder_ = 0;
};

}  // namespace convert

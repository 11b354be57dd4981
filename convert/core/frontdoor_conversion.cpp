/*
 * Turns FrontDoor's two setup files into area records. Open must succeed first: it keeps the whole
 * setup block in setup_ and leaves the folder file open in folders_. Next then yields the netmail
 * area, followed by one record per folder, reading the folder file step by step. Folder records
 * hold only numbers for their address and origin line, which Folder looks up in setup_.
 */
#include "convert/core/frontdoor_conversion.h"

#include "convert/core/controls.h"

namespace convert {

ConverterProfile FrontDoorProfile() {
  ConverterProfile profile;
  profile.programName = "FD2WRMR";
  profile.environmentVariable = "FD";
  profile.pathDialogText = "Where did you store your Frontdoor";
  // The conversion needs both files; the message names both.
  profile.requiredFiles = {"Setup.fd", "Folder.fd"};
  profile.notFoundText = "Setup.fd or Folder.fd not found";
  profile.iconName = "test";
  profile.waitAfterConversionMs = 1800;
  return profile;
}

namespace {

using namespace frontdoor;

// The exit codes GE2WRMR uses for the same faults: an unreadable setup, a setup
// of another version.
constexpr int kSetupUnreadableExit = 255;
constexpr int kVersionMismatchExit = 251;
constexpr int kFolderFileExit = 10;

}  // namespace

std::variant<std::monostate, Failure> FrontDoorConversion::Open(const std::string& directory, ProgressReport&) {
  SetupFile file;
  if (file.Open(directory + kSetupFile) != platform::kDosOk) {
    return Failure{"A Fatal error ocured While opening Setup.FD", kSetupUnreadableExit};
  }
  std::string bytes;
  if (const platform::DosStatus status = file.ReadAt(0, kSetupSize, bytes); status != platform::kDosOk) {
    return ReadFailure("Setup.FD", status);
  }
  // A read can succeed with fewer bytes than asked for, so the length is checked before fields are
  // taken from fixed offsets.
  if (bytes.size() < kSetupSize) {
    return ReadFailure("Setup.FD", kDiskReadError, "the file is shorter than " + std::to_string(kSetupSize) + " bytes");
  }
  setup_ = SetupBlock(std::move(bytes));
  // The version is tested before the folder file is opened, as the offsets used later hold only
  // for this layout.
  if (setup_.Word(kVersion) != kSupportedVersion) {
    return Failure{kVersionMismatchText, kVersionMismatchExit, kVersionMismatchCaption};
  }
  if (folders_.Open(directory + kFolderFile) != platform::kDosOk) {
    return Failure{"A Fatal error ocured While opening Folder.FD", kFolderFileExit};
  }
  return {};
}

Step FrontDoorConversion::Next(ProgressReport& progress) {
  if (!netmailDone_) {
    netmailDone_ = true;
    return NetmailArea(progress);
  }
  std::string bytes;
  // nextFolder_ counts complete records, so folder 2 is read at 2 * 122 = 244. In a file of 300
  // bytes that read gets 56 bytes, and the conversion ends after two folders.
  if (const platform::DosStatus status = folders_.ReadAt(nextFolder_ * kFolderSize, kFolderSize, bytes);
      status != platform::kDosOk) {
    return ReadFailure("Folder.FD", status);
  }
  // A partial record at the end was never a folder.
  if (bytes.size() < kFolderSize) return EndOfAreas{};
  ++nextFolder_;
  return Folder(SetupBlock(std::move(bytes)), progress);
}

Step FrontDoorConversion::NetmailArea(ProgressReport& progress) {
  const std::string directory = setup_.Text(kNetmailDirectory, kDirectorySize);
  progress.ShowProgress(kConvertingCaption, "0FD Netmail", DisplayText(directory));

  areas::AreaRecord record;
  record.BoardName = directory;
  record.Path = directory;
  record.AreaName = "Netmail";
  record.Description = "Frontdoor Netmail Area ";
  record.OriginLine = " ";
  record.MsgbaseStyle = areas::kStyleFido;
  record.MailType = areas::kNetmail;
  // The netmail area takes the first entry of the address table.
  const FidoAddress main = setup_.Address(kAddressTable);
  const std::optional<std::string> aka = AkaText(main);
  if (!aka) return Failure{NotAnAkaText("The netmail area", main), kSetupUnreadableExit};
  record.Aka = *aka;
  return record;
}

Step FrontDoorConversion::Folder(const SetupBlock& folder, ProgressReport& progress) {
  areas::AreaRecord record;
  record.AreaName = folder.Text(kTitle, kTitleSize);
  // The record keeps the title as read; the converted form serves only the progress window and the
  // failure texts.
  const std::string title = DisplayText(record.AreaName);

  // The index counts 8-byte entries: index 3 gives 9976 + 3 * 8 = 10000.
  const std::size_t addressOffset = kAddressTable + folder.Byte(kAddressIndex) * kAddressSize;
  if (!setup_.Holds(addressOffset, kAddressSize)) {
    return Failure{"Folder " + title + " uses an address that Setup.FD does not hold", kSetupUnreadableExit};
  }
  const FidoAddress address = setup_.Address(addressOffset);
  const std::optional<std::string> aka = AkaText(address);
  if (!aka) return Failure{NotAnAkaText("Folder " + title, address), kSetupUnreadableExit};
  record.Aka = *aka;

  std::uint8_t origin = folder.Byte(kOriginNumber);
  if (origin == kFirstOriginMeant) origin = 1;
  // 255 has to be caught before the range test, which would otherwise reject it as a missing
  // origin line.
  if (origin == kNoOrigin) {
    record.OriginLine = " ";
  } else if (origin <= kOriginCount) {
    record.OriginLine = setup_.Text(kOriginTable + kOriginSize * origin, kOriginSize);
  } else {
    return Failure{"Folder " + title + " uses origin line " + std::to_string(origin) +
                       ", which Setup.FD does not hold",
                   kSetupUnreadableExit};
  }

  const std::string hudson = setup_.Text(kHudsonDirectory, kDirectorySize);
  progress.ShowProgress(kConvertingCaption, title, DisplayText(hudson));
  // Folders share one Hudson directory as Path, so the board number, written as decimal text, is
  // what tells their messages apart.
  record.BoardName = std::to_string(folder.Word(kBoard));
  record.Path = hudson;
  record.Description = "None";
  record.MsgbaseStyle = areas::kStyleHudson;
  record.MailType = areas::kEchoMail;
  return record;
}

}  // namespace convert

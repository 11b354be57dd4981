// Fuzzed FrontDoor setups (SETUP.FD, FOLDER.FD) through FD2WRMR's whole run.
// Input: a flag byte, then SETUP.FD as a part of a 16-bit length and its bytes,
// and the rest as FOLDER.FD. With bit 0 of the flag SETUP.FD is laid over a
// block of its full 14,699 bytes: its first 7 bytes (the version) at 0, the rest
// from the origin lines on, so that short inputs reach the folders.
#include "convert/core/frontdoor_conversion.h"
#include "tests/fuzz/convert/converter_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzconvert::Initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const bool fullSetup = (input[0] & 1) != 0;
  input.remove_prefix(1);
  const std::string_view setup = fuzzconvert::TakePart(input);
  const std::string dir = fuzzconvert::SetupDir();
  testsupport::WriteFileBytes(
      dir + "SETUP.FD",
      fullSetup ? fuzzconvert::Overlay(setup, convert::frontdoor::kSetupSize, 7, convert::frontdoor::kOriginTable)
                : std::string(setup));
  testsupport::WriteFileBytes(dir + "FOLDER.FD", std::string(input));
  convert::FrontDoorConversion conversion;
  fuzzconvert::RunAndCheck(conversion);
  return 0;
}

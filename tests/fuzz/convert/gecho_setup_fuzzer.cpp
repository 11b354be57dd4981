// Fuzzed GEcho setups (SETUP.GE, AREAFILE.GE, AREAFILE.GEX) through GE2WRMR's
// whole run. Input: a flag byte, then SETUP.GE and AREAFILE.GE as parts of a
// 16-bit length and their bytes, and the rest as AREAFILE.GEX. With bit 0 of
// the flag SETUP.GE is laid over a block of its full 4,930 bytes (its tail from
// the address table on), so that short inputs reach the revision check and beyond.
#include "convert/core/gecho_conversion.h"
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
  const std::string_view areaFile = fuzzconvert::TakePart(input);
  const std::string dir = fuzzconvert::SetupDir();
  testsupport::WriteFileBytes(dir + "SETUP.GE",
                              fullSetup ? fuzzconvert::Overlay(setup, convert::gecho::kSetupSize, 32, 32)
                                        : std::string(setup));
  testsupport::WriteFileBytes(dir + "AREAFILE.GE", std::string(areaFile));
  testsupport::WriteFileBytes(dir + "AREAFILE.GEX", std::string(input));
  convert::GEchoConversion conversion;
  fuzzconvert::RunAndCheck(conversion);
  return 0;
}

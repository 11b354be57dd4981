// Arbitrary bytes as crashmail.prefs: parsing and conversion never crash and
// every record written holds what was meant.
#include <cstddef>
#include <cstdint>

#include "convert/tossercfg/crashmail_prefs.h"
#include "tests/fuzz/convert/tossercfg_fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tossercfg;
  const std::string path = fuzz::ScratchDirectory() + "crashmail.prefs";
  fuzz::WriteFile(path, reinterpret_cast<const char*>(data), size);
  fuzz::CheckConversion(ParseCrashmailPrefs(path));
  return 0;
}

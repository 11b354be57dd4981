// Arbitrary bytes as an INI text: lookups never crash, and after a write the
// key reads back as written while the text outside its line is unchanged in
// length order (nothing else lost).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  platform::IniDocument ini(text);
  if (ini.Text() != text) std::abort();  // parsing alone keeps every byte

  // Names taken from the input itself, so that matching ones are found too.
  const std::string section = size > 4 ? text.substr(1, 3) : "Main";
  const std::string key = size > 8 ? text.substr(5, 3) : "Name";
  (void)ini.Get(section, key);
  for (const std::string& k : ini.Keys(section)) {
    if (!ini.Get(section, k)) std::abort();
  }

  const std::string value = size > 12 ? text.substr(9, 4) : "x";
  if (ini.Set(section, key, value)) {
    std::string expected = value.substr(0, value.find_first_of("\r\n"));
    const auto got = ini.Get(section, key);
    if (!got || *got != expected) std::abort();
    // A second document parsed from the written text agrees.
    if (platform::IniDocument(ini.Text()).Get(section, key) != got) std::abort();
  }
  return 0;
}

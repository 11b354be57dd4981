// Arbitrary bytes as a fidoconfig setup of up to three files: the input is cut
// at lines "@@@" into "config", "a" and "b", so includes, loops and
// conditionals across files are reached. Parsing and conversion never crash,
// and every record written holds what was meant.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "convert/tossercfg/fidoconfig.h"
#include "tests/fuzz/convert/tossercfg_fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tossercfg;
  const std::string& dir = fuzz::ScratchDirectory();
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  for (const char* name : {"config", "a", "b"}) {
    const std::size_t cut = name[0] == 'b' ? std::string_view::npos : rest.find("\n@@@\n");
    const std::string_view part = rest.substr(0, cut);
    fuzz::WriteFile(dir + name, part.data(), part.size());
    rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 5);
  }
  FidoEnvironment environment;
  environment.variables = {{"HOME", "/home/joe"}, {"FIDO", "/var/spool/fido"}};
  environment.workingDirectory = dir;
  fuzz::CheckConversion(ParseFidoconfig(dir + "config", environment));
  return 0;
}

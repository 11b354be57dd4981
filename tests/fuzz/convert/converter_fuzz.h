// What the converters' fuzz targets share: the fuzzed bytes cut into the setup
// files of one directory, and a whole run of the skeleton over them with its
// property checked: the run either ends the program with a message and leaves
// the old area file byte for byte, or replaces it with whole records only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

#include "convert/core/converter_run.h"
#include "msgbase/common/address.h"
#include "platform/message_box.h"
#include "platform/program_exit.h"
#include "platform/wait.h"
#include "shared/area_record.h"
#include "shared/settings.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/test_support.h"

namespace fuzzconvert {

inline testsupport::TempDir* scratch = nullptr;

inline std::string SystemDir() { return scratch->Path() + "sys/"; }
inline std::string SetupDir() { return scratch->Path() + "setup/"; }
inline std::string AreaFile() { return SystemDir() + "AREAFS.FW"; }

// An old area file that a failed run must leave as it is (not a multiple of a record).
inline const std::string kOldAreaFile(1000, 'o');

inline void Initialize() {
  scratch = fuzzsupport::MakeScratch();
  testsupport::MakeDir(SystemDir());
  testsupport::MakeDir(SetupDir());
  settings::Write(settings::converter::WRMRpath.key, SystemDir());
  platform::SetWaitHook([](unsigned) {});  // FD2WRMR's closing pause
}

// Takes a part of the input: a 16-bit length, then that many bytes (fewer at the end).
inline std::string_view TakePart(std::string_view& input) {
  if (input.size() < 2) {
    input = {};
    return {};
  }
  const std::size_t length = static_cast<std::uint8_t>(input[0]) | (static_cast<std::uint8_t>(input[1]) << 8);
  input.remove_prefix(2);
  const std::string_view part = input.substr(0, length);
  input.remove_prefix(part.size());
  return part;
}

// `part` laid over `size` zero bytes: at 0, and from `split` on at `at`, so that a
// short input still reaches the far fields of a fixed-size setup block.
inline std::string Overlay(std::string_view part, std::size_t size, std::size_t split, std::size_t at) {
  std::string block(size, '\0');
  const std::string_view head = part.substr(0, split);
  block.replace(0, head.size(), head);
  if (part.size() > split) {
    const std::string_view tail = part.substr(split, size - at);
    block.replace(at, tail.size(), tail);
  }
  return block;
}

struct NullWindow : convert::ProgressWindow {
  void SetCaption(const std::string&) override {}
  void SetLine(int, const std::string&) override {}
  void StopTimer() override {}
  void Close() override {}
};

// Runs `conversion` over the setup directory and checks the property above.
inline void RunAndCheck(convert::Conversion& conversion) {
  testsupport::WriteFileBytes(AreaFile(), kOldAreaFile);
  platform::ScriptedMessageBoxes boxes;
  platform::ExitTrap trap;
  NullWindow window;
  convert::ConverterRun run(conversion, window);
  run.Start();
  run.SetDirectory(SetupDir());
  bool ended = false;
  try {
    run.Tick();
  } catch (const platform::ProgramExit&) {
    ended = true;
  }
  const std::string after = testsupport::ReadFileBytes(AreaFile());
  if (ended) {
    if (boxes.Shown().size() != 1 || after != kOldAreaFile) {
      std::fprintf(stderr, "a failed run changed the area file or showed no message\n");
      std::abort();
    }
  } else if (!boxes.Shown().empty() || after.empty() || after.size() % areas::kAreaRecordSize != 0) {
    std::fprintf(stderr, "a successful run left %zu bytes\n", after.size());
    std::abort();
  } else {
    // Every Aka written is one the reader can send from.
    for (std::size_t at = 0; at < after.size(); at += areas::kAreaRecordSize) {
      const std::string aka = areas::DecodeAreaRecord(reinterpret_cast<const std::uint8_t*>(after.data()) + at).Aka;
      if (!msgbase::ParseTypedAddress(aka, msgbase::AddressForm::Full)) {
        std::fprintf(stderr, "a record's Aka is not an address: \"%s\"\n", aka.c_str());
        std::abort();
      }
    }
  }
}

}  // namespace fuzzconvert

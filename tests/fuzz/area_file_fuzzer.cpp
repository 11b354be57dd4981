// Arbitrary bytes as AREAFS.FW: the reader's and the area editor's loading and
// the compaction must neither crash nor end the program (the file exists and
// every record it counts is whole), and what they read must fit the fields.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/message_box.h"
#include "platform/program_exit.h"
#include "shared/area_compaction.h"
#include "shared/area_table.h"
#include "shared/settings.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/test_support.h"

namespace {

testsupport::TempDir* scratch = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  scratch = fuzzsupport::MakeScratch();
  // The reader's and the area editor's WRMRpath are one key with different defaults.
  settings::Write(settings::reader::WRMRpath.key, scratch->Path());
  platform::SetExitHook([](int code) {
    std::fprintf(stderr, "the program was ended with code %d\n", code);
    std::abort();
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = scratch->Path() + "AREAFS.FW";
  testsupport::WriteFileBytes(path, std::string(reinterpret_cast<const char*>(data), size));
  platform::ScriptedMessageBoxes boxes;

  areas::AreaFile reader(areas::AreaFileUser::Reader);
  const areas::AreaTable table = areas::LoadAreaTable(reader);
  if (table.Count() != std::min<std::size_t>(size / areas::kAreaRecordSize, areas::kReaderAreaCapacity)) std::abort();
  for (const areas::AreaEntry& e : table.Entries()) {
    if (e.AreaName.size() > 55 || e.BoardName.size() > 80 || e.Aka.size() > 20) std::abort();
    // What was read encodes to what was read.
    if (areas::DecodeAreaRecord(areas::EncodeAreaRecord(e).data()) != static_cast<const areas::AreaRecord&>(e)) {
      std::abort();
    }
  }

  areas::AreaFile editor(areas::AreaFileUser::AreaEditor);
  areas::LoadAreaTable(editor);
  editor.CloseAreaFile();
  if (areas::CompactAreaFile() != platform::kDosOk) std::abort();
  if (!boxes.Shown().empty()) std::abort();
  return 0;
}

// Arbitrary bytes as AREAFS.FW and as the user's clicks in the area editor: no
// crash, no end of the program, and the file afterwards holds exactly the
// records that were not erased, each whole.
//
// Input: byte 0 is the number of clicks (up to 63), then one byte per click
// (its low bits pick the button, choice or typed field, the high bits the
// answer to a change question or the list line), then the file's bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "config/core/area_editor.h"
#include "platform/message_box.h"
#include "platform/program_exit.h"
#include "shared/settings.h"
#include "tests/config/config_fixture.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

testsupport::TempDir* scratch = nullptr;
namespace ctl = config::area_control;

constexpr int kControls[] = {ctl::kNext,  ctl::kPrev,   ctl::kSave,   ctl::kAdd,    ctl::kErase,   ctl::kList,
                             ctl::kFido,  ctl::kHudson, ctl::kSquish, ctl::kEzycom, ctl::kJam,     ctl::kNetmail,
                             ctl::kLocal, ctl::kEchoMail};
constexpr std::size_t kControlCount = sizeof kControls / sizeof kControls[0];

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  scratch = fuzzsupport::MakeScratch();
  settings::Write(settings::areaEditor::WRMRpath.key, scratch->Path());
  platform::SetExitHook([](int code) {
    std::fprintf(stderr, "the program was ended with code %d\n", code);
    std::abort();
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t clicks = std::min<std::size_t>(data[0] & 63u, size - 1);
  const std::uint8_t* script = data + 1;
  const std::string file(reinterpret_cast<const char*>(script + clicks), size - 1 - clicks);
  const std::string path = scratch->Path() + "AREAFS.FW";
  testsupport::WriteFileBytes(path, file);

  platform::ScriptedMessageBoxes boxes;
  configtest::FakeAreaView view;
  config::AreaEditor editor({});
  editor.Open(view);
  std::size_t added = 0;
  for (std::size_t i = 0; i < clicks; ++i) {
    const std::uint8_t click = script[i];
    const std::size_t pick = click % (kControlCount + config::kAreaFieldCount);
    boxes.Answer(click & 0x80 ? platform::MessageBoxAnswer::Yes : platform::MessageBoxAnswer::No);
    view.listAnswer = static_cast<std::size_t>(click >> 4);
    if (pick >= kControlCount) {
      view.Type(static_cast<config::AreaField>(pick - kControlCount), std::string(click % 90, static_cast<char>(click)));
      continue;
    }
    const std::size_t before = editor.Count();
    editor.Command(kControls[pick]);
    added += editor.Count() - before;
    if (editor.Count() > areas::kEditorAreaCapacity) std::abort();
    if (editor.Count() > 0 && (editor.Current() < 1 || editor.Current() > editor.Count())) std::abort();
  }
  std::size_t erased = 0;
  for (const areas::AreaEntry& entry : editor.Table().Entries()) erased += areas::IsErased(entry) ? 1 : 0;
  const bool compacts = editor.Erased();
  editor.Close();

  const std::size_t records = file.size() / areas::kAreaRecordSize;
  const std::string after = testsupport::ReadFileBytes(path);
  if (compacts) {
    // Erased records among those never loaded (past 499) go as well.
    if (after.size() % areas::kAreaRecordSize != 0) std::abort();
    if (after.size() / areas::kAreaRecordSize > std::max<std::size_t>(records, 1) + added - erased) std::abort();
  } else if (after.size() / areas::kAreaRecordSize != std::max<std::size_t>(records, 1) + added) {
    std::abort();
  }
  return 0;
}

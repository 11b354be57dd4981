/*
 * Runs a conversion straight through from a terminal, using a progress window that ignores
 * everything except the report, which it prints.
 */
#include "convert/core/console_run.h"

#include <ostream>

#include "convert/core/converter_run.h"
#include "platform/dos_path.h"
#include "shared/area_file.h"

namespace convert {
namespace {

class ConsoleWindow final : public ProgressWindow {
 public:
  explicit ConsoleWindow(std::ostream& out) : out_(out) {}
  void SetCaption(const std::string&) override {}
  void SetLine(int, const std::string&) override {}
  // No timer exists here; RunWithoutWindow calls Tick itself.
  void StopTimer() override {}
  void Close() override {}
  void ShowReport(const std::vector<std::string>& lines) override {
    for (const std::string& line : lines) out_ << line << "\n";
  }

 private:
  std::ostream& out_;
};

}  // namespace

int RunWithoutWindow(Conversion& conversion, const std::string& source, std::ostream& out) {
  ConsoleWindow window(out);
  ConverterRun run(conversion, window);
  // The order matters: Tick does nothing until SetDirectory has made the run ready, and one Tick
  // then converts everything.
  run.Start();
  run.SetDirectory(source);
  run.Tick();  // the whole conversion; a failure ends the program
  out << "Written: " << platform::ResolveDosPath(areas::AreaFilePath(areas::AreaFileUser::Converter)) << "\n";
  return 0;
}

}  // namespace convert

// CM2WRMR and FC2WRMR: the converters' skeleton around the configuration of a
// Linux tosser (crashmail.prefs, fidoconfig). The path dialog names the
// configuration file and asks once for the origin line of the echo and local
// areas; the records come from the parser's areas; what was left out or not
// understood is the report the progress window shows at the end.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "convert/core/conversion.h"
#include "convert/core/converter_profile.h"
#include "convert/tosser/tosser_command.h"
#include "convert/tossercfg/area_records.h"
#include "convert/tossercfg/tosser_config.h"

namespace convert {

ConverterProfile CrashmailProfile();
ConverterProfile FidoconfigProfile();

class TosserConversion final : public Conversion {
 public:
  using Parser = std::function<tossercfg::TosserConfig(const std::string& path)>;
  // The tosser command the reader's Toss and Scan is offered (tosser_command.h).
  using CommandFor = std::function<std::optional<TosserCommand>(const std::string& configFile)>;
  TosserConversion(Parser parse, CommandFor command) : parse_(std::move(parse)), command_(std::move(command)) {}

  // Readers of the two configurations as the tosser itself reads them.
  static TosserConversion Crashmail();
  static TosserConversion Fidoconfig();

  std::variant<std::monostate, Failure> Open(const std::string& configFile, ProgressReport& progress) override;
  Step Next(ProgressReport& progress) override;
  // Empty: the configuration's own origin line (fidoconfig's Origin), if any.
  void SetOriginLine(const std::string& originLine) override { originLine_ = originLine; }
  // Offers the tosser command to the reader (written when none is set).
  void Written() override;
  std::vector<std::string> Report() const override;

 private:
  Parser parse_;
  CommandFor command_;
  std::vector<std::string> offer_;
  std::string originLine_;
  std::string configFile_;
  tossercfg::AreaConversion converted_;
  std::size_t next_ = 0;
};

}  // namespace convert

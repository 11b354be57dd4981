// GE2WRMR: builds AREAFS.FW from the GEcho tosser's setup.
#include <QApplication>
#include <cstdlib>

#include "convert/core/gecho_conversion.h"
#include "convert/ui/converter_app.h"
#include "platform/qt/qt_services.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const convert::ConverterProfile profile = convert::GEchoProfile();
  QApplication::setApplicationName(QString::fromStdString(profile.programName));
  platform::InstallQtServices();
  convert::GEchoConversion conversion;
  // WRMR_SCREENSHOT_DIR: save the windows as PNGs there and end (scripts/screenshots).
  if (const char* dir = std::getenv("WRMR_SCREENSHOT_DIR"); dir != nullptr && *dir != '\0') {
    return convert::ui::TakeScreenshots(profile, conversion, QString::fromLocal8Bit(dir));
  }
  return convert::ui::RunConverter(profile, conversion);
}

// FD2WRMR: builds AREAFS.FW from the FrontDoor mailer's setup.
#include <QApplication>
#include <cstdlib>

#include "convert/core/frontdoor_conversion.h"
#include "convert/ui/converter_app.h"
#include "platform/qt/qt_services.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const convert::ConverterProfile profile = convert::FrontDoorProfile();
  QApplication::setApplicationName(QString::fromStdString(profile.programName));
  platform::InstallQtServices();
  convert::FrontDoorConversion conversion;
  // WRMR_SCREENSHOT_DIR: save the windows as PNGs there and end (scripts/screenshots).
  if (const char* dir = std::getenv("WRMR_SCREENSHOT_DIR"); dir != nullptr && *dir != '\0') {
    return convert::ui::TakeScreenshots(profile, conversion, QString::fromLocal8Bit(dir));
  }
  return convert::ui::RunConverter(profile, conversion);
}

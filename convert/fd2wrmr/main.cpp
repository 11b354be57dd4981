// FD2WRMR: builds AREAFS.FW from the FrontDoor mailer's setup.
#include "convert/core/frontdoor_conversion.h"
#include "convert/ui/converter_app.h"

int main(int argc, char** argv) {
  convert::FrontDoorConversion conversion;
  return convert::ui::ConverterMain(argc, argv, convert::FrontDoorProfile(), conversion);
}

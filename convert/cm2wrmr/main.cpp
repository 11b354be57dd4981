// CM2WRMR: builds AREAFS.FW from crashmail's configuration, crashmail.prefs.
#include "convert/tosser/tosser_conversion.h"
#include "convert/ui/converter_app.h"

int main(int argc, char** argv) {
  convert::TosserConversion conversion = convert::TosserConversion::Crashmail();
  return convert::ui::ConverterMain(argc, argv, convert::CrashmailProfile(), conversion);
}

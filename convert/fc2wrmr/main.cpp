// FC2WRMR: builds AREAFS.FW from fidoconfig, the configuration of the Husky
// tossers (hpt).
#include "convert/tosser/tosser_conversion.h"
#include "convert/ui/converter_app.h"

int main(int argc, char** argv) {
  convert::TosserConversion conversion = convert::TosserConversion::Fidoconfig();
  return convert::ui::ConverterMain(argc, argv, convert::FidoconfigProfile(), conversion);
}

// GE2WRMR: builds AREAFS.FW from the GEcho tosser's setup.
#include "convert/core/gecho_conversion.h"
#include "convert/ui/converter_app.h"

int main(int argc, char** argv) {
  convert::GEchoConversion conversion;
  return convert::ui::ConverterMain(argc, argv, convert::GEchoProfile(), conversion);
}

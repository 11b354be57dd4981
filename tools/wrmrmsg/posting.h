// wrmrmsg post: a complete FidoNet message from the command line and a text, or
// (--raw) exactly the bytes given.
#pragma once

#include <iosfwd>

#include "msgbase/message_base.h"
#include "tools/wrmrmsg/command_line.h"

namespace wrmrmsg {

int PostMessage(msgbase::MessageBase& base, const CommandLine& line, std::istream& in, std::ostream& out,
                std::ostream& err);

}  // namespace wrmrmsg

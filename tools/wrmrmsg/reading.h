// wrmrmsg's reading commands: list and show, as text for people and as JSON for
// scripts.
#pragma once

#include <iosfwd>
#include <string>

#include "msgbase/message_base.h"
#include "tools/wrmrmsg/command_line.h"

namespace wrmrmsg {

// Positions `base` on message `number` and reads its header; false when there
// is no message of that number.
bool SelectMessage(msgbase::MessageBase& base, msgbase::MessageNumber number);

// The value of the current message's MSGID kludge ("2:280/1 1a2b3c4d"); empty
// when it has none. The base must be positioned (SelectMessage).
std::string MsgidOf(msgbase::MessageBase& base);

// A status `base` answered, in words, its number after it: "the Squish index
// (.SQI) cannot be opened (status 100)".
std::string Described(const msgbase::MessageBase& base, msgbase::Status status);

int ListMessages(msgbase::MessageBase& base, const CommandLine& line, std::ostream& out, std::ostream& err);
int ShowMessage(msgbase::MessageBase& base, const CommandLine& line, std::ostream& out, std::ostream& err);

}  // namespace wrmrmsg

// MSGID serials that are never handed out twice. A MSGID is a message's
// identity to every dupe checker on its way (FTS-0009: unique for three years
// per address); the serial of the time in seconds alone repeats when a script
// posts several messages within one second. The last serial given is kept in a
// small file, read and raised under a region lock, so that programs running at
// once never share one either.
#pragma once

#include <string>

#include "msgbase/common/date_time.h"

namespace fidonet {

// The serial of `now` (MsgidSerial), or one above the last serial this file
// handed out when that is not below it; the file then remembers it. When the
// file cannot be used, the serial of `now` alone.
std::string FreshMsgidSerial(const msgbase::DateTime& now, const std::string& serialFile);

// Where programs of this user keep the last serial: in the data directory.
std::string DefaultSerialFile();

}  // namespace fidonet

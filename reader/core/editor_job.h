// What a writing command hands the editor: the text and attributes it starts
// from, how the message is stored, and where. A new message (writer.cpp), a
// reply (reply.cpp) and a change (change_message.cpp) each prepare one; the
// Writer runs the editor on it.
#pragma once

#include <cstddef>
#include <string>

#include "msgbase/message_base.h"
#include "reader/core/composition.h"
#include "reader/core/editor_session.h"
#include "reader/core/reader_state.h"

namespace reader {

// The netmail area: area 1 of the area file.
inline constexpr std::size_t kNetmailArea = 1;

struct EditorJob {
  EditBuffer buffer;
  EditorStart start;
  AttributeFlags flags;
  SaveMode mode = SaveMode::NewOrChanged;
  bool netmailReply = false;
  std::size_t targetArea = 0;
  std::string charset;                       // iconv name of the set the message is stored in
  msgbase::MessageNumber answered = 0;       // the message a reply answers
  std::string answeredMsgid;                 // its MSGID value, for the REPLY kludge
};

}  // namespace reader

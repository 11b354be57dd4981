// What the demo setup holds: a point's areas in every message base format,
// with the messages a point finds after a few days of tossing. Texts are
// written here in UTF-8 and stored in each message's character set.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "msgbase/common/address.h"
#include "shared/area_record.h"

namespace demo {

// The point the demo belongs to.
inline constexpr const char* kUserName = "Robin Wren";
inline constexpr const char* kUserAka = "2:280/464.7";
inline constexpr const char* kBossName = "Jan Smit";

struct DemoMessage {
  std::string from{};
  std::string to = "All";
  std::string subject{};
  std::string date{};  // MM-DD-YY
  std::string time{};  // HH:MM
  msgbase::MessageAddress orig{};
  msgbase::MessageAddress dest{};
  // 1-based index in the area's list of the message this one answers; 0 none.
  int replyTo = 0;
  bool privateMail = false;
  bool crash = false;
  bool written = false;  // written by the user (local, already exported)
  bool received = false;
  // Kludge lines without their Ctrl-A (MSGID, REPLY, PID, CHRS …), then the
  // text lines; SEEN-BY and PATH belong at the end of `lines` of echomail.
  std::vector<std::string> kludges{};
  std::vector<std::string> lines{};
  std::string charset = "CP437";  // the set the text is stored in
};

struct DemoArea {
  areas::AreaRecord record;  // Path relative to the demo directory, completed on writing
  std::vector<DemoMessage> messages;
  int lastRead = 0;  // how many of the messages the user has read already
};

// Every area of the demo, record 1 (netmail) first.
std::vector<DemoArea> DemoAreas();

}  // namespace demo

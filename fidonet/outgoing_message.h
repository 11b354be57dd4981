// One message on its way into a base, complete, and the one sequence that stores
// it through the MessageBase interface. The reader's saves, `wrmrmsg post` and
// the demo generator all store through StoreMessage, so the order of the setters
// (the mail kind before StartNewMessage, the export mark before the flags),
// the kludges in front of the text and the unlock afterwards are written once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "msgbase/message_base.h"

namespace fidonet {

// The attribute bits every format keeps in its header.
struct Attributes {
  bool isPrivate = false;
  bool crash = false;
  bool received = false;
  bool sent = false;
  bool fileAttached = false;
  bool fileRequest = false;
  bool killSent = false;
  bool local = false;
  bool receiptRequest = false;
  bool auditRequest = false;
  bool isReceipt = false;
};

struct OutgoingMessage {
  std::uint8_t kind = msgbase::kMailEcho;  // msgbase::MailKind
  // Bytes in the message's own character set.
  std::string fromName;
  std::string toName;
  std::string subject;
  msgbase::MessageAddress orig;
  msgbase::MessageAddress dest;
  msgbase::DateTime written;  // local time; each format keeps what its stamp holds
  msgbase::MessageNumber replyTo = 0;
  Attributes attributes;
  bool unsent = true;  // waits for the tosser to export it
  // The kludge lines in front of the text, each with its leading Ctrl-A.
  std::vector<std::string> kludges;
  // The text, lines ended by CR; stored byte for byte.
  std::string text;
};

struct StoreResult {
  msgbase::Status status = 0;         // WriteMessage's answer; 0 = stored
  msgbase::MessageNumber number = 0;  // the stored message's number
};

// Stores `message` as a new message of the open `base` and leaves the base
// unlocked.
[[nodiscard]] StoreResult StoreMessage(msgbase::MessageBase& base, const OutgoingMessage& message);

}  // namespace fidonet

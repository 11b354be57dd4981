// The reader and its writing commands: the message list (500), a new message
// (601), the replies (602, 607, 608), a change (610) and a forward (603).
//
// The reader hands a command what it starts from (WritingContext, a copy) and a
// WritingDesk through which it may ask for the little else it needs while it
// runs. The command changes nothing of the reader: it returns an outcome, and
// the reader applies it (writing_handover.h): it links the answered message to
// a reply, deletes the message a change was made from, keeps an origin line
// chosen in the editor, and shows its last-read message again.
//
// The Writer (writer.h) implements ReaderEditor; tests implement it with
// recorders.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "msgbase/message_base.h"
#include "platform/message_box.h"
#include "reader/core/list_settings.h"
#include "reader/core/ports.h"
#include "reader/core/reader_state.h"
#include "shared/area_table.h"

namespace reader {

enum class ReplyKind {
  Reply,        // 602 "&Reply current message"
  WithHidden,   // 607 "Reply with &Hidden info": Ctrl-A lines kept in the quote
  Netmail,      // 608 "Net&Mail Reply"
};

// What a writing command starts from: the shown message as the reader holds it
// and the settings that go into a new message, taken when the command begins.
struct WritingContext {
  std::size_t currentArea = 1;     // the area the shown message lies in
  MessageDisplay shown;            // its header as stored (8-bit); shown.messageNumber is 0 for an empty area
  AttributeFlags attributes;
  std::vector<std::string> lines;  // its text as stored (8-bit), Ctrl-A lines included
  std::string userName;            // [Main] Name
  std::string defaultCharset;      // [Main] Charset, as an iconv name
  bool tzutc = true;               // [Main] TzUtc
  platform::WindowHandle owner = nullptr;  // for message boxes
  bool quoteInitials = false;      // [Replytxt] Initials

  // 8-bit text of the shown message decoded to UTF-8: with the set its CHRS
  // kludge names, else the default set.
  std::string Decode(const std::string& bytes) const;
};

// What a writing command may ask of the reader while it runs.
class WritingDesk {
 public:
  virtual ~WritingDesk() = default;
  virtual const WritingContext& Context() const = 0;
  // Area `n` (1 to the number of areas) as the area file gave it.
  virtual const areas::AreaEntry& Area(std::size_t n) const = 0;
  // The area pick dialog: the chosen area's number, or 0 when cancelled.
  virtual std::size_t PickArea(AreaPickKind kind) = 0;
  // The current area's base positioned on the shown message, for reading its
  // header and text; nothing when the message is no longer there (another
  // program deleted it). Afterwards the reader shows its last-read message.
  virtual msgbase::MessageBase* FindShownMessage() = 0;
  // Runs `work` with the current area's base closed, so that `work` may open
  // the same area as its target (one base per area at a time), and opens it
  // again afterwards. The reader then shows its last-read message.
  virtual void WithCurrentAreaClosed(const std::function<void()>& work) = 0;
  // Makes message `number` of the current area the one the command works on:
  // Context().shown and the rest as read from the base, nothing stored
  // changed. False when it is not there. Afterwards the reader shows its
  // last-read message.
  virtual bool PrepareMessage(msgbase::MessageNumber number) = 0;
};

enum class WritingResult {
  Saved,      // a message was stored
  Cancelled,  // the user ended the command; nothing was stored
  Failed,     // nothing was stored; a box has said why
};

struct WritingOutcome {
  WritingResult result = WritingResult::Cancelled;
  msgbase::MessageNumber savedNumber = 0;  // the stored message's number when Saved
  std::size_t savedArea = 0;               // and the area it was stored in
  bool lastReadMoved = false;              // that area's last-read mark moved on to it

  // An origin line chosen in the editor: it stays with its area until the
  // program ends (the area file is not written).
  struct Origin {
    std::size_t area = 0;
    std::string line;
  };
  std::optional<Origin> origin;
};

// What the message list (500) starts from, and what it answers.
struct ListRequest {
  msgbase::MessageBase* base = nullptr;  // the current area's base, whose position the list may move
  std::string charset;                   // row texts are decoded with it
  msgbase::MessageNumber current = 0;    // preselected
  msgbase::MessageNumber lastRead = 0;   // the messages above it are unread
  MarkSet marks;
  ListSettings settings;
  DateStyle dateStyle;  // how the date column writes dates
};
struct ListAnswer {
  std::optional<msgbase::MessageNumber> chosen;  // nothing: cancelled, or an action
  MarkedAction action = MarkedAction::None;
  msgbase::MessageNumber cursor = 0;  // the message of the row under the cursor (0: none)
  MarkSet marks;                      // as the user left them
  ListSettings settings;
};

// The writing commands. The reader calls them only when they have something
// to work on: every command but a new message needs a shown message, and says
// "Nothing to do!!!!" itself when the area is empty.
class ReaderEditor {
 public:
  virtual ~ReaderEditor() = default;
  // 500: the message list over every message of the request's base.
  virtual ListAnswer ListMessages(const ListRequest& request) = 0;
  virtual WritingOutcome NewMessage(WritingDesk& desk) = 0;               // 601, Insert
  virtual WritingOutcome Reply(WritingDesk& desk, ReplyKind kind) = 0;   // 602, 607, 608
  virtual WritingOutcome Forward(WritingDesk& desk) = 0;                  // 603
  // The marked messages `numbers` forwarded to one area and addressee, asked once.
  virtual WritingOutcome ForwardMarked(WritingDesk& desk, const std::vector<msgbase::MessageNumber>& numbers) = 0;
  virtual WritingOutcome ChangeMessage(WritingDesk& desk) = 0;            // 610, a click in the client area
};

}  // namespace reader

// The reader's side of the writing commands (writing_commands.h): it checks
// that a command has a message to work on, hands it the shown message and a
// desk to ask for the rest, and applies the outcome: the answered message
// linked to its reply, the message a change was made from deleted, an origin
// line chosen in the editor kept, and the last-read message shown again.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "reader/core/area_opening.h"
#include "reader/core/area_pick.h"
#include "reader/core/marking.h"
#include "reader/core/navigation.h"
#include "reader/core/ports.h"
#include "reader/core/reader_state.h"
#include "reader/core/screen.h"
#include "reader/core/writing_commands.h"

namespace reader {

class WritingHandover : private WritingDesk {
 public:
  WritingHandover(ReaderState& state, Screen& screen, AreaOpening& opening, Navigation& navigation, AreaPick& pick,
                  Marking& marking, ReaderView& view, ReaderEditor& editor)
      : s_(state), screen_(screen), opening_(opening), navigation_(navigation), pick_(pick), marking_(marking),
        view_(view), editor_(editor) {}

  // 500; an action on the marked messages chosen in the list is done, and the
  // list opens again.
  void ListMessages();
  void ForwardMarked(const std::vector<msgbase::MessageNumber>& numbers);  // 1146
  void NewMessage();                  // 601
  void Reply(ReplyKind kind);         // 602, 607, 608
  void ChangeMessage();               // 610
  void Forward();                     // 603

 private:
  // What the reader does with a stored message besides showing it again.
  enum class FollowUp { None, LinkReply, DeleteOriginal };

  // False, with "Nothing to do!!!!" for an empty area, when there is no message to work on.
  bool HasMessage();
  // What a command starts from: the message in the display records.
  WritingContext ContextOfShown(platform::WindowHandle owner) const;
  // Runs `command` with the shown message as its context, then applies its outcome.
  void Run(const std::function<WritingOutcome()>& command, FollowUp followUp, bool paintingStops);
  void Apply(const WritingOutcome& outcome, FollowUp followUp, msgbase::MessageNumber shown);
  void LinkReply(msgbase::MessageNumber answered, msgbase::MessageNumber reply);
  void DeleteOriginal(msgbase::MessageNumber original);

  // --- WritingDesk ---
  const WritingContext& Context() const override { return context_; }
  const areas::AreaEntry& Area(std::size_t n) const override { return s_.areas[n]; }
  std::size_t PickArea(AreaPickKind kind) override { return pick_.Pick(kind); }
  msgbase::MessageBase* FindShownMessage() override;
  void WithCurrentAreaClosed(const std::function<void()>& work) override;
  bool PrepareMessage(msgbase::MessageNumber number) override;
  // The marked-message action the list answered, on `numbers`.
  void DoMarked(MarkedAction action, const std::vector<msgbase::MessageNumber>& numbers);

  ReaderState& s_;
  Screen& screen_;
  AreaOpening& opening_;
  Navigation& navigation_;
  AreaPick& pick_;
  Marking& marking_;
  ReaderView& view_;
  ReaderEditor& editor_;
  WritingContext context_;
  // The command moved the current base or opened it anew: its last-read
  // message is shown again.
  bool placeLost_ = false;
};

}  // namespace reader

// Moving through the reply tree of the current area from the view: "next in
// thread" (1141, T) and "parent" (1142, P). The tree (thread_tree.h) is read
// from the area's headers and leading kludges when first needed, under the
// "Getting info ....." window, and again when the area has changed since
// (another message count or highest number) or another area is current.
#pragma once

#include <cstddef>
#include <optional>

#include "msgbase/message_base.h"
#include "reader/core/navigation.h"
#include "reader/core/ports.h"
#include "reader/core/reader_state.h"
#include "reader/core/screen.h"
#include "reader/core/thread_tree.h"

namespace reader {

class ThreadNavigation {
 public:
  ThreadNavigation(ReaderState& state, Screen& screen, Navigation& navigation, WaitWindows& wait)
      : s_(state), screen_(screen), navigation_(navigation), wait_(wait) {}

  // The message after the shown one when its thread is read in order (its
  // first reply, else the next reply to the same message, ...).
  void NextInThread();
  // The message the shown one answers.
  void Parent();

 private:
  // The tree of the current area, the base put back on the shown message.
  const ThreadTree* Tree();

  struct Cached {
    std::size_t area = 0;
    std::uint32_t count = 0;
    msgbase::MessageNumber highest = 0;
    ThreadTree tree;
  };
  ReaderState& s_;
  Screen& screen_;
  Navigation& navigation_;
  WaitWindows& wait_;
  std::optional<Cached> cached_;
};

}  // namespace reader

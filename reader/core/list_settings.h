// How the message list is shown and what the user may ask of it besides a
// message: shared by the list (message_list.h), its dialog (writing_ports.h)
// and the reader, which keeps the settings from one opening to the next.
#pragma once

#include <cstddef>
#include <optional>
#include <set>

#include "msgbase/message_base.h"

namespace reader {

enum class ListSort { Number, Date, From, Subject };

struct ListSettings {
  ListSort sort = ListSort::Number;
  bool descending = false;
  bool threaded = false;
  bool operator==(const ListSettings&) const = default;
};

// What the user does with the marked messages from the list (or, with none
// marked, with the message of the row under the cursor). The reader does it
// and opens the list again.
enum class MarkedAction { None, Delete, WriteToFile, Print, Forward, MarkRead };

// What the list dialog answered: the row chosen with OK, or an action.
struct ListChoice {
  std::optional<std::size_t> row;
  MarkedAction action = MarkedAction::None;
};

// The messages marked in one area.
using MarkSet = std::set<msgbase::MessageNumber>;

}  // namespace reader

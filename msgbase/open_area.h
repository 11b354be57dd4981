// Opening an area by its id: the factory that picks the format by the id's first
// letter (either case) from the registry of formats (format_registry.h).
#pragma once

#include <memory>
#include <string>

#include "msgbase/message_base.h"

namespace msgbase {

// The implementation for `letter`, not yet given a location; empty for an
// unknown letter.
std::unique_ptr<MessageBase> CreateMessageBase(char letter);

// Creates the implementation, hands it the location (the id without its letter)
// and opens it. On any failure `base` is left empty and the answer is false;
// `why`, when given, then says why in words (no area id, an unknown format
// letter, or the status OpenBase answered as the format means it: "the JAM base
// is damaged at offset 0 of …/ru.linux.jhr").
[[nodiscard]] bool OpenArea(const std::string& areaId, std::unique_ptr<MessageBase>& base,
                            std::string* why = nullptr);

// CloseBase, then the object is destroyed and `base` cleared; true when CloseBase
// answered 0. False (and nothing done) when there is no object. `why`, when
// given, says why a close failed.
[[nodiscard]] bool CloseArea(std::unique_ptr<MessageBase>& base, std::string* why = nullptr);

}  // namespace msgbase

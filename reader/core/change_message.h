// Changing the shown message (610, or a click in the main window): the editor
// starts from the message as it was written (without the kludges, tear line and
// origin that saving adds again) and its attributes, and runs once. Someone
// else's message is changed only when the user says so. The reader deletes the
// original once the changed message is stored.
#pragma once

#include <optional>

#include "reader/core/editor_job.h"
#include "reader/core/writing_commands.h"

namespace reader {

// The editor's job, or nothing when the user would rather not change a message
// that is not theirs.
std::optional<EditorJob> PrepareChange(const WritingContext& context);

}  // namespace reader

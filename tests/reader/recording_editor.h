// A ReaderEditor that records which writing command the reader handed over and
// ends each cancelled: for tests of the reader core and of its Qt skin that
// look at the dispatch, not at the writing itself.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reader/core/writing_commands.h"

namespace readertesting {

struct RecordingEditor : reader::ReaderEditor {
  std::vector<std::string> calls;
  std::optional<msgbase::MessageNumber> ListMessages(msgbase::MessageBase&, const std::string&,
                                                     msgbase::MessageNumber) override {
    calls.emplace_back("list");
    return std::nullopt;
  }
  reader::WritingOutcome NewMessage(reader::WritingDesk&) override {
    calls.emplace_back("new");
    return {};
  }
  reader::WritingOutcome Reply(reader::WritingDesk&, reader::ReplyKind kind) override {
    calls.push_back("reply" + std::to_string(static_cast<int>(kind)));
    return {};
  }
  reader::WritingOutcome Forward(reader::WritingDesk&) override {
    calls.emplace_back("forward");
    return {};
  }
  reader::WritingOutcome ChangeMessage(reader::WritingDesk&) override {
    calls.emplace_back("change");
    return {};
  }
};

}  // namespace readertesting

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
  reader::ListAnswer ListMessages(const reader::ListRequest& request) override {
    calls.emplace_back("list");
    reader::ListAnswer answer;
    answer.marks = request.marks;
    answer.settings = request.settings;
    return answer;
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
  reader::WritingOutcome ForwardMarked(reader::WritingDesk&, const std::vector<msgbase::MessageNumber>& numbers) override {
    calls.push_back("forward" + std::to_string(numbers.size()));
    return {};
  }
  reader::WritingOutcome ChangeMessage(reader::WritingDesk&) override {
    calls.emplace_back("change");
    return {};
  }
};

}  // namespace readertesting

// Scripted forms of the writing commands' screens (writing_ports.h): the
// editor window (each run plays the next script on the session), the message
// list, the origin, forward and file-open dialogs and the main window's clock.
// Shared by the reader's tests and its benchmark, so they hold no test
// assertions: a test checks what they recorded.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "reader/core/editor_session.h"
#include "reader/core/forward.h"
#include "reader/core/message_list.h"
#include "reader/core/writer.h"

namespace readertest {

// What the editor showed when it opened.
struct EditorSnapshot {
  std::string from, to, subject, fromAddress, toAddress, body, messageNumber, areaName, origin;
  std::vector<int> boxes;
  std::vector<int> checked;
  reader::EditorStart start;
};

struct ScriptedEditor : reader::EditorWindow {
  std::deque<std::function<void(reader::EditorSession&)>> scripts;
  std::vector<EditorSnapshot> opened;
  // Runs that ended with the session still open (a test checks there are none).
  int unclosedRuns = 0;

  void Run(reader::EditorSession& s) override {
    using reader::EditField;
    EditorSnapshot snap{s.Text(EditField::FromName), s.Text(EditField::ToName), s.Text(EditField::Subject),
                        s.Text(EditField::FromAddress), s.Text(EditField::ToAddress), s.Text(EditField::Body),
                        s.MessageNumber(), s.AreaName(), s.OriginText(), {}, {}, s.Start()};
    for (const reader::CheckBoxInfo& b : s.CheckBoxes()) {
      snap.boxes.push_back(b.id);
      if (s.Checked(b.id)) snap.checked.push_back(b.id);
    }
    opened.push_back(snap);
    // The window stays until the session closes it; without a script the user
    // cancels (a changed text is then not saved: the unanswered box says No).
    for (int tries = 0; !s.Closed() && tries < 5; ++tries) {
      if (!scripts.empty()) {
        auto script = std::move(scripts.front());
        scripts.pop_front();
        script(s);
      } else {
        s.Cancel();
      }
    }
    if (!s.Closed()) ++unclosedRuns;
  }
};

struct ScriptedList : reader::MessageListDialog {
  using Script = std::function<reader::ListChoice(reader::MessageList&, std::optional<std::size_t>)>;
  std::vector<std::vector<std::string>> rows;
  std::vector<std::optional<std::size_t>> preselections;
  // The row number to choose; nothing cancels.
  std::optional<std::size_t> answer;
  // Each opening plays the next script (what the user does in the list); with
  // none left it answers `answer`.
  std::deque<Script> scripts;
  std::function<void()> whenOpen;  // runs as the list opens (a test looks at what is on screen then)
  reader::ListChoice PickMessage(reader::MessageList& list, std::optional<std::size_t> preselected) override {
    if (whenOpen) whenOpen();
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < list.Size(); ++i) texts.push_back(list.Text(i));
    rows.push_back(texts);
    preselections.push_back(preselected);
    if (!scripts.empty()) {
      const Script script = std::move(scripts.front());
      scripts.pop_front();
      return script(list, preselected);
    }
    return {answer, reader::MarkedAction::None};
  }
};

struct ScriptedOrigin : reader::OriginDialog {
  std::vector<std::vector<std::string>> shown;
  std::optional<reader::OriginChoice> answer;
  std::optional<reader::OriginChoice> PickOrigin(const std::vector<std::string>& lines) override {
    shown.push_back(lines);
    return answer;
  }
};

struct ScriptedForward : reader::ForwardDialog {
  // Tried in turn until one is accepted; cancelled when none is left.
  std::deque<reader::ForwardAddressee> attempts;
  int asked = 0;
  std::vector<bool> akaAsked;
  std::optional<reader::ForwardAddressee> AskAddressee(
      bool askAka, const std::function<bool(const reader::ForwardAddressee&)>& accept) override {
    ++asked;
    akaAsked.push_back(askAka);
    while (!attempts.empty()) {
      const reader::ForwardAddressee a = attempts.front();
      attempts.pop_front();
      if (accept(a)) return a;
    }
    return std::nullopt;
  }
};

struct ScriptedFiles : reader::FileOpenDialog {
  std::vector<std::string> captions;
  std::optional<std::string> answer;
  std::optional<std::string> OpenFileName(const std::string& caption) override {
    captions.push_back(caption);
    return answer;
  }
};

struct FakeClock : reader::ReaderClock {
  std::vector<std::string> calls;
  bool canStart = true;
  void StopClock() override { calls.emplace_back("stop"); }
  bool RestartClock() override {
    calls.emplace_back("start");
    return canStart;
  }
};

}  // namespace readertest

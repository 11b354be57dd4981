// The reader with its Writer, driven without a screen: scripted forms of the
// editor window (each run of the editor plays the next script on the
// session), the message list, the origin, forward and file-open dialogs and
// the main window's clock.
#pragma once

#include <deque>
#include <functional>

#include "reader/core/editor_session.h"
#include "reader/core/forward.h"
#include "reader/core/message_list.h"
#include "reader/core/writer.h"
#include "tests/reader/core/reader_fixture.h"

namespace readertest {

// What the editor showed when it opened.
struct EditorSnapshot {
  std::string from, to, subject, fromAddress, toAddress, body, messageNumber, areaName, origin;
  std::vector<int> boxes;
  std::vector<int> checked;
};

struct ScriptedEditor : reader::EditorWindow {
  std::deque<std::function<void(reader::EditorSession&)>> scripts;
  std::vector<EditorSnapshot> opened;

  void Run(reader::EditorSession& s) override {
    using reader::EditField;
    EditorSnapshot snap{s.Text(EditField::FromName), s.Text(EditField::ToName), s.Text(EditField::Subject),
                        s.Text(EditField::FromAddress), s.Text(EditField::ToAddress), s.Text(EditField::Body),
                        s.MessageNumber(), s.AreaName(), s.OriginText(), {}, {}};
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
    ASSERT_TRUE(s.Closed()) << "the editor did not close";
  }
};

struct ScriptedList : reader::MessageListDialog {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::optional<std::size_t>> preselections;
  // The row number to choose; nothing cancels.
  std::optional<std::size_t> answer;
  std::optional<std::size_t> PickMessage(const reader::MessageList& list,
                                         std::optional<std::size_t> preselected) override {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < list.Size(); ++i) texts.push_back(list.Text(i));
    rows.push_back(texts);
    preselections.push_back(preselected);
    return answer;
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
  std::optional<reader::ForwardAddressee> AskAddressee(
      const std::function<bool(const reader::ForwardAddressee&)>& accept) override {
    ++asked;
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

// A stored message read back.
struct Stored {
  std::string from, to, subject;
  MessageNumber number = 0, replyTo = 0, firstReply = 0;
  msgbase::MessageAddress orig, dest;
  std::vector<std::string> lines;
  bool isPrivate = false, crash = false, fileAttach = false;
  bool Has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  bool HasPrefix(const std::string& prefix) const {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  }
};

class WriterTest : public ReaderTest {
 protected:
  void StartWriter() {
    writer_ = std::make_unique<reader::Writer>(reader::WriterPorts{
        window_, list_, origin_, forward_, files_, clockPort_, wait_, [] { return msgbase::DateTime{2024, 3, 7, 9, 5, 3}; },
        [](const msgbase::DateTime&) { return 60; }});
    reader_ = std::make_unique<reader::Reader>(reader::ReaderPorts{view_, dialogs_, sound_, wait_, *writer_, clock_});
    reader_->Start({6, 4, 2}, {6, 4, 2});
  }

  // Every message of `area`, in order.
  static std::vector<Stored> Messages(const areas::AreaRecord& area) {
    std::vector<Stored> all;
    auto base = OpenBase(area);
    for (base->SeekFirst(1); base->SeekFound(); base->SeekNext()) {
      base->ReadHeader();
      Stored m;
      m.from = base->GetFromName();
      m.to = base->GetToName();
      m.subject = base->GetSubject();
      m.number = base->GetMessageNumber();
      m.replyTo = base->GetReplyTo();
      m.firstReply = base->GetFirstReply();
      base->GetOrigAddress(m.orig);
      base->GetDestAddress(m.dest);
      m.isPrivate = base->IsPrivate();
      m.crash = base->IsCrash();
      m.fileAttach = base->IsFileAttach();
      base->StartText();
      while (true) {
        m.lines.push_back(base->GetLine(255));
        if (base->EndOfText()) break;
      }
      all.push_back(m);
    }
    EXPECT_EQ(base->CloseBase(), 0);
    return all;
  }

  // A script that types `to` and `body` and saves.
  static std::function<void(reader::EditorSession&)> TypeAndSave(const std::string& to, const std::string& body) {
    return [to, body](reader::EditorSession& s) {
      s.Edit(reader::EditField::ToName, to);
      s.Edit(reader::EditField::Body, body);
      s.Save();
    };
  }

  ScriptedEditor window_;
  ScriptedList list_;
  ScriptedOrigin origin_;
  ScriptedForward forward_;
  ScriptedFiles files_;
  FakeClock clockPort_;
  std::unique_ptr<reader::Writer> writer_;
};

}  // namespace readertest

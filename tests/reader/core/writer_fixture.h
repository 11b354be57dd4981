// The reader with its Writer, driven without a screen through the scripted
// writing screens of fake_writing_ports.h; stored messages read back.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/reader/core/fake_writing_ports.h"
#include "tests/reader/core/reader_fixture.h"

namespace readertest {

// A stored message read back.
struct Stored {
  std::string from, to, subject;
  // A link of 0 means that the message is not linked, as the tests of unlinked netmail replies
  // expect.
  MessageNumber number = 0, replyTo = 0, firstReply = 0;
  msgbase::MessageAddress orig, dest;
  std::vector<std::string> lines;
  bool isPrivate = false, crash = false, fileAttach = false;
  // Matches a whole stored line. Use HasPrefix for lines whose end varies, such as a MSGID.
  bool Has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  bool HasPrefix(const std::string& prefix) const {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  }
};

class WriterTest : public ReaderTest {
 protected:
  void TearDown() override {
    // An EXPECT does not leave the function, so the base class still cleans up when this check
    // fails.
    EXPECT_EQ(window_.unclosedRuns, 0) << "the editor did not close";
    ReaderTest::TearDown();
  }

  void StartWriter() {
    // The time is fixed, and the offset of 60 minutes from UTC is what the tests find stored as
    // "TZUTC: 0100".
    writer_ = std::make_unique<reader::Writer>(reader::WriterPorts{
        window_, list_, origin_, forward_, files_, clockPort_, wait_, [] { return msgbase::DateTime{2024, 3, 7, 9, 5, 3}; },
        [](const msgbase::DateTime&) { return 60; }});
    // The reader is handed *writer_, so the Writer must be made first. It gets the inherited
    // clock_, while the Writer works with clockPort_.
    reader_ = std::make_unique<reader::Reader>(reader::ReaderPorts{view_, dialogs_, sound_, wait_, *writer_, clock_});
    reader_->Start({6, 4, 2}, {6, 4, 2});
  }

  // Every message of `area`, in order.
  static std::vector<Stored> Messages(const areas::AreaRecord& area) {
    std::vector<Stored> all;
    auto base = OpenBase(area);
    // The header is read anew after each seek, before any of the getters below are asked.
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
      // The line is kept before the end is tested; testing first could lose the last one. A
      // message without text therefore still gives one entry.
      while (true) {
        m.lines.push_back(base->GetLine(255));
        if (base->EndOfText()) break;
      }
      all.push_back(m);
    }
    // ASSERT would not compile here, because it returns without a value.
    EXPECT_EQ(base->CloseBase(), 0);
    return all;
  }

  // A script that types `to` and `body` and saves.
  static std::function<void(reader::EditorSession&)> TypeAndSave(const std::string& to, const std::string& body) {
    // Both texts are captured by value: the script runs later, when the caller's temporary strings
    // are gone.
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

// Arbitrary bytes as a Hudson base: opening it and reading every message (every
// header getter, the whole text, lines, the name search, last-read) must never
// crash and never write; changing it must not crash either. The same bytes are
// checked and repaired: after the repair the check finds nothing and a store
// reads back. Then, on a fresh base, a message made of the same bytes must read
// back as it was written.
//
// Input: byte 0 = number of records n (0..15), byte 1 = the board opened, then
// MSGINFO.BBS (406 bytes), MSGIDX.BBS (3n), MSGTOIDX.BBS (36n), MSGHDR.BBS (187n)
// and the rest as MSGTXT.BBS; a short input leaves the later files short, so the
// consistency checks get their share too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>

#include "msgbase/base_check.h"
#include "msgbase/open_area.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/test_support.h"

namespace {

testsupport::TempDir* scratch = nullptr;

const char* const kFiles[] = {"MSGINFO.BBS", "MSGIDX.BBS", "MSGTOIDX.BBS", "MSGHDR.BBS", "MSGTXT.BBS", "LastRead.Bbs"};

std::map<std::string, std::string> Snapshot(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const char* name : kFiles) {
    if (testsupport::PathExists(dir + name)) files[name] = testsupport::ReadFileBytes(dir + name);
  }
  return files;
}

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
  }
}

std::string Location(int board, const std::string& dir) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", board);
  return digits + dir.substr(0, dir.size() - 1);
}

void ReadEverything(msgbase::MessageBase& base) {
  int guard = 0;
  for (base.SeekFirst(0); base.SeekFound() && ++guard < 64; base.SeekNext()) {
    (void)fuzzsupport::ReadEveryHeaderField(base);
    Check(base.GetFromName().size() <= 35 && base.GetToName().size() <= 35, "names fit their fields");
    Check(base.GetSubject().size() <= 72, "subject fits its field");
    Check(base.GetDateText().size() <= 8 && base.GetTimeText().size() <= 5, "date and time fit");
    (void)(base.GetMessageNumber() + base.GetDisplayNumber());
    base.StartText();
    std::size_t characters = 0;
    std::uint32_t middle = 0;
    while (!base.EndOfText() && characters < (1u << 25)) {
      base.GetChar();
      if (++characters == 300) middle = base.GetTextPosition();
    }
    if (middle != 0) {
      // Reading on from a position handed out reads to the same end.
      base.SetTextPosition(middle);
      std::size_t rest = 0;
      while (!base.EndOfText() && rest < characters) {
        base.GetChar();
        ++rest;
      }
      Check(rest + 300 <= characters + 1, "a text position reads on from where it was taken");
    }
    Check(characters <= 0xFFFFu * 255 + 1, "a text is at most 65,535 blocks");
    base.StartText();
    for (int i = 0; i < 100000 && !base.EndOfText(); ++i) {
      base.GetLine(static_cast<std::uint16_t>(1 + i % 80));
      (void)base.LineWasWrapped();
    }
    const std::uint32_t position = base.GetPosition();
    base.SeekPrior();
    base.SetPosition(position);
  }
  for (base.FindFirstTo("All", "Sysop"); base.FoundTo() && ++guard < 128; base.FindNextTo()) {
  }
  (void)(base.CountMessages() + base.GetHighestNumber() + base.GetLastRead(0) + base.GetLastRead(1));
  base.SeekFirst(1);
  Check(fuzzsupport::CountsAboveHold(base), "the counts above a number follow the index");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  scratch = fuzzsupport::MakeScratch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t n = size > 0 ? data[0] % 16 : 0;
  const int board = size > 1 ? 1 + data[1] % 8 : 7;
  std::size_t at = std::min<std::size_t>(size, 2);
  const auto take = [&](std::size_t count) {
    const std::string part = input.substr(at, count);
    at += part.size();
    return part;
  };

  // --- A base of the fuzzed bytes: read without writing, then change it. ----
  {
    testsupport::TempDir fuzzed;
    const std::string dir = fuzzed.Path();
    testsupport::WriteFileBytes(dir + "MSGINFO.BBS", take(406));
    testsupport::WriteFileBytes(dir + "MSGIDX.BBS", take(3 * n));
    testsupport::WriteFileBytes(dir + "MSGTOIDX.BBS", take(36 * n));
    testsupport::WriteFileBytes(dir + "MSGHDR.BBS", take(187 * n));
    const std::string text = input.substr(at);
    testsupport::WriteFileBytes(dir + "MSGTXT.BBS", text);
    testsupport::WriteFileBytes(dir + "LastRead.Bbs", text.substr(0, 900));
    const auto before = Snapshot(dir);
    bool messagesThere = false;
    for (const char* name : {"MSGIDX.BBS", "MSGTOIDX.BBS", "MSGHDR.BBS", "MSGTXT.BBS"}) {
      messagesThere = messagesThere || !before.at(name).empty();
    }
    std::unique_ptr<msgbase::MessageBase> base;
    const bool opened = msgbase::OpenArea("H" + Location(board, dir), base);
    // Opening makes a new base only where there is no message to lose.
    const auto afterOpen = Snapshot(dir);
    Check(!messagesThere || afterOpen == before, "opening a base with messages never writes");
    if (opened) {
      ReadEverything(*base);
      Check(Snapshot(dir) == afterOpen, "reading never writes");
      base->SeekFirst(0);
      if (base->SeekFound()) {
        base->ReadHeader();
        base->SetReceived(true);
        base->RewriteHeader();
        (void)base->DeleteMessage();
      }
      base->SetMailKind(msgbase::kMailEcho);
      base->StartNewMessage();
      base->SetUnsent(true);
      base->PutLine("appended");
      (void)base->WriteMessage();
      ReadEverything(*base);
      (void)msgbase::CloseArea(base);  // a fuzzed base may refuse; the checks that follow look at the files
    } else {
      Check(Snapshot(dir) == before, "a base that cannot be opened is left alone");
    }
  }

  // --- The same bytes checked and repaired: after a repair that ran, the check
  // finds nothing and a store reads back. ------------------------------------
  {
    testsupport::TempDir damaged;
    const std::string dir = damaged.Path();
    at = std::min<std::size_t>(size, 2);
    testsupport::WriteFileBytes(dir + "MSGINFO.BBS", take(406));
    testsupport::WriteFileBytes(dir + "MSGIDX.BBS", take(3 * n));
    testsupport::WriteFileBytes(dir + "MSGTOIDX.BBS", take(36 * n));
    testsupport::WriteFileBytes(dir + "MSGHDR.BBS", take(187 * n));
    testsupport::WriteFileBytes(dir + "MSGTXT.BBS", input.substr(at));
    std::unique_ptr<msgbase::MessageBase> base = msgbase::CreateMessageBase('H');
    base->SetBasePath(Location(board, dir));
    msgbase::CheckReport check;
    Check(base->CheckBase(check) == 0, "the check runs");
    const auto checked = Snapshot(dir);
    msgbase::RepairReport repair;
    Check(base->RepairBase(repair) == 0, "the repair runs");
    msgbase::CheckReport after;
    Check(base->CheckBase(after) == 0, "the check runs after the repair");
    if (!after.damage.empty()) {
      for (const auto& finding : after.damage) std::fprintf(stderr, "%s\n", msgbase::FindingText(finding).c_str());
    }
    Check(after.damage.empty(), "a repaired base checks clean");
    Check(after.messages == repair.kept, "the repair kept what the check reads");
    Check(check.damage.empty() == (Snapshot(dir) == checked), "a repair writes only where the check found damage");
    Check(msgbase::OpenArea("H" + Location(board, dir), base), "a repaired base opens");
    base->SetMailKind(msgbase::kMailLocal);
    base->StartNewMessage();
    base->PutLine("after the repair");
    Check(base->WriteMessage() == 0, "a repaired base takes a store");
    const msgbase::MessageNumber number = base->GetMessageNumber();
    (void)msgbase::CloseArea(base);  // the checks that follow look at the files
    Check(msgbase::OpenArea("H" + Location(board, dir), base), "it opens again");
    base->SeekFirst(number);
    Check(base->SeekFound() && base->GetMessageNumber() == number, "the stored message is found");
    base->ReadHeader();
    base->StartText();
    std::string text;
    while (text.size() < 40) {
      const char c = base->GetChar();
      if (base->EndOfText()) break;
      text += c;
    }
    Check(text == "after the repair\r", "the stored message reads back");
    (void)msgbase::CloseArea(base);  // only read
  }

  // --- A fresh base: what is written reads back. ------------------------------
  {
    testsupport::TempDir fresh;
    std::unique_ptr<msgbase::MessageBase> base;
    Check(msgbase::OpenArea("H" + Location(board, fresh.Path()), base), "a new base opens");
    const std::string from = input.substr(0, 40), to = input.substr(std::min<std::size_t>(size, 5), 40);
    const std::string subject = input.substr(std::min<std::size_t>(size, 9), 80);
    const std::string body = input.substr(std::min<std::size_t>(size, 11));
    const std::uint8_t kind = size > 2 ? data[2] % 3 : 0;
    base->SetMailKind(kind);
    base->StartNewMessage();
    base->SetUnsent(true);
    base->SetFromName(from);
    base->SetToName(to);
    base->SetSubject(subject);
    base->SetPrivate(size % 2 == 1);
    base->PutText(body);
    Check(base->WriteMessage() == 0, "a message is stored");
    const msgbase::MessageNumber number = base->GetMessageNumber();
    (void)msgbase::CloseArea(base);  // a fuzzed base may refuse; the checks that follow look at the files

    Check(msgbase::OpenArea("H" + Location(board, fresh.Path()), base), "the base opens again");
    base->SeekFirst(number);
    Check(base->SeekFound() && base->GetMessageNumber() == number, "the message is found");
    base->ReadHeader();
    Check(base->GetFromName() == from.substr(0, 35), "from name reads back");
    Check(base->GetToName() == to.substr(0, 35), "to name reads back");
    Check(base->GetSubject() == subject.substr(0, 72), "subject reads back");
    Check(base->IsPrivate() == (size % 2 == 1), "private flag reads back");
    Check(base->IsUnsent() == (kind != 0), "export state reads back");
    // A text gets a final carriage return unless it ends with one (line feeds
    // and soft returns behind it do not count).
    bool endsWithReturn = true;
    for (const char c : body) {
      if (c == '\r') {
        endsWithReturn = true;
      } else if (c != '\n' && c != '\x8D') {
        endsWithReturn = false;
      }
    }
    const std::string expected = endsWithReturn ? body : body + "\r";
    base->StartText();
    std::string text;
    while (text.size() <= expected.size()) {
      const char c = base->GetChar();
      if (base->EndOfText()) break;
      text += c;
    }
    Check(text == expected, "the text reads back");
    Check(base->DeleteMessage() == 0 && base->CountMessages() == 0, "the message is deleted");
    (void)msgbase::CloseArea(base);  // a fuzzed base may refuse; the checks that follow look at the files
  }
  return 0;
}

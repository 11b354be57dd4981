// Arbitrary bytes as a *.MSG directory: reading every message, every header
// getter and the whole text must neither crash nor write anything; and on a
// fresh directory, a message stored from the bytes reads back as stored.
//
// Input: one byte, the number of files (1-5, from its low bits); then per file
// a little-endian 16-bit length and that many bytes (cut at the input's end).
// The files are named 1.msg, 2.MSG, 0003.Msg, 7.msg and LastRead in turn.
#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "msgbase/open_area.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

testsupport::TempDir* scratch = nullptr;

const char* const kFileNames[] = {"1.msg", "2.MSG", "0003.Msg", "7.msg", "LastRead"};

// A property that failed: which one, then the crash libFuzzer reports.
void Fail(int line) {
  std::fprintf(stderr, "fido_fuzzer.cpp:%d: property failed\n", line);
  std::abort();
}
#define Check(ok) ((ok) ? (void)0 : Fail(__LINE__))

std::string BaseDir() { return scratch->Path() + "base/"; }

void ClearBase() { fuzzsupport::ClearDirectory(BaseDir()); }

std::vector<std::pair<std::string, std::string>> Snapshot() { return fuzzsupport::Snapshot(BaseDir()); }

std::unique_ptr<msgbase::MessageBase> Open() {
  std::unique_ptr<msgbase::MessageBase> base;
  Check(msgbase::OpenArea("F" + BaseDir(), base));
  return base;
}

std::string AllText(msgbase::MessageBase& base) {
  base.StartText();
  std::string text;
  for (;;) {
    const char c = base.GetChar();
    if (base.EndOfText()) break;
    text += c;
    Check(text.size() <= 70000);
  }
  return text;
}

void ReadEverything(const std::string& widths) {
  auto base = Open();
  (void)base->CountMessages();
  (void)base->GetHighestNumber();
  base->SeekFirst(1);
  Check(fuzzsupport::CountsAboveHold(*base));
  int messages = 0;
  for (base->SeekFirst(1); base->SeekFound(); base->SeekNext()) {
    Check(++messages <= 5);
    // *.MSG keeps 12 flags; IsUnsent is always true there.
    Check(fuzzsupport::ReadEveryHeaderField(*base) <= 13);
    Check(fuzzsupport::NumberIsPosition(*base));
    const std::string text = AllText(*base);
    // The lines together hold every character of the text but the skipped ones.
    const std::uint16_t width = static_cast<std::uint16_t>(1 + (widths.empty() ? 79 : static_cast<std::uint8_t>(widths[0]) % 100));
    base->StartText();
    std::size_t lines = 0, chars = 0;
    while (!base->EndOfText()) {
      const std::string line = base->GetLine(width);
      Check(line.size() <= width);
      chars += line.size();
      Check(++lines <= text.size() + 2);
    }
    Check(chars <= text.size());
    base->SetTextPosition(190);
    Check(AllText(*base) == text);
  }
  base->FindFirstTo("All", "Sysop");
  for (int i = 0; base->FoundTo() && i < 6; ++i) base->FindNextTo();
  for (std::uint32_t user = 0; user < 4; ++user) (void)base->GetLastRead(user);
}

using fuzzsupport::Piece;

// The stored text of a NUL-terminated field: up to the NUL, at most `length`.
std::string FieldText(const std::string& text, std::size_t length) {
  return text.substr(0, std::min(text.find('\0'), length));
}

void StoreAndReadBack(const std::string& bytes) {
  ClearBase();
  const std::string from = Piece(bytes, 0, 40), to = Piece(bytes, 40, 40), subject = Piece(bytes, 80, 80);
  const std::string text = Piece(bytes, 160, std::string::npos);
  const std::uint16_t attribute = bytes.size() > 1 ? static_cast<std::uint8_t>(bytes[1]) : 0;
  msgbase::MessageNumber number = 0;
  {
    auto base = Open();
    base->StartNewMessage();
    base->SetFromName(from);
    base->SetToName(to);
    base->SetSubject(subject);
    base->SetDateText("03-01-94");
    base->SetTimeText("12:30");
    base->SetOrigAddress({2, 280, attribute, 0});
    base->SetDestAddress({2, 281, 5, 0});
    base->SetReplyTo(attribute);
    base->SetPrivate(attribute & 1);
    base->SetCrash(attribute & 2);
    base->SetSent(attribute & 4);
    base->SetLocal(attribute & 8);
    base->PutText(text);
    Check(base->WriteMessage() == 0);
    number = base->GetMessageNumber();
    Check(number == 2);
  }
  auto base = Open();
  base->SeekFirst(1);
  Check(base->GetMessageNumber() == number);
  base->ReadHeader();
  Check(base->LastStatus() == 0);
  Check(base->GetFromName() == FieldText(from, 35));
  Check(base->GetToName() == FieldText(to, 35));
  Check(base->GetSubject() == FieldText(subject, 71));
  Check(base->GetDateText() == "03-01-94" && base->GetTimeText() == "12:30");
  Check(base->GetReplyTo() == attribute);
  Check(base->IsPrivate() == ((attribute & 1) != 0) && base->IsCrash() == ((attribute & 2) != 0) &&
        base->IsSent() == ((attribute & 4) != 0) && base->IsLocal() == ((attribute & 8) != 0));
  msgbase::MessageAddress orig, dest;
  base->GetOrigAddress(orig);
  base->GetDestAddress(dest);
  Check(orig.net == 280 && orig.node == attribute && dest.net == 281 && dest.node == 5);
  Check(AllText(*base) == text.substr(0, text.find('\0')));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  scratch = fuzzsupport::MakeScratch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ClearBase();
  std::size_t at = 0;
  const std::size_t files = bytes.empty() ? 1 : 1 + static_cast<std::uint8_t>(bytes[at++]) % 5;
  std::string widths;
  for (std::size_t i = 0; i < files; ++i) {
    std::size_t length = 0;
    if (at + 2 <= bytes.size()) {
      length = static_cast<std::uint8_t>(bytes[at]) | (static_cast<std::uint8_t>(bytes[at + 1]) << 8);
      at += 2;
    }
    const std::string content = Piece(bytes, at, length);
    at += content.size();
    testsupport::WriteFileBytes(BaseDir() + kFileNames[i], content);
    if (widths.empty() && !content.empty()) widths = content.substr(content.size() - 1);
  }

  const auto before = Snapshot();
  ReadEverything(widths);
  Check(Snapshot() == before);  // reading wrote nothing

  StoreAndReadBack(bytes);
  return 0;
}

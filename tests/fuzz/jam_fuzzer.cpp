// Arbitrary bytes as a JAM base: opening it, reading every message, every header
// getter and the whole text must neither crash nor write anything; and on a fresh
// base, a message stored from the bytes reads back as stored (its text ending,
// by two bits of the attribute byte, in SEEN-BY, PATH and Via lines).
//
// Input: a flags byte (bit 0: put a sound 1024-byte base header with base number
// 1 in front of the .jhr bytes, so the fuzzer reaches the message headers), two
// little-endian 16-bit lengths for .jhr and .jdx, then those bytes, then .jdt.
#include <algorithm>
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

void Check(bool ok) {
  if (!ok) std::abort();
}

std::string BaseDir() { return scratch->Path() + "base/"; }
std::string Location() { return BaseDir() + "FUZZ"; }

void ClearBase() { fuzzsupport::ClearDirectory(BaseDir()); }

std::vector<std::pair<std::string, std::string>> Snapshot() { return fuzzsupport::Snapshot(BaseDir()); }

using fuzzsupport::Piece;

std::string AllText(msgbase::MessageBase& base) {
  base.StartText();
  std::string text;
  while (!base.EndOfText()) {
    text += base.GetChar();
    Check(text.size() <= 4u << 20);
  }
  return text;
}

void ReadEverything(std::uint16_t width) {
  std::unique_ptr<msgbase::MessageBase> base;
  if (!msgbase::OpenArea("J" + Location(), base)) return;
  (void)base->CountMessages();
  (void)base->GetHighestNumber();
  base->SeekFirst(0);
  Check(fuzzsupport::CountsAboveHold(*base));
  int messages = 0;
  for (base->SeekFirst(0); base->SeekFound() && messages < 64; base->SeekNext(), ++messages) {
    Check(fuzzsupport::ReadEveryHeaderField(*base) <= 13);
    // What the index position and the base header's first number give, whatever the headers hold.
    Check(fuzzsupport::NumberIsPosition(*base));
    const std::string text = AllText(*base);
    base->StartText();
    std::size_t chars = 0, lines = 0;
    while (!base->EndOfText()) {
      const std::string line = base->GetLine(width);
      Check(line.size() <= width);
      chars += line.size();
      Check(++lines <= text.size() + 2);
    }
    Check(chars <= text.size());
    // Back to the start of the text: the same characters again.
    base->StartText();
    const std::uint32_t start = base->GetTextPosition();
    (void)base->GetLine(width);
    base->SetTextPosition(start);
    std::string again;
    while (!base->EndOfText()) again += base->GetChar();
    Check(again == text);
  }
  base->FindFirstTo("All", "Sysop");
  for (int i = 0; base->FoundTo() && i < 64; ++i) base->FindNextTo();
  for (std::uint32_t user = 0; user < 3; ++user) (void)base->GetLastRead(user);
  (void)base->CloseBase();  // only read: a fuzzed base may well refuse, and nothing is lost
}

void StoreAndReadBack(const std::string& bytes) {
  ClearBase();
  const std::string from = Piece(bytes, 5, 120), to = Piece(bytes, 125, 40), subject = Piece(bytes, 165, 120);
  const std::uint8_t attribute = bytes.size() > 1 ? static_cast<std::uint8_t>(bytes[1]) : 0;
  std::string text = Piece(bytes, 285, std::string::npos);
  // SEEN-BY, PATH and Via lines at the end of a text are kept in subfields, not
  // in the text; with fuzzed values (which may disqualify them) they must still
  // read back as put.
  if (attribute & 32) text += "\rSEEN-BY: " + subject + "\r\x01PATH: " + to + "\r";
  if (attribute & 64) text += "\x01Via " + from + "\r";
  {
    auto base = msgbase::CreateMessageBase('J');
    base->SetBasePath(Location());
    Check(base->CreateBase(0, 0) == 0);
  }
  std::unique_ptr<msgbase::MessageBase> base;
  Check(msgbase::OpenArea("J" + Location(), base));
  base->SetMailKind(attribute % 3);
  base->StartNewMessage();
  base->SetFromName(from);
  base->SetToName(to);
  base->SetSubject(subject);
  base->SetDateText("03-01-94");
  base->SetTimeText("12:30");
  base->SetOrigAddress({2, 280, attribute, 7});
  base->SetDestAddress({1, 281, 5, attribute});
  base->SetReplyTo(attribute);
  base->SetCost(attribute);
  base->SetPrivate(attribute & 1);
  base->SetCrash(attribute & 2);
  base->SetSent(attribute & 4);
  base->SetLocal(attribute & 8);
  base->SetFileRequest(attribute & 16);
  base->PutText(text);
  Check(base->WriteMessage() == 0);
  Check(base->GetMessageNumber() == 1);
  Check(msgbase::CloseArea(base));

  Check(msgbase::OpenArea("J" + Location(), base));
  base->SeekFirst(1);
  Check(base->SeekFound() && base->GetMessageNumber() == 1);
  base->ReadHeader();
  Check(base->LastStatus() == 0);
  Check(base->GetFromName() == from.substr(0, 100));
  Check(base->GetToName() == to);
  Check(base->GetSubject() == subject.substr(0, 100));
  Check(base->GetDateText() == "03-01-94" && base->GetTimeText() == "12:30");
  Check(base->GetReplyTo() == attribute && base->GetCost() == attribute);
  Check(base->IsPrivate() == ((attribute & 1) != 0) && base->IsCrash() == ((attribute & 2) != 0) &&
        base->IsSent() == ((attribute & 4) != 0) && base->IsLocal() == ((attribute & 8) != 0) &&
        base->IsFileRequest() == ((attribute & 16) != 0));
  msgbase::MessageAddress orig, dest;
  base->GetOrigAddress(orig);
  base->GetDestAddress(dest);
  Check(orig == (msgbase::MessageAddress{2, 280, attribute, 7}));
  Check(dest == (msgbase::MessageAddress{1, 281, 5, attribute}));
  // The text as put, with CR LF added when its last line was left open.
  std::string expected = text;
  const auto last = std::find_if(expected.rbegin(), expected.rend(),
                                 [](char c) { return c != '\n' && c != '\0' && c != '\x8D'; });
  if (last != expected.rend() && *last != '\r') expected += "\r\n";
  Check(AllText(*base) == expected);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  scratch = fuzzsupport::MakeScratch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  ClearBase();
  const std::uint8_t flags = bytes.empty() ? 0 : static_cast<std::uint8_t>(bytes[0]);
  auto length = [&](std::size_t at) -> std::size_t {
    return at + 2 <= bytes.size()
               ? static_cast<std::uint8_t>(bytes[at]) | (static_cast<std::uint8_t>(bytes[at + 1]) << 8)
               : 0;
  };
  std::size_t at = 5;
  std::string jhr = Piece(bytes, at, length(1));
  at += jhr.size();
  const std::string jdx = Piece(bytes, at, length(3));
  at += jdx.size();
  const std::string jdt = Piece(bytes, at, std::string::npos);
  if (flags & 1) {
    std::string header("JAM\0", 4);
    header.append(12, '\0');
    header += std::string("\xFF\xFF\xFF\xFF\x01\0\0\0", 8);
    header.append(1000, '\0');
    jhr = header + jhr;
  }
  testsupport::WriteFileBytes(Location() + ".jhr", jhr);
  testsupport::WriteFileBytes(Location() + ".jdx", jdx);
  testsupport::WriteFileBytes(Location() + ".jdt", jdt);
  if (flags & 2) testsupport::WriteFileBytes(Location() + ".jlr", jdt.substr(0, 64));

  const auto before = Snapshot();
  ReadEverything(static_cast<std::uint16_t>(1 + (flags >> 2) % 100));
  Check(Snapshot() == before);  // reading wrote nothing

  StoreAndReadBack(bytes);
  return 0;
}

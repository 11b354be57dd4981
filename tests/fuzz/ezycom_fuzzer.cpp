// Ezycom areas made of fuzzed bytes: the reader opens them and reads every
// message, every header value and the whole text. Then, on a fresh area, a
// message made of the same bytes is stored and must read back as written.
//
// Input: byte 0 chooses the naming (bit 0: later five-digit names), bytes 1-2
// the header file's length (little-endian), then the header file, then the text
// file. The same bytes feed the names, subject and text of the stored message.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "msgbase/open_area.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/test_support.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
  }
}

const testsupport::TempDir& Scratch() {
  static const testsupport::TempDir dir;
  return dir;
}

void ClearScratch() {
  for (const auto& entry : std::filesystem::directory_iterator(Scratch().Path())) {
    std::filesystem::remove_all(entry.path());
  }
}

void ReadEverything(msgbase::MessageBase& base) {
  const msgbase::MessageNumber highest = base.GetHighestNumber();
  msgbase::MessageNumber seen = 0;
  for (base.SeekFirst(1); base.SeekFound() && seen <= highest; base.SeekNext(), ++seen) {
    Check(fuzzsupport::ReadEveryHeaderField(base) <= 13, "thirteen flags at most");
    const msgbase::MessageNumber number = base.GetMessageNumber();
    Check(number >= 1 && number <= highest && base.GetDisplayNumber() == number &&
              base.GetPosition() == static_cast<std::uint32_t>(number),
          "a message found has a number inside the area");
    Check(base.GetFromName().size() <= 35 && base.GetToName().size() <= 35 && base.GetSubject().size() <= 72,
          "header texts stay within their fields");
    base.StartText();
    std::size_t lines = 0;
    while (!base.EndOfText() && lines < 1000000) {
      const std::uint32_t before = base.GetTextPosition();
      const std::string line = base.GetLine(msgbase::kScreenLineLength);
      Check(line.size() <= 79, "a line is never longer than asked");
      Check(base.GetTextPosition() >= before, "reading never goes backwards");
      ++lines;
    }
    // The whole text character by character, as the reader's view reads it.
    base.StartText();
    std::size_t chars = 0;
    while (!base.EndOfText() && chars < (32u << 20)) {
      (void)base.GetChar();
      ++chars;
    }
    base.SetTextPosition(0);
    (void)base.GetChar();
  }
  for (base.SeekFirst(highest); base.SeekFound() && seen > 0; base.SeekPrior(), --seen) base.ReadHeader();
  base.FindFirstTo("All", "Sysop");
  for (int i = 0; i < 5 && base.FoundTo(); ++i) base.FindNextTo();
  (void)base.CountMessages();
  (void)base.GetLastRead(0);
  base.SeekFirst(1);
  Check(fuzzsupport::CountsAboveHold(base), "the counts above a number follow the index");
}

// Stores a message made of `bytes` and reads it back.
void RoundTrip(const std::string& bytes) {
  ClearScratch();
  std::unique_ptr<msgbase::MessageBase> base;
  const std::string id = "E0007" + Scratch().Path();
  Check(msgbase::OpenArea(id, base), "a fresh area opens");
  const std::string from = bytes.substr(0, 40);
  const std::string to = bytes.size() > 40 ? bytes.substr(40, 40) : "";
  const std::string subject = bytes.size() > 80 ? bytes.substr(80, 80) : "";
  // A NUL ends an Ezycom text when it is read: it is no character of a text.
  std::string text;
  for (const char c : bytes) {
    if (c != '\0') text += c;
  }
  base->SetMailKind(static_cast<std::uint8_t>(bytes.empty() ? 0 : bytes[0] % 3));
  base->StartNewMessage();
  base->SetUnsent(true);
  base->SetFromName(from);
  base->SetToName(to);
  base->SetSubject(subject);
  base->SetDateText("03-01-94");
  base->SetTimeText("12:00");
  base->PutText(text);
  Check(base->WriteMessage() == 0, "the message is stored");
  const msgbase::MessageNumber number = base->GetMessageNumber();
  (void)msgbase::CloseArea(base);  // a fuzzed base may refuse; the checks that follow look at the files

  Check(msgbase::OpenArea(id, base), "the area opens again");
  base->SeekFirst(number);
  Check(base->SeekFound() && base->GetMessageNumber() == number, "the stored message is found");
  base->ReadHeader();
  Check(base->GetFromName() == from.substr(0, 35), "from name reads back");
  Check(base->GetToName() == to.substr(0, 35), "to name reads back");
  Check(base->GetSubject() == subject.substr(0, 72), "subject reads back");
  Check(base->GetDateText() == "03-01-94" && base->GetTimeText() == "12:00", "date and time read back");
  base->StartText();
  std::string back;
  while (back.size() <= text.size() + 2) {
    const char c = base->GetChar();
    if (base->EndOfText()) break;
    back += c;
  }
  // The stored text ends its last line: a carriage return is added unless the
  // last character other than a line feed is one.
  std::string expected = text;
  const std::size_t last = text.find_last_not_of('\n');
  if (last == std::string::npos || text[last] != '\r') expected += '\r';
  Check(back == expected, "the text reads back as written");
  Check(base->LastStatus() == 0, "reading our own message is clean");
  (void)msgbase::CloseArea(base);  // a fuzzed base may refuse; the checks that follow look at the files
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const bool later = (data[0] & 1) != 0;
  const std::size_t headerLength = std::min<std::size_t>(size - 3, data[1] | (data[2] << 8));

  ClearScratch();
  testsupport::MakeDir(Scratch() / "AREA1");
  const std::string header = later ? "AREA1/MH00007.BBS" : "AREA1/MSGH007.BBS";
  const std::string text = later ? "AREA1/MT00007.BBS" : "AREA1/MSGT007.BBS";
  testsupport::WriteFileBytes(Scratch() / header, bytes.substr(3, headerLength));
  testsupport::WriteFileBytes(Scratch() / text, bytes.substr(3 + headerLength));
  std::unique_ptr<msgbase::MessageBase> base;
  if (msgbase::OpenArea("E0007" + Scratch().Path(), base)) {
    ReadEverything(*base);
    (void)msgbase::CloseArea(base);  // a fuzzed base may refuse; the checks that follow look at the files
  }
  Check(testsupport::ReadFileBytes(Scratch() / header) == bytes.substr(3, headerLength),
        "reading leaves the header file as it was");
  Check(testsupport::ReadFileBytes(Scratch() / text) == bytes.substr(3 + headerLength),
        "reading leaves the text file as it was");

  RoundTrip(bytes.substr(3));
  return 0;
}

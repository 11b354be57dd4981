// Arbitrary bytes as a Squish base (.SQD, .SQI, .SQL): opening it and reading
// every message, every header field and the whole text never crashes, and
// changes on it never crash either. Then, on a fresh base, a message built from
// the same bytes reads back as it was written.
//
// The first byte picks how the input becomes a base:
//   0  raw: two bytes give the length of the data file, the rest is the index;
//   1  a sound base as a tosser leaves it, with (offset, byte) patches on its
//      data file; 2  the same with patches on its index.
// Patching a sound base reaches the frame and chain checks far more often than
// raw bytes do. The seeds in seeds/squish/ are mode 0: real bases stored with
// wrmrmsg (create, post, delete), the data file's length and then its bytes
// and the index's; each also with its last index number overwritten.
//
// Whatever opens: every message number handed out is a number (1 .. 2^31-1);
// the check runs; the repair runs and then the check finds nothing and a store
// reads back.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "msgbase/base_check.h"
#include "msgbase/squish/squish_base.h"
#include "tests/msgbase/squish/squish_test_support.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/test_support.h"

namespace {

testsupport::TempDir* scratch = nullptr;

void ReadEverything(msgbase::MessageBase& base) {
  int guard = 0;
  for (base.SeekFirst(0); base.SeekFound() && ++guard < 2000; base.SeekNext()) {
    const msgbase::MessageNumber number = base.GetMessageNumber();
    if (number < 1) std::abort();  // a number the base hands out is a number
    (void)base.GetPosition();
    (void)fuzzsupport::ReadEveryHeaderField(base);
    (void)base.GetDisplayNumber();
    base.StartText();
    std::size_t lines = 0;
    while (!base.EndOfText() && ++lines < 100000) (void)base.GetLine(msgbase::kScreenLineLength);
    (void)base.GetTextPosition();
    base.SetTextPosition(0);
    while (!base.EndOfText()) (void)base.GetChar();
  }
  for (base.FindFirstTo("All", "Jan Smit"); base.FoundTo() && ++guard < 4000; base.FindNextTo()) {
  }
  (void)base.GetLastRead(0);
  (void)base.CountMessages();
  if (base.GetHighestNumber() < 0) std::abort();
  base.SeekFirst(1);
  if (!fuzzsupport::CountsAboveHold(base)) std::abort();
}

// Check and repair of whatever the bytes are: the repair leaves a base that
// checks clean and takes a store that reads back.
void CheckAndRepair(const std::string& path) {
  std::unique_ptr<msgbase::MessageBase> base = msgbase::CreateSquishBase();
  base->SetBasePath(path);
  msgbase::CheckReport check;
  if (base->CheckBase(check) != 0) std::abort();
  msgbase::RepairReport repair;
  if (base->RepairBase(repair) != 0) return;  // nothing to repair from (no data file header)
  msgbase::CheckReport after;
  if (base->CheckBase(after) != 0) std::abort();
  // What the check still finds goes to stderr for whoever reads the crash.
  for (const auto& f : after.damage) std::fprintf(stderr, "%s\n", msgbase::FindingText(f).c_str());
  if (!after.damage.empty()) std::abort();
  if (after.messages != repair.kept) std::abort();
  if (base->OpenBase() != 0) std::abort();
  ReadEverything(*base);
  base->StartNewMessage();
  base->SetToName("All");
  base->SetSubject("after repair");
  base->PutLine("text");
  if (base->WriteMessage() != 0) std::abort();
  const msgbase::MessageNumber number = base->GetMessageNumber();
  if (base->CloseBase() != 0 || base->OpenBase() != 0) std::abort();
  base->SeekFirst(number);
  base->ReadHeader();
  if (base->LastStatus() != 0 || base->GetSubject() != "after repair") std::abort();
  (void)base->CloseBase();
}

squishtest::Files FromInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  squishtest::Files files;
  const int mode = size > 0 ? data[0] % 3 : 0;
  if (mode == 0) {
    const std::size_t split = size >= 3 ? (data[1] | (data[2] << 8)) : 0;
    const std::string rest = size >= 3 ? bytes.substr(3) : "";
    files.sqd = rest.substr(0, split);
    files.sqi = split < rest.size() ? rest.substr(split) : "";
    return files;
  }
  files = squishtest::MakePeer(size > 1 ? data[1] * 4u : 40u).files;
  std::string& target = mode == 1 ? files.sqd : files.sqi;
  for (std::size_t at = 2; at + 3 <= size && !target.empty(); at += 3) {
    target[(data[at] | (data[at + 1] << 8)) % target.size()] = static_cast<char>(data[at + 2]);
  }
  return files;
}

// Whether `read` is `written` read back: the same bytes up to the written text's
// first NUL (which ends a Squish text), except that a line feed right after the
// carriage return of a leading kludge line may be gone. Those kludges are stored
// as control information, where the line feed belongs to the line's end; lines
// read the same without it. Which leading lines move is the writer's rule; here
// only the lines in front of the first line that does not begin with Ctrl-A may
// lose one, and one line feed of a run at most.
bool ReadsAsWritten(const std::string& read, std::string written) {
  written.resize(std::min(written.size(), written.find('\0')));
  std::size_t i = 0;
  std::size_t j = 0;
  bool leading = true;    // every line so far began with Ctrl-A
  bool lineStart = true;  // written[i] begins a line
  while (i < written.size()) {
    if (written[i] == '\n' && i > 0 && written[i - 1] == '\r') {
      std::size_t wrote = 0;
      std::size_t got = 0;
      while (i + wrote < written.size() && written[i + wrote] == '\n') ++wrote;
      while (j + got < read.size() && read[j + got] == '\n') ++got;
      if (got != wrote && !(leading && got + 1 == wrote)) return false;
      // The second line feed of a run starts a line that is not a kludge.
      if (wrote > 1) leading = false;
      i += wrote;
      j += got;
      lineStart = true;
      continue;
    }
    if (j >= read.size() || read[j] != written[i]) return false;
    if (lineStart && written[i] != '\x01') leading = false;
    lineStart = written[i] == '\r';
    ++i;
    ++j;
  }
  return j == read.size();
}

// Builds a message from the input, stores it on a fresh base, reads it back.
void RoundTrip(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string path = scratch->Path() + "FRESH";
  for (const char* extension : {".SQD", ".SQI", ".SQL"}) ::unlink((path + extension).c_str());
  std::unique_ptr<msgbase::MessageBase> base = msgbase::CreateSquishBase();
  base->SetBasePath(path);
  if (base->CreateBase(0, 0) != 0 || base->OpenBase() != 0) std::abort();
  const std::string from = bytes.substr(0, 40);
  const std::string to = size > 40 ? bytes.substr(40, 40) : "All";
  const std::string subject = size > 80 ? bytes.substr(80, 80) : "";
  const msgbase::MessageAddress orig{static_cast<std::uint16_t>(size), 280, 1, 7};
  base->StartNewMessage();
  base->SetUnsent((size & 1) != 0);
  base->SetPrivate((size & 2) != 0);
  base->SetFromName(from);
  base->SetToName(to);
  base->SetSubject(subject);
  base->SetOrigAddress(orig);
  base->SetDateText("03-01-94");
  base->SetTimeText("12:34");
  base->PutText(bytes);
  if (base->WriteMessage() != 0) std::abort();
  const msgbase::MessageNumber number = base->GetMessageNumber();
  if (base->CloseBase() != 0 || base->OpenBase() != 0) std::abort();
  base->SeekFirst(number);
  if (!base->SeekFound() || base->GetMessageNumber() != number) std::abort();
  base->ReadHeader();
  auto field = [](const std::string& text, std::size_t width) {
    return text.substr(0, text.find('\0')).substr(0, width);
  };
  if (base->GetFromName() != field(from, 35) || base->GetToName() != field(to, 35) ||
      base->GetSubject() != field(subject, 71)) {
    std::abort();
  }
  msgbase::MessageAddress got;
  base->GetOrigAddress(got);
  if (!(got == orig) || base->IsUnsent() != ((size & 1) != 0) || base->IsPrivate() != ((size & 2) != 0) ||
      base->GetDateText() != "03-01-94" || base->GetTimeText() != "12:34:00") {
    std::abort();
  }
  // The text reads back as it was written, its leading kludges from the control
  // information.
  base->StartText();
  std::string text;
  for (std::size_t n = 0; n <= bytes.size(); ++n) {
    const char c = base->GetChar();
    if (base->EndOfText()) break;
    text += c;
  }
  if (!ReadsAsWritten(text, bytes)) std::abort();
  if (!squishtest::CheckBase(squishtest::ReadBase(path)).empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  scratch = fuzzsupport::MakeScratch();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const squishtest::Files files = FromInput(data, size);
  const std::string path = scratch->Path() + "ECHO";
  squishtest::WriteBase(path, files);
  {
    std::unique_ptr<msgbase::MessageBase> base = msgbase::CreateSquishBase();
    base->SetBasePath(path);
    if (base->OpenBase() == 0) {
      ReadEverything(*base);
      // Changes on whatever this is: a status or a change, never a crash.
      base->StartNewMessage();
      base->SetToName("All");
      base->PutLine("fuzz");
      if (base->WriteMessage() == 0) ReadEverything(*base);
      base->SeekFirst(0);
      if (base->SeekFound()) {
        base->ReadHeader();
        base->SetReceived(true);
        base->RewriteHeader();
        (void)base->DeleteMessage();
        ReadEverything(*base);
      }
    }
  }
  squishtest::WriteBase(path, files);
  CheckAndRepair(path);
  RoundTrip(data, size);
  return 0;
}

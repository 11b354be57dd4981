// Writes the seed inputs of fuzz_jam (tests/fuzz/jam_fuzzer.cpp): small real
// JAM bases, each stored through the MessageBase interface into a scratch
// directory and packed as the target reads its input: a flags byte (0: the
// .jhr bytes carry their own base header), the lengths of .jhr and .jdx as
// little-endian 16-bit numbers, the .jhr, .jdx and .jdt bytes.
//
// Not part of the build. From a build directory (build-h):
//   c++ -std=c++20 -I.. ../tests/fuzz/seeds/jam/make_seeds.cpp msgbase/libwrmrmsgbase.a \
//       shared/libwrmrshared.a -Lbin -lwrmrplatform -lwrmrdll -Wl,-rpath,$PWD/bin -o make_jam_seeds
//   ./make_jam_seeds ../tests/fuzz/seeds/jam/
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include <unistd.h>

#include "msgbase/message_base.h"
#include "msgbase/open_area.h"

namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Store(msgbase::MessageBase& base, const std::string& to, const std::string& subject, const std::string& text,
           const std::function<void()>& more = {}) {
  base.StartNewMessage();
  base.SetFromName("Jane Point");
  base.SetToName(to);
  base.SetSubject(subject);
  base.SetOrigAddress({2, 280, 5555, 7});
  base.SetDestAddress({2, 280, 1, 0});
  base.SetMailKind(msgbase::kMailEcho);
  if (more) more();
  base.PutText(text);
  if (base.WriteMessage() != 0) std::abort();
}

void Seed(const std::string& out, const std::string& name,
          const std::function<void(msgbase::MessageBase&)>& fill) {
  char pattern[] = "/tmp/jamseedXXXXXX";
  const std::string dir = ::mkdtemp(pattern);
  const std::string location = dir + "/SEED";
  auto base = msgbase::CreateMessageBase('J');
  base->SetBasePath(location);
  if (base->CreateBase(0, 0) != 0 || base->OpenBase() != 0) std::abort();
  fill(*base);
  if (base->CloseBase() != 0) std::abort();
  const std::string jhr = ReadFile(location + ".jhr"), jdx = ReadFile(location + ".jdx"),
                    jdt = ReadFile(location + ".jdt");
  if (jhr.size() > 0xFFFF || jdx.size() > 0xFFFF) std::abort();
  std::string input(1, '\0');
  for (const std::size_t n : {jhr.size(), jdx.size()}) {
    input += static_cast<char>(n & 0xFF);
    input += static_cast<char>(n >> 8);
  }
  input += jhr + jdx + jdt;
  std::ofstream(out + name, std::ios::binary) << input;
  for (const char* ext : {".jhr", ".jdx", ".jdt", ".jlr"}) std::remove((location + ext).c_str());
  ::rmdir(dir.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string out = argv[1];
  Seed(out, "empty_base.bin", [](msgbase::MessageBase&) {});
  Seed(out, "three_messages.bin", [](msgbase::MessageBase& base) {
    Store(base, "All", "Hello", "First line\rSecond line\r");
    Store(base, "Sysop", "With kludges", "Text of the second\r\rSEEN-BY: 280/1 5555\r\x01PATH: 280/1\r", [&] {
      base.PutKludgeLine("\x01MSGID: 2:280/5555.7 12345678");
      base.PutKludgeLine("\x01REPLY: 2:280/1 87654321");
      base.PutKludgeLine("\x01PID: wrmr");
      base.PutKludgeLine("\x01" "CHRS: CP437 2");
    });
    Store(base, "All", "Open last line", "no carriage return at the end");
  });
  Seed(out, "deleted_and_replies.bin", [](msgbase::MessageBase& base) {
    Store(base, "All", "Question", "Is anyone there?\r");
    Store(base, "Jane Point", "Re: Question", "Yes.\r", [&] { base.SetReplyTo(1); });
    Store(base, "All", "Gone", "This one is deleted.\r");
    base.SeekFirst(3);
    base.ReadHeader();
    if (base.DeleteMessage() != 0) std::abort();
    base.SeekFirst(1);
    base.ReadHeader();
    base.SetFirstReply(2);
    base.SetReceived(true);
    base.RewriteHeader();
    base.SetLastRead(0, 2);
  });
  Seed(out, "long_text_netmail.bin", [](msgbase::MessageBase& base) {
    std::string text;
    for (int i = 0; text.size() < 5000; ++i) text += "Line " + std::to_string(i) + " of a long netmail text.\r";
    Store(base, "Sysop", "Long", text, [&] {
      base.SetMailKind(msgbase::kMailNet);
      base.SetPrivate(true);
      base.SetCrash(true);
      base.SetFileRequest(true);
      base.PutKludgeLine("\x01" "FLAGS DIR IMM");
    });
  });
  return 0;
}

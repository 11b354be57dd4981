/*
 * Builds a working setup on disk step by step: it refuses an occupied directory or an existing
 * settings file, makes the directories, fills the message bases, then writes the area file, the
 * sounds and the settings. Each area's completed record serves twice, first to build the id under
 * which its base is created and opened, then as an entry of the area file. Every step reports its
 * own failure and ends the run, and nothing already made is removed. The settings go last, so a
 * run that fails earlier leaves no settings file to block the next one.
 */
#include "tools/demo/demo_setup.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <vector>

#include "fidonet/outgoing_message.h"
#include "msgbase/area_id.h"
#include "msgbase/common/text_helpers.h"
#include "msgbase/open_area.h"
#include "platform/dos_error.h"
#include "platform/file.h"
#include "platform/user_dirs.h"
#include "shared/area_file.h"
#include "shared/charset.h"
#include "shared/settings.h"
#include "tools/demo/demo_content.h"
#include "tools/demo/demo_sounds.h"

namespace demo {
namespace {

namespace fs = std::filesystem;
using msgbase::MessageBase;
using msgbase::MessageNumber;

// When the conversion fails, the bytes it did return are kept and a single '?' is added at the
// end, so the message is still stored.
std::string Encoded(const std::string& utf8, const std::string& set) {
  // The demo's texts all fit their sets; a mistake in them shows as '?'.
  const charset::EncodeResult r = charset::EncodeFromUtf8(utf8, charset::FidoNetCharsetToIconv(set));
  return r.ok ? r.bytes : r.bytes + "?";
}

// Every type other than netmail and local mail counts as echomail, so a new area type needs a case
// of its own here if it is to be stored differently.
std::uint8_t MailKind(std::int16_t mailType) {
  switch (mailType) {
    case areas::kNetmail: return msgbase::kMailNet;
    case areas::kLocalMail: return msgbase::kMailLocal;
    default: return msgbase::kMailEcho;
  }
}

// Stores one message as a tosser (or, for the user's own, the reader) left it.
fidonet::StoreResult Store(MessageBase& base, std::uint8_t kind, const DemoMessage& m, MessageNumber replyTo) {
  fidonet::OutgoingMessage out;
  out.kind = kind;
  // The three header texts go through the same character set as the body, because a message names
  // just one set for all of them.
  out.fromName = Encoded(m.from, m.charset);
  out.toName = Encoded(m.to, m.charset);
  out.subject = Encoded(m.subject, m.charset);
  // The demo's dates are all real ones; a slip in them shows as today.
  out.written = msgbase::ParseDateTimeTexts(m.date, m.time).value_or(msgbase::CurrentDateTime());
  out.orig = m.orig;
  out.dest = m.dest;
  out.replyTo = replyTo;
  out.attributes.isPrivate = m.privateMail;
  out.attributes.crash = m.crash;
  out.attributes.received = m.received;
  // One flag sets both attributes: a message by the user was made here (local) and has already
  // gone out (sent).
  out.attributes.local = m.written;
  out.attributes.sent = m.written;
  out.unsent = false;  // the tosser has seen all of it
  // The content lists kludges without their Ctrl-A, so it is put back here; a kludge that already
  // had one would end up with two.
  for (const std::string& k : m.kludges) out.kludges.push_back(msgbase::kCtrlA + k);
  // Each line gets its own carriage return, the last one included: the lines "Hi" and "" are
  // stored as "Hi\r\r".
  for (const std::string& line : m.lines) {
    // Ctrl-A lines of the text (PATH) are the tosser's own, in no character set.
    out.text += (!line.empty() && line[0] == msgbase::kCtrlA ? line : Encoded(line, m.charset)) + '\r';
  }
  return fidonet::StoreMessage(base, out);
}

// Points a message at its first reply, as a tosser's reply linker does.
void LinkFirstReply(MessageBase& base, MessageNumber original, MessageNumber reply) {
  // The number is compared as well as the seek result, so that the link is never written into a
  // different message from the one asked for.
  base.SeekFirst(original);
  if (!base.SeekFound() || base.GetMessageNumber() != original) return;
  base.ReadHeader();
  // The earliest reply wins: if messages 2 and 3 both answer message 1, message 1 keeps pointing
  // to 2 and the call for 3 changes nothing.
  if (base.GetFirstReply() != 0) return;
  base.SetFirstReply(reply);
  base.RewriteHeader();
}

// Creates the base, opens it and stores the area's messages in list order. The first character of
// `areaId` selects the format and the rest is the base path. Answers 0, or 1 once the reason has
// gone to `err`.
int FillArea(const std::string& areaId, const DemoArea& area, std::ostream& err) {
  std::unique_ptr<MessageBase> creator = msgbase::CreateMessageBase(areaId[0]);
  if (!creator) {
    err << "wrmrdemo: the message base format of " << area.record.AreaName << " is not built in\n";
    return 1;
  }
  creator->SetBasePath(areaId.substr(1));
  // Hudson boards share one base: the second board finds it there already.
  if (const msgbase::Status s = creator->CreateBase(0, 0); s != 0 && s != platform::kDosFileExists) {
    err << "wrmrdemo: creating the base of " << area.record.AreaName << " failed: " << creator->StatusText(s)
        << " (status " << s << ")\n";
    return 1;
  }
  std::unique_ptr<MessageBase> base;
  if (std::string why; !msgbase::OpenArea(areaId, base, &why)) {
    err << "wrmrdemo: cannot open the new base of " << area.record.AreaName << ": " << why << "\n";
    return 1;
  }
  // Holds the number the base gave each message, in list order. List positions can't stand in for
  // them, since boards sharing a base need not start at 1.
  std::vector<MessageNumber> numbers;
  for (const DemoMessage& m : area.messages) {
    // The 1-based index becomes a 0-based one: replyTo 1 reads numbers[0]. A reply must therefore
    // stand after its original in the list; one pointing forward would read past the end of
    // `numbers`.
    const MessageNumber replyTo = m.replyTo > 0 ? numbers[static_cast<std::size_t>(m.replyTo - 1)] : 0;
    const fidonet::StoreResult stored = Store(*base, MailKind(area.record.MailType), m, replyTo);
    if (stored.status != 0) {
      err << "wrmrdemo: storing a message in " << area.record.AreaName << " failed: "
          << base->StatusText(stored.status) << " (status " << stored.status << ")\n";
      (void)msgbase::CloseArea(base);  // the store's failure is the one reported
      return 1;
    }
    numbers.push_back(stored.number);
    // The link back from the original can be made only now, since the reply has no number until it
    // is stored.
    if (replyTo != 0) LinkFirstReply(*base, replyTo, numbers.back());
  }
  // The count is turned into the number of the last message read: lastRead 2 takes numbers[1]. It
  // must not exceed the number of messages; 0 leaves the mark unset.
  if (area.lastRead > 0) base->SetLastRead(0, numbers[static_cast<std::size_t>(area.lastRead - 1)]);
  if (std::string why; !msgbase::CloseArea(base, &why)) {
    err << "wrmrdemo: closing the base of " << area.record.AreaName << " failed: " << why << "\n";
    return 1;
  }
  return 0;
}

// Writes the encoded records one after another with nothing between them, so a record's place in
// the file is its place in `records`.
bool WriteAreaFile(const std::string& name, const std::vector<areas::AreaRecord>& records) {
  platform::File file;
  if (file.Create(name) != platform::kDosOk) return false;
  for (const areas::AreaRecord& r : records) {
    const areas::AreaRecordBytes bytes = areas::EncodeAreaRecord(r);
    std::size_t written = 0;
    // A short write counts as a failure even when the call itself reports success, since half a
    // record would spoil the file.
    if (file.Write(bytes.data(), bytes.size(), &written) != platform::kDosOk || written != bytes.size()) return false;
  }
  return file.Close() == platform::kDosOk;
}

// Stops at the first value that can't be written; those before it stay in the settings file.
bool WriteSettings(const std::string& systemDir, const std::string& soundDir) {
  namespace s = settings::sections;
  const std::vector<std::pair<settings::Key, std::string>> values = {
      {{s::kMain, "Name"}, kUserName},
      {{s::kMain, "WRMRpath"}, systemDir},
      {{s::kMain, "SoundPath"}, soundDir},
      {{s::kMain, "Sound"}, "On"},
      {{s::kMain, "Newmail"}, "Yes"},
      {{s::kMain, "Charset"}, "CP437"},
      {{s::kWriter, "Origin1"}, "A wren's nest on the moor"},
      {{s::kWriter, "Origin2"}, "Wrenmoor: FidoNet on Linux"},
      {{s::kReplyText, "Reply"}, "Hello @Tname, in @Aname you wrote:"},
      {settings::reader::QuoteInitials.key, "Yes"},
      {{s::kForward, "Line1"}, "Forwarded from area @Aname (@Astyl)"},
      {{s::kForward, "Line2"}, "Originally from : @Fname"},
      {{s::kForward, "Line3"}, "Originally to : @Tname"},
      {{s::kForward, "Line4"}, "Originally written : @Tdate"},
      {{s::kTossing, "Alr"}, "On"},
  };
  for (const auto& [key, value] : values) {
    if (!settings::Write(key, value)) return false;
  }
  return true;
}

}  // namespace

int MakeDemoSetup(const std::string& directory, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  // The path is made absolute because it ends up in the settings and the area records, which must
  // still hold when the reader starts from another working directory.
  const fs::path root = fs::absolute(directory, ec);
  if (ec || (fs::exists(root) && !fs::is_empty(root, ec))) {
    err << "wrmrdemo: " << directory << " is not empty; the demo is made in a new directory\n";
    return 1;
  }
  const std::string ini = platform::WindowsDirectory() + settings::kFileName;
  // Tested before any directory is made, so a refusal here leaves the disk as it was.
  if (fs::exists(ini)) {
    err << "wrmrdemo: " << ini << " exists; the demo never replaces your settings.\n"
        << "Run it with XDG_CONFIG_HOME set to a directory of its own.\n";
    return 1;
  }
  const std::string base = root.string() + "/";
  const std::string systemDir = base + "sys/";
  const std::string soundDir = base + "sound/";
  for (const std::string& dir : {systemDir, soundDir, platform::WindowsDirectory()}) {
    if (!platform::MakeDirectories(dir)) {
      err << "wrmrdemo: cannot make the directory " << dir << "\n";
      return 1;
    }
  }

  std::vector<DemoArea> demoAreas = DemoAreas();
  std::vector<areas::AreaRecord> records;
  for (DemoArea& area : demoAreas) {
    area.record.Path = base + area.record.Path;
    if (!platform::MakeDirectories(area.record.Path)) {
      err << "wrmrdemo: cannot make the directory " << area.record.Path << "\n";
      return 1;
    }
    // Fido areas name their directory without the separator, as users type them.
    if (area.record.MsgbaseStyle == areas::kStyleFido) area.record.Path.pop_back();
    // The id is built after the path has its final form, so that the base lies exactly where the
    // stored record will say.
    if (const int failed = FillArea(msgbase::BuildAreaId(area.record), area, err); failed != 0) return failed;
    out << "  " << area.record.AreaName << ": " << area.messages.size() << " messages\n";
    records.push_back(area.record);
  }
  if (!WriteAreaFile(systemDir + areas::kAreaFileName, records)) {
    err << "wrmrdemo: cannot write " << systemDir << areas::kAreaFileName << "\n";
    return 1;
  }
  if (!WriteDemoSounds(soundDir)) {
    err << "wrmrdemo: cannot write the sounds into " << soundDir << "\n";
    return 1;
  }
  if (!WriteSettings(systemDir, soundDir)) {
    err << "wrmrdemo: cannot write " << ini << "\n";
    return 1;
  }
  out << "Demo setup made in " << base << " (settings: " << ini << ")\n";
  return 0;
}

}  // namespace demo

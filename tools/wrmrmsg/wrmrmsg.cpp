// Map: usage text; option parsing; the commands list, show, post, delete,
// lastread, create; Run.
#include "tools/wrmrmsg/wrmrmsg.h"

#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "msgbase/common/date_time.h"
#include "msgbase/common/text_helpers.h"
#include "msgbase/open_area.h"

namespace wrmrmsg {
namespace {

using msgbase::MessageBase;
using msgbase::MessageNumber;

constexpr int kExitUsage = 1;
constexpr int kExitCannotOpen = 2;
constexpr int kExitNoSuchMessage = 3;
constexpr int kExitFailed = 4;

constexpr const char* kUsage =
    "usage: wrmrmsg COMMAND AREA-ID [ARGUMENTS]\n"
    "  list AREA-ID                  one line per message: number, from, to, subject, date, time,\n"
    "                                attributes (tab-separated)\n"
    "  show AREA-ID N [--raw]        header and text of message N (--raw: the text's bytes as stored)\n"
    "  post AREA-ID [OPTIONS] < TEXT store a new message, marked unsent; lines of TEXT that begin with\n"
    "                                ^A (the two characters) are stored as kludge lines\n"
    "      --from NAME --to NAME --subject TEXT --kind echo|net|local (default echo)\n"
    "      --orig ADDRESS --dest ADDRESS --date MM-DD-YY --time HH:MM (default now)\n"
    "      --reply-to N --private --crash --kill-sent --file-attach --not-local\n"
    "  delete AREA-ID N              delete message N\n"
    "  lastread AREA-ID [N] [--user K]  show, or set to N, the last-read message of user K (0)\n"
    "  create AREA-ID                create an empty base\n"
    "AREA-ID: F<dir> (*.MSG), H<board:3><dir> (Hudson), S<dir>/<base> (Squish),\n"
    "         E<board:4><dir>/ (Ezycom), J<dir>/<base> (JAM)\n";

// Options "--name value" and flags "--name"; the rest are positional.
struct CommandLine {
  std::vector<std::string> positional;
  std::map<std::string, std::string> options;
  std::vector<std::string> flags;
  bool Flag(const std::string& name) const {
    for (const auto& f : flags) {
      if (f == name) return true;
    }
    return false;
  }
  std::optional<std::string> Option(const std::string& name) const {
    const auto it = options.find(name);
    if (it == options.end()) return std::nullopt;
    return it->second;
  }
};

const std::vector<std::string> kValueOptions = {"--from", "--to",   "--subject", "--kind",     "--orig",
                                                "--dest", "--date", "--time",    "--reply-to", "--user"};

bool Parse(const std::vector<std::string>& args, CommandLine& line, std::ostream& err) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.rfind("--", 0) != 0) {
      line.positional.push_back(a);
      continue;
    }
    bool takesValue = false;
    for (const auto& o : kValueOptions) takesValue = takesValue || o == a;
    if (!takesValue) {
      line.flags.push_back(a);
    } else if (i + 1 < args.size()) {
      line.options[a] = args[++i];
    } else {
      err << "wrmrmsg: " << a << " needs a value\n";
      return false;
    }
  }
  return true;
}

bool ParseNumber(const std::string& text, MessageNumber& number) {
  if (text.empty() || !wrmrdll::ISNUMERIC(text) || text.size() > 9) return false;
  number = msgbase::TextToNumber(text);
  return true;
}

std::string Attributes(MessageBase& base) {
  const std::pair<bool, const char*> all[] = {
      {base.IsPrivate(), "Pvt"},         {base.IsCrash(), "Cra"},          {base.IsReceived(), "Rcv"},
      {base.IsSent(), "Snt"},            {base.IsFileAttach(), "Att"},     {base.IsKillSent(), "K/s"},
      {base.IsLocal(), "Loc"},           {base.IsFileRequest(), "Frq"},    {base.IsReceiptRequest(), "Rrq"},
      {base.IsReceipt(), "Cpt"},         {base.IsAuditRequest(), "Arq"},   {base.IsDeleted(), "Del"},
  };
  std::string text;
  for (const auto& [on, name] : all) {
    if (!on) continue;
    if (!text.empty()) text += ' ';
    text += name;
  }
  return text;
}

// A Ctrl-A shown as "^A", so that a terminal shows kludges as text.
std::string Visible(const std::string& line) {
  std::string shown;
  for (char c : line) {
    if (c == msgbase::kCtrlA) {
      shown += "^A";
    } else {
      shown += c;
    }
  }
  return shown;
}

bool Select(MessageBase& base, MessageNumber number) {
  base.SeekFirst(number);
  if (!base.SeekFound() || base.GetMessageNumber() != number) return false;
  base.ReadHeader();
  return true;
}

int List(MessageBase& base, std::ostream& out) {
  for (base.SeekFirst(1); base.SeekFound(); base.SeekNext()) {
    base.ReadHeader();
    out << base.GetMessageNumber() << '\t' << base.GetFromName() << '\t' << base.GetToName() << '\t'
        << base.GetSubject() << '\t' << base.GetDateText() << '\t' << base.GetTimeText() << '\t'
        << Attributes(base) << '\n';
  }
  return 0;
}

int Show(MessageBase& base, const CommandLine& line, std::ostream& out, std::ostream& err) {
  MessageNumber number = 0;
  if (line.positional.size() < 3 || !ParseNumber(line.positional[2], number)) {
    err << kUsage;
    return kExitUsage;
  }
  if (!Select(base, number)) {
    err << "wrmrmsg: no message " << number << "\n";
    return kExitNoSuchMessage;
  }
  msgbase::MessageAddress orig, dest;
  base.GetOrigAddress(orig);
  base.GetDestAddress(dest);
  out << "Number:  " << base.GetDisplayNumber() << "\n"
      << "From:    " << base.GetFromName() << " (" << msgbase::AddressToText(orig) << ")\n"
      << "To:      " << base.GetToName() << " (" << msgbase::AddressToText(dest) << ")\n"
      << "Subject: " << base.GetSubject() << "\n"
      << "Date:    " << base.GetDateText() << " " << base.GetTimeText() << "\n"
      << "Attr:    " << Attributes(base) << "\n"
      << "Reply:   to " << base.GetReplyTo() << ", first " << base.GetFirstReply() << ", next "
      << base.GetNextReply() << "\n\n";
  base.StartText();
  if (line.Flag("--raw")) {
    // A format may end its text with the last character or when GetChar finds
    // nothing (answering 0); either way no stored byte is lost.
    std::string bytes;
    while (!base.EndOfText()) {
      const std::uint32_t before = base.GetTextPosition();
      const char c = base.GetChar();
      if (c == '\0' && base.EndOfText() && base.GetTextPosition() == before) break;
      bytes += c;
    }
    while (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
    out << bytes;
    return 0;
  }
  while (!base.EndOfText()) out << Visible(base.GetLine(79)) << "\n";
  return 0;
}

int Post(MessageBase& base, const CommandLine& line, std::istream& in, std::ostream& out, std::ostream& err) {
  const std::string kind = line.Option("--kind").value_or("echo");
  std::uint8_t mailKind = msgbase::kMailEcho;
  if (kind == "net") {
    mailKind = msgbase::kMailNet;
  } else if (kind == "local") {
    mailKind = msgbase::kMailLocal;
  } else if (kind != "echo") {
    err << "wrmrmsg: --kind is echo, net or local\n";
    return kExitUsage;
  }
  msgbase::MessageAddress orig, dest;
  if (const auto a = line.Option("--orig"); a && !msgbase::ParseAddress(*a, {}, orig)) {
    err << "wrmrmsg: bad address " << *a << "\n";
    return kExitUsage;
  }
  if (const auto a = line.Option("--dest"); a && !msgbase::ParseAddress(*a, orig, dest)) {
    err << "wrmrmsg: bad address " << *a << "\n";
    return kExitUsage;
  }
  MessageNumber replyTo = 0;
  if (const auto r = line.Option("--reply-to"); r && !ParseNumber(*r, replyTo)) {
    err << "wrmrmsg: bad message number " << *r << "\n";
    return kExitUsage;
  }
  const msgbase::DateTime now = msgbase::CurrentDateTime();

  base.SetMailKind(mailKind);
  base.StartNewMessage();
  base.SetUnsent(true);
  base.SetLocal(!line.Flag("--not-local"));
  base.SetPrivate(line.Flag("--private"));
  base.SetCrash(line.Flag("--crash"));
  base.SetKillSent(line.Flag("--kill-sent"));
  base.SetFileAttach(line.Flag("--file-attach"));
  base.SetFromName(line.Option("--from").value_or(""));
  base.SetToName(line.Option("--to").value_or("All"));
  base.SetSubject(line.Option("--subject").value_or(""));
  base.SetDateText(line.Option("--date").value_or(msgbase::FormatDate("MM-DD-YY", now)));
  base.SetTimeText(line.Option("--time").value_or(msgbase::PadLeft(std::to_string(now.hour), '0', 2) + ":" +
                                                  msgbase::PadLeft(std::to_string(now.minute), '0', 2)));
  base.SetOrigAddress(orig);
  base.SetDestAddress(dest);
  base.SetReplyTo(replyTo);
  base.SetFirstReply(0);
  std::string text;
  while (std::getline(in, text)) {
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.rfind("^A", 0) == 0) {
      base.PutKludgeLine(msgbase::kCtrlA + text.substr(2));
    } else {
      base.PutLine(text);
    }
  }
  const msgbase::Status status = base.WriteMessage();
  if (status != 0) {
    err << "wrmrmsg: storing failed with status " << status << "\n";
    return kExitFailed;
  }
  out << base.GetMessageNumber() << "\n";
  return 0;
}

int Delete(MessageBase& base, const CommandLine& line, std::ostream& err) {
  MessageNumber number = 0;
  if (line.positional.size() < 3 || !ParseNumber(line.positional[2], number)) {
    err << kUsage;
    return kExitUsage;
  }
  if (!Select(base, number)) {
    err << "wrmrmsg: no message " << number << "\n";
    return kExitNoSuchMessage;
  }
  if (const msgbase::Status status = base.DeleteMessage(); status != 0) {
    err << "wrmrmsg: deleting failed with status " << status << "\n";
    return kExitFailed;
  }
  return 0;
}

int LastRead(MessageBase& base, const CommandLine& line, std::ostream& out, std::ostream& err) {
  MessageNumber user = 0;
  if (const auto u = line.Option("--user"); u && !ParseNumber(*u, user)) {
    err << "wrmrmsg: bad user number " << *u << "\n";
    return kExitUsage;
  }
  if (line.positional.size() >= 3) {
    MessageNumber number = 0;
    if (!ParseNumber(line.positional[2], number)) {
      err << kUsage;
      return kExitUsage;
    }
    base.SetLastRead(static_cast<std::uint32_t>(user), number);
    if (base.LastStatus() != 0) {
      err << "wrmrmsg: storing the last-read number failed with status " << base.LastStatus() << "\n";
      return kExitFailed;
    }
    return 0;
  }
  out << base.GetLastRead(static_cast<std::uint32_t>(user)) << "\n";
  return 0;
}

int Create(const std::string& areaId, std::ostream& err) {
  std::unique_ptr<MessageBase> base = msgbase::CreateMessageBase(areaId[0]);
  if (!base) {
    err << "wrmrmsg: unknown format letter '" << areaId[0] << "'\n";
    return kExitUsage;
  }
  base->SetBasePath(areaId.substr(1));
  if (const msgbase::Status status = base->CreateBase(0, 0); status != 0) {
    err << "wrmrmsg: creating the base failed with status " << status << "\n";
    return kExitFailed;
  }
  return 0;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  CommandLine line;
  if (!Parse(args, line, err)) return kExitUsage;
  if (line.positional.size() < 2 || line.Flag("--help")) {
    err << kUsage;
    return kExitUsage;
  }
  const std::string& command = line.positional[0];
  const std::string& areaId = line.positional[1];
  if (areaId.empty()) {
    err << kUsage;
    return kExitUsage;
  }
  if (command == "create") return Create(areaId, err);

  std::unique_ptr<MessageBase> base;
  if (!msgbase::OpenArea(areaId, base)) {
    err << "wrmrmsg: cannot open the message base " << areaId << "\n";
    return kExitCannotOpen;
  }
  int code = kExitUsage;
  if (command == "list") {
    code = List(*base, out);
  } else if (command == "show") {
    code = Show(*base, line, out, err);
  } else if (command == "post") {
    code = Post(*base, line, in, out, err);
  } else if (command == "delete") {
    code = Delete(*base, line, err);
  } else if (command == "lastread") {
    code = LastRead(*base, line, out, err);
  } else {
    err << "wrmrmsg: unknown command " << command << "\n" << kUsage;
  }
  if (!msgbase::CloseArea(base) && code == 0) {
    err << "wrmrmsg: closing the message base failed\n";
    code = kExitFailed;
  }
  return code;
}

}  // namespace wrmrmsg

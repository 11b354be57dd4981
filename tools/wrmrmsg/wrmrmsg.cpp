// Map: delete, lastread and create; Run, which opens the base and hands each
// command to its file (reading.cpp: list, show; posting.cpp: post;
// checking.cpp: check and repair, which work on a base that may not open).
#include "tools/wrmrmsg/wrmrmsg.h"

#include <iostream>
#include <memory>

#include "msgbase/open_area.h"
#include "platform/program_info.h"
#include "tools/wrmrmsg/checking.h"
#include "tools/wrmrmsg/command_line.h"
#include "tools/wrmrmsg/posting.h"
#include "tools/wrmrmsg/reading.h"

namespace wrmrmsg {
namespace {

using msgbase::MessageBase;
using msgbase::MessageNumber;

// The number is the third positional word, after the command and the area id. SelectMessage
// accepts an exact match only, so a number no longer in the base ends with kExitNoSuchMessage
// instead of deleting a neighbour.
int Delete(MessageBase& base, const CommandLine& line, std::ostream& err) {
  MessageNumber number = 0;
  if (line.positional.size() < 3 || !ParseNumber(line.positional[2], number)) {
    err << Usage("delete");
    return kExitUsage;
  }
  if (!SelectMessage(base, number)) {
    err << "wrmrmsg: no message " << number << "\n";
    return kExitNoSuchMessage;
  }
  if (const msgbase::Status status = base.DeleteMessage(); status != 0) {
    err << "wrmrmsg: deleting failed: " << Described(base, status) << "\n";
    return kExitFailed;
  }
  return kExitOk;
}

// A third positional word makes this a write, which prints nothing on success; without it the
// stored mark is printed. User 0 stands when --user is absent.
int LastRead(MessageBase& base, const CommandLine& line, std::ostream& out, std::ostream& err) {
  MessageNumber user = 0;
  if (const auto u = line.Option("--user"); u && !ParseNumber(*u, user)) {
    err << "wrmrmsg: bad user number " << *u << "\n";
    return kExitUsage;
  }
  if (line.positional.size() >= 3) {
    MessageNumber number = 0;
    if (!ParseNumber(line.positional[2], number)) {
      err << Usage("lastread");
      return kExitUsage;
    }
    // ParseNumber caps the user number at 2147483647, so the cast loses nothing. The outcome is
    // read from LastStatus, so no other call on the base may come in between.
    base.SetLastRead(static_cast<std::uint32_t>(user), number);
    if (base.LastStatus() != 0) {
      err << "wrmrmsg: storing the last-read number failed: " << Described(base, base.LastStatus()) << "\n";
      return kExitFailed;
    }
    return kExitOk;
  }
  out << base.GetLastRead(static_cast<std::uint32_t>(user)) << "\n";
  return kExitOk;
}

// Needs a non-empty id, which Run has checked: the first character picks the format and the rest
// is handed over as the path, so "Fmail" gives 'F' and "mail".
int Create(const std::string& areaId, std::ostream& err) {
  std::unique_ptr<MessageBase> base = msgbase::CreateMessageBase(areaId[0]);
  if (!base) {
    err << "wrmrmsg: unknown format letter '" << areaId[0] << "'\n";
    return kExitUsage;
  }
  base->SetBasePath(areaId.substr(1));
  if (const msgbase::Status status = base->CreateBase(0, 0); status != 0) {
    err << "wrmrmsg: creating the base failed: " << Described(*base, status) << "\n";
    return kExitFailed;
  }
  return kExitOk;
}

// Run's last branch takes whatever passes this test and has no branch of its own as lastread, so a
// word added here needs its branch there too.
bool IsCommand(const std::string& word) {
  for (const char* c : {"list", "show", "post", "delete", "lastread", "create", "check", "repair"}) {
    if (word == c) return true;
  }
  return false;
}

}  // namespace

int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  CommandLine line;
  std::string error;
  if (!ParseCommandLine(args, line, error)) {
    err << "wrmrmsg: " << error << "\n";
    return kExitUsage;
  }
  const std::string command = line.positional.empty() ? std::string() : line.positional[0];
  // Counts only without a command; `list AREA-ID --version` runs the list.
  if (line.Flag("--version") && command.empty()) {
    out << platform::VersionLine("wrmrmsg") << "\n";
    return kExitOk;
  }
  // Asked for: the usage on standard output, and success.
  if (line.Flag("--help")) {
    out << Usage(command);
    return kExitOk;
  }
  // Stands after --help, so that `post --help` works without an area id. The empty id is refused
  // because Create reads its first character.
  if (line.positional.size() < 2 || line.positional[1].empty()) {
    err << Usage(command);
    return kExitUsage;
  }
  if (!IsCommand(command)) {
    err << "wrmrmsg: unknown command " << command << "\n" << Usage("");
    return kExitUsage;
  }
  const std::string& areaId = line.positional[1];
  // These three get the id itself and return before OpenArea, since create has no base to open
  // yet.
  if (command == "create") return Create(areaId, err);
  if (command == "check") return CheckBase(areaId, out, err);
  if (command == "repair") return RepairBase(areaId, out, err);

  std::unique_ptr<MessageBase> base;
  if (std::string why; !msgbase::OpenArea(areaId, base, &why)) {
    err << "wrmrmsg: cannot open the message base " << areaId << ": " << why << "\n";
    return kExitCannotOpen;
  }
  int code = kExitUsage;
  if (command == "list") {
    code = ListMessages(*base, line, out, err);
  } else if (command == "show") {
    code = ShowMessage(*base, line, out, err);
  } else if (command == "post") {
    code = PostMessage(*base, line, in, out, err);
  } else if (command == "delete") {
    code = Delete(*base, line, err);
  } else {
    code = LastRead(*base, line, out, err);
  }
  // CloseArea stands first in the condition, so the base is closed after a failed command too. A
  // closing failure is reported only when the command succeeded; otherwise the command's own exit
  // code is kept.
  if (std::string why; !msgbase::CloseArea(base, &why) && code == kExitOk) {
    err << "wrmrmsg: closing the message base failed: " << why << "\n";
    code = kExitFailed;
  }
  return code;
}

}  // namespace wrmrmsg

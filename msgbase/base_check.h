// Checking a base for damage and repairing what can be derived.
//
// A check reads the whole base at its location under the writers' lock and says
// what is damaged, as a user is to find it: which file, which offset, which
// message. A repair rebuilds what the format can derive from what it keeps
// (an index from the headers or frames, counts from the records), keeps every
// message that can still be read and says what it could not keep. Before any
// repair, RepairArea copies the base's files beside them
// ("<file>.bak-YYYYMMDD-HHMMSS"), so nothing a repair drops is gone for good.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "msgbase/common/file_helpers.h"

namespace msgbase {

class MessageBase;
using MessageNumber = std::int32_t;

// One thing a check or repair found.
struct BaseFinding {
  std::string file;            // the file as the file system names it
  std::uint64_t offset = 0;    // where in it
  MessageNumber message = 0;   // the message it concerns; 0 when not one message's
  std::string what;            // in words: "the index names frame 4096, past the file's end"
};

struct CheckReport {
  std::vector<BaseFinding> damage;  // empty: nothing is damaged
  std::uint32_t messages = 0;       // messages whose header and text read whole
};

struct RepairReport {
  std::vector<std::string> rebuilt;  // in words: "the index (.SQI) from the frames"
  std::vector<BaseFinding> lost;     // what could not be kept
  std::uint32_t kept = 0;            // messages whose header and text read whole afterwards
};

// "file, offset N, message M: what" (the parts that are known).
std::string FindingText(const BaseFinding& finding);

// Reads every message of an open base (header, every getter, the whole text)
// and adds to the report each one that does not read whole, except those a
// format's own look at its files has named already; counts the rest. A finding
// names `fileOfMessages` (the format's header or message file) where the base
// did not say which file. The base's position is left after the last message.
void CheckMessages(MessageBase& base, CheckReport& report, const std::string& fileOfMessages = {},
                   const std::set<MessageNumber>& alreadyNamed = {});

// The end of a format's repair: opens the repaired base, reads every message
// as a reader does, counts what reads whole as kept and lists the rest as not
// kept (naming `fileOfMessages` where the base did not say which file), and
// closes it again. Answers the open's or the close's status.
[[nodiscard]] Status ReadBackAfterRepair(MessageBase& base, const std::string& fileOfMessages, RepairReport& report);

// What `wrmrmsg check` and the reader run. `areaId` is the id with its format
// letter. The answer is 0 when the check ran (report.damage tells the rest);
// otherwise the check could not run, and `why` says why.
[[nodiscard]] Status CheckArea(const std::string& areaId, CheckReport& report, std::string& why);

// The files a repair of the area would copy first (MessageBase::BaseFiles);
// empty for an unknown format letter.
std::vector<std::string> BaseFilesOf(const std::string& areaId);

// The name of the backup of `file` made with `suffix`.
std::string BackupNameOf(const std::string& file, const std::string& suffix);

// Copies the base's files beside them with `suffix` (BackupSuffixNow), then
// repairs. `backups` names the copies made. The answer is 0 when the repair ran;
// otherwise `why` says why (a failed backup stops everything before the base is
// touched, and the copies made so far stay).
[[nodiscard]] Status RepairArea(const std::string& areaId, const std::string& suffix, RepairReport& report,
                                std::vector<std::string>& backups, std::string& why);

// ".bak-YYYYMMDD-HHMMSS" of the local time now.
std::string BackupSuffixNow();

}  // namespace msgbase

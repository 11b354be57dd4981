/*
 * Checks and repairs message bases, by area id from outside and message by message inside.
 * CheckArea and RepairArea build the format object through BaseAt, which splits the id into letter
 * and location, and then hand over to CheckBase or RepairBase. Both of those, as written here,
 * rest on CheckMessages, which walks an open base and puts its findings and its count into the
 * caller's report. Trouble with the base's contents goes into the report, while a status other
 * than 0 says that the work itself did not run to its end.
 */
#include "msgbase/base_check.h"

#include <ctime>
#include <memory>
#include <utility>

#include "msgbase/message_base.h"
#include "msgbase/open_area.h"
#include "platform/file_system.h"

namespace msgbase {
namespace {

// A text longer than any a format can hold (JAM's limit is far below it): a
// GetChar that never reaches its end is itself damage, not a reason to hang.
constexpr std::uint64_t kLongestText = 64ull << 20;

// Reads what a reader reads of the current message; false when it does not
// read whole, with the reason in `what`.
bool ReadsWhole(MessageBase& base, std::string& what) {
  base.ReadHeader();
  if (base.LastStatus() != 0) {
    what = "the header does not read: " + base.StatusText(base.LastStatus());
    return false;
  }
  MessageAddress address;
  base.GetOrigAddress(address);
  base.GetDestAddress(address);
  (void)base.GetFromName();
  (void)base.GetToName();
  (void)base.GetSubject();
  (void)base.GetWritten();
  (void)base.GetReplyTo();
  (void)base.GetFirstReply();
  (void)base.GetNextReply();
  (void)base.GetCost();
  (void)base.IsPrivate();
  (void)base.IsDeleted();
  (void)base.IsUnsent();
  base.StartText();
  std::uint64_t length = 0;
  // The loop stops at the end of the text or at the first failing status; the status test after it
  // tells the two apart.
  while (!base.EndOfText() && base.LastStatus() == 0) {
    (void)base.GetChar();
    // The limit is 67,108,864 characters: a text of exactly that length still passes, one more is
    // a finding.
    if (++length > kLongestText) {
      what = "the text does not end";
      return false;
    }
  }
  if (base.LastStatus() != 0) {
    what = "the text does not read: " + base.StatusText(base.LastStatus());
    return false;
  }
  return true;
}

// The implementation for the id's letter, given the id's location; empty (and
// `why` set) for an id without a known letter.
std::unique_ptr<MessageBase> BaseAt(const std::string& areaId, std::string& why) {
  std::unique_ptr<MessageBase> base = areaId.empty() ? nullptr : CreateMessageBase(areaId[0]);
  if (!base) {
    why = areaId.empty() ? "no area id" : "no message base format has the letter '" + areaId.substr(0, 1) + "'";
    return nullptr;
  }
  // An id of one letter gives an empty location here, since substr(1) of a one-character string is
  // allowed.
  base->SetBasePath(areaId.substr(1));
  return base;
}

}  // namespace

// File "A.SQI", offset 4096 and message 7 give "A.SQI, offset 4096, message 7: " and the words. An
// offset of 0 is left out, and so is an offset without a file.
std::string FindingText(const BaseFinding& finding) {
  std::string text;
  if (!finding.file.empty()) {
    text = finding.file;
    if (finding.offset != 0) text += ", offset " + std::to_string(finding.offset);
  }
  if (finding.message != 0) text += (text.empty() ? "" : ", ") + std::string("message ") + std::to_string(finding.message);
  if (!text.empty()) text += ": ";
  return text + finding.what;
}

// A message in `alreadyNamed` is still read and is counted if it reads whole; if not, it is
// neither counted nor named a second time.
void CheckMessages(MessageBase& base, CheckReport& report, const std::string& fileOfMessages,
                   const std::set<MessageNumber>& alreadyNamed) {
  for (base.SeekFirst(1); base.SeekFound(); base.SeekNext()) {
    const MessageNumber number = base.GetMessageNumber();
    const std::uint32_t position = base.GetPosition();
    std::string what;
    if (ReadsWhole(base, what)) {
      ++report.messages;
    } else if (alreadyNamed.count(number) == 0) {
      report.damage.push_back(BaseFinding{fileOfMessages, 0, number, what});
    }
    // Reading may have moved the format's position (a text spooled through
    // another record); the walk goes on from the message it was at.
    base.SetPosition(position);
  }
}

// A failed open leaves the report as it was. Otherwise `kept` is overwritten, but the findings are
// added behind those the repair has already put into `lost`.
Status ReadBackAfterRepair(MessageBase& base, const std::string& fileOfMessages, RepairReport& report) {
  if (const Status opened = base.OpenBase(); opened != 0) return opened;
  CheckReport walk;
  CheckMessages(base, walk, fileOfMessages);
  report.kept = walk.messages;
  for (BaseFinding& finding : walk.damage) report.lost.push_back(std::move(finding));
  return base.CloseBase();
}

std::string BackupSuffixNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local {};
  (void)localtime_r(&now, &local);
  // The suffix takes 20 characters and a NUL, so strftime has room to spare.
  char text[32];
  (void)std::strftime(text, sizeof text, ".bak-%Y%m%d-%H%M%S", &local);
  return text;
}

// Slashes at the end go first, so "/fido/mail/" is copied to a name beside the directory and not
// to one inside it. A lone "/" is kept.
std::string BackupNameOf(const std::string& file, const std::string& suffix) {
  std::string path = file;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path + suffix;
}

std::vector<std::string> BaseFilesOf(const std::string& areaId) {
  std::string why;
  std::unique_ptr<MessageBase> base = BaseAt(areaId, why);
  return base ? base->BaseFiles() : std::vector<std::string>{};
}

Status CheckArea(const std::string& areaId, CheckReport& report, std::string& why) {
  std::unique_ptr<MessageBase> base = BaseAt(areaId, why);
  if (!base) return platform::kDosInvalidFunction;
  const Status status = base->CheckBase(report);
  if (status != 0) why = base->StatusText(status);
  return status;
}

// One suffix serves the whole run, so the copies of one repair can be told as a set. A copy is
// listed in `backups` after it succeeded, so the file that failed is not among them.
Status RepairArea(const std::string& areaId, const std::string& suffix, RepairReport& report,
                  std::vector<std::string>& backups, std::string& why) {
  std::unique_ptr<MessageBase> base = BaseAt(areaId, why);
  if (!base) return platform::kDosInvalidFunction;
  for (const std::string& file : base->BaseFiles()) {
    const std::string backup = BackupNameOf(file, suffix);
    if (const platform::DosStatus status = platform::CopyFileOrDirectory(file, backup); status != 0) {
      why = "the backup " + backup + " could not be made (" + platform::DosErrorText(status) +
            "); nothing was repaired";
      return status;
    }
    backups.push_back(backup);
  }
  const Status status = base->RepairBase(report);
  if (status != 0) why = base->StatusText(status);
  return status;
}

// A base that does not open is a finding and not a failed check: the answer is 0 and the caller
// has to look at `report.damage`.
Status MessageBase::CheckBase(CheckReport& report) {
  if (const Status status = OpenBase(); status != 0) {
    report.damage.push_back(BaseFinding{{}, 0, 0, "the base does not open: " + StatusText(status)});
    return 0;
  }
  CheckMessages(*this, report);
  return CloseBase();
}

// Rebuilds nothing: it runs the check and passes on what was damaged as lost and what read whole
// as kept. `rebuilt` stays untouched, and `lost` is replaced here, not added to.
Status MessageBase::RepairBase(RepairReport& report) {
  CheckReport check;
  if (const Status status = CheckBase(check); status != 0) return status;
  report.lost = std::move(check.damage);
  report.kept = check.messages;
  return 0;
}

}  // namespace msgbase

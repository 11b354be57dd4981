// Checking a *.MSG directory and clearing what our own stores left behind.
//
// A *.MSG area keeps nothing twice: there is no index to rebuild and no count
// to set right. What a check finds is message files that cannot be read (too
// short for the 190-byte header, not readable at all, or failing as a reader
// reads them) and our temporary files that a killed store left behind
// (stale_temp.h). A repair removes those temporary files; the message files
// that do not read are reported and left where they are, for the user to look
// at (the backup made before the repair holds the whole directory anyway).
#include <set>

#include "msgbase/fido/fido_base.h"
#include "msgbase/fido/stale_temp.h"
#include "platform/file_system.h"

namespace msgbase::fido_detail {

using platform::kDosOk;

namespace {

std::string Number(std::uint64_t n) { return std::to_string(n); }

// The message files of the directory that a reader cannot take for a message
// at all, with the reason.
std::vector<BaseFinding> UnreadableFiles(const std::string& directory) {
  std::vector<BaseFinding> found;
  std::vector<platform::DirectoryEntry> entries;
  if (platform::SearchDirectory(directory, "*.msg", &entries) != kDosOk) return found;
  for (const platform::DirectoryEntry& entry : entries) {
    const std::uint32_t number = MessageNumberOfName(entry.name);
    if (entry.isDirectory || number == 0) continue;
    const std::string path = directory + entry.name;
    platform::File file;
    const platform::DosStatus opened = file.Open(path, platform::OpenMode::ReadOnly);
    (void)file.Close();  // only opened to see that it can be
    if (opened != kDosOk) {
      found.push_back(BaseFinding{path, 0, static_cast<MessageNumber>(number),
                                  "the message file cannot be read (" + platform::DosErrorText(opened) + ")"});
    } else if (entry.size < kHeaderSize) {
      found.push_back(BaseFinding{path, 0, static_cast<MessageNumber>(number),
                                  "the message file is " + Number(entry.size) + " bytes long, shorter than the " +
                                      Number(kHeaderSize) + "-byte message header"});
    }
  }
  return found;
}


// The message files the reader's walk finds damaged, beyond those already named.
void AddWalkFindings(FidoBase& base, MessageDirectory& numbers, const std::string& directory,
                            std::set<MessageNumber>& named, CheckReport& report) {
  CheckReport walk;
  CheckMessages(base, walk);
  report.messages = walk.messages;
  (void)numbers.Refresh();  // a name is only a help in the finding
  for (BaseFinding& finding : walk.damage) {
    if (named.count(finding.message) != 0) continue;
    if (finding.file.empty()) {
      const MessageDirectory::Entry* entry = numbers.Find(static_cast<std::uint32_t>(finding.message));
      finding.file = entry != nullptr ? directory + entry->name : directory;
    }
    named.insert(finding.message);
    report.damage.push_back(std::move(finding));
  }
}

}  // namespace

std::vector<std::string> FidoBase::BaseFiles() {
  ResolveDirectory();
  if (directory_.empty() || !platform::DirectoryExists(directory_)) return {};
  return {directory_};
}

Status FidoBase::CheckBase(CheckReport& report) {
  (void)CloseBase();  // the check reads the files as they are on disk
  ResolveDirectory();
  if (directory_.empty() || !platform::DirectoryExists(directory_)) {
    report.damage.push_back(BaseFinding{location_, 0, 0, "the message directory is missing"});
    return kDosOk;
  }
  std::set<MessageNumber> named;
  for (BaseFinding& finding : UnreadableFiles(directory_)) {
    named.insert(finding.message);
    report.damage.push_back(std::move(finding));
  }
  for (const std::string& path : StaleTempFiles(directory_, TempNamesIn(directory_))) {
    report.damage.push_back(BaseFinding{path, 0, 0,
                                        "a temporary file of a store that was stopped before it finished "
                                        "(no message; a repair removes it)"});
  }
  // The walk itself: no stale file is removed by a check, so the open that
  // would remove them is not used here.
  AddWalkFindings(*this, numbers_, directory_, named, report);
  (void)CloseBase();  // only read
  return kDosOk;
}

Status FidoBase::RepairBase(RepairReport& report) {
  (void)CloseBase();  // the repair works on the files as they are on disk
  ResolveDirectory();
  if (directory_.empty() || !platform::DirectoryExists(directory_)) return platform::kDosPathNotFound;
  const std::vector<std::string> removed = RemoveStaleTempFiles(directory_, TempNamesIn(directory_));
  if (!removed.empty()) {
    std::string names;
    for (const std::string& path : removed) names += (names.empty() ? "" : ", ") + path;
    report.rebuilt.push_back("removed " + Number(removed.size()) + " temporary file(s) of stores that were " +
                             "stopped before they finished: " + names);
    numbers_.Invalidate();
  }
  CheckReport check;
  std::set<MessageNumber> named;
  for (BaseFinding& finding : UnreadableFiles(directory_)) {
    named.insert(finding.message);
    check.damage.push_back(std::move(finding));
  }
  AddWalkFindings(*this, numbers_, directory_, named, check);
  for (BaseFinding& finding : check.damage) {
    finding.what += "; left in place";
    report.lost.push_back(std::move(finding));
  }
  report.kept = check.messages;
  return CloseBase();
}

}  // namespace msgbase::fido_detail

#include "fidonet/msgid_serials.h"

#include <cstdio>
#include <cstdlib>

#include "fidonet/composition.h"
#include "platform/file.h"
#include "platform/region_lock.h"
#include "platform/user_dirs.h"

namespace fidonet {
namespace {

constexpr std::size_t kLength = 8;  // eight hexadecimal digits, as in the MSGID

std::uint32_t SerialValue(const std::string& text) {
  return static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 16));
}

std::string SerialText(std::uint32_t value) {
  char text[16];
  (void)std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
  return text;
}

bool IsSerial(const std::string& text) {
  if (text.size() != kLength) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace

std::string DefaultSerialFile() { return platform::DataDirectory() + "msgid.serial"; }

std::string FreshMsgidSerial(const msgbase::DateTime& now, const std::string& serialFile) {
  std::string ofNow = MsgidSerial(now);
  const std::size_t slash = serialFile.find_last_of('/');
  // A missing directory shows as the open below failing
  if (slash != std::string::npos) (void)platform::MakeDirectories(serialFile.substr(0, slash + 1));
  platform::File file;
  if (file.OpenOrCreate(serialFile) != platform::kDosOk) return ofNow;
  if (platform::LockRegionRetry(file, 0, 1) != platform::kDosOk) return ofNow;
  std::string last;
  std::string serial = ofNow;
  if (file.Seek(0) == platform::kDosOk && file.ReadAll(last) == platform::kDosOk) {
    if (!last.empty() && last.back() == '\n') last.pop_back();
    // A file someone else wrote into is taken as no serial at all.
    if (IsSerial(last) && SerialValue(last) >= SerialValue(ofNow)) serial = SerialText(SerialValue(last) + 1);
  }
  const std::string line = serial + "\n";
  std::size_t put = 0;
  if (file.Seek(0) == platform::kDosOk && file.SetSize(0) == platform::kDosOk) {
    // The serial answered is fresh either way; only the next one may repeat
    (void)file.Write(line.data(), line.size(), &put);
  }
  (void)platform::UnlockRegion(file, 0, 1);  // closing the file gives the lock back all the same
  return serial;
}

}  // namespace fidonet

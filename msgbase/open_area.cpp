#include "msgbase/open_area.h"

#include "msgbase/format_registry.h"

namespace msgbase {

std::unique_ptr<MessageBase> CreateMessageBase(char letter) {
  const MessageBaseFormat* format = FormatByLetter(letter);
  return format != nullptr ? format->create() : nullptr;
}

bool OpenArea(const std::string& areaId, std::unique_ptr<MessageBase>& base, std::string* why) {
  base.reset();
  const auto fail = [why](std::string text) {
    if (why != nullptr) *why = std::move(text);
    return false;
  };
  if (areaId.empty()) return fail("no area id is given");
  std::unique_ptr<MessageBase> opened = CreateMessageBase(areaId[0]);
  if (!opened) return fail(std::string("no message base format has the letter '") + areaId[0] + "'");
  // The whole location goes to the format: a directory on this system is easily
  // longer than the 128 characters DOS had room for, and a cut one is another.
  opened->SetBasePath(areaId.substr(1));
  if (const Status status = opened->OpenBase(); status != 0) {
    return fail(opened->StatusText(status) + " (status " + std::to_string(status) + ")");
  }
  base = std::move(opened);
  return true;
}

bool CloseArea(std::unique_ptr<MessageBase>& base, std::string* why) {
  if (!base) return false;
  const Status status = base->CloseBase();
  if (status != 0 && why != nullptr) *why = base->StatusText(status) + " (status " + std::to_string(status) + ")";
  base.reset();
  return status == 0;
}

}  // namespace msgbase

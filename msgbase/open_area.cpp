#include "msgbase/open_area.h"

#include "msgbase/format_registry.h"

namespace msgbase {

std::unique_ptr<MessageBase> CreateMessageBase(char letter) {
  const MessageBaseFormat* format = FormatByLetter(letter);
  return format != nullptr ? format->create() : nullptr;
}

bool OpenArea(const std::string& areaId, std::unique_ptr<MessageBase>& base) {
  base.reset();
  if (areaId.empty()) return false;
  std::unique_ptr<MessageBase> opened = CreateMessageBase(areaId[0]);
  if (!opened) return false;
  // The whole location goes to the format: a directory on this system is easily
  // longer than the 128 characters DOS had room for, and a cut one is another.
  opened->SetBasePath(areaId.substr(1));
  if (opened->OpenBase() != 0) return false;
  base = std::move(opened);
  return true;
}

bool CloseArea(std::unique_ptr<MessageBase>& base) {
  if (!base) return false;
  const Status status = base->CloseBase();
  base.reset();
  return status == 0;
}

}  // namespace msgbase

// The five formats, each created by its own folder. A format whose folder is not
// built yet answers nullptr here, so the factory treats its letter as unknown.
#pragma once

#include <memory>

#include "msgbase/message_base.h"

namespace msgbase {

std::unique_ptr<MessageBase> CreateFidoBase();
std::unique_ptr<MessageBase> CreateHudsonBase();
std::unique_ptr<MessageBase> CreateSquishBase();
std::unique_ptr<MessageBase> CreateJamBase();
std::unique_ptr<MessageBase> CreateEzycomBase();

}  // namespace msgbase

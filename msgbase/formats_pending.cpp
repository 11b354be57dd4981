// Placeholders for formats whose folder is not built: the factory then treats
// their letter as unknown and OpenArea answers false.
#include "msgbase/formats.h"

namespace msgbase {

#ifdef WRMR_PENDING_FIDO
std::unique_ptr<MessageBase> CreateFidoBase() { return nullptr; }
#endif
#ifdef WRMR_PENDING_HUDSON
std::unique_ptr<MessageBase> CreateHudsonBase() { return nullptr; }
#endif
#ifdef WRMR_PENDING_SQUISH
std::unique_ptr<MessageBase> CreateSquishBase() { return nullptr; }
#endif
#ifdef WRMR_PENDING_JAM
std::unique_ptr<MessageBase> CreateJamBase() { return nullptr; }
#endif
#ifdef WRMR_PENDING_EZYCOM
std::unique_ptr<MessageBase> CreateEzycomBase() { return nullptr; }
#endif

}  // namespace msgbase

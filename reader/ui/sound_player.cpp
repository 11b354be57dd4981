#include "reader/ui/sound_player.h"

#include <canberra.h>
#include <sys/stat.h>

namespace reader::ui {
namespace {
constexpr std::uint32_t kSoundId = 1;  // one sound at a time
}

CanberraSoundPlayer::~CanberraSoundPlayer() {
  if (context_ != nullptr) ca_context_destroy(context_);
}

bool CanberraSoundPlayer::Ready() {
  if (context_ != nullptr) return true;
  if (unavailable_) return false;
  if (ca_context_create(&context_) != CA_SUCCESS) {
    context_ = nullptr;
    unavailable_ = true;
    return false;
  }
  ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Wrenmoor", CA_PROP_APPLICATION_ID,
                          "org.wrenmoor.reader", nullptr);
  // Opening the device can fail (no sound card, no sound server): then every
  // sound of the session is silence.
  if (ca_context_open(context_) != CA_SUCCESS) {
    ca_context_destroy(context_);
    context_ = nullptr;
    unavailable_ = true;
    return false;
  }
  return true;
}

void CanberraSoundPlayer::Play(const std::string& path) {
  // A missing file is not worth waking the sound service for.
  struct stat info {};
  if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
  if (!Ready()) return;
  ++requests_;
  ca_context_cancel(context_, kSoundId);
  lastStatus_ = ca_context_play(context_, kSoundId, CA_PROP_MEDIA_FILENAME, path.c_str(), CA_PROP_MEDIA_ROLE,
                                "event", CA_PROP_CANBERRA_CACHE_CONTROL, "never", nullptr);
}

}  // namespace reader::ui

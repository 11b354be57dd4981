// The reader's sounds, played with libcanberra: asynchronous (Play returns at
// once), and silent on every failure (no sound device, no file, a file that is
// not a sound), with nothing reported: sounds are a nicety, never an error.
#pragma once

#include <cstdint>
#include <string>

#include "reader/core/ports.h"

struct ca_context;

namespace reader::ui {

class CanberraSoundPlayer : public SoundPlayer {
 public:
  CanberraSoundPlayer() = default;
  ~CanberraSoundPlayer() override;
  CanberraSoundPlayer(const CanberraSoundPlayer&) = delete;
  CanberraSoundPlayer& operator=(const CanberraSoundPlayer&) = delete;

  // A new sound cuts off the one still playing, as the next message's sound
  // should not queue up behind the last one's.
  void Play(const std::string& path) override;

  // The libcanberra status of the last play request (0 = started), for tests.
  int LastStatus() const { return lastStatus_; }
  // How many play requests reached the sound service.
  int Requests() const { return requests_; }

 private:
  bool Ready();

  ca_context* context_ = nullptr;
  bool unavailable_ = false;
  int lastStatus_ = 0;
  int requests_ = 0;
};

}  // namespace reader::ui

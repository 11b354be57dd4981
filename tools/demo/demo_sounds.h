// The reader's four sounds for the demo, made here rather than shipped: short
// tones as 8 kHz, 8-bit mono PCM WAV files.
#pragma once

#include <string>

namespace demo {

// Writes Startup.wav, Next.wav, Prev.wav and Nomore.wav into `directory`
// (which ends in a separator). False when a file could not be written.
bool WriteDemoSounds(const std::string& directory);

}  // namespace demo

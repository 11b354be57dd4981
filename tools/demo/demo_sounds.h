// The reader's five sounds for the demo, made here rather than shipped: short
// tones as 8 kHz, 8-bit mono PCM WAV files.
#pragma once

#include <string>

namespace demo {

// Writes Startup.wav, Next.wav, Prev.wav, Nomore.wav and Newmail.wav into `directory`
// (which ends in a separator). False when a file could not be written.
bool WriteDemoSounds(const std::string& directory);

}  // namespace demo

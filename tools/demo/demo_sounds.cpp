/*
 * Synthesizes each sound from a list of frequencies and writes it out as a WAV file. Tones turns
 * the notes into unsigned 8-bit samples, Wav puts the header in front of them, and WriteDemoSounds
 * runs both for each table entry and saves the bytes. The sample rate is shared by the synthesis
 * and the header; if the two differed, pitch and length would be wrong.
 */
#include "tools/demo/demo_sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <vector>

namespace demo {
namespace {

constexpr std::uint32_t kSampleRate = 8000;

// Low byte first, as RIFF wants it: 8000 (0x1F40) becomes 40 1F 00 00.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// Notes one after another, each `milliseconds` long, softened at both ends so
// that they do not click.
std::vector<std::uint8_t> Tones(const std::vector<double>& hertz, int milliseconds) {
  std::vector<std::uint8_t> samples;
  // At 110 ms a note has 8000 * 110 / 1000 = 880 samples.
  const int perNote = static_cast<int>(kSampleRate) * milliseconds / 1000;
  for (const double f : hertz) {
    for (int i = 0; i < perNote; ++i) {
      // Rises over the first 80 samples (10 ms) and falls over the last 80. Notes shorter than 160
      // samples never reach full volume.
      const double envelope = std::min({1.0, i / 80.0, (perNote - i) / 80.0});
      const double value = std::sin(2 * std::numbers::pi * f * i / kSampleRate) * envelope * 90.0;
      // Silence is 128 in unsigned 8-bit samples; the peak of 90 keeps values within 38 to 218, so
      // the cast can't wrap.
      samples.push_back(static_cast<std::uint8_t>(128 + static_cast<int>(value)));
    }
  }
  return samples;
}

std::vector<std::uint8_t> Wav(const std::vector<std::uint8_t>& samples) {
  std::vector<std::uint8_t> out;
  const auto size = static_cast<std::uint32_t>(samples.size());
  for (char c : {'R', 'I', 'F', 'F'}) out.push_back(static_cast<std::uint8_t>(c));
  // Counts everything after this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
  // chunk's header, then the samples.
  PutU32(out, 36 + size);
  for (char c : {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '}) out.push_back(static_cast<std::uint8_t>(c));
  PutU32(out, 16);
  PutU16(out, 1);  // PCM
  PutU16(out, 1);  // mono
  PutU32(out, kSampleRate);
  PutU32(out, kSampleRate);  // bytes per second
  PutU16(out, 1);            // block align
  PutU16(out, 8);            // bits per sample
  for (char c : {'d', 'a', 't', 'a'}) out.push_back(static_cast<std::uint8_t>(c));
  PutU32(out, size);
  out.insert(out.end(), samples.begin(), samples.end());
  return out;
}

}  // namespace

bool WriteDemoSounds(const std::string& directory) {
  const struct {
    const char* name;
    std::vector<double> notes;
    int milliseconds;
  } kSounds[] = {
      {"Startup.wav", {523.25, 659.25, 783.99, 1046.5}, 110},  // a rising chord, like a wren's trill
      {"Next.wav", {880.0}, 60},
      {"Prev.wav", {660.0}, 60},
      {"Nomore.wav", {392.0, 261.63}, 160},
      {"Newmail.wav", {783.99, 1046.5, 783.99, 1046.5}, 70},  // mail has come in while the reader runs
  };
  for (const auto& sound : kSounds) {
    const std::vector<std::uint8_t> bytes = Wav(Tones(sound.notes, sound.milliseconds));
    std::ofstream file(directory + sound.name, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream in a failed state, so this one test after flushing
    // covers them all.
    if (!file.flush()) return false;
  }
  return true;
}

}  // namespace demo

/*
 * Reads and writes WRMR.ini through the platform's profile calls, one key at a time, keeping no
 * values here. A Setting carries all that Read needs, and ReadSwitch interprets what Read returns;
 * Write takes only a key. The numbered functions build the keys and settings of the origin and
 * forward lines, pulling n into range before it indexes a table.
 */
#include "shared/settings.h"

#include "platform/profile.h"
#include "util/wrmrdll.h"

namespace settings {
namespace {

// Lower-case spellings of the keys the configuration program writes.
constexpr std::array<std::string_view, kOriginCount> kOriginWriteKeys = {
    "origin1", "origin2", "origin3", "origin4", "origin5", "origin6", "origin7", "origin8"};

constexpr std::array<std::string_view, kForwardLineCount> kConfigForwardDefaults = {
    "Forward from area : @Aname @Astyl", "Originally From : @Fname", "Originally To : @Tname",
    "Originally written at : @Tdate"};

// With a count of 8, 0 gives 1 and 9 gives 8, so n - 1 is a valid index.
int Clamp(int n, int count) { return n < 1 ? 1 : (n > count ? count : n); }

}  // namespace

std::string Read(const Setting& setting) {
  return platform::ReadProfileString(setting.key.section, setting.key.name, setting.defaultValue,
                                     setting.bufferSize, kFileName);
}

bool ReadSwitch(const Setting& setting) {
  const std::string value = wrmrdll::UPPER(wrmrdll::STRIPBOTH(Read(setting), ' '));
  // The default picks the one word that matters: an unknown value such as "maybe" leaves a "Yes"
  // switch on and a "No" switch off.
  const bool onByDefault = wrmrdll::UPPER(std::string(setting.defaultValue)) == "YES";
  return onByDefault ? value != "NO" : value == "YES";
}

bool Write(const Key& key, std::string_view value) {
  return platform::WriteProfileString(key.section, key.name, value, kFileName);
}

Setting reader::Origin(int n) {
  n = Clamp(n, kOriginCount);
  return {{sections::kWriter, kOriginKeys[n - 1]}, n == 1 ? "WRMR" : "Wrenmoor", 79};
}

Setting reader::ForwardLine(int n) {
  return {{sections::kForward, kForwardKeys[Clamp(n, kForwardLineCount) - 1]}, " ", 79};
}

Setting config::Origin(int n) { return {{sections::kWriter, kOriginKeys[Clamp(n, kOriginCount) - 1]}, "", 79}; }

Key config::OriginWrite(int n) { return {sections::kWriter, kOriginWriteKeys[Clamp(n, kOriginCount) - 1]}; }

Setting config::ForwardLine(int n) {
  n = Clamp(n, kForwardLineCount);
  return {{sections::kForward, kForwardKeys[n - 1]}, kConfigForwardDefaults[n - 1], 79};
}

}  // namespace settings

// Helpers shared by the test programs: scratch directories, environment
// overrides and whole-file reads and writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A fresh directory under $TMPDIR, removed with everything in it when the object
// goes. Path() ends with '/'.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;
};

// Sets an environment variable for the object's life and restores it after.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::string& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Points the Windows directory (XDG_CONFIG_HOME), the data directory and the
// runtime directory into one scratch directory.
class ScratchHome {
 public:
  ScratchHome();
  const TempDir& Dir() const { return dir_; }
  std::string WindowsDir() const { return dir_.Path() + "config/wrenmoor/"; }
  std::string DataDir() const { return dir_.Path() + "data/wrenmoor/"; }

 private:
  TempDir dir_;
  ScopedEnv config_;
  ScopedEnv data_;
  ScopedEnv runtime_;
};

void WriteFileBytes(const std::string& path, const std::string& bytes);
std::string ReadFileBytes(const std::string& path);
bool PathExists(const std::string& path);
void MakeDir(const std::string& path);

}  // namespace testsupport

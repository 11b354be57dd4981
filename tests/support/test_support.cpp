/*
 * Test scaffolding that undoes itself: constructors make a scratch directory or set an environment
 * variable, and the destructors remove or restore it. ScratchHome joins the two, so its directory
 * must exist before the variables are built from its path. The file helpers throw when a file
 * cannot be opened.
 */
#include "tests/support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testsupport {

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable string.
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/wrmrtest-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern + "/";
}

TempDir::~TempDir() {
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

ScopedEnv::ScopedEnv(std::string name, const std::string& value) : name_(std::move(name)) {
  // old_ stays empty for an unset variable, so the destructor can tell unset from set but empty.
  if (const char* old = std::getenv(name_.c_str())) old_ = old;
  ::setenv(name_.c_str(), value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (old_) {
    ::setenv(name_.c_str(), old_->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

ScratchHome::ScratchHome()
    : config_("XDG_CONFIG_HOME", dir_.Path() + "config"),
      data_("XDG_DATA_HOME", dir_.Path() + "data"),
      runtime_("XDG_RUNTIME_DIR", dir_.Path() + "run") {
  MakeDir(dir_.Path() + "run");
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + path);
  out << bytes;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool PathExists(const std::string& path) { return std::filesystem::exists(path); }

void MakeDir(const std::string& path) { std::filesystem::create_directories(path); }

}  // namespace testsupport

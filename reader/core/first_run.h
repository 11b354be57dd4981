// The reader's first start: without WRMR.ini there is no setup to read, so
// instead of ending with an error the reader offers three ways to one:
//   (a) import the areas of a tosser found on this machine (crashmail.prefs,
//       fidoconfig) through the converters' own conversion;
//   (b) open the configuration program and go on once it has made a setup;
//   (c) a demo setup in a scratch directory, for this session only.
// It returns once WRMR.ini and AREAFS.FW are there, and start-up goes on as
// usual from them; quitting ends the program (exit code 0).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "convert/tossercfg/tosser_discovery.h"

namespace reader {

// A tosser's configuration as the dialog offers it.
struct TosserOffer {
  tossercfg::TosserCandidate candidate;
  std::string tosser;  // "crashmail", "hpt (fidoconfig)"
  // The areas an import would bring, by kind.
  std::size_t netmail = 0;
  std::size_t echo = 0;
  std::size_t local = 0;
  std::string address;  // the tosser's main address, maybe empty
  std::string sysop;

  // "12 echo areas, 1 netmail area, 2 local areas; 2:280/464.7, Jan Smit"
  std::string Contents() const;
};

enum class FirstRunAnswer { ImportTosser, OpenConfiguration, OpenDemo, Quit };

struct FirstRunChoice {
  FirstRunAnswer answer = FirstRunAnswer::Quit;
  std::size_t tosser = 0;  // ImportTosser: which of the offers
};

class FirstRunDialogs {
 public:
  virtual ~FirstRunDialogs() = default;
  // The first-run dialog: one choice per tosser offered (maybe none), the
  // configuration program, the demo; Quit (also Escape and closing).
  // `problem` says why the last choice led to no setup (empty at first).
  virtual FirstRunChoice Ask(const std::vector<TosserOffer>& tossers, const std::string& problem) = 0;
  // Runs `program` and returns once it has ended; false when it could not be
  // started.
  virtual bool RunProgram(const std::string& program) = 0;
};

class FirstRun {
 public:
  // `configurationProgram`: wrmrcfg's full name, empty when it is not there.
  FirstRun(FirstRunDialogs& dialogs, tossercfg::DiscoveryEnvironment environment, std::string configurationProgram)
      : dialogs_(dialogs), environment_(std::move(environment)), configurationProgram_(std::move(configurationProgram)) {}

  // True when there is no WRMR.ini: nothing was ever set up here.
  static bool Needed();
  // The tossers' configurations found, with what each holds.
  std::vector<TosserOffer> Offers() const;
  // Asks until a choice has made a setup (or the user quits).
  void Run();

 private:
  // Each answers what went wrong, or empty when the setup is there.
  std::string Import(const TosserOffer& offer);
  std::string Configure();
  std::string Demo();

  FirstRunDialogs& dialogs_;
  tossercfg::DiscoveryEnvironment environment_;
  std::string configurationProgram_;
};

}  // namespace reader

// The reader's first start without WRMR.ini: the tossers' configurations it
// finds, and each way of the first-run dialog to a window with mail in it
// (import, the configuration program, the demo), a failed import and Quit.
#include <filesystem>

#include "convert/tossercfg/tosser_discovery.h"
#include "platform/user_dirs.h"
#include "reader/core/first_run.h"
#include "tests/reader/core/reader_fixture.h"

namespace readertest {
namespace {

namespace fs = std::filesystem;
using reader::FirstRunAnswer;
using reader::FirstRunChoice;
using reader::TosserOffer;

// Answers the first-run dialog from a queue and records what it was shown.
struct FakeFirstRun : reader::FirstRunDialogs {
  // Taken from the front, one per Ask. A test queues only the choices it cares about; the Ask
  // after the last one quits.
  std::vector<FirstRunChoice> answers;
  // Grows together with problems by one entry per Ask, so the size of either tells how often the
  // dialog came up, and index 1 is what the second showing got.
  std::vector<std::vector<TosserOffer>> offered;
  std::vector<std::string> problems;
  std::vector<std::string> programsRun;
  // The hooks default to lambdas that do nothing, because calling an empty std::function throws
  // std::bad_function_call.
  std::function<void()> configurationProgram = [] {};
  // Runs when the offers have already been collected and handed to Ask but no choice has been
  // returned, so a test can change the disk between the two.
  std::function<void()> beforeAsk = [] {};

  FirstRunChoice Ask(const std::vector<TosserOffer>& tossers, const std::string& problem) override {
    beforeAsk();
    offered.push_back(tossers);
    problems.push_back(problem);
    if (answers.empty()) return {};  // Quit
    const FirstRunChoice next = answers.front();
    answers.erase(answers.begin());
    return next;
  }
  // Reports success even when configurationProgram changes nothing. What a run achieved can
  // therefore be seen only in the settings and area list it left on disk.
  bool RunProgram(const std::string& program) override {
    programsRun.push_back(program);
    configurationProgram();
    return true;
  }
};

// Fixture for a start without settings but with a netmail base already on disk. A test queues
// answers in firstRun_, starts the reader or runs reader::FirstRun directly, then checks what the
// dialog was shown and which files exist.
class FirstRunTest : public ReaderTest {
 protected:
  // The base class goes first because home_ and the area helpers are used right after it. The
  // message is stored but WRMR.ini is gone, so its subject can appear only once an import or the
  // test itself has made a setup that leads to this base.
  void SetUp() override {
    ReaderTest::SetUp();
    fs::remove(home_.WindowsDir() + "WRMR.ini");  // a first start: nothing set up
    netmail_ = FidoArea("NETMAIL", areas::kNetmail);
    Post(netmail_, Msg{.from = "Jan Smit", .to = "Robin Wren", .subject = "Welcome to the net"});
  }

  // Adds the fake dialog to the base fixture's ports. The reader gets a pointer to the fixture's
  // own member, so answers must be queued before the start and the records can be read after it.
  reader::ReaderPorts Ports() {
    reader::ReaderPorts ports = ReaderTest::Ports();
    ports.firstRun = &firstRun_;
    return ports;
  }
  void StartReader() {
    reader_ = std::make_unique<reader::Reader>(Ports());
    reader_->Start({6, 4, 2}, {6, 4, 2});
  }
  // Leaving the program reaches the test as a platform::ProgramExit thrown out of Start. If Start
  // returns normally, ADD_FAILURE reports it; an exception of another type is not caught here and
  // fails the test through the framework.
  void ExpectStartExits(int code) {
    reader_ = std::make_unique<reader::Reader>(Ports());
    try {
      reader_->Start({6, 4, 2}, {6, 4, 2});
      ADD_FAILURE() << "the program went on";
    } catch (const platform::ProgramExit& e) {
      EXPECT_EQ(e.exitCode, code);
    }
  }

  // A crashmail.prefs of a point: its netmail (*.MSG, with one message), an
  // echo and a local area in JAM, a pass-through area and an unconfirmed one.
  std::string WritePrefs(const std::string& path) const {
    // The division binds tighter than the plus, so each path is joined before it is put into the
    // text. Of the five areas, BIRDS.PASS has no base and UNCONFIRMED belongs to the NEW.ONE line
    // above it, which leaves one netmail, one echo and one local area to import.
    testsupport::WriteFileBytes(path,
                                "SYSOP \"Robin Wren\"\n"
                                "AKA 2:280/464.7\n"
                                "NETMAIL NETMAIL 2:280/464.7 MSG \"" + netmail_.Path + "\"\n"
                                "AREA WREN.TALK 2:280/464.7 JAM \"" + home_.Dir() / "wren.talk" + "\"\n"
                                "AREA BIRDS.PASS 2:280/464.7\n"
                                "LOCALAREA NOTES 2:280/464.7 JAM \"" + home_.Dir() / "notes" + "\"\n"
                                "AREA NEW.ONE 2:280/464.7 JAM \"" + home_.Dir() / "new.one" + "\"\n"
                                "UNCONFIRMED\n");
    return path;
  }

  FakeFirstRun firstRun_;
  // The same record goes into the prefs file and into WriteAreas, so both ways of setting up lead
  // to the base holding the welcome message.
  areas::AreaRecord netmail_;
};

// The search gets its places in a DiscoveryEnvironment, so they can be changed between calls
// without touching the process environment.
TEST_F(FirstRunTest, TossersAreFoundInTheirPlacesEachOnceAndInOrder) {
  const std::string home = home_.Dir() / "home/";
  testsupport::MakeDir(home);
  testsupport::MakeDir(home + ".crashmail");
  testsupport::MakeDir(home + "fido");
  testsupport::MakeDir(home + "fido/config.d");
  tossercfg::DiscoveryEnvironment env;
  env.home = home;
  // Points the system-wide place into the test directory too, so that a configuration installed on
  // the machine cannot add to the results.
  env.systemFidoConfig = home_.Dir() / "etc-fido-config";
  // The directories .crashmail and fido exist by now, which shows that they do not count without a
  // configuration file in them.
  EXPECT_TRUE(tossercfg::FindTosserConfigs(env).empty()) << "nothing there, nothing found";

  env.cmConfigFile = WritePrefs(home_.Dir() / "named.prefs");
  WritePrefs(home + "crashmail.prefs");
  WritePrefs(home + ".crashmail/crashmail.prefs");
  testsupport::WriteFileBytes(home + "fido/config", "Address 2:280/464.7\n");
  testsupport::WriteFileBytes(env.systemFidoConfig, "Address 2:280/464.7\n");
  env.fidoConfig = home_.Dir() / "fidoconfig-link";
  fs::create_symlink(home + "fido/config", env.fidoConfig);  // the same file as ~/fido/config

  std::vector<std::pair<std::string, std::string>> found;
  for (const auto& c : tossercfg::FindTosserConfigs(env)) found.emplace_back(c.foundAs, tossercfg::TosserName(c.kind));
  // Six places are filled but five are found: the link and ~/fido/config are one file, listed
  // under the place searched first. The system file has the same text as ~/fido/config and still
  // gets its own entry, so files are told apart by identity and not by content.
  EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{
                       {"$CMCONFIGFILE", "crashmail"},
                       {"~/crashmail.prefs", "crashmail"},
                       {"~/.crashmail/crashmail.prefs", "crashmail"},
                       {"$FIDOCONFIG", "hpt (fidoconfig)"},
                       {env.systemFidoConfig, "hpt (fidoconfig)"},
                   }));

  // A directory where a file is expected, and a relative name, are not configurations.
  env.cmConfigFile = "crashmail.prefs";
  env.fidoConfig = home + "fido/config.d";
  fs::remove(home + "crashmail.prefs");
  found.clear();
  for (const auto& c : tossercfg::FindTosserConfigs(env)) found.emplace_back(c.foundAs, c.path);
  // With $FIDOCONFIG no longer leading to it, ~/fido/config now appears under its own name, after
  // the system file.
  EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{
                       {"~/.crashmail/crashmail.prefs", home + ".crashmail/crashmail.prefs"},
                       {env.systemFidoConfig, env.systemFidoConfig},
                       {"~/fido/config", home + "fido/config"},
                   }));
}

TEST_F(FirstRunTest, AnOfferSaysWhatTheImportWouldBring) {
  tossercfg::DiscoveryEnvironment env;
  env.home = home_.Dir() / "nobody/";
  env.systemFidoConfig = home_.Dir() / "none";
  env.cmConfigFile = WritePrefs(home_.Dir() / "crashmail.prefs");
  reader::FirstRun run(firstRun_, env, "");
  const std::vector<TosserOffer> offers = run.Offers();
  ASSERT_EQ(offers.size(), 1u);
  EXPECT_EQ(offers[0].tosser, "crashmail");
  EXPECT_EQ(offers[0].candidate.path, env.cmConfigFile);
  // The pass-through and the unconfirmed area bring nothing.
  EXPECT_EQ(offers[0].Contents(), "1 echo area, 1 netmail area, 1 local area; 2:280/464.7, Robin Wren");
}

TEST_F(FirstRunTest, ImportingATosserOpensItsNetmailWithTheMailInIt) {
  testsupport::ScopedEnv named("CMCONFIGFILE", WritePrefs(home_.Dir() / "crashmail.prefs"));
  // The 0 is an index into the offers shown. It means the file written above because $CMCONFIGFILE
  // comes first in the search, which the check of foundAs confirms.
  firstRun_.answers = {{FirstRunAnswer::ImportTosser, 0}};
  StartReader();

  ASSERT_EQ(firstRun_.offered.size(), 1u);
  ASSERT_FALSE(firstRun_.offered[0].empty());
  EXPECT_EQ(firstRun_.offered[0][0].candidate.foundAs, "$CMCONFIGFILE");
  // The settings name the sysop and keep the area list in the data directory.
  EXPECT_EQ(IniValue("Main", "Name"), "Robin Wren");
  EXPECT_EQ(IniValue("Main", "WRMRpath"), home_.DataDir());
  ASSERT_TRUE(testsupport::PathExists(home_.DataDir() + "AREAFS.FW"));
  std::vector<std::string> names;
  for (const auto& a : R().Areas().Entries()) names.push_back(a.AreaName);
  // The areas stand in the order of the prefs file, with the two that were left out simply
  // missing.
  EXPECT_EQ(names, (std::vector<std::string>{"NETMAIL", "WREN.TALK", "NOTES"}));
  EXPECT_EQ(Subject(), "Welcome to the net");
  // The report of what was left out is shown once, the start goes on without an error.
  ASSERT_EQ(boxes_.Shown().size(), 1u) << ::testing::PrintToString(BoxTexts());
  EXPECT_NE(boxes_.Shown()[0].text.find("BIRDS.PASS"), std::string::npos) << boxes_.Shown()[0].text;
  EXPECT_NE(boxes_.Shown()[0].text.find("NEW.ONE"), std::string::npos) << boxes_.Shown()[0].text;
}

TEST_F(FirstRunTest, AFailedImportLeavesNothingAndAsksAgainWithTheReason) {
  const std::string prefs = WritePrefs(home_.Dir() / "crashmail.prefs");
  testsupport::ScopedEnv named("CMCONFIGFILE", prefs);
  // Gone between the offer and the import: the import cannot read it.
  firstRun_.beforeAsk = [&prefs] { fs::remove(prefs); };
  // One answer serves two showings: the first picks the import, which fails, and the second finds
  // the queue empty and quits. The hook runs both times; the second fs::remove finds no file and
  // just returns false.
  firstRun_.answers = {{FirstRunAnswer::ImportTosser, 0}};
  ExpectStartExits(0);  // the second time the user quits

  ASSERT_EQ(firstRun_.problems.size(), 2u);
  EXPECT_EQ(firstRun_.problems[0], "");
  EXPECT_NE(firstRun_.problems[1].find("Cannot read " + prefs), std::string::npos) << firstRun_.problems[1];
  EXPECT_FALSE(testsupport::PathExists(home_.WindowsDir() + "WRMR.ini")) << "the next start offers the choice again";
  EXPECT_FALSE(testsupport::PathExists(home_.DataDir() + "AREAFS.FW"));
  // Start was left by an exception, so this reader never came up; it is dropped here instead of
  // being kept until the fixture is torn down.
  reader_.reset();
}

TEST_F(FirstRunTest, TheConfigurationProgramLeadsOnOnceItHasMadeASetup) {
  tossercfg::DiscoveryEnvironment env;
  env.home = home_.Dir() / "nobody/";
  env.systemFidoConfig = home_.Dir() / "none";
  // First it is closed without saving, then with settings but no areas, then
  // with both: the dialog comes back with the reason until the setup is whole.
  int runs = 0;
  // The conditions use >= so that the third run writes the path again as well as the area list.
  firstRun_.configurationProgram = [&] {
    ++runs;
    if (runs >= 2) Ini("Main", "WRMRpath", systemDir_);
    if (runs >= 3) WriteAreas({netmail_});
  };
  const FirstRunChoice configure{FirstRunAnswer::OpenConfiguration, 0};
  firstRun_.answers = {configure, configure, configure};
  // Runs the dialog loop without a Reader. It returns after the third run because the setup is
  // whole; a fourth Ask would find no answer left and end in ProgramExit.
  reader::FirstRun(firstRun_, env, "/opt/wrenmoor/bin/wrmrcfg").Run();

  EXPECT_EQ(firstRun_.programsRun, (std::vector<std::string>(3, "/opt/wrenmoor/bin/wrmrcfg")));
  // Three runs give three showings: problems[0] comes before any run, and problems[1] and
  // problems[2] tell what runs one and two lacked. The third run succeeds, so nothing is shown
  // after it.
  ASSERT_EQ(firstRun_.problems.size(), 3u);
  EXPECT_EQ(firstRun_.problems[1], "The configuration program ended without saving a setup (" + home_.WindowsDir() +
                                       "WRMR.ini).");
  EXPECT_NE(firstRun_.problems[2].find("There is no area list (" + systemDir_ + "AREAFS.FW) yet."), std::string::npos)
      << firstRun_.problems[2];

  ReaderTest::StartReader();  // the start goes on from the setup made
  EXPECT_EQ(Subject(), "Welcome to the net");
}

TEST_F(FirstRunTest, WithoutTheConfigurationProgramTheDialogSaysWhereItLooked) {
  tossercfg::DiscoveryEnvironment env;
  env.home = home_.Dir() / "nobody/";
  env.systemFidoConfig = home_.Dir() / "none";
  firstRun_.answers = {{FirstRunAnswer::OpenConfiguration, 0}};
  // The failed choice brings the dialog back, and the empty queue then quits, hence the exception
  // and two recorded problems.
  EXPECT_THROW(reader::FirstRun(firstRun_, env, "").Run(), platform::ProgramExit);
  ASSERT_EQ(firstRun_.problems.size(), 2u);
  // rfind with position 0 tries a match only at the start of the string, so a result of 0 means
  // "begins with".
  EXPECT_EQ(firstRun_.problems[1].rfind("The configuration program wrmrcfg is not there beside the reader", 0), 0u)
      << firstRun_.problems[1];
  EXPECT_TRUE(firstRun_.programsRun.empty());
}

TEST_F(FirstRunTest, TheDemoOpensInAScratchDirectoryAndLeavesTheUsersSettingsAlone) {
  const std::string ownSettings = home_.WindowsDir() + "WRMR.ini";
  firstRun_.answers = {{FirstRunAnswer::OpenDemo, 0}};
  StartReader();

  EXPECT_FALSE(testsupport::PathExists(ownSettings)) << "the next start asks again";
  // Asked only after the start, because opening the demo changes what platform::WindowsDirectory()
  // returns; home_.WindowsDir() still names the user's own directory, as the next check shows.
  const std::string demoSettings = platform::WindowsDirectory() + "WRMR.ini";
  EXPECT_NE(demoSettings, ownSettings);
  EXPECT_EQ(demoSettings.rfind(platform::RuntimeDirectory() + "wrenmoor-demo-", 0), 0u) << demoSettings;
  EXPECT_TRUE(testsupport::PathExists(demoSettings));
  EXPECT_GT(R().Areas().Count(), 5u);
  EXPECT_FALSE(R().BoardEmpty()) << "the demo's netmail has mail in it";
  EXPECT_FALSE(Subject().empty());
  EXPECT_TRUE(UnexpectedBoxes().empty()) << ::testing::PrintToString(UnexpectedBoxes());
}

// No answer is queued, so the first Ask already quits. The exit code is 0 because quitting is not
// an error.
TEST_F(FirstRunTest, QuitEndsTheProgramAndWritesNothing) {
  ExpectStartExits(0);
  ASSERT_EQ(firstRun_.problems.size(), 1u);
  EXPECT_FALSE(testsupport::PathExists(home_.WindowsDir() + "WRMR.ini"));
  EXPECT_TRUE(boxes_.Shown().empty());
  reader_.reset();
}

// Settings and area list are both written before the start. The dialog is still plugged in, so an
// empty problems list proves that Ask was not called.
TEST_F(FirstRunTest, ASetUpReaderNeverShowsTheDialog) {
  Ini("Main", "WRMRpath", systemDir_);
  WriteAreas({netmail_});
  StartReader();
  EXPECT_TRUE(firstRun_.problems.empty());
  EXPECT_EQ(Subject(), "Welcome to the net");
}

}  // namespace
}  // namespace readertest

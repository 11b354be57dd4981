// The message box seam, the exit and wait hooks and the single-instance check.
#include <gtest/gtest.h>

#include "platform/instance_lock.h"
#include "platform/message_box.h"
#include "platform/program_exit.h"
#include "platform/user_dirs.h"
#include "platform/wait.h"
#include "tests/support/test_support.h"

namespace {

using platform::MessageBoxAnswer;
using platform::MessageBoxButtons;
using platform::MessageBoxIcon;

// Exercises the replaceable parts of the platform layer through their public calls. A
// ScriptedMessageBoxes or ExitTrap object takes over while it lives, so boxes are recorded and an
// exit arrives as an exception, whereas the wait hook is swapped by hand and must be put back. The
// lock file name and the user directories are checked under changed environment variables, because
// both are worked out from them.
TEST(MessageBoxes, ScriptRecordsEveryBoxAndAnswersInOrder) {
  platform::ScriptedMessageBoxes boxes;
  boxes.Answer(MessageBoxAnswer::Yes);
  EXPECT_EQ(platform::ShowMessageBox(nullptr, "Delete message?", "Wrenmoor", MessageBoxButtons::YesNo,
                                     MessageBoxIcon::Question),
            MessageBoxAnswer::Yes);
  // An exhausted script gives the escape answer, never a "yes".
  EXPECT_EQ(platform::ShowMessageBox(nullptr, "Save?", "Editor", MessageBoxButtons::YesNoCancel),
            MessageBoxAnswer::Cancel);
  EXPECT_EQ(platform::ShowMessageBox(nullptr, "Sure?", "Editor", MessageBoxButtons::YesNo),
            MessageBoxAnswer::No);
  ASSERT_EQ(boxes.Shown().size(), 3u);
  EXPECT_EQ(boxes.Shown()[0].caption, "Wrenmoor");
  EXPECT_EQ(boxes.Shown()[0].text, "Delete message?");
  EXPECT_EQ(boxes.Shown()[0].icon, MessageBoxIcon::Question);
  // Three boxes were shown and one answer was scripted, which leaves 3 - 1 = 2 without a scripted
  // answer.
  EXPECT_EQ(boxes.Unscripted(), 2);
}

TEST(MessageBoxes, ScriptsNestAndRestore) {
  platform::ScriptedMessageBoxes outer;
  {
    platform::ScriptedMessageBoxes inner;
    platform::ShowMessageBox(nullptr, "inner", "c");
    EXPECT_EQ(inner.Shown().size(), 1u);
  }
  // The inner script has gone out of scope, so the outer one records again; its count of 1 also
  // proves that the inner box never reached it.
  platform::ShowMessageBox(nullptr, "outer", "c");
  ASSERT_EQ(outer.Shown().size(), 1u);
  EXPECT_EQ(outer.Shown()[0].text, "outer");
}

TEST(EscapeAnswer, IsTheSafeChoiceOfEachButtonSet) {
  EXPECT_EQ(platform::EscapeAnswer(MessageBoxButtons::Ok), MessageBoxAnswer::Ok);
  EXPECT_EQ(platform::EscapeAnswer(MessageBoxButtons::OkCancel), MessageBoxAnswer::Cancel);
  EXPECT_EQ(platform::EscapeAnswer(MessageBoxButtons::YesNo), MessageBoxAnswer::No);
  EXPECT_EQ(platform::EscapeAnswer(MessageBoxButtons::RetryCancel), MessageBoxAnswer::Cancel);
  EXPECT_EQ(platform::EscapeAnswer(MessageBoxButtons::AbortRetryIgnore), MessageBoxAnswer::Abort);
}

TEST(ExitTrap, TurnsTheExitIntoAnException) {
  platform::ExitTrap trap;
  try {
    platform::ExitProgram(151);
    // Without this line the test would pass even if ExitProgram came back without throwing.
    FAIL() << "ExitProgram returned";
  } catch (const platform::ProgramExit& exit) {
    EXPECT_EQ(exit.exitCode, 151);
  }
}

TEST(ExitProgram, EndsTheProcessWithTheCode) {
  // EXPECT_EXIT runs the call in a child process, so the real exit does not end the test program.
  EXPECT_EXIT(platform::ExitProgram(3), ::testing::ExitedWithCode(3), "");
}

TEST(WaitMilliseconds, GoesThroughTheInstalledHook) {
  std::vector<unsigned> waits;
  auto previous = platform::SetWaitHook([&](unsigned ms) { waits.push_back(ms); });
  platform::WaitMilliseconds(100);
  platform::WaitMilliseconds(50);
  // The hook holds a reference to waits, so the previous one must be back in place before this
  // function returns.
  platform::SetWaitHook(previous);
  EXPECT_EQ(waits, (std::vector<unsigned>{100, 50}));
}

TEST(InstanceLock, SecondCopyIsRefusedUntilTheFirstEnds) {
  testsupport::ScratchHome home;
  // Held by pointer so that reset() below can end the first lock while the second object still
  // exists and tries again.
  auto first = std::make_unique<platform::InstanceLock>();
  ASSERT_TRUE(first->Acquire("WRMRMAIN"));
  platform::InstanceLock second;
  EXPECT_FALSE(second.Acquire("WRMRMAIN"));
  platform::InstanceLock other;
  EXPECT_TRUE(other.Acquire("WRMRCFG"));  // each program has its own
  first.reset();
  EXPECT_TRUE(second.Acquire("WRMRMAIN"));
}

TEST(InstanceLock, SetupsWithTheirOwnSettingsRunSideBySide) {
  testsupport::ScratchHome home;
  const std::string realName = platform::InstanceLock::LockFileName("WRMRMAIN");
  testsupport::ScopedEnv demo("XDG_CONFIG_HOME", home.Dir().Path() + "demo-config");
  EXPECT_NE(platform::InstanceLock::LockFileName("WRMRMAIN"), realName);
}

TEST(UserDirs, FollowXdgVariablesWithHomeFallbacks) {
  testsupport::TempDir dir;
  testsupport::ScopedEnv home("HOME", dir.Path() + "home");
  {
    testsupport::ScopedEnv config("XDG_CONFIG_HOME", "/x/cfg");
    EXPECT_EQ(platform::WindowsDirectory(), "/x/cfg/wrenmoor/");
  }
  // XDG_CONFIG_HOME counts only as an absolute path; with this relative one the result falls back
  // to .config under HOME.
  testsupport::ScopedEnv config("XDG_CONFIG_HOME", "relative/is/ignored");
  testsupport::ScopedEnv data("XDG_DATA_HOME", "");
  EXPECT_EQ(platform::WindowsDirectory(), dir.Path() + "home/.config/wrenmoor/");
  EXPECT_EQ(platform::DataDirectory(), dir.Path() + "home/.local/share/wrenmoor/");
  EXPECT_TRUE(platform::MakeDirectories(dir.Path() + "a/b/c"));
  EXPECT_TRUE(testsupport::PathExists(dir.Path() + "a/b/c"));
}

}  // namespace

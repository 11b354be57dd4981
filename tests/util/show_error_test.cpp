// SHOWERROR: the string table, the caption, the answer and the stop.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/message_box.h"
#include "platform/program_exit.h"
#include "util/wrmrdll.h"

namespace {

using platform::MessageBoxAnswer;
using platform::MessageBoxButtons;
using platform::MessageBoxIcon;

// The number in the caption is right-aligned to three places, so 2 gets two blanks before it, 10
// gets one and 151 none.
TEST(ShowError, EveryTextUnderItsCaption) {
  struct Case {
    std::uint16_t n;
    const char* text;
    const char* caption;
  };
  const Case cases[] = {
      {2, "File Not Found", "Error #:  2"},
      {3, "Path not found", "Error #:  3"},
      {5, "Access denied", "Error #:  5"},
      {6, "Invalid Handle", "Error #:  6"},
      {8, "Not enough Memory", "Error #:  8"},
      {10, "Invalid environment", "Error #: 10"},
      {11, "Invalid Format", "Error #: 11"},
      {18, "No more files", "Error #: 18"},
      {151, "AreasFS.FW Not found.", "Error #:151"},
      {152, "Error writing Record to data-File.", "Error #:152"},
      {153, "Error Reading Record From data-File.", "Error #:153"},
      {154, "Error Erasing Record in data-File.", "Error #:154"},
      {155, "Cannot make timer !! stopping program", "Error #:155"},
  };
  // Only the address of this variable matters; it serves as an owner to compare with.
  int ownerWindow = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    // A new script for every row keeps earlier boxes out of the list, so the first one shown
    // belongs to this row.
    platform::ScriptedMessageBoxes boxes;
    boxes.Answer(MessageBoxAnswer::Ok);
    EXPECT_TRUE(wrmrdll::SHOWERROR(&ownerWindow, c.n, false));
    // The test must stop here if no box was shown, because the next line takes the first element.
    ASSERT_EQ(boxes.Shown().size(), 1u);
    const platform::MessageBoxRequest& box = boxes.Shown()[0];
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.caption, c.caption);
    EXPECT_EQ(box.buttons, MessageBoxButtons::Ok);
    EXPECT_EQ(box.icon, MessageBoxIcon::Stop);
    EXPECT_EQ(box.owner, &ownerWindow);
  }
}

// The answers are used in the order they were queued: OK makes the first call return true, Cancel
// makes the second return false.
TEST(ShowError, WithoutOwnerAndAnswered) {
  platform::ScriptedMessageBoxes boxes;
  boxes.Answer(MessageBoxAnswer::Ok);
  boxes.Answer(MessageBoxAnswer::Cancel);
  EXPECT_TRUE(wrmrdll::SHOWERROR(nullptr, 8, false));
  // A box closed without OK (Escape, or a service that offered more) is not confirmed.
  EXPECT_FALSE(wrmrdll::SHOWERROR(nullptr, 8, false));
  ASSERT_EQ(boxes.Shown().size(), 2u);
  EXPECT_EQ(boxes.Shown()[0].owner, nullptr);
  EXPECT_EQ(boxes.Shown()[0].text, "Not enough Memory");
  EXPECT_EQ(boxes.Shown()[0].caption, "Error #:  8");
}

TEST(ShowError, MissingTextShowsNothing) {
  platform::ScriptedMessageBoxes boxes;
  // These numbers lie beside and between those that have a text. No answer is queued, since no box
  // may ask for one, and the result is still true: true means that nothing was refused, not that
  // somebody pressed OK.
  for (std::uint16_t n : {0, 1, 4, 7, 9, 12, 17, 19, 150, 156, 999, 65535}) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(wrmrdll::SHOWERROR(nullptr, n, false));
  }
  EXPECT_TRUE(boxes.Shown().empty());
}

// With the last argument true the call does not return. The error number becomes the exit code,
// and the box must come first, or the user would not learn why the program ended.
TEST(ShowError, StopEndsTheProgramAfterTheBox) {
  platform::ScriptedMessageBoxes boxes;
  platform::ExitTrap trap;
  try {
    wrmrdll::SHOWERROR(nullptr, 8, true);
    // This line is reached only when the call came back, which would otherwise pass unnoticed.
    FAIL() << "SHOWERROR returned although asked to stop";
  } catch (const platform::ProgramExit& exit) {
    EXPECT_EQ(exit.exitCode, 8);
  }
  // The script was created outside the try block, so it outlives the exception and can still be
  // asked what was shown.
  ASSERT_EQ(boxes.Shown().size(), 1u);
  EXPECT_EQ(boxes.Shown()[0].text, "Not enough Memory");
}

// The stop does not depend on the text: 42 has none, so no box appears, but the program still ends
// with 42 as its exit code.
TEST(ShowError, StopWithoutATextStillEnds) {
  platform::ScriptedMessageBoxes boxes;
  platform::ExitTrap trap;
  try {
    wrmrdll::SHOWERROR(nullptr, 42, true);
    FAIL() << "SHOWERROR returned although asked to stop";
  } catch (const platform::ProgramExit& exit) {
    EXPECT_EQ(exit.exitCode, 42);
  }
  EXPECT_TRUE(boxes.Shown().empty());
}

}  // namespace

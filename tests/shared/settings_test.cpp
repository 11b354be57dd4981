// The settings keys as each program reads and writes them.
#include <gtest/gtest.h>

#include "shared/settings.h"
#include "tests/support/test_support.h"

namespace {

using testsupport::ReadFileBytes;
using testsupport::ScratchHome;

TEST(Settings, ReaderDefaultsWithoutAnyFile) {
  ScratchHome home;
  using namespace settings::reader;
  EXPECT_EQ(settings::Read(Sound), "On");
  EXPECT_EQ(settings::Read(Alr), "On");
  EXPECT_EQ(settings::Read(Newmail), "No");
  EXPECT_EQ(settings::Read(Name), "");
  EXPECT_EQ(settings::Read(WRMRpath), "C:\\wrmr\\");
  EXPECT_EQ(settings::Read(Charset), "CP437");
  EXPECT_EQ(settings::Read(Origin(1)), "WRMR");
  for (int n = 2; n <= 8; ++n) EXPECT_EQ(settings::Read(Origin(n)), "Wrenmoor") << n;
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(settings::Read(ForwardLine(n)), " ") << n;
  EXPECT_EQ(settings::Read(Reply), "Hello, @Fname is Replying to you message @Tname !");
}

TEST(Settings, ConfigurationProgramDefaults) {
  ScratchHome home;
  using namespace settings::config;
  EXPECT_EQ(settings::Read(Sound), "");
  EXPECT_EQ(settings::Read(Newmail), "");
  EXPECT_EQ(settings::Read(SoundPath), "c:\\wrmr\\sound\\");
  EXPECT_EQ(settings::Read(Reply), "Hello @Tname, @Fname is replying to your message ");
  EXPECT_EQ(settings::Read(ForwardLine(1)), "Forward from area : @Aname @Astyl");
  EXPECT_EQ(settings::Read(ForwardLine(4)), "Originally written at : @Tdate");
  EXPECT_EQ(settings::Read(Origin(3)), "");
  EXPECT_EQ(settings::Read(TossDirectory), " ");
  EXPECT_EQ(settings::Read(settings::areaEditor::WRMRpath), "d:\\bp\\bin\\wrmr\\");
}

// A switch reads the same in every program: a "Yes" default is on unless the
// value says No, a "No" default only when it says Yes; case and the blanks
// around the value do not count (within the 3 characters these keys are read with).
TEST(Settings, SwitchesReadTheirValueOrTheirDefault) {
  ScratchHome home;
  const settings::Setting onByDefault = settings::reader::TzUtc;          // "Yes"
  const settings::Setting offByDefault = settings::reader::QuoteInitials;  // "No"
  EXPECT_TRUE(settings::ReadSwitch(onByDefault));
  EXPECT_FALSE(settings::ReadSwitch(offByDefault));
  struct Case {
    const char* value;
    bool on;   // of the switch on by default
    bool off;  // of the switch off by default
  };
  const Case cases[] = {{"Yes", true, true}, {"yes ", true, true}, {"NO", false, false},
                        {" no", false, false}, {"", true, false},   {"maybe", true, false}};
  for (const Case& c : cases) {
    ASSERT_TRUE(settings::Write(onByDefault.key, c.value));
    ASSERT_TRUE(settings::Write(offByDefault.key, c.value));
    EXPECT_EQ(settings::ReadSwitch(onByDefault), c.on) << "'" << c.value << "'";
    EXPECT_EQ(settings::ReadSwitch(offByDefault), c.off) << "'" << c.value << "'";
  }
}

TEST(Settings, EachProgramCutsToItsOwnBuffer) {
  ScratchHome home;
  const std::string name(60, 'n');
  ASSERT_TRUE(settings::Write(settings::reader::Name.key, name));
  EXPECT_EQ(settings::Read(settings::reader::Name), name);
  EXPECT_EQ(settings::Read(settings::config::Name), std::string(40, 'n'));
}

TEST(Settings, SectionsAndKeysMatchWithoutCaseAndNewKeysKeepTheWritersSpelling) {
  ScratchHome home;
  ASSERT_TRUE(settings::Write(settings::config::SoundPathWrite, "/usr/share/sounds/"));
  ASSERT_TRUE(settings::Write(settings::config::OriginWrite(1), "Moor"));
  ASSERT_TRUE(settings::Write(settings::config::Reply.key, "Hi @Tname"));
  EXPECT_EQ(settings::Read(settings::reader::SoundPath), "/usr/share/sounds/");
  EXPECT_EQ(settings::Read(settings::reader::Origin(1)), "Moor");
  // The reader reads section "replytxt", the configuration program writes "Replytxt".
  EXPECT_EQ(settings::Read(settings::reader::Reply), "Hi @Tname");
  EXPECT_EQ(ReadFileBytes(home.WindowsDir() + "WRMR.ini"),
            "[Main]\nsoundpath=/usr/share/sounds/\n\n[WRMR Writer Section]\norigin1=Moor\n\n"
            "[Replytxt]\nReply=Hi @Tname\n");
}

}  // namespace

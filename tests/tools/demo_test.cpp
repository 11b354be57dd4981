// The demo setup: every area it lists opens and holds what the demo promises
// (character sets, reply links, last-read marks, a long message), and it never
// replaces a user's settings or fills a directory in use.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <memory>
#include <sstream>

#include "msgbase/area_id.h"
#include "msgbase/open_area.h"
#include "platform/profile.h"
#include "shared/area_record.h"
#include "shared/charset.h"
#include "tests/shared/area_fixture.h"
#include "tests/support/test_support.h"
#include "tools/demo/demo_content.h"
#include "tools/demo/demo_setup.h"

namespace {

namespace fs = std::filesystem;
using msgbase::MessageBase;

using areatest::ReadAreaFile;

// Keeps one area open for the length of a scope and closes it in the destructor, so a test that an
// ASSERT ends early still closes its base. A constructor cannot use ASSERT, so a failed open is
// recorded as a plain failure and the caller must check base before using it.
struct OpenedArea {
  std::unique_ptr<MessageBase> base;
  explicit OpenedArea(const areas::AreaRecord& r) { EXPECT_TRUE(msgbase::OpenArea(msgbase::BuildAreaId(r), base)); }
  ~OpenedArea() {
    if (base) {
      EXPECT_TRUE(msgbase::CloseArea(base));
    }
  }
  // Reads the text of the current message from its start, kludge lines included. Callers seek to a
  // message and call ReadHeader before this.
  std::vector<std::string> Text() {
    std::vector<std::string> lines;
    base->StartText();
    while (!base->EndOfText()) lines.push_back(base->GetLine(msgbase::kScreenLineLength));
    return lines;
  }
};

class DemoSetup : public ::testing::Test {
 protected:
  // home_ comes before dir_ because dir_ is built from it, and members are initialised in the
  // order they are declared.
  testsupport::ScratchHome home_;
  std::string dir_ = home_.Dir() / "demo";
  std::ostringstream out_, err_;
};

TEST_F(DemoSetup, EveryAreaOpensWithTheMessagesItPromises) {
  ASSERT_EQ(demo::MakeDemoSetup(dir_, out_, err_), 0) << err_.str();
  EXPECT_EQ(platform::ReadProfileString("Main", "Name", "", 80, "WRMR.ini"), demo::kUserName);
  const std::string systemDir = platform::ReadProfileString("Main", "WRMRpath", "", 180, "WRMR.ini");
  // The file name is appended with no separator, so the stored path must end in one.
  const std::vector<areas::AreaRecord> records = ReadAreaFile(systemDir + "AREAFS.FW");
  const std::vector<demo::DemoArea> promised = demo::DemoAreas();
  ASSERT_EQ(records.size(), promised.size());
  EXPECT_EQ(records[0].MailType, areas::kNetmail);

  std::set<int> styles;
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(records[i].AreaName);
    EXPECT_EQ(records[i].AreaName, promised[i].record.AreaName);
    styles.insert(records[i].MsgbaseStyle);
    OpenedArea area(records[i]);
    ASSERT_TRUE(area.base);
    EXPECT_EQ(area.base->CountMessages(), promised[i].messages.size());
    // Each message in its place, its first text line as written (in its set).
    std::size_t n = 0;
    for (area.base->SeekFirst(1); area.base->SeekFound(); area.base->SeekNext(), ++n) {
      // Stops before messages[n] is read out of range if the walk yields more messages than were
      // promised.
      ASSERT_LT(n, promised[i].messages.size());
      const demo::DemoMessage& m = promised[i].messages[n];
      area.base->ReadHeader();
      // Subject and text are stored in the message's own character set, while the promised strings
      // are UTF-8, so the stored bytes are decoded before comparing.
      EXPECT_EQ(charset::DecodeToUtf8(area.base->GetSubject(), charset::FidoNetCharsetToIconv(m.charset)), m.subject);
      std::vector<std::string> text = area.Text();
      // Kludge lines start with Ctrl-A and may come before the text; with them gone, text[0] is
      // the line to hold against lines[0].
      std::erase_if(text, [](const std::string& l) { return !l.empty() && l[0] == '\x01'; });
      ASSERT_FALSE(text.empty());
      EXPECT_EQ(charset::DecodeToUtf8(text[0], charset::FidoNetCharsetToIconv(m.charset)), m.lines[0]);
    }
    EXPECT_EQ(n, promised[i].messages.size());
  }
  // Taken together the areas must use all five base formats; moving an area to another format can
  // break this even if it opens well.
  EXPECT_EQ(styles, (std::set<int>{areas::kStyleFido, areas::kStyleHudson, areas::kStyleSquish, areas::kStyleEzycom,
                                   areas::kStyleJam}));
}

TEST_F(DemoSetup, CharsetsRepliesLastReadAndTheLongMessage) {
  ASSERT_EQ(demo::MakeDemoSetup(dir_, out_, err_), 0) << err_.str();
  const std::string systemDir = platform::ReadProfileString("Main", "WRMRpath", "", 180, "WRMR.ini");
  std::map<std::string, areas::AreaRecord> byName;
  for (const auto& r : ReadAreaFile(systemDir + "AREAFS.FW")) byName[r.AreaName] = r;

  {  // CP866 bytes with the kludge that names them.
    OpenedArea ru(byName.at("RU.BOLOTO"));
    ru.base->SeekFirst(1);
    ru.base->ReadHeader();
    const std::vector<std::string> text = ru.Text();
    // The literal is split after \x01 because C is a hexadecimal digit and would otherwise be read
    // as part of the escape.
    EXPECT_NE(std::find(text.begin(), text.end(), "\x01" "CHRS: CP866 2"), text.end());
    EXPECT_NE(std::find(text.begin(), text.end(), "\x8f\xe0\xa8\xa2\xa5\xe2 \xa2\xe1\xa5\xac!"), text.end());  // "Привет всем!"
  }
  {  // The thread's links both ways, the user's last-read mark, mail to the user unread.
    OpenedArea wren(byName.at("WREN.TALK"));
    MessageBase& b = *wren.base;
    b.SeekFirst(1);
    b.ReadHeader();
    EXPECT_EQ(b.GetFirstReply(), 2);
    b.SeekFirst(2);
    b.ReadHeader();
    EXPECT_EQ(b.GetReplyTo(), 1);
    EXPECT_EQ(b.GetFirstReply(), 3);
    EXPECT_EQ(b.GetLastRead(0), 3);
    // Message 4, Ola's question, is addressed to the user and lies just past the last-read mark of
    // 3.
    b.FindFirstTo(demo::kUserName, "");
    ASSERT_TRUE(b.FoundTo());
    EXPECT_FALSE(b.IsReceived());
  }
  {  // Longer than the reader shows in full.
    OpenedArea faq(byName.at("FIDO.FAQ"));
    faq.base->SeekFirst(1);
    faq.base->ReadHeader();
    EXPECT_GT(faq.Text().size(), 2000u);
  }
  {  // The user's own netmail went out already; the boss's came in.
    OpenedArea net(byName.at("NETMAIL"));
    MessageBase& b = *net.base;
    b.SeekFirst(1);
    b.ReadHeader();
    EXPECT_TRUE(b.IsPrivate());
    EXPECT_FALSE(b.IsLocal());
    b.SeekNext();
    b.ReadHeader();
    EXPECT_TRUE(b.IsLocal());
    EXPECT_TRUE(b.IsSent());
  }
  // The sounds are PCM WAV files the player can take.
  const std::string soundDir = platform::ReadProfileString("Main", "SoundPath", "", 80, "WRMR.ini");
  for (const char* name : {"Startup.wav", "Next.wav", "Prev.wav", "Nomore.wav", "Newmail.wav"}) {
    const std::string wav = testsupport::ReadFileBytes(soundDir + name);
    // Guards the fixed offsets read below, the highest of which is byte 43, and asks for at least
    // one byte of sound after the 44-byte header.
    ASSERT_GT(wav.size(), 44u) << name;
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    // Reads a little-endian 32-bit number. The cast to unsigned char comes first because a
    // negative char would be sign-extended: 0x80 would turn into 0xFFFFFF80 and spoil the higher
    // bytes.
    const auto u32 = [&](std::size_t at) {
      return static_cast<std::uint32_t>(static_cast<unsigned char>(wav[at])) |
             static_cast<std::uint32_t>(static_cast<unsigned char>(wav[at + 1])) << 8 |
             static_cast<std::uint32_t>(static_cast<unsigned char>(wav[at + 2])) << 16 |
             static_cast<std::uint32_t>(static_cast<unsigned char>(wav[at + 3])) << 24;
    };
    // RIFF counts the bytes after its first eight, the data chunk those after the header: a file
    // of 1,044 bytes must hold 1036 at offset 4 and 1000 at offset 40.
    EXPECT_EQ(u32(4), wav.size() - 8) << name;
    EXPECT_EQ(u32(40), wav.size() - 44) << name;
  }
}

TEST_F(DemoSetup, NeverReplacesSettingsOrFillsADirectoryInUse) {
  struct Case {
    const char* what;
    bool settingsExist;
    bool directoryUsed;
  };
  for (const Case& c : {Case{"settings exist", true, false}, Case{"directory in use", false, true}}) {
    SCOPED_TRACE(c.what);
    // Each case gets a home of its own, so the settings file written for the first cannot cause
    // the refusal expected in the second.
    testsupport::ScratchHome home;
    const std::string dir = home.Dir() / "demo";
    if (c.settingsExist) {
      fs::create_directories(home.WindowsDir());
      testsupport::WriteFileBytes(home.WindowsDir() + "WRMR.ini", "[Main]\nName=Real User\n");
    }
    if (c.directoryUsed) {
      fs::create_directories(dir);
      testsupport::WriteFileBytes(dir + "/notes.txt", "mine");
    }
    std::ostringstream out, err;
    EXPECT_EQ(demo::MakeDemoSetup(dir, out, err), 1);
    EXPECT_FALSE(err.str().empty());
    if (c.settingsExist) {
      EXPECT_EQ(testsupport::ReadFileBytes(home.WindowsDir() + "WRMR.ini"), "[Main]\nName=Real User\n");
      // The refusal has to come before the directory is made.
      EXPECT_FALSE(fs::exists(dir));
    } else {
      EXPECT_FALSE(fs::exists(home.WindowsDir() + "WRMR.ini"));
      EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    }
  }
}

}  // namespace

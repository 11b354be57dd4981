// The reader on the demo setup: it starts with the new-mail scan, and every
// message of every area (all five formats, three character sets) is shown
// without an error box.
#include "tests/reader/core/reader_fixture.h"
#include "tools/demo/demo_content.h"

namespace readertest {
namespace {

class ReaderOnDemo : public ReaderTest {
 protected:
  void SetUp() override {
    ReaderTest::SetUp();
    UseDemoSetup();
  }
};

TEST_F(ReaderOnDemo, ShowsEveryMessageOfEveryAreaWithoutAnErrorBox) {
  StartReader();
  EXPECT_EQ(dialogs_.scans, 1) << "Newmail=Yes runs the scan at start";
  EXPECT_FALSE(dialogs_.scanFields.areas.empty());
  EXPECT_EQ(sound_.Names().front(), "Startup.wav");
  for (const demo::DemoArea& area : demo::DemoAreas()) {
    SCOPED_TRACE(area.record.AreaName);
    EXPECT_EQ(ReadEveryMessage(area.record.AreaName), static_cast<int>(area.messages.size()));
  }
  EXPECT_TRUE(UnexpectedBoxes().empty()) << ::testing::PrintToString(UnexpectedBoxes());
}

TEST_F(ReaderOnDemo, DecodesEachMessageInItsOwnCharacterSet) {
  StartReader();
  const struct {
    const char* area;
    const char* firstLine;
  } kCases[] = {
      {"RU.BOLOTO", "Привет всем!"},
      {"BIRDS.EUROPE", "¡Hola a todos!"},
      {"WREN.TALK", "Good morning all,"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.area);
    dialogs_.pickAnswers.emplace_back(std::string(c.area) + " ");
    R().Command(reader::command::kChangeArea);
    R().KeyPressed(reader::Key::Home);
    bool found = false;
    for (const auto& line : R().Body()) found = found || line.text == c.firstLine;
    EXPECT_TRUE(found);
  }
}

}  // namespace
}  // namespace readertest

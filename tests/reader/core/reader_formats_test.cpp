// The reader's walk through an area, the same for every message base format
// that is built: last read, next, received mark, delete.
#include "msgbase/open_area.h"
#include "tests/reader/core/reader_fixture.h"

namespace readertest {
namespace {

struct Format {
  const char* name;
  std::uint8_t style;
  const char* board;  // BoardName: base name or board number
};

class EveryFormatTest : public ReaderTest, public ::testing::WithParamInterface<Format> {
 protected:
  areas::AreaRecord Area() {
    const Format& f = GetParam();
    const std::string dir = home_.Dir() / (std::string(f.name) + "/");
    testsupport::MakeDir(dir);
    areas::AreaRecord r;
    r.AreaName = "NETMAIL";
    r.Path = dir;
    r.BoardName = f.board;
    r.MailType = areas::kNetmail;
    r.MsgbaseStyle = f.style;
    return r;
  }
};

TEST_P(EveryFormatTest, ReadNextMarkAndDelete) {
  const areas::AreaRecord area = Area();
  if (!msgbase::CreateMessageBase(msgbase::BuildAreaId(area)[0])) GTEST_SKIP() << "format not built";
  Ini("Main", "Name", "Piet Puk");
  std::vector<MessageNumber> n;
  for (int i = 1; i <= 3; ++i) {
    Msg m = Numbered(i);
    m.to = i == 2 ? "Piet Puk" : "All";
    n.push_back(Post(area, m));
  }
  WriteAreas({area});
  StartReader();
  EXPECT_EQ(Subject(), "Message 1");
  EXPECT_EQ(R().Header().messageCount, "3");
  R().Command(reader::command::kNext);
  EXPECT_EQ(Subject(), "Message 2");
  EXPECT_EQ(LastRead(area), n[1]);
  EXPECT_TRUE(R().Attributes().received);
  {
    auto base = OpenBase(area);
    base->SeekFirst(n[1]);
    base->ReadHeader();
    EXPECT_TRUE(base->IsReceived());
    EXPECT_EQ(base->GetSubject(), "Message 2");  // the rewrite kept the header
  }
  // Deleting the first: the box, then the message that followed it.
  R().Command(reader::command::kPrev);
  boxes_.Answer(platform::MessageBoxAnswer::Yes);
  R().Command(reader::command::kDelete);
  EXPECT_EQ(Subject(), "Message 2");
  EXPECT_EQ(BoxTexts().back(), " No more message's found");
  EXPECT_EQ(R().Header().messageCount, "2");
  reader_->Shutdown();
  reader_.reset();
  // The next start opens at the message last shown.
  StartReader();
  EXPECT_EQ(Subject(), "Message 2");
}

// "This is unsent mail…" is asked only for a message written here and not yet
// sent, never for mail the tosser brought in.
TEST_P(EveryFormatTest, DeleteAsksOnlyForUnsentMailWrittenHere) {
  const areas::AreaRecord area = Area();
  if (!msgbase::CreateMessageBase(msgbase::BuildAreaId(area)[0])) GTEST_SKIP() << "format not built";
  Msg received = Numbered(1);
  received.local = false;
  Post(area, received);
  Post(area, Numbered(2));
  Post(area, Numbered(3));
  WriteAreas({area});
  StartReader();
  ASSERT_EQ(Subject(), "Message 1");
  R().Command(reader::command::kDelete);
  for (const std::string& text : BoxTexts()) EXPECT_EQ(text.find("unsent"), std::string::npos) << text;
  EXPECT_EQ(R().Header().messageCount, "2");
  ASSERT_EQ(Subject(), "Message 2");
  boxes_.Clear();
  boxes_.Answer(platform::MessageBoxAnswer::No);
  R().Command(reader::command::kDelete);
  ASSERT_FALSE(BoxTexts().empty());
  EXPECT_EQ(BoxTexts()[0], "This is unsent mail. Are you sure you want to delete it");
  EXPECT_EQ(R().Header().messageCount, "2");  // No keeps it
}

INSTANTIATE_TEST_SUITE_P(Formats, EveryFormatTest,
                         ::testing::Values(Format{"Fido", areas::kStyleFido, ""},
                                           Format{"Hudson", areas::kStyleHudson, "7"},
                                           Format{"Squish", areas::kStyleSquish, "TEST"},
                                           Format{"Jam", areas::kStyleJam, "TEST"},
                                           Format{"Ezycom", areas::kStyleEzycom, "12"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace readertest

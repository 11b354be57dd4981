// A sixth format added by a test alone: once registered it is reachable from
// the factory, the area id helpers, wrmrmsg and the area editor's labels and base
// check, without any other folder knowing of it. The toy keeps its messages in
// JAM files under a letter and style of its own.
#include <gtest/gtest.h>

#include <sstream>

#include "config/core/area_editor.h"
#include "config/core/base_check.h"
#include "msgbase/area_id.h"
#include "msgbase/format_registry.h"
#include "msgbase/jam/jam_base.h"
#include "msgbase/open_area.h"
#include "tests/support/test_support.h"
#include "tools/wrmrmsg/wrmrmsg.h"
#include "util/wrmrdll.h"

namespace {

using msgbase::AreaLocation;
using msgbase::MessageBaseFormat;

constexpr std::uint8_t kToyStyle = 6;

std::string ToyId(const areas::AreaRecord& record) {
  return "T" + msgbase::AreaIdDirectory(record.Path) + wrmrdll::UPPER(record.BoardName);
}
AreaLocation ToyLocation(const std::string& location) {
  AreaLocation where;
  where.directory = location.substr(0, location.find_last_of('/') + 1);
  return where;
}
std::optional<std::string> ToyProblem(const areas::AreaRecord& record) {
  if (record.BoardName.empty()) return std::string("A toy base needs a name.");
  return std::nullopt;
}
std::string ToyFile(const areas::AreaRecord& record) { return record.Path + record.BoardName + ".JHR"; }

const MessageBaseFormat kToy{
    'T', kToyStyle, "Toy", "T<dir>/<base>",
    "[ TOY ]  ", "[Toy]", "[TOY]", "Toy", "Toy Base Name", "Toy base name, please", 0,
    ToyId, ToyLocation, ToyProblem, ToyFile, msgbase::CreateJamBase, msgbase::SharedStatusTexts,
};

std::string Wrmrmsg(const std::vector<std::string>& args, const std::string& input, int* code) {
  std::istringstream in(input);
  std::ostringstream out, err;
  *code = wrmrmsg::Run(args, in, out, err);
  return out.str() + err.str();
}

TEST(FormatRegistry, TheFiveFormatsOfTheBuildInStyleOrder) {
  std::string letters;
  for (const MessageBaseFormat* f : msgbase::RegisteredFormats()) letters += f->letter;
  EXPECT_EQ(letters, "FHSEJ");
  EXPECT_EQ(msgbase::FormatByLetter('j'), msgbase::FormatByStyle(areas::kStyleJam));
  EXPECT_EQ(msgbase::FormatByLetter('T'), nullptr);
  EXPECT_EQ(msgbase::FormatByStyle(0), nullptr);
}

TEST(FormatRegistry, AnAreaIdSaysItsFormatBoardAndDirectory) {
  const struct {
    const char* id;
    char letter;
    std::uint16_t board;
    const char* directory;
  } kCases[] = {
      {"H005C:\\HUDSON", 'H', 5, "C:\\HUDSON"},
      {"h201/fido/hudson", 'H', 0, "/fido/hudson"},  // a board out of range reads as none
      {"E0012C:\\EZY\\", 'E', 12, "C:\\EZY\\"},
      {"J/fido/jam/WREN", 'J', 0, "/fido/jam/"},
      {"SC:\\SQUISH\\PUBLIC", 'S', 0, "C:\\SQUISH\\"},
      {"FC:\\MSG\\NET", 'F', 0, "C:\\MSG\\NET"},
  };
  for (const auto& c : kCases) {
    const std::optional<AreaLocation> where = msgbase::ParseAreaId(c.id);
    ASSERT_TRUE(where.has_value()) << c.id;
    EXPECT_EQ(where->format->letter, c.letter) << c.id;
    EXPECT_EQ(where->board, c.board) << c.id;
    EXPECT_EQ(where->directory, c.directory) << c.id;
    EXPECT_EQ(where->location, std::string(c.id).substr(1)) << c.id;
  }
  EXPECT_FALSE(msgbase::ParseAreaId("").has_value());
  EXPECT_FALSE(msgbase::ParseAreaId("Q/somewhere").has_value());
}

TEST(FormatRegistry, ASixthFormatIsReachableEverywhereWhileRegistered) {
  testsupport::ScratchHome home;
  testsupport::TempDir dir;
  areas::AreaRecord record;
  record.MsgbaseStyle = kToyStyle;
  record.Path = dir.Path();
  record.BoardName = "playroom";
  {
    const msgbase::ScopedFormatRegistration toy(kToy);
    // The factory and the area id helpers.
    EXPECT_EQ(msgbase::FormatByLetter('t'), &kToy);
    EXPECT_NE(msgbase::CreateMessageBase('T'), nullptr);
    const std::string id = msgbase::BuildAreaId(record);
    EXPECT_EQ(id, "T" + dir.Path() + "PLAYROOM");
    EXPECT_EQ(msgbase::ParseAreaId(id)->format, &kToy);

    // The area editor's labels and its base check.
    EXPECT_STREQ(config::StyleLabelShown(kToyStyle), "Toy Base Name");
    EXPECT_STREQ(config::StyleLabelClicked(kToyStyle), "Toy base name, please");
    EXPECT_EQ(config::MissingBaseProblem(record).value_or(""),
              "The file " + dir.Path() + "playroom.JHR of this area's message base does not exist.");

    // wrmrmsg: its usage names the format, and it creates, posts to and lists a base.
    int code = -1;
    EXPECT_NE(Wrmrmsg({"--help"}, "", &code).find("T<dir>/<base> (Toy)"), std::string::npos);
    Wrmrmsg({"create", id}, "", &code);
    ASSERT_EQ(code, 0);
    EXPECT_FALSE(config::MissingBaseProblem(record).has_value());
    EXPECT_TRUE(msgbase::BaseExists(id));
    Wrmrmsg({"post", id, "--raw", "--from", "Pip", "--subject", "Blocks"}, "Tower of six.\n", &code);
    ASSERT_EQ(code, 0);
    const std::string list = Wrmrmsg({"list", id}, "", &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(list.rfind("1\tPip\tAll\tBlocks\t", 0), 0u) << list;
    std::unique_ptr<msgbase::MessageBase> base;
    ASSERT_TRUE(msgbase::OpenArea(id, base));
    EXPECT_EQ(base->CountMessages(), 1u);
    EXPECT_TRUE(msgbase::CloseArea(base));
  }
  // Gone with its registration.
  EXPECT_EQ(msgbase::FormatByLetter('T'), nullptr);
  EXPECT_EQ(msgbase::BuildAreaId(record), "");
  EXPECT_EQ(config::StyleLabelShown(kToyStyle), nullptr);
  EXPECT_FALSE(config::MissingBaseProblem(record).has_value());
}

}  // namespace

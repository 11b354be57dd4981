// One small damaged base of each format, for checking that the programs name
// the damage in words: a JAM message header and a JAM base header without their
// signature, a Squish base header longer than its file, a Hudson MSGTXT.BBS
// emptied under its message, an Ezycom text running past its text file, and
// a *.MSG file too short to hold a header. Each is made of a real base written
// through the MessageBase interface and then cut or overwritten at a known place.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "msgbase/area_id.h"
#include "msgbase/open_area.h"
#include "shared/area_record.h"
#include "tests/support/test_support.h"

namespace damagedbases {

inline std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The file in `dir` whose name is `name` without regard to case (the bases are
// reached through DOS names); empty when there is none.
inline std::string FindFile(const std::string& dir, const std::string& name) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
    if (Lower(entry.path().filename().string()) == Lower(name)) return entry.path().string();
  }
  return {};
}

// Stores one message "Moorland weather" in the area's base (created when new);
// answers its number.
inline msgbase::MessageNumber PostOne(const areas::AreaRecord& area) {
  const std::string id = msgbase::BuildAreaId(area);
  std::unique_ptr<msgbase::MessageBase> base = msgbase::CreateMessageBase(id[0]);
  if (!base) {
    ADD_FAILURE() << "format " << id[0] << " is not built";
    return 0;
  }
  base->SetBasePath(id.substr(1));
  if (base->OpenBase() != 0) {
    EXPECT_EQ(base->CreateBase(1000, 0), 0);
    EXPECT_EQ(base->OpenBase(), 0);
  }
  base->SetMailKind(msgbase::kMailEcho);
  base->StartNewMessage();
  base->SetFromName("Jan Smit");
  base->SetToName("All");
  base->SetSubject("Moorland weather");
  base->SetDateText("03-05-94");
  base->SetTimeText("12:34");
  base->SetOrigAddress({2, 280, 1, 0});
  base->SetDestAddress({2, 280, 2, 0});
  base->PutLine("Rain again over the moor, and fog in the valleys.");
  EXPECT_EQ(base->WriteMessage(), 0);
  const msgbase::MessageNumber number = base->GetMessageNumber();
  EXPECT_EQ(base->CloseBase(), 0);
  return number;
}

// Overwrites bytes of a file at `offset`, after checking what is there.
inline void Overwrite(const std::string& path, std::size_t offset, const std::string& expected,
                      const std::string& bytes) {
  ASSERT_FALSE(path.empty());
  std::string data = testsupport::ReadFileBytes(path);
  ASSERT_GE(data.size(), offset + bytes.size()) << path;
  ASSERT_EQ(data.substr(offset, expected.size()), expected) << path << " is not laid out as the damage expects";
  data.replace(offset, bytes.size(), bytes);
  testsupport::WriteFileBytes(path, data);
}

struct Row {
  const char* name;
  std::uint8_t style;
  const char* board;
  // Makes the base in the record's directory and damages it; answers the
  // number of the message to show, or 0 when the damage stops the base from
  // opening at all.
  std::function<msgbase::MessageNumber(const areas::AreaRecord&)> damage;
  // What the error says, lower-cased: the status text and the place noted.
  std::vector<std::string> words;
  // The file the damage is in, or the end of its name (a check names it; a
  // repair's backup holds it).
  const char* damagedFile;
};

// gtest names a row by its name, not by its bytes.
inline void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

inline const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"JamMessageHeader", areas::kStyleJam, "TEST",
       [](const areas::AreaRecord& a) {
         const msgbase::MessageNumber n = PostOne(a);
         // The first message header follows the 1024-byte base header.
         Overwrite(FindFile(a.Path, "TEST.jhr"), 1024, std::string("JAM\0", 4), "XXXX");
         return n;
       },
       {"the jam base is damaged at offset 1024 of ", "test.jhr (status 11)"},
       "TEST.jhr"},
      {"JamBaseHeader", areas::kStyleJam, "TEST",
       [](const areas::AreaRecord& a) {
         PostOne(a);
         Overwrite(FindFile(a.Path, "TEST.jhr"), 0, std::string("JAM\0", 4), "XXXX");
         return msgbase::MessageNumber{0};
       },
       {"the jam base is damaged at offset 0 of ", "test.jhr (status 11)"},
       "TEST.jhr"},
      {"SquishBaseHeaderTooLong", areas::kStyleSquish, "TEST",
       [](const areas::AreaRecord& a) {
         PostOne(a);
         // The base header's length word: 256, now longer than the file.
         Overwrite(FindFile(a.Path, "TEST.sqd"), 0, std::string("\x00\x01", 2), std::string("\xFF\xFF", 2));
         return msgbase::MessageNumber{0};
       },
       {"the base header of the squish data file (.sqd) is unusable at offset 0 of ", "test.sqd (status 1001)"},
       "TEST.sqd"},
      {"HudsonTextPastItsFile", areas::kStyleHudson, "7",
       [](const areas::AreaRecord& a) {
         const msgbase::MessageNumber n = PostOne(a);
         // The message's one text block gone: its header names block 0 of an
         // empty MSGTXT.BBS.
         const std::string text = FindFile(a.Path, "MSGTXT.BBS");
         EXPECT_EQ(testsupport::ReadFileBytes(text).size(), 256u);
         testsupport::WriteFileBytes(text, "");
         return n;
       },
       {"the header's first text block lies past the end of msgtxt.bbs at offset 0 of ",
        "/msgtxt.bbs (status 2222)"},
       "MSGTXT.BBS"},
      {"EzycomTextPastItsFile", areas::kStyleEzycom, "12",
       [](const areas::AreaRecord& a) {
         const msgbase::MessageNumber n = PostOne(a);
         // Area 12's text file, cut to its first three bytes.
         std::string text = FindFile(a.Path, "MT00012.BBS");
         if (text.empty()) text = FindFile(a.Path, "MSGT012.BBS");
         EXPECT_FALSE(text.empty());
         const std::string bytes = testsupport::ReadFileBytes(text);
         EXPECT_GT(bytes.size(), 3u);
         testsupport::WriteFileBytes(text, bytes.substr(0, 3));
         return n;
       },
       {"the ezycom message text runs outside the area's text file", "at offset 3 of ", "12.bbs (status 400)"},
       "MSGT012.BBS"},
      {"FidoMessageTooShort", areas::kStyleFido, "",
       [](const areas::AreaRecord& a) {
         // 40 bytes, where a header takes 190.
         testsupport::WriteFileBytes(a.Path + "5.msg", std::string(40, 'x'));
         return msgbase::MessageNumber{5};
       },
       {"the *.msg file cannot be opened or is too short to hold a message header (status 1000)"},
       "5.msg"},
  };
  return rows;
}

// The area record of a row, its base in a new directory `dir`.
inline areas::AreaRecord AreaOf(const Row& row, const std::string& dir, const std::string& name) {
  testsupport::MakeDir(dir);
  areas::AreaRecord r;
  r.AreaName = name;
  r.Description = "Area " + name;
  r.Path = dir;
  r.BoardName = row.board;
  r.MailType = areas::kEchoMail;
  r.MsgbaseStyle = row.style;
  return r;
}

// Whether the row's format is part of this build.
inline bool Built(const Row& row) {
  areas::AreaRecord r;
  r.MsgbaseStyle = row.style;
  r.BoardName = row.board;
  r.Path = "/";
  return msgbase::CreateMessageBase(msgbase::BuildAreaId(r)[0]) != nullptr;
}

// Every word of the row in `text` (compared lower-cased).
inline ::testing::AssertionResult Names(const Row& row, const std::string& text) {
  const std::string lower = Lower(text);
  for (const std::string& w : row.words) {
    if (lower.find(w) == std::string::npos) {
      return ::testing::AssertionFailure() << "\"" << w << "\" is not in: " << text;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace damagedbases

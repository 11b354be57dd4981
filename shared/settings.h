// Every key of WRMR.ini in one place: its section and name, and each program's
// default and buffer size, so that no program spells a key or a default twice.
//
// The programs disagree on purpose in some places (the reader compares "Sound"
// without case, the configuration program exactly; the reader's reply template
// differs from the configuration program's default), so each program has its own
// table below. A buffer of n characters receives at most n - 1 of a value.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace settings {

inline constexpr const char* kFileName = "WRMR.ini";

struct Key {
  std::string_view section;
  std::string_view name;
};

// One program's reading of a key.
struct Setting {
  Key key;
  std::string_view defaultValue;
  int bufferSize;
};

std::string Read(const Setting& setting);
// A Yes/No switch, its value read without regard to case or the blanks around
// it: one whose default is "Yes" is on unless it says No, one whose default is
// "No" only when it says Yes.
bool ReadSwitch(const Setting& setting);
// The value is written as given (an empty value writes an empty value).
bool Write(const Key& key, std::string_view value);

namespace sections {
inline constexpr std::string_view kMain = "Main";
inline constexpr std::string_view kWriter = "WRMR Writer Section";
inline constexpr std::string_view kReplyText = "Replytxt";
inline constexpr std::string_view kForward = "Forward";
inline constexpr std::string_view kTossing = "Tossing";
inline constexpr std::string_view kDrives = "Drives";  // read by the platform's path resolution
}  // namespace sections

inline constexpr int kOriginCount = 8;
inline constexpr int kForwardLineCount = 4;
inline constexpr std::array<std::string_view, kOriginCount> kOriginKeys = {
    "Origin1", "Origin2", "Origin3", "Origin4", "Origin5", "Origin6", "Origin7", "Origin8"};
inline constexpr std::array<std::string_view, kForwardLineCount> kForwardKeys = {"Line1", "Line2", "Line3",
                                                                                 "Line4"};

// The character sets a user can choose for messages without a CHRS kludge.
inline constexpr std::string_view kDefaultCharset = "CP437";

// WRMRDLL's routines and the reader (WRMRMAIN).
namespace reader {
inline constexpr Setting Name{{sections::kMain, "Name"}, "", 79};
inline constexpr Setting SoundPath{{sections::kMain, "SoundPath"}, "", 79};
inline constexpr Setting WRMRpath{{sections::kMain, "WRMRpath"}, "C:\\wrmr\\", 180};
inline constexpr Setting Sound{{sections::kMain, "Sound"}, "On", 4};
inline constexpr Setting Newmail{{sections::kMain, "Newmail"}, "No", 4};
inline constexpr Setting Charset{{sections::kMain, "Charset"}, kDefaultCharset, 32};
inline constexpr Setting Reply{{"replytxt", "Reply"}, "Hello, @Fname is Replying to you message @Tname !", 79};
// Yes: quotes carry the author's initials (" MV> "); No: a plain "> ".
inline constexpr Setting QuoteInitials{{"replytxt", "Initials"}, "No", 4};
inline constexpr Setting Alr{{sections::kTossing, "Alr"}, "On", 4};
// The tosser the reader runs for "Toss and Scan": its working directory and its
// command line, as the configuration program writes them.
inline constexpr Setting TossDirectory{{sections::kTossing, "Directory"}, " ", 79};
inline constexpr Setting Tosparam{{sections::kTossing, "Tosparam"}, " ", 79};
// Mail arriving while the reader runs: Yes shows "12 new messages in 3 areas"
// in the status bar; Yes for the sound plays Newmail.wav (with sound on).
inline constexpr Setting ArrivalNotice{{sections::kMain, "ArrivalNotice"}, "Yes", 4};
inline constexpr Setting ArrivalSound{{sections::kMain, "ArrivalSound"}, "No", 4};
// Yes: the area list puts the areas with new mail first; No: in name order,
// the new ones marked.
inline constexpr Setting NewMailFirst{{sections::kMain, "NewMailFirst"}, "No", 4};
// Yes: every message written carries a TZUTC kludge with the local offset from UTC.
inline constexpr Setting TzUtc{{sections::kMain, "TzUtc"}, "Yes", 4};
// How dates are written in the header, the lists and the clock: "Locale" (the
// desktop's short date), a pattern of DD, MM, YY and YYYY, or "Classic".
inline constexpr Setting DateFormat{{sections::kMain, "DateFormat"}, "Locale", 20};
// Origin1 "WRMR", Origin2 to Origin8 "Wrenmoor"; n from 1.
Setting Origin(int n);
// " " (one space) each; n from 1.
Setting ForwardLine(int n);
}  // namespace reader

// The configuration program (WRMRCFG): its dialogs read these and write them back.
namespace config {
// Plainly a placeholder, so that nobody sends mail under it by mistake.
inline constexpr std::string_view kSampleName = "Your Name Here";
inline constexpr Setting Name{{sections::kMain, "Name"}, kSampleName, 41};
inline constexpr Setting SoundPath{{sections::kMain, "Soundpath"}, "c:\\wrmr\\sound\\", 81};
inline constexpr Key SoundPathWrite{sections::kMain, "soundpath"};
inline constexpr Setting WRMRpath{{sections::kMain, "WRMRpath"}, "C:\\wrmr\\", 180};
inline constexpr Setting Sound{{sections::kMain, "Sound"}, "", 4};
inline constexpr Setting Newmail{{sections::kMain, "Newmail"}, "", 4};
inline constexpr Setting Charset{{sections::kMain, "Charset"}, kDefaultCharset, 32};
inline constexpr Setting TzUtc = reader::TzUtc;
inline constexpr Setting DateFormat = reader::DateFormat;
inline constexpr Setting Reply{{sections::kReplyText, "Reply"}, "Hello @Tname, @Fname is replying to your message ",
                               79};
inline constexpr Setting QuoteInitials{{sections::kReplyText, "Initials"}, "No", 4};
inline constexpr Setting TossDirectory{{sections::kTossing, "Directory"}, " ", 79};
inline constexpr Setting Tosparam{{sections::kTossing, "Tosparam"}, " ", 79};
// Empty defaults; read as "Origin1" …, written as "origin1" … ; n from 1.
Setting Origin(int n);
Key OriginWrite(int n);
// "Forward from area : @Aname @Astyl", "Originally From : @Fname",
// "Originally To : @Tname", "Originally written at : @Tdate"; n from 1.
Setting ForwardLine(int n);
}  // namespace config

// The area editor, the compaction and the converters look for AREAFS.FW here.
namespace areaEditor {
inline constexpr Setting WRMRpath{{sections::kMain, "WRMRpath"}, "d:\\bp\\bin\\wrmr\\", 180};
}  // namespace areaEditor
namespace converter {
inline constexpr Setting WRMRpath = areaEditor::WRMRpath;
}  // namespace converter

}  // namespace settings

// The five setup dialogs: what each shows from WRMR.ini, what OK writes, the
// "Invalid character in name" check and the cut to each edit's limit.
#include <gtest/gtest.h>

#include <cerrno>

#include "config/core/setup_form.h"
#include "platform/profile.h"
#include "platform/syscalls.h"
#include "tests/config/config_fixture.h"

namespace {

using config::FormId;
using config::SetupForm;

// "<absent>" separates a key that was never written from one written empty, which several tests
// below depend on.
std::string Ini(const std::string& section, const std::string& key) {
  return platform::ReadProfileString(section, key, "<absent>", 4096, "WRMR.ini");
}

// Each test gets a fresh home, so it starts without a WRMR.ini unless it writes one, and its
// message boxes are recorded and not shown.
class SetupFormTest : public ::testing::Test {
 protected:
  testsupport::ScratchHome home_;
  platform::ScriptedMessageBoxes boxes_;
  // The raw text is needed to check spelling: Ini finds a key whatever its case, so it reads
  // "SoundPath" even when the file holds "soundpath=".
  std::string IniText() const { return testsupport::ReadFileBytes(home_.WindowsDir() + "WRMR.ini"); }
};

TEST_F(SetupFormTest, MainSetupWithoutAnIniOffersThePlaceholderAndWritesAllThreeKeysOnOk) {
  SetupForm form(FormId::MainSetup);
  EXPECT_EQ(form.Layout().caption, "Main Setup");
  EXPECT_EQ(form.Values(), (std::vector<std::string>{"Your Name Here", "c:\\wrmr\\sound\\", "C:\\wrmr\\"}));
  EXPECT_EQ(form.Choice(), "CP437");
  EXPECT_TRUE(form.Layout().cancelText.empty());  // a single "&Ok"
  // Nothing was edited, so what lands in the file are the defaults on show. The argument is the
  // parent for message boxes, and there is no window here.
  ASSERT_TRUE(form.Confirm(nullptr));
  EXPECT_TRUE(boxes_.Shown().empty());
  EXPECT_EQ(Ini("Main", "Name"), "Your Name Here");
  EXPECT_EQ(Ini("Main", "SoundPath"), "c:\\wrmr\\sound\\");
  EXPECT_EQ(Ini("Main", "WRMRpath"), "C:\\wrmr\\");
  EXPECT_EQ(Ini("Main", "Charset"), "CP437");
  EXPECT_NE(IniText().find("soundpath="), std::string::npos);  // written in lower case
}

// The time zone switch: on unless the file says No, written back as Yes or No.
TEST_F(SetupFormTest, TheTimeZoneSwitchReadsAndWritesYesOrNo) {
  const struct {
    const char* stored;  // nullptr: no key
    bool checked;
  } kCases[] = {{nullptr, true}, {"Yes", true}, {"No", false}, {" no ", false}, {"Maybe", true}};
  // The rows share one file, and each Confirm writes the key. The row without a key must therefore
  // stay first; later on it would read what an earlier row left behind.
  for (const auto& c : kCases) {
    if (c.stored != nullptr) settings::Write({"Main", "TzUtc"}, c.stored);
    SetupForm form(FormId::MainSetup);
    ASSERT_EQ(form.Checks().size(), 1u);
    EXPECT_EQ(form.Checks()[0], c.checked) << (c.stored ? c.stored : "(none)");
    ASSERT_TRUE(form.Confirm(nullptr));
    // Stored text is put into its plain form: " no " becomes "No", and "Maybe", which counts as
    // on, becomes "Yes".
    EXPECT_EQ(Ini("Main", "TzUtc"), c.checked ? "Yes" : "No");
  }
  // The last row left "Yes" in the file, so this form starts checked and the change to false is a
  // real one.
  SetupForm form(FormId::MainSetup);
  form.Checks()[0] = false;
  ASSERT_TRUE(form.Confirm(nullptr));
  EXPECT_EQ(Ini("Main", "TzUtc"), "No");
  EXPECT_TRUE(SetupForm(FormId::OriginLines).Checks().empty());
}

TEST_F(SetupFormTest, ALongNameIsCutToFortyAndWrittenBackCut) {
  settings::Write({"Main", "Name"}, std::string(60, 'N'));
  SetupForm form(FormId::MainSetup);
  EXPECT_EQ(form.Values()[0], std::string(40, 'N'));
  // Confirming without an edit is enough to lose the last 20 of the 60 characters in the file.
  ASSERT_TRUE(form.Confirm(nullptr));
  EXPECT_EQ(Ini("Main", "Name"), std::string(40, 'N'));
}

// Limits belong to the single edit: this path has 54 characters and would not survive the 40
// allowed for the name.
TEST_F(SetupFormTest, ALongSystemDirectoryIsKeptWhole) {
  const std::string dir = "/home/point/.local/share/wrenmoor/drive_d/bp/bin/wrmr/";
  settings::Write({"Main", "WRMRpath"}, dir);
  SetupForm form(FormId::MainSetup);
  EXPECT_EQ(form.Values()[2], dir);
  ASSERT_TRUE(form.Confirm(nullptr));
  EXPECT_EQ(Ini("Main", "WRMRpath"), dir);
}

TEST_F(SetupFormTest, ATabInTheNameRefusesOkAndWritesNothing) {
  SetupForm form(FormId::MainSetup);
  form.Values()[0] = "Point\tUser";
  // A valid change beside the bad one. It must not be written either, so the edits have to be
  // checked before the first write.
  form.Values()[1] = "/changed/";
  EXPECT_FALSE(form.Confirm(nullptr));
  // Counts from 0 in the order of Values(), so this is the name.
  EXPECT_EQ(form.BadField(), 0u);
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].text, "Invalid character in name");
  EXPECT_EQ(boxes_.Shown()[0].caption, "Data error");
  EXPECT_EQ(boxes_.Shown()[0].icon, platform::MessageBoxIcon::Exclamation);
  // Not even an empty file may be left behind by a refused OK.
  EXPECT_FALSE(testsupport::PathExists(home_.WindowsDir() + "WRMR.ini"));
}

// The reader runs the tosser's command line as its words, without a shell:
// one that cannot be split so is refused at OK with the reason.
TEST_F(SetupFormTest, ATosserCommandLineThatNeedsAShellRefusesOk) {
  SetupForm form(FormId::Tosser);
  form.Values()[0] = "/home/point/fido/";
  form.Values()[1] = "crashmail TOSS && crashmail SCAN";
  EXPECT_FALSE(form.Confirm(nullptr));
  EXPECT_EQ(form.BadField(), 1u);
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_EQ(boxes_.Shown()[0].caption, "Your Tosser");
  // A result of 0 from rfind means that the text starts with this sentence; what follows it is
  // left open.
  EXPECT_EQ(boxes_.Shown()[0].text.rfind("The reader cannot run this command line as it stands: it holds & outside "
                                         "quotes", 0),
            0u)
      << boxes_.Shown()[0].text;
  EXPECT_FALSE(testsupport::PathExists(home_.WindowsDir() + "WRMR.ini"));
  // The same commands pass once they are quoted: the line then splits into three words, sh, -c and
  // the quoted part, and the "&" signs lie inside quotes. The form can be confirmed again after a
  // refusal.
  form.Values()[1] = "sh -c 'crashmail TOSS && crashmail SCAN'";
  EXPECT_TRUE(form.Confirm(nullptr));
  EXPECT_EQ(Ini("Tossing", "Tosparam"), "sh -c 'crashmail TOSS && crashmail SCAN'");
}

TEST_F(SetupFormTest, OriginLinesAreCutAt78AndAllEightAreWritten) {
  settings::Write({"WRMR Writer Section", "Origin2"}, std::string(100, 'o'));
  settings::Write({"WRMR Writer Section", "Origin5"}, "Somewhere on the moor");
  SetupForm form(FormId::OriginLines);
  ASSERT_EQ(form.Values().size(), 8u);
  EXPECT_EQ(form.Values()[0], "");
  EXPECT_EQ(form.Values()[1], std::string(78, 'o'));
  EXPECT_EQ(form.Values()[4], "Somewhere on the moor");
  // The value has 64 characters, which is below the limit of 78, so it is also written whole.
  form.Values()[6] = std::string(59, 'x') + "\t" + "tail";  // a tab at position 60 passes
  ASSERT_TRUE(form.Confirm(nullptr));
  EXPECT_EQ(Ini("WRMR Writer Section", "Origin2"), std::string(78, 'o'));
  // An edit left empty writes its key with an empty value; the helper would give "<absent>" if the
  // key had been skipped.
  EXPECT_EQ(Ini("WRMR Writer Section", "Origin1"), "");
  EXPECT_EQ(Ini("WRMR Writer Section", "Origin7"), std::string(59, 'x') + "\ttail");
  for (int n : {1, 3, 4, 6, 7, 8}) {  // new keys; Origin2 and Origin5 keep their spelling
    EXPECT_NE(IniText().find("origin" + std::to_string(n) + "="), std::string::npos) << n;
  }
}

TEST_F(SetupFormTest, TheFirstBadEditIsNamedWhicheverItIs) {
  SetupForm form(FormId::OriginLines);
  // The control character stands at position 55 and is refused, while the tab at position 60 in
  // the test before this one passes. The check thus reaches at least 55 characters but not 60.
  form.Values()[3] = std::string(54, 'x') + "\x07";
  form.Values()[5] = "\t";
  EXPECT_FALSE(form.Confirm(nullptr));
  // Edit 5 is bad as well, but the first one in order is reported. Once edit 3 is mended, the next
  // Confirm names 5, so the earlier result must not stick.
  EXPECT_EQ(form.BadField(), 3u);
  form.Values()[3] = "fine";
  EXPECT_FALSE(form.Confirm(nullptr));
  EXPECT_EQ(form.BadField(), 5u);
}

TEST_F(SetupFormTest, TemplatesAndTosserShowTheirDefaultsAndWriteTheirSections) {
  struct Case {
    FormId id;
    std::string caption;
    std::vector<std::string> defaults;
    std::string section;
    std::vector<std::string> keys;
  };
  // Defaults and keys are listed in the order of the form's edits, because the loop below pairs
  // them by index.
  const Case cases[] = {
      {FormId::ReplyText, "Reply Text", {"Hello @Tname, @Fname is replying to your message "}, "Replytxt", {"Reply"}},
      {FormId::ForwardText,
       "Forwarding message text",
       {"Forward from area : @Aname @Astyl", "Originally From : @Fname", "Originally To : @Tname",
        "Originally written at : @Tdate"},
       "Forward",
       {"Line1", "Line2", "Line3", "Line4"}},
      {FormId::Tosser, "Your Tosser", {" ", " "}, "Tossing", {"Directory", "Tosparam"}},
  };
  for (const Case& c : cases) {
    SetupForm form(c.id);
    EXPECT_EQ(form.Layout().caption, c.caption);
    EXPECT_EQ(form.Values(), c.defaults) << c.caption;
    // Gives each edit a text of its own, such as "Your Tosser 0", so that two keys written the
    // wrong way round would show.
    for (std::size_t i = 0; i < form.Values().size(); ++i) form.Values()[i] = c.caption + " " + std::to_string(i);
    form.Values().back() = "";  // an empty edit writes an empty value
    ASSERT_TRUE(form.Confirm(nullptr));
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      // The last key must be empty and the others hold their numbered text. For the tosser that is
      // Directory "Your Tosser 0" and an empty Tosparam, so an empty command line does not refuse
      // OK. The reply form has one edit, so only the empty value is checked there.
      EXPECT_EQ(Ini(c.section, c.keys[i]), i + 1 == c.keys.size() ? "" : c.caption + " " + std::to_string(i));
    }
  }
}

TEST_F(SetupFormTest, ReplyTextOffersTheInitialsQuoteOffByDefault) {
  SetupForm form(FormId::ReplyText);
  ASSERT_EQ(form.Layout().checks.size(), 1u);
  EXPECT_NE(form.Layout().checks[0].label.find("initials"), std::string::npos);
  EXPECT_EQ(form.Checks(), std::vector<bool>{false});  // no key yet: the plain "> " of before
  form.Checks()[0] = true;
  ASSERT_TRUE(form.Confirm(nullptr));
  EXPECT_EQ(Ini("Replytxt", "Initials"), "Yes");
  // A second form reads the key back, which shows that the "Yes" written above is also understood
  // on loading.
  EXPECT_EQ(SetupForm(FormId::ReplyText).Checks(), std::vector<bool>{true});
}

TEST_F(SetupFormTest, EachFormReadsTheFileAfresh) {
  settings::Write({"Tossing", "Tosparam"}, "gecho.exe toss");
  EXPECT_EQ(SetupForm(FormId::Tosser).Values()[1], "gecho.exe toss");
  settings::Write({"Tossing", "Tosparam"}, "crashmail toss");
  // The file changed between the two forms, so a value remembered from the first would show up
  // here as the old command.
  EXPECT_EQ(SetupForm(FormId::Tosser).Values()[1], "crashmail toss");
}

TEST_F(SetupFormTest, CharsetIsOfferedFromTheListAndAnUnknownOneIsKept) {
  settings::Write({"Main", "Charset"}, "koi8-r");
  SetupForm known(FormId::MainSetup);
  // The stored name is matched without regard to case and shown in the spelling of the list.
  EXPECT_EQ(known.Choice(), "KOI8-R");
  EXPECT_EQ(known.ChoiceOptions(), config::CharsetOptions());

  settings::Write({"Main", "Charset"}, "CP1251");
  SetupForm unknown(FormId::MainSetup);
  const auto options = unknown.ChoiceOptions();
  // A name not in the list adds one entry in front of it, so the user's setting can be shown and
  // survives an OK that changes nothing.
  ASSERT_EQ(options.size(), config::CharsetOptions().size() + 1);
  EXPECT_EQ(options[0], "CP1251");
  ASSERT_TRUE(unknown.Confirm(nullptr));
  EXPECT_EQ(Ini("Main", "Charset"), "CP1251");

  // Choice() gives access to the form's own value, so the same form can be changed and confirmed a
  // second time.
  unknown.Choice() = "CP866";
  ASSERT_TRUE(unknown.Confirm(nullptr));
  EXPECT_EQ(Ini("Main", "Charset"), "CP866");
}

TEST_F(SetupFormTest, DateFormatIsTheSecondChoiceOfTheMainSetup) {
  SetupForm fresh(FormId::MainSetup);
  ASSERT_EQ(fresh.Layout().choices.size(), 2u);
  EXPECT_EQ(fresh.Layout().choices[1].controlId, 106);
  // The index picks the choice; Choice() without one is the first, the character set.
  EXPECT_EQ(fresh.Choice(1), "Locale");  // nothing written yet: the desktop's dates
  EXPECT_EQ(fresh.ChoiceOptions(1), config::DateFormatOptions());
  fresh.Choice(1) = "YYYY-MM-DD";
  ASSERT_TRUE(fresh.Confirm(nullptr));
  EXPECT_EQ(Ini("Main", "DateFormat"), "YYYY-MM-DD");
  EXPECT_EQ(Ini("Main", "Charset"), "CP437");  // the first choice is written as it stood

  // A pattern of the user's own is offered first and kept.
  settings::Write({"Main", "DateFormat"}, "DD/MM/YYYY");
  // As with the character set, a value outside the list goes to the front, and a plain OK writes
  // it back unchanged.
  SetupForm own(FormId::MainSetup);
  EXPECT_EQ(own.ChoiceOptions(1).front(), "DD/MM/YYYY");
  ASSERT_TRUE(own.Confirm(nullptr));
  EXPECT_EQ(Ini("Main", "DateFormat"), "DD/MM/YYYY");
}

TEST_F(SetupFormTest, AFailedWriteIsToldAndKeepsTheDialogOpen) {
  SetupForm form(FormId::ReplyText);
  form.Values()[0] = "Hi @Fname";
  // Makes every write call fail with EACCES, while 0 lets the other calls through. The hook in
  // force before is handed back so that it can be restored.
  auto previous = platform::sys::SetFaultHook([](platform::sys::Call c) {
    return c == platform::sys::Call::Write ? EACCES : 0;
  });
  // The result is kept and the hook restored before anything is checked, since an ASSERT leaves
  // the test at once and would otherwise leave writes failing for later tests.
  const bool confirmed = form.Confirm(nullptr);
  platform::sys::SetFaultHook(previous);
  EXPECT_FALSE(confirmed);
  // No edit is to blame for a failed write, so none is named; the false result alone keeps the
  // dialog open.
  EXPECT_FALSE(form.BadField().has_value());
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  EXPECT_NE(boxes_.Shown()[0].text.find("could not be written"), std::string::npos);
}

}  // namespace

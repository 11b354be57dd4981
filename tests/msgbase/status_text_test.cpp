// Statuses in words: the DOS texts of the platform layer, the shared codes, each
// registered format's table, and how a base puts its own text and the place of
// the damage it found together.
#include <gtest/gtest.h>

#include <set>

#include "msgbase/common/status_text.h"
#include "msgbase/format_registry.h"
#include "platform/dos_error.h"
#include "tests/msgbase/text_only_base.h"

namespace {

using msgbase::Status;

// Every DOS number the platform layer answers.
constexpr platform::DosStatus kDosNumbers[] = {
    platform::kDosInvalidFunction, platform::kDosFileNotFound,     platform::kDosPathNotFound,
    platform::kDosTooManyOpenFiles, platform::kDosAccessDenied,   platform::kDosInvalidHandle,
    platform::kDosNotEnoughMemory, platform::kDosInvalidEnvironment, platform::kDosInvalidFormat,
    platform::kDosInvalidData,     platform::kDosNotSameDevice,    platform::kDosNoMoreFiles,
    platform::kDosWriteFault,      platform::kDosReadFault,        platform::kDosGeneralFailure,
    platform::kDosSharingViolation, platform::kDosLockViolation,   platform::kDosDiskFull,
    platform::kDosFileExists,      platform::kDosInvalidParameter,
};

TEST(DosErrorText, EveryNumberThePlatformAnswersHasItsOwnText) {
  std::set<std::string> seen;
  for (const platform::DosStatus n : kDosNumbers) {
    EXPECT_TRUE(platform::IsKnownDosError(n)) << n;
    const std::string text = platform::DosErrorText(n);
    EXPECT_EQ(text.find("DOS error"), std::string::npos) << n;
    EXPECT_TRUE(seen.insert(text).second) << n << " repeats \"" << text << "\"";
  }
  EXPECT_EQ(platform::DosErrorText(platform::kDosFileNotFound), "file not found");
  EXPECT_EQ(platform::DosErrorText(platform::kDosAccessDenied), "access denied");
  EXPECT_EQ(platform::DosErrorText(platform::kDosLockViolation), "lock violation");
  EXPECT_EQ(platform::DosErrorText(platform::kDosDiskFull), "disk full");
  EXPECT_FALSE(platform::IsKnownDosError(250));
  EXPECT_EQ(platform::DosErrorText(250), "DOS error 250");
}

// Errors the platform layer maps from errno land on a number with a text.
TEST(DosErrorText, EveryTranslatedErrnoHasAText) {
  for (int e = 0; e < 140; ++e) {
    EXPECT_TRUE(platform::IsKnownDosError(platform::DosErrorFromErrno(e))) << "errno " << e;
  }
}

TEST(StatusText, WithoutAFormat) {
  EXPECT_EQ(msgbase::StatusText(msgbase::kFileMissing), "the file does not exist");
  EXPECT_EQ(msgbase::StatusText(platform::kDosDiskFull), "disk full");
  EXPECT_EQ(msgbase::StatusText(0), "no error");
  EXPECT_EQ(msgbase::StatusText(4711), "status 4711");
}

TEST(StatusText, EveryFormatHasATableOfDistinctTexts) {
  ASSERT_FALSE(msgbase::RegisteredFormats().empty());
  std::set<std::string> shared;
  for (const msgbase::StatusTextEntry& e : msgbase::SharedStatusTexts()) shared.insert(e.text);
  for (const platform::DosStatus n : kDosNumbers) shared.insert(platform::DosErrorText(n));
  for (const msgbase::MessageBaseFormat* f : msgbase::RegisteredFormats()) {
    SCOPED_TRACE(f->name);
    ASSERT_NE(f->statusTexts, nullptr);
    const auto table = f->statusTexts();
    EXPECT_FALSE(table.empty());
    std::set<Status> codes;
    std::set<std::string> texts;
    const std::unique_ptr<msgbase::MessageBase> base = f->create();
    for (const msgbase::StatusTextEntry& e : table) {
      ASSERT_NE(e.text, nullptr);
      const std::string text = e.text;
      EXPECT_FALSE(text.empty()) << e.code;
      EXPECT_NE(e.code, 0) << text;
      EXPECT_TRUE(codes.insert(e.code).second) << "code " << e.code << " twice";
      EXPECT_TRUE(texts.insert(text).second) << "\"" << text << "\" twice";
      // A format's text says more than the shared one of the same number.
      EXPECT_EQ(shared.count(text), 0u) << text;
      // The bases the format creates answer the same words.
      EXPECT_EQ(base->StatusText(e.code), text);
    }
    // Numbers outside the table fall back to the shared and DOS texts.
    for (const Status n : {Status{msgbase::kFileMissing}, Status{platform::kDosDiskFull}, Status{4711}}) {
      if (codes.count(n) == 0) {
        EXPECT_EQ(base->StatusText(n), msgbase::StatusText(n));
      }
    }
  }
}

// A base that notes where it found damage: the note is the place of that one
// status, and goes with ForgetDamage.
class NotingBase : public msgbasetest::TextOnlyBase {
 public:
  NotingBase() : TextOnlyBase("") { SetStatusTexts(kTexts); }
  using MessageBase::ForgetDamage;
  using MessageBase::NoteDamage;

 private:
  static constexpr msgbase::StatusTextEntry kTexts[] = {{11, "the toy base is damaged"}, {12, "the toy index is gone"}};
};

TEST(StatusText, TheNotedPlaceFollowsItsOwnStatusOnly) {
  NotingBase base;
  EXPECT_EQ(base.StatusText(11), "the toy base is damaged");
  EXPECT_EQ(base.StatusText(2), "file not found");
  EXPECT_EQ(base.NoteDamage(11, "/bases/toy.hdr", 4096), 11);
  EXPECT_EQ(base.StatusText(11), "the toy base is damaged at offset 4096 of /bases/toy.hdr");
  EXPECT_EQ(base.StatusText(12), "the toy index is gone");
  EXPECT_EQ(base.StatusText(2), "file not found");
  base.NoteDamage(12, "/bases/toy.idx", 0);
  EXPECT_EQ(base.StatusText(11), "the toy base is damaged");
  EXPECT_EQ(base.StatusText(12), "the toy index is gone at offset 0 of /bases/toy.idx");
  base.ForgetDamage();
  EXPECT_EQ(base.StatusText(12), "the toy index is gone");
}

}  // namespace

// Two of our writers storing into one Ezycom area at the same time, as two
// processes: with the area's writer lock each message keeps its own text and
// number, and the shared fast index gets one record for each.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <string>

#include "msgbase/message_base.h"
#include "tests/msgbase/ezycom/ezycom_fixture.h"

namespace ezycom_test {
namespace {

constexpr int kArea = 5;
constexpr int kPostsEach = 400;

bool Post(msgbase::MessageBase& base, const std::string& text) {
  base.SetMailKind(msgbase::kMailEcho);
  base.StartNewMessage();
  base.SetFromName("Writer");
  base.SetToName("All");
  base.SetSubject(text);
  base.PutText(text + "\r");
  return base.WriteMessage() == 0;
}

// A child process that opens the area itself and stores its messages.
pid_t Writer(const EzycomDir& dir, char name) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::unique_ptr<msgbase::MessageBase> base;
    if (!msgbase::OpenArea(dir.AreaId(kArea), base)) _exit(2);
    for (int i = 0; i < kPostsEach; ++i) {
      if (!Post(*base, std::string(1, name) + std::to_string(i))) _exit(1);
    }
    _exit(msgbase::CloseArea(base) ? 0 : 3);
  }
  return pid;
}

std::string Text(msgbase::MessageBase& base) {
  std::string text;
  base.StartText();
  while (!base.EndOfText() && text.size() < 1000) text += base.GetChar();
  return text;
}

TEST(EzycomLock, TwoWritersAtOnceLoseAndGarbleNothing) {
  EzycomDir dir;
  {
    auto base = dir.Open(kArea);
    ASSERT_NE(base, nullptr);
    ASSERT_TRUE(Post(*base, "seed"));
    ASSERT_TRUE(msgbase::CloseArea(base));
  }
  const std::size_t fastRecord = dir.Read("MSGFAST.BBS").size();
  ASSERT_GT(fastRecord, 0u);

  const pid_t a = Writer(dir, 'a');
  const pid_t b = Writer(dir, 'b');
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  int statusA = -1, statusB = -1;
  ASSERT_EQ(::waitpid(a, &statusA, 0), a);
  ASSERT_EQ(::waitpid(b, &statusB, 0), b);
  ASSERT_TRUE(WIFEXITED(statusA) && WEXITSTATUS(statusA) == 0) << statusA;
  ASSERT_TRUE(WIFEXITED(statusB) && WEXITSTATUS(statusB) == 0) << statusB;

  // Every message once, its text the one its subject names.
  auto base = dir.Open(kArea);
  ASSERT_NE(base, nullptr);
  std::map<std::string, int> seen;
  int count = 0;
  for (base->SeekFirst(1); base->SeekFound() && count < 3 * kPostsEach; base->SeekNext(), ++count) {
    base->ReadHeader();
    const std::string subject = base->GetSubject();
    // The stored text ends in Ezycom's NUL.
    EXPECT_EQ(Text(*base), subject + std::string("\r\0", 2)) << "message " << base->GetMessageNumber();
    ++seen[subject];
  }
  EXPECT_EQ(count, 2 * kPostsEach + 1);
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(2 * kPostsEach + 1));
  EXPECT_EQ(base->CountMessages(), static_cast<std::uint32_t>(2 * kPostsEach + 1));
  EXPECT_EQ(dir.Read("MSGFAST.BBS").size(), fastRecord * (2 * kPostsEach + 1));
}

}  // namespace
}  // namespace ezycom_test

// The JAM attribute word and the interface's flags, both ways: each flag stored
// sets exactly its bit, and each bit read alone answers exactly its flag (so a
// peer's "confirmation requested" never reads as a return-receipt request, nor
// the reverse). The FLAGS words that JAM also keeps as bits, both ways.
#include <gtest/gtest.h>

#include <map>

#include "msgbase/jam/jam_layout.h"
#include "tests/msgbase/jam/jam_bytes.h"

namespace jamtest {
namespace {

using msgbase::MessageBase;
namespace attr = msgbase::jam_detail::attr;

struct FlagRow {
  const char* name;
  void (MessageBase::*set)(bool);
  bool (MessageBase::*is)();
  std::uint32_t bit;
};

const FlagRow kFlagRows[] = {
    {"local", &MessageBase::SetLocal, &MessageBase::IsLocal, 0x00000001},
    {"private", &MessageBase::SetPrivate, &MessageBase::IsPrivate, 0x00000004},
    {"received", &MessageBase::SetReceived, &MessageBase::IsReceived, 0x00000008},
    {"sent", &MessageBase::SetSent, &MessageBase::IsSent, 0x00000010},
    {"kill-sent", &MessageBase::SetKillSent, &MessageBase::IsKillSent, 0x00000020},
    {"crash", &MessageBase::SetCrash, &MessageBase::IsCrash, 0x00000100},
    {"file request", &MessageBase::SetFileRequest, &MessageBase::IsFileRequest, 0x00001000},
    {"file attach", &MessageBase::SetFileAttach, &MessageBase::IsFileAttach, 0x00002000},
    {"return-receipt request", &MessageBase::SetReceiptRequest, &MessageBase::IsReceiptRequest, 0x00010000},
    {"audit (confirmation) request", &MessageBase::SetAuditRequest, &MessageBase::IsAuditRequest, 0x00020000},
};

// The interface's answers, by name; a flag without an attribute bit included.
std::map<std::string, bool> Answers(MessageBase& base) {
  std::map<std::string, bool> answers;
  for (const FlagRow& row : kFlagRows) answers[row.name] = (base.*row.is)();
  answers["is receipt"] = base.IsReceipt();
  answers["deleted"] = base.IsDeleted();
  return answers;
}

std::map<std::string, bool> OnlyTrue(const std::string& name) {
  std::map<std::string, bool> answers;
  for (const FlagRow& row : kFlagRows) answers[row.name] = false;
  answers["is receipt"] = false;
  answers["deleted"] = false;
  if (!name.empty()) answers[name] = true;
  return answers;
}

class JamAttributes : public ::testing::Test {
 protected:
  void SetUp() override {
    files_.name = "ATTR";
    ASSERT_EQ(files_.New()->CreateBase(0, 0), 0);
    base_ = files_.New();
    ASSERT_EQ(base_->OpenBase(), 0);
  }
  std::uint32_t StoredAttribute(msgbase::MessageNumber number) const {
    const std::string jdx = testsupport::ReadFileBytes(files_.Path(".jdx"));
    const std::size_t offset = U32At(jdx, static_cast<std::size_t>(number - 1) * 8 + 4);
    return U32At(testsupport::ReadFileBytes(files_.Path(".jhr")), offset + 52);
  }
  BaseFiles files_;
  std::unique_ptr<MessageBase> base_;
};

TEST_F(JamAttributes, EachFlagStoredSetsExactlyItsBit) {
  for (const FlagRow& row : kFlagRows) {
    SCOPED_TRACE(row.name);
    base_->SetMailKind(msgbase::kMailNet);
    base_->StartNewMessage();
    (base_.get()->*row.set)(true);
    base_->PutLine("x");
    ASSERT_EQ(base_->WriteMessage(), 0);
    EXPECT_EQ(StoredAttribute(base_->GetMessageNumber()), attr::kTypeNet | row.bit);
    // Set and cleared again: no bit.
    base_->StartNewMessage();
    (base_.get()->*row.set)(true);
    (base_.get()->*row.set)(false);
    base_->PutLine("x");
    ASSERT_EQ(base_->WriteMessage(), 0);
    EXPECT_EQ(StoredAttribute(base_->GetMessageNumber()), attr::kTypeNet);
  }
  // Is-receipt has no bit: a FLAGS IRR subfield, once even when a FLAGS kludge
  // names it too.
  base_->StartNewMessage();
  base_->SetIsReceipt(true);
  base_->PutLine("x");
  ASSERT_EQ(base_->WriteMessage(), 0);
  const msgbase::MessageNumber receipt = base_->GetMessageNumber();
  EXPECT_EQ(StoredAttribute(receipt), attr::kTypeNet);
  base_->StartNewMessage();
  base_->SetIsReceipt(true);
  base_->PutKludgeLine("\001FLAGS IRR");
  base_->PutLine("x");
  ASSERT_EQ(base_->WriteMessage(), 0);
  for (const msgbase::MessageNumber number : {receipt, base_->GetMessageNumber()}) {
    base_->SeekFirst(number);
    base_->ReadHeader();
    EXPECT_EQ(Answers(*base_), OnlyTrue("is receipt")) << number;
    EXPECT_EQ(AllLines(*base_), (std::vector<std::string>{"\001FLAGS IRR", "x"})) << number;
  }
}

// Hand-built headers, one bit each, as other programs store them.
TEST(JamAttributeBits, EachBitReadAloneAnswersExactlyItsFlag) {
  struct Row {
    std::string name;  // the one flag that answers true; empty: none
    std::uint32_t attribute;
    std::string subfields;
  };
  std::vector<Row> rows;
  for (const FlagRow& row : kFlagRows) rows.push_back({row.name, row.bit, ""});
  rows.push_back({"deleted", attr::kDeleted, ""});
  rows.push_back({"is receipt", 0, Subfield(2003, "IRR")});
  // Bits the interface has no flag for: nothing answers true.
  for (const std::uint32_t bit :
       {attr::kInTransit, attr::kArchiveSent, attr::kHold, attr::kImmediate, attr::kDirect, attr::kGate,
        attr::kTruncFile, attr::kKillFile, attr::kOrphan, attr::kEncrypt, attr::kCompress, attr::kEscaped,
        attr::kForcePickup, attr::kTypeLocal, attr::kTypeEcho, attr::kTypeNet, attr::kNoDisplay, attr::kLocked}) {
    rows.push_back({"", bit, ""});
  }
  std::string jhr = BaseHeader(0, 0, static_cast<std::uint32_t>(rows.size()), 0xFFFFFFFF, 1);
  std::string jdx;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Header h;
    h.number = static_cast<std::uint32_t>(i + 1);
    h.attribute = rows[i].attribute;
    h.subfields = Subfield(6, "bit") + rows[i].subfields;
    jdx += IndexRecord(0, static_cast<std::uint32_t>(jhr.size()));
    jhr += MessageHeader(h);
  }
  BaseFiles files;
  files.Write(jhr, "", jdx);
  auto base = files.New();
  ASSERT_EQ(base->OpenBase(), 0);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(testing::Message() << (rows[i].name.empty() ? "no flag" : rows[i].name) << ", bit 0x" << std::hex
                                    << rows[i].attribute);
    base->SetPosition(static_cast<std::uint32_t>(i + 1));  // a deleted one is not reached by seeking
    base->ReadHeader();
    ASSERT_EQ(base->LastStatus(), 0);
    EXPECT_EQ(Answers(*base), OnlyTrue(rows[i].name));
  }
}

// HLD, DIR, IMM, KFS and TFS: a FLAGS kludge with the word sets the bit and
// reads back as written; a stored bit that no FLAGS line names reads back as a
// FLAGS line naming it.
TEST_F(JamAttributes, FlagsWordsAndTheirBitsBothWays) {
  const struct {
    const char* word;
    std::uint32_t bit;
  } rows[] = {{"HLD", 0x80}, {"DIR", 0x400}, {"IMM", 0x200}, {"KFS", 0x8000}, {"TFS", 0x4000}};
  std::string jhr = BaseHeader(0, 0, 5, 0xFFFFFFFF, 1);
  std::string jdx;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.word);
    base_->SetMailKind(msgbase::kMailNet);
    base_->StartNewMessage();
    base_->PutKludgeLine(std::string("\001FLAGS ") + row.word);
    base_->PutLine("x");
    ASSERT_EQ(base_->WriteMessage(), 0);
    const msgbase::MessageNumber number = base_->GetMessageNumber();
    EXPECT_EQ(StoredAttribute(number), attr::kTypeNet | row.bit);
    base_->SeekFirst(number);
    base_->ReadHeader();
    EXPECT_EQ(Answers(*base_), OnlyTrue(""));
    EXPECT_EQ(AllLines(*base_), (std::vector<std::string>{std::string("\001FLAGS ") + row.word, "x"}));

    Header h;
    h.number = static_cast<std::uint32_t>(jdx.size() / 8 + 1);
    h.attribute = row.bit;
    jdx += IndexRecord(0, static_cast<std::uint32_t>(jhr.size()));
    jhr += MessageHeader(h);
  }
  BaseFiles peer;
  peer.Write(jhr, "", jdx);
  auto base = peer.New();
  ASSERT_EQ(base->OpenBase(), 0);
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].word);
    base->SeekFirst(static_cast<msgbase::MessageNumber>(i + 1));
    base->ReadHeader();
    EXPECT_EQ(AllLines(*base), (std::vector<std::string>{std::string("\001FLAGS ") + rows[i].word}));
  }
}

}  // namespace
}  // namespace jamtest

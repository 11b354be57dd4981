/*
 * Keeps an undo journal for a change that spans several files. Callers record what they are about
 * to touch, then write; each write moves the end noted for its file, and a rollback walks the
 * journal backwards. Commit only empties the journal, so whatever is still in it when the
 * transaction ends gets undone, before the lock is released.
 */
#include "msgbase/common/write_transaction.h"

#include <algorithm>

#include "platform/file_system.h"

namespace msgbase {

using platform::kDosOk;

WriteTransaction::~WriteTransaction() { (void)End(); }  // a destructor has no one to tell; callers End first

Status WriteTransaction::Begin() {
  // In all three cases locked_ stays as it was, so End never releases a lock the caller holds, and
  // a second Begin does not take it twice.
  if (!locking_ || lock_.held || locked_) return kDosOk;
  const Status status = lock_.take ? lock_.take() : Status{kDosOk};
  if (status == platform::kDosLockViolation) return lock_.busy;
  if (status != kDosOk) return status;
  locked_ = true;
  return kDosOk;
}

void WriteTransaction::KeepSize(platform::File& file, std::uint64_t size) {
  for (const Undo& undo : journal_) {
    if (undo.kind == Undo::Kind::Size && undo.file == &file) return;
  }
  Undo undo;
  undo.kind = Undo::Kind::Size;
  // Only the pointer is kept, so the file object must outlive the journal entry.
  undo.file = &file;
  undo.offset = size;
  undo.end = size;
  journal_.push_back(std::move(undo));
}

Status WriteTransaction::KeepSize(platform::File& file, std::uint64_t* size) {
  std::uint64_t now = 0;
  const Status status = file.Size(&now);
  if (status != kDosOk) return status;
  KeepSize(file, now);
  if (size != nullptr) *size = now;
  return kDosOk;
}

void WriteTransaction::Remember(platform::File& file, std::uint64_t offset, std::span<const std::uint8_t> old) {
  Undo undo;
  undo.kind = Undo::Kind::Bytes;
  undo.file = &file;
  undo.offset = offset;
  // The bytes are copied, so the caller may change its buffer straight away.
  undo.bytes.assign(old.begin(), old.end());
  journal_.push_back(std::move(undo));
}

Status WriteTransaction::Remember(platform::File& file, std::uint64_t offset, std::size_t count) {
  std::vector<std::uint8_t> old(count);
  Status status = file.Seek(offset);
  std::size_t got = 0;
  if (status == kDosOk && count > 0) status = file.Read(old.data(), old.size(), &got);
  if (status == kDosOk && got != count) status = platform::kDosReadFault;
  if (status != kDosOk) return status;
  Remember(file, offset, old);
  return kDosOk;
}

void WriteTransaction::RemoveOnRollback(const std::string& name) {
  Undo undo;
  undo.kind = Undo::Kind::Created;
  undo.name = name;
  journal_.push_back(std::move(undo));
}

Status WriteTransaction::Write(platform::File& file, std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  Status status = file.Seek(offset);
  std::size_t put = 0;
  if (status == kDosOk && !bytes.empty()) status = file.Write(bytes.data(), bytes.size(), &put);
  // Noted before the status is judged: if 120 of 300 bytes reach offset 1000, the end becomes 1120
  // even though the write fails.
  if (put > 0) NoteWritten(file, offset + put);
  if (status == kDosOk && put != bytes.size()) status = platform::kDosWriteFault;
  return status;
}

void WriteTransaction::NoteWritten(const platform::File& file, std::uint64_t end) {
  for (Undo& undo : journal_) {
    // The maximum keeps a later write near the start of the file from pulling the noted end back.
    if (undo.kind == Undo::Kind::Size && undo.file == &file) undo.end = std::max(undo.end, end);
  }
}

void WriteTransaction::Commit() { journal_.clear(); }

void WriteTransaction::Rollback() {
  // If a range was remembered twice, going backwards writes its oldest bytes last.
  for (auto it = journal_.rbegin(); it != journal_.rend(); ++it) {
    switch (it->kind) {
      case Undo::Kind::Bytes: {
        std::size_t put = 0;
        if (it->file->Seek(it->offset) == kDosOk) (void)it->file->Write(it->bytes.data(), it->bytes.size(), &put);
        break;
      }
      case Undo::Kind::Size: {
        // Nothing of ours behind the size kept: the file is left as it is (even
        // a cut to the same size would touch its modification time).
        if (it->end <= it->offset) break;
        // Under the lock nobody else appends; without one, a file that has grown
        // past our own writes holds another program's mail, which stays.
        std::uint64_t now = 0;
        // Without a lock, a file kept at 1000 and written to 1300 is cut only if it still measures
        // 1300; at 1450 it is left alone.
        if (locking_ || (it->file->Size(&now) == kDosOk && now == it->end)) (void)it->file->SetSize(it->offset);
        break;
      }
      case Undo::Kind::Created:
        (void)platform::DeleteFile(it->name);
        break;
    }
  }
  journal_.clear();
}

Status WriteTransaction::End() {
  if (!journal_.empty()) Rollback();
  if (!locked_) return kDosOk;
  // Cleared before the release, so a failed release is not tried again by the destructor.
  locked_ = false;
  return lock_.release ? lock_.release() : Status{kDosOk};
}

}  // namespace msgbase

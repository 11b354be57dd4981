// A base of headers only, in memory, for the message list: messages numbered
// 1, 3, 5 …, with "From i", "To i", "Subject i" for the i-th. It records what
// the list asks of it: which headers were read, in order, and how many seeks
// by number were made. Another program's deletion is Remove.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "tests/msgbase/text_only_base.h"

namespace readertesting {

class CountingHeaders : public msgbasetest::TextOnlyBase {
 public:
  explicit CountingHeaders(std::size_t count) : TextOnlyBase("") {
    for (std::size_t i = 0; i < count; ++i) numbers_.push_back(static_cast<msgbase::MessageNumber>(i * 2 + 1));
  }

  void SeekFirst(msgbase::MessageNumber n) override {
    ++seekFirsts;
    at_ = static_cast<std::size_t>(std::lower_bound(numbers_.begin(), numbers_.end(), n) - numbers_.begin());
  }
  void SeekNext() override { at_ = std::min(at_ + 1, numbers_.size()); }
  bool SeekFound() override { return at_ < numbers_.size(); }
  msgbase::MessageNumber GetMessageNumber() override { return SeekFound() ? numbers_[at_] : 0; }
  void ReadHeader() override {
    read_ = Index(numbers_.at(at_));
    headersRead.push_back(read_);
  }
  std::string GetFromName() override { return "From " + std::to_string(read_); }
  std::string GetToName() override { return "To " + std::to_string(read_); }
  std::string GetSubject() override { return "Subject " + std::to_string(read_); }

  // Message `number` is deleted (by another program).
  void Remove(msgbase::MessageNumber number) { numbers_.erase(std::find(numbers_.begin(), numbers_.end(), number)); }

  // The i of every header read ("Subject i"), in the order read.
  std::vector<std::size_t> headersRead;
  int seekFirsts = 0;

 private:
  static std::size_t Index(msgbase::MessageNumber number) { return static_cast<std::size_t>(number - 1) / 2; }

  std::vector<msgbase::MessageNumber> numbers_;
  std::size_t at_ = 0;
  std::size_t read_ = 0;
};

}  // namespace readertesting

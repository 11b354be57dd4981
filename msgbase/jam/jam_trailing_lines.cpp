#include "msgbase/jam/jam_trailing_lines.h"

#include <string_view>

#include "msgbase/jam/jam_subfields.h"
#include "msgbase/message_base.h"

namespace msgbase::jam_detail {
namespace {

constexpr std::uint16_t kTrailingIds[] = {sub_id::kSeenBy, sub_id::kPath, sub_id::kTrace};

// Held lines and the open line together stay well below what a header may hold
// (a real SEEN-BY and PATH set is a few KiB): beyond it the first lines are text.
constexpr std::size_t kMaxPendingBytes = kMaxSubfieldBytes / 2;

}  // namespace

void TrailingLines::Put(char c, std::string& text) {
  if (watching_) {
    pending_ += c;
    if (c == kCarriageReturn) {
      CompleteLine(text);
    } else if (!OpenLineMayQualify()) {
      ReleaseAll(text);
      atLineStart_ = false;
    } else {
      KeepWithinLimit(text);
    }
    return;
  }
  if (atLineStart_ && (c == 'S' || c == kCtrlA)) {
    pending_ += c;
    watching_ = true;
    return;
  }
  // Anything else after held lines: they were not the end of the text.
  ReleaseAll(text);
  text += c;
  // Line feeds and NULs carry no meaning: after "CR LF" a line still starts.
  if (c == kCarriageReturn) {
    atLineStart_ = true;
  } else if (c != '\n' && c != '\0') {
    atLineStart_ = false;
  }
}

bool TrailingLines::OpenLineMayQualify() const {
  const std::string_view open = std::string_view(pending_).substr(heldBytes_);
  for (const std::uint16_t id : kTrailingIds) {
    const std::string_view prefix = TrailingLinePrefix(id);
    if (open.size() <= prefix.size()) {
      if (prefix.substr(0, open.size()) == open) return true;
    } else if (open.substr(0, prefix.size()) == prefix) {
      // The characters before were checked as they came.
      return static_cast<unsigned char>(open.back()) >= 0x20;
    }
  }
  return false;
}

void TrailingLines::CompleteLine(std::string& text) {
  watching_ = false;
  atLineStart_ = true;
  const std::string_view line = std::string_view(pending_).substr(heldBytes_, pending_.size() - heldBytes_ - 1);
  const std::optional<Subfield> subfield = TrailingLineToSubfield(line);
  if (!subfield) {
    ReleaseAll(text);
    return;
  }
  if (!held_.empty() && TrailingLineRank(subfield->id) < TrailingLineRank(held_.back().id)) {
    // Out of the order a reader rebuilds: the run starts again at this line.
    text.append(pending_, 0, heldBytes_);
    pending_.erase(0, heldBytes_);
    held_.clear();
    heldBytes_ = 0;
  }
  held_.push_back(Held{subfield->id, pending_.size() - heldBytes_, subfield->data.size()});
  heldBytes_ = pending_.size();
  KeepWithinLimit(text);
}

void TrailingLines::KeepWithinLimit(std::string& text) {
  while (pending_.size() > kMaxPendingBytes) {
    if (!ReleaseFirst(text)) {
      // One open line this long is no SEEN-BY or PATH line.
      ReleaseAll(text);
      atLineStart_ = false;
      return;
    }
  }
}

void TrailingLines::ReleaseAll(std::string& text) {
  text += pending_;
  pending_.clear();
  held_.clear();
  heldBytes_ = 0;
  watching_ = false;
}

bool TrailingLines::ReleaseFirst(std::string& text) {
  if (held_.empty()) return false;
  const std::size_t length = held_.front().lineLength;
  text.append(pending_, 0, length);
  pending_.erase(0, length);
  heldBytes_ -= length;
  held_.erase(held_.begin());
  return true;
}

void TrailingLines::Finish(std::string& text) {
  if (watching_) ReleaseAll(text);
}

std::vector<Subfield> TrailingLines::Subfields() const {
  std::vector<Subfield> out;
  out.reserve(held_.size());
  std::size_t at = 0;
  for (const Held& h : held_) {
    const std::size_t prefix = TrailingLinePrefix(h.id).size();
    out.push_back(Subfield{h.id, pending_.substr(at + prefix, h.valueLength)});
    at += h.lineLength;
  }
  return out;
}

std::size_t TrailingLines::SubfieldBytes() const {
  std::size_t bytes = 0;
  for (const Held& h : held_) bytes += kSubfieldHeaderSize + h.valueLength;
  return bytes;
}

void TrailingLines::Clear() {
  pending_.clear();
  held_.clear();
  heldBytes_ = 0;
  watching_ = false;
  atLineStart_ = true;
}

}  // namespace msgbase::jam_detail

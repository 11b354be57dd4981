// Map: the keys of a message (MSGID, REPLY, subject, date); building the tree
// (parents by the rules in order, loops cut, children ordered); walking it.
#include "reader/core/thread_tree.h"

#include <algorithm>
#include <cstring>

namespace reader {
namespace {

constexpr std::uint32_t kNone = ThreadTree::kNone;

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool StartsWithUpper(std::string_view text, std::string_view upper) {
  if (text.size() < upper.size()) return false;
  for (std::size_t i = 0; i < upper.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper[i]) return false;
  }
  return true;
}

// "Re:", "Re :", "Re^2:", "Re[2]:" (any case) at the start of `text`: its
// length, else 0.
std::size_t ReplyPrefix(std::string_view text) {
  if (!StartsWithUpper(text, "RE")) return 0;
  std::size_t at = 2;
  if (at < text.size() && (text[at] == '^' || text[at] == '[')) {
    const char close = text[at] == '[' ? ']' : '\0';
    ++at;
    const std::size_t digits = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == digits) return 0;
    if (close != '\0') {
      if (at >= text.size() || text[at] != close) return 0;
      ++at;
    }
  }
  while (at < text.size() && text[at] == ' ') ++at;
  return at < text.size() && text[at] == ':' ? at + 1 : 0;
}

template <typename Word>
Word Load(const char* at) {
  Word word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The ASCII letters a to z of the eight bytes upper-cased, every other byte
// (8-bit ones included) as it is.
std::uint64_t UpperAsciiWord(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  const std::uint64_t low7 = word & ~kHigh;
  const std::uint64_t fromA = low7 + (0x80 - 'a') * kOnes;     // high bit: at least 'a'
  const std::uint64_t pastZ = low7 + (0x80 - 'z' - 1) * kOnes;  // high bit: past 'z'
  const std::uint64_t lower = fromA & ~pastZ & ~word & kHigh;
  return word ^ (lower >> 2);  // 0x80 >> 2 is the case bit 0x20
}

// A 64-bit hash of the bytes, ASCII letters upper-cased when `fold`; never 0.
// Eight bytes a step, each mixed in by a multiplication and a shift, and the
// whole mixed once more at the end: a thread build hashes a MSGID, a REPLY and
// a subject of every message of an area. The words are loaded whole (the last
// one overlapping the one before, a short text's bytes put together), never
// byte by byte into memory, which would stall the load that follows.
std::uint64_t HashOf(std::string_view text, bool fold = false) {
  if (text.empty()) return 0;
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  const char* p = text.data();
  const std::size_t n = text.size();
  std::uint64_t hash = n * 0xC2B2AE3D27D4EB4Full;
  const auto mix = [&hash, fold](std::uint64_t word) {
    hash = (hash ^ (fold ? UpperAsciiWord(word) : word)) * kMultiplier;
    hash ^= hash >> 32;
  };
  if (n >= 8) {
    for (std::size_t at = 0; at + 8 < n; at += 8) mix(Load<std::uint64_t>(p + at));
    mix(Load<std::uint64_t>(p + n - 8));
  } else if (n >= 4) {
    mix(Load<std::uint32_t>(p) | (std::uint64_t{Load<std::uint32_t>(p + n - 4)} << 32));
  } else {
    const auto byte = [p](std::size_t at) { return std::uint64_t{static_cast<unsigned char>(p[at])}; };
    mix(byte(0) | (byte(n / 2) << 8) | (byte(n - 1) << 16));
  }
  hash ^= hash >> 29;
  hash *= 0xBF58476D1CE4E5B9ull;
  hash ^= hash >> 32;
  return hash == 0 ? 1 : hash;
}

// The first node of each hash: open addressing, the table kept at most half
// full, so that 100,000 messages cost no allocation each.
class FirstOfHash {
 public:
  // Room for `expected` hashes without growing.
  explicit FirstOfHash(std::size_t expected = 0) {
    std::size_t size = 64;
    while (size < 2 * expected + 2) size *= 2;
    slots_.resize(size);
  }
  // The node kept for `hash`, after keeping `node` for it when none was.
  std::uint32_t Keep(std::uint64_t hash, std::uint32_t node) {
    if (2 * (held_ + 1) > slots_.size()) Grow();
    Slot& s = Find(slots_, hash);
    if (s.hash == 0) {
      s = Slot{hash, node};
      ++held_;
    }
    return s.node;
  }
  std::uint32_t Get(std::uint64_t hash) {
    const Slot& s = Find(slots_, hash);
    return s.hash == 0 ? kNone : s.node;
  }

 private:
  struct Slot {
    std::uint64_t hash = 0;
    std::uint32_t node = kNone;
  };
  static Slot& Find(std::vector<Slot>& slots, std::uint64_t hash) {
    const std::size_t mask = slots.size() - 1;
    for (std::size_t at = static_cast<std::size_t>(hash ^ (hash >> 29)) & mask;; at = (at + 1) & mask) {
      if (slots[at].hash == hash || slots[at].hash == 0) return slots[at];
    }
  }
  void Grow() {
    std::vector<Slot> bigger(std::max<std::size_t>(64, 2 * slots_.size()));
    for (const Slot& s : slots_) {
      if (s.hash != 0) Find(bigger, s.hash) = s;
    }
    slots_ = std::move(bigger);
  }
  std::vector<Slot> slots_;
  std::size_t held_ = 0;
};

}  // namespace

std::uint64_t MsgidHash(std::string_view value) { return HashOf(Trimmed(value)); }

void ReadThreadKludges(std::string_view lines, ThreadKey& key) {
  key.msgid = key.reply = 0;
  while (!lines.empty()) {
    const std::size_t end = std::min(lines.find('\r'), lines.size());
    std::string_view line = lines.substr(0, end);
    lines.remove_prefix(std::min(end + 1, lines.size()));
    if (line.empty() || line.front() != msgbase::kCtrlA) continue;
    line.remove_prefix(1);
    if (key.msgid == 0 && StartsWithUpper(line, "MSGID:")) key.msgid = MsgidHash(line.substr(6));
    if (key.reply == 0 && StartsWithUpper(line, "REPLY:")) key.reply = MsgidHash(line.substr(6));
  }
}

void ReadThreadSubject(std::string_view subject, ThreadKey& key) {
  subject = Trimmed(subject);
  key.subjectIsReply = false;
  for (std::size_t prefix = ReplyPrefix(subject); prefix > 0; prefix = ReplyPrefix(subject)) {
    key.subjectIsReply = true;
    subject = Trimmed(subject.substr(prefix));
  }
  key.subject = HashOf(subject, true);
}

std::uint64_t WrittenOrder(const msgbase::DateTime& w) {
  return ((((std::uint64_t{w.year} * 13 + w.month) * 32 + w.day) * 24 + w.hour) * 60 + w.minute) * 60 + w.second;
}

ThreadTree ThreadTree::Build(const std::vector<ThreadKey>& keys) {
  ThreadTree tree;
  const auto n = static_cast<std::uint32_t>(keys.size());
  tree.messages_ = n;
  tree.numbers_.reserve(n);
  for (const ThreadKey& k : keys) tree.numbers_.push_back(k.number);
  tree.parent_.assign(n, kNone);

  // The first message of each MSGID, of each subject, and the message whose
  // first-reply link names another.
  // Nearly every message has a MSGID; subjects are shared by the messages of a thread.
  FirstOfHash byMsgid(n), bySubject(n / 8), bySubjectOriginal(n / 8);
  std::vector<std::uint32_t> linkedFrom;  // made at the first link: most bases keep none
  for (std::uint32_t i = 0; i < n; ++i) {
    const ThreadKey& k = keys[i];
    if (k.msgid != 0) (void)byMsgid.Keep(k.msgid, i);
    if (k.firstReply != 0) {
      const std::uint32_t child = tree.NodeOf(k.firstReply);
      if (child == kNone || child == i) continue;
      if (linkedFrom.empty()) linkedFrom.assign(n, kNone);
      if (linkedFrom[child] == kNone) linkedFrom[child] = i;
    }
  }

  // Placeholders, one per missing MSGID or reply number.
  FirstOfHash missingMsgid, missingNumber;
  const auto placeholder = [&tree](FirstOfHash& missing, std::uint64_t id) {
    const auto next = static_cast<std::uint32_t>(tree.parent_.size());
    const std::uint32_t kept = missing.Keep(id, next);
    if (kept == next) tree.parent_.push_back(kNone);
    return kept;
  };
  for (std::uint32_t i = 0; i < n; ++i) {
    const ThreadKey& k = keys[i];
    std::uint32_t parent = k.reply != 0 ? byMsgid.Get(k.reply) : kNone;
    if (parent == kNone && k.replyTo != 0) parent = tree.NodeOf(k.replyTo);
    if (parent == kNone && !linkedFrom.empty()) parent = linkedFrom[i];
    if (parent == kNone && k.reply != 0) parent = placeholder(missingMsgid, k.reply);
    if (parent == kNone && k.replyTo != 0 && k.replyTo != k.number) {
      // A number of 0 would read as "none": the hash of a number is never 0.
      parent = placeholder(missingNumber, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.replyTo)) << 1) | 1);
    }
    if (parent == kNone && k.subject != 0) {
      // The subject's first original, else its first reply; this message
      // itself when it is that first one.
      if (k.subjectIsReply) {
        parent = bySubjectOriginal.Get(k.subject);
        if (parent == kNone) parent = bySubject.Get(k.subject);
      }
      (void)bySubject.Keep(k.subject, i);
      if (!k.subjectIsReply) (void)bySubjectOriginal.Keep(k.subject, i);
    }
    tree.parent_[i] = parent == i ? kNone : parent;
  }

  // Loops (a REPLY naming a later reply, links pointing at each other) are cut
  // where a walk up from a message comes back to its own path. A loop needs a
  // message whose parent is a later message (placeholders have no parent):
  // without one, as in nearly every area, there is nothing to walk.
  const std::size_t nodes = tree.parent_.size();
  bool upward = false;
  for (std::uint32_t i = 0; i < n && !upward; ++i) upward = tree.parent_[i] != kNone && tree.parent_[i] > i && tree.parent_[i] < n;
  std::vector<std::uint32_t> walk(upward ? nodes : 0, kNone);
  for (std::uint32_t start = 0; start < walk.size(); ++start) {
    std::uint32_t at = start;
    while (at != kNone && walk[at] == kNone) {
      walk[at] = start;
      const std::uint32_t up = tree.parent_[at];
      if (up != kNone && walk[up] == start) {
        // The loop's oldest message begins the thread.
        std::uint32_t oldest = up;
        for (std::uint32_t c = tree.parent_[up]; c != up; c = tree.parent_[c]) oldest = std::min(oldest, c);
        tree.parent_[oldest] = kNone;
        break;
      }
      at = up;
    }
  }

  // Children in the order written, then by number; placeholders and roots in
  // number order (a placeholder at its first child's). The children are
  // counted behind their parent's slot and placed by a cursor one slot on,
  // which then holds where the next parent's children begin.
  tree.childStart_.assign(nodes + 2, 0);
  for (std::uint32_t i = 0; i < nodes; ++i) {
    if (tree.parent_[i] != kNone) ++tree.childStart_[tree.parent_[i] + 2];
  }
  for (std::size_t i = 2; i < nodes + 2; ++i) tree.childStart_[i] += tree.childStart_[i - 1];
  tree.children_.assign(tree.childStart_[nodes + 1], kNone);
  for (std::uint32_t i = 0; i < nodes; ++i) {
    if (tree.parent_[i] != kNone) tree.children_[tree.childStart_[tree.parent_[i] + 1]++] = i;
  }
  tree.childStart_.pop_back();
  const auto earlier = [&keys](std::uint32_t a, std::uint32_t b) { return keys[a].written < keys[b].written; };
  for (std::size_t p = 0; p < nodes; ++p) {
    const auto first = tree.children_.begin() + tree.childStart_[p], last = tree.children_.begin() + tree.childStart_[p + 1];
    if (last - first < 2) continue;
    // A few replies, as most messages have, sorted in place (stable, as
    // stable_sort is, without its buffer).
    if (last - first > 16) {
      std::stable_sort(first, last, earlier);
      continue;
    }
    for (auto at = first + 1; at != last; ++at) {
      const std::uint32_t child = *at;
      auto to = at;
      for (; to != first && earlier(child, *(to - 1)); --to) *to = *(to - 1);
      *to = child;
    }
  }
  const auto firstMessage = [&tree](std::uint32_t node) {
    while (node >= tree.messages_ && !tree.Children(node).empty()) node = tree.Children(node).front();
    return node;
  };
  for (std::uint32_t i = 0; i < nodes; ++i) {
    if (tree.parent_[i] == kNone) tree.roots_.push_back(i);
  }
  std::stable_sort(tree.roots_.begin(), tree.roots_.end(), [&](std::uint32_t a, std::uint32_t b) {
    return firstMessage(a) < firstMessage(b);
  });
  return tree;
}

std::uint32_t ThreadTree::NodeOf(msgbase::MessageNumber number) const {
  const auto at = std::lower_bound(numbers_.begin(), numbers_.end(), number);
  if (at == numbers_.end() || *at != number) return kNone;
  return static_cast<std::uint32_t>(at - numbers_.begin());
}

std::uint32_t ThreadTree::NextInThread(std::uint32_t node) const {
  if (node >= parent_.size()) return kNone;
  if (!Children(node).empty()) return Children(node).front();
  for (std::uint32_t at = node; parent_[at] != kNone; at = parent_[at]) {
    const std::span<const std::uint32_t> siblings = Children(parent_[at]);
    const auto it = std::find(siblings.begin(), siblings.end(), at);
    if (it != siblings.end() && it + 1 != siblings.end()) return *(it + 1);
  }
  return kNone;
}

std::size_t ThreadTree::Depth(std::uint32_t node) const {
  std::size_t depth = 0;
  for (std::uint32_t at = parent_[node]; at != kNone; at = parent_[at]) ++depth;
  return depth;
}

}  // namespace reader

// Map: the keys of a message (MSGID, REPLY, subject, date); building the tree
// (parents by the rules in order, loops cut, children ordered); walking it.
#include "reader/core/thread_tree.h"

#include <algorithm>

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

// FNV-1a over the bytes, ASCII letters upper-cased when `fold`; never 0.
std::uint64_t HashOf(std::string_view text, bool fold = false) {
  if (text.empty()) return 0;
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : text) {
    if (fold && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  }
  return hash == 0 ? 1 : hash;
}

// The first node of each hash: open addressing, the table kept at most half
// full, so that 100,000 messages cost no allocation each.
class FirstOfHash {
 public:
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
    if (slots_.empty()) return kNone;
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
  FirstOfHash byMsgid, bySubject, bySubjectOriginal;
  std::vector<std::uint32_t> linkedFrom(n, kNone);
  for (std::uint32_t i = 0; i < n; ++i) {
    const ThreadKey& k = keys[i];
    if (k.msgid != 0) (void)byMsgid.Keep(k.msgid, i);
    if (k.firstReply != 0) {
      const std::uint32_t child = tree.NodeOf(k.firstReply);
      if (child != kNone && child != i && linkedFrom[child] == kNone) linkedFrom[child] = i;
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
    if (parent == kNone) parent = linkedFrom[i];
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
  // where a walk up from a message comes back to its own path.
  const std::size_t nodes = tree.parent_.size();
  std::vector<std::uint32_t> walk(nodes, kNone);
  for (std::uint32_t start = 0; start < nodes; ++start) {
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
  // number order (a placeholder at its first child's).
  tree.childStart_.assign(nodes + 1, 0);
  for (std::uint32_t i = 0; i < nodes; ++i) {
    if (tree.parent_[i] != kNone) ++tree.childStart_[tree.parent_[i] + 1];
  }
  for (std::size_t i = 0; i < nodes; ++i) tree.childStart_[i + 1] += tree.childStart_[i];
  tree.children_.assign(tree.childStart_[nodes], kNone);
  std::vector<std::uint32_t> filled(tree.childStart_.begin(), tree.childStart_.end() - 1);
  for (std::uint32_t i = 0; i < nodes; ++i) {
    if (tree.parent_[i] != kNone) tree.children_[filled[tree.parent_[i]]++] = i;
  }
  for (std::size_t p = 0; p < nodes; ++p) {
    const auto first = tree.children_.begin() + tree.childStart_[p], last = tree.children_.begin() + tree.childStart_[p + 1];
    if (last - first < 2) continue;
    std::stable_sort(first, last, [&keys](std::uint32_t a, std::uint32_t b) { return keys[a].written < keys[b].written; });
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

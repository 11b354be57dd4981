#include "reader/core/message_list.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/wait.h"
#include "reader/core/ports.h"
#include "shared/case_fold.h"
#include "shared/charset.h"
#include "util/wrmrdll.h"

namespace reader {
namespace {

// MAKETMPWINDOW's "Getting info ....." and the time it is given to paint.
constexpr int kGettingInfoWindow = 501;
constexpr unsigned kWaitWindowPaint = 50;

// Eight bytes a step: a list of a large area looks at every name and subject.
bool IsAscii(std::string_view text) {
  std::uint64_t bits = 0;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + i, sizeof word);
    bits |= word;
  }
  for (; i < text.size(); ++i) bits |= static_cast<unsigned char>(text[i]);
  return (bits & 0x8080808080808080ull) == 0;
}

// Whether `charset` decodes each of the 128 ASCII bytes to itself, as every set
// FidoNet texts are written in does.
bool KeepsAscii(const std::string& charset) {
  std::string ascii(0x80, '\0');
  for (std::size_t c = 0; c < ascii.size(); ++c) ascii[c] = static_cast<char>(c);
  return charset::DecodeToUtf8(ascii, charset) == ascii;
}

// A placeholder's row: nothing of the message is known.
const MessageListRow& PlaceholderRow() {
  static const MessageListRow row = [] {
    MessageListRow r;
    r.placeholder = true;
    return r;
  }();
  return row;
}

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether UTF-8 `text` begins with `prefix` without regard to case, in any
// script ("пет" finds "Петр").
bool BeginsWithFolded(const std::string& text, const std::string& prefix) {
  std::size_t t = 0;
  for (std::size_t p = 0; p < prefix.size();) {
    if (t >= text.size()) return false;
    if (charset::FoldCase(charset::ReadUtf8Character(prefix, p)) != charset::FoldCase(charset::ReadUtf8Character(text, t))) {
      return false;
    }
  }
  return true;
}

// A sender or subject as it sorts: upper case; a subject without "Re:".
std::string SortKey(std::string_view text, bool subject) {
  std::string key(text);
  if (subject) {
    for (bool cut = true; cut;) {
      cut = false;
      const std::size_t start = key.find_first_not_of(' ');
      key.erase(0, start == std::string::npos ? key.size() : start);
      ThreadKey probe;
      ReadThreadSubject(key.substr(0, 8), probe);
      if (probe.subjectIsReply) {
        key.erase(0, key.find(':') + 1);
        cut = true;
      }
    }
  }
  for (char& c : key) c = UpperAscii(c);
  return key;
}

}  // namespace

const char* ListColumnTitle(ListColumn column) {
  switch (column) {
    case ListColumn::Number: return "Nr";
    case ListColumn::Mark: return "Mark";
    case ListColumn::Attributes: return "Attr";
    case ListColumn::Date: return "Date";
    case ListColumn::From: return "By";
    case ListColumn::To: return "To";
    case ListColumn::Subject: return "Subject";
  }
  return "";
}

std::string ListDateText(const msgbase::DateTime& written, const DateStyle& style) {
  if (written.year == 0) return {};
  return DateText(style, written) + " " + msgbase::TimeText(written, false);
}

std::string PadColumn(const std::string& text, std::size_t width) {
  std::string out = charset::Utf8Prefix(text, width);
  // The text has to be cut first: with more than width characters the unsigned subtraction would
  // wrap to a huge count.
  out.append(width - charset::Utf8Length(out), ' ');
  return out;
}

const char* RowTexts::Keep(std::string_view a, std::string_view b, std::string_view c) {
  const std::size_t size = a.size() + b.size() + c.size();
  char* at = nullptr;
  if (size > left_) {
    // Texts longer than a quarter chunk get a chunk of their own; the newest
    // chunk stays the one rows fill.
    const std::size_t chunkSize = size > kChunk / 4 ? size : kChunk;
    chunks_.push_back(std::make_unique_for_overwrite<char[]>(chunkSize));
    at = chunks_.back().get();
    if (chunkSize == kChunk) {
      free_ = at + size;
      left_ = kChunk - size;
    }
  } else {
    at = free_;
    free_ += size;
    left_ -= size;
  }
  std::memcpy(at, a.data(), a.size());
  std::memcpy(at + a.size(), b.data(), b.size());
  std::memcpy(at + a.size() + b.size(), c.data(), c.size());
  return at;
}

MessageList::MessageList(msgbase::MessageBase& base, std::string charset)
    : base_(&base), charset_(std::move(charset)), asciiAsIs_(KeepsAscii(charset_)) {}

MessageList MessageList::Build(msgbase::MessageBase& base, std::string charset) {
  MessageList list(base, std::move(charset));
  // As many as the base counts (at most a few million: a damaged count is no
  // reason to ask for gigabytes), so that the numbers are not copied and their
  // memory not touched again as they grow.
  list.numbers_.reserve(std::min<std::uint32_t>(base.CountMessages(), 1u << 22));
  for (base.SeekFirst(1); base.SeekFound(); base.SeekNext()) list.numbers_.push_back(base.GetMessageNumber());
  list.blocks_.resize((list.numbers_.size() + kBlockRows - 1) / kBlockRows);
  list.read_.resize(list.numbers_.size());
  return list;
}

void MessageList::ReadRow(std::size_t i, MessageListRow& row) {
  row.number = numbers_[i];
  read_[i] = true;
  msgbase::MessageBase& b = *base_;
  // Rows read in order (a page, the whole list) step on from the one before;
  // any other row, or one the step misses, is looked up by its number.
  bool there = false;
  if (placed_ && *placed_ + 1 == i) {
    b.SeekNext();
    there = b.SeekFound() && b.GetMessageNumber() == row.number;
  }
  if (!there) {
    b.SeekFirst(row.number);
    there = b.SeekFound() && b.GetMessageNumber() == row.number;
  }
  if (!there) {
    placed_.reset();  // deleted since the list was made
    return;
  }
  placed_ = i;
  FillRow(row);
}

void MessageList::FillRow(MessageListRow& row) {
  msgbase::MessageBase& b = *base_;
  b.ReadHeader();
  const std::string from = b.GetFromName(), to = b.GetToName(), subject = b.GetSubject();
  row.texts = texts_.Keep(from, to, subject);
  row.fromLength = static_cast<std::uint32_t>(from.size());
  row.toLength = static_cast<std::uint32_t>(to.size());
  row.subjectLength = static_cast<std::uint32_t>(subject.size());
  row.written = b.GetWritten();
  row.isPrivate = b.IsPrivate();
  row.sent = b.IsSent();
}

const MessageListRow& MessageList::MessageRow(std::size_t i) {
  const bool read = read_.at(i);
  std::unique_ptr<Block>& block = blocks_[i / kBlockRows];
  if (!block) block = std::make_unique_for_overwrite<Block>();  // its rows are made empty, not zeroed first
  MessageListRow& row = (*block)[i % kBlockRows];
  if (!read) ReadRow(i, row);
  return row;
}

const MessageListRow& MessageList::Row(std::size_t i) {
  const std::uint32_t node = NodeAt(i);
  if (node >= numbers_.size()) return PlaceholderRow();
  return MessageRow(node);
}

msgbase::MessageNumber MessageList::Number(std::size_t i) const {
  if (i >= Size()) throw std::out_of_range("MessageList::Number");
  const std::uint32_t node = NodeAt(i);
  return node < numbers_.size() ? numbers_[node] : 0;
}

msgbase::MessageNumber MessageList::MessageOf(std::size_t i) const {
  std::uint32_t node = NodeAt(i);
  while (node >= numbers_.size() && tree_ && !tree_->Children(node).empty()) node = tree_->Children(node).front();
  return node < numbers_.size() ? numbers_[node] : 0;
}

// One walk in number order: each message's header, and either the rows not
// read yet or the tree's keys. The keys are not kept as rows: 100,000 rows of
// texts would cost more than the tree, and the rows shown are read when shown.
// A message deleted since the list was made keeps its empty row (and key); one
// stored since is not in the list.
void MessageList::ReadAll(bool keys) {
  if (keys ? !keys_.empty() : std::all_of(read_.begin(), read_.end(), [](bool r) { return r; })) return;
  if (keys) {
    keys_.assign(numbers_.size(), ThreadKey{});
    for (std::size_t k = 0; k < keys_.size(); ++k) keys_[k].number = numbers_[k];
  }
  msgbase::MessageBase& b = *base_;
  std::string kludges;
  std::size_t i = 0;
  for (b.SeekFirst(numbers_.empty() ? 1 : numbers_.front()); b.SeekFound() && i < numbers_.size(); b.SeekNext()) {
    const msgbase::MessageNumber number = b.GetMessageNumber();
    while (i < numbers_.size() && numbers_[i] < number) {
      if (!keys) read_[i] = true;  // gone meanwhile
      ++i;
    }
    if (i == numbers_.size() || numbers_[i] != number) continue;
    if (keys) {
      b.ReadHeader();
      ThreadKey& key = keys_[i];
      key.replyTo = b.GetReplyTo();
      key.firstReply = b.GetFirstReply();
      key.written = WrittenOrder(b.GetWritten());
      ReadThreadSubject(b.GetSubject(), key);
      b.ReadLeadingKludges(kludges);
      ReadThreadKludges(kludges, key);
    } else if (!read_[i]) {
      std::unique_ptr<Block>& block = blocks_[i / kBlockRows];
      if (!block) block = std::make_unique_for_overwrite<Block>();
      MessageListRow& row = (*block)[i % kBlockRows];
      row.number = number;
      FillRow(row);
      read_[i] = true;
    }
    ++i;
  }
  if (!keys) std::fill(read_.begin() + static_cast<std::ptrdiff_t>(i), read_.end(), true);
  placed_.reset();
}

const ThreadTree& MessageList::Tree() {
  if (!tree_) {
    ReadAll(true);
    tree_ = ThreadTree::Build(keys_);
    folded_.assign(tree_->Nodes(), false);
  }
  return *tree_;
}

void MessageList::Apply(const ListSettings& settings) {
  settings_ = settings;
  MakeView();
}

void MessageList::MakeView() {
  view_.clear();
  depth_.clear();
  plain_ = settings_.sort == ListSort::Number && !settings_.descending && !settings_.threaded;
  if (plain_) return;
  if (settings_.sort != ListSort::Number) ReadAll(false);
  // The order of the messages (or of the threads, by their first message).
  const auto sortKeyOf = [this](std::uint32_t node) -> std::string {
    const MessageListRow& r = MessageRow(node);
    return SortKey(settings_.sort == ListSort::From ? r.FromName() : r.Subject(), settings_.sort == ListSort::Subject);
  };
  std::vector<std::string> keys;
  if (settings_.sort == ListSort::From || settings_.sort == ListSort::Subject) {
    keys.reserve(numbers_.size());
    for (std::uint32_t m = 0; m < numbers_.size(); ++m) keys.push_back(sortKeyOf(m));
  }
  const auto before = [&](std::uint32_t a, std::uint32_t b) {
    if (settings_.sort == ListSort::Date) {
      const std::uint64_t da = WrittenOrder(MessageRow(a).written), db = WrittenOrder(MessageRow(b).written);
      if (da != db) return settings_.descending ? da > db : da < db;
    } else if (!keys.empty() && keys[a] != keys[b]) {
      return settings_.descending ? keys[a] > keys[b] : keys[a] < keys[b];
    }
    return settings_.descending ? a > b : a < b;
  };
  if (!settings_.threaded) {
    view_.resize(numbers_.size());
    for (std::uint32_t m = 0; m < view_.size(); ++m) view_[m] = m;
    std::stable_sort(view_.begin(), view_.end(), before);
    return;
  }
  const ThreadTree& tree = Tree();
  // A thread sorts by its first message; a placeholder stands for its first reply.
  const auto first = [&tree](std::uint32_t node) {
    while (tree.IsPlaceholder(node) && !tree.Children(node).empty()) node = tree.Children(node).front();
    return node;
  };
  std::vector<std::uint32_t> roots = tree.Roots();
  std::stable_sort(roots.begin(), roots.end(), [&](std::uint32_t a, std::uint32_t b) {
    const std::uint32_t fa = first(a), fb = first(b);
    if (tree.IsPlaceholder(fa) || tree.IsPlaceholder(fb)) return fa < fb;
    return before(fa, fb);
  });
  view_.reserve(tree.Nodes());
  depth_.reserve(tree.Nodes());
  std::vector<std::pair<std::uint32_t, std::uint16_t>> stack;
  for (const std::uint32_t root : roots) {
    stack.emplace_back(root, 0);
    while (!stack.empty()) {
      const auto [node, depth] = stack.back();
      stack.pop_back();
      view_.push_back(node);
      depth_.push_back(depth);
      if (folded_[node]) continue;
      const std::span<const std::uint32_t> children = tree.Children(node);
      for (auto c = children.rbegin(); c != children.rend(); ++c) {
        stack.emplace_back(*c, static_cast<std::uint16_t>(std::min<std::size_t>(depth + 1, UINT16_MAX)));
      }
    }
  }
}

std::size_t MessageList::Depth(std::size_t i) const { return depth_.empty() ? 0 : depth_.at(i); }

bool MessageList::HasReplies(std::size_t i) const {
  return settings_.threaded && tree_ && !tree_->Children(NodeAt(i)).empty();
}

bool MessageList::Folded(std::size_t i) const { return HasReplies(i) && folded_[NodeAt(i)]; }

std::size_t MessageList::TreeKeyPressed(TreeKey key, std::size_t current) {
  if (!settings_.threaded || !tree_ || current >= Size()) return current;
  const std::uint32_t node = NodeAt(current);
  const bool replies = HasReplies(current);
  const auto fold = [&](std::uint32_t n, bool folded) {
    folded_[n] = folded;
    MakeView();
    return static_cast<std::size_t>(std::find(view_.begin(), view_.end(), n) - view_.begin());
  };
  switch (key) {
    case TreeKey::Left:
      if (replies && !folded_[node]) return fold(node, true);
      if (const std::uint32_t parent = tree_->Parent(node); parent != ThreadTree::kNone) {
        return static_cast<std::size_t>(std::find(view_.begin(), view_.end(), parent) - view_.begin());
      }
      return current;
    case TreeKey::Right:
      if (replies && folded_[node]) return fold(node, false);
      return replies ? current + 1 : current;
    case TreeKey::Plus: return replies ? fold(node, false) : current;
    case TreeKey::Minus: return replies ? fold(node, true) : current;
    case TreeKey::Asterisk:
      std::fill(folded_.begin(), folded_.end(), false);
      MakeView();
      return static_cast<std::size_t>(std::find(view_.begin(), view_.end(), node) - view_.begin());
  }
  return current;
}

bool MessageList::Unread(std::size_t i) const {
  const msgbase::MessageNumber n = Number(i);
  return n != 0 && n > lastRead_;
}

bool MessageList::Marked(std::size_t i) const {
  const msgbase::MessageNumber n = Number(i);
  return n != 0 && marks_.count(n) != 0;
}

void MessageList::ToggleMark(std::size_t i) {
  const msgbase::MessageNumber n = Number(i);
  if (n == 0) return;
  if (!marks_.erase(n)) marks_.insert(n);
}

std::string MessageList::Decoded(std::string_view stored) const {
  if (asciiAsIs_ && IsAscii(stored)) return std::string(stored);
  return charset::DecodeToUtf8(stored, charset_);
}

std::string MessageList::Cell(std::size_t i, ListColumn column) {
  const MessageListRow& r = Row(i);
  switch (column) {
    case ListColumn::Number: return r.placeholder ? std::string() : std::to_string(r.number);
    case ListColumn::Mark: return Marked(i) ? "*" : "";
    case ListColumn::Attributes: {
      if (r.placeholder) return {};
      std::string a = Unread(i) ? "N" : " ";
      a += r.isPrivate ? 'P' : ' ';
      a += r.sent ? 'S' : ' ';
      return a;
    }
    case ListColumn::Date: return ListDateText(r.written, dateStyle_);
    case ListColumn::From: return Decoded(r.FromName());
    case ListColumn::To: return Decoded(r.ToName());
    case ListColumn::Subject: {
      std::string text;
      if (settings_.threaded) {
        text.assign(2 * Depth(i), ' ');
        if (HasReplies(i)) text += Folded(i) ? "\u25b8 " : "\u25be ";
      }
      return text + (r.placeholder ? "(not in this area)" : Decoded(r.Subject()));
    }
  }
  return {};
}

std::optional<std::size_t> MessageList::Find(const std::string& text, ListColumn column, std::size_t from) {
  const std::size_t size = Size();
  if (size == 0 || text.empty()) return std::nullopt;
  for (std::size_t k = 0; k < size; ++k) {
    const std::size_t i = (from + k) % size;
    const MessageListRow& r = Row(i);
    if (r.placeholder) continue;
    const std::string shown = column == ListColumn::Subject ? SortKey(Decoded(r.Subject()), true) : Decoded(r.FromName());
    if (BeginsWithFolded(shown, text)) return i;
  }
  return std::nullopt;
}

ListColumn TypeToFind::ColumnFor(const ListSettings& settings) {
  return settings.sort == ListSort::Subject ? ListColumn::Subject : ListColumn::From;
}

std::optional<std::size_t> TypeToFind::Type(MessageList& list, const std::string& typed, std::uint64_t nowMs,
                                            std::size_t current) {
  if (!text_.empty() && nowMs - lastMs_ > kPauseMs) text_.clear();
  lastMs_ = nowMs;
  text_ += typed;
  const ListColumn column = ColumnFor(list.Settings());
  std::optional<std::size_t> found = list.Find(text_, column, current);
  // Sorted by neither: a subject is found when no sender begins so.
  if (!found && list.Settings().sort != ListSort::From && column == ListColumn::From) {
    found = list.Find(text_, ListColumn::Subject, current);
  }
  return found;
}

std::optional<std::size_t> TypeToFind::Back(MessageList& list, std::size_t current) {
  if (text_.empty()) return std::nullopt;
  const std::vector<std::size_t> starts = charset::Utf8CharacterStarts(text_);
  text_.erase(starts[starts.size() - 2]);  // the last character's start
  if (text_.empty()) return std::nullopt;
  return list.Find(text_, ColumnFor(list.Settings()), current);
}

void MessageList::AppendColumn(std::string& text, std::string_view stored, std::size_t width) const {
  // Names and subjects are mostly plain ASCII: then a byte is a character.
  if (asciiAsIs_ && IsAscii(stored)) {
    const std::size_t kept = std::min(stored.size(), width);
    text.append(stored.substr(0, kept));
    text.append(width - kept, ' ');
    return;
  }
  text += PadColumn(charset::DecodeToUtf8(stored, charset_), width);
}

std::string MessageList::Text(std::size_t i) {
  const MessageListRow& r = Row(i);
  std::string text;
  text.reserve(kListNumberWidth + 2 * kListNameWidth + kListSubjectWidth);
  // The number is ASCII digits: a byte is a character, and no decoding is needed.
  const std::string number = std::to_string(r.number);
  text.append(number, 0, kListNumberWidth);
  text.append(kListNumberWidth - std::min(number.size(), kListNumberWidth), ' ');
  AppendColumn(text, r.FromName(), kListNameWidth);
  AppendColumn(text, r.ToName(), kListNameWidth);
  AppendColumn(text, r.Subject(), kListSubjectWidth);
  return text;
}

std::optional<std::size_t> MessageList::RowOf(msgbase::MessageNumber number) const {
  if (numbers_.empty() || Size() == 0) return std::nullopt;
  const auto at = std::lower_bound(numbers_.begin(), numbers_.end(), number);
  const auto message = static_cast<std::uint32_t>(at == numbers_.end() ? numbers_.size() - 1 : at - numbers_.begin());
  if (plain_) return message;
  // The message's row; one folded away is found at its thread's open top.
  for (std::uint32_t node = message; node != ThreadTree::kNone;
       node = tree_ && settings_.threaded ? tree_->Parent(node) : ThreadTree::kNone) {
    const auto row = std::find(view_.begin(), view_.end(), node);
    if (row != view_.end()) return static_cast<std::size_t>(row - view_.begin());
  }
  return 0;
}

ListAnswer ChooseFromMessageList(const ListRequest& request, MessageListDialog& dialog, WaitWindows& wait) {
  wait.MakeTmpWindow(kGettingInfoWindow);
  platform::WaitMilliseconds(kWaitWindowPaint);
  MessageList list = MessageList::Build(*request.base, request.charset);
  list.SetLastRead(request.lastRead);
  list.SetDateStyle(request.dateStyle);
  list.SetMarks(request.marks);
  list.Apply(request.settings);
  // The wait window goes before the list opens: it would stand over the list.
  wait.TmpGedaan();
  const ListChoice choice = dialog.PickMessage(list, list.RowOf(request.current));
  ListAnswer answer;
  answer.marks = list.Marks();
  answer.settings = list.Settings();
  answer.action = choice.action;
  if (choice.row && *choice.row < list.Size()) {
    answer.cursor = list.MessageOf(*choice.row);
    if (choice.action == MarkedAction::None && answer.cursor != 0) answer.chosen = answer.cursor;
  }
  return answer;
}

}  // namespace reader

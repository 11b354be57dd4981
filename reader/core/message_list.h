// The message list (command 500): every message of the current area as one row
// of number, sender, addressee and subject, the current message preselected;
// the reader then shows the chosen one.
//
// Opening the list walks the area's message numbers only, which the formats
// keep in their indexes (or, for *.MSG, in the directory listing); a row's
// header is read, decoded and padded when the row is first asked for. A list
// of 100,000 messages thus opens without reading 100,000 headers, and the
// dialog reads the rows it shows.
//
// Beside the rows in number order the list shows its columns (number, mark,
// attributes, date, sender, addressee, subject) each on its own, sorted by
// number, date, sender or subject, or as the reply tree (thread_tree.h) with
// threads folded and unfolded; it finds a typed text in the sender or subject
// column and marks messages. Sorting by anything but the number and the tree
// read every header (the tree also each message's leading kludges) once.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "msgbase/message_base.h"
#include "reader/core/date_texts.h"
#include "reader/core/list_settings.h"
#include "reader/core/thread_tree.h"
#include "reader/core/writing_commands.h"
#include "reader/core/writing_ports.h"

namespace reader {

class WaitWindows;

// Column widths of a row, in characters: the number, the sender, the addressee
// and the subject, each padded with spaces or cut to its width.
inline constexpr std::size_t kListNumberWidth = 6, kListNameWidth = 21, kListSubjectWidth = 30;

// A row's texts are the list's own copies (RowTexts), sender, addressee and
// subject one after the other, as stored; they live as long as the list. A
// row is small: a list of 100,000 messages holds 100,000 of them.
struct MessageListRow {
  const char* texts = nullptr;
  msgbase::MessageNumber number = 0;
  std::uint32_t fromLength = 0, toLength = 0, subjectLength = 0;
  msgbase::DateTime written;
  bool isPrivate = false;
  bool sent = false;
  bool placeholder = false;  // a message of the thread that is not in the area
  std::string_view FromName() const { return {texts, fromLength}; }
  std::string_view ToName() const { return {texts + fromLength, toLength}; }
  std::string_view Subject() const { return {texts + fromLength + toLength, subjectLength}; }
};

// The columns of the list, each shown on its own.
enum class ListColumn { Number, Mark, Attributes, Date, From, To, Subject };
inline constexpr int kListColumns = 7;
// Their titles: "Nr", "Mark", "Attr", "Date", "By", "To", "Subject".
const char* ListColumnTitle(ListColumn column);

// The date a list row shows: the date in `style` (as the header writes it) and
// "HH:MM". Every date of the list goes through here.
std::string ListDateText(const msgbase::DateTime& written, const DateStyle& style);

// The keys of the list that move through the tree (what a tree view's user expects).
enum class TreeKey {
  Left,      // folds an open thread; elsewhere goes to the parent row
  Right,     // unfolds a folded thread; on an open one goes to its first reply
  Plus,      // unfolds
  Minus,     // folds
  Asterisk,  // unfolds every thread
};

// `text` (UTF-8) cut to or padded with spaces to `width` characters.
std::string PadColumn(const std::string& text, std::size_t width);

// The texts of the rows read, copied into chunks that never move, so that a
// row holds views of them: 100,000 rows cost a few chunks, not three strings
// each to make and to free.
class RowTexts {
 public:
  // A copy of the texts one after the other, valid as long as this.
  const char* Keep(std::string_view a, std::string_view b, std::string_view c);

 private:
  static constexpr std::size_t kChunk = 64 * 1024;
  std::vector<std::unique_ptr<char[]>> chunks_;
  char* free_ = nullptr;  // the room left in the newest chunk
  std::size_t left_ = 0;
};

class MessageList {
 public:
  // Walks `base` from its first message to its last, noting each number. The
  // rows' headers are read from `base` when asked for, so the list must not
  // outlive it, and nobody else may move it while the list is read. Row texts
  // are decoded with `charset` (the area's default set: a list cannot read
  // every message's CHRS kludge).
  static MessageList Build(msgbase::MessageBase& base, std::string charset);

  // Rows, in the order shown (number order until sorted or threaded).
  std::size_t Size() const { return view_.empty() && plain_ ? numbers_.size() : view_.size(); }
  // The row's message number; 0 for a placeholder.
  msgbase::MessageNumber Number(std::size_t i) const;
  // The message the row stands for: its own, a placeholder's first reply.
  msgbase::MessageNumber MessageOf(std::size_t i) const;
  // The row with its header (read on the first ask). A message deleted by
  // another program since the list was made keeps its number and shows no texts.
  const MessageListRow& Row(std::size_t i);
  // The row as shown: "12    Jan Smit             All                  Moorland weather".
  std::string Text(std::size_t i);
  // The row of message `number`; when it has gone, the first row after it (or
  // the last row); nothing for an empty list.
  std::optional<std::size_t> RowOf(msgbase::MessageNumber number) const;

  // --- Columns, sorting, the tree ---
  // Messages above `lastRead` are shown unread; `marks` are marked.
  void SetLastRead(msgbase::MessageNumber lastRead) { lastRead_ = lastRead; }
  void SetDateStyle(const DateStyle& style) { dateStyle_ = style; }
  void SetMarks(MarkSet marks) { marks_ = std::move(marks); }
  const MarkSet& Marks() const { return marks_; }
  // One column of row i as shown (UTF-8); the subject of the tree view is
  // indented by its depth, with "▸ " before a folded thread and "▾ " before an
  // open one.
  std::string Cell(std::size_t i, ListColumn column);
  bool Unread(std::size_t i) const;
  bool Marked(std::size_t i) const;
  // Shows the rows so; sorting by anything but the number, and the tree, read
  // every header first. The rows' order changes: a caller keeps its place by
  // number (RowOf).
  void Apply(const ListSettings& settings);
  const ListSettings& Settings() const { return settings_; }
  // The tree view: row i's depth, whether it has replies and whether they are folded.
  std::size_t Depth(std::size_t i) const;
  bool HasReplies(std::size_t i) const;
  bool Folded(std::size_t i) const;
  // A key of the tree on row `current`: the row the cursor goes to (the same
  // one when it stays). Outside the tree view the keys do nothing.
  std::size_t TreeKeyPressed(TreeKey key, std::size_t current);
  // Marks row i, or unmarks it when marked (a placeholder cannot be marked).
  void ToggleMark(std::size_t i);
  // The first row from `from` on (going round to the top) whose sender (in
  // `column` From) or subject (Subject, without "Re:") begins with `text`,
  // without regard to the case of ASCII letters; nothing when none does.
  std::optional<std::size_t> Find(const std::string& text, ListColumn column, std::size_t from);
  // The reply tree of every message (read on the first ask).
  const ThreadTree& Tree();

 private:
  MessageList(msgbase::MessageBase& base, std::string charset);
  void ReadRow(std::size_t message, MessageListRow& row);
  const MessageListRow& MessageRow(std::size_t message);
  // Reads every header not read yet, in one walk; with `keys`, the thread keys too.
  void ReadAll(bool keys);
  // The node (message index or placeholder) row i shows.
  std::uint32_t NodeAt(std::size_t i) const { return view_.empty() && plain_ ? static_cast<std::uint32_t>(i) : view_[i]; }
  void MakeView();
  // Appends a stored text decoded and padded or cut to `width`.
  void AppendColumn(std::string& text, std::string_view stored, std::size_t width) const;
  std::string Decoded(std::string_view stored) const;
  // The row's texts and flags from the header of the message the base stands on.
  void FillRow(MessageListRow& row);

  // The rows read so far, in blocks made when a row of the block is first
  // read: a dialog that shows a page of a large area holds a block, not a row
  // for every message.
  static constexpr std::size_t kBlockRows = 256;
  using Block = std::array<MessageListRow, kBlockRows>;

  msgbase::MessageBase* base_;
  std::string charset_;
  bool asciiAsIs_;  // the set decodes the 128 ASCII bytes to themselves
  std::vector<msgbase::MessageNumber> numbers_;
  std::vector<std::unique_ptr<Block>> blocks_;
  RowTexts texts_;  // the rows' names and subjects
  std::vector<bool> read_;             // message i's header is in its block
  std::optional<std::size_t> placed_;  // the message the base stands on

  ListSettings settings_;
  DateStyle dateStyle_;
  bool plain_ = true;                 // number order, ascending, no tree: row i is message i
  std::vector<std::uint32_t> view_;   // otherwise the node of each row
  std::vector<std::uint16_t> depth_;  // and its depth in the tree
  std::vector<ThreadKey> keys_;       // read with every header for the tree
  std::optional<ThreadTree> tree_;
  std::vector<bool> folded_;          // by node
  msgbase::MessageNumber lastRead_ = 0;
  MarkSet marks_;
};

// Type-to-find: the characters typed in the list one after another make one
// text, looked for in the sender or the subject column; a pause of more than
// kPauseMs starts a new text.
class TypeToFind {
 public:
  static constexpr std::uint64_t kPauseMs = 1500;
  // `typed` (UTF-8) at `nowMs`: the row found with the text so far, from row
  // `current` on; nothing when no row matches (the cursor stays).
  std::optional<std::size_t> Type(MessageList& list, const std::string& typed, std::uint64_t nowMs,
                                  std::size_t current);
  // Backspace takes the last character back; the search starts again from `current`.
  std::optional<std::size_t> Back(MessageList& list, std::size_t current);
  void Clear() { text_.clear(); }
  const std::string& Text() const { return text_; }
  // A text is being typed: the last character came within the pause.
  bool Typing(std::uint64_t nowMs) const { return !text_.empty() && nowMs - lastMs_ <= kPauseMs; }
  // The column looked in: the subject when the list is sorted by subject, else the sender.
  static ListColumn ColumnFor(const ListSettings& settings);

 private:
  std::string text_;
  std::uint64_t lastMs_ = 0;
};

// Command 500 on the current area's base (`request.base`): the "Getting info
// ....." window, the list with message `request.current` preselected, shown as
// the request's settings say, with its marks. The chosen message's number (or
// nothing after Cancel), or an action on the marked messages, with the marks
// and settings as the user left them; the reader then shows the message (or
// the same one again), which puts the base, which the list has moved, back in
// its place.
ListAnswer ChooseFromMessageList(const ListRequest& request, MessageListDialog& dialog, WaitWindows& wait);

}  // namespace reader

// The screens of the writing half of the reader: the message list, the editor
// window, the origin and forward dialogs, the file-open dialog, and the main
// window's clock, which stands still while the editor runs.
//
// As with ports.h, the core decides and these only show and answer: the editor
// window hands every edit, click and button to an EditorSession and paints what
// the session holds. Texts are UTF-8.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "reader/core/list_settings.h"

namespace reader {

class EditorSession;
class MessageList;

// Control ids of the editor window (dialog 200).
namespace editor_id {
inline constexpr int kFromName = 101, kBody = 102, kToName = 104, kSubject = 105;
inline constexpr int kFromAddress = 106, kToAddress = 107;
inline constexpr int kAreaName = 140, kMessageNumber = 241, kOrigin = 370;
inline constexpr int kSave = 802, kCancel = 2, kImport = 800, kOriginButton = 801;
// The attribute check boxes.
inline constexpr int kPvt = 340, kLoc = 341, kRcv = 342, kSnt = 343, kCrs = 344, kImm = 345, kFla = 346;
inline constexpr int kHld = 347, kKls = 348, kFrq = 352, kDfs = 353, kDir = 354;
}  // namespace editor_id

// The full-screen "Wrenmoor (Editor)" window. Run shows it modally over
// `session` and returns once the session has closed it (Closed() is true).
// Closing the window by the system menu or Escape is the Cancel button.
class EditorWindow {
 public:
  virtual ~EditorWindow() = default;
  virtual void Run(EditorSession& session) = 0;
};

// "List Messages": the rows of `list` under their column titles ("Nr", "Mark",
// "Attr", "Date", "By", "To", "Subject"); `preselected` is selected and in view
// when it opens. The dialog asks `list` for the rows it shows only (each is
// read from the base when first asked for), and hands it the user's sorting,
// folding, marking and typing. Answers the row chosen with "&Ok" or a
// double-click, nothing for "&Cancel", or an action on the marked messages
// (the row then is the one under the cursor).
class MessageListDialog {
 public:
  virtual ~MessageListDialog() = default;
  virtual ListChoice PickMessage(MessageList& list, std::optional<std::size_t> preselected) = 0;
};

// What "&Ok" in the origin dialog answered: the row selected, or none.
struct OriginChoice {
  std::optional<std::size_t> row;
};

// "Originline to use in this Message": `lines` in a list; nothing when cancelled.
class OriginDialog {
 public:
  virtual ~OriginDialog() = default;
  virtual std::optional<OriginChoice> PickOrigin(const std::vector<std::string>& lines) = 0;
};

struct ForwardAddressee {
  std::string name;
  std::string aka;         // empty when the dialog did not ask for one
  bool editFirst = false;  // "Edit first": the composed forward opens in the editor
};

// "Forward message To": a name (36 characters) and, when `askAka` (a netmail
// target), an Aka (20). On OK or "Edit first" the dialog asks `accept`, which
// shows why it refuses; a refused answer keeps the dialog open. Answers the
// accepted addressee, or nothing when cancelled.
class ForwardDialog {
 public:
  virtual ~ForwardDialog() = default;
  virtual std::optional<ForwardAddressee> AskAddressee(
      bool askAka, const std::function<bool(const ForwardAddressee&)>& accept) = 0;
};

// The platform's file-open dialog: a local file name, or nothing when cancelled.
class FileOpenDialog {
 public:
  virtual ~FileOpenDialog() = default;
  virtual std::optional<std::string> OpenFileName(const std::string& caption) = 0;
};

// Timer 1 of the main window, the clock: stopped while the editor runs.
class ReaderClock {
 public:
  virtual ~ReaderClock() = default;
  virtual void StopClock() = 0;
  // False when no timer could be made.
  virtual bool RestartClock() = 0;
};

}  // namespace reader

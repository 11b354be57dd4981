/*
 * Turns a command number or a key into a call on one of the objects bundled in CommandRooms. Two
 * constant tables hold the mapping, one searched by number and one by key. A key row either acts
 * on an object directly or goes back through CommandTable::Command, so that the key and the menu
 * item share one handler. Both entry points stop at once after shut-down, and otherwise run the
 * first matching row and no other. The rows of the keys dialog are separate text: a change to the
 * key table has to be carried over to them by hand.
 */
#include "reader/core/commands.h"

#include "reader/core/header_texts.h"

namespace reader {
namespace {

// One row of the command table. A new command needs its number in command_numbers.h and a row
// here; without the row Command ignores the number.
struct Handler {
  int command;
  // A plain function pointer, so the lambdas in the table cannot capture anything and must reach
  // all they work on through the rooms. It is not told which number it was found by, which is why
  // each recent area has a row of its own with the index written in: 803 is kFirstRecentArea + 2
  // and opens index 2.
  void (*run)(CommandRooms&);
};

// In the order of the main window's table.
constexpr Handler kHandlers[] = {
    {command::kHeaderFont, [](CommandRooms& r) { r.fonts.ChooseFont(FontRole::Header); }},
    {command::kBodyFont, [](CommandRooms& r) { r.fonts.ChooseFont(FontRole::Body); }},
    {command::kHelpIndex, [](CommandRooms& r) { r.dialogs.OpenHelpIndex(); }},
    {command::kAbout, [](CommandRooms& r) { r.dialogs.ShowAbout(); }},
    {command::kKeys, [](CommandRooms& r) { r.dialogs.ShowKeys(KeyHelpRows()); }},
    {command::kExit, [](CommandRooms& r) { r.view.RequestClose(); }},
    {command::kDelete, [](CommandRooms& r) { r.navigation.DeleteShown(); }},
    {command::kWriteToFile, [](CommandRooms& r) { r.printing.WriteToFile(); }},
    {command::kNext, [](CommandRooms& r) { r.navigation.Next(); }},
    {command::kPrev, [](CommandRooms& r) { r.navigation.Prev(); }},
    {command::kHiddenInfo, [](CommandRooms& r) { r.dialogs.ShowHiddenInfo(HiddenInfoTexts(r.state)); }},
    {command::kChangeArea, [](CommandRooms& r) { r.pick.ChangeArea(AreaPickKind::ChangeArea); }},
    {command::kNewMailAreas, [](CommandRooms& r) { r.pick.ChangeArea(AreaPickKind::NewMail); }},
    {command::kListMessages, [](CommandRooms& r) { r.writing.ListMessages(); }},
    {command::kChangeMessage, [](CommandRooms& r) { r.writing.ChangeMessage(); }},
    {command::kNewMessage, [](CommandRooms& r) { r.writing.NewMessage(); }},
    {command::kReply, [](CommandRooms& r) { r.writing.Reply(ReplyKind::Reply); }},
    {command::kReplyHidden, [](CommandRooms& r) { r.writing.Reply(ReplyKind::WithHidden); }},
    {command::kNetmailReply, [](CommandRooms& r) { r.writing.Reply(ReplyKind::Netmail); }},
    {command::kForward, [](CommandRooms& r) { r.writing.Forward(); }},
    {command::kPrint, [](CommandRooms& r) { r.printing.Print(); }},
    {command::kPrinterSetup, [](CommandRooms& r) { r.dialogs.PrinterSetup(); }},
    {command::kPrinterConfigure, [](CommandRooms& r) { r.dialogs.PrinterConfigure(); }},
    {command::kSound, [](CommandRooms& r) { r.fonts.ToggleSound(); }},
    {command::kTossing, [](CommandRooms& r) { r.fonts.ToggleTossing(); }},
    {command::kFirstRecentArea + 0, [](CommandRooms& r) { r.pick.OpenRecentArea(0); }},
    {command::kFirstRecentArea + 1, [](CommandRooms& r) { r.pick.OpenRecentArea(1); }},
    {command::kFirstRecentArea + 2, [](CommandRooms& r) { r.pick.OpenRecentArea(2); }},
    {command::kFirstRecentArea + 3, [](CommandRooms& r) { r.pick.OpenRecentArea(3); }},
    {command::kLastRecentArea, [](CommandRooms& r) { r.pick.OpenRecentArea(4); }},
    {command::kFind, [](CommandRooms& r) { r.find.Open(); }},
    {command::kFindNext, [](CommandRooms& r) { r.find.Next(); }},
    {command::kMarkMessage, [](CommandRooms& r) { r.marking.ToggleShown(); }},
    {command::kNextInThread, [](CommandRooms& r) { r.threads.NextInThread(); }},
    {command::kThreadParent, [](CommandRooms& r) { r.threads.Parent(); }},
    {command::kDeleteMarked, [](CommandRooms& r) { r.marking.Delete(r.marking.MarkedOrSay()); }},
    {command::kWriteMarked, [](CommandRooms& r) { r.marking.WriteToFile(r.marking.MarkedOrSay()); }},
    {command::kPrintMarked, [](CommandRooms& r) { r.marking.Print(r.marking.MarkedOrSay()); }},
    {command::kForwardMarked, [](CommandRooms& r) { r.writing.ForwardMarked(r.marking.MarkedOrSay()); }},
    {command::kMarkedRead, [](CommandRooms& r) { r.marking.MarkRead(r.marking.MarkedOrSay()); }},
    {command::kUnmarkAll, [](CommandRooms& r) { r.marking.UnmarkAll(); }},
    {command::kTossAndScan, [](CommandRooms& r) { r.toss.Run(); }},
    {command::kRefresh, [](CommandRooms& r) { (void)r.live.RefreshAll(); }},
    {command::kArrivalNotice, [](CommandRooms& r) { r.fonts.ToggleArrivalNotice(); }},
    {command::kArrivalSound, [](CommandRooms& r) { r.fonts.ToggleArrivalSound(); }},
    {command::kNewMailFirst, [](CommandRooms& r) { r.fonts.ToggleNewMailFirst(); }},
};

// One row of the key table. Two keys with the same effect need two rows, as the plus of the number
// pad and that of the main keyboard have.
struct KeyHandler {
  Key key;
  // Takes the table as well as the rooms, so that a row can run a command by its number: Left
  // calls Command with kPrev and ends in the same navigation call as the menu item.
  void (*run)(CommandTable&, CommandRooms&);
};

// Flips one of the two line switches in the reader's state, passed by reference so that the change
// stays there. The switches have opposite senses: K flips showKludges, where true shows the lines,
// and S flips hideSeenBy, where true hides them.
void ToggleLines(CommandRooms& r, bool& flag) {
  // Changed before the view is reset, since the view would otherwise take its lines under the old
  // setting.
  flag = !flag;
  r.view.ResetBodyScroll();  // the view takes the lines afresh
}

// Every key is passed on to the window's default handling afterwards; the keys
// not listed only reach that. Beside the window's own keys, those of a
// text-mode reader: Space reads on, letters run the commands.
constexpr KeyHandler kKeyHandlers[] = {
    {Key::PageUp, [](CommandTable&, CommandRooms& r) { r.view.PageBody(-1); }},
    {Key::PageDown, [](CommandTable&, CommandRooms& r) { r.view.PageBody(1); }},
    {Key::End, [](CommandTable&, CommandRooms& r) { r.view.ScrollBodyToEnd(true); }},
    {Key::CtrlHome, [](CommandTable&, CommandRooms& r) { r.view.ScrollBodyToEnd(false); }},
    {Key::CtrlEnd, [](CommandTable&, CommandRooms& r) { r.view.ScrollBodyToEnd(true); }},
    // Space: the next page, at the text's end the next message, at the area's
    // end the next area with new mail.
    {Key::Space,
     [](CommandTable&, CommandRooms& r) {
       // The order and the short circuit make one key press do one thing: TryNext runs only when
       // PageBody answers false, and the next area is considered only when both do.
       if (r.view.PageBody(1) || r.navigation.TryNext()) return;
       // With true the user is asked before the area is left; Ctrl+N passes false and goes on
       // without a question. When no other area has new mail, both end in a box that says so.
       r.pick.GoOnToNewMail(true);
     }},
    {Key::CtrlN, [](CommandTable&, CommandRooms& r) { r.pick.GoOnToNewMail(false); }},
    {Key::Home, [](CommandTable&, CommandRooms& r) { r.navigation.First(); }},
    {Key::Left, [](CommandTable& t, CommandRooms&) { t.Command(command::kPrev); }},
    {Key::Right, [](CommandTable& t, CommandRooms&) { t.Command(command::kNext); }},
    {Key::Up, [](CommandTable&, CommandRooms& r) { r.view.ScrollBodyLines(-1); }},
    {Key::Down, [](CommandTable&, CommandRooms& r) { r.view.ScrollBodyLines(1); }},
    {Key::Insert, [](CommandTable& t, CommandRooms&) { t.Command(command::kNewMessage); }},
    {Key::Delete, [](CommandTable& t, CommandRooms&) { t.Command(command::kDelete); }},
    {Key::NumPadPlus, [](CommandTable&, CommandRooms& r) { r.navigation.FollowLink(r.state.display.firstReplyNumber); }},
    {Key::NumPadMinus, [](CommandTable&, CommandRooms& r) { r.navigation.FollowLink(r.state.display.replyToNumber); }},
    {Key::Plus, [](CommandTable&, CommandRooms& r) { r.navigation.FollowLink(r.state.display.firstReplyNumber); }},
    {Key::Minus, [](CommandTable&, CommandRooms& r) { r.navigation.FollowLink(r.state.display.replyToNumber); }},
    {Key::F1, [](CommandTable& t, CommandRooms&) { t.Command(command::kHelpIndex); }},
    {Key::R, [](CommandTable& t, CommandRooms&) { t.Command(command::kReply); }},
    {Key::N, [](CommandTable& t, CommandRooms&) { t.Command(command::kNetmailReply); }},
    {Key::E, [](CommandTable& t, CommandRooms&) { t.Command(command::kNewMessage); }},
    {Key::F, [](CommandTable& t, CommandRooms&) { t.Command(command::kForward); }},
    {Key::C, [](CommandTable& t, CommandRooms&) { t.Command(command::kChangeMessage); }},
    {Key::L, [](CommandTable& t, CommandRooms&) { t.Command(command::kListMessages); }},
    {Key::A, [](CommandTable& t, CommandRooms&) { t.Command(command::kChangeArea); }},
    {Key::K, [](CommandTable&, CommandRooms& r) { ToggleLines(r, r.state.showKludges); }},
    {Key::S, [](CommandTable&, CommandRooms& r) { ToggleLines(r, r.state.hideSeenBy); }},
    {Key::CtrlF, [](CommandTable& t, CommandRooms&) { t.Command(command::kFind); }},
    {Key::F3, [](CommandTable& t, CommandRooms&) { t.Command(command::kFindNext); }},
    {Key::M, [](CommandTable& t, CommandRooms&) { t.Command(command::kMarkMessage); }},
    {Key::T, [](CommandTable& t, CommandRooms&) { t.Command(command::kNextInThread); }},
    {Key::P, [](CommandTable& t, CommandRooms&) { t.Command(command::kThreadParent); }},
    {Key::CtrlT, [](CommandTable& t, CommandRooms&) { t.Command(command::kTossAndScan); }},
    {Key::F5, [](CommandTable& t, CommandRooms&) { t.Command(command::kRefresh); }},
};

}  // namespace

// The rows of the keys dialog, the keys first and what they do second, in the order they are
// listed. Nothing ties them to the key table: the Alt combinations named here have no row there,
// and one row may cover several keys, as "Right / Left" does.
const std::vector<std::pair<std::string, std::string>>& KeyHelpRows() {
  // Built at the first call and kept until the program ends, so the reference handed out stays
  // valid for the caller.
  static const std::vector<std::pair<std::string, std::string>> rows = {
      {"Space", "Next page; at the end of the text the next message; at the end of the area the next area "
                "with new mail"},
      {"Page Down / Page Up", "A page less one line down / up"},
      {"Up / Down", "One line up / down"},
      {"End, Ctrl+End / Ctrl+Home", "Bottom / top of the text"},
      {"Right / Left", "Next / previous message"},
      {"Home", "First message of the area"},
      {"- / +", "Previous / next in the reply chain (also a click on the red reply link)"},
      {"R", "Reply"},
      {"N", "Reply by netmail"},
      {"E, Insert", "New message"},
      {"F", "Forward"},
      {"C", "Change the message"},
      {"Delete, Alt+D", "Delete the message"},
      {"L, Alt+L", "List the messages"},
      {"A, Alt+C", "Change area"},
      {"Ctrl+N", "Next area with new mail"},
      {"Alt+N", "Areas with new mail"},
      {"K", "Show / hide the kludge lines in the text"},
      {"S", "Hide / show the SEEN-BY lines"},
      {"Alt+W", "Write the message to a file"},
      {"Alt+S", "Sound on / off"},
      {"Ctrl+F", "Find a text in this area, the areas with new mail or every area"},
      {"F3", "Find the next message with the last search's text in this area"},
      {"M", "Mark / unmark the message (the message list marks more; Message's, Marked acts on them)"},
      {"T", "Next message in the thread"},
      {"P", "The message this one answers (parent in the thread)"},
      {"Ctrl+T", "Toss and scan: run the tosser, then count the new mail"},
      {"F5", "Count the mail of every area again"},
      {"F1", "Help"},
      {"Alt+X", "Exit"},
  };
  return rows;
}

// Runs the command with this number, whether it comes from outside or from a key row. The table is
// searched from the top; a number without a row does nothing and is not reported.
void CommandTable::Command(int id) {
  // Asked before the search, so that after shut-down no command reaches the rooms, not even kExit.
  if (rooms_.startup.ShutDown()) return;
  for (const Handler& handler : kHandlers) {
    if (handler.command == id) {
      handler.run(rooms_);
      // Ends the search after the first match: a second row with the same number would never run.
      return;
    }
  }
}

// Runs the row of this key, if it has one. F5, for example, finds its row, which calls Command
// with kRefresh (1101), and that row calls RefreshAll. The caller gets no answer, so it cannot
// tell a key that did something from one without a row, such as Key::Other.
void CommandTable::KeyPressed(Key key) {
  // Needed here although Command asks too, because rows such as PageUp or Home act on the rooms
  // without going through Command.
  if (rooms_.startup.ShutDown()) return;
  for (const KeyHandler& handler : kKeyHandlers) {
    if (handler.key == key) {
      // Hands over this table itself, so a command started by a key passes the shut-down test in
      // Command once more.
      handler.run(*this, rooms_);
      return;
    }
  }
}

}  // namespace reader

/*
 * Turns a command number or a key into a call on the part of the reader that does the work. Both
 * entry points search a constant table from the top and run the first row that matches; a number
 * or key without a row falls through with no effect. Keys that have a command equivalent go back
 * through Command, so key and menu item share one path: Key::Right calls Command(108), which calls
 * navigation.Next(). The table object keeps references to the rooms, so these must outlive it.
 */
#include "reader/core/commands.h"

#include "reader/core/header_texts.h"

namespace reader {
namespace {

// Page Up and Page Down move the body by this many scroll units.
constexpr int kScrollPage = 20;

// The lambdas in the table capture nothing, which lets them convert to plain function pointers and
// the table be constexpr. Whatever a command needs must therefore be reachable through
// CommandRooms.
struct Handler {
  int command;
  void (*run)(CommandRooms&);
};

// In the order of the main window's table.
constexpr Handler kHandlers[] = {
    {command::kHeaderFont, [](CommandRooms& r) { r.fonts.ChooseFont(FontRole::Header); }},
    {command::kBodyFont, [](CommandRooms& r) { r.fonts.ChooseFont(FontRole::Body); }},
    {command::kHelpIndex, [](CommandRooms& r) { r.dialogs.OpenHelpIndex(); }},
    {command::kAbout, [](CommandRooms& r) { r.dialogs.ShowAbout(); }},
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
};

// Unlike a command handler, a key handler also receives the table, so that it can issue a command
// by number. Home, the scroll keys and the two link keys call their room directly, the link keys
// with the number the display holds at the moment of the key press.
struct KeyHandler {
  Key key;
  void (*run)(CommandTable&, CommandRooms&);
};

// Every key is passed on to the window's default handling afterwards; End and
// the keys not listed only reach that.
constexpr KeyHandler kKeyHandlers[] = {
    {Key::PageUp, [](CommandTable&, CommandRooms& r) { r.view.ScrollBody(-kScrollPage); }},
    {Key::PageDown, [](CommandTable&, CommandRooms& r) { r.view.ScrollBody(kScrollPage); }},
    {Key::Home, [](CommandTable&, CommandRooms& r) { r.navigation.First(); }},
    {Key::Left, [](CommandTable& t, CommandRooms&) { t.Command(command::kPrev); }},
    {Key::Right, [](CommandTable& t, CommandRooms&) { t.Command(command::kNext); }},
    {Key::Up, [](CommandTable&, CommandRooms& r) { r.view.ScrollBodyLines(-1); }},
    {Key::Down, [](CommandTable&, CommandRooms& r) { r.view.ScrollBodyLines(1); }},
    {Key::Insert, [](CommandTable& t, CommandRooms&) { t.Command(command::kNewMessage); }},
    {Key::Delete, [](CommandTable& t, CommandRooms&) { t.Command(command::kDelete); }},
    {Key::NumPadPlus, [](CommandTable&, CommandRooms& r) { r.navigation.FollowLink(r.state.display.firstReplyNumber); }},
    {Key::NumPadMinus, [](CommandTable&, CommandRooms& r) { r.navigation.FollowLink(r.state.display.replyToNumber); }},
    {Key::F1, [](CommandTable& t, CommandRooms&) { t.Command(command::kHelpIndex); }},
};

}  // namespace

// The shutdown test comes before the search, so that no room is entered once start-up reports the
// program as shut down.
void CommandTable::Command(int id) {
  if (rooms_.startup.ShutDown()) return;
  for (const Handler& handler : kHandlers) {
    if (handler.command == id) {
      handler.run(rooms_);
      return;
    }
  }
}

// Tests for shutdown itself, because several key handlers reach the view or the navigation without
// passing through Command and its test.
void CommandTable::KeyPressed(Key key) {
  if (rooms_.startup.ShutDown()) return;
  for (const KeyHandler& handler : kKeyHandlers) {
    if (handler.key == key) {
      handler.run(*this, rooms_);
      return;
    }
  }
}

}  // namespace reader

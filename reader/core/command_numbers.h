// The numbers of the reader's commands (menu items, accelerators, toolbar
// buttons) and the keys the main window passes on. The command table
// (commands.cpp) maps each number to what it does.
#pragma once

namespace reader {

namespace command {
inline constexpr int kHeaderFont = 903, kBodyFont = 904, kHelpIndex = 1001, kAbout = 1010, kExit = 1011;
// Help, Keys: the keyboard of the main window in a dialog.
inline constexpr int kKeys = 1002;
inline constexpr int kDelete = 403, kWriteToFile = 604, kNext = 108, kPrev = 109, kHiddenInfo = 111;
inline constexpr int kChangeArea = 401, kNewMailAreas = 906, kListMessages = 500, kChangeMessage = 610;
inline constexpr int kNewMessage = 601, kReply = 602, kReplyHidden = 607, kNetmailReply = 608, kForward = 603;
inline constexpr int kPrint = 1023, kPrinterSetup = 1024, kPrinterConfigure = 1025;
inline constexpr int kSound = 902, kTossing = 905;
inline constexpr int kFirstRecentArea = 801, kLastRecentArea = 805;
// Find (Ctrl+F) and Find Next (F3): a search of the message bases (find.h).
inline constexpr int kFind = 1120, kFindNext = 1121;
// Threads and marking: the mark of the shown message (M), next in thread (T)
// and parent (P), and the marked messages of the current area.
inline constexpr int kMarkMessage = 1140, kNextInThread = 1141, kThreadParent = 1142;
inline constexpr int kDeleteMarked = 1143, kWriteMarked = 1144, kPrintMarked = 1145, kForwardMarked = 1146;
inline constexpr int kMarkedRead = 1147, kUnmarkAll = 1148;
// Live arrival and the tosser: Toss and Scan (Ctrl+T), Refresh (F5), and the
// switches of the new-mail notice, its sound and the area list's order.
inline constexpr int kTossAndScan = 1100, kRefresh = 1101, kArrivalNotice = 1102, kArrivalSound = 1103;
inline constexpr int kNewMailFirst = 1104;
}  // namespace command

enum class Key {
  PageUp, PageDown, Home, End, Left, Right, Up, Down, Insert, Delete,
  NumPadPlus, NumPadMinus, F1,
  // The keys of a text-mode reader, beside the ones above: Space, Ctrl+Home,
  // Ctrl+End, Ctrl+N, "+" and "-" of the main keyboard, and plain letters.
  Space, CtrlHome, CtrlEnd, CtrlN, Plus, Minus,
  A, C, E, F, K, L, N, R, S,
  // Find and Find Next.
  CtrlF, F3,
  // Marking and threads.
  M, T, P,
  CtrlT, F5,
  Other,
};

}  // namespace reader

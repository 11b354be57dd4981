// The wait window and the C++ forms of the three routines.
//
// The caller shows a wait window and then works for a while without running an
// event loop (it gives the window about 50 ms of event dispatching first), so a
// new window is shown and painted at once, before the call returns.
#include "waitwnd/wait_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>

#include "waitwnd/wrmrwnd.h"

namespace wrmrwnd {
namespace {

// One wait window at a time for the whole process. A QPointer, so a window
// destroyed behind our back (at application exit) reads as none.
QPointer<WaitWindow>& Current() {
  static QPointer<WaitWindow> current;
  return current;
}

QString Line(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(std::min(text.size(), kMaxLineLength)));
}

bool HaveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

void Make(const QString& firstLine, const QString& secondLine) {
  if (!HaveWidgets()) return;
  // A make call while a window is still up would leave that window on the
  // screen with nothing left to remove it: it goes first.
  delete Current().data();
  auto* window = new WaitWindow(firstLine, secondLine);
  Current() = window;
  window->show();
  window->repaint();
}

}  // namespace

WaitWindow::WaitWindow(QString firstLine, QString secondLine)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      firstLine_(std::move(firstLine)),
      secondLine_(std::move(secondLine)),
      picture_(Picture()) {
  setObjectName(QStringLiteral("WaitWindow"));
  setWindowTitle(QString::fromLatin1(kCaption));
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  setFixedSize(kWindowWidth, kWindowHeight);
  QRect screen(0, 0, 640, 480);
  if (const QScreen* primary = QGuiApplication::primaryScreen()) screen = primary->geometry();
  move(screen.topLeft() + PlacementOn(screen.size()));
}

bool WaitWindow::DrawsText() const { return Current().data() == this && !firstLine_.isEmpty(); }

void WaitWindow::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
  // The thin border of a pop-up window.
  painter.setPen(Qt::black);
  painter.drawRect(0, 0, width() - 1, height() - 1);
  if (!DrawsText()) return;
  painter.setBackgroundMode(Qt::TransparentMode);
  painter.setPen(Qt::black);
  painter.setFont(QApplication::font());
  const int lineHeight = painter.fontMetrics().height();
  const int textWidth = width() - kTextX - 2;
  painter.drawText(QRect(kTextX, kFirstLineY, textWidth, lineHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   firstLine_);
  painter.drawText(QRect(kTextX, kSecondLineY, textWidth, lineHeight),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, secondLine_);
}

WaitWindow* CurrentWindow() { return Current().data(); }

std::optional<std::string> TableString(std::uint16_t number) {
  switch (number) {
    case 500: return std::string("Importing file.  Please Wait a minute!!");
    case 501: return std::string("Getting info .....");
    case 502: return std::string("Searching for newmail. ");
    case 503: return std::string("Reading area info. Please wait !!");
    default: return std::nullopt;
  }
}

void MAKETMPWINDOW(std::uint16_t number) {
  const std::optional<std::string> text = TableString(number);
  if (!text) return;
  Make(Line(*text), QString());
}

void MAKESTRWINDOW(const std::string& firstLine, const std::string& secondLine) {
  Make(Line(firstLine), Line(secondLine));
}

void TMPGEDAAN() {
  if (!HaveWidgets()) return;
  delete Current().data();
  Current() = nullptr;
}

QPoint PlacementOn(const QSize& screen) { return {screen.width() / 3, screen.height() / 3}; }

}  // namespace wrmrwnd

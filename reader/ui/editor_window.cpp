// Map: building the controls; their places (the bottom rows measured from the
// window's height, as the dialog resource lays them out); passing events to
// the session; the body's limit.
#include "reader/ui/editor_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>

#include "platform/qt/fixed_font.h"

namespace reader::ui {
namespace {

namespace id = editor_id;

QString Q(const std::string& text) { return QString::fromStdString(text); }
// The object name is "ctl" plus the decimal id, so id 7 becomes "ctl7" and the control can be
// found by that name with findChild.
QString ControlName(int id) { return QStringLiteral("ctl%1").arg(id); }

// Left edges of the check boxes along the bottom, by id.
const QMap<int, int>& CheckBoxX() {
  // Built on the first call and kept. The map is returned const, so looking up an id it lacks
  // yields 0 and inserts nothing; a check box without an entry would sit at the left edge.
  static const QMap<int, int> x = {
      {id::kPvt, 4},   {id::kLoc, 66},  {id::kCrs, 128}, {id::kHld, 190}, {id::kFla, 252}, {id::kFrq, 314},
      {id::kKls, 376}, {id::kRcv, 438}, {id::kSnt, 510}, {id::kDfs, 562}, {id::kImm, 624}, {id::kDir, 686},
  };
  return x;
}

// The rows above the body start at 10, 42, 74 and 106, as kFirstRow + n * kRowStep gives for n = 0
// to 3.
constexpr int kBodyTop = 166;
constexpr int kLabelX = 8, kEditX = 90, kRowStep = 32, kFirstRow = 10;

}  // namespace

EditorDialog::EditorDialog(EditorSession& session, QWidget* parent) : QDialog(parent), session_(session) {
  setObjectName(QStringLiteral("EditorWindow"));
  setWindowTitle(QString::fromLatin1(EditorSession::kCaption));
  setModal(true);

  AddLabel(QStringLiteral("From :"));
  AddEdit(id::kFromName, EditField::FromName);
  AddEdit(id::kFromAddress, EditField::FromAddress);
  AddLabel(QStringLiteral("To :"));
  AddEdit(id::kToName, EditField::ToName);
  AddEdit(id::kToAddress, EditField::ToAddress);
  AddLabel(QStringLiteral("Subject :"));
  AddEdit(id::kSubject, EditField::Subject);
  AddLabel(QStringLiteral("MsgNr :"));
  auto* number = new QLabel(Q(session.MessageNumber()), this);
  number->setObjectName(ControlName(id::kMessageNumber));
  controls_[id::kMessageNumber] = number;
  AddLabel(QStringLiteral("Area :"));
  auto* area = new QLabel(Q(session.AreaName()), this);
  area->setObjectName(ControlName(id::kAreaName));
  area->setTextFormat(Qt::PlainText);
  controls_[id::kAreaName] = area;

  body_ = new QPlainTextEdit(this);
  body_->setObjectName(ControlName(id::kBody));
  body_->setFont(platform::FixedPitchFont());
  body_->setPlainText(Q(session.Text(EditField::Body)));
  body_->setTabChangesFocus(false);
  controls_[id::kBody] = body_;
  connect(body_, &QPlainTextEdit::textChanged, this, &EditorDialog::BodyChanged);

  auto* origin = new QLabel(this);
  origin->setObjectName(ControlName(id::kOrigin));
  origin->setTextFormat(Qt::PlainText);
  controls_[id::kOrigin] = origin;

  group_ = new QGroupBox(this);
  for (const CheckBoxInfo& info : session.CheckBoxes()) {
    auto* box = new QCheckBox(QString::fromLatin1(info.text), this);
    box->setObjectName(ControlName(info.id));
    const int boxId = info.id;
    connect(box, &QCheckBox::clicked, this, [this, boxId] {
      session_.Click(boxId);
      Refresh();
    });
    controls_[info.id] = box;
  }

  connect(AddButton(id::kSave, QStringLiteral("&Save")), &QPushButton::clicked, this, &EditorDialog::Save);
  connect(AddButton(id::kCancel, QStringLiteral("&Cancel")), &QPushButton::clicked, this, &EditorDialog::reject);
  connect(AddButton(id::kImport, QStringLiteral("&Import")), &QPushButton::clicked, this, &EditorDialog::Import);
  connect(AddButton(id::kOriginButton, QStringLiteral("O&rigin")), &QPushButton::clicked, this, [this] {
    session_.ChooseOrigin();
    Refresh();
  });

  Refresh();
  // The whole screen.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
  PlaceCursor();
}

void EditorDialog::PlaceCursor() {
  const EditorStart& start = session_.Start();
  if (start.field != EditField::Body) {
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it) {
      if (it.value() != start.field) continue;
      QLineEdit* edit = Edit(it.key());
      edit->setFocus();
      edit->selectAll();  // a proposed text ("All") is replaced by typing
      return;
    }
  }
  body_->setFocus();
  body_->moveCursor(start.atEnd ? QTextCursor::End : QTextCursor::Start);
}

// Null for an id that has no control and also for a control of another type: Edit(id::kBody) is
// null, since the body is a QPlainTextEdit.
QLineEdit* EditorDialog::Edit(int id) const { return qobject_cast<QLineEdit*>(Control(id)); }
QCheckBox* EditorDialog::CheckBox(int id) const { return qobject_cast<QCheckBox*>(Control(id)); }

QLineEdit* EditorDialog::AddEdit(int id, EditField field) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(ControlName(id));
  edit->setMaxLength(static_cast<int>(FieldLimit(field)));
  controls_[id] = edit;
  // Refresh walks this map, so an edit is repainted from the same field it reports its typing to.
  fields_[id] = field;
  // textEdited: the user's typing only, not the window filling the edit.
  connect(edit, &QLineEdit::textEdited, this,
          [this, field](const QString& text) { session_.Edit(field, text.toStdString()); });
  return edit;
}

QLabel* EditorDialog::AddLabel(const QString& text) {
  auto* label = new QLabel(text, this);
  labels_ << label;
  return label;
}

QPushButton* EditorDialog::AddButton(int id, const QString& text) {
  auto* button = new QPushButton(text, this);
  button->setObjectName(ControlName(id));
  // Push buttons in a dialog are auto-default unless told otherwise, and Enter in one of the line
  // edits would then press one.
  button->setAutoDefault(false);
  controls_[id] = button;
  return button;
}

// Paints what the session holds: the edits (a rule may have changed the
// subject), the check boxes, the origin line.
void EditorDialog::Refresh() {
  filling_ = true;
  for (auto it = fields_.cbegin(); it != fields_.cend(); ++it) {
    QLineEdit* edit = Edit(it.key());
    const QString text = Q(session_.Text(it.value()));
    // setText moves the cursor to the end, so an edit that already shows the right text is left
    // alone.
    if (edit->text() != text) edit->setText(text);
  }
  // Relies on the constructor having made a box for each id listed, so the session's list must not
  // gain ids while the window is open.
  for (const CheckBoxInfo& info : session_.CheckBoxes()) CheckBox(info.id)->setChecked(session_.Checked(info.id));
  qobject_cast<QLabel*>(Control(id::kOrigin))->setText(Q(session_.OriginText()));
  filling_ = false;
}

void EditorDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const int s = height();
  const int w = width();
  const QFontMetrics metrics(font());
  const int rowHeight = metrics.height() + 10;
  const int column = metrics.horizontalAdvance(QLatin1Char('M'));
  const auto row = [&](int n) { return kFirstRow + n * kRowStep; };
  // Labels: From, To, Subject, MsgNr, Area.
  labels_[0]->setGeometry(kLabelX, row(0), kEditX - kLabelX, rowHeight);
  labels_[1]->setGeometry(kLabelX, row(1), kEditX - kLabelX, rowHeight);
  labels_[2]->setGeometry(kLabelX, row(2), kEditX - kLabelX, rowHeight);
  labels_[3]->setGeometry(kLabelX, row(3), kEditX - kLabelX, rowHeight);
  const int nameWidth = column * 30;
  const int addressX = kEditX + nameWidth + 10;
  // The address takes up to 30 columns, shrinks with the window, but keeps at least 16. With a
  // column of 10 pixels it starts at 400: a width of 1000 gives 300, 600 gives 190, and 500 gives
  // the minimum of 160.
  const int addressWidth = std::max(column * 16, std::min(column * 30, w - addressX - 10));
  Control(id::kFromName)->setGeometry(kEditX, row(0), nameWidth, rowHeight);
  Control(id::kFromAddress)->setGeometry(addressX, row(0), addressWidth, rowHeight);
  Control(id::kToName)->setGeometry(kEditX, row(1), nameWidth, rowHeight);
  Control(id::kToAddress)->setGeometry(addressX, row(1), addressWidth, rowHeight);
  Control(id::kSubject)->setGeometry(kEditX, row(2), std::min(column * 66, w - kEditX - 10), rowHeight);
  Control(id::kMessageNumber)->setGeometry(kEditX, row(3), column * 10, rowHeight);
  const int areaLabelX = kEditX + column * 12;
  labels_[4]->setGeometry(areaLabelX, row(3), metrics.horizontalAdvance(labels_[4]->text()) + 8, rowHeight);
  // The name begins 4 pixels after the label's right edge and ends 10 pixels before the window's,
  // whatever the label's width.
  Control(id::kAreaName)
      ->setGeometry(labels_[4]->geometry().right() + 4, row(3), w - labels_[4]->geometry().right() - 14, rowHeight);

  // With a height of 768 the body is 428 high and ends at 594, leaving 24 pixels before the origin
  // line at 618. Below a height of 400 the minimum of 60 applies.
  body_->setGeometry(0, kBodyTop, w, std::max(60, s - 340));
  Control(id::kOrigin)->setGeometry(4, s - 150, std::min(w - 8, 640), 24);
  group_->setGeometry(2, s - 130, w - 10, 50);
  for (const CheckBoxInfo& info : session_.CheckBoxes()) Control(info.id)->setGeometry(CheckBoxX()[info.id], s - 110, 60, 22);
  const std::pair<int, int> buttons[] = {{id::kSave, 20}, {id::kCancel, 100}, {id::kImport, 180}, {id::kOriginButton, 260}};
  for (const auto& [buttonId, x] : buttons) Control(buttonId)->setGeometry(x, s - 80, 70, 40);
}

void EditorDialog::BodyChanged() {
  if (filling_) return;
  QString text = body_->toPlainText();
  const int limit = static_cast<int>(FieldLimit(EditField::Body));
  if (text.size() > limit) {
    // Typed or pasted past the limit: what does not fit goes again.
    QTextCursor cursor = body_->textCursor();
    const int end = cursor.position();
    // Cuts the excess just before the cursor, where the new text ended up, so older text behind it
    // survives. With a limit of 100, a text of 105 and the cursor at 40, positions 35 to 40 go.
    cursor.setPosition(std::max(0, end - static_cast<int>(text.size() - limit)));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    QApplication::beep();
    return;  // removing the text comes back here with the text that fits
  }
  session_.Edit(EditField::Body, text.toStdString());
}

// The session decides whether saving ends the edit. The window closes only when Closed() says so;
// otherwise it stays open and shows what the session now holds.
void EditorDialog::Save() {
  session_.Save();
  if (session_.Closed()) {
    QDialog::accept();
  } else {
    Refresh();
  }
}

// A session already closed is not cancelled a second time. If it is still open after Cancel, the
// base reject is not called and the dialog stays up.
void EditorDialog::reject() {
  if (!session_.Closed()) session_.Cancel();
  if (session_.Closed()) QDialog::reject();
}

void EditorDialog::Import() {
  QTextCursor cursor = body_->textCursor();
  // The session gets the cursor's position in the body; no text in return leaves the body as it
  // was.
  const std::optional<std::string> text = session_.Import(static_cast<std::size_t>(cursor.position()));
  if (!text) return;
  // Replaces a selection if there is one, and fires textChanged, so BodyChanged applies the limit
  // and passes the new body to the session.
  cursor.insertText(Q(*text));
  // textCursor() gave a copy; setting it back puts the visible cursor behind the imported text.
  body_->setTextCursor(cursor);
  body_->setFocus();
}

}  // namespace reader::ui

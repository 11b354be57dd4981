/*
 * Builds a modal welcome dialog from the offers it is given and turns the checked button into a
 * FirstRunChoice. Each radio button has an id in one button group, either an offer's index or a
 * negative constant, and Choice() decodes it once the dialog has ended. Ask() keeps the dialog on
 * the stack, so no widget outlives the call. RunProgram() starts a program and holds its caller in
 * a local event loop until the program ends.
 */
#include "reader/ui/first_run_dialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/file_system.h"
#include "platform/user_dirs.h"
#include "reader/core/program.h"

namespace reader::ui {
namespace {

// Button ids past the tossers' (0 … n-1).
constexpr int kConfigureId = -2;
// Both ids avoid -1, which QButtonGroup reserves: checkedId() returns it when no button is
// checked, and addButton() takes it as a request to assign an id.
constexpr int kDemoId = -3;

QString Q(const std::string& text) { return QString::fromStdString(text); }

QLabel* WrappedLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  // QLabel would otherwise guess the format, and a path or message with tag-like text in it could
  // lose characters.
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

FirstRunDialog::FirstRunDialog(const std::vector<TosserOffer>& tossers, const std::string& problem, QWidget* parent)
    : QDialog(parent), choices_(new QButtonGroup(this)), tosserCount_(tossers.size()) {
  setObjectName(QStringLiteral("FirstRunDialog"));
  setWindowTitle(QStringLiteral("Welcome to Wrenmoor"));
  auto* layout = new QVBoxLayout(this);

  auto* heading = new QLabel(QStringLiteral("<b>Wrenmoor has no setup yet.</b>"), this);
  layout->addWidget(heading);
  const std::string settings = platform::WindowsDirectory() + "WRMR.ini";
  const QString state = platform::FileExists(settings)
                            ? QStringLiteral("The settings in %1 name no area list yet.")
                            : QStringLiteral("There are no settings in %1 yet.");
  layout->addWidget(WrappedLabel(state.arg(Q(settings)) +
                                     QStringLiteral(" Choose how to start; you can change everything later in "
                                                    "the configuration program (wrmrcfg)."),
                                 this));
  if (!problem.empty()) {
    QLabel* note = WrappedLabel(Q(problem), this);
    note->setObjectName(QStringLiteral("FirstRunProblem"));
    note->setStyleSheet(QStringLiteral("color: #a00000"));
    layout->addWidget(note);
  }

  for (std::size_t i = 0; i < tossers.size(); ++i) {
    // arg() with three values fills all places in one pass, so a path that contains %2 stays
    // intact. The path's & is doubled because a button reads a single one as its shortcut mark:
    // /a&b is passed as /a&&b and shows as /a&b.
    const TosserOffer& t = tossers[i];
    // Alt+I chooses the first tosser; the others by the arrow keys or a click.
    auto* button = new QRadioButton(QStringLiteral("%1 the areas of %2 from %3")
                                        .arg(i == 0 ? QStringLiteral("&Import") : QStringLiteral("Import"),
                                             Q(t.tosser), Q(t.candidate.path).replace('&', QStringLiteral("&&"))),
                                    this);
    choices_->addButton(button, static_cast<int>(i));
    layout->addWidget(button);
    QLabel* contents = WrappedLabel(Q(t.Contents() + " (found as " + t.candidate.foundAs + ")"), this);
    contents->setIndent(24);
    layout->addWidget(contents);
  }
  if (tossers.empty()) {
    QLabel* none = WrappedLabel(
        QStringLiteral("No tosser configuration was found ($CMCONFIGFILE, ~/crashmail.prefs, "
                       "~/.crashmail/crashmail.prefs, $FIDOCONFIG, /etc/fido/config, ~/fido/config)."),
        this);
    layout->addWidget(none);
  }
  auto* configure = new QRadioButton(QStringLiteral("&Set up by hand in the configuration program"), this);
  choices_->addButton(configure, kConfigureId);
  layout->addWidget(configure);
  auto* demo = new QRadioButton(QStringLiteral("Try a &demo setup (in a scratch directory; your settings are not touched)"),
                                this);
  choices_->addButton(demo, kDemoId);
  layout->addWidget(demo);
  (tossers.empty() ? demo : static_cast<QAbstractButton*>(choices_->button(0)))->setChecked(true);

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* go = buttons->addButton(QStringLiteral("&Continue"), QDialogButtonBox::AcceptRole);
  go->setDefault(true);
  buttons->addButton(QStringLiteral("&Quit"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addSpacing(8);
  layout->addWidget(buttons);
}

// Call it after exec(). The group is exclusive and one button is checked from the start, the first
// offer or, without offers, the demo, so an accepted dialog has an id. With two offers, ids 0 and
// 1 are the positions in the caller's list.
FirstRunChoice FirstRunDialog::Choice() const {
  FirstRunChoice choice;
  if (result() != QDialog::Accepted) return choice;
  const int id = choices_->checkedId();
  if (id == kConfigureId) {
    choice.answer = FirstRunAnswer::OpenConfiguration;
  } else if (id == kDemoId) {
    choice.answer = FirstRunAnswer::OpenDemo;
  } else if (id >= 0 && static_cast<std::size_t>(id) < tosserCount_) {
    choice.answer = FirstRunAnswer::ImportTosser;
    choice.tosser = static_cast<std::size_t>(id);
  }
  return choice;
}

FirstRunChoice QtFirstRunDialogs::Ask(const std::vector<TosserOffer>& tossers, const std::string& problem) {
  FirstRunDialog dialog(tossers, problem, owner_);
  dialog.exec();
  return dialog.Choice();
}

bool QtFirstRunDialogs::RunProgram(const std::string& program) {
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  QEventLoop loop;  // the reader's window keeps painting while wrmrcfg runs
  QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
  QObject::connect(&process, &QProcess::errorOccurred, &loop, [&loop](QProcess::ProcessError error) {
    // A crash needs no case here, since QProcess emits finished for it as well.
    if (error == QProcess::FailedToStart) loop.quit();
  });
  // With a separate, empty argument list the string is the program's path as a whole, spaces
  // included.
  process.start(Q(program), {});
  if (!process.waitForStarted()) return false;
  loop.exec();
  // The exit code is not looked at: true means that the program started and has ended.
  return true;
}

}  // namespace reader::ui

#include "reader/ui/file_watcher.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "reader/core/reader.h"

namespace reader::ui {

QtFileWatcher::QtFileWatcher(QObject* parent) : QObject(parent) {
  clock_.start();
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, [this] {
    if (reader_ != nullptr) reader_->ArrivalTimer();
  });
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &QtFileWatcher::Changed);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &QtFileWatcher::Changed);
}

void QtFileWatcher::Changed(const QString& path) {
  if (reader_ != nullptr) reader_->FilesChanged(QFile::encodeName(path).toStdString());
}

// The toolkit's watcher lets go of a file that is deleted or renamed over; the
// core names it again with the next list, and it is watched again if it is
// there (a path that does not exist cannot be watched, and is left out).
void QtFileWatcher::Watch(const std::vector<std::string>& paths) {
  QSet<QString> wanted;
  for (const std::string& p : paths) wanted.insert(QFile::decodeName(QByteArray::fromStdString(p)));
  QStringList gone;
  for (const QString& p : Watched()) {
    if (!wanted.contains(p)) gone << p;
  }
  if (!gone.isEmpty()) watcher_.removePaths(gone);
  const QStringList now = Watched();
  QStringList added;
  for (const QString& p : wanted) {
    if (!now.contains(p) && QFileInfo::exists(p)) added << p;
  }
  if (!added.isEmpty()) watcher_.addPaths(added);  // what cannot be watched (no inotify left) is F5's
}

void QtFileWatcher::StartTimer(int milliseconds) { timer_.start(milliseconds); }

QStringList QtFileWatcher::Watched() const { return watcher_.files() + watcher_.directories(); }

}  // namespace reader::ui

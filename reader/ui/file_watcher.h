// The Qt form of live arrival's watcher: the toolkit's file watcher (inotify
// on Linux) on the paths the core names, one single-shot timer, and a steady
// clock. Every change goes to Reader::FilesChanged, the timer to
// Reader::ArrivalTimer.
#pragma once

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include "reader/core/ports.h"

namespace reader {
class Reader;
}

namespace reader::ui {

class QtFileWatcher : public QObject, public FileWatcher {
  Q_OBJECT

 public:
  explicit QtFileWatcher(QObject* parent = nullptr);
  // The core the changes go to; set before it starts.
  void Attach(Reader* reader) { reader_ = reader; }

  void Watch(const std::vector<std::string>& paths) override;
  void StartTimer(int milliseconds) override;
  std::int64_t NowMs() override { return clock_.elapsed(); }

  // What the toolkit's watcher watches now (files and directories).
  QStringList Watched() const;

 private:
  void Changed(const QString& path);

  Reader* reader_ = nullptr;
  QFileSystemWatcher watcher_;
  QTimer timer_;
  QElapsedTimer clock_;
};

}  // namespace reader::ui

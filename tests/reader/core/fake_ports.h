// Recorders for the reader's ports (ports.h): the main window, the dialogs,
// sounds and wait windows, each keeping what the core asked of it and
// answering from a script. Shared by the reader's tests and its benchmark, so
// they hold no test assertions: a test checks what they recorded.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_system.h"
#include "reader/core/ports.h"

namespace readertest {

struct FakeView : reader::ReaderView {
  int redraws = 0;
  int scrollResets = 0;
  std::vector<int> pages;         // PageBody's directions
  int pagesBelow = 0;             // pages of text below the one in view: PageBody(1) moves while there are
  std::vector<bool> scrolledToEnd;
  std::vector<int> scrolledLines;
  std::map<int, bool> checks;
  std::vector<std::string> recentItems;
  std::vector<std::string> titles;
  std::vector<std::pair<reader::FontRole, reader::LogFont>> fonts;
  int closeRequests = 0;

  void Redraw() override { ++redraws; }
  void ResetBodyScroll() override { ++scrollResets; }
  bool PageBody(int direction) override {
    pages.push_back(direction);
    if (direction < 0 || pagesBelow == 0) return false;
    --pagesBelow;
    return true;
  }
  void ScrollBodyToEnd(bool end) override { scrolledToEnd.push_back(end); }
  void ScrollBodyLines(int lines) override { scrolledLines.push_back(lines); }
  void SetMenuCheck(int command, bool checked) override { checks[command] = checked; }
  void SetRecentAreaItems(const std::vector<std::string>& texts) override { recentItems = texts; }
  void SetTitle(const std::string& title) override { titles.push_back(title); }
  void ApplyFont(reader::FontRole role, const reader::LogFont& font, std::uint32_t) override {
    fonts.emplace_back(role, font);
  }
  void RequestClose() override { ++closeRequests; }
  int countRepaints = 0;
  std::vector<std::string> notices;
  void CountsChanged() override { ++countRepaints; }
  void ShowNotice(const std::string& text) override { notices.push_back(text); }
};

struct FieldRecorder : reader::ScanDisplay {
  std::vector<std::string> times, areas, types;
  void SetTime(const std::string& t) override { times.push_back(t); }
  void SetArea(const std::string& a) override { areas.push_back(a); }
  void SetType(const std::string& t) override { types.push_back(t); }
};

struct FakeDialogs : reader::ReaderDialogs {
  // Area picks: each call takes the next answer; a string answer chooses the
  // first row that begins with it, nothing cancels. An answer that begins no
  // row cancels too and is kept in unmatchedAnswers (a test checks it is empty).
  std::deque<std::optional<std::string>> pickAnswers;
  std::vector<std::string> unmatchedAnswers;
  std::vector<std::vector<std::string>> pickRows;
  std::vector<std::optional<std::size_t>> preselections;
  int scans = 0;
  FieldRecorder scanFields;
  std::vector<std::vector<std::string>> hiddenInfos;
  int abouts = 0, helps = 0, printerSetups = 0, printerConfigures = 0;
  std::optional<reader::FontChoice> fontAnswer;
  std::vector<std::pair<std::string, std::vector<std::string>>> printed;
  std::optional<std::string> saveName;

  // Runs while the dialog is open, as the event loop of a modal dialog would.
  std::function<void()> duringPick;

  std::optional<std::size_t> PickArea(reader::AreaPickKind, const std::vector<std::string>& rows,
                                      std::optional<std::size_t> preselected) override {
    if (duringPick) duringPick();
    pickRows.push_back(rows);
    preselections.push_back(preselected);
    if (pickAnswers.empty()) return std::nullopt;
    const std::optional<std::string> answer = pickAnswers.front();
    pickAnswers.pop_front();
    if (!answer) return std::nullopt;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].rfind(*answer, 0) == 0) return i;
    }
    unmatchedAnswers.push_back(*answer);
    return std::nullopt;
  }
  void RunNewMailScan(const std::function<void(reader::ScanDisplay&)>& scan) override {
    ++scans;
    scan(scanFields);
  }
  void ShowHiddenInfo(const std::vector<std::string>& texts) override { hiddenInfos.push_back(texts); }
  void ShowAbout() override { ++abouts; }
  std::vector<std::vector<std::pair<std::string, std::string>>> keys;
  void ShowKeys(const std::vector<std::pair<std::string, std::string>>& rows) override { keys.push_back(rows); }
  void OpenHelpIndex() override { ++helps; }
  std::optional<reader::FontChoice> ChooseFont(reader::FontRole, const reader::LogFont&, std::uint32_t) override {
    return fontAnswer;
  }
  void PrinterSetup() override { ++printerSetups; }
  void PrinterConfigure() override { ++printerConfigures; }
  void PrintText(const std::string& title, const std::vector<std::string>& lines) override {
    printed.emplace_back(title, lines);
  }
  std::optional<std::string> AskSaveFileName(const std::string&) override { return saveName; }
};

struct FakeSound : reader::SoundPlayer {
  std::vector<std::string> played;
  void Play(const std::string& path) override { played.push_back(path); }
  // The file names played, without their directory.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& p : played) names.push_back(p.substr(p.find_last_of("\\/") + 1));
    return names;
  }
};

struct FakeWait : reader::WaitWindows {
  std::vector<std::string> calls;
  void MakeStrWindow(const std::string& a, const std::string& b) override { calls.push_back("str:" + a + "|" + b); }
  void MakeTmpWindow(int n) override { calls.push_back("tmp:" + std::to_string(n)); }
  void TmpGedaan() override { calls.emplace_back("done"); }
};

// Live arrival's watcher: records what the reader watches and the timer it
// asks for, keeps a clock the test moves, and Poll finds the watched paths
// whose files changed since it last looked (a polling watcher, as a file
// system without change notices has to be watched).
struct FakeWatcher : reader::FileWatcher {
  std::vector<std::string> watched;
  int watchLists = 0;
  std::optional<std::int64_t> dueAt;  // when the timer pending fires, on this clock
  std::int64_t now = 1000000;
  std::map<std::string, std::optional<platform::FileSignature>> looked;

  void Watch(const std::vector<std::string>& paths) override {
    watched = paths;
    ++watchLists;
    for (const std::string& p : paths) {
      if (looked.count(p) == 0) looked[p] = platform::SignatureOf(p);
    }
  }
  void StartTimer(int milliseconds) override { dueAt = now + milliseconds; }
  std::int64_t NowMs() override { return now; }

  std::vector<std::string> Poll() {
    std::vector<std::string> changed;
    for (const std::string& p : watched) {
      const std::optional<platform::FileSignature> signature = platform::SignatureOf(p);
      if (looked[p] != signature) changed.push_back(p);
      looked[p] = signature;
    }
    return changed;
  }
};

// The tosser's window: records each job and the lines shown once it ended.
// `run` is what running the job does; without it the job ends at once with
// exit status 0.
struct FakeTosserWindow : reader::TosserWindow {
  std::vector<reader::TosserJob> jobs;
  std::vector<std::vector<std::string>> shown;
  std::function<reader::TosserEnd(const reader::TosserJob&)> run;

  void Run(const reader::TosserJob& job, const reader::TosserFinished& finished) override {
    jobs.push_back(job);
    reader::TosserEnd end;
    end.started = true;
    if (run) end = run(job);
    shown.push_back(finished(end));
  }
};

}  // namespace readertest

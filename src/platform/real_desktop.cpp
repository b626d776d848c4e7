/*
 * Gives the Desktop interface its real behaviour through Qt and the audio engine: file dialogs,
 * message boxes, timers, opening files and web addresses, a single-instance lock and the screen
 * size. Impl holds the program folder, the audio engine and the lock file for as long as the
 * desktop lives. The constructor fixes the program folder first and makes it the working folder,
 * so paths given to dialogs and documents go through resolvePath against it. Sounds and media
 * players are passed on to the engine.
 */
#include "platform/real_desktop.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLockFile>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include "platform/audio/engine.h"
#include "platform/files.h"
#include "platform/lock_file.h"
#include "platform/qt_support.h"

namespace platform {

namespace {

// A QTimer that calls `fire` on each timeout until stopped; start() with a new interval restarts
// it.
class QtTimerBackend : public TimerBackend {
 public:
  explicit QtTimerBackend(std::function<void()> fire) {
    // A precise timer keeps millisecond intervals instead of Qt's coarser default accuracy.
    timer_.setTimerType(Qt::PreciseTimer);
    // The callback is moved into the connection, which ends when timer_ is destroyed with the
    // backend.
    QObject::connect(&timer_, &QTimer::timeout, [f = std::move(fire)] { f(); });
  }
  void start(int intervalMs) override { timer_.start(intervalMs); }
  void stop() override { timer_.stop(); }

 private:
  QTimer timer_;
};

// "desc|pattern" pairs as the file dialog shows them. Patterns match ignoring letter case.
QStringList nameFilters(const std::string& filter) {
  QStringList out;
  for (const FilterEntry& e : parseFilter(filter)) {
    QStringList patterns;
    // Empty entries, as from "*.wav;;*.mp3", are dropped.
    for (const QString& p : qs(e.patterns).split(';', Qt::SkipEmptyParts)) {
      QString folded;
      // Each letter that has two cases becomes a bracket class, so "*.mp3" turns into
      // "*.[mM][pP]3" and also matches "TONE.MP3" where the file system tells case apart; digits,
      // dots and Chinese characters stay as they are.
      for (QChar c : p.trimmed()) {
        if (c.isLetter() && c.toLower() != c.toUpper())
          folded += QStringLiteral("[%1%2]").arg(c.toLower(), c.toUpper());
        else
          folded += c;
      }
      patterns << folded;
    }
    // For example "Music" with "*.wav;*.mp3" gives "Music (*.[wW][aA][vV] *.[mM][pP]3)"; the
    // dialog hides the part in brackets.
    out << QStringLiteral("%1 (%2)").arg(qs(e.description), patterns.join(' '));
  }
  return out;
}

}  // namespace

struct RealDesktop::Impl {
  std::string programFolder;
  audio::Engine audio;
  // Kept here so the lock is held until the desktop is destroyed; a later claimSingleInstance
  // replaces it.
  std::unique_ptr<QLockFile> lock;
};

namespace {

// The folder of the executable, or the one that TALLAMO_PROGRAM_FOLDER names; absolute, so that it
// does not depend on the folder the program was started from.
std::string findProgramFolder() {
  const QString overridden = qEnvironmentVariable("TALLAMO_PROGRAM_FOLDER");
  const QString folder = overridden.isEmpty() ? QCoreApplication::applicationDirPath() : overridden;
  QString absolute = QDir(folder).absolutePath();
  // A trailing slash is dropped, but not the root's: "/opt/app/" becomes "/opt/app", while "/"
  // stays "/".
  if (absolute.size() > 1 && absolute.endsWith(u'/')) absolute.chop(1);
  return ss(absolute);
}

}  // namespace

RealDesktop::RealDesktop(std::string programTitle)
    : Desktop(std::move(programTitle)), d(std::make_unique<Impl>()) {
  d->programFolder = findProgramFolder();
  // Stored paths such as "background\stage.jpg" name files of the program folder, wherever the
  // program was started from.
  setWorkingFolder(d->programFolder);
}
RealDesktop::~RealDesktop() = default;

std::string RealDesktop::programFolder() const {
  return d->programFolder;
}

std::optional<FileDialogAnswer> RealDesktop::fileDialog(const FileDialogRequest& request) {
  QFileDialog dialog(nullptr, qs(request.title));
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  speakChinese(dialog);
  dialog.setAcceptMode(request.kind == FileDialogRequest::Kind::Save ? QFileDialog::AcceptSave
                                                                     : QFileDialog::AcceptOpen);
  dialog.setFileMode(request.kind == FileDialogRequest::Kind::Save ? QFileDialog::AnyFile
                                                                   : QFileDialog::ExistingFile);
  // A save dialog asks nothing about an existing file and adds no extension: the name is used as
  // confirmed.
  if (request.kind == FileDialogRequest::Kind::Save) {
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(QString());
  }
  const QStringList filters = nameFilters(request.filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // filterIndex counts from 1 and is clamped: 0 picks the first filter, and 9 with three filters
    // picks the third.
    const int index = std::clamp(request.filterIndex, 1, static_cast<int>(filters.size()));
    dialog.selectNameFilter(filters.at(index - 1));
  }
  if (!request.initDir.empty()) dialog.setDirectory(qs(resolvePath(request.initDir)));
  if (!request.fileName.empty()) dialog.selectFile(qs(resolvePath(request.fileName)));
  // A cancelled dialog, or one that returns no file, gives no answer.
  if (execModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  FileDialogAnswer answer;
  // Separators are the system's own, so a Windows path comes back with backslashes.
  answer.fileName = ss(QDir::toNativeSeparators(dialog.selectedFiles().front()));
  answer.filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  // indexOf gives -1 when the chosen filter is not in the list, which makes 0 here, so the
  // requested index is kept.
  if (answer.filterIndex < 1) answer.filterIndex = request.filterIndex;
  return answer;
}

void RealDesktop::playSound(const std::string& path) {
  d->audio.playSound(path);
}

std::unique_ptr<MediaBackend> RealDesktop::createMediaBackend() {
  return d->audio.createMediaBackend();
}

std::unique_ptr<TimerBackend> RealDesktop::createTimer(std::function<void()> fire) {
  return std::make_unique<QtTimerBackend>(std::move(fire));
}

bool RealDesktop::openDocument(const std::string& path) {
  // A missing file gives false without asking the shell.
  if (!fileExists(path)) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(qs(resolvePath(path))));
}

bool RealDesktop::openAddress(const std::string& address) {
  return QDesktopServices::openUrl(QUrl(qs(address)));
}

bool RealDesktop::claimSingleInstance(const std::string& name) {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  // Some systems have no runtime folder; the temporary folder is used then.
  if (folder.isEmpty()) folder = QDir::tempPath();
  QDir().mkpath(folder);
  d->lock = std::make_unique<QLockFile>(folder + '/' + qs(name) + QStringLiteral(".lock"));
  return takeLock(*d->lock, 0);
}

std::pair<int, int> RealDesktop::screenSize() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // With no screen at all, as in a run without a display, a 1024×768 screen is assumed.
  if (!screen) return {1024, 768};
  return {screen->geometry().width(), screen->geometry().height()};
}

int RealDesktop::showMessageBox(const std::string& text, int style, const std::string& caption) {
  QMessageBox box;
  box.setWindowTitle(qs(caption));
  // The program's texts are never HTML: a text that looks like it is shown as it is, and nothing it
  // names is loaded.
  box.setTextFormat(Qt::PlainText);
  box.setText(qs(text));
  switch (mb::iconOf(style)) {
    case mb::Critical:
      box.setIcon(QMessageBox::Critical);
      break;
    case mb::Question:
      box.setIcon(QMessageBox::Question);
      break;
    case mb::Exclamation:
      box.setIcon(QMessageBox::Warning);
      break;
    case mb::Information:
      box.setIcon(QMessageBox::Information);
      break;
    default:
      box.setIcon(QMessageBox::NoIcon);
  }
  // Chinese labels for each button code; a code not listed is labelled "确定".
  static const std::pair<int, const char*> kTexts[] = {
      {mb::OK, "确定"},     {mb::Cancel, "取消"}, {mb::Abort, "中止"}, {mb::Retry, "重试"},
      {mb::Ignore, "忽略"}, {mb::Yes, "是(&Y)"},  {mb::No, "否(&N)"}};
  const std::vector<int> buttons = mb::buttonsOf(style);
  std::vector<std::pair<QAbstractButton*, int>> made;
  for (int code : buttons) {
    const char* label = "确定";
    for (const auto& [c, t] : kTexts)
      if (c == code) label = t;
    // Cancel and No reject, so they take the dialog's cancelling role; every other button accepts.
    const auto role =
        code == mb::Cancel || code == mb::No ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
    made.emplace_back(box.addButton(QString::fromUtf8(label), role), code);
  }
  // The first button of the style is the default one, taken by Enter.
  box.setDefaultButton(static_cast<QPushButton*>(made.front().first));
  execModal(box);
  for (const auto& [button, code] : made)
    if (box.clickedButton() == button) return code;
  // Closed with the close box or Escape: the cancelling answer, else the only one.
  for (int code : buttons)
    if (code == mb::Cancel || code == mb::No) return code;
  return buttons.front();
}

void RealDesktop::quit() {
  // Ends the event loop, which returns 0 from exec.
  QCoreApplication::exit(0);
}

}  // namespace platform

/*
 * Keeps the recently used files and the last folder for each kind of file in the program's
 * settings, and builds the menu that offers those files. The settings hold the only lasting state:
 * noting a file reads the list, changes it in memory and writes it back. The array's order is the
 * order of age, newest first, and both the trimming and the menu rely on it.
 */
#include "toolkit/recent_files.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

#include <algorithm>
#include <memory>
#include <utility>

#include "render/stand_ins.h"
#include "toolkit/error_report.h"
#include "toolkit/file_steps.h"

namespace toolkit {
namespace {

// Also the length of the menu, even where it mixes the files of several windows.
constexpr int kPerWindow = 10;

void Store(const std::vector<RecentFile>& files) {
  const auto settings = ProgramSettings();
  // The size is stored with the array, so entries left over from a longer list are not read back.
  settings->beginWriteArray(QStringLiteral("RecentFiles"), static_cast<int>(files.size()));
  for (std::size_t i = 0; i < files.size(); ++i) {
    settings->setArrayIndex(static_cast<int>(i));
    settings->setValue(QStringLiteral("window"), files[i].window);
    settings->setValue(QStringLiteral("path"), files[i].path);
  }
  settings->endArray();
}

// "&1 gain_table.bin (/home/me/stock)": the name to find it by, the folder to tell two apart.
// Control codes show as stand-ins; an ampersand is the name's own, not a mnemonic.
QString EntryText(int number, const QString& path) {
  const QFileInfo info(path);
  QString name = ShownText(info.fileName());
  QString folder = ShownPath(info.absolutePath());
  name.replace(QLatin1Char('&'), QStringLiteral("&&"));
  folder.replace(QLatin1Char('&'), QStringLiteral("&&"));
  // The tenth entry gets the mnemonic 0. Name and folder go in by one call, so a "%3" within a
  // file name is not taken for a placeholder.
  return QStringLiteral("&%1 %2 (%3)").arg(number % 10).arg(name, folder);
}

}  // namespace

std::unique_ptr<QSettings> ProgramSettings() {
  const QString name = QCoreApplication::applicationName();
  return std::make_unique<QSettings>(name, name);
}

std::vector<RecentFile> RecentFiles() {
  const auto settings = ProgramSettings();
  std::vector<RecentFile> files;
  const int count = settings->beginReadArray(QStringLiteral("RecentFiles"));
  for (int i = 0; i < count; ++i) {
    settings->setArrayIndex(i);
    RecentFile file{settings->value(QStringLiteral("window")).toString(),
                    settings->value(QStringLiteral("path")).toString()};
    // An entry lacking either part is skipped here, and so is gone after the next Store.
    if (!file.window.isEmpty() && !file.path.isEmpty()) files.push_back(std::move(file));
  }
  settings->endArray();
  return files;
}

void NoteRecentFile(const QString& window, const QString& path) {
  std::vector<RecentFile> files = RecentFiles();
  const QString absolute = QFileInfo(path).absoluteFilePath();
  // Only the same pair is replaced: a file held by two windows keeps an entry for each.
  std::erase_if(files, [&](const RecentFile& file) {
    return file.window == window && file.path == absolute;
  });
  files.insert(files.begin(), RecentFile{window, absolute});
  // Ten for each window; the oldest go.
  std::vector<RecentFile> kept;
  for (const RecentFile& file : files) {
    // Walking from the newest, an eleventh file of one window is dropped without costing another
    // window its entries.
    const auto same = std::count_if(kept.begin(), kept.end(), [&](const RecentFile& other) {
      return other.window == file.window;
    });
    if (same < kPerWindow) kept.push_back(file);
  }
  Store(kept);
}

QMenu* AddRecentMenu(QMenu* file, const QString& window,
                     std::function<void(const RecentFile&)> open) {
  auto* menu = new QMenu(QStringLiteral("Open &Recent"), file);
  menu->setObjectName(QStringLiteral("OpenRecent"));
  menu->menuAction()->setObjectName(QStringLiteral("OpenRecentMenu"));
  const auto fill = [menu, window, open = std::move(open)] {
    menu->clear();
    std::vector<RecentFile> shown;
    for (const RecentFile& recent : RecentFiles()) {
      if (!window.isEmpty() && recent.window != window) continue;
      // The main window's list names each file once, in the editor that had it last.
      if (std::any_of(shown.begin(), shown.end(),
                      [&](const RecentFile& other) { return other.path == recent.path; })) {
        continue;
      }
      shown.push_back(recent);
      // Counted after the filters, so skipped entries take no place.
      if (static_cast<int>(shown.size()) == kPerWindow) break;
    }
    int number = 0;
    for (const RecentFile& recent : shown) {
      QAction* action = menu->addAction(EntryText(++number, recent.path));
      action->setObjectName(QStringLiteral("RecentFile%1").arg(number));
      action->setToolTip(ShownPath(recent.path));
      QObject::connect(action, &QAction::triggered, menu,
                       Guarded([open, recent] { open(recent); }));
    }
    menu->setEnabled(!shown.empty());
  };
  // Tied to the parent menu, since a disabled submenu cannot be opened and so could not refresh
  // itself.
  QObject::connect(file, &QMenu::aboutToShow, menu, fill);
  fill();
  file->addMenu(menu);
  return menu;
}

QString LastFolder(const QString& what, const QString& fallback) {
  const QString folder = ProgramSettings()->value(QStringLiteral("LastFolder/") + what).toString();
  // A remembered folder that no longer exists gives the fallback too.
  return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : fallback;
}

void RememberFolder(const QString& what, const QString& path_in_it) {
  // The last part of the path is dropped: "/a/b/c.bin" stores "/a/b".
  ProgramSettings()->setValue(QStringLiteral("LastFolder/") + what,
                              QFileInfo(path_in_it).absolutePath());
}

}  // namespace toolkit

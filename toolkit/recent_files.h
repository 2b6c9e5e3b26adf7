#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QMenu;
class QSettings;

namespace toolkit {

// The platform's settings store, under the program's name: recent files, the folders last
// used and the windows' layout preferences.
std::unique_ptr<QSettings> ProgramSettings();

// A file the user read or saved lately, with the window (its object name) that held it.
struct RecentFile {
  QString window;
  QString path;
};

// The files read or saved lately, newest first: at most ten for each window. They are kept in
// the platform's settings store, beside the windows' layout preferences.
std::vector<RecentFile> RecentFiles();
// Puts `path` first among the recent files of `window`.
void NoteRecentFile(const QString& window, const QString& path);

// File > Open Recent: a menu of the ten newest files (of `window` only, where it is given),
// made anew each time `file` opens, disabled while there is none. `open` is called with the
// file chosen.
QMenu* AddRecentMenu(QMenu* file, const QString& window,
                     std::function<void(const RecentFile&)> open);

// The folder a kind of file (such as "patches") was last opened from or saved to, for the file
// dialog to start in; `fallback` before any.
QString LastFolder(const QString& what, const QString& fallback);
void RememberFolder(const QString& what, const QString& path_in_it);

}  // namespace toolkit

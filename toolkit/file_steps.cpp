/*
 * Turns the paths and names that windows hold as QString into what the file layer takes, and runs
 * reads and saves through it. Reads and saves pass the path through FsPath first, so a name that
 * cannot be used throws before the session or document file is called. Saves also carry
 * AskingOptions, whose callback puts the question to the user while the save is under way. Except
 * in SaveTextAsking, errors pass to the caller, who has to report them.
 */
#include "toolkit/file_steps.h"

#include <QDir>

#include "formats/read_file.h"
#include "seemio/codes.h"
#include "toolkit/dialogs.h"
#include "toolkit/error_report.h"
#include "toolkit/error_report_text.h"

namespace toolkit {

std::filesystem::path FsPath(const QString& path, const char* verb) {
  if (path.isEmpty()) {
    throw seemio::FileError(std::string("Could not ") + verb + ": the file name is empty");
  }
  const QByteArray utf8 = path.toUtf8();
  const std::optional<std::filesystem::path> fs_path = seemio::PathFromUtf8(
      std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  // toUtf8 puts a substitute in place of a lone surrogate, so the text converted back differs from
  // `path` and the name is refused.
  if (!fs_path || QString::fromUtf8(utf8) != path) {
    throw seemio::UnwritableName(verb, ShownPath(path).toStdString());
  }
  return *fs_path;
}

QString ShownPath(const std::filesystem::path& path) {
  return QString::fromStdString(seemio::ShownPath(path));
}

QString ShownPath(const QString& path) {
  const QByteArray utf8 = QDir::toNativeSeparators(path).toUtf8();
  return QString::fromStdString(
      seemio::ShownText(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))));
}

QString FromUtf8(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString Listed(QStringList names) {
  // No names give an empty text and a single name is given as it is; takeLast below needs a list
  // that is not empty.
  if (names.size() < 2) return names.join(QString());
  const QString last = names.takeLast();
  return names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString HandsetName(const formats::Format& format, std::size_t which) {
  return FromUtf8(format.FileNames().at(which));
}

QStringList KindFilters(const formats::Format& format) {
  QStringList names;
  for (std::size_t which = 0; which < format.FileNames().size(); ++which) {
    names << HandsetName(format, which);
  }
  return FileFilters(FromUtf8(format.Title()), names);
}

QStringList KindFilters(const formats::Format& format, std::size_t which) {
  return FileFilters(FromUtf8(format.Title()), {HandsetName(format, which)});
}

std::vector<std::uint8_t> ReadFileOf(const formats::Format& format, seemio::FileSession& session,
                                     const QString& path) {
  return formats::ReadFile(format, session, FsPath(path, "read"));
}

namespace {

seemio::FileSession::SaveOptions AskingOptions(const QString& path) {
  seemio::FileSession::SaveOptions options = formats::WithLeftTemporariesRemoved({});
  // The callback keeps its own copy of `path`, as it is called after this function has returned.
  // Any question other than kChangedOnDisk gets the "already exists" wording, so a new kind of
  // question needs its own case here.
  options.confirm = [path](seemio::SaveQuestion question) {
    const QString shown = ShownPath(path);
    const QString text =
        question == seemio::SaveQuestion::kChangedOnDisk
            ? QStringLiteral("%1 changed on disk since it was read. Replace it anyway?").arg(shown)
            : QStringLiteral("%1 already exists. Replace it?").arg(shown);
    return AskToProceed(QString::fromUtf8(kApplicationTitle), text, QStringLiteral("Replace"));
  };
  return options;
}

}  // namespace

bool SaveAsking(seemio::FileSession& session, const QString& path,
                std::span<const std::uint8_t> bytes) {
  return session.Save(FsPath(path, "save"), bytes, AskingOptions(path));
}

bool SaveTextAsking(const QString& path, std::string_view text) {
  seemio::FileSession session;
  // Stays false when the save throws. TryFileOperation's own result is not used, because it is
  // true even when the user chose to keep the file.
  bool saved = false;
  TryFileOperation([&] {
    saved = SaveAsking(session, path,
                       std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  });
  return saved;
}

bool SaveAsking(formats::DocumentFile& file, const QString& path) {
  return file.Save(FsPath(path, "save"), AskingOptions(path));
}

bool SaveAsking(formats::DocumentFile& file, const QString& path,
                std::span<const std::uint8_t> bytes) {
  return file.SaveBytes(FsPath(path, "save"), bytes, AskingOptions(path));
}

}  // namespace toolkit

#pragma once

#include <QString>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

#include "formats/document_file.h"
#include "formats/format.h"
#include "seemio/file_session.h"

namespace toolkit {

// The path a window's text names. A name whose text does not come back from the system's
// encoding (a lone surrogate, a zero character that would end it early) would open or
// replace some other file: refused, before anything is opened, in words that name `verb`
// ("save": "Could not save NAME: the name cannot be written in the system's file name
// encoding").
std::filesystem::path FsPath(const QString& path, const char* verb);
// The path as a window shows it, with the system's separators.
QString ShownPath(const std::filesystem::path& path);
QString ShownPath(const QString& path);

// A text of the formats, which speak UTF-8, as a window shows it.
QString FromUtf8(std::string_view utf8);
// Names as a sentence lists them: "A", "A and B", "A, B and C".
QString Listed(QStringList names);

// The kind's file name on the handset (the first of them, or the one given), as the file
// dialogs propose it: "0032_0001.seem".
QString HandsetName(const formats::Format& format, std::size_t which = 0);

// The filters of the file dialogs for a kind's files: its title with its file names
// ("Gain table (gain_table.bin)"), then all files; for one of its names only where `which`
// is given ("Outer display text (0062_0001.seem)").
QStringList KindFilters(const formats::Format& format);
QStringList KindFilters(const formats::Format& format, std::size_t which);

// Reads a file of `format` into the session, with the kind's limit and refusals: "Could not
// read PATH: it is 4 bytes, too short to hold the 10-byte header".
std::vector<std::uint8_t> ReadFileOf(const formats::Format& format, seemio::FileSession& session,
                                     const QString& path);

// Saves through the session, asking first where the save would replace a file that changed
// on disk since it was read or saved ("FILE changed on disk since it was read. Replace it
// anyway?"), or an existing file other than the session's ("FILE already exists. Replace
// it?"). False when the user keeps the file; throws seemio::FileError when the save fails.
bool SaveAsking(seemio::FileSession& session, const QString& path,
                std::span<const std::uint8_t> bytes);
// The same for what a document holds, saved as the file it came from; or for other `bytes`,
// through the document's file session.
bool SaveAsking(formats::DocumentFile& file, const QString& path);
bool SaveAsking(formats::DocumentFile& file, const QString& path,
                std::span<const std::uint8_t> bytes);
// Saves a text as a file of its own (a text form, a patch, a patch set), asking as SaveAsking
// does; a failure is reported as every file step's is. True only when the file was written.
bool SaveTextAsking(const QString& path, std::string_view text);

}  // namespace toolkit

#include "cli/cli_common.h"

#include <cstdio>

#include "seemio/file_access.h"

namespace cli {

std::string CodesToUtf8(std::string_view codes) {
  return QString::fromLatin1(codes.data(), static_cast<qsizetype>(codes.size()))
      .toUtf8()
      .toStdString();
}

std::string Utf8ToCodes(std::string_view utf8, const std::string& what) {
  const QByteArray bytes(utf8.data(), static_cast<qsizetype>(utf8.size()));
  const QString text = QString::fromUtf8(bytes);
  if (text.toUtf8() != bytes) throw ContentError(what + " is not valid UTF-8 text");
  std::string codes;
  for (const QChar c : text) {
    if (c.unicode() == 0 || c.unicode() > 0xFF) {
      throw ContentError(what + " holds the character '" + QString(c).toStdString() +
                         "', which has no 8-bit code");
    }
    codes.push_back(static_cast<char>(c.unicode()));
  }
  return codes;
}

QString ToPath(const std::string& argument) { return QString::fromLocal8Bit(argument); }

void RequireAtMost(const std::string& codes, std::size_t limit, const std::string& what) {
  if (codes.size() > limit) {
    throw ContentError(what + " has " + std::to_string(codes.size()) +
                       " characters; it holds at most " + std::to_string(limit));
  }
}

void AddJsonFlag(CLI::App& command, CommonOptions& options) {
  command.add_flag("--json", options.json, "Print one JSON object instead of text");
}

void AddOutOption(CLI::App& command, CommonOptions& options, bool required) {
  CLI::Option* out = command.add_option("-o,--output", options.out,
                                        "Write the result to this file (it may be the input file)");
  if (required) out->required();
}

void Save(const std::string& path, std::span<const std::uint8_t> bytes) {
  seemio::WriteRecord(ToPath(path), bytes);
}

void PrintLine(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace cli

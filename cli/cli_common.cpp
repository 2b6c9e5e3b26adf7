#include "cli/cli_common.h"

#include <QByteArray>
#include <QFile>

#include <cstdio>

#include "seemio/codes.h"
#include "seemio/file_access.h"

namespace cli {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Bytes of an argument that is not UTF-8, shown so the terminal shows them: \xE9.
std::string EscapedBytes(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    } else {
      shown += c;
    }
  }
  return shown;
}

bool IsDecimal(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::string CodesToUtf8(std::string_view codes) { return seemio::CodesToUtf8(codes); }

std::string ShownText(std::string_view codes) {
  std::string shown;
  for (const char c : codes) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
      shown += escaped;
    } else {
      shown += seemio::CodesToUtf8(std::string_view(&c, 1));
    }
  }
  return shown;
}

std::string Utf8ToCodes(std::string_view utf8, const std::string& what) {
  if (utf8.starts_with(kByteOrderMark)) utf8.remove_prefix(kByteOrderMark.size());
  std::string text(utf8);
  if (seemio::IsUtf8(text)) {
    text = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))
               .normalized(QString::NormalizationForm_C)
               .toStdString();
  }
  try {
    return seemio::Utf8ToCodes(text, what);
  } catch (const seemio::CodesError& error) {
    throw ContentError(error.what());
  }
}

CLI::Validator PathCheck(const std::string& role) {
  return CLI::Validator(
      [role](std::string& text) -> std::string {
        if (text.empty()) return "the " + role + " path is empty";
        const QByteArray bytes = QByteArray::fromStdString(text);
        if (QFile::encodeName(QFile::decodeName(bytes)) != bytes) {
          return "the path \"" + EscapedBytes(text) +
                 "\" is not valid UTF-8; taken as a name it would stand for another file";
        }
        return {};
      },
      "", "");
}

QString ToPath(const std::string& argument) {
  return QFile::decodeName(QByteArray::fromStdString(argument));
}

void RequireAtMost(const std::string& codes, std::size_t limit, const std::string& what) {
  if (codes.size() > limit) {
    throw ContentError(what + " has " + std::to_string(codes.size()) +
                       " characters; it holds at most " + std::to_string(limit));
  }
}

void RequireInFile(const std::string& file, std::size_t offset, std::size_t length) {
  if (offset < length) return;
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%zX", offset);
  throw ContentError(file + ": cannot change byte " + std::to_string(offset) + " (" + hex +
                     "): it lies beyond the end of this " + std::to_string(length) +
                     "-byte file; nothing was written");
}

CLI::Validator AssignmentCheck(const std::string& form, int low, int high,
                               std::function<std::string(const std::string&)> value_check) {
  const std::string key = form.substr(0, form.find('='));
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        const std::size_t equals = text.find('=');
        const std::string number = text.substr(0, equals);
        if (equals == std::string::npos || !IsDecimal(number) || number.size() > 9 ||
            std::stoi(number) < low || std::stoi(number) > high) {
          const std::string range =
              high >= kNoLimit ? " a number"
                               : " from " + std::to_string(low) + " to " + std::to_string(high);
          return "takes " + form + " with " + key + range + ", not \"" + text + "\"";
        }
        return value_check ? value_check(text.substr(equals + 1)) : std::string();
      },
      form, "");
}

std::pair<int, std::string> SplitAssignment(const std::string& text) {
  const std::size_t equals = text.find('=');
  return {std::stoi(text.substr(0, equals)), text.substr(equals + 1)};
}

void AddJsonFlag(CLI::App& command, CommonOptions& options) {
  command.add_flag("--json", options.json, "Print one JSON object instead of text");
}

CLI::Option* AddOutOption(CLI::App& command, CommonOptions& options, bool required) {
  options.out_option = command
                           .add_option("-o,--output", options.out,
                                       "Write the result to this file (it may be the input file)")
                           ->check(PathCheck("output"));
  if (required) options.out_option->required();
  return options.out_option;
}

void AddForceFlag(CLI::App& command, CommonOptions& options) {
  command
      .add_flag("--force", options.force,
                "Save over the file read even when another program changed it since")
      ->needs(options.out_option);
}

CLI::Option* AddFileArgument(CLI::App& command, std::string& file, const std::string& help) {
  return command.add_option("FILE", file, help)->check(PathCheck("input"));
}

void Save(const std::string& path, std::span<const std::uint8_t> bytes) {
  seemio::WriteRecord(ToPath(path), bytes);
}

void Save(const CommonOptions& options, const ReadSource& source,
          std::span<const std::uint8_t> bytes) {
  if (!options.force &&
      seemio::ChangedOnDisk(ToPath(options.out), ToPath(source.path), source.bytes)) {
    throw ContentError(options.out +
                       " changed on disk since it was read; nothing was written (--force "
                       "replaces it anyway)");
  }
  Save(options.out, bytes);
}

void PrintLine(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
}

}  // namespace cli

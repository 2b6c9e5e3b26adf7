/*
 * Starts a program with CreateProcessW, which takes one command line rather than a list of words.
 * Each argument therefore goes from UTF-8 to UTF-16 and is then quoted, so that the child splits
 * the line back into the same words. Output comes back through two inheritable pipes, read side by
 * side until the child's write ends close, and only then is the exit code fetched.
 */
#include "tests/cli/run_program.h"

#include <windows.h>

#include <cstdint>
#include <stdexcept>
#include <thread>

namespace testing_support {
namespace {

// UTF-8 as UTF-16, where the three bytes UTF-8 would give a lone surrogate stand for it, so a
// test can hand a program a name that only Windows can hold.
std::wstring Wide(const std::string& utf8) {
  std::wstring text;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto byte = [&](std::size_t k) {
      // The mask undoes the sign extension of char, and at() throws std::out_of_range when a
      // sequence is cut off at the end of the text.
      return static_cast<std::uint32_t>(utf8.at(i + k) & 0xFF);
    };
    const std::uint32_t lead = byte(0);
    std::uint32_t c = 0;
    std::size_t length = 1;
    if (lead < 0x80) {
      c = lead;
    } else if (lead >= 0xF0) {
      c = (lead & 0x07) << 18 | (byte(1) & 0x3F) << 12 | (byte(2) & 0x3F) << 6 | (byte(3) & 0x3F);
      length = 4;
    } else if (lead >= 0xE0) {
      // Surrogates pass through unrefused: ED A0 80 gives 0xD000 | 0x800 | 0 = 0xD800.
      c = (lead & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
      length = 3;
    } else if (lead >= 0xC0) {
      c = (lead & 0x1F) << 6 | (byte(1) & 0x3F);
      length = 2;
    } else {
      throw std::invalid_argument("not UTF-8: " + utf8);
    }
    i += length;
    // Beyond 16 bits a pair is needed: U+1F600 leaves 0xF600, whose upper bits 0x3D give D83D and
    // lower bits 0x200 give DE00.
    if (c >= 0x10000) {
      text += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
      text += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      text += static_cast<wchar_t>(c);
    }
  }
  return text;
}

// One word of a command line as CommandLineToArgvW and the C runtime read it back: quoted when
// it holds a space or a quote, with the backslashes before a quote doubled.
std::wstring Quoted(const std::wstring& word) {
  // An empty word must be quoted too, or it would vanish from the line.
  if (!word.empty() && word.find_first_of(L" \t\"") == std::wstring::npos) return word;
  std::wstring text = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : word) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are special only before a quote: one backslash and a quote become three
    // backslashes and a quote, while a\b keeps its single one.
    text.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    text += c;
  }
  // Trailing backslashes are doubled, or the last would escape the closing quote.
  text.append(backslashes * 2, L'\\');
  return text + L"\"";
}

std::string ReadAll(HANDLE pipe) {
  std::string text;
  char buffer[4096];
  DWORD n = 0;
  while (::ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0) text.append(buffer, n);
  return text;
}

// Owns both ends of a pipe. Only the write end stays inheritable; the child has no use for the
// read end.
struct Pipe {
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  Pipe() {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    if (!::CreatePipe(&read, &write, &inherited, 0)) throw std::runtime_error("cannot make a pipe");
    ::SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  }
  ~Pipe() {
    if (read) ::CloseHandle(read);
    if (write) ::CloseHandle(write);
  }
  void CloseWrite() {
    ::CloseHandle(write);
    // Null tells the destructor that this end is already closed.
    write = nullptr;
  }
};

}  // namespace

ProgramResult RunProgram(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments) {
  std::wstring line = Quoted(program.native());
  for (const std::string& argument : arguments) line += L" " + Quoted(Wide(argument));
  Pipe out;
  Pipe err;
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  const HANDLE nothing = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       &inherited, OPEN_EXISTING, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nothing;
  startup.hStdOutput = out.write;
  startup.hStdError = err.write;
  PROCESS_INFORMATION process{};
  // The command line is passed as a writable buffer because CreateProcessW may modify it, and
  // handle inheritance must be on for the child to receive the three standard handles.
  const BOOL started = ::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process);
  ::CloseHandle(nothing);
  // While the parent held a write end, ReadAll would wait forever for the end of the stream.
  out.CloseWrite();
  err.CloseWrite();
  if (!started) throw std::runtime_error("cannot start " + program.string());
  ProgramResult result;
  std::thread error_reader([&] { result.err = ReadAll(err.read); });
  result.out = ReadAll(out.read);
  error_reader.join();
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  if (::GetExitCodeProcess(process.hProcess, &code)) result.exit_code = static_cast<int>(code);
  ::CloseHandle(process.hProcess);
  ::CloseHandle(process.hThread);
  return result;
}

}  // namespace testing_support

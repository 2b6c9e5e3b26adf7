#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/cli_common.h"
#include "cli/commands.h"
#include "cli/program_io.h"
#include "formats/kinds.h"
#include "seemio/codes.h"
#include "seemio/file_session.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "seemtool: %s\n", message.c_str());
  return code;
}

int Run(int argc, char** argv) {
  CLI::App app{
      "Read and change the configuration files of the handset, as the Ferrowyn editor does.\n"
      "Every byte a command does not understand is written back exactly as it was read.",
      "seemtool"};
  app.require_subcommand(1, 1);
  // -v as the editor takes it, and -V.
  app.set_version_flag("-V,-v,--version", "seemtool " FERROWYN_VERSION);
  app.footer(
      "Exit codes: 0 success, 1 a file or content error, 2 a usage error; diff gives 3 when\n"
      "the files differ, check 4 when it has only warnings. A path that is not valid UTF-8 is\n"
      "a usage error: it is refused before any file is opened.\n"
      "Run 'seemtool COMMAND --help' for a command's options and examples.");
  int exit_code = 0;
  const std::string_view first = argc > 1 ? std::string_view(argv[1]) : std::string_view();
  // A description of a kind that was left out is named by every run that reads them but the
  // one that lists them; the other kinds work as ever.
  if (first != "kinds") {
    formats::OnLeftOutKind([](const formats::LeftOutKind& left) {
      std::fprintf(stderr, "seemtool: warning: %s; the description was left out\n",
                   seemio::ShownText(left.reason).c_str());
    });
  }
  cli::AddCommands(app, exit_code, first);

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& success) {
    return app.exit(success);  // --help, --version
  } catch (const CLI::ParseError& error) {
    return Fail(2, std::string(error.what()) + " (see seemtool --help)");
  } catch (const cli::UsageError& error) {
    return Fail(2, error.what());
  } catch (const seemio::FileError& error) {
    return Fail(1, error.what());
  } catch (const cli::ContentError& error) {
    return Fail(1, error.what());
  } catch (const std::exception& error) {
    return Fail(1, error.what());
  }
  return exit_code;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // A command lives for milliseconds. The buffers of a large file are kept for reuse instead
  // of being mapped, given back and faulted in again, which costs more than the work on them.
  mallopt(M_MMAP_THRESHOLD, 16 << 20);
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
  mallopt(M_TOP_PAD, 4 << 20);
#endif
  cli::PrepareStandardStreams();
  const std::vector<std::string> arguments = cli::Arguments(argc, argv);
  std::vector<char*> words;
  for (const std::string& argument : arguments)
    words.push_back(const_cast<char*>(argument.c_str()));
  const int code = Run(static_cast<int>(words.size()), words.data());
  // What was printed is only complete once it has reached its file: a full disk or a closed
  // pipe shows here, and a command that could not say what it was asked must not succeed.
  // Whatever the command found (files that differ, warnings), it could not say so: that is
  // a failure of its own.
  errno = 0;
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    const int error = errno;
    std::string message = "could not write to standard output";
    if (error != 0) message += std::string(": ") + std::strerror(error);
    for (const std::string& saved : cli::SavedOutputs()) message += "; " + saved + " was saved";
    Fail(1, message);
    return code == 2 ? 2 : 1;
  }
  return code;
}

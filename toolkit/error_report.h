#pragma once

#include <QString>

#include <exception>
#include <type_traits>
#include <utility>

namespace toolkit {

// The application error report: a box under the application title with an error icon and
// the error's text, a full stop added by the rule of the report.
void ShowErrorReport(const QString& message);

// Reports the exception in flight; call only from a catch block.
void ReportCurrentException();

// Runs a handler so that no error escapes into Qt's event loop: an error is reported and the
// handler's remaining steps are skipped. Every control and menu handler is connected through
// this.
template <class Handler>
void RunGuarded(Handler&& handler) noexcept {
  try {
    std::forward<Handler>(handler)();
  } catch (...) {
    ReportCurrentException();
  }
}

// Wraps a handler for connect(): the signal's arguments are passed on to a handler that
// takes them, and dropped for one that takes none.
template <class Handler>
auto Guarded(Handler handler) {
  return [handler = std::move(handler)](auto&&... args) {
    RunGuarded([&] {
      if constexpr (std::is_invocable_v<const Handler&, decltype(args)...>) {
        handler(std::forward<decltype(args)>(args)...);
      } else {
        handler();
      }
    });
  };
}

// Runs a file operation; a failure is reported with its file and reason and gives false.
// Anything the operation changed before it threw stays changed, so operations change their
// state only after the file work succeeded.
template <class Operation>
bool TryFileOperation(Operation&& operation) {
  try {
    std::forward<Operation>(operation)();
    return true;
  } catch (...) {
    ReportCurrentException();
    return false;
  }
}

}  // namespace toolkit

#pragma once

#include <QString>
#include <QTest>

#include <chrono>
#include <vector>

#include "tests/faults/fault_windows.h"

namespace faults {

// Ends the test function when a check in a helper failed.
#define FAULTS_RETURN_IF_FAILED()           \
  do {                                      \
    if (QTest::currentTestFailed()) return; \
  } while (false)

// The error messages shown so far (the category window's instructions are not among them).
std::vector<testing_support::ScriptedDialogs::Asked> ErrorMessages(Session& s);

// Exactly one error message, under the application title, naming `path` and giving a reason.
void VerifyReported(Session& s, const QString& path);

// A HangGuard's limit: far beyond any read or save of these small files, even under the
// sanitizers, and still short enough to end a hung CI run.
inline constexpr std::chrono::seconds kHangLimit{60};

}  // namespace faults

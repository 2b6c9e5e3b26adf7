#pragma once

#include <string>

#include "seemio/file_session.h"

namespace testing_support {

// The text of the FileError that `operation` throws, or "" when it throws none.
template <class Operation>
std::string ErrorOf(Operation&& operation) {
  try {
    operation();
  } catch (const seemio::FileError& error) {
    return error.what();
  }
  return {};
}

}  // namespace testing_support

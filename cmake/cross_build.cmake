# What a cross build takes from the build machine, and how its tests reach the build folder.

# CLI11 is header-only; its folder is linked alone into the build folder, since the build
# machine's whole include folder would shadow the target's C library.
if(NOT TARGET CLI11::CLI11)
  find_path(FERROWYN_CLI11_HEADERS CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
            NO_DEFAULT_PATH REQUIRED)
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/cli11)
  file(CREATE_LINK ${FERROWYN_CLI11_HEADERS}/CLI ${CMAKE_BINARY_DIR}/cli11/CLI SYMBOLIC)
  add_library(CLI11::CLI11 INTERFACE IMPORTED)
  set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES
                                                ${CMAKE_BINARY_DIR}/cli11)
endif()

# A Windows program run under wine reaches the build machine's files through wine's Z: drive;
# a path handed to a test is written that way.
if(WIN32 AND CMAKE_CROSSCOMPILING_EMULATOR)
  set(FERROWYN_TEST_PATH_PREFIX "Z:")
endif()

# What a cross build takes from the build machine, and how its tests reach the build folder.

# Header-only libraries come from the build machine, each folder linked alone into the build
# folder, since the build machine's whole include folder would shadow the target's C library.
# Each is announced as a package of that name, so that find_package in the folders finds it.
function(ferrowyn_cross_header_package package target header)
  find_path(headers_${package} ${header} PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH
            NO_DEFAULT_PATH REQUIRED)
  string(REGEX MATCH "^[^/]+" top ${header})
  set(root ${CMAKE_BINARY_DIR}/cross-packages/${package})
  file(MAKE_DIRECTORY ${root}/include)
  file(CREATE_LINK ${headers_${package}}/${top} ${root}/include/${top} SYMBOLIC)
  file(WRITE ${root}/${package}Config.cmake "
if(NOT TARGET ${target})
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${root}/include)
endif()
")
  # The build machine's own version file says which version these headers are.
  foreach(folder /usr/share/cmake /usr/lib/cmake)
    if(EXISTS ${folder}/${package}/${package}ConfigVersion.cmake)
      file(COPY ${folder}/${package}/${package}ConfigVersion.cmake DESTINATION ${root})
      break()
    endif()
  endforeach()
  set(${package}_DIR ${root} CACHE PATH "" FORCE)
endfunction()

ferrowyn_cross_header_package(CLI11 CLI11::CLI11 CLI/CLI.hpp)
ferrowyn_cross_header_package(RapidJSON RapidJSON::RapidJSON rapidjson/reader.h)
ferrowyn_cross_header_package(tomlplusplus tomlplusplus::tomlplusplus toml++/toml.h)

# A Windows program run under wine reaches the build machine's files through wine's Z: drive;
# a path handed to a test is written that way.
if(WIN32 AND CMAKE_CROSSCOMPILING_EMULATOR)
  set(FERROWYN_TEST_PATH_PREFIX "Z:")
endif()

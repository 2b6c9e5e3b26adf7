# The hardening flags Debian's policy gives every package, taken from dpkg-buildflags itself so
# that they follow the distribution: stack protector, _FORTIFY_SOURCE, format checks, RELRO
# and BIND_NOW, and position-independent executables. The build type still chooses -O and -g.
include(CheckCXXCompilerFlag)
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
  message(STATUS "dpkg-buildflags not found: building without Debian's hardening flags")
  return()
endif()

# hardening=+all adds BIND_NOW, which Debian leaves to each package; reproducible=-all keeps the
# source paths in the debug information absolute, so a debugger finds the files of this tree.
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-all"
            ${DPKG_BUILDFLAGS} --get ${kind}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  foreach(flag IN LISTS flags)
    if(flag MATCHES "^-(g|O)")
      continue()
    elseif(flag MATCHES "^-D_FORTIFY_SOURCE")
      # AddressSanitizer checks the same calls itself and misses faults behind the fortified
      # ones; without optimisation glibc warns that fortifying does nothing.
      if(NOT FERROWYN_SANITIZE)
        add_compile_options($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:${flag}>)
      endif()
    elseif(kind STREQUAL "LDFLAGS")
      add_link_options(${flag})
    else()
      add_compile_options(${flag})
    endif()
  endforeach()
endforeach()

# Stack clash and control-flow protection: newer dpkg-buildflags give them on the architectures
# that have them (hardening features stackclash and branch), older ones such as Debian 12's do
# not, and hardening-check asks for both.
get_directory_property(given COMPILE_OPTIONS)
foreach(flag -fstack-clash-protection -fcf-protection)
  string(MAKE_C_IDENTIFIER "FERROWYN_HAS${flag}" supported)
  check_cxx_compiler_flag(${flag} ${supported})
  if(${supported} AND NOT flag IN_LIST given)
    add_compile_options(${flag})
  endif()
endforeach()

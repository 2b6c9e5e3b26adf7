# Run by CPack on the staged files before it packs them: drops the .comment section (the
# compiler's version strings) from the programs, as Debian's own packaging does when it strips.
find_program(objcopy NAMES objcopy REQUIRED)
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND ${objcopy} --remove-section=.comment ${program} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

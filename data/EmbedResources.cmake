# tessary_embed_resources(<target> [RESOURCE <type> <id> <file>]...)
# After every link the resource tool appends the content archive as
# "MEDIADATA" 455 (and each further resource given) to the target's
# executable; the archive is a link dependency, so new content relinks.
# `cmake --install` copies the executable, strips it, and only then carries
# the resources over (strip drops the appended table).
set(TESSARY_CONTENT_ARCHIVE ${CMAKE_BINARY_DIR}/data/Data.rar)

function(tessary_embed_resources target)
  cmake_parse_arguments(ARG "" "" "RESOURCE" ${ARGN})
  set(restool $<TARGET_FILE:restool>)
  set(executable $<TARGET_FILE:${target}>)
  set(commands COMMAND ${restool} set ${executable} MEDIADATA 455 ${TESSARY_CONTENT_ARCHIVE})
  while(ARG_RESOURCE)
    list(POP_FRONT ARG_RESOURCE type id file)
    list(APPEND commands COMMAND ${restool} set ${executable} ${type} ${id} ${file})
  endwhile()
  add_dependencies(${target} tessary_content restool)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${TESSARY_CONTENT_ARCHIVE})
  add_custom_command(TARGET ${target} POST_BUILD ${commands} VERBATIM)
  install(CODE "
    set(installed \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/$<TARGET_FILE_NAME:${target}>\")
    message(STATUS \"Installing: \${installed}\")
    file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
    file(COPY_FILE \"${executable}\" \"\${installed}\")
    execute_process(COMMAND \"${CMAKE_STRIP}\" \"\${installed}\" COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND \"${restool}\" copy \"${executable}\" \"\${installed}\" COMMAND_ERROR_IS_FATAL ANY)
  ")
endfunction()

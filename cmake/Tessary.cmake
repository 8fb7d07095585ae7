# Build helpers shared by every folder.

function(tessary_find_dependencies)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET GLOBAL sdl2)
  pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET GLOBAL gtk+-3.0)
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET GLOBAL x11)
  pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET GLOBAL tinyxml)
  pkg_check_modules(LIBARCHIVE REQUIRED IMPORTED_TARGET GLOBAL libarchive)
  pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET GLOBAL sndfile)
  pkg_check_modules(STB REQUIRED IMPORTED_TARGET GLOBAL stb)
  pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET GLOBAL zlib)
  pkg_check_modules(CRYPT REQUIRED IMPORTED_TARGET GLOBAL libcrypt)
  pkg_check_modules(GL REQUIRED IMPORTED_TARGET GLOBAL gl)
  pkg_check_modules(EGL REQUIRED IMPORTED_TARGET GLOBAL egl)
  find_package(Threads REQUIRED)
endfunction()

# Flags every target of ours gets.
function(tessary_apply_flags target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(TESSARY_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

if(TESSARY_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -g)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TESSARY_FUZZ)
  # Coverage for the fuzz targets reaches into every library they call.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# tessary_library(<name> [SHARED] [EXCLUDE <regex>] [DEPS <targets...>])
# A static library of every .cpp in the calling folder except Main.cpp and
# those matching EXCLUDE.
function(tessary_library name)
  cmake_parse_arguments(ARG "SHARED" "EXCLUDE" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/Main\\.cpp$")
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${ARG_EXCLUDE}")
  endif()
  if(NOT sources)
    # A folder whose sources have not landed yet.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  elseif(ARG_SHARED)
    add_library(${name} SHARED ${sources})
  else()
    add_library(${name} STATIC ${sources})
  endif()
  tessary_apply_flags(${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# tessary_program(<name> <sources...> DEPS <targets...>)
function(tessary_program name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  tessary_apply_flags(${name})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
endfunction()

# tessary_export_tool(<name> <sources...> DEPS <targets...>)
# A program the export starts once per export: the C++ runtime is linked in,
# so that a start does not load and relocate it (a few milliseconds each).
function(tessary_export_tool name)
  tessary_program(${name} ${ARGN})
  if(NOT TESSARY_SANITIZE)
    target_link_options(${name} PRIVATE -static-libstdc++ -static-libgcc)
  endif()
endfunction()

# tessary_export_tools_beside(<target>)
# The archiver and the resource tool next to the target's executable, where
# the screensaver export looks for them; copied again whenever they change.
function(tessary_export_tools_beside target)
  add_dependencies(${target} archiver restool)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:archiver> $<TARGET_FILE:restool>)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:archiver> $<TARGET_FILE:restool>
            $<TARGET_FILE_DIR:${target}>
    VERBATIM)
endfunction()

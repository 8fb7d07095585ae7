# Compiles every effect source (*.fx) under FOLDER with the effect compiler FXC,
# writing each ".fxo" beside its source, or under OUTPUT laid out alike when
# given. The first effect that does not compile stops with the compiler's
# messages. Usage: cmake -DFXC=<fxc> -DFOLDER=<folder> [-DOUTPUT=<folder>] -P CompileEffects.cmake
if(NOT FXC OR NOT FOLDER)
  message(FATAL_ERROR "CompileEffects.cmake needs FXC and FOLDER")
endif()
if(NOT OUTPUT)
  set(OUTPUT ${FOLDER})
endif()
file(GLOB_RECURSE sources ${FOLDER}/*.fx)
foreach(source IN LISTS sources)
  file(RELATIVE_PATH relative ${FOLDER} ${source})
  string(REGEX REPLACE "\\.fx$" ".fxo" compiled ${OUTPUT}/${relative})
  get_filename_component(compiled_folder ${compiled} DIRECTORY)
  file(MAKE_DIRECTORY ${compiled_folder})
  # The compiler checks the GLSL on an offscreen context: no display needed.
  # In a sanitizer build the GL driver's own leaks at exit (reported from an
  # unloaded module, so no suppression can name them) must not fail the
  # content build; the compiler's tests check its leaks.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0
                          ${FXC} ${source} ${compiled}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Effect ${relative} does not compile:\n${out}${errors}")
  endif()
endforeach()

# Delay-loading for a MinGW-w64 program: sumora_delay_load(TARGET DLL...)
# links TARGET against a delay-import library for each named DLL in place of
# the ordinary import library, so that the loader does not resolve the DLL at
# start; its first call loads it through LoadLibrary, which by then searches
# only the system folder (ui/WindowsStart.cpp). Windows' loader searches the
# program's own folder first for what a program imports directly, and GNU ld
# for PE cannot set the load configuration's DependentLoadFlags that would
# change that.
#
# Each delay-import library is made at configure time by dlltool from the
# names of the functions the MinGW-w64 import library exports, and sits in a
# folder searched before the compiler's own: the -l options Qt's link
# interface and the compiler driver give (-luxtheme, -luser32, ...) find it
# there. The MinGW-w64 run-time supplies the helper (__delayLoadHelper2).
function(sumora_delay_load target)
  find_program(SUMORA_DLLTOOL NAMES x86_64-w64-mingw32-dlltool dlltool REQUIRED)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/delay-import)
  set(made ${dir}/made)  # each configure makes them anew here
  file(MAKE_DIRECTORY ${made})
  foreach(dll IN LISTS ARGN)
    find_library(import_${dll} NAMES lib${dll}.a REQUIRED NO_CACHE)
    execute_process(COMMAND ${CMAKE_NM} --defined-only ${import_${dll}}
      OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)
    # A function has a thunk (T name) beside its import slot (I __imp_name);
    # data has the slot only, and cannot be delay-loaded.
    string(REGEX MATCHALL "[ \t]T [A-Za-z_][A-Za-z0-9_@]*" thunks "${symbols}")
    string(REGEX MATCHALL "[ \t]I __imp_[A-Za-z_][A-Za-z0-9_@]*" slots "${symbols}")
    list(TRANSFORM thunks REPLACE "^[ \t]T " "")
    list(TRANSFORM slots REPLACE "^[ \t]I __imp_" "")
    set(exports "")
    foreach(name IN LISTS thunks)
      if(name IN_LIST slots)
        string(APPEND exports "${name}\n")
      endif()
    endforeach()
    if(exports STREQUAL "")
      message(FATAL_ERROR "${import_${dll}} names no function to delay-load")
    endif()
    file(WRITE ${made}/${dll}.def "LIBRARY ${dll}.dll\nEXPORTS\n${exports}")
    # Names relative to the folder: dlltool makes the library's symbol names
    # from them, and the program would carry the build folder's name.
    execute_process(COMMAND ${SUMORA_DLLTOOL} --input-def ${dll}.def --dllname ${dll}.dll
        --output-delaylib lib${dll}.a
      WORKING_DIRECTORY ${made} COMMAND_ERROR_IS_FATAL ANY)
    # A few import libraries also hold constants (shell32's interface ids,
    # ws2_32's in6addr_any): their objects go into the new library as they are.
    execute_process(COMMAND ${CMAKE_NM} -A --defined-only ${import_${dll}}
      OUTPUT_VARIABLE located COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "[^:\n]+:[^:\n]+:[0-9a-f]+ [DR] [A-Za-z_]" constants "${located}")
    list(TRANSFORM constants REPLACE "^[^:]+:([^:]+):.*" "\\1")
    list(REMOVE_DUPLICATES constants)
    if(constants)
      file(MAKE_DIRECTORY ${made}/${dll}-objects)
      execute_process(COMMAND ${CMAKE_AR} x ${import_${dll}} ${constants}
        WORKING_DIRECTORY ${made}/${dll}-objects COMMAND_ERROR_IS_FATAL ANY)
      list(TRANSFORM constants PREPEND ${made}/${dll}-objects/)
      execute_process(COMMAND ${CMAKE_AR} rs ${made}/lib${dll}.a ${constants} COMMAND_ERROR_IS_FATAL ANY)
    endif()
    # Relinked when a library changes, and only then.
    file(COPY_FILE ${made}/lib${dll}.a ${dir}/lib${dll}.a ONLY_IF_DIFFERENT)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${dir}/lib${dll}.a)
  endforeach()
  target_link_directories(${target} BEFORE PRIVATE ${dir})
  # The delay-load helper writes into the import address table, which GNU
  # ld 2.44 puts in a read-only .idata.
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/pe_writable_idata.py $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()

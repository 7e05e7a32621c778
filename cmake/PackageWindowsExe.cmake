# Run by cpack on the staged files of the Windows installer and zip before it
# packs them (CPACK_PRE_BUILD_SCRIPTS, ahead of PackageFileTimes.cmake).
#
# The staged Sumora.exe (stripped by the install) is made signable
# (pe_signable.py): an Authenticode signature removed from a signed copy then
# gives back these bytes, so that anyone can check a signed release's program
# against the one they built.
#
# With -D CPACK_SUMORA_SIGNED_EXE=FILE, FILE (a signed Sumora.exe) is packed
# in place of the staged one, after checking that with its signature removed
# it is the staged one, byte for byte: tools/release.sh packs the signed
# release so, and a verifier makes the same installer and zip around the
# release's signed program.
#
# The uninstaller's lists of what to remove, in the order of the names:
# cpack writes them in the order the file system lists the staged folder,
# which is not the same on another machine (and takes these when set). Files
# first, then each folder after the folders inside it.
file(GLOB_RECURSE staged_files RELATIVE "${CPACK_TEMPORARY_DIRECTORY}" "${CPACK_TEMPORARY_DIRECTORY}/*")
file(GLOB_RECURSE staged_entries LIST_DIRECTORIES true RELATIVE "${CPACK_TEMPORARY_DIRECTORY}"
  "${CPACK_TEMPORARY_DIRECTORY}/*")
set(staged_folders ${staged_entries})
list(REMOVE_ITEM staged_folders ${staged_files})
list(SORT staged_files)
list(SORT staged_folders ORDER DESCENDING)
set(CPACK_NSIS_DELETE_FILES "")
foreach(entry IN LISTS staged_files)
  string(REPLACE "/" "\\" entry "${entry}")
  string(APPEND CPACK_NSIS_DELETE_FILES "  Delete \"$INSTDIR\\${entry}\"\n")
endforeach()
set(CPACK_NSIS_DELETE_DIRECTORIES "")
foreach(entry IN LISTS staged_folders)
  string(REPLACE "/" "\\" entry "${entry}")
  string(APPEND CPACK_NSIS_DELETE_DIRECTORIES "  RMDir \"$INSTDIR\\${entry}\"\n")
endforeach()

if(NOT EXISTS "${CPACK_TEMPORARY_DIRECTORY}/Sumora.exe")
  message(FATAL_ERROR "No staged Sumora.exe in \"${CPACK_TEMPORARY_DIRECTORY}\"")
endif()
set(staged "${CPACK_TEMPORARY_DIRECTORY}/Sumora.exe")
execute_process(COMMAND "${CPACK_SUMORA_PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/pe_signable.py" "${staged}"
  COMMAND_ERROR_IS_FATAL ANY)

if("${CPACK_SUMORA_SIGNED_EXE}" STREQUAL "")
  return()
endif()
if(NOT EXISTS "${CPACK_SUMORA_SIGNED_EXE}")
  message(FATAL_ERROR "CPACK_SUMORA_SIGNED_EXE: no file \"${CPACK_SUMORA_SIGNED_EXE}\"")
endif()
find_program(SUMORA_OSSLSIGNCODE osslsigncode)
if(NOT SUMORA_OSSLSIGNCODE)
  message(FATAL_ERROR "CPACK_SUMORA_SIGNED_EXE needs osslsigncode (tools/install-deps.sh test installs it)")
endif()
# Beside the staged folder, not in it: nothing but the package's files may be there.
set(unsigned "${CPACK_TEMPORARY_DIRECTORY}.unsigned.exe")
file(REMOVE "${unsigned}")
execute_process(COMMAND "${SUMORA_OSSLSIGNCODE}" remove-signature -in "${CPACK_SUMORA_SIGNED_EXE}" -out "${unsigned}"
  OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "CPACK_SUMORA_SIGNED_EXE: \"${CPACK_SUMORA_SIGNED_EXE}\" carries no signature "
    "that osslsigncode can remove:\n${out}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${unsigned}" "${staged}" RESULT_VARIABLE differs)
file(REMOVE "${unsigned}")
if(differs)
  message(FATAL_ERROR "CPACK_SUMORA_SIGNED_EXE: \"${CPACK_SUMORA_SIGNED_EXE}\", its signature removed, "
    "is not the Sumora.exe this build made: it was built from another commit or in another environment")
endif()
# Written into the staged file, which keeps its permissions (cp onto a file
# that exists): the zip records them, and however the signed copy was
# unpacked, the zip must be the same.
execute_process(COMMAND cp -- "${CPACK_SUMORA_SIGNED_EXE}" "${staged}" COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "Packing the signed ${CPACK_SUMORA_SIGNED_EXE}, which is this build's Sumora.exe signed")

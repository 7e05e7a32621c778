# Run by cpack on the packages it made (CPACK_POST_BUILD_SCRIPTS):
# - the installer is made signable (pe_signable.py), as the staged Sumora.exe
#   is (PackageWindowsExe.cmake), so that a signed installer with its
#   signature removed is this one, byte for byte;
# - the zip's entries are put in the order of their names (zip_sorted.py):
#   cpack adds them in the order the file system lists them, which is not the
#   same on another machine.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.exe$")
    execute_process(COMMAND "${CPACK_SUMORA_PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/pe_signable.py" "${package}"
      COMMAND_ERROR_IS_FATAL ANY)
  elseif(package MATCHES "\\.zip$")
    execute_process(COMMAND "${CPACK_SUMORA_PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/zip_sorted.py" "${package}"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()

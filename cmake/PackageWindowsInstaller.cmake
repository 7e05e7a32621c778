# Run by cpack on the packages it made (CPACK_POST_BUILD_SCRIPTS): the
# installer is made signable (pe_signable.py), as the staged Sumora.exe is
# (PackageWindowsExe.cmake), so that a signed installer with its signature
# removed is this one, byte for byte.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.exe$")
    execute_process(COMMAND "${CPACK_SUMORA_PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/pe_signable.py" "${package}"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()

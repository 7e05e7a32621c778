# Run by cpack on the Debian package it made (CPACK_POST_BUILD_SCRIPTS): its
# Installed-Size counted as dpkg-gencontrol counts it (deb_installed_size.py),
# not from the staged folders' sizes, which are the file system's own.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(package MATCHES "\\.deb$")
    if(NOT CPACK_SUMORA_PYTHON)
      message(FATAL_ERROR "No python3 was found at configure time: the .deb's Installed-Size cannot be written")
    endif()
    execute_process(COMMAND "${CPACK_SUMORA_PYTHON}" "${CMAKE_CURRENT_LIST_DIR}/deb_installed_size.py" "${package}"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()

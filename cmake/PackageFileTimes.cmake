# Run by cpack on the staged files, before it packs them
# (CPACK_PRE_BUILD_SCRIPTS). The zip and the .deb record each file's time and
# permissions, which the install took from the build and the umask. Every
# file and folder gets SOURCE_DATE_EPOCH (PackageEpoch.cmake exported it)
# and permissions that only the owner may write. (The installer records no
# times: WindowsPackage.cmake.)
if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is \"$ENV{SOURCE_DATE_EPOCH}\"; PackageEpoch.cmake sets it")
endif()
if(NOT IS_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}")
  message(FATAL_ERROR "No staged files at \"${CPACK_TEMPORARY_DIRECTORY}\"")
endif()
execute_process(
  COMMAND chmod -R u+rwX,go+rX,go-w "${CPACK_TEMPORARY_DIRECTORY}"
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND find "${CPACK_TEMPORARY_DIRECTORY}" -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
  COMMAND_ERROR_IS_FATAL ANY)

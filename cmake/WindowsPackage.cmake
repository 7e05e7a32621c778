# What the Windows installer and zip carry beside the program, and how the
# installer installs it: per machine into Program Files, with a Start-menu
# entry and an uninstaller registered in Apps & features.

# The statically linked Qt's licences and where its source is, which
# tools/build-qt-windows.sh puts beside the Qt it builds.
set(qt_licences "${SUMORA_QT_WINDOWS}/licenses")
if(NOT EXISTS "${qt_licences}/SOURCE.txt")
  message(FATAL_ERROR "The Qt at ${SUMORA_QT_WINDOWS} has no licenses/SOURCE.txt; "
    "the packages must carry Qt's licences. Build Qt with tools/build-qt-windows.sh.")
endif()
install(DIRECTORY "${qt_licences}/" DESTINATION licenses/Qt)

# Text files with Windows line ends and a .txt name, so that a double click
# opens them in Notepad.
configure_file(${PROJECT_SOURCE_DIR}/LICENSE LICENSE.txt NEWLINE_STYLE CRLF)
configure_file(${PROJECT_SOURCE_DIR}/resources/windows/README.txt.in README.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${PROJECT_BINARY_DIR}/LICENSE.txt ${PROJECT_BINARY_DIR}/README.txt DESTINATION .)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME Sumora)
set(CPACK_PACKAGE_FILE_NAME Sumora-${SUMORA_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Sumora)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Sumora)  # ...\CurrentVersion\Uninstall\Sumora
set(CPACK_PACKAGE_EXECUTABLES Sumora Sumora)  # the Start-menu entry
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_BINARY_DIR}/LICENSE.txt)

# A 64-bit installer: Debian's NSIS has the amd64-unicode stubs, and a 64-bit
# Windows without its 32-bit layer (as Wine's wine64 is) runs no other. The
# target must be named before anything else in the script, so CMake's own
# template gets it as its first line; CPack looks in CPACK_MODULE_PATH first.
# SetDateSave off: the installer records no file times, which would include
# the time CPack wrote its page file (NSIS.InstallOptions.ini) beside the
# staged files; the installed files take the time of the install.
file(READ "${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in" template)
string(REPLACE "; CPack install script" "Target amd64-unicode\nSetDateSave off\n; CPack install script" template "${template}")
# No options page: the template's offers to add the program to PATH (its
# bin folder, which this layout has not) and to make a desktop icon do
# nothing unless CPACK_NSIS_MODIFY_PATH is on, and a windowed calculator
# wants neither. The Start-menu entry is the way in.
set(options_page "  Page custom InstallOptionsPage\n")
string(FIND "${template}" "${options_page}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "CMake's NSIS template has no \"${options_page}\": see what its options page became")
endif()
string(REPLACE "${options_page}" "" template "${template}")
file(WRITE "${PROJECT_BINARY_DIR}/nsis/NSIS.template.in" "${template}")
set(CPACK_MODULE_PATH "${PROJECT_BINARY_DIR}/nsis")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_DISPLAY_NAME Sumora)
set(CPACK_NSIS_PACKAGE_NAME Sumora)  # also the Start-menu folder
set(CPACK_NSIS_INSTALLED_ICON_NAME Sumora.exe)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/windows/sumora.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/resources/windows/sumora.ico)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The installer also records its folder under Software\<vendor>\<product>;
# the uninstaller removes that key, and here the vendor's key it leaves empty.
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
  DeleteRegKey SHCTX 'Software\\\\${CPACK_PACKAGE_VENDOR}\\\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}'
  DeleteRegKey /ifempty SHCTX 'Software\\\\${CPACK_PACKAGE_VENDOR}'")

# Sumora.exe and the installer are packed so that a signature removed from a
# signed copy gives back their bytes, and a signed Sumora.exe may be packed in
# place of the built one (-D CPACK_SUMORA_SIGNED_EXE=FILE): tools/release.sh
# signs the release so. Sumora.exe's script runs before the file times are set.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(CPACK_SUMORA_PYTHON "${Python3_EXECUTABLE}")
list(PREPEND CPACK_PRE_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/PackageWindowsExe.cmake")
list(APPEND CPACK_POST_BUILD_SCRIPTS "${PROJECT_SOURCE_DIR}/cmake/PackageWindowsPackages.cmake")

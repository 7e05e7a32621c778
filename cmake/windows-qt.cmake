# Toolchain for the whole program on 64-bit Windows: the MinGW-w64 cross
# compilers (mingw-w64-x86_64.cmake) and the static Qt that
# tools/build-qt-windows.sh builds. Its prefix comes from SUMORA_QT_WINDOWS,
# in the environment at the first configure; it is kept in the cache after.
if(NOT "$ENV{SUMORA_QT_WINDOWS}" STREQUAL "")
  # Another Qt (a new Debian version, other options: another cache folder)
  # is another toolchain, whose paths the cache of this one must not keep.
  if(DEFINED CACHE{SUMORA_QT_WINDOWS} AND NOT "$CACHE{SUMORA_QT_WINDOWS}" STREQUAL "$ENV{SUMORA_QT_WINDOWS}")
    message(FATAL_ERROR "This build was configured for the Qt at \"$CACHE{SUMORA_QT_WINDOWS}\", "
      "but SUMORA_QT_WINDOWS names \"$ENV{SUMORA_QT_WINDOWS}\": configure it again with --fresh.")
  endif()
  set(SUMORA_QT_WINDOWS "$ENV{SUMORA_QT_WINDOWS}" CACHE PATH "The static Qt for Windows")
elseif(SUMORA_QT_WINDOWS)
  # Compiler checks run in projects of their own, which see the environment
  # but not this cache.
  set(ENV{SUMORA_QT_WINDOWS} "${SUMORA_QT_WINDOWS}")
endif()
if(NOT EXISTS "${SUMORA_QT_WINDOWS}/lib/cmake/Qt6/qt.toolchain.cmake")
  message(FATAL_ERROR "No Qt for Windows at \"${SUMORA_QT_WINDOWS}\". Build it and name it:\n"
    "  export SUMORA_QT_WINDOWS=$(tools/build-qt-windows.sh | tail -n 1)")
endif()
# Qt's toolchain file records the compilers Qt was built with; name ours
# every time rather than rely on that path.
set(QT_CHAINLOAD_TOOLCHAIN_FILE "${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake")
include("${SUMORA_QT_WINDOWS}/lib/cmake/Qt6/qt.toolchain.cmake")

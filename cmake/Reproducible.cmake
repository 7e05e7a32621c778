# One commit builds the same bytes, whichever folders hold its source and
# its build and whenever it is built: Sumora.exe, the Windows installer and
# zip, the Debian package and the site; test.sh builds them twice and
# compares them (tools/compare_builds.sh). Included by the top
# CMakeLists.txt before any target.

# Our source and build folders would reach the objects through __FILE__ and
# the debug information; they go in as "." and "build". GCC tries the last
# map first, so the build folder, often inside the source, is mapped second.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}=."
                      "-ffile-prefix-map=${PROJECT_BINARY_DIR}=build")
endif()
# moc's output includes each header by its path from the build folder
# ("../../../../ui/MainWnd.h"), which no map can catch, since it depends on
# where the build folder lies; the debug information kept it, and the build
# ID that hashes it. From the include folders instead ("ui/MainWnd.h").
set(CMAKE_AUTOMOC_PATH_PREFIX ON)
# A build folder configured before keeps moc's earlier output, which CMake
# does not redo for this setting alone: it goes, once, and moc runs again.
if(NOT SUMORA_MOC_PATH_PREFIX)
  file(GLOB earlier_moc LIST_DIRECTORIES true
    "${PROJECT_BINARY_DIR}/*/*_autogen" "${PROJECT_BINARY_DIR}/*/*/*_autogen")
  if(earlier_moc)
    file(REMOVE_RECURSE ${earlier_moc})
  endif()
  set(SUMORA_MOC_PATH_PREFIX ON CACHE INTERNAL "moc's output includes headers from the include folders")
endif()

# rcc's formats 2 and 3 record each file's modification time, which is when
# the clone was checked out; format 1 records none, and Qt reads all three.
# The Makefile generator does not redo rcc's earlier output for a new
# option alone: it goes, once.
set(SUMORA_RCC_OPTIONS --format-version 1)
if(NOT SUMORA_RCC_FORMAT_1)
  file(GLOB earlier_rcc "${PROJECT_BINARY_DIR}/*/.qt/rcc/qrc_*.cpp")
  if(earlier_rcc)
    file(REMOVE ${earlier_rcc})
  endif()
  set(SUMORA_RCC_FORMAT_1 ON CACHE INTERNAL "rcc writes format 1, without file times")
endif()

# MinGW's linker writes the link's time into the PE header and the export
# table, and the checksum over the image follows: no time stamp (zero).
if(MINGW)
  add_link_options(LINKER:--no-insert-timestamp)
endif()

# Packages: cpack exports SOURCE_DATE_EPOCH, the commit's time, for itself and
# the packers it runs (the .deb's ar and tar members, makensis), then gives
# every staged file and folder that time and plain permissions, which the
# zip and the .deb record.
set(CPACK_SUMORA_SOURCE_DIR "${PROJECT_SOURCE_DIR}")
set(CPACK_SUMORA_RELEASE_DATE "${SUMORA_RELEASE_DATE}")
set(CPACK_PROJECT_CONFIG_FILE "${CMAKE_CURRENT_LIST_DIR}/PackageEpoch.cmake")
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/PackageFileTimes.cmake")

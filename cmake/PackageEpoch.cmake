# Read by cpack before each generator (CPACK_PROJECT_CONFIG_FILE): exports
# SOURCE_DATE_EPOCH, the one time the packages record, unless the caller set
# it. It is the time of the commit the source is at, so that every build of
# a commit agrees; without git (a source archive), midnight UTC of the
# release date the top CMakeLists.txt declares. Read here, at packing time,
# rather than at configure time, so that a build folder configured at an
# earlier commit still packs the present one's time.
#
# The zip writes each file's time as MS-DOS does, in local time: the packers
# run in UTC, so that a packer in another time zone writes the same bytes.
set(ENV{TZ} "UTC")
if(NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  return()
endif()

set(epoch "")
find_program(SUMORA_GIT git)
if(SUMORA_GIT AND EXISTS "${CPACK_SUMORA_SOURCE_DIR}/.git")
  execute_process(COMMAND "${SUMORA_GIT}" -C "${CPACK_SUMORA_SOURCE_DIR}" log -1 --format=%ct
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT epoch MATCHES "^[0-9]+$")
  # Days from 1970-01-01 to the date, by the proleptic Gregorian calendar
  # (the year counted from March, so that the leap day comes last).
  if(NOT CPACK_SUMORA_RELEASE_DATE MATCHES "^([0-9][0-9][0-9][0-9])-0?([0-9]+)-0?([0-9]+)$")
    message(FATAL_ERROR "No commit time, and the release date \"${CPACK_SUMORA_RELEASE_DATE}\" is not YYYY-MM-DD")
  endif()
  set(y ${CMAKE_MATCH_1})
  set(m ${CMAKE_MATCH_2})
  set(d ${CMAKE_MATCH_3})
  if(m LESS_EQUAL 2)
    math(EXPR y "${y} - 1")
    math(EXPR m "${m} + 9")
  else()
    math(EXPR m "${m} - 3")
  endif()
  math(EXPR era "${y} / 400")
  math(EXPR yoe "${y} - ${era} * 400")
  math(EXPR doy "(153 * ${m} + 2) / 5 + ${d} - 1")
  math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
  math(EXPR epoch "(${era} * 146097 + ${doe} - 719468) * 86400")
endif()
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")

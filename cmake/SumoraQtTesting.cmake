# Helpers of the window tests (tests/ui): Qt Test programs on the offscreen
# platform, natively and under Wine.

# Qt tests run headless on the offscreen platform. Built for Windows they run
# under Wine, where the plugin is linked in (Qt is static) and draws with
# FreeType from a folder of fonts.
set(SUMORA_QT_TEST_ENV "QT_QPA_PLATFORM=offscreen;QT_ACCESSIBILITY=0")
if(WIN32)
  set(SUMORA_QT_TEST_FONTS /usr/share/fonts/truetype/dejavu CACHE PATH "Fonts for the offscreen platform under Wine")
  list(APPEND SUMORA_QT_TEST_ENV "QT_QPA_FONTDIR=Z:${SUMORA_QT_TEST_FONTS}")
endif()

# Sets a Qt test's environment: the one above and the given variables. Wine
# keeps the host's QT_ variables from Windows programs; it hands WINEQT_x on
# to them as QT_x.
function(sumora_qt_test_environment test)
  set(environment ${SUMORA_QT_TEST_ENV} ${ARGN})
  if(WIN32)
    list(TRANSFORM environment PREPEND WINE REGEX "^QT_")
  endif()
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "${environment}")
endfunction()

# Registers a run of a window test program. With no console, a Windows
# program's Qt Test log goes to the debugger rather than to stdout: under
# Wine the run logs to a file and prints it.
function(sumora_add_qt_test test target)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${test} COMMAND sh -c "${SUMORA_RUN_PREFIX} \"$0\" -o \"$0.${test}.log,txt\"; code=$?; cat \"$0.${test}.log\"; exit $code"
      $<TARGET_FILE:${target}>)
  else()
    add_test(NAME ${test} COMMAND ${target})
  endif()
endfunction()

# A program of the window tests: it links the offscreen platform where Qt
# is static.
function(sumora_qt_test_program name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE ui Qt6::Test)
  if(WIN32)
    qt_import_plugins(${name} INCLUDE Qt6::QOffscreenIntegrationPlugin)
  endif()
endfunction()

# A Qt Test program of the window layer, with the pictures beside it as they
# lie beside the program, registered as a test of the same name.
function(sumora_qt_test name source)
  sumora_qt_test_program(${name} ${source} ${ARGN})
  sumora_copy_resources(${name})
  sumora_add_qt_test(${name} ${name})
  sumora_qt_test_environment(${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT 180 LABELS ui)
endfunction()

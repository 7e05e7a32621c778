# Helpers of the test folders (tests/engine, tests/calculator, tests/ui).
include(GoogleTest)

# Registers the GoogleTests of a test program: each test by name, or in a
# cross build, where every start of the program goes through an emulator,
# the program once as a whole.
function(sumora_gtests target label)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES TIMEOUT 300 LABELS ${label})
  else()
    gtest_discover_tests(${target} NO_PRETTY_VALUES PROPERTIES TIMEOUT 120 LABELS ${label})
  endif()
endfunction()

# A libFuzzer target: the source and the libraries it fuzzes.
function(sumora_fuzz_target target source)
  add_executable(${target} ${source})
  target_link_libraries(${target} PRIVATE ${ARGN})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
endfunction()

# The command that runs a built test program, through the emulator in a
# cross build, as one string for a shell pipeline.
if(CMAKE_CROSSCOMPILING_EMULATOR)
  string(JOIN " " SUMORA_RUN_PREFIX ${CMAKE_CROSSCOMPILING_EMULATOR})
else()
  set(SUMORA_RUN_PREFIX "")
endif()

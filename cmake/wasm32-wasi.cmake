# Cross build for WebAssembly (wasm32-wasi) with Debian's clang 14, wasi-libc
# and libc++ for wasm32. Programs are .wasm modules; tests run them under
# node's WASI. No exceptions: clang 14 cannot unwind in WebAssembly.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_C_COMPILER clang-14)
set(CMAKE_CXX_COMPILER clang++-14)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
set(CMAKE_SYSROOT /usr)
set(CMAKE_CXX_FLAGS_INIT "-fno-exceptions")
# Optimised for size: the module is the largest file a first visit fetches.
# -Oz keeps IEEE arithmetic as -O3 does (no fast-math, and wasm has no
# fused multiply-add), so results stay bit for bit the same.
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG" CACHE STRING "Flags for Release builds")
set(CMAKE_C_FLAGS_RELEASE "-Oz -DNDEBUG" CACHE STRING "Flags for Release builds")
# clang runs binaryen's wasm-opt, at the link's -O level, on every module it
# links whenever it finds wasm-opt on the PATH: sumora.wasm loses 13 % (6 %
# gzipped), and wasm-opt assumes no fast-math either. Required, so that no
# machine builds other bytes for want of it.
find_program(SUMORA_WASM_OPT wasm-opt NO_DEFAULT_PATH PATHS ENV PATH)
if(NOT SUMORA_WASM_OPT)
  message(FATAL_ERROR "wasm-opt is not on the PATH: install binaryen (tools/install-deps.sh web)")
endif()

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(SUMORA_NODE NAMES node nodejs REQUIRED NO_CMAKE_FIND_ROOT_PATH)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SUMORA_NODE} --no-warnings ${CMAKE_CURRENT_LIST_DIR}/../tools/run-wasi.mjs)

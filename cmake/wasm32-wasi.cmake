# Cross build for WebAssembly (wasm32-wasi) with Debian's clang, wasi-libc
# and libc++ for wasm32: LLVM 14 on Debian 12, 19 on Debian 13, whichever
# has libc++ for wasm32 installed (the newest, if several). Programs are
# .wasm modules; tests run them under node's WASI. No exceptions: clang 14
# cannot unwind in WebAssembly, and the module stays the same with either.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
if(NOT SUMORA_WASM_LLVM)
  file(GLOB _sumora_wasm_libcxx /usr/lib/llvm-*/lib/wasm32-wasi/libc++.a)
  foreach(_library IN LISTS _sumora_wasm_libcxx)
    string(REGEX REPLACE "^/usr/lib/llvm-([0-9]+)/.*" "\\1" _version "${_library}")
    if(EXISTS /usr/bin/clang++-${_version} AND (NOT SUMORA_WASM_LLVM OR _version GREATER SUMORA_WASM_LLVM))
      set(SUMORA_WASM_LLVM ${_version})
    endif()
  endforeach()
  if(NOT SUMORA_WASM_LLVM)
    message(FATAL_ERROR "no clang with libc++ for wasm32 is installed (tools/install-deps.sh web)")
  endif()
  set(SUMORA_WASM_LLVM ${SUMORA_WASM_LLVM} CACHE STRING "The LLVM version that builds the WebAssembly module")
endif()
set(CMAKE_C_COMPILER clang-${SUMORA_WASM_LLVM})
set(CMAKE_CXX_COMPILER clang++-${SUMORA_WASM_LLVM})
# LLVM's archiver, which indexes wasm objects; binutils' ar, which CMake
# takes where llvm-N is not installed, leaves archives wasm-ld cannot read.
set(CMAKE_AR /usr/bin/llvm-ar-${SUMORA_WASM_LLVM})
set(CMAKE_RANLIB /usr/bin/llvm-ranlib-${SUMORA_WASM_LLVM})
if(NOT EXISTS ${CMAKE_AR} OR NOT EXISTS ${CMAKE_RANLIB})
  message(FATAL_ERROR "${CMAKE_AR} or ${CMAKE_RANLIB} is missing: install llvm-${SUMORA_WASM_LLVM} (tools/install-deps.sh web)")
endif()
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

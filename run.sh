#!/usr/bin/env bash
# Installs what is missing, builds Sumora and starts it.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh run
# A build of the program alone: the test and benchmark libraries are not needed.
cmake -S . -B build/app -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DSUMORA_BENCH=OFF >/dev/null
cmake --build build/app -j "$(nproc)" --target sumora
exec build/app/ui/sumora

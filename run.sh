#!/usr/bin/env bash
# Installs what is missing, builds Sumora and starts it.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh run
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DSUMORA_BENCH=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target sumora
exec build/release/ui/sumora

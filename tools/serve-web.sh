#!/usr/bin/env bash
# Builds Sumora's web site and serves it on 127.0.0.1, printing the address:
#   tools/serve-web.sh [PORT]
# The site is build/web/site; any static host serves it as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh web
cmake --preset web >/dev/null
cmake --build --preset web --target site -j "$(nproc)"
port=${1:-8080}
echo "Sumora is at http://127.0.0.1:$port/ (Ctrl+C stops the server)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/site

#!/usr/bin/env bash
# The generated Windows resource script compiles, and carries the version
# strings, the manifest and all seven icon images.
set -euo pipefail
script=$1
icon=$2
version=$3       # major.minor
file_version=$4  # all four parts
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
x86_64-w64-mingw32-windres --preprocessor=cpp "$script" -O res -o "$out/sumora.res"
python3 - "$out/sumora.res" "$icon" "$version" "$file_version" <<'PY'
import struct, sys
res = open(sys.argv[1], "rb").read()
version, file_version = sys.argv[3], sys.argv[4]
for text in (file_version, version, "Sumora", "Sumora.exe", "Final", "040904B0",
             "Copyright (c) 2026 the Sumora developers"):
    assert text.encode("utf-16-le") in res, f"version string {text!r} missing"
for text in (b"asInvoker", b"6.0.0.0", b"True/pm", b"permonitorv2,permonitor", f'name="Sumora.exe" version="{file_version}"'.encode(),
             b"35138b9a-5d96-4fbd-8e2d-a2440225f93a", b"8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"):
    assert text in res, f"manifest entry {text!r} missing"
ico = open(sys.argv[2], "rb").read()
count = struct.unpack_from("<H", ico, 4)[0]
images = sorted((ico[6 + 16 * i] or 256, struct.unpack_from("<H", ico, 6 + 16 * i + 6)[0]) for i in range(count))
expected = sorted([(16, 8), (32, 8), (48, 8), (16, 32), (32, 32), (48, 32), (256, 32)])
assert images == expected, f"icon images {images}, expected {expected}"
print("resource script, manifest and icon are complete")
PY

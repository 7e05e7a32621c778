#!/usr/bin/env bash
# Two builds of one commit, in two folders, must have made the same bytes.
# Each pair names a file or a folder of the first build and the same of the
# second; two folders must hold the same names and each file the same bytes.
# Stops at the first file that differs, naming it and its first differing
# bytes. --absent PATH (repeatable) also fails when a compared file of either
# build holds PATH, such as the source folder, which both builds share and a
# byte comparison cannot catch. Compressed files (the packages) hide it, but
# their contents are compared in their own right.
#   compare_builds.sh [--absent PATH]... FIRST SECOND [FIRST SECOND]...
set -euo pipefail

absent=()
while [[ ${1:-} == --absent ]]; do
  absent+=("$2")
  shift 2
done
(($# > 0 && $# % 2 == 0)) || { echo "usage: $0 [--absent PATH]... FIRST SECOND [FIRST SECOND]..." >&2; exit 2; }

fail() { echo "FAIL: $*" >&2; exit 1; }

listing() {  # every name under a folder, with its kind (f, d, l)
  (cd "$1" && find . -mindepth 1 -printf '%y %P\n' | LC_ALL=C sort)
}

same_file() {  # first second
  [[ -f $1 ]] || fail "$1 is missing"
  [[ -f $2 ]] || fail "$2 is missing"
  if ! cmp -s "$1" "$2"; then
    {
      echo "FAIL: $1 and $2 differ: $(cmp -l "$1" "$2" 2>/dev/null | wc -l) bytes, sizes $(stat -c %s "$1") and $(stat -c %s "$2")"
      echo "first differing bytes (offset from 1, then each side's value in octal):"
      { cmp -l "$1" "$2" 2>&1 || true; } | head -n 8 || true
    } >&2
    exit 1
  fi
  local path
  for path in "${absent[@]}"; do
    if grep -qF -- "$path" "$1"; then
      fail "$1 holds the path $path, $(grep -aoF -- "$path" "$1" | wc -l) times"
    fi
  done
}

while (($# > 0)); do
  first=$1 second=$2
  shift 2
  if [[ -d $first ]]; then
    [[ -d $second ]] || fail "$second is not a folder, as $first is"
    if ! diff <(listing "$first") <(listing "$second") >&2; then
      fail "$first and $second hold other names (< first, > second)"
    fi
    while IFS= read -r -d '' name; do
      same_file "$first/$name" "$second/$name"
    done < <(cd "$first" && find . -type f -printf '%P\0' | LC_ALL=C sort -z)
    echo "same: $first and $second ($(find "$first" -type f | wc -l) files)"
  else
    same_file "$first" "$second"
    echo "same: $first and $second"
  fi
done

#!/usr/bin/env python3
"""Faults the core's tests must catch, put into a scratch copy one at a time.

Each fault below is a small change of the kind a mutation tool makes (a
comparison turned, a constant moved, a branch dropped) that once passed the
whole native suite unnoticed. This copies the working tree (as it is, changes
included) to build/mutants/src, builds the calculator's tests there without
Qt, checks that they pass unchanged, then puts in each fault alone, rebuilds
and expects the tests to fail. The checkout itself is never touched.

    tests/mutants.py            every fault; fails if the tests miss any
    tests/mutants.py --list     the faults, one a line
    tests/mutants.py NAME...    only these

The first run builds the copy (under a minute); each fault then takes a
second or two. Not a stage of test.sh: run it after changing calculator/ or
its tests (taskset -c ... to keep it off busy cores). A fault whose text no
longer occurs in its file exactly once (the code moved on) is reported as
stale and fails the run too: bring its text up to date, or drop it if the
fault can no longer be made.
"""
import argparse
import filecmp
import os
import shutil
import subprocess
import sys
from pathlib import Path

# name, file, the text as it stands, the text with the fault in it.
FAULTS = [
    # Which leading characters count as a sign.
    ("sign_belowMinus", "calculator/NumberText.cpp",
     "(text[pos] == '-' || text[pos] == '+')", "(text[pos] <= '-' || text[pos] == '+')"),
    ("sign_belowPlus", "calculator/NumberText.cpp",
     "(text[pos] == '-' || text[pos] == '+')", "(text[pos] == '-' || text[pos] <= '+')"),
    ("exponentSign_belowMinus", "calculator/NumberText.cpp",
     "(text[p] == '-' || text[p] == '+')", "(text[p] <= '-' || text[p] == '+')"),
    ("exponentSign_belowPlus", "calculator/NumberText.cpp",
     "(text[p] == '-' || text[p] == '+')", "(text[p] == '-' || text[p] <= '+')"),
    ("exponentSign_plusAsMinus", "calculator/NumberText.cpp",
     "expNegative = text[p] == '-';", "expNegative = text[p] <= '-';"),
    # ... which are digits,
    ("digit_slash", "calculator/NumberText.cpp", "c >= '0' && c <= '9'", "c >= '/' && c <= '9'"),
    ("digit_colon", "calculator/NumberText.cpp", "c >= '0' && c <= '9'", "c >= '0' && c <= ':'"),
    # ... and which are skipped as blanks.
    ("blank_anyControl", "calculator/NumberText.cpp",
     "(text[pos] == ' ' || text[pos] == '\\t')", "(text[pos] <= ' ')"),
    # Exact halves at the fifth decimal, and the doubles beside them.
    ("half_anyFraction", "calculator/NumberText.cpp",
     "scaled == std::trunc(scaled)", "scaled >= std::trunc(scaled)"),
    ("half_nudgedUpward", "calculator/NumberText.cpp",
     "std::nextafter(p, std::copysign(std::numeric_limits<double>::infinity(), p))",
     "std::nextafter(p, std::numeric_limits<double>::infinity())"),
    ("half_negativeKept", "calculator/NumberText.cpp",
     "std::fmod(scaled, 2.0) != 0.0", "std::fmod(scaled, 2.0) > 0.0"),
    ("half_everyThird", "calculator/NumberText.cpp",
     "std::fmod(scaled, 2.0) != 0.0", "std::fmod(scaled, 3.0) != 0.0"),
    ("half_negativeAnyFraction", "calculator/NumberText.cpp",
     "scaled == std::trunc(scaled)", "scaled <= std::trunc(scaled)"),
    # Degrees of freedom at the ends of the 64-bit range.
    ("df_twoToThe63", "calculator/NumberText.cpp", "value >= kLimit", "value > kLimit"),
    ("df_limitLower", "calculator/NumberText.cpp",
     "kLimit = 9223372036854775808.0", "kLimit = 9223372036854774784.0"),
    # WCAG's relative luminance near black, and darkening.
    ("luminance_linearTo25", "calculator/Contrast.cpp", "c <= 0.04045", "c <= 0.1"),
    ("luminance_linearTo12", "calculator/Contrast.cpp", "c <= 0.04045", "c <= 0.05"),
    ("luminance_curveFrom10", "calculator/Contrast.cpp", "c <= 0.04045", "c <= 0.03"),
    ("darken_redBelowZero", "calculator/Contrast.cpp",
     "std::max(color.red - 1, 0)", "color.red - 1"),
    ("darken_redStopsAtOne", "calculator/Contrast.cpp",
     "std::max(color.red - 1, 0)", "std::max(color.red - 1, 1)"),
    ("darken_redAtMinusOne", "calculator/Contrast.cpp",
     "std::max(color.red - 1, 0)", "std::max(color.red - 1, -1)"),
    # A withdrawn announcement is withdrawn once.
    ("withdraw_again", "calculator/CalculatorForm.cpp",
     "  announced_ = false;\n  view_.announce", "  view_.announce"),
    ("withdraw_unguarded", "calculator/CalculatorForm.cpp",
     "  if (!announced_) return;\n", ""),
    # A field is renamed only when its name changes.
    ("rename_again", "calculator/CalculatorForm.cpp",
     "  if (name == df1Name_) return;\n", ""),
]

ROOT = Path(__file__).resolve().parent.parent
WORK = ROOT / "build" / "mutants"
SRC = WORK / "src"
BUILD = WORK / "build"


def run(*command, quiet=True):
    return subprocess.run(command, stdout=subprocess.DEVNULL if quiet else None,
                          stderr=subprocess.STDOUT if quiet else None).returncode


def copy_tree():
    """The working tree's tracked and untracked (not ignored) files; a file
    that is already the same keeps its time, so rebuilds stay small."""
    listed = subprocess.run(["git", "-C", str(ROOT), "ls-files", "-z", "--cached", "--others",
                             "--exclude-standard"], check=True, capture_output=True).stdout
    for name in filter(None, listed.decode().split("\0")):
        source, target = ROOT / name, SRC / name
        if not source.is_file():
            continue  # deleted in the working tree
        if target.is_file() and filecmp.cmp(source, target, shallow=False):
            continue
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(source, target)


def build_and_test():
    """True when the calculator's tests build and pass."""
    jobs = str(len(os.sched_getaffinity(0)))
    if run("cmake", "--build", str(BUILD), "--target", "calculator_tests", "-j", jobs) != 0:
        sys.exit("the calculator's tests do not build; see: cmake --build build/mutants/build")
    return run(str(BUILD / "tests" / "calculator" / "calculator_tests"), "--gtest_brief=1") == 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("names", nargs="*", help="faults to put in (default: all)")
    parser.add_argument("--list", action="store_true", help="list the faults and stop")
    args = parser.parse_args()
    if args.list:
        for name, path, before, after in FAULTS:
            print(f"{name}\t{path}\t{before!r} -> {after!r}")
        return 0
    unknown = set(args.names) - {f[0] for f in FAULTS}
    if unknown:
        sys.exit("no such fault: " + ", ".join(sorted(unknown)))
    chosen = [f for f in FAULTS if not args.names or f[0] in args.names]

    copy_tree()
    if not (BUILD / "CMakeCache.txt").exists():
        if run("cmake", "-S", str(SRC), "-B", str(BUILD), "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
               "-DSUMORA_UI=OFF", "-DSUMORA_BENCH=OFF", "-DSUMORA_ACCURACY=OFF") != 0:
            sys.exit("configuring the scratch copy failed: cmake -S build/mutants/src -B build/mutants/build")
    if not build_and_test():
        sys.exit("the calculator's tests fail without any fault; fix that first")

    missed, stale = [], []
    for name, path, before, after in chosen:
        file = SRC / path
        original = file.read_text()
        if original.count(before) != 1:
            print(f"STALE   {name}: {before!r} is not in {path} exactly once")
            stale.append(name)
            continue
        file.write_text(original.replace(before, after))
        try:
            caught = not build_and_test()
        finally:
            file.write_text(original)
        print(f"{'caught' if caught else 'MISSED'}  {name}  ({path})", flush=True)
        if not caught:
            missed.append(name)
    build_and_test()  # leave the scratch build as the tree is

    if missed or stale:
        print(f"{len(missed)} missed, {len(stale)} stale of {len(chosen)}: {' '.join(missed + stale)}")
        return 1
    print(f"all {len(chosen)} caught")
    return 0


if __name__ == "__main__":
    sys.exit(main())

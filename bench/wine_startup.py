#!/usr/bin/python3
"""Start-up time and memory of Sumora.exe builds under Wine, side by side.

Each build is one Sumora.exe (for example against two versions of the static
Qt); the rounds alternate between them, so that a change of the machine's
load falls on all alike. Time: from `wine64 Sumora.exe` to the program's
first top-level window being mapped (the splash), as X MapNotify events on
the root window of the end-to-end driver's private Xvfb, without a window
manager. Memory: resident set size of the program's process once the
calculator window is shown (the second map), after half a second to settle.
Every run shares one Wine prefix, made first, and one wineserver, which is
started before the rounds and kept running, as it is on a desktop where any
Windows program ran before: a round measures the program and Wine's loader,
not Wine's own start. Medians are reported, with the fastest and slowest.

    bench/wine_startup.py [--rounds N] NAME=path/to/Sumora.exe [NAME=...]

Needs what tests/e2e/wine.sh needs: wine64, fonts-wine, xvfb, python3-xlib.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.realpath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools", "x11"))
import driver  # noqa: E402  (the only road to X11)
# Wine's loader execs the program in the same process: its pid is the
# program's, whose start and memory the native bench measures alike.
from startup import run_once as run_command  # noqa: E402

WINE = "/usr/lib/wine"


def run_once(exe, env):
    # The splash, then the calculator 4 s later; the calculator's memory.
    return run_command([f"{WINE}/wine64", exe], 2, env, timeout=60.0)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=11)
    parser.add_argument("builds", nargs="+", metavar="NAME=EXE")
    args = parser.parse_args()
    builds = dict(build.split("=", 1) for build in args.builds)
    for exe in builds.values():
        if not os.path.isfile(exe):
            sys.exit(f"no such program: {exe}")
    if not os.environ.get("SUMORA_SESSION_WORK"):
        # Again inside the driver's X session: a private Xvfb, and no window
        # manager, whose reparenting would add to the time to map.
        session = [sys.executable, os.path.join(HERE, "..", "tools", "x11", "driver"), "session", "x", "--"]
        os.execv(session[0], session + [sys.executable, os.path.realpath(__file__)] + sys.argv[1:])

    work = os.environ["SUMORA_SESSION_WORK"]
    env = dict(os.environ, WINEPREFIX=os.path.join(work, "wine"), WINEARCH="win64", WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=", PATH=f"{WINE}:{os.environ['PATH']}")
    subprocess.run([os.path.join(HERE, "..", "tools", "new-wine-prefix.sh")], env=env, check=True)
    # Each build from a folder of its own in the prefix, as the zip unpacks
    # it, with its pictures beside it.
    programs = {}
    for name, exe in builds.items():
        folder = os.path.join(env["WINEPREFIX"], "drive_c", "bench", name)
        os.makedirs(folder)
        shutil.copy(exe, folder)
        resources = os.path.join(os.path.dirname(os.path.realpath(exe)), "resources")
        if os.path.isdir(resources):
            shutil.copytree(resources, os.path.join(folder, "resources"))
        programs[name] = os.path.join(folder, os.path.basename(exe))
    subprocess.Popen([f"{WINE}/wineserver", "-p"], env=env).wait()
    results = {name: [] for name in programs}
    try:
        for exe in programs.values():
            run_once(exe, env)  # warm-up: fills the file cache
        for _ in range(args.rounds):
            for name, exe in programs.items():
                results[name].append(run_once(exe, env))
    except driver.Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    finally:
        subprocess.run([f"{WINE}/wineserver", "-k"], env=env, check=False)

    print(f"rounds: {args.rounds}, after one warm-up each; medians [fastest, slowest]")
    first = None
    for name, rounds in results.items():
        times = [r[0] * 1000 for r in rounds]
        memory = statistics.median(r[1] for r in rounds) / 1024
        line = (f"{name}: splash mapped after {statistics.median(times):.0f} ms "
                f"[{min(times):.0f}, {max(times):.0f}]; {memory:.1f} MiB resident with the calculator shown")
        if first is None:
            first = (statistics.median(times), memory)
        else:
            line += f"; against {next(iter(results))}: time {statistics.median(times) / first[0]:.3f}, " \
                    f"memory {memory / first[1]:.3f}"
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main())

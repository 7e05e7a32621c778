#!/usr/bin/python3
"""Start-up time and memory of Sumora beside a blank Qt window program.

Time: from process start to its first top-level window being mapped (the
splash for Sumora), watched as X MapNotify events on the root window of the
end-to-end driver's private Xvfb, without a window manager. Memory:
resident set size once the calculator window is shown (Sumora) or once the
window is mapped (blank), after half a second to settle. Rounds alternate
between the programs; medians are reported, against the blank window and
against the blank window with one line of text (the floor for any program
that shows text).

    bench/startup.py build/release/ui/sumora build/release/bench/blank_window [rounds]

Needs what the end-to-end driver (tools/x11/driver) needs for an X session:
xvfb, dbus and python3-xlib (Debian packages).
"""
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.realpath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools", "x11"))
import driver  # noqa: E402  (the only road to X11)


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def run_once(command, maps_before_memory, env, timeout=15.0):
    process, maps = driver.start_mapped(command, env, maps_before_memory, timeout=timeout)
    time.sleep(0.5)
    memory = resident_kib(process.pid)
    process.terminate()
    process.wait()
    return maps[0], memory


def main():
    if not os.environ.get("SUMORA_SESSION_WORK"):
        # Again inside the driver's X session: a private Xvfb, and no window
        # manager, whose reparenting would add to the time to map.
        session = [sys.executable, os.path.join(HERE, "..", "tools", "x11", "driver"), "session", "x", "--"]
        os.execv(session[0], session + [sys.executable, os.path.realpath(__file__)] + sys.argv[1:])
    sumora, blank = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    # Start-up as people have it: a session bus, and not the session's
    # accessibility forced on.
    env = dict(os.environ)
    env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    # Sumora maps the splash, then the calculator 4 s later.
    programs = {"blank": ([blank], 1), "blank+text": ([blank, "--label"], 1), "sumora": ([sumora], 2)}
    results = {name: [] for name in programs}
    try:
        for command, maps in programs.values():
            run_once(command, maps, env)  # warm-up: fills the file cache
        for _ in range(rounds):
            for name, (command, maps) in programs.items():
                results[name].append(run_once(command, maps, env))
    except driver.Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1

    def median(key, index):
        return statistics.median(r[index] for r in results[key])

    print(f"rounds: {rounds}")
    t_sumora, m_sumora = median("sumora", 0), median("sumora", 1)
    print(f"sumora: first window mapped after {t_sumora * 1000:.1f} ms; "
          f"{m_sumora / 1024:.1f} MiB resident with the calculator shown")
    for floor in ("blank", "blank+text"):
        t, m = median(floor, 0), median(floor, 1)
        print(f"{floor}: {t * 1000:.1f} ms, {m / 1024:.1f} MiB; "
              f"sumora / {floor}: start-up {t_sumora / t:.3f}, memory {m_sumora / m:.3f}")


if __name__ == "__main__":
    sys.exit(main())

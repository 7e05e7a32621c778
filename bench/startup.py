#!/usr/bin/python3
"""Start-up time and memory of Sumora beside a blank Qt window program.

Time: from process start to its first top-level window being mapped (the
splash for Sumora), watched as X MapNotify events on the root window of a
private Xvfb without a window manager. Memory: resident set size once the
calculator window is shown (Sumora) or once the window is mapped (blank),
after half a second to settle. Rounds alternate between the programs;
medians are reported, against the blank window and against the blank window
with one line of text (the floor for any program that shows text).

    bench/startup.py build/release/ui/sumora build/release/bench/blank_window [rounds]

Needs xvfb and python3-xlib (Debian packages).
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display


def start_xvfb():
    read_fd, write_fd = os.pipe()
    # -noreset: the server lives on when the last program of a round exits.
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                               "-noreset"],
                              pass_fds=(write_fd,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    number = b""
    while not number.endswith(b"\n"):
        number += os.read(read_fd, 16)
    os.close(read_fd)
    return server, ":" + number.decode().strip()


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def run_once(command, name, maps_before_memory, env):
    connection = display.Display(env["DISPLAY"])
    root = connection.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    connection.sync()
    started = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    first_map = None
    maps = 0
    deadline = started + 15
    while maps < maps_before_memory and time.monotonic() < deadline:
        if connection.pending_events() == 0:
            time.sleep(0.0005)
            continue
        event = connection.next_event()
        if event.type == X.MapNotify and event.override == 0:
            maps += 1
            if first_map is None:
                first_map = time.monotonic() - started
    time.sleep(0.5)
    memory = resident_kib(process.pid)
    process.terminate()
    process.wait()
    connection.close()
    if first_map is None or maps < maps_before_memory:
        raise RuntimeError(f"{name}: expected {maps_before_memory} windows, saw {maps}")
    return first_map, memory


def main():
    sumora, blank = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 7
    server, name = start_xvfb()
    env = dict(os.environ, DISPLAY=name, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=tempfile.mkdtemp())
    env.pop("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", None)
    # Sumora maps the splash, then the calculator 4 s later.
    programs = {"blank": ([blank], 1), "blank+text": ([blank, "--label"], 1), "sumora": ([sumora], 2)}
    results = {name: [] for name in programs}
    try:
        for name, (command, maps) in programs.items():
            run_once(command, name, maps, env)  # warm-up: fills the file cache
        for _ in range(rounds):
            for name, (command, maps) in programs.items():
                results[name].append(run_once(command, name, maps, env))
    finally:
        server.terminate()
        server.wait()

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
    main()

"""The sessions the program is used in (a private X server or Wayland
compositor, D-Bus session and runtime folder) and the ends of processes."""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

from .base import Failure, wait_until


def x_session(window_manager, command):
    work = tempfile.mkdtemp()
    started = []
    try:
        display_file = os.path.join(work, "display")
        with open(display_file, "w") as out:
            # -noreset: the server outlives its last client, as runs connect again.
            started.append(subprocess.Popen(
                ["Xvfb", "-displayfd", str(out.fileno()), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
                 "-noreset"], pass_fds=[out.fileno()], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_until(lambda: open(display_file).read().strip(), "Xvfb gives its display number")
        env = dict(os.environ, DISPLAY=":" + open(display_file).read().strip(), XDG_RUNTIME_DIR=work,
                   SUMORA_SESSION_WORK=work, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
        env.pop("WAYLAND_DISPLAY", None)
        if window_manager:
            wm = ["openbox"]
            if window_manager == "without keys":
                # Its own settings without key bindings, so that no random key
                # closes, hides, moves or switches a window behind the program.
                rc = open("/etc/xdg/openbox/rc.xml").read()
                rc = re.sub(r"<keyboard>.*?</keyboard>", "<keyboard/>", rc, flags=re.S)
                with open(os.path.join(work, "openbox.xml"), "w") as out:
                    out.write(rc)
                wm += ["--config-file", os.path.join(work, "openbox.xml")]
            started.append(subprocess.Popen(wm, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            wait_until(lambda: window_manager_ready(env["DISPLAY"]), "the window manager takes the display", 10)
        return in_dbus_session(command, env)
    finally:
        stop(started)
        shutil.rmtree(work, ignore_errors=True)


def window_manager_ready(name):
    """Whether a window manager has taken the display: it names its own
    window on the root (_NET_SUPPORTING_WM_CHECK) once the root's windows
    come to it."""
    from Xlib import X, display
    connection = display.Display(name)
    try:
        root = connection.screen().root
        return root.get_full_property(connection.intern_atom("_NET_SUPPORTING_WM_CHECK"), X.AnyPropertyType) is not None
    finally:
        connection.close()


def wayland_session(command):
    work = tempfile.mkdtemp()
    os.chmod(work, 0o700)  # weston wants its runtime folder private
    started = []
    try:
        env = dict(os.environ, XDG_RUNTIME_DIR=work, SUMORA_SESSION_WORK=work, WAYLAND_DISPLAY="sumora-wayland",
                   QT_QPA_PLATFORM="wayland", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        env.pop("DISPLAY", None)
        log = open(os.path.join(work, "weston.log"), "w")
        started.append(subprocess.Popen(
            ["weston", "--backend=headless-backend.so", "--use-pixman", "--socket=sumora-wayland", "--idle-time=0"],
            env=env, stdout=log, stderr=log))
        socket = os.path.join(work, "sumora-wayland")
        try:
            wait_until(lambda: os.path.exists(socket), "weston listens", timeout=10)
        except Failure:
            print("FAIL: weston did not start: " + open(log.name).read()[-500:])
            return 1
        return in_dbus_session(command, env)
    finally:
        stop(started)
        shutil.rmtree(work, ignore_errors=True)


def in_dbus_session(command, env):
    process = subprocess.Popen(["dbus-run-session", "--"] + command, env=env, stderr=subprocess.PIPE, text=True)
    for line in process.stderr:
        if not line.startswith("dbus-daemon"):
            sys.stderr.write(line)
    return process.wait()


def stop(processes):
    for process in reversed(processes):
        if process.poll() is None:
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()


# ----- processes --------------------------------------------------------
def ended(pid):
    """Whether the process has ended: gone, or a zombie its parent has not
    yet waited for."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] == "Z"
    except FileNotFoundError:
        return True


def wait_end(pid=None, pattern=None, timeout=5.0):
    """Waits until the process, or every process whose command line matches
    the pattern, has ended."""
    if pid is not None:
        wait_until(lambda: ended(pid), f"process {pid} ends", timeout)
    else:
        wait_until(lambda: subprocess.run(["pgrep", "-f", pattern], capture_output=True).returncode == 1,
                   f"no process matches {pattern!r}", timeout)

"""What every part of the driver uses: the failure it raises, running a tool
and waiting for a condition."""
import subprocess
import time


class Failure(Exception):
    """A check that failed; `ending` marks an end of the program that its
    report should explain."""

    def __init__(self, message, ending=False):
        super().__init__(message)
        self.ending = ending


def run(*command, check=True):
    return subprocess.run(command, check=check, capture_output=True, text=True).stdout


def wait_until(condition, what, timeout=5.0, step=0.1):
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting until {what}")
        time.sleep(step)

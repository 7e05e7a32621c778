"""What the monkey tells: its log of actions, a pass's summary, a failure's report.

Each action is numbered as it is taken (and printed as it goes with
SUMORA_MONKEY_VERBOSE=1), with the steps of checks and readings under it; a
failure's report gives the seed, the action number, the last 30 actions and
what the program printed last, which replay and explain it."""
import collections
import os

VERBOSE = bool(os.environ.get("SUMORA_MONKEY_VERBOSE"))
KEPT = 30  # the actions a failure's report shows


class Report:
    def __init__(self, seed):
        self.seed = seed
        self.history = collections.deque(maxlen=KEPT)
        self.count = 0

    def log(self, text):
        """An action, numbered."""
        self.count += 1
        self.history.append(f"{self.count}: {text}")
        if VERBOSE:
            print(self.history[-1], flush=True)

    def note(self, text):
        """A step of a check or of reading, told under the last action."""
        if self.history:
            self.history[-1] += f"\n       {text}"
        else:
            self.history.append(f"0: {text}")
        if VERBOSE:
            print(f"       {text}", flush=True)

    def passed(self, seconds, slowest):
        """slowest: the longest the program took to take an action, and after which."""
        print(f"monkey: seed {self.seed}, {self.count} actions in {seconds} s: passed")
        print(f"the longest the program took to take an action: {slowest[0]:.2f} s (action {slowest[1]})")

    def failed(self, failure, output, ending):
        """The failure, the seed and the last actions, the last lines of the
        program's output (the file output); for an end that nothing explains,
        the lines ending() gives too."""
        print(f"FAIL: {failure}")
        print(f"seed {self.seed}, action {self.count}; the last {len(self.history)} actions:")
        for line in self.history:
            print("  " + line)
        with open(output, errors="replace") as printed_file:
            printed = printed_file.read().splitlines()[-20:]
        if printed:
            print("the program's last output:")
            for line in printed:
                print("  " + line)
        if failure.ending:
            print("the X server then:")
            for line in ending():
                print("  " + line)

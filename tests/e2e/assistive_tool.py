#!/usr/bin/python3
"""Every test of Sumora as an assistive tool uses it, over the accessibility
bus alone: each test chosen by its radio button's action, the fields filled
through the editable-text interface, Calculate pressed by its action, the
result and the tail label read back, then File > Quit by its action. No
keyboard or pointer is used, so it runs on X11 and on a Wayland compositor
without input devices alike.
  assistive_tool.py          (in a session the driver runs, with Sumora started)
"""
import os
import sys

# The driver (tools/x11/driver), the only road to X11, is no test code: the
# benchmarks and tools use it too.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.realpath(__file__)), "..", "..", "tools", "x11"))

import driver  # noqa: E402

# Each test: radio caption, degrees of freedom by field, statistic, the
# written result, and whether "two-tailed" stands under it.
CASES = [
    ("Z", {}, "1.96", ".0500", True),
    ("t", {"Degrees of freedom": "10"}, "2.228", ".0500", True),
    ("F", {"Numerator degrees of freedom": "10", "Denominator degrees of freedom": "10"}, "2.978", ".0500", False),
    ("Chi-Square", {"Degrees of freedom": "10"}, "18.307", ".0500", False),
]


def calculate():
    calc = driver.find("Calculate", "push button")
    result = driver.find("p", "text")
    tail = driver.find("two-tailed", "label")
    for caption, dfs, statistic, expected, two_tailed in CASES:
        radio = driver.find(caption, "radio button")
        used = driver.act(radio, "toggle", "press", "click")
        driver.wait_until(lambda: driver.checked(radio), f"{caption} is checked")
        for name, value in dfs.items():
            driver.fill(name, value)
        driver.fill("Value of the test statistic", statistic)
        driver.act(calc, "press", "click")
        driver.wait_until(lambda: driver.showing(result) and driver.text_of(result) == expected,
                          f"the {caption} result reads {expected} (it reads {driver.text_of(result)!r})")
        if driver.showing(tail) != two_tailed:
            raise driver.Failure(f"{caption}: 'two-tailed' shown is {driver.showing(tail)}, expected {two_tailed}")
        print(f"{caption} chosen by its {used!r} action: p {driver.text_of(result)}"
              + (", two-tailed" if two_tailed else ""))
    driver.press("Quit")
    print("File > Quit chosen by its action")


if __name__ == "__main__":
    try:
        calculate()
    except driver.Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)

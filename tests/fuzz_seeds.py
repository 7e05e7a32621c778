#!/usr/bin/env python3
"""Writes the seed corpus of each libFuzzer target, beside the target's source:
a few hand-made inputs, one file each, named for the path it reaches. A run
starts from these (read-only) and keeps what it finds under build/; edit the
seeds here and run this again, which replaces the three folders whole.

  tests/fuzz_seeds.py
"""
import math
import pathlib
import shutil
import struct

TESTS = pathlib.Path(__file__).resolve().parent


def write(folder, seeds):
    folder = TESTS / folder
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir()
    for name, data in seeds.items():
        (folder / name).write_bytes(data)


# --- engine_fuzz: a flag byte (odd: map into the calculator's ranges), then
# three doubles, little-endian: the statistic and the two degrees of freedom.

def engine(a, b=1.0, c=1.0, mapped=False):
    return struct.pack("<B3d", 1 if mapped else 0, a, b, c)


def mapped(a_bits, b_bits, c_bits):
    return bytes([1]) + struct.pack("<3Q", a_bits, b_bits, c_bits)


inf, nan = math.inf, math.nan
ENGINE = {
    "nan": engine(nan, nan, nan),
    "infinities": engine(inf, inf, inf),
    "negative-infinities": engine(-inf, -inf, -inf),
    "zeros": engine(0.0, 0.0, 0.0),
    "negative-zero": engine(-0.0, 1.0, 1.0),
    "z-series-at-6.8": engine(6.8, 2.0, 3.0),
    "z-tail-past-6.8": engine(-6.800000000000001, 2.0, 3.0),
    "z-huge": engine(1e308, 1.0, 1.0),
    "odd-df-3": engine(2.228, 3.0, 3.0),
    "even-df-10": engine(2.228, 10.0, 10.0),
    "fractional-df": engine(1.5, 2.999, 1.5),
    "df-below-1": engine(1.0, 0.999999, 5.0),
    "df-at-the-maximum": engine(1.0, 1e6, 1e6),
    "df-past-the-maximum": engine(1.0, 1000000.5, 1e7),
    "negative-statistic": engine(-1.0, 5.0, 5.0),
    "df-not-a-number": engine(1.0, nan, nan),
    "denominator-df-below-1": engine(2.0, 5.0, 0.5),
    "short-input": engine(1.0)[:12],
    "chi-far-above-df": engine(1e6, 1.0, 1.0),
    "chi-far-below-df": engine(1e-300, 9999.0, 1.0),
    "chi-sum-overflows": engine(1500.0, 1000.0, 1.0),
    "f-one-numerator-df": engine(4.0, 1.0, 10.0),
    "f-at-1-tipping": engine(1.0, 6.0, 29.0),
    "f-upper-orientation": engine(9999.0, 9999.0, 2.0),
    "mapped-lowest": mapped(0, 0, 0),
    "mapped-highest": mapped(2**64 - 1, 2**64 - 1, 2**64 - 1),
    "mapped-middle": mapped(2**63, 2**63, 2**62),
}

# --- calculator_fuzz: events, each an operation byte whose low two bits say
# which kind and the rest which control:
#   0 click  (op >> 2) % 6: Z, t, F, chi-square, Calculate, Clear
#   1 key    (op >> 2) % 4: into df1, df2, the statistic, the result; one key byte follows
#   2 paste  same fields;  a length byte (% 16) and the text follow
#   3 the window's open event

BUTTONS = ["Z", "t", "F", "chi", "calc", "clear"]
FIELDS = ["df1", "df2", "stat", "p"]


def click(name):
    return bytes([BUTTONS.index(name) << 2])


def keys(field, text):
    op = FIELDS.index(field) << 2 | 1
    return b"".join(bytes([op, byte]) for byte in text.encode())


def paste(field, text):
    data = text.encode()
    assert len(data) < 16, text
    return bytes([FIELDS.index(field) << 2 | 2, len(data)]) + data


def open_event():
    return bytes([3])


def z(stat):
    return click("Z") + paste("stat", stat) + click("calc")


def t(df, stat):
    return click("t") + paste("df1", df) + paste("stat", stat) + click("calc")


def f(df1, df2, stat):
    return click("F") + paste("df1", df1) + paste("df2", df2) + paste("stat", stat) + click("calc")


def chi(df, stat):
    return click("chi") + paste("df1", df) + paste("stat", stat) + click("calc")


CALCULATOR = {
    # One seed per message, in the order the checks run.
    "no-test": click("calc"),
    "z-empty": click("Z") + click("calc"),
    "z-below": z("-9.01"),
    "z-above": z("9.0001"),
    "t-df-empty": click("t") + paste("stat", "1") + click("calc"),
    "t-df-zero": t("0", "1"),
    "t-df-above": t("1e5", "1"),
    "t-empty": click("t") + paste("df1", "10") + click("calc"),
    "t-below": t("10", "-0.1"),
    "t-above": t("10", "999.1"),
    "f-numerator-zero": f("0", "5", "2"),
    "f-denominator-above": f("5", "1e5", "2"),
    "f-empty": click("F") + paste("df1", "5") + paste("df2", "5") + click("calc"),
    "f-below": f("5", "5", "0.99"),
    "f-above": f("5", "5", "10000"),
    "chi-df-zero": chi("0", "1"),
    "chi-empty": click("chi") + paste("df1", "10") + click("calc"),
    "chi-below": chi("10", "-0.1"),
    "chi-above": chi("10", "9999.01"),
    # Results, at the ends of each range and at the usual critical values.
    "z-at-the-ends": z("-9") + paste("stat", "9") + click("calc"),
    "z-1.96": click("Z") + keys("stat", "1.96") + click("calc"),
    "t-2.228-typed": click("t") + keys("df1", "10") + keys("stat", "2.228") + click("calc"),
    "t-at-the-ends": t("1", "0") + paste("df1", "9999") + paste("stat", "999") + click("calc"),
    "f-at-the-ends": f("1", "1", "1") + paste("df1", "9999") + paste("df2", "9999") + paste("stat", "9999") + click("calc"),
    "chi-18.307": chi("10", "18.307"),
    "chi-at-the-ends": chi("1", "0") + paste("df1", "9999") + paste("stat", "9999") + click("calc"),
    "z-capped-at-0.9999": z("0"),
    "t-even-df": t("8", "1.5") + paste("df1", "2") + click("calc"),
    "t-tail-rounded-below-zero": t("1000", "31"),
    "f-numerator-above": f("1e5", "5", "2"),
    "f-one-numerator-df": f("1", "12", "4.75"),
    "f-at-1-tipping": f("6", "29", "1"),
    "f-denominator-one": f("9999", "1", "9999"),
    "chi-df-above": chi("1e5", "1"),
    "chi-far-above-df": chi("1", "9999"),
    # Number text as readNumber takes it: blanks, points, exponents, no digit.
    "text-without-digit": z("-.") + paste("stat", "  ") + click("calc") + t(".", "1"),
    "text-blanks-and-points": z("\t0.0") + paste("stat", "1.2.3") + click("calc"),
    "text-exponents": z("1E+0") + paste("stat", "3e-") + click("calc") + paste("stat", "2e-1x") + click("calc")
    + paste("stat", "3e") + click("calc") + paste("stat", "4ex") + click("calc"),
    "text-beyond-the-double-range": z("1e999") + paste("stat", "1e-999") + click("calc"),
    # What the fields do with keys and pastes.
    "keys-refused": click("t") + keys("df1", "a.-") + keys("stat", "x,+e") + keys("p", "5"),
    "backspace-and-tab": click("Z") + keys("stat", "12\b\t3") + click("calc"),
    "paste-beyond-the-length": click("Z") + paste("stat", "1.000000000009") + click("calc"),
    "paste-what-keys-cannot": z("+2.5e-1") + paste("stat", " 1,5") + click("calc") + paste("p", "7"),
    "paste-huge-df": t("1e19", "1") + paste("df1", "-1e999") + click("calc"),
    "field-full": click("Z") + keys("stat", "12345678"),
    "backspace-on-empty": click("Z") + keys("stat", "\b"),
    "multibyte-characters": click("Z") + paste("stat", "\u00e91\u00e9\u00e91\u00e9\u00e9\u00e9") + keys("stat", "\b\b") + click("calc"),
    "operation-without-its-byte": click("Z") + bytes([9]),
    "paste-without-its-length": click("Z") + bytes([10]),
    # After a result: another test, Clear, the open event.
    "result-then-open": z("1.96") + open_event(),
    "result-then-other-tests": z("1") + click("F") + click("t") + click("chi") + click("Z"),
    "result-then-clear-and-open": t("5", "2") + click("clear") + click("calc") + open_event(),
    "result-then-edit": chi("3", "4") + keys("df1", "1") + click("calc") + keys("stat", "\b"),
}

# --- number_text_fuzz: the text itself; its first eight bytes are also
# written as a double.

NUMBER_TEXT = {
    "empty": "",
    "zero": "0",
    "critical-value": "1.96",
    "point-first": ".5",
    "point-last": "5.",
    "point-then-exponent": "5.e3",
    "sign-point-exponent": "-.5E+2",
    "plus-and-blanks": " \t+2.5",
    "second-point": "1.2.3",
    "exponent-without-digits": "3e-x",
    "exponent-at-the-end": "7e",
    "sign-at-the-end": "7e+",
    "blanks-only": " \t ",
    "sign-only": "-",
    "two-points": "1..2",
    "leading-zeros": "00000000000000000000.000123",
    "many-digits": "123456789012345678901234567890123456789.5",
    "halfway-above-2^53": "9007199254740993",
    "halfway-then-more": "9007199254740993.0000000000000000000000001",
    "largest": "1.7976931348623157e308",
    "rounds-to-largest": "1.7976931348623158e308",
    "beyond-largest": "1.8e308",
    "smallest-normal": "2.2250738585072014e-308",
    "subnormal": "1e-310",
    "smallest-subnormal": "4.9406564584124654e-324",
    "halfway-below-smallest": "2.4703282292062328e-324",
    "below-halfway-smallest": "2.4703282292062327e-324",
    "exponent-saturates": "1e99999999999999999999",
    "negative-exponent-saturates": "0.0001e-99999999999",
    "tie-at-the-fifth-decimal": "0.03125",
    "rounds-up-to-one": "0.99995",
    "hex-is-not-read": "0x1p3",
    "words-are-not-read": "inf nan",
}

if __name__ == "__main__":
    write("engine/engine_fuzz_corpus", ENGINE)
    write("calculator/calculator_fuzz_corpus", CALCULATOR)
    write("calculator/number_text_fuzz_corpus", {k: v.encode() for k, v in NUMBER_TEXT.items()})

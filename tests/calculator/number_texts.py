#!/usr/bin/env python3
"""Prints number texts, one a line in hexadecimal, for NumberTextReplay: the
seeds of number_text_fuzz, texts so long that their digits outweigh their
exponent, then texts drawn from a fixed seed where reading and writing are
hardest: 15 to 800 digits, exponents at the ends of the double range, halves
at the fifth decimal written short and long.

  tests/calculator/number_texts.py [COUNT]
"""
import pathlib
import random
import sys

count = int(sys.argv[1]) if len(sys.argv) > 1 else 100000
seeds = pathlib.Path(__file__).resolve().parent / "number_text_fuzz_corpus"
for seed in sorted(seeds.iterdir()):
    print(seed.read_bytes().hex())
for text in ["1" * 200000 + "e-150000", "0." + "0" * 200000 + "1e2000000", "0." + "0" * 200000 + "1e150000"]:
    print(text.encode().hex())

draw = random.Random(20261213)
for _ in range(count):
    digits = "".join(draw.choice("0123456789") for _ in range(draw.choice([1, 2, 5, 15, 16, 17, 18, 19, 20, 25, 40, 100, 800])))
    if draw.random() < 0.5:
        point = draw.randint(0, len(digits))
        digits = digits[:point] + "." + digits[point:]
    exponent = draw.choice([None, draw.randint(-400, 400), draw.randint(-345, -300), draw.randint(290, 310), draw.randint(-30, 30)])
    text = digits if exponent is None else digits + draw.choice("eE") + str(exponent)
    print(text.encode().hex())
    half = (draw.randint(0, 99999) + 0.5) / 100000
    print(repr(half).encode().hex())
    print(("%.30f" % half).encode().hex())

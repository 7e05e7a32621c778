#!/usr/bin/env python3
"""Independent transcription of the probability methods, step by step.

Python floats are IEEE doubles, every operation is rounded on its own (no
fused multiply-add) and math.log/exp/atan/sin/cos/sqrt call the C library,
so this gives the same bits as the C++ engine built with -ffp-contract=off.
It is kept deliberately literal (the F series as the two-entry loop of the
published algorithm) so that it shares no restructuring with engine/.

Run it to print the bit-exact spot values used by tests/engine as C++ rows:
    python3 tools/prob_steps.py
or, with --grid, a grid of inputs across the whole domain as lines
"function arguments... result" (hex floats) for tests/engine's grid check.
"""
import math


def cap(p):
    return 0.9999 if p > 0.9999 else p


def lngamma(v):
    y = v - 1.0
    w = y + 5.5
    u = (y + 0.5) * math.log(w) - w
    g = 1.0
    for c, j in ((76.18009173, 1.0), (-86.50532033, 2.0), (24.01409822, 3.0),
                 (-1.231739516, 4.0), (0.00120858, 5.0), (-0.000005364, 6.0)):
        g = g + c / (y + j)
    return u + math.log(2.506628275 * g)


def zprob(z):
    x = abs(z)
    if x > 6.8:
        x2 = x * x
        r = 1.0 - 1.0 / ((x2 + 3.0) - 1.0 / (0.22 * x2 + 0.704))
        q = 0.3989422804014327 * math.exp(-x2 / 2.0) * r / x
        p = 2.0 * q
    else:
        y = x * x / 4.0
        a, b, s, k, last = 1.0, y, 1.0, 2, 0.0
        while True:
            a = (b - a) * y / float(k)
            k += 1
            s = s + a / float(k)
            if s == last:
                break
            b = (a - b) * y / float(k)
            k += 1
            last = s
        s = 0.3989422804014327 * x * math.exp(-y / 2.0) * s
        p = 2.0 * (0.5 - s)
    return cap(p)


def tprob(t, df):
    n = int(df)
    th = math.atan(abs(t) / math.sqrt(float(n)))
    sn, cs = math.sin(th), math.cos(th)
    r = n - 2 * math.floor(n / 2)
    if r == 1:
        a = th
        if n >= 3:
            e = sn * cs
            a = a + e
        if n >= 5:
            for i in range(1, (n - 3) // 2 + 1):
                e = e * cs * cs * float(2 * i) / float(2 * i + 1)
                a = a + e
        a = (1.0 - 0.36338023) * a
    else:
        a = sn
        if n >= 4:
            e = sn
            for i in range(1, (n - 2) // 2 + 1):
                e = e * cs * cs * float(2 * i - 1) / float(2 * i)
                a = a + e
    return cap(2.0 * (1.0 - 0.5 * (1.0 + a)))


def ln(v):
    return -math.inf if v == 0.0 else math.log(v)


def x2prob(x, df):
    n = int(df)
    h = 0.5 * x
    a = 0.5 * float(n)
    g = lngamma(a + 1.0)
    try:
        w = math.exp(a * ln(h) - g - h)
    except OverflowError:
        w = math.inf
    if w == 0.0:
        s = 0.0
    else:
        s, e, d = 1.0, 1.0, a
        while True:
            d = d + 1.0
            e = e * h / d
            s = s + e
            if not (e / s > 0.000001):
                break
    return cap(1.0 - s * w)


def fprob(f, df1, df2):
    d1, d2 = int(df1), int(df2)
    eps = 0.00001 if d1 == 1 else 0.001
    a = float(d1) / 2.0
    b = float(d2) / 2.0
    m = a + b
    lb = lngamma(a) + lngamma(b) - lngamma(m)
    big_x = float(d2) / (float(d2) + float(d1) * f)
    if b >= m * big_x:
        x, y, al, be, comp = big_x, 1.0 - big_x, b, a, True
    else:
        x, y, al, be, comp = 1.0 - big_x, big_x, a, b, False
    e, i, s = 1.0, 1, 1.0
    k = int(y * m + be)
    rho = x / y
    step = "A"
    while True:
        if step == "A":
            delta = be - float(i)
            if k == 0:
                rho = x
        e = e * delta * rho / (al + float(i))
        s = s + e
        if abs(e) <= eps and abs(e) <= eps * s:
            break
        i += 1
        k -= 1
        if k >= 0:
            step = "A"
        else:
            delta = m
            m = m + 1.0
            step = "B"
    r = math.exp(al * ln(x) + (be - 1.0) * ln(y) - lb) * s / al
    if comp:
        r = 1.0 - r
    return cap(1.0 - r)


# Spot inputs: the published reference rows, the branch and loop borders,
# and a spread of ordinary values.
SPOTS = [
    ("zprob", (0.0,)), ("zprob", (1.0,)), ("zprob", (-1.96,)), ("zprob", (2.576,)),
    ("zprob", (6.8,)), ("zprob", (6.800000000000001,)), ("zprob", (7.0,)),
    ("zprob", (9.0,)), ("zprob", (-0.3,)), ("zprob", (3.1,)),
    ("tprob", (0.0, 1)), ("tprob", (1.0, 1)), ("tprob", (1.0, 2)), ("tprob", (12.706, 1)),
    ("tprob", (2.228, 10)), ("tprob", (1.96, 9999)), ("tprob", (999.0, 1)),
    ("tprob", (999.0, 2)), ("tprob", (999.0, 9999)), ("tprob", (2.5, 3)),
    ("tprob", (2.5, 4)), ("tprob", (2.5, 5)), ("tprob", (0.7, 9998)), ("tprob", (3.3, 37)),
    ("x2prob", (0.0, 1)), ("x2prob", (1.0, 1)), ("x2prob", (3.841, 1)),
    ("x2prob", (18.307, 10)), ("x2prob", (124.342, 100)), ("x2prob", (100.0, 1)),
    ("x2prob", (9999.0, 9999)), ("x2prob", (0.5, 1000)), ("x2prob", (1400.0, 1)),
    ("x2prob", (1421.0, 1)), ("x2prob", (7.7, 3)), ("x2prob", (5000.0, 4000)),
    ("fprob", (1.0, 1, 1)), ("fprob", (161.45, 1, 1)), ("fprob", (4.96, 1, 10)),
    ("fprob", (2.978, 10, 10)), ("fprob", (1.0, 1, 9999)), ("fprob", (9999.0, 1, 1)),
    ("fprob", (9999.0, 9999, 1)), ("fprob", (9999.0, 9999, 9999)),
    ("fprob", (1.0, 6, 29)), ("fprob", (1.0000001, 6, 29)), ("fprob", (1.0, 10, 10)),
    ("fprob", (3.5, 3, 9998)), ("fprob", (1.2, 9999, 2)), ("fprob", (2.2, 7, 13)),
]


def grid():
    """Inputs spread over the domain, borders included; deterministic."""
    dfs = [1, 2, 3, 4, 5, 6, 7, 10, 29, 30, 99, 100, 101, 998, 999, 1000, 5000, 9998, 9999]
    for i in range(-90, 91):
        yield "zprob", (i / 10.0,)
    yield "zprob", (6.8,)
    yield "zprob", (6.800000000000001,)
    for t in (0.0, 0.1, 0.5, 1.0, 1.5, 2.0, 2.228, 3.0, 5.0, 12.706, 50.0, 999.0):
        for df in dfs:
            yield "tprob", (t, float(df))
    for x in (0.0, 0.01, 0.5, 1.0, 3.841, 10.0, 50.0, 100.0, 500.0, 1000.0, 1421.0, 5000.0, 9999.0):
        for df in dfs:
            yield "x2prob", (x, float(df))
    for f in (1.0, 1.0000001, 1.5, 2.978, 4.96, 10.0, 161.45, 1000.0, 9999.0):
        for df1 in (1, 2, 3, 6, 10, 29, 100, 9999):
            for df2 in (1, 2, 3, 6, 10, 29, 100, 9998):
                yield "fprob", (f, float(df1), float(df2))


FUNCS = {"zprob": zprob, "tprob": tprob, "x2prob": x2prob, "fprob": fprob}


def main():
    import sys
    if "--grid" in sys.argv:
        for name, args in grid():
            value = FUNCS[name](*args)
            # Far above its degrees of freedom the literal chi-square steps
            # overflow (or their weight underflows); the engine departs from
            # them there on purpose, so those inputs are left out.
            if name == "x2prob" and (not math.isfinite(value) or (value == 0.9999 and args[0] > args[1])):
                continue
            print(name, *(float(a).hex() for a in args), value.hex())
        return
    for name, args in SPOTS:
        value = FUNCS[name](*args)
        shown = ", ".join(repr(float(a)) for a in args)
        print(f'    SPOT({name}({shown}), {value.hex()}),  // {value:.6g}')


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Draws the accuracy pictures of docs/accuracy.md from the sweep's CSV and
prints the table of worst cases.

  build/release/tools/accuracy/accuracy > accuracy.csv
  tools/accuracy/plot_accuracy.py accuracy.csv docs/accuracy

Each picture shows |engine - exact| in units of the fourth decimal (1 means
0.0001, the last digit shown), on a log scale from 0.001 up; white is below
0.001. The black line encloses where the error reaches half a unit, where
the shown digit can differ from the exact one."""
import collections
import csv
import os
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
from matplotlib.colors import LogNorm  # noqa: E402

FLOOR = 1e-3


def load(path):
    rows = collections.defaultdict(list)
    with open(path) as source:
        for row in csv.DictReader(source):
            rows[row["test"]].append(row)
    return rows


def grid(rows, x_of, y_of):
    """Error per (x, y) cell, the largest where several points share one."""
    xs = sorted({x_of(r) for r in rows})
    ys = sorted({y_of(r) for r in rows})
    cells = np.full((len(ys), len(xs)), np.nan)
    xi = {x: i for i, x in enumerate(xs)}
    yi = {y: i for i, y in enumerate(ys)}
    for r in rows:
        i, j = yi[y_of(r)], xi[x_of(r)]
        error = float(r["error_in_fourth_decimal"])
        cells[i, j] = error if np.isnan(cells[i, j]) else max(cells[i, j], error)
    return np.array(xs), np.array(ys), cells


def heat_map(axes, xs, ys, cells, xlabel, ylabel, title):
    shown = np.where(cells < FLOOR, np.nan, cells)
    mesh = axes.pcolormesh(xs, ys, shown, norm=LogNorm(vmin=FLOOR, vmax=300), cmap="magma_r", shading="nearest")
    if np.nanmax(cells) >= 0.5:
        axes.contour(xs, ys, cells, levels=[0.5], colors="black", linewidths=0.8)
    axes.set_xscale("log")
    axes.set_yscale("log")
    axes.set_xlabel(xlabel)
    axes.set_ylabel(ylabel)
    axes.set_title(title)
    return mesh


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    rows = load(sys.argv[1])
    out = sys.argv[2]
    os.makedirs(out, exist_ok=True)

    # Z: one line over the statistic.
    z = sorted(rows["Z"], key=lambda r: float(r["statistic"]))
    fig, axes = plt.subplots(figsize=(7, 3))
    axes.semilogy([float(r["statistic"]) for r in z],
                  [max(float(r["error_in_fourth_decimal"]), 1e-14) for r in z], linewidth=0.8)
    axes.set_xlabel("z")
    axes.set_ylabel("error (units of 0.0001)")
    axes.set_title("Z: error of the two-tailed probability")
    fig.tight_layout()
    fig.savefig(os.path.join(out, "z.png"), dpi=110)
    plt.close(fig)

    # t and chi-square: statistic x degrees of freedom (0 left out: log axes).
    for test, name, xlabel in (("t", "t", "t"), ("chi-square", "chi-square", "chi-square value")):
        subset = [r for r in rows[test] if float(r["statistic"]) > 0]
        xs, ys, cells = grid(subset, lambda r: float(r["statistic"]), lambda r: int(r["df1"]))
        fig, axes = plt.subplots(figsize=(7, 4.5))
        mesh = heat_map(axes, xs, ys, cells, xlabel, "degrees of freedom", f"{name}: error of the probability")
        fig.colorbar(mesh, label="error (units of 0.0001)")
        fig.tight_layout()
        fig.savefig(os.path.join(out, f"{name}.png"), dpi=110)
        plt.close(fig)

    # F: f - 1 x denominator df, one panel per numerator df.
    panels = (1, 2, 3, 5, 9, 1487)
    fig, grid_axes = plt.subplots(2, 3, figsize=(12, 7), sharex=True, sharey=True)
    for axes, df1 in zip(grid_axes.flat, panels):
        subset = [r for r in rows["F"] if int(r["df1"]) == df1 and float(r["statistic"]) > 1]
        xs, ys, cells = grid(subset, lambda r: float(r["statistic"]) - 1, lambda r: int(r["df2"]))
        mesh = heat_map(axes, xs, ys, cells, "f - 1", "denominator df", f"F, numerator df {df1}")
    fig.colorbar(mesh, ax=grid_axes, label="error (units of 0.0001)")
    fig.savefig(os.path.join(out, "f.png"), dpi=100)
    plt.close(fig)

    # The worst cases, as a Markdown table.
    print("| test | statistic | df | engine | exact | error | shown | exact shown |")
    print("|---|---|---|---|---|---|---|---|")
    for test in ("Z", "t", "chi-square", "F"):
        worst = sorted(rows[test], key=lambda r: -float(r["error_in_fourth_decimal"]))[:3 if test == "F" else 1]
        for r in worst:
            df = {"Z": "-", "F": f"{r['df1']}, {r['df2']}"}.get(test, r["df1"])
            print(f"| {test} | {float(r['statistic']):.6g} | {df} | {float(r['engine']):.6g} | "
                  f"{float(r['exact']):.6g} | {float(r['engine']) - float(r['exact']):+.2g} | "
                  f"{r['written_engine']} | {r['written_exact']} |")
    for test in ("Z", "t", "chi-square", "F"):
        differs = sum(int(r["differs"]) for r in rows[test])
        print(f"{test}: {differs} of {len(rows[test])} grid points shown differently", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main())

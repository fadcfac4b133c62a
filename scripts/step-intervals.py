#!/usr/bin/env python3
"""Reads the step pulses of a vorlath-sim trace back, axis by axis.

    scripts/step-intervals.py TRACE.vcd [--pins X=2/3,Y=4/5,Z=6/7] [--ppm 400]
                              [--first N] [--window-ms 10] [--json]

For each axis (its step and direction pins, DB-25 numbers, default those of the sample
CNC.ini) it prints: the number of rising edges of the step line; the first N intervals
between rising edges (us); the intervals around every reversal (the direction line
changed between two steps: the two before the turn, the turn's own gap, the two after);
the shortest interval; and the axis's peak acceleration in mm/s^2 over windows of
--window-ms milliseconds: (p(t + 2w) - 2 p(t + w) + p(t)) / w^2, the change between the mean
speeds of two successive windows, p the axis's signed position read from its pulses
(linear between rising edges), for every t from the first edge to the last in 0.1 ms steps.
The figures come from the pulses alone, not from anything the planner computed. Time
spans: from the first rising edge of any axis to the last.
"""
import argparse
import bisect
import json
import sys


def read_vcd(path):
    """Returns ({pin: [(time_us, level), ...]}, end_time_us)."""
    ids = {}
    changes = {}
    now = 0
    scale = 1.0
    in_defs = True
    with open(path, encoding="ascii") as f:
        tokens = f.read().split()
    i = 0
    while i < len(tokens):
        tok = tokens[i]
        if in_defs:
            if tok == "$timescale":
                unit = tokens[i + 1]
                scale = {"1us": 1.0, "1ns": 1e-3, "1ms": 1e3}.get(unit, 1.0)
            elif tok == "$var":
                ident, name = tokens[i + 3], tokens[i + 4]
                if name.startswith("pin"):
                    pin = int(name[3:].split("_")[0])
                    ids[ident] = pin
                    changes[pin] = []
            elif tok == "$enddefinitions":
                in_defs = False
            i += 1
            continue
        if tok.startswith("#"):
            now = int(tok[1:]) * scale
        elif tok[0] in "01" and tok[1:] in ids:
            changes[ids[tok[1:]]].append((now, int(tok[0])))
        i += 1
    return changes, now


def level_at(wire, t):
    """The level of a wire just before time t (changes at t not yet applied)."""
    level = 0
    for when, value in wire:
        if when >= t:
            break
        level = value
    return level


def rising_edges(wire):
    out = []
    level = 0
    for when, value in wire:
        if value == 1 and level == 0:
            out.append(when)
        level = value
    return out


def position_at(edges, positions, t):
    """The signed step count at time t, linear between rising edges."""
    k = bisect.bisect_right(edges, t)
    if k == 0:
        return 0.0
    if k == len(edges):
        return float(positions[-1])
    f = (t - edges[k - 1]) / (edges[k] - edges[k - 1])
    return positions[k - 1] + (positions[k] - positions[k - 1]) * f


def analyse_axis(step_wire, dir_wire, ppm, first_n, window_us):
    edges = rising_edges(step_wire)
    signs = [1 if level_at(dir_wire, t + 1e-9) else -1 for t in edges]
    intervals = [edges[i] - edges[i - 1] for i in range(1, len(edges))]
    result = {
        "steps": len(edges),
        "first": intervals[:first_n],
        "shortest": min(intervals) if intervals else None,
        "reversals": [],
        "peakAccelMmPerS2": 0.0,
    }
    for i in range(1, len(edges)):
        if signs[i] != signs[i - 1]:
            # intervals[i - 1] is the gap from edge i-1 to edge i: the turn.
            lo, hi = max(0, i - 3), min(len(intervals), i + 2)
            result["reversals"].append(intervals[lo:hi])
    positions = []
    p = 0
    for sgn in signs:
        p += sgn
        positions.append(p)
    peak = 0.0
    if edges:
        w = window_us
        t = edges[0]
        while t + 2 * w <= edges[-1]:
            a = (position_at(edges, positions, t + 2 * w) - 2 * position_at(edges, positions, t + w)
                 + position_at(edges, positions, t)) / (w * 1e-6) ** 2
            if abs(a) / ppm > peak:
                peak = abs(a) / ppm
                result["peakAtUs"] = t
            t += 100.0
    result["peakAccelMmPerS2"] = round(peak, 1)
    return result, edges


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("trace")
    parser.add_argument("--pins", default="X=2/3,Y=4/5,Z=6/7")
    parser.add_argument("--ppm", type=float, default=400.0)
    parser.add_argument("--first", type=int, default=4)
    parser.add_argument("--window-ms", type=float, default=10.0)
    parser.add_argument("--json", action="store_true")
    args = parser.parse_args()

    changes, _ = read_vcd(args.trace)
    report = {}
    all_edges = []
    for wiring in args.pins.split(","):
        axis, pins = wiring.split("=")
        step, direction = (int(x) for x in pins.split("/"))
        axis_report, edges = analyse_axis(changes.get(step, []), changes.get(direction, []),
                                          args.ppm, args.first, args.window_ms * 1000.0)
        if axis_report["steps"]:
            report[axis] = axis_report
        all_edges += edges
    report["spanUs"] = (max(all_edges) - min(all_edges)) if all_edges else 0
    if args.json:
        json.dump(report, sys.stdout, indent=1)
        print()
        return
    for axis, r in report.items():
        if axis == "spanUs":
            continue
        print(f"{axis}: {r['steps']} steps, first intervals {r['first']} us, "
              f"shortest {r['shortest']} us, peak {r['peakAccelMmPerS2']} mm/s^2"
              f" (windows from {r.get('peakAtUs', 0):.0f} us)")
        for turn in r["reversals"][:6]:
            print(f"   reversal: {turn} us")
        if len(r["reversals"]) > 6:
            print(f"   ... {len(r['reversals'])} reversals in all")
    print(f"span {report['spanUs']:.0f} us")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Ramped time of programs against a trapezoid planner with the same limits.

    scripts/trapezoid-compare.py --sim build/vorlath-sim --settings CNC.ini
                                 [--junction-deviation 0.01] [--blocks 16] [--markdown]
                                 PROGRAM...

For each program it prints the time the controller takes (`vorlath-sim --check`, equal to
the stepping dry run) and the time a trapezoid planner computes with the same limits, the
rules of grbl's planner:
  - a block's nominal speed is its feed (G0 the rapid rate, G1 the feed), lowered so that
    no axis exceeds its own top rate: v * |u_i| <= max_i;
  - its acceleration is the highest the axes allow along it: min over moving axes of
    a_i / |u_i| (per-axis acceleration scaled to the path);
  - a junction's speed follows junction deviation, v^2 = a_j * d * sin(t/2) / (1 - sin(t/2)),
    t the angle between the reversed incoming and the outgoing direction, a_j the
    acceleration along u_out - u_in, and at most either block's nominal speed;
  - the look-ahead holds --blocks blocks (grbl: 16, of which 15 are planned): when a block
    starts it is planned with the blocks streamed behind it, the last of them ending at
    rest; its entry is what the block before left; it follows a trapezoid from there;
  - no start speed: every stop is at 0 (grbl's minimum junction speed is 0).
X, Y and Z move together in a block, as grbl moves them; the controller moves a block's
X/Y, then its Z.

The limits come from the settings file (CNC.ini, GBK): pulses per mm per axis, the feed of
the two speeds as the controller steps them (the step delay rule: about five times the
typed value), each axis's acceleration (X加速度, ...); the top rate of every axis is the
rapid rate's. Programs: absolute G0/G1 X Y Z in millimetres (the controller's dialect);
other lines are skipped.
"""
import argparse
import json
import math
import subprocess
import sys

AXES = "XYZ"


def read_settings(path):
    values = {}
    with open(path, "rb") as f:
        for raw in f.read().decode("gbk").splitlines():
            if "=" in raw:
                key, value = raw.split("=", 1)
                values[key.strip()] = value.strip()
    return values


def step_feed_mm_per_s(speed, pulses_x, pulses_axis):
    """The real feed of a typed speed on an axis: the step delay rule, X's pulses per mm."""
    delay_us = int(1.0 / ((speed / 60.0) * pulses_x) * 100000.0)
    rate_hz = 1e6 / (2.0 * max(delay_us, 1))
    return rate_hz / pulses_axis


def limits_from(values):
    pulses = [float(values[f"{a}脉冲数"]) for a in AXES]
    rapid = [step_feed_mm_per_s(float(values["最大进给速度"]), pulses[0], p) for p in pulses]
    feed = step_feed_mm_per_s(float(values["最大铣削速度"]), pulses[0], pulses[0])
    accel = [float(values.get(f"{a}加速度", "0")) for a in AXES]
    if min(accel) <= 0:
        sys.exit("trapezoid-compare: every axis needs an acceleration (X加速度, ...)")
    return {"rapid": rapid, "feed": feed, "accel": accel}


def read_blocks(path, limits):
    """[(delta vector mm, feed mm/s)] of the program's moves."""
    blocks = []
    pos = [0.0, 0.0, 0.0]
    rapid = True
    with open(path, "rb") as f:
        text = f.read().decode("latin-1").upper()
    for line in text.splitlines():
        words = line.replace("G", " G").replace("X", " X").replace("Y", " Y").replace("Z", " Z")
        target = list(pos)
        moved = False
        for word in words.split():
            head, rest = word[0], word[1:]
            try:
                number = float(rest)
            except ValueError:
                continue
            if head == "G" and number in (0.0, 1.0):
                rapid = number == 0.0
            elif head in AXES:
                target[AXES.index(head)] = number
                moved = True
        if not moved:
            continue
        delta = [t - p for t, p in zip(target, pos)]
        pos = target
        if math.sqrt(sum(d * d for d in delta)) > 1e-9:
            feed = min(limits["rapid"]) if rapid else limits["feed"]
            blocks.append((delta, feed))
    return blocks


def limit_by_axes(value, unit, per_axis):
    """The largest v with v * |u_i| <= per_axis[i] on every moving axis, at most value."""
    for u, m in zip(unit, per_axis):
        if abs(u) > 1e-12:
            value = min(value, m / abs(u))
    return value


def plan(blocks, limits, deviation, buffer_blocks):
    """Seconds the trapezoid planner takes over `blocks`."""
    n = len(blocks)
    length, unit, nominal, accel, junction = [], [], [], [], []
    for i, (delta, feed) in enumerate(blocks):
        l = math.sqrt(sum(d * d for d in delta))
        u = [d / l for d in delta]
        length.append(l)
        unit.append(u)
        nominal.append(limit_by_axes(feed, u, limits["rapid"]))
        accel.append(limit_by_axes(float("inf"), u, limits["accel"]))
        if i == 0:
            junction.append(0.0)
            continue
        prev = unit[i - 1]
        cos_t = -sum(a * b for a, b in zip(prev, u))
        if cos_t > 0.999999:  # a reversal: a stop
            v2 = 0.0
        elif cos_t < -0.999999:  # straight on
            v2 = float("inf")
        else:
            jv = [b - a for a, b in zip(prev, u)]
            jl = math.sqrt(sum(c * c for c in jv))
            ja = limit_by_axes(float("inf"), [c / jl for c in jv], limits["accel"])
            sin_half = math.sqrt(0.5 * (1.0 - cos_t))
            v2 = ja * deviation * sin_half / (1.0 - sin_half)
        junction.append(min(v2, nominal[i - 1] ** 2, nominal[i] ** 2))
    planned = max(buffer_blocks - 1, 1)
    total = 0.0
    entry2 = 0.0
    for i in range(n):
        last = min(n - 1, i + planned - 1)
        exit2 = 0.0  # the last planned block ends at rest
        for j in range(last, i, -1):
            exit2 = min(junction[j], exit2 + 2.0 * accel[j] * length[j])
        exit2 = min(exit2, entry2 + 2.0 * accel[i] * length[i])
        total += trapezoid_time(math.sqrt(entry2), math.sqrt(exit2), nominal[i], accel[i],
                                length[i])
        entry2 = exit2
    return total


def trapezoid_time(v0, v1, vn, a, l):
    up = max(vn * vn - v0 * v0, 0.0) / (2.0 * a)
    down = max(vn * vn - v1 * v1, 0.0) / (2.0 * a)
    if up + down <= l:
        return (vn - v0) / a + (vn - v1) / a + (l - up - down) / vn
    peak = math.sqrt(max((2.0 * a * l + v0 * v0 + v1 * v1) / 2.0, max(v0, v1) ** 2))
    return (peak - v0) / a + (peak - v1) / a


def controller_seconds(sim, settings, program):
    out = subprocess.run([sim, "--check", "--settings", settings, program], check=True,
                         capture_output=True, text=True).stdout
    return json.loads(out)["elapsedUs"] / 1e6


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--sim", required=True)
    parser.add_argument("--settings", required=True)
    parser.add_argument("--junction-deviation", type=float, default=0.01)
    parser.add_argument("--blocks", type=int, default=16)
    parser.add_argument("--markdown", action="store_true")
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()
    limits = limits_from(read_settings(args.settings))
    rows = []
    for program in args.programs:
        blocks = read_blocks(program, limits)
        ours = controller_seconds(args.sim, args.settings, program)
        theirs = plan(blocks, limits, args.junction_deviation, args.blocks)
        rows.append((program.rsplit("/", 1)[-1], len(blocks), ours, theirs))
    if args.markdown:
        print("| program | moves | controller, s | trapezoid planner, s | ratio |")
        print("|---|---:|---:|---:|---:|")
        for name, moves, ours, theirs in rows:
            print(f"| {name} | {moves} | {ours:.3f} | {theirs:.3f} | {ours / theirs:.2f} |")
    else:
        for name, moves, ours, theirs in rows:
            print(f"{name}: {moves} moves, controller {ours:.3f} s, trapezoid planner "
                  f"{theirs:.3f} s, ratio {ours / theirs:.2f}")


if __name__ == "__main__":
    main()

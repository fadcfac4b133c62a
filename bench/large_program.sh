#!/usr/bin/env bash
# Large-program benchmark: generates a G0/G1 program of LINES lines (default 1,000,000) and
# runs it through vorlath-sim on its virtual clock, so the figure is the cost of reading,
# keeping, interpreting and stepping the lines, not the machining time. Prints one JSON
# object: lines and steps per second, peak resident memory (from /usr/bin/time -v), the
# program's size and average line length (with its CR LF), and the peak memory per line
# beyond that of an empty program.
#
# Usage: bench/large_program.sh [BUILD_DIR] [LINES] [run|check] [ramps]
#        (BUILD_DIR default: build, LINES 1000000, run)
#
# With "check" the program goes through the program check (vorlath-sim --check) instead of
# the stepping dry run: the same keys, computed per line in closed form.
#
# The settings are the CNC.ini beside vorlath-sim. With "ramps" they get acceleration ramps
# added (X and Y 300 mm/s^2 from 90 mm/min, Z 200 mm/s^2 from 60 mm/min), so the look-ahead
# and the ramped timing are measured; the output then says "ramps": true.
#
# The program engraves a raster of short strokes (0.05 mm to 0.3 mm, 20 to 120 steps at
# 400 pulses per mm) inside a 20 mm square, with a G0 hop and Z moves every 50 lines, so
# most of the time goes into the lines rather than into long runs of steps.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:-$here/../build}"
lines="${2:-1000000}"
mode="${3:-run}"
case "$mode" in
    run) simArgs=() ;;
    check) simArgs=(--check) ;;
    *) echo "large_program.sh: the third argument is \"run\", \"check\" or nothing" >&2; exit 2 ;;
esac
ramps="${4:-}"
case "$ramps" in
    ramps | "") ;;
    *) echo "large_program.sh: the fourth argument is \"ramps\" or nothing" >&2; exit 2 ;;
esac
sim="$build/vorlath-sim"
if [[ ! -x "$sim" ]]; then
    echo "large_program.sh: no $sim; build it first (cmake --build $build --target vorlath-sim)" >&2
    exit 2
fi
if [[ ! -x /usr/bin/time ]]; then
    echo "large_program.sh: /usr/bin/time is needed (apt-get install time)" >&2
    exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
program="$work/large.GC"

if [[ -n "$ramps" ]]; then
    if [[ ! -f "$build/CNC.ini" ]]; then
        echo "large_program.sh: no $build/CNC.ini to add the ramps to" >&2
        exit 2
    fi
    # The ramp keys in GBK: X加速度 (mm/s^2) and X起始速度 (mm/min), then Y and Z.
    accel=$'\xBC\xD3\xCB\xD9\xB6\xC8'
    start=$'\xC6\xF0\xCA\xBC\xCB\xD9\xB6\xC8'
    {
        cat "$build/CNC.ini"
        printf '\r\nX%s=300\r\nX%s=90\r\n' "$accel" "$start"
        printf 'Y%s=300\r\nY%s=90\r\n' "$accel" "$start"
        printf 'Z%s=200\r\nZ%s=60\r\n' "$accel" "$start"
    } > "$work/CNC.ini"
    simArgs+=(--settings "$work/CNC.ini")
fi

# Deterministic: a fixed seed, so every run gets the same program.
awk -v n="$lines" 'BEGIN {
    srand(20240601);
    x = 10; y = 10; z = 0;
    for (i = 1; i <= n; i++) {
        if (i % 50 == 1) {
            z = (z == 0) ? -0.1 : 0;
            printf "G0 X%.3f Y%.3f Z%.2f\r\n", x, y, z;
            continue;
        }
        x += (rand() < 0.5 ? -1 : 1) * (0.05 + int(rand() * 6) * 0.05);
        y += (rand() < 0.5 ? -1 : 1) * (0.05 + int(rand() * 6) * 0.05);
        if (x < 0) x = -x; if (x > 20) x = 40 - x;
        if (y < 0) y = -y; if (y > 20) y = 40 - y;
        printf "G1 X%.3f Y%.3f\r\n", x, y;
    }
}' > "$program"

bytes=$(stat -c %s "$program")
report="$work/report.json"
timing="$work/time.txt"
/usr/bin/time -v "$sim" "${simArgs[@]}" "$program" > "$report" 2> "$timing"

seconds=$(awk -F': ' '/Elapsed \(wall clock\)/ {
    n = split($2, p, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + p[i]; print s }' "$timing")
user=$(awk -F': ' '/User time/ {print $2}' "$timing")
rssKb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$timing")
linesRun=$(awk -F': ' '/"linesRun"/ {gsub(/[ ,]/, "", $2); print $2}' "$report")
steps=$(awk -F'[][]' '/"steps"/ {n = split($2, s, ","); t = 0; for (i = 1; i <= n; i++) t += s[i]; print t}' "$report")

# An empty program for the fixed part of the peak (libraries, settings, buffers).
: > "$work/empty.GC"
/usr/bin/time -v "$sim" "${simArgs[@]}" "$work/empty.GC" > /dev/null 2> "$work/time0.txt"
baseKb=$(awk -F': ' '/Maximum resident set size/ {print $2}' "$work/time0.txt")

awk -v mode="$mode" -v ramps="$([[ -n "$ramps" ]] && echo true || echo false)" -v lines="$lines" -v run="$linesRun" -v bytes="$bytes" -v s="$seconds" -v u="$user" \
    -v rss="$rssKb" -v base="$baseKb" -v steps="$steps" 'BEGIN {
    printf "{\n  \"mode\": \"%s\",\n  \"ramps\": %s,\n", mode, ramps;
    printf "  \"lines\": %d,\n  \"linesRun\": %d,\n", lines, run;
    printf "  \"programBytes\": %d,\n  \"averageLineBytes\": %.2f,\n", bytes, bytes / lines;
    printf "  \"wallSeconds\": %.2f,\n  \"userSeconds\": %.2f,\n", s, u;
    printf "  \"linesPerSecond\": %.0f,\n", (s > 0 ? lines / s : 0);
    printf "  \"steps\": %d,\n  \"stepsPerSecond\": %.0f,\n", steps, (s > 0 ? steps / s : 0);
    printf "  \"peakRssKb\": %d,\n  \"emptyProgramPeakRssKb\": %d,\n", rss, base;
    printf "  \"peakBytesPerLine\": %.1f\n}\n", (rss - base) * 1024 / lines;
}'

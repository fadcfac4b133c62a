#!/usr/bin/env bash
# Reads vorlath-sim's traces back with a real viewer. Runs a few programs through vorlath-sim
# with --trace, counts the rising edges of each axis's step line in the trace with sigrok-cli
# and compares them with the steps vorlath-sim reports (and, where given, with counts worked
# out by hand). Any difference fails the run.
#
#   scripts/trace-check.sh [BUILD_DIR]      (default build/; SIM=... names another simulator)
set -euo pipefail
cd "$(dirname "$0")/.."

sim=${SIM:-${1:-build}/vorlath-sim}
settings=resources/CNC.ini  # 400 pulses per mm; step pins X 2, Y 4, Z 6
golden=tests/golden
command -v sigrok-cli >/dev/null || { echo "trace-check: sigrok-cli is missing (scripts/setup-debian.sh)" >&2; exit 1; }
[ -x "$sim" ] || { echo "trace-check: no simulator at $sim" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

# The DB-25 pin of an axis's step line in a CNC.ini (GBK; the key is "X步进" etc.).
step_pin() {
  iconv -f GBK -t UTF-8 "$1" | tr -d '\r' | sed -n "s/^$2步进=//p"
}

# Rising edges of a pin's wire (pin6_D4 ...) in a VCD, as sigrok-cli's counter decoder sees
# them; it prints nothing for a wire that never rises.
rising_edges() {
  local wire="pin$2_D$(($2 - 2))" out
  out=$(sigrok-cli -I vcd -i "$1" -P "counter:data=$wire:data_edge=rising")
  [ -n "$out" ] || { echo 0; return; }
  echo "${out##*: }"
}

# check NAME SETTINGS KNOWN [ARG...]: runs vorlath-sim --settings SETTINGS ARG... --trace;
# KNOWN is "X Y Z" steps worked out by hand, or "-" to compare with the report only.
check() {
  local name=$1 settings_file=$2 known=$3
  shift 3
  local vcd="$scratch/$name.vcd" report reported counted="" axis pin
  report=$("$sim" --settings "$settings_file" --trace "$vcd" "$@")
  reported=$(echo "$report" | sed -n 's/.*"steps": \[\(.*\)\].*/\1/p' | tr -d ',')
  for axis in X Y Z; do
    pin=$(step_pin "$settings_file" "$axis")
    counted+="${counted:+ }$(rising_edges "$vcd" "$pin")"
  done
  if [ "$counted" != "$reported" ] || { [ "$known" != - ] && [ "$known" != "$reported" ]; }; then
    echo "trace-check: $name: sigrok counts rising step edges X Y Z = $counted;" \
      "vorlath-sim reports $reported$([ "$known" = - ] || echo "; by hand $known")" >&2
    failures=$((failures + 1))
  else
    echo "trace-check: $name: $counted steps X Y Z, as reported"
  fi
}

# The arguments of a golden case, without its settings and trace (check adds its own).
golden_args() {
  local case_dir=$1 skip=0 line
  while IFS= read -r line; do
    if [ $skip = 1 ]; then skip=0; continue; fi
    case $line in --settings | --trace) skip=1; continue ;; esac
    echo "${line//@CASE@/$case_dir}"
  done <"$case_dir/args"
}

printf 'G0 X1 Y0.5\r\nG1 Z0.25\r\nM2\r\n' >"$scratch/xyz.GC"
check xyz "$settings" "400 200 100" "$scratch/xyz.GC"
check sample_square "$settings" "16000 16000 2800" "$golden/sample_square/program.GC"
check entries "$settings" - --entry "G1 X-0.2 Y0.3" --entry "G0 Z-1" --entry "G0 X0 Y0 Z0"
for case_dir in "$golden"/trace_*; do
  mapfile -t args < <(golden_args "$case_dir")
  check "$(basename "$case_dir")" "$case_dir/CNC.ini" - "${args[@]}"
done

if [ $failures -gt 0 ]; then
  echo "trace-check: FAILED ($failures traces disagree with the reported steps)" >&2
  exit 1
fi
echo "trace-check: every trace read back by sigrok-cli matches the reported steps"

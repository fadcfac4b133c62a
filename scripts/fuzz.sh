#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan+UBSan, in the sanitizer tree build-asan/ that
# scripts/sanitize.sh also uses; see scripts/asan-tree.sh) and runs them.
#
#   scripts/fuzz.sh TARGET SECONDS   one target, e.g. scripts/fuzz.sh fuzz_ini 60
#   scripts/fuzz.sh all SECONDS      every target, SECONDS each, one per processor at a time
#   scripts/fuzz.sh --smoke          every target for 10 s (what ./test.sh runs)
#
# Each run starts from the seed corpus in fuzz/corpus/TARGET/ and keeps what it finds in
# build-asan/fuzz/corpus/TARGET/ (the repository's seeds are never written). A crash, a broken
# invariant, a sanitizer report, a leak or an input slower than 10 s fails the script and
# leaves the input in build-asan/fuzz/artifacts/TARGET/; turn it into a seed and a regression
# test. Without clang the script says so and fails.
set -euo pipefail
cd "$(dirname "$0")/.."

targets_all=(fuzz_to_number fuzz_entry_line fuzz_ini fuzz_program fuzz_check fuzz_import)
declare -A dict=(
  [fuzz_to_number]=number [fuzz_entry_line]=gcode [fuzz_ini]=ini [fuzz_program]=gcode
  [fuzz_check]=gcode [fuzz_import]=rs274
)

usage() {
  echo "usage: $0 TARGET|all SECONDS | --smoke   (targets: ${targets_all[*]})" >&2
  exit 2
}

if [ "${1:-}" = "--smoke" ]; then
  which=all
  seconds=10
else
  [ $# -eq 2 ] || usage
  which=$1
  seconds=$2
  [[ "$seconds" =~ ^[0-9]+$ ]] || usage
fi
if [ "$which" = all ]; then
  targets=("${targets_all[@]}")
else
  [[ " ${targets_all[*]} " == *" $which "* ]] || usage
  targets=("$which")
fi

# A stage of ./test.sh: without clang it fails rather than passing with nothing run.
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ not found (scripts/setup-debian.sh installs it)" >&2
  exit 1
fi

. scripts/asan-tree.sh
configure_asan_tree
build_dir=$asan_build_dir
cmake --build "$build_dir" -j"$(nproc)" --target "${targets[@]}"

# libFuzzer checks for leaks itself where LeakSanitizer can run.
leaks=0
scripts/lsan-works.sh clang++ && leaks=1
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=$leaks"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# The targets run side by side, one per processor; each writes only its own folders.
run_target() {
  local target=$1 work="$build_dir/fuzz/corpus/$1" artifacts="$build_dir/fuzz/artifacts/$1"
  local log="$build_dir/fuzz/logs/$1.log" status=0
  mkdir -p "$work" "$artifacts" "$(dirname "$log")"
  rm -f "$log.status"
  "$build_dir/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -detect_leaks="$leaks" -print_final_stats=1 -dict="fuzz/dict/${dict[$target]}.dict" \
    -artifact_prefix="$artifacts/" "$work" "fuzz/corpus/$target" >"$log" 2>&1 || status=$?
  echo "$status" >"$log.status"
}
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$(nproc)" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_target "$target" &
  running=$((running + 1))
done
wait

failed=()
printf '%-16s %10s %8s %8s %8s %s\n' target executions exec/s cov ft corpus
for target in "${targets[@]}"; do
  log="$build_dir/fuzz/logs/$target.log"
  status=$(cat "$log.status")
  # The last progress line holds the coverage figures: "#N DONE cov: C ft: F corp: K/..."
  last=$(grep -E '^#[0-9]+' "$log" | tail -n 1 || true)
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
  corp=$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$last")
  printf '%-16s %10s %8s %8s %8s %s\n' "$target" "${execs:-?}" "${rate:-?}" "${cov:-?}" \
    "${ft:-?}" "${corp:-?}"
  if [ "$status" -ne 0 ]; then
    failed+=("$target")
    echo "fuzz: $target FAILED (exit $status); log: $log" >&2
    grep -E 'ERROR|runtime error|invariant failed|Test unit written|SUMMARY' "$log" >&2 || true
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: failing targets: ${failed[*]}" >&2
  exit 1
fi

#!/usr/bin/env bash
# Builds the machine-independent layers (no Qt, no benchmarks) with ThreadSanitizer into
# build-tsan/ and runs the tests of everything that crosses threads: the motion thread, its
# step-record ring and commands (test_motion), and the port router's published backend and
# the termination signals (test_platform). Any data race report fails the run.
#
#   scripts/tsan.sh
#   BUILD_DIR=... scripts/tsan.sh
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build-tsan}
cxx=g++
command -v clang++ >/dev/null && cxx=clang++

cmake -S . -B "$build_dir" \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVORLATH_TSAN=ON -DVORLATH_WITH_QT=OFF -DVORLATH_WITH_BENCH=OFF >/dev/null
cmake --build "$build_dir" -j"$(nproc)" --target test_motion test_platform

log_dir="$PWD/$build_dir/tsan-logs"
rm -rf "$log_dir"
mkdir -p "$log_dir"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:log_path=$log_dir/tsan"

status=0
for test in test_motion test_platform; do
  # A few rounds in shuffled order: races show up under different interleavings.
  "$build_dir/$test" --gtest_repeat=3 --gtest_shuffle --gtest_brief=1 || status=$?
done
. scripts/sanitizer_report.sh
finish_sanitized_run tsan "$status" "$log_dir" "the threaded tests passed under ThreadSanitizer"

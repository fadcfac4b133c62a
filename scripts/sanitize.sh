#!/usr/bin/env bash
# Builds the machine-independent layers (no Qt, no benchmarks) with AddressSanitizer and
# UndefinedBehaviorSanitizer into build-asan/ (the tree the fuzz targets share, see
# scripts/asan-tree.sh) and runs their tests in random order. Any sanitizer report
# fails the run: the code is built without recovery, the runtime halts on the first error,
# and every report is also written to build-asan/sanitizer-logs/, which must stay empty
# (this catches reports from programs a test runs as a child, e.g. vorlath-sim).
#
#   scripts/sanitize.sh            configure, build, run every test
#   BUILD_DIR=... scripts/sanitize.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# clang gives the fuller UndefinedBehaviorSanitizer (float-to-int overflow checks among
# them); gcc works too.
. scripts/asan-tree.sh
configure_asan_tree
build_dir=$asan_build_dir
# More test jobs than processors: tests that share a file, a port or an order fail here.
jobs=$(($(nproc) * 2))

# Leak checks where LeakSanitizer can run (it needs ptrace, which some sandboxes forbid).
detect_leaks=0
if scripts/lsan-works.sh "$asan_cxx"; then
  detect_leaks=1
else
  echo "sanitize: LeakSanitizer does not work here (ptrace restricted?): leak checks off" >&2
fi

log_dir="$PWD/$build_dir/sanitizer-logs"
rm -rf "$log_dir"
mkdir -p "$log_dir"
common="halt_on_error=1:print_stacktrace=1"
export ASAN_OPTIONS="$common:detect_leaks=$detect_leaks:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1:log_path=$log_dir/asan"
export UBSAN_OPTIONS="$common:log_path=$log_dir/ubsan"
# gtest_discover_tests runs every test program at build time: instrumented already.
cmake --build "$build_dir" -j"$(nproc)"

status=0
ctest --test-dir "$build_dir" --output-on-failure -j"$jobs" --schedule-random --timeout 300 ||
  status=$?

. scripts/sanitizer_report.sh
finish_sanitized_run sanitize "$status" "$log_dir" \
  "all tests passed under ASan+UBSan (leak checks: $([ $detect_leaks = 1 ] && echo on || echo off))"

#!/usr/bin/env bash
# Builds everything (Release, into build/) and runs every test with ctest, then the
# trace, sanitizer, thread-sanitizer, fuzz, install and format stages. Ends with a line that
# gives each stage's wall-clock and processor seconds (user + system of what it ran).
set -euo pipefail
cd "$(dirname "$0")"
# New build trees use Ninja (it compiles a target's files while the libraries it links are
# still being built); an existing tree keeps the generator it was made with.
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}

stage_times=()
children_cpu() {  # processor seconds of this shell's finished children (and theirs) so far
  local stat
  stat=$(cat "/proc/$$/stat")
  stat=${stat##*) }  # the fields after the command name; cutime and cstime are 14 and 15
  awk -v hz="$(getconf CLK_TCK)" '{ printf "%d", ($14 + $15) / hz + 0.5 }' <<<"$stat"
}
stage() {  # stage NAME COMMAND...: runs one stage and notes its time
  local name=$1 start=$SECONDS cpu
  shift
  cpu=$(children_cpu)
  "$@"
  stage_times+=("$name $((SECONDS - start))/$(($(children_cpu) - cpu))")
}
report_times() {
  local line="test.sh stages, wall/cpu s:" entry
  for entry in "${stage_times[@]}"; do line+=" $entry |"; done
  echo "$line total $SECONDS s (load average $(cut -d' ' -f1-3 /proc/loadavg))"
}
trap report_times EXIT

stage setup scripts/setup-debian.sh
configure_release() { cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null; }
stage configure configure_release
stage build cmake --build build -j"$(nproc)"
# Random order and more jobs than processors: tests that share a file, a port or an order
# fail here rather than on the next machine.
stage ctest env QT_QPA_PLATFORM=offscreen \
  ctest --test-dir build --output-on-failure -j"$(($(nproc) * 2))" --schedule-random
stage trace scripts/trace-check.sh build  # the traces read back by sigrok-cli: step edges as reported
stage asan scripts/sanitize.sh  # non-Qt layers, their tests and the fuzz targets under ASan+UBSan, in build-asan/
stage tsan scripts/tsan.sh  # the threaded tests (motion thread, ring, port router, signals) under TSan
stage fuzz scripts/fuzz.sh --smoke  # each libFuzzer target for 10 s from its seed corpus (needs clang)
stage install scripts/install-check.sh  # cmake --install into a DESTDIR, the desktop/AppStream validators, the .deb
stage format scripts/format-check.sh  # clang-format --dry-run --Werror over the tracked C++ sources

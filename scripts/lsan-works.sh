#!/usr/bin/env bash
# Exit status 0 when LeakSanitizer works on this machine with compiler $1 (default clang++).
#
# LeakSanitizer stops the process with ptrace when it checks for leaks at exit; in some
# containers and CI sandboxes that is forbidden and it dies with a fatal error on every
# program. A deliberate leak must come back reported as a leak.
set -uo pipefail
cxx=${1:-clang++}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '#include <cstdlib>\nvoid* volatile kept;\nint main(){ kept = std::malloc(7); kept = nullptr; }\n' \
  >"$dir/leak.cpp"
"$cxx" -fsanitize=address -g "$dir/leak.cpp" -o "$dir/leak" 2>/dev/null || exit 1
report=$(ASAN_OPTIONS=detect_leaks=1 "$dir/leak" 2>&1)
[[ "$report" == *"detected memory leaks"* ]]

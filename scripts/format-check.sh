#!/usr/bin/env bash
# Fails when a tracked C++ source differs from what clang-format makes of it with the
# repository's .clang-format (lists each such file and the first differences).
#   scripts/format-check.sh        fix with: git ls-files '*.cpp' '*.h' | xargs clang-format -i
set -euo pipefail
cd "$(dirname "$0")/.."

command -v clang-format >/dev/null || { echo "format-check: clang-format is missing (scripts/setup-debian.sh)" >&2; exit 1; }
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${sources[@]}"; then
  echo "format-check: FAILED: the files above are not clang-formatted" >&2
  exit 1
fi
echo "format-check: ${#sources[@]} C++ sources are clang-formatted"

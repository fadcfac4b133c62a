#!/usr/bin/env bash
# Builds everything (Release, into build/) and runs every test with ctest.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-debian.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --test-dir build --output-on-failure -j"$(nproc)"
scripts/trace-check.sh build  # the traces read back by sigrok-cli: step edges as reported
scripts/sanitize.sh  # non-Qt layers and their tests again under ASan+UBSan, into build-asan/
scripts/tsan.sh  # the threaded tests (motion thread, ring, port router, signals) under TSan
scripts/fuzz.sh --smoke  # each libFuzzer target for 10 s from its seed corpus (needs clang)
scripts/install-check.sh  # cmake --install into a DESTDIR, the desktop/AppStream validators, the .deb
scripts/format-check.sh  # clang-format --dry-run --Werror over the tracked C++ sources

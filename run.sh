#!/usr/bin/env bash
# Builds the controller (Release, into build/) and starts it. The sample CNC.ini lands
# beside the executable; without a reachable parallel port the simulated port is used.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup-debian.sh
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}  # for a new build/ only (as ./test.sh)
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target vorlath vorlath-sim
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting the controller under a private X server (xvfb-run)."
  exec xvfb-run -a build/vorlath "$@"
fi
exec build/vorlath "$@"

# Sourced by sanitize.sh and fuzz.sh: the one AddressSanitizer + UndefinedBehaviorSanitizer
# build of the machine-independent layers (no Qt, no benchmarks), in build-asan/. With
# clang it also carries libFuzzer's coverage instrumentation (-fsanitize=fuzzer-no-link) and
# the fuzz targets, so the sanitizer tests and the fuzz targets link the same objects; the
# instrumentation only feeds the fuzzer and changes nothing a test sees. Without clang the
# tree is built by g++ and has no fuzz targets.
#
#   configure_asan_tree     sets asan_build_dir, asan_cxx and asan_fuzz (ON or OFF)
configure_asan_tree() {
  asan_build_dir=${BUILD_DIR:-build-asan}
  if command -v clang++ >/dev/null; then
    asan_cxx=clang++
    asan_fuzz=ON
  else
    asan_cxx=g++
    asan_fuzz=OFF
  fi
  cmake -S . -B "$asan_build_dir" \
    -DCMAKE_CXX_COMPILER="$asan_cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORLATH_SANITIZE=ON -DVORLATH_FUZZ="$asan_fuzz" \
    -DVORLATH_WITH_QT=OFF -DVORLATH_WITH_BENCH=OFF >/dev/null
}

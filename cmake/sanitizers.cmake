# Sanitizer and fuzzing builds of the machine-independent layers (core, platform, settings,
# gcode, sim and their tests). Both are meant for their own build folders with Qt and the
# benchmarks off; scripts/sanitize.sh and scripts/fuzz.sh configure them.
#
#   VORLATH_SANITIZE  AddressSanitizer + UndefinedBehaviorSanitizer on every target; the
#                     first report aborts the program (no recovery), so ctest fails.
#   VORLATH_FUZZ      clang only: every target gets libFuzzer's coverage instrumentation
#                     plus ASan/UBSan, and the fuzz targets under fuzz/ are added. Combined
#                     with VORLATH_SANITIZE, one tree serves the sanitizer tests and the
#                     fuzz targets (scripts/asan-tree.sh).
option(VORLATH_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(VORLATH_FUZZ "Build the libFuzzer targets under fuzz/ (clang only)" OFF)
# VORLATH_TSAN: ThreadSanitizer on every target, for the threaded layers' tests
# (scripts/tsan.sh). Cannot be combined with VORLATH_SANITIZE.
option(VORLATH_TSAN "Build with ThreadSanitizer" OFF)

# A report needs file and line of every frame, inlined ones included; clang's line tables
# give that at a fraction of the cost of full debug information.
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  set(VORLATH_SANITIZER_DEBUG -gline-tables-only)
else()
  set(VORLATH_SANITIZER_DEBUG -g)
endif()

if(VORLATH_TSAN)
  if(VORLATH_SANITIZE OR VORLATH_FUZZ)
    message(FATAL_ERROR "VORLATH_TSAN cannot be combined with ASan or fuzzing builds")
  endif()
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer ${VORLATH_SANITIZER_DEBUG})
  add_link_options(-fsanitize=thread)
endif()

set(VORLATH_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all
    -fno-omit-frame-pointer ${VORLATH_SANITIZER_DEBUG})

if(VORLATH_SANITIZE OR VORLATH_FUZZ)
  if(VORLATH_WITH_QT)
    message(WARNING "Sanitizer and fuzzing builds are meant for -DVORLATH_WITH_QT=OFF: Qt's "
                    "own libraries are not instrumented and drown the reports.")
  endif()
  add_compile_options(${VORLATH_SANITIZER_FLAGS})
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

if(VORLATH_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VORLATH_FUZZ needs clang (libFuzzer): configure with "
                        "-DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Coverage feedback for the fuzzer in every library; only the fuzz targets link the
  # fuzzer's own main (fuzz/targets.cmake, included by the top-level list).
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

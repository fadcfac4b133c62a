# Runs one golden case through vorlath-sim and compares what it produced.
#
#   cmake -DSIM=<vorlath-sim> -DCASE=<tests/golden/name> -DOUT=<scratch folder>
#         [-DUPDATE=ON] -P run_golden.cmake
#
# The case folder holds:
#   args             required; one argument per line; @CASE@ stands for the case folder, @OUT@ for
#                    the scratch folder (a trace goes to @OUT@/trace.vcd)
#   expected.json    stdout, byte for byte (absent: stdout must be empty)
#   expected.vcd     compared with @OUT@/trace.vcd; required whenever a trace was written
#   expected.GC      compared with @OUT@/program.GC (what --import wrote); required likewise,
#                    so a refusal or an error that still writes its output fails the case
#   expected.status  optional: the exit status (default 0)
#   expected.stderr  stderr, byte for byte, after @CASE@ substitution (absent: stderr must be
#                    empty)
# With UPDATE=ON the expected files are rewritten from this run (review the diff!).

cmake_minimum_required(VERSION 3.25)  # new policies: "@CASE@" is text, not a variable

foreach(var SIM CASE OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_golden.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")

# Every case names its arguments: a case whose args file was renamed must not run bare.
if(NOT EXISTS "${CASE}/args")
  message(FATAL_ERROR "golden case ${CASE} has no args file")
endif()
set(args)
file(STRINGS "${CASE}/args" lines ENCODING UTF-8)
foreach(line IN LISTS lines)
  string(REPLACE "@CASE@" "${CASE}" line "${line}")
  string(REPLACE "@OUT@" "${OUT}" line "${line}")
  list(APPEND args "${line}")
endforeach()

execute_process(
  COMMAND "${SIM}" ${args}
  OUTPUT_FILE "${OUT}/actual.json"
  ERROR_FILE "${OUT}/actual.stderr"
  RESULT_VARIABLE status)

set(expectedStatus 0)
if(EXISTS "${CASE}/expected.status")
  file(STRINGS "${CASE}/expected.status" expectedStatus LIMIT_COUNT 1)
endif()

if(UPDATE)
  if(NOT status STREQUAL "0")
    file(WRITE "${CASE}/expected.status" "${status}\n")
  endif()
  file(SIZE "${OUT}/actual.json" jsonSize)
  if(jsonSize GREATER 0)
    file(COPY_FILE "${OUT}/actual.json" "${CASE}/expected.json")
  endif()
  if(EXISTS "${OUT}/trace.vcd")
    file(COPY_FILE "${OUT}/trace.vcd" "${CASE}/expected.vcd")
  endif()
  if(EXISTS "${OUT}/program.GC")
    file(COPY_FILE "${OUT}/program.GC" "${CASE}/expected.GC")
  endif()
  file(READ "${OUT}/actual.stderr" err)
  if(NOT err STREQUAL "")
    string(REPLACE "${CASE}" "@CASE@" err "${err}")
    file(WRITE "${CASE}/expected.stderr" "${err}")
  else()
    file(REMOVE "${CASE}/expected.stderr")
  endif()
  message(STATUS "updated ${CASE}")
  return()
endif()

set(failures "")
if(NOT status STREQUAL expectedStatus)
  file(READ "${OUT}/actual.stderr" err)
  string(APPEND failures "exit status ${status}, expected ${expectedStatus}; stderr: ${err}\n")
endif()

function(compare_output actual expected what)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${actual}" "${expected}"
                  RESULT_VARIABLE differ)
  if(differ)
    file(READ "${actual}" got)
    set(failures "${failures}${what} differs from ${expected}; got:\n${got}\n" PARENT_SCOPE)
  endif()
endfunction()

if(EXISTS "${CASE}/expected.json")
  compare_output("${OUT}/actual.json" "${CASE}/expected.json" "stdout")
else()
  file(SIZE "${OUT}/actual.json" jsonSize)
  if(jsonSize GREATER 0)
    string(APPEND failures "stdout should be empty\n")
  endif()
endif()

# A trace or converted program that was written is compared, so it needs its expected file;
# a run that failed (a refusal, an error) must have written none. A macro, so that it adds
# to the caller's failures.
macro(compare_written written expected what)
  if(EXISTS "${CASE}/${expected}")
    if(NOT EXISTS "${OUT}/${written}")
      string(APPEND failures "no ${what} written to ${OUT}/${written}\n")
    else()
      compare_output("${OUT}/${written}" "${CASE}/${expected}" "${what}")
    endif()
  elseif(EXISTS "${OUT}/${written}")
    if(status STREQUAL "0")
      string(APPEND failures "a ${what} was written but ${CASE}/${expected} is missing\n")
    else()
      string(APPEND failures "exit status ${status}, yet a ${what} was written to ${OUT}/${written}\n")
    endif()
  endif()
endmacro()
compare_written(trace.vcd expected.vcd trace)
compare_written(program.GC expected.GC program)

# stderr is always compared: a case without expected.stderr must write nothing there.
set(wanted "")
if(EXISTS "${CASE}/expected.stderr")
  file(READ "${CASE}/expected.stderr" wanted)
  string(REPLACE "@CASE@" "${CASE}" wanted "${wanted}")
endif()
file(READ "${OUT}/actual.stderr" err)
if(NOT err STREQUAL wanted)
  string(APPEND failures "stderr differs; got:\n${err}\nexpected:\n${wanted}\n")
endif()

if(failures)
  message(FATAL_ERROR "golden case ${CASE}:\n${failures}")
endif()

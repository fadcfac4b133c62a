# Sourced by sanitize.sh and tsan.sh: ends a sanitized test run. Any report the sanitizer
# left in the log folder fails the run, as does a failed test.
#
#   finish_sanitized_run NAME STATUS LOG_DIR SUCCESS_TEXT
finish_sanitized_run() {
  local name=$1 status=$2 log_dir=$3 success=$4
  if compgen -G "$log_dir/*" >/dev/null; then
    echo "$name: sanitizer reports:" >&2
    cat "$log_dir"/* >&2
    status=1
  fi
  if [ "$status" -ne 0 ]; then
    echo "$name: FAILED" >&2
    exit "$status"
  fi
  echo "$name: $success"
}

#!/bin/bash
# make check: the build, every test through ctest, then the robustness
# checks (scripts/check-robustness.sh), in that order, stopping at the
# first part that fails. The last line says what passed, or which part
# failed, so that the verdict stands at the end of a long log:
#
#   make check: passed: tests, tests under ASan/UBSan, valgrind, 7 fuzz targets
#   make check: FAILED: valgrind (passed: tests, tests under ASan/UBSan)
#
#   scripts/check.sh [BUILD]     (JOBS: parallel jobs, default nproc)
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
jobs=${JOBS:-$(nproc)}
cd "$here"

passed=""  # the parts passed so far, separated by ", "
# Runs one part; a failure ends the check with its verdict.
part() {
  local name=$1
  shift
  if ! "$@"; then
    echo "make check: FAILED: $name${passed:+ (passed: $passed)}"
    exit 1
  fi
  [ "$name" = "the build" ] || passed="${passed:+$passed, }$name"
}

part "the build" make --no-print-directory BUILD="$build" JOBS="$jobs" build
part "tests" ctest --test-dir "$build" --output-on-failure -j "$jobs"
export JOBS="$jobs"
part "tests under ASan/UBSan" bash scripts/check-robustness.sh "$build" asan
part "valgrind" bash scripts/check-robustness.sh "$build" valgrind
part "$(bash scripts/fuzz.sh --list | wc -l) fuzz targets" bash scripts/check-robustness.sh "$build" fuzz
echo "make check: passed: $passed"

#!/bin/bash
# The robustness checks of `make check`, after the ordinary tests:
#  1. the whole test suite built with AddressSanitizer and UBSan (g++, its
#     own build directory) and run;
#  2. valgrind on xavcis-convert of the ordinary build, converting a scratch
#     copy of samples/skyvane;
#  3. every fuzz target for a few seconds (clang, its own build directory).
#
#   scripts/check-robustness.sh [BUILD [PART...]]
#
# BUILD is the ordinary build (default build); PART is asan, valgrind or
# fuzz, each of them in that order by default. FUZZ_SECONDS sets the time
# of each fuzz target (default 8; they run side by side).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build}" && pwd)
shift || true
parts=("$@")
[ ${#parts[@]} -gt 0 ] || parts=(asan valgrind fuzz)
jobs=${JOBS:-$(nproc)}
cd "$here"

asan() {
  echo "== Test suite with ASan and UBSan (build-asan)"
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=g++ \
    -DXAVCIS_SANITIZE=ON -DXAVCIS_BENCH=OFF >/dev/null
  cmake --build build-asan -j "$jobs"
  # faketime is preloaded by some tests: ASan must not insist on coming first.
  ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=1:abort_on_error=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"
}

valgrind_check() {
  echo "== valgrind: xavcis-convert on samples/skyvane"
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/xavcis-valgrind-XXXXXX")
  trap 'rm -rf "$scratch"' EXIT
  cp -r samples/skyvane/. "$scratch/"
  local status=0
  (cd "$scratch" && valgrind -q --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite \
    "$build/app/xavcis-convert" capture.log >/dev/null 2>"$scratch/valgrind.log") || status=$?
  # The sample converts cleanly (exit 0); valgrind's errors give 1.
  if [ "$status" -ne 0 ] || grep -q '^==[0-9]*==' "$scratch/valgrind.log"; then
    cat "$scratch/valgrind.log" >&2
    echo "valgrind: exit status $status" >&2
    return 1
  fi
  echo "clean"
}

fuzz() {
  echo "== Fuzz targets, ${FUZZ_SECONDS:-8} s each (build-fuzz)"
  BUILD_FUZZ="$here/build-fuzz" JOBS="$jobs" bash scripts/fuzz.sh "${FUZZ_SECONDS:-8}"
}

for part in "${parts[@]}"; do
  case "$part" in
    asan) asan ;;
    valgrind) valgrind_check ;;
    fuzz) fuzz ;;
    *) echo "check-robustness.sh: no part $part (asan, valgrind, fuzz)" >&2; exit 2 ;;
  esac
done

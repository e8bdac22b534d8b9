#!/bin/bash
# Builds the libFuzzer targets with clang and runs each for a bounded time,
# several at once, starting from the seed corpora in fuzz/corpus/.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]     (default: 5 seconds, every target)
#   scripts/fuzz.sh --list                    the targets, one a line
#
# New inputs go to $BUILD_FUZZ/corpus/<target>/, crashes to
# $BUILD_FUZZ/findings/<target>/; the committed seeds are only read. Prints
# the executions of every target and fails when any target found something.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
every_target=(decode_sa decode_terminal_forecast decode_winds_aloft pre_decode configuration conversion import)
if [ "${1:-}" = --list ]; then
  printf '%s\n' "${every_target[@]}"
  exit 0
fi
seconds=${1:-5}
shift || true
build=${BUILD_FUZZ:-$here/build-fuzz}
parallel=${FUZZ_PARALLEL:-6}
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${every_target[@]}")

# FUZZ_PREBUILT=1 runs the targets already in $build as they are.
if [ "${FUZZ_PREBUILT:-0}" != 1 ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DXAVCIS_FUZZ=ON -DXAVCIS_BENCH=OFF >/dev/null
  fuzzers=()
  for t in "${targets[@]}"; do fuzzers+=("${t}_fuzzer"); done
  cmake --build "$build" --target "${fuzzers[@]}" -j "${JOBS:-$(nproc)}" >/dev/null
fi

# The conversion target writes files for every input: keep that in memory.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=${TMPDIR:-/dev/shm}

run_one() {
  local t=$1 corpus="$build/corpus/$1" findings="$build/findings/$1" dict=()
  mkdir -p "$corpus" "$findings"
  # A target's dictionary of the words its input is made of, when it has one.
  [ -f "$here/fuzz/$t.dict" ] && dict=(-dict="$here/fuzz/$t.dict")
  "$build/fuzz/${t}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=16384 -print_final_stats=1 -artifact_prefix="$findings/" "${dict[@]}" \
    "$corpus" "$here/fuzz/corpus/$t" >"$build/fuzz-$t.log" 2>&1
}

pids=()
status=0
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$parallel" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done

printf '%-26s %12s %8s %s\n' target executions seconds findings
for t in "${targets[@]}"; do
  log="$build/fuzz-$t.log"
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  found=$(find "$build/findings/$t" -type f | wc -l)
  printf '%-26s %12s %8s %s\n' "$t" "${runs:-?}" "${time:-?}" "$found"
  if [ "$found" -gt 0 ] || grep -q -e '^==[0-9]*==ERROR' -e 'FINDING:' -e 'runtime error:' "$log"; then
    status=1
    echo "--- $t: see $log and $build/findings/$t" >&2
    grep -m5 -e 'FINDING:' -e 'ERROR:' -e 'runtime error:' "$log" >&2 || true
  fi
done
exit "$status"

#!/bin/bash
# Measures a fetch of 100 stations' weather (their METARs and TAFs and the
# winds: five requests) against the weather service's stand-in delaying
# every answer, and compares it with the slowest of its requests alone.
# BENCHMARKS.md holds the figures.
#
#   scripts/bench-fetch.sh
#
# Environment:
#   XAVCIS_BENCH_BUILD       build directory (default build-bench, Release)
#   XAVCIS_BENCH_DELAY_MS    the server's delay of every answer (default 200)
#   XAVCIS_BENCH_REPETITIONS repetitions of each benchmark (default 10)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${XAVCIS_BENCH_BUILD:-$here/build-bench}
delay=${XAVCIS_BENCH_DELAY_MS:-200}
repetitions=${XAVCIS_BENCH_REPETITIONS:-10}

generator=()
[ -f "$build/CMakeCache.txt" ] || generator=(-G Ninja)
cmake -S "$here" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target xavcis-fetch-bench

state=$(mktemp -d "${TMPDIR:-/tmp}/xavcis-bench-fetch-XXXXXX")
server=
stop() {
  [ -z "$server" ] || kill "$server" 2>/dev/null || true
  [ -n "${XAVCIS_BENCH_KEEP:-}" ] || rm -rf "$state"
}
trap stop EXIT

python3 "$here/tests/support/weather_server.py" --fixtures "$here/tests/importer/fixtures" \
  --state "$state" --delay-ms "$delay" >"$state/server.log" 2>&1 &
server=$!
for _ in $(seq 200); do [ -s "$state/port" ] && break; sleep 0.05; done
[ -s "$state/port" ] || { echo "bench-fetch.sh: the server did not start:" >&2; cat "$state/server.log" >&2; exit 1; }

export NO_PROXY=127.0.0.1,localhost no_proxy=127.0.0.1,localhost
export XAVCIS_BENCH_WEATHER_URL="http://127.0.0.1:$(cat "$state/port")/ok/"
"$build/bench/xavcis-fetch-bench" --benchmark_repetitions="$repetitions" \
  --benchmark_report_aggregates_only=true --benchmark_format=json >"$state/results.json"

python3 - "$state/results.json" "$delay" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["benchmarks"]
median = {b["run_name"].removesuffix("/real_time"): b["real_time"] for b in results if b.get("aggregate_name") == "median"}
whole = median["BM_FetchHundredStations"]
alone = {name: t for name, t in median.items() if name.startswith("BM_OneRequestAlone")}
slowest_name, slowest = max(alone.items(), key=lambda item: item[1])
print(f"server delay {sys.argv[2]} ms; medians of the repetitions")
for name, t in sorted(alone.items()):
    print(f"  {name:<28} {t:8.1f} ms")
print(f"  {'whole fetch (5 requests)':<28} {whole:8.1f} ms")
print(f"whole / slowest alone ({slowest_name}) = {whole / slowest:.3f}")
PY

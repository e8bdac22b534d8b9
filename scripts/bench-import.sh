#!/bin/bash
# Measures xavcis-import on a day's worth of genuine reports (10,000 METARs
# and 1,000 TAFs, the fixtures repeated) against metar-taf-parser's parse of
# the same file in node, both whole processes in interleaved pairs
# (xavcis-paired), and the importer's peak memory on 100 MB of reports.
# The importer does more than the parser: it also translates and writes
# the capture. BENCHMARKS.md holds the figures.
#
#   scripts/bench-import.sh
#
# Environment: XAVCIS_BENCH_BUILD (default build-bench, Release),
# XAVCIS_BENCH_RUNS (pairs, default 20).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${XAVCIS_BENCH_BUILD:-$here/build-bench}
runs=${XAVCIS_BENCH_RUNS:-20}
generator=()
[ -f "$build/CMakeCache.txt" ] || generator=(-G Ninja)
cmake -S "$here" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target xavcis-import xavcis-paired >/dev/null
[ -x /usr/bin/time ] || { echo "bench-import.sh: /usr/bin/time is missing (Debian package time)" >&2; exit 1; }
[ -d "$here/tests/importer/peer/node_modules/metar-taf-parser" ] ||
  (cd "$here/tests/importer/peer" && npm ci --no-audit --no-fund --loglevel=error)

work=$(mktemp -d "${TMPDIR:-/tmp}/xavcis-bench-import.XXXXXX")
trap 'rm -rf "$work"' EXIT
fixtures=$here/tests/importer/fixtures
# 10,000 METARs, one a line; 1,000 TAFs, each on one line.
metars=$(grep -hE '^(METAR |SPECI )?[A-Z][A-Z0-9]{3} [0-9]{6}Z' "$fixtures"/awc-metars-*.txt)
taf_lines=$(python3 - "$fixtures" <<'PY'
import pathlib, re, sys
# Each TAF of the bulletins on one line: its lines joined, "=" dropped.
for path in sorted(pathlib.Path(sys.argv[1]).glob("pyiem-TAF*.txt")):
    text = re.sub(r"[\x00-\x08\x0b-\x1f]", "", path.read_text(encoding="latin-1"))
    for chunk in text.split("="):
        lines = [l.strip() for l in chunk.splitlines() if l.strip()]
        while lines and not re.match(r"^(TAF )?(AMD |COR )?[A-Z][A-Z0-9]{3} ", lines[0]):
            lines.pop(0)
        if lines and re.search(r"\d{4}/\d{4}|\d{6}Z \d{6}", " ".join(lines)):
            report = " ".join(lines)
            print(report if report.startswith("TAF ") else "TAF " + report)
PY
)
# The fixtures repeated to 10,000 and 1,000 lines.
repeated() { awk -v n="$2" 'NF { lines[++count] = $0 } END { for (k = 0; k < n; ++k) print lines[k % count + 1] }' <<<"$1"; }
{ repeated "$metars" 10000; repeated "$taf_lines" 1000; } > "$work/day.txt"
echo "day.txt: $(grep -vc '^TAF' "$work/day.txt") METARs, $(grep -c '^TAF' "$work/day.txt") TAFs"

cd "$work"
echo "== xavcis-import against metar-taf-parser in node ($runs interleaved pairs)"
"$build/bench/xavcis-paired" --runs "$runs" --warmup 2 --ignore-failure \
  "$build/importer/xavcis-import day.txt -o day.log" "$(command -v node) $here/bench/peer_parse.mjs day.txt"

echo "== peak memory on 100 MB of reports"
while [ "$(stat -c %s big.txt 2>/dev/null || echo 0)" -lt 100000000 ]; do cat day.txt >> big.txt; done
/usr/bin/time -f 'xavcis-import: %e s, peak resident %M KiB' "$build/importer/xavcis-import" -q big.txt -o big.log || true

#!/bin/bash
# Runs the converter on a scratch copy of the sample Skyvane directory, so the
# clone stays clean, then shows what it wrote.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/xavcis-demo-XXXXXX")
cp -r "$here/samples/skyvane/." "$scratch/"
cd "$scratch"
echo "Skyvane directory: $scratch"
status=0
"$build/app/xavcis-convert" capture.log || status=$?
echo "xavcis-convert exit status: $status"
ls -l "$scratch"
exit "$status"

#!/bin/bash
# Starts the window on a scratch copy of the sample Skyvane directory, so the
# clone stays clean: Alt+C converts, a double-click (or Enter) on a listed
# file shows it, Alt+X leaves. Without a terminal it runs the batch
# converter instead.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/xavcis-demo-XXXXXX")
cp -r "$here/samples/skyvane/." "$scratch/"
cd "$scratch"
echo "Skyvane directory: $scratch"
status=0
if [ -t 0 ] && [ -t 1 ]; then
  "$build/app/xavcis" capture.log || status=$?
  echo "xavcis exit status: $status"
else
  "$build/app/xavcis-convert" capture.log || status=$?
  echo "xavcis-convert exit status: $status"
fi
ls -l "$scratch"
exit "$status"

#!/bin/bash
# Starts the window on a copy of the sample Skyvane directory, so the clone
# stays clean: Alt+C converts, a double-click (or Enter) on a listed file
# shows it, Alt+X leaves. Without a terminal it runs the batch converter
# instead. The copy is one fixed directory in the build tree, made afresh
# from the sample at each run and left in place afterwards, so that the
# files just written can still be looked at.
#
#   demo.sh [BUILD]          the sample capture, capture.log
#   demo.sh BUILD today      today's reports of samples/reports, imported
#                            first into TODAY.LOG by xavcis-import
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")/.." && pwd)
skyvane="$build/demo-skyvane"
rm -rf "$skyvane"
mkdir -p "$skyvane"
cp -r "$here/samples/skyvane/." "$skyvane/"
cd "$skyvane"
echo "Skyvane directory (made afresh from samples/skyvane at each run): $skyvane"
capture=capture.log
if [ "${2:-}" = today ]; then
  capture=TODAY.LOG
  echo "Importing samples/reports/reports.txt into $capture"
  "$build/importer/xavcis-import" "$here/samples/reports/reports.txt" -o "$capture"
fi
status=0
if [ -t 0 ] && [ -t 1 ]; then
  "$build/app/xavcis" "$capture" || status=$?
  echo "xavcis exit status: $status"
else
  "$build/app/xavcis-convert" "$capture" || status=$?
  echo "xavcis-convert exit status: $status"
fi
echo "The files are still there: $skyvane"
ls -l "$skyvane"
exit "$status"

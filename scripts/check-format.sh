#!/bin/bash
# Checks that every C++ source of the tree is as clang-format-14 (Debian
# 12's) lays it out with the tree's .clang-format, and names each file that
# is not; `scripts/check-format.sh --fix` formats them in place.
#
#   scripts/check-format.sh [--fix] [SOURCE_DIR]
set -euo pipefail
fix=false
if [ "${1:-}" = "--fix" ]; then fix=true; shift; fi
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
format=${CLANG_FORMAT:-clang-format-14}
command -v "$format" >/dev/null || { echo "check-format: $format is missing (scripts/install-deps.sh --tests)" >&2; exit 1; }
cd "$root"
mapfile -t files < <(
  find . \( -path './build*' -o -name node_modules -o -name .git -o -path './fuzz/corpus' \) -prune -o \
    -type f \( -name '*.h' -o -name '*.cpp' \) -print | sed 's|^\./||' | sort)
if $fix; then
  "$format" -i "${files[@]}"
  exit 0
fi
unformatted=()
for file in "${files[@]}"; do
  "$format" --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done
if [ ${#unformatted[@]} -gt 0 ]; then
  printf 'check-format: not as clang-format lays it out: %s\n' "${unformatted[@]}"
  printf '%d file(s); scripts/check-format.sh --fix formats them\n' "${#unformatted[@]}"
  exit 1
fi
echo "check-format: ${#files[@]} files as clang-format lays them out"

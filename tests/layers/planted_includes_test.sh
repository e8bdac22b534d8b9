#!/bin/bash
# The layer check on a small tree with planted includes: it must name
# every include that runs against the layers, and only those.
#
#   planted_includes_test.sh CHECK_SCRIPT
set -euo pipefail
check=$1
tree=$(mktemp -d "${TMPDIR:-/tmp}/xavcis-layers-XXXXXX")
trap 'rm -rf "$tree"' EXIT

# file | include line | against the layers?
cases='
convert/a.cpp|#include "platform/forms/canvas.h"|yes
convert/b.cpp|#include "platform/posix_file_system.h"|yes
convert/c.h|#include "app/editor_view.h"|yes
convert/d.cpp|#include "platform/file_system.h"|no
convert/e.cpp|  #  include "decoders/decoder_services.h"|no
convert/f.cpp|#include <fstream>|yes
convert/g.cpp|#include <string>|no
decoders/a.cpp|#include "convert/context.h"|yes
decoders/b.cpp|#include <curses.h>|yes
decoders/c.cpp|#include "text/failure.h"|no
text/a.h|#include <unistd.h>|yes
text/failure.cpp|#include "text/failure.h"|no
platform/a.cpp|#include "text/cp437.h"|no
platform/b.cpp|#include <cups/cups.h>|yes
platform/forms/a.cpp|#include <curses.h>|no
platform/printer/a.cpp|#include "platform/forms/canvas.h"|yes
importer/a.cpp|#include "decoders/pieces.h"|yes
importer/b.cpp|#include "xavcis/version.h"|no
importer/c.cpp|#include "platform/http/fetcher.h"|no
importer/d.cpp|#include <curl/curl.h>|yes
platform/http/a.cpp|#include <curl/curl.h>|no
platform/a2.cpp|#include "platform/http/fetcher.h"|yes
app/a.cpp|#include "../convert/context.h"|yes
app/b.cpp|#include "main_window.h"|yes
app/c.cpp|#include "nowhere/thing.h"|yes
app/d.cpp|#include <convert/context.h>|no
app/e.cpp|#include <gtest/gtest.h>|yes
app/f.cpp|#include "platform/http/curl_fetcher.h"|yes
fuzz/a.cpp|#include "tests/support/fixed_clock.h"|yes
bench/a.cpp|#include <benchmark/benchmark.h>|no
tests/a.cpp|#include "fuzz/fuzz_support.h"|yes
tests/b.cpp|#include "importer/tokens.h"|no
elsewhere/a.cpp|#include "text/failure.h"|yes
'

expected=()
while IFS='|' read -r file line verdict; do
  [ -n "$file" ] || continue
  mkdir -p "$tree/$(dirname "$file")"
  # Each include on the second line, after a line that is no include.
  printf '// planted\n%s\n' "$line" >"$tree/$file"
  [ "$verdict" = yes ] && expected+=("$file:2")
done <<<"$cases"

status=0
out=$(bash "$check" "$tree") || status=$?
if [ "$status" -ne 1 ]; then
  echo "the check ended with $status, not 1:"
  echo "$out"
  exit 1
fi
found=$(grep -o '^[^:]*:[0-9]*' <<<"$out" | sort)
want=$(printf '%s\n' "${expected[@]}" | sort)
if [ "$found" != "$want" ]; then
  echo "named:"; echo "$out"
  echo "expected exactly:"; echo "$want"
  exit 1
fi
echo "all ${#expected[@]} planted includes named, nothing else"

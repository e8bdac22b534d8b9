#!/bin/bash
# The layer check on a small tree with planted includes: it must name
# every include that runs against the layers, and only those.
#
#   planted_includes_test.sh CHECK_SCRIPT
set -euo pipefail
check=$1
tree=$(mktemp -d "${TMPDIR:-/tmp}/xavcis-layers-XXXXXX")
trap 'rm -rf "$tree"' EXIT

# file | include line | against the layers? (Which headers of the tree a file
# may include is the build's to hold: tests/layers/CMakeLists.txt.)
cases='
convert/a.cpp|#include "platform/file_system.h"|no
convert/b.cpp|  #  include "decoders/decoder_services.h"|no
convert/c.cpp|#include <fstream>|yes
convert/d.cpp|#include <string>|no
convert/e.cpp|#include "context.h"|yes
decoders/a.cpp|#include <curses.h>|yes
decoders/b.cpp|#include "text/failure.h"|no
text/a.h|#include <unistd.h>|yes
text/failure.cpp|#include "text/failure.h"|no
platform/a.cpp|#include "text/cp437.h"|no
platform/b.cpp|#include <cups/cups.h>|yes
platform/c.cpp|#include <unistd.h>|no
platform/file_system.cpp|#include <unistd.h>|yes
platform/clock.h|#include <sys/time.h>|yes
platform/forms/a.cpp|#include <curses.h>|yes
platform/forms/b.cpp|#include <unistd.h>|yes
platform/forms/curses/a.cpp|#include <curses.h>|no
platform/forms/curses/b.cpp|#include <signal.h>|no
platform/forms/c.cpp|#include "curses/glyph_table.h"|yes
importer/b.cpp|#include "xavcis/version.h"|no
importer/d.cpp|#include <curl/curl.h>|yes
platform/http/a.cpp|#include <curl/curl.h>|no
app/a.cpp|#include "../convert/context.h"|yes
app/b.cpp|#include "main_window.h"|yes
app/c.cpp|#include "nowhere/thing.h"|yes
app/d.cpp|#include <convert/context.h>|no
app/e.cpp|#include <gtest/gtest.h>|yes
app/f.cpp|#include "convert/../platform/posix_file_system.h"|yes
tests/doubles/a.h|#include <gtest/gtest.h>|yes
tests/b.cpp|#include "importer/tokens.h"|no
tests/c.cpp|#include <curses.h>|no
bench/a.cpp|#include <benchmark/benchmark.h>|no
fuzz/a.cpp|#include <benchmark/benchmark.h>|yes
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

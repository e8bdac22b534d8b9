#!/bin/bash
# Checks every #include of the source tree against the direction of the
# layers below, and fails naming each include that runs against it.
#
#   scripts/check-layers.sh [SOURCE_DIR]    (default: the tree this script is in)
#
# A file belongs to the layer whose place matches its path most closely (a
# place ending in "/" holds everything under it, any other names one file);
# a quoted include names a header by its path from the top of the tree. A
# file may include its own layer's headers and those of the layers its row
# names; anything else fails, and so does a quoted include that is not
# rooted at the top (a bare name, "..") or names no layer's header. The
# build adds the other half: a target sees only the headers of the libraries
# it links.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)

# One way down: app -> convert -> decoders -> text. The platform adapters
# stand beside, and the conversion reaches them only through the ports (the
# file system, clock and random number interfaces). The importer stands
# beside the conversion and uses only the text rules, the release number and
# the HTTP client, which nothing else may use. The old form's vocabulary
# (report types, the winds header, sky words, weather letters) lies below
# both the decoders and the importer.
# Tests, benchmarks and fuzz targets sit above everything and beside each
# other.
layers='
# layer    place                                                      may also include
failure    failure/                                                   -
text       text/                                                      failure
version    version/ xavcis/version.h                                  -
oldform    oldform/                                                   -
ports      platform/file_system.h platform/clock.h platform/random_source.h  failure text
platform   platform/                                                  ports failure text
forms      platform/forms/                                            platform ports failure text
printer    platform/printer/                                          platform ports failure text
http       platform/http/                                             -
decoders   decoders/                                                  oldform failure text
convert    convert/                                                   decoders oldform ports failure text
app        app/                                                       convert decoders forms printer platform ports failure text version
importer   importer/                                                  oldform failure text version http
tests      tests/                                                     app convert decoders forms printer http platform ports failure text version importer oldform
bench      bench/                                                     app convert decoders forms printer http platform ports failure text version importer oldform
fuzz       fuzz/                                                      app convert decoders forms printer http platform ports failure text version importer oldform
'

# Outside libraries and the operating system, by the headers that bring
# them in: the terminal and the printing system only behind their adapters,
# the test and benchmark frameworks only where they run, libcurl only in
# the HTTP client, and no file, stream or system call in the conversion or
# the rules below it.
outside='
# what       headers                                                  layers that may include them
terminal     curses.h ncurses.h ncursesw/ term.h                      forms tests
cups         cups/                                                    printer tests
curl         curl/                                                    http tests
gtest        gtest/ gmock/                                            tests
benchmark    benchmark/                                               bench
system       unistd.h fcntl.h dirent.h termios.h langinfo.h pty.h spawn.h signal.h sys/ linux/ fstream filesystem iostream  platform forms printer http app importer tests bench fuzz
'

cd "$root"
mapfile -t files < <(
  find . \( -path './build*' -o -name node_modules -o -name .git \) -prune -o \
    -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.h.in' \) -print | sed 's|^\./||' | sort)
if [ ${#files[@]} -eq 0 ]; then
  echo "check-layers: no source file under $root" >&2
  exit 1
fi

awk '
  # The tables: a row is a name, then its places (words with "/" or ".")
  # and the layers it allows; in the second table, its headers and the
  # layers that may include them.
  FNR == 1 { table++ }
  table == 1 {
    if ($0 ~ /^[ \t]*(#|$)/) next
    is_layer[$1] = 1
    for (i = 2; i <= NF; i++) {
      if ($i ~ /[\/.]/) { place[++places] = $i; place_layer[places] = $1 }
      else if ($i != "-") { allowed[$1, $i] = 1; named[$i] = 1 }
    }
    next
  }
  table == 2 {
    if ($0 ~ /^[ \t]*(#|$)/) next
    for (i = 2; i <= NF; i++) {
      if ($i in is_layer) allowed_outside[$1, $i] = 1
      else { header[++headers] = $i; header_group[headers] = $1 }
    }
    next
  }
  table == 3 && FNR == 1 {
    for (n in named) if (!(n in is_layer)) { print "check-layers: no layer is called " n; bad_table = 1; exit 2 }
  }
  function layer_of(path,    i, best, best_length, p) {
    best = ""; best_length = 0
    for (i = 1; i <= places; i++) {
      p = place[i]
      if ((p ~ /\/$/ && substr(path, 1, length(p)) == p) || path == p) {
        if (length(p) > best_length) { best = place_layer[i]; best_length = length(p) }
      }
    }
    return best
  }
  function group_of(name,    i, h) {
    for (i = 1; i <= headers; i++) {
      h = header[i]
      if ((h ~ /\/$/ && substr(name, 1, length(h)) == h) || name == h) return header_group[i]
    }
    return ""
  }
  function fail(message) {
    printf "%s:%d: %s\n", FILENAME, FNR, message
    failures++
  }
  FNR == 1 { from = layer_of(FILENAME); scanned++ }
  /^[ \t]*#[ \t]*include[ \t]*["<]/ {
    line = $0
    sub(/^[ \t]*#[ \t]*include[ \t]*/, "", line)
    quoted = substr(line, 1, 1) == "\""
    name = substr(line, 2)
    sub(quoted ? "\".*" : ">.*", "", name)
    includes++
    if (from == "") { fail("this file belongs to no layer"); next }
    target = layer_of(name)
    if (quoted || target != "") {
      if (name ~ /(^|\/)\.\.?\// || name !~ /\//) { fail("\"" name "\" is not named from the top of the tree"); next }
      if (target == "") { fail("\"" name "\" is the header of no layer"); next }
      if (target != from && !((from, target) in allowed))
        fail(from " may not include \"" name "\" (" target ")")
      next
    }
    group = group_of(name)
    if (group != "" && !((group, from) in allowed_outside))
      fail(from " may not include <" name "> (" group ")")
  }
  END {
    if (bad_table) exit 2
    if (failures) {
      printf "%d include(s) against the layers\n", failures
      exit 1
    }
    printf "%d includes in %d files follow the layers\n", includes, scanned
  }
'  <(printf '%s\n' "$layers") <(printf '%s\n' "$outside") "${files[@]}"

#!/bin/bash
# Checks the #includes of the source tree for what the link lines cannot
# say, and fails naming each include against it.
#
#   scripts/check-layers.sh [SOURCE_DIR]    (default: the tree this script is in)
#
# Which headers of the tree a file may include, the build says: each library
# shows its headers only to the targets that link it (cmake/headers.cmake),
# so an include of a library that a target does not link fails to compile.
# Two things escape that, and are checked here:
#   - A quoted include must name a header by its path from the top of the
#     tree. A bare name or a path with "..", which the compiler finds beside
#     the including file past the headers its library may see, fails, and so
#     does a path that lies in no place of the table below.
#   - The system's headers and those of the outside libraries lie outside
#     the tree: the second table says where each may be included (the
#     terminal only in the curses back end, the printing system only in the
#     printer adapter, libcurl only in the HTTP client, the test and
#     benchmark frameworks only where they run, and no file, stream or
#     system call in the conversion or the rules below it).
# A file belongs to the place whose path matches its own most closely (a
# place ending in "/" holds everything under it, any other names one file).
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)

places='
# place      where
failure      failure/
text         text/
version      version/ xavcis/version.h
oldform      oldform/
ports        platform/file_system.h platform/file_system.cpp platform/clock.h platform/clock.cpp platform/random_source.h
platform     platform/
forms        platform/forms/
curses       platform/forms/curses/
printer      platform/printer/
http         platform/http/
decoders     decoders/
convert      convert/
app          app/
importer     importer/
doubles      tests/doubles/
tests        tests/
bench        bench/
fuzz         fuzz/
'

outside='
# what      | headers                                                 | places that may include them
terminal    | curses.h ncurses.h ncursesw/ term.h                     | curses tests
cups        | cups/                                                   | printer tests
curl        | curl/                                                   | http tests
gtest       | gtest/ gmock/                                           | tests
benchmark   | benchmark/                                              | bench
system      | unistd.h fcntl.h dirent.h termios.h langinfo.h pty.h spawn.h signal.h sys/ linux/ fstream filesystem iostream | platform curses printer http app importer tests bench fuzz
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
  # The tables: a place is a name, then its paths; an outside row is a
  # name, its headers and the places that may include them, apart by "|".
  FNR == 1 { table++ }
  table == 1 {
    if ($0 ~ /^[ \t]*(#|$)/) next
    is_place[$1] = 1
    for (i = 2; i <= NF; i++) { path[++paths] = $i; path_place[paths] = $1 }
    next
  }
  table == 2 {
    if ($0 ~ /^[ \t]*(#|$)/) next
    split($0, column, "|")
    group = column[1]; gsub(/[ \t]/, "", group)
    n = split(column[2], names, " ")
    for (i = 1; i <= n; i++) { header[++headers] = names[i]; header_group[headers] = group }
    n = split(column[3], names, " ")
    for (i = 1; i <= n; i++) {
      if (!(names[i] in is_place)) { print "check-layers: no place is called " names[i]; bad_table = 1; exit 2 }
      allowed[group, names[i]] = 1
    }
    next
  }
  function place_of(name,    i, best, best_length, p) {
    best = ""; best_length = 0
    for (i = 1; i <= paths; i++) {
      p = path[i]
      if ((p ~ /\/$/ && substr(name, 1, length(p)) == p) || name == p) {
        if (length(p) > best_length) { best = path_place[i]; best_length = length(p) }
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
  FNR == 1 { from = place_of(FILENAME); scanned++ }
  /^[ \t]*#[ \t]*include[ \t]*["<]/ {
    line = $0
    sub(/^[ \t]*#[ \t]*include[ \t]*/, "", line)
    quoted = substr(line, 1, 1) == "\""
    name = substr(line, 2)
    sub(quoted ? "\".*" : ">.*", "", name)
    includes++
    if (from == "") { fail("this file belongs to no place of the tree"); next }
    if (quoted) {
      if (name ~ /(^|\/)\.\.?\// || name !~ /\//) { fail("\"" name "\" is not named from the top of the tree"); next }
      if (place_of(name) == "") fail("\"" name "\" is the header of no place of the tree")
      next
    }
    group = group_of(name)
    if (group != "" && !((group, from) in allowed))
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
'  <(printf '%s\n' "$places") <(printf '%s\n' "$outside") "${files[@]}"

#!/bin/bash
# Installs the Debian packages that XAVCIS needs, when any is missing:
# apt-get as root, through sudo otherwise.
#
#   install-deps.sh            what building and running need (make demo)
#   install-deps.sh --package  what building and packaging need (make deb)
#   install-deps.sh --tests    all of that, and what the tests add (make check)
set -euo pipefail

# Building: the compiler and build tools, and the headers of the window's
# and the printer's libraries and of libcurl, for the importer's fetching.
build_packages=(
  g++ cmake ninja-build make pkg-config
  libncurses-dev libcups2-dev libcurl4-openssl-dev
)

# Running: the terminal types, the CUPS library (loaded when Print is
# pressed), the system's CA certificates for the importer's fetching, and a
# font with the code page 437 glyphs for the print scheduler's text filter.
run_packages=(
  ncurses-base libcups2 ca-certificates
  fonts-dejavu-core
)

# Packaging: dpkg-shlibdeps for the package's dependencies (CPack finds the
# programs it scans with file), lintian to check the package, groff for
# its look at the manual pages.
package_packages=(
  dpkg-dev file lintian groff-base
)

# The tests add: GoogleTest and Google Benchmark, tmux for the window, a
# private CUPS scheduler with the system's filters and a PDF printer driver,
# the PDF tools that read what it printed, a frozen clock, the sanitizers'
# and fuzzers' compiler, valgrind, hyperfine for the benchmark scripts,
# man-db to render the manual pages (the package tests build the package
# too), python3 for the script that makes the importer's station table and
# for the weather service's stand-in, openssl for its test certificates;
# node and the npm package of the importer's differential test come after
# them.
# clang-format-14 holds the sources to the house's layout.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  tmux
  cups-daemon cups-client cups-filters poppler-utils
  faketime
  python3 openssl
  clang libclang-rt-14-dev valgrind hyperfine
  man-db
  clang-format-14
)

packages=("${build_packages[@]}")
tests=false
case "${1:-}" in
  --tests) packages+=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}"); tests=true ;;
  --package) packages+=("${package_packages[@]}") ;;
  "") packages+=("${run_packages[@]}") ;;
  *) echo "usage: install-deps.sh [--package | --tests]" >&2; exit 2 ;;
esac

# The importer's differential test runs node with the npm package
# metar-taf-parser. Node may come from elsewhere than Debian, so the
# commands are looked for, and Debian's packages are added only when one is
# missing.
if $tests && { ! command -v node >/dev/null || ! command -v npm >/dev/null; }; then
  packages+=(nodejs npm)
fi

# metar-taf-parser at the version of tests/importer/peer/package-lock.json,
# installed by npm ci when it is not there yet.
install_peer() {
  $tests || return 0
  local peer
  peer="$(cd "$(dirname "$0")/.." && pwd)/tests/importer/peer"
  local pinned
  pinned=$(sed -n 's/.*"metar-taf-parser": "\(.*\)".*/\1/p' "$peer/package.json")
  if grep -qs "\"version\": \"$pinned\"" "$peer/node_modules/metar-taf-parser/package.json"; then
    return 0
  fi
  echo "Installing metar-taf-parser $pinned (npm ci in tests/importer/peer)"
  (cd "$peer" && npm ci --no-audit --no-fund --loglevel=error)
}

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  install_peer
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  echo "Missing packages (${missing[*]}) and no sudo: install them as root." >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
install_peer

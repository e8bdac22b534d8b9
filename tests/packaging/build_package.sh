#!/bin/bash
# Builds the Debian package of a build tree with CPack and unpacks it with
# dpkg-deb into a scratch root, for the installed-package tests:
#
#   build_package.sh BUILD OUT   ->  OUT/xavcis.deb, OUT/root/usr/...
set -euo pipefail
build=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
if ! cpack --config "$build/CPackConfig.cmake" -B "$out/cpack" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log" >&2
  exit 1
fi
debs=("$out"/cpack/*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "cpack made no single package: ${debs[*]}" >&2
  exit 1
fi
mv "${debs[0]}" "$out/xavcis.deb"
rm -rf "$out/cpack"
dpkg-deb -x "$out/xavcis.deb" "$out/root"
dpkg-deb --info "$out/xavcis.deb"

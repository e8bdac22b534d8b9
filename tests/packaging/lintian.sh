#!/bin/bash
# lintian on the package: no error, and no warning that the package does not
# override (with the reason) in usr/share/lintian/overrides/xavcis. The first
# run shows every tag for the test's log, informational and overridden ones
# too; the second decides.
set -euo pipefail
lintian --fail-on none --display-info --show-overrides --tag-display-limit 0 "$1"
lintian --fail-on error,warning --tag-display-limit 0 "$1"

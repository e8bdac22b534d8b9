#!/bin/bash
# Compares the start of two builds of the window, run by run in turn (A B,
# B A, A B ...), so that the machine's changing load falls on both alike:
# the time from starting the program to its drawn caption, its peak memory
# when it is closed right after, the shared libraries mapped into it once
# the caption shows, and the peak memory after Print was pressed once (no
# scheduler to be found, so the not-ready box comes). BENCHMARKS.md holds
# the figures.
#
#   scripts/bench-window-start.sh XAVCIS_A XAVCIS_B [RUNS]   (RUNS: 30)
#
# Needs tmux and /usr/bin/time (Debian package time). The sample Skyvane
# directory is copied to a scratch directory, which is removed at the end.
set -euo pipefail

[ $# -ge 2 ] || { echo "usage: bench-window-start.sh XAVCIS_A XAVCIS_B [RUNS]" >&2; exit 2; }
programs=("$(realpath "$1")" "$(realpath "$2")")
runs=${3:-30}
here=$(cd "$(dirname "$0")/.." && pwd)
caption="SKYVANE - CompuServe Aviation Weather Conversion"
not_ready="Your printer is not ready."
for tool in tmux /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "bench-window-start.sh: $tool is missing" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/xavcis-window-start-XXXXXX")
cp -r "$here/samples/skyvane/." "$work/"
socket=xavcis-window-start-$$
tmx() { tmux -L "$socket" "$@"; }
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
# A server with a placeholder pane, so that tmux's own start is not timed.
tmx -f /dev/null start-server \; set-option -g remain-on-exit on \; \
  set-option -g default-terminal tmux-256color \; \
  new-session -d -x 80 -y 25 "sleep 100000"

now_ns() { date +%s%N; }
wait_for_text() {  # fixed text; polls the screen as fast as tmux answers
  local deadline=$((SECONDS + 60))
  until tmx capture-pane -p -t 0 | grep -qF "$1"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "bench-window-start.sh: the window never showed: $1" >&2
      tmx capture-pane -p -t 0 >&2
      exit 1
    fi
  done
}
wait_for_end() {
  local deadline=$((SECONDS + 60))
  until [ "$(tmx display-message -p -t 0 '#{pane_dead}')" = 1 ]; do
    [ "$SECONDS" -lt "$deadline" ] || { echo "bench-window-start.sh: the window did not end" >&2; exit 1; }
    sleep 0.01
  done
}
# No scheduler answers: CUPS_SERVER names a socket that does not exist.
start() {  # command
  tmx respawn-pane -k -t 0 -c "$work" "TERM=tmux-256color CUPS_SERVER=$work/none.sock exec $1"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# The method's own time: a program that shows the caption at once.
instant=$work/instant-window.sh
printf '#!/bin/sh\nprintf "%%s\\n" "%s"\nsleep 100000\n' "$caption" >"$instant"
chmod +x "$instant"

declare -A start_ms peak_kb libraries print_kb
for ((run = 0; run < runs; run++)); do
  # A B on even runs, B A on odd ones.
  for turn in 0 1; do
    p=$(((run + turn) % 2))
    program=${programs[$p]}

    # Start-up to the caption, without /usr/bin/time in the way.
    t0=$(now_ns)
    start "$program CAPTURE.LOG"
    wait_for_text "$caption"
    t1=$(now_ns)
    start_ms[$p]+="$(awk -v ns=$((t1 - t0)) 'BEGIN { printf "%.2f", ns / 1e6 }') "
    pid=$(tmx display-message -p -t 0 '#{pane_pid}')
    libraries[$p]+="$(awk '$6 ~ /\.so/ { print $6 }' "/proc/$pid/maps" | sort -u | wc -l) "
    tmx send-keys -t 0 M-x
    wait_for_end

    # Peak memory of a start and Exit, then of a start, Print and Exit.
    start "/usr/bin/time -f %M -o $work/peak $program CAPTURE.LOG"
    wait_for_text "$caption"
    tmx send-keys -t 0 M-x
    wait_for_end
    peak_kb[$p]+="$(cat "$work/peak") "
    start "/usr/bin/time -f %M -o $work/peak $program CAPTURE.LOG"
    wait_for_text "$caption"
    tmx send-keys -t 0 M-p
    wait_for_text "$not_ready"
    tmx send-keys -t 0 Enter M-x
    wait_for_end
    print_kb[$p]+="$(cat "$work/peak") "
  done
  t0=$(now_ns)
  start "$instant"
  wait_for_text "$caption"
  t1=$(now_ns)
  start_ms[probe]+="$(awk -v ns=$((t1 - t0)) 'BEGIN { printf "%.2f", ns / 1e6 }') "
done

med() { tr ' ' '\n' <<<"$1" | grep . | median; }
probe=$(med "${start_ms[probe]}")
echo "runs: $runs of each program, in turn; the method's own start to caption: $probe ms (median)"
for p in 0 1; do
  s=$(med "${start_ms[$p]}")
  printf '%s\n  start to caption %s ms median (%s without the method)\n' "${programs[$p]}" "$s" \
    "$(awk -v a="$s" -v b="$probe" 'BEGIN { printf "%.2f", a - b }')"
  printf '  peak memory %s KiB, after Print %s KiB (medians); shared libraries mapped: %s\n' \
    "$(med "${peak_kb[$p]}")" "$(med "${print_kb[$p]}")" "$(med "${libraries[$p]}")"
done
s0=$(med "${start_ms[0]}") s1=$(med "${start_ms[1]}")
echo "B / A: start to caption $(ratio "$s1" "$s0") (without the method" \
  "$(awk -v a="$s1" -v b="$s0" -v p="$probe" 'BEGIN { printf "%.2f", (a - p) / (b - p) }')), peak memory" \
  "$(ratio "$(med "${peak_kb[1]}")" "$(med "${peak_kb[0]}")")"

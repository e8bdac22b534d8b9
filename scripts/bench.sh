#!/bin/bash
# Measures the conversion against the floor that its file operations set,
# and the window against the batch converter. BENCHMARKS.md holds the
# figures and explains them.
#
#   scripts/bench.sh [SIZE...]     sizes: one typical full worst-complete chatter
#                                  chatter-1g worst (all of them when none is named)
#
# For each size, two floors: xavcis-floor, with the C++ runtime inside, the
# lock taken as the converter takes it, in a directory where a conversion
# has run before; and xavcis-bare-floor, in C, without a lock, against the
# first conversion in a directory that holds only XAV.CNF and the capture
# (every run of either finds the directory so: its files are deleted before
# it, untimed). With the full size, the first conversion in a directory of
# 5,000 other files against the same in one of only XAV.CNF and the capture.
#
# The converter and the floor run in interleaved pairs (xavcis-paired): on a
# shared machine the load drifts, and runs taken in blocks carry the drift
# into the ratio. The figures are medians over the pairs.
#
# Environment:
#   XAVCIS_BENCH_BUILD   build directory (default build-bench, Release)
#   XAVCIS_BENCH_DIR     scratch directory for the captures and their output
#                        (default: a new one in $TMPDIR or /tmp, kept)
#   XAVCIS_BENCH_RUNS    pairs of the small sizes (default 40)
#   XAVCIS_BENCH_LARGE_RUNS  pairs of chatter-1g, about half a second each (10)
#   XAVCIS_BENCH_WORST_RUNS  pairs of the worst case, tens of seconds each (3)
#   XAVCIS_BENCH_OTHER_FILES  the other files of the large directory (5000)
#   XAVCIS_BENCH_MICRO=0 skips the Google Benchmark programs
#   XAVCIS_WINDOW        the window program (default the build's app/xavcis)
#   XAVCIS_WINDOW_RUNS   measurements of the window per size (default 10)
#   CMAKE_BUILD_PARALLEL_LEVEL  build jobs (default: what the generator takes)
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
build=${XAVCIS_BENCH_BUILD:-$here/build-bench}
runs=${XAVCIS_BENCH_RUNS:-40}
large_runs=${XAVCIS_BENCH_LARGE_RUNS:-10}
worst_runs=${XAVCIS_BENCH_WORST_RUNS:-3}
window_runs=${XAVCIS_WINDOW_RUNS:-10}
other_files=${XAVCIS_BENCH_OTHER_FILES:-5000}
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(one typical full worst-complete chatter chatter-1g worst)

# --- tools -----------------------------------------------------------------

# /usr/bin/time (Debian package "time") gives the peak memory.
if [ ! -x /usr/bin/time ]; then
  echo "Installing the Debian package time for /usr/bin/time"
  if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends time
fi
for tool in cmake tmux; do
  command -v "$tool" >/dev/null || { echo "bench.sh: $tool is missing (make deps installs it)" >&2; exit 1; }
done

# --- build -----------------------------------------------------------------

# Release as shipped.
generator=()
[ -f "$build/CMakeCache.txt" ] || generator=(-G Ninja)
cmake -S "$here" -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
targets=(xavcis-convert xavcis-gen-capture xavcis-record-journal xavcis-floor xavcis-bare-floor xavcis-paired
  xavcis-microbench)
if cmake --build "$build" --target help | grep -qE '^(\.\.\. )?xavcis(:| |$)'; then targets+=(xavcis); fi
cmake --build "$build" --target "${targets[@]}"

convert=$build/app/xavcis-convert
floor=$build/bench/xavcis-floor
bare_floor=$build/bench/xavcis-bare-floor
paired=$build/bench/xavcis-paired
window=${XAVCIS_WINDOW:-$build/app/xavcis}

work=${XAVCIS_BENCH_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/xavcis-bench-XXXXXX")}
mkdir -p "$work"
work=$(cd "$work" && pwd)

echo
echo "== machine"
echo "CPUs: $(nproc), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')"
echo "kernel: $(uname -sr)"
df -T "$work" | awk 'NR==2 {print "scratch: '"$work"' on " $1 ", " $2}'
echo "build: $build (Release); load average: $(cut -d' ' -f1-3 /proc/loadavg)"

# --- helpers ---------------------------------------------------------------

# A field (name=value) of xavcis-paired's line.
field() { tr ' ' '\n' <<<"$1" | awk -F= -v name="$2" '$1 == name { print $2 }'; }
load_average() { cut -d' ' -f1-3 /proc/loadavg; }
# What every run of a first conversion finds: the conversion's files gone.
first_conversion=(--prepare "find . -maxdepth 1 -name *.DAT -delete")

peak_kb() {  # directory command...
  local report
  # The worst case ends with a failure: its status is no concern here.
  report=$(cd "$1" && shift && { /usr/bin/time -v "$@" 2>&1 >/dev/null || true; })
  awk -F: '/Maximum resident/ {gsub(/ /, "", $2); print $2}' <<<"$report"
}

# What a size's conversion must end with: every size completes but the
# worst, whose decoded report outgrows the station-file pass (DOPAR 9).
check_outcome() {  # size status stderr-file
  if [ "$1" = worst ]; then
    [ "$2" -eq 1 ] && grep -q "DOPAR 9" "$3" && return 0
  else
    [ "$2" -eq 0 ] && return 0
  fi
  echo "bench.sh: the $1 conversion ended with status $2:" >&2
  cat "$3" >&2
  exit 1
}

summary=()
declare -A batch_ms  # the converter's median per size, for the window's ratio

# --- converter against the floor -------------------------------------------

for size in "${sizes[@]}"; do
  dir=$work/$size
  rm -rf "$dir"
  mkdir -p "$dir"
  "$build/bench/xavcis-gen-capture" "$size" >"$dir/CAPTURE.LOG"
  cp "$here/samples/skyvane/XAV.CNF" "$dir/"

  echo
  echo "== $size: $(wc -l <"$dir/CAPTURE.LOG") capture lines, $(stat -c %s "$dir/CAPTURE.LOG") bytes"
  # One conversion first, so that every timed run (and the journal) starts
  # from the state a conversion leaves: the old files are there.
  status=0
  (cd "$dir" && "$convert" CAPTURE.LOG >/dev/null 2>"$work/$size.err") || status=$?
  check_outcome "$size" "$status" "$work/$size.err"
  status=0
  (cd "$dir" && "$build/bench/xavcis-record-journal" CAPTURE.LOG "$work/$size.journal" \
    >/dev/null 2>"$work/$size.err") || status=$?
  check_outcome "$size" "$status" "$work/$size.err"
  echo "file operations: $("$floor" "$work/$size.journal" --summary)"
  echo "1_XAV.DAT: $(stat -c %s "$dir/1_XAV.DAT") bytes"

  options=(--warmup 3 --runs "$runs")
  case $size in
    chatter-1g) options=(--warmup 1 --runs "$large_runs") ;;
    worst) options=(--warmup 1 --runs "$worst_runs" --ignore-failure) ;;
  esac
  result=$(cd "$dir" && "$paired" "${options[@]}" --csv "$work/$size.pairs.csv" \
    "$convert CAPTURE.LOG" "$floor $work/$size.journal")
  echo "converter (A) against the floor (B), load $(load_average): $result"
  # What the floor spends on reading its journal, which the converter does
  # not need to, beside a process that does nothing.
  load=$(cd "$dir" && "$paired" "${options[@]}" "$floor $work/$size.journal --load-only" /bin/true)
  echo "journal load (A) against /bin/true (B): $load"

  # Where the capture is mostly chatter, the least a program can do that
  # looks at each line: the floor walking every line it reads.
  case $size in
    chatter | chatter-1g)
      walk=$(cd "$dir" && "$paired" "${options[@]}" "$floor $work/$size.journal --walk-lines" \
        "$floor $work/$size.journal")
      echo "floor walking the lines (A) against the floor (B): $walk"
      walk=$(cd "$dir" && "$paired" "${options[@]}" --csv "$work/$size.walk.pairs.csv" "$convert CAPTURE.LOG" \
        "$floor $work/$size.journal --walk-lines")
      echo "converter (A) against the floor walking the lines (B), load $(load_average): $walk"
      summary+=("$(printf '%-15s %3s pairs  converter %9s ms  floor walking the lines %9s ms  ratio of medians %s  median pair ratio %s (%s to %s)  load %s' \
        "$size" "$(field "$walk" pairs)" "$(field "$walk" a_median_ms)" "$(field "$walk" b_median_ms)" \
        "$(field "$walk" ratio_of_medians)" "$(field "$walk" median_pair_ratio)" "$(field "$walk" pair_ratio_q1)" \
        "$(field "$walk" pair_ratio_q3)" "$(load_average)")")
      ;;
  esac

  # The first conversion against the floor in C, its journal recorded in a
  # directory that holds only XAV.CNF and the capture (not for the two
  # largest sizes, whose time is the reading or the appends alike).
  if [ "$size" != worst ] && [ "$size" != chatter-1g ]; then
    first=$work/$size-first
    rm -rf "$first"
    mkdir -p "$first"
    cp "$dir/CAPTURE.LOG" "$dir/XAV.CNF" "$first/"
    status=0
    (cd "$first" && "$build/bench/xavcis-record-journal" CAPTURE.LOG "$work/$size.first.journal" \
      >/dev/null 2>"$work/$size.err") || status=$?
    check_outcome "$size" "$status" "$work/$size.err"
    bare=$(cd "$first" && "$paired" "${options[@]}" "${first_conversion[@]}" --csv "$work/$size.bare.pairs.csv" \
      "$convert CAPTURE.LOG" "$bare_floor $work/$size.first.journal")
    echo "first conversion (A) against the bare floor (B), load $(load_average): $bare"
    bare_load=$(cd "$first" && "$paired" "${options[@]}" "$bare_floor $work/$size.first.journal --load-only" /bin/true)
    echo "bare floor's journal load (A) against /bin/true (B): $bare_load"
    summary+=("$(printf '%-15s %3s pairs  first conversion %9s ms  bare floor %9s ms  ratio of medians %s  median pair ratio %s (%s to %s)  load %s' \
      "$size" "$(field "$bare" pairs)" "$(field "$bare" a_median_ms)" "$(field "$bare" b_median_ms)" \
      "$(field "$bare" ratio_of_medians)" "$(field "$bare" median_pair_ratio)" "$(field "$bare" pair_ratio_q1)" \
      "$(field "$bare" pair_ratio_q3)" "$(load_average)")")

    # The directory listed once: the same first conversion among thousands
    # of other files.
    if [ "$size" = full ]; then
      large=$work/$size-large
      rm -rf "$large"
      mkdir -p "$large"
      cp "$dir/CAPTURE.LOG" "$dir/XAV.CNF" "$large/"
      (cd "$large" && seq -f "NOTE%04g.TXT" 1 "$other_files" | xargs touch)
      listed=$("$paired" "${options[@]}" "${first_conversion[@]}" --dir-a "$large" --dir-b "$first" \
        "$convert CAPTURE.LOG" "$convert CAPTURE.LOG")
      echo "first conversion among $other_files other files (A) against the same among none (B), load $(load_average): $listed"
      summary+=("$(printf '%-15s %3s pairs  among %s other files %9s ms  among none %9s ms  ratio of medians %s  median pair ratio %s (%s to %s)  load %s' \
        "$size" "$(field "$listed" pairs)" "$other_files" "$(field "$listed" a_median_ms)" "$(field "$listed" b_median_ms)" \
        "$(field "$listed" ratio_of_medians)" "$(field "$listed" median_pair_ratio)" "$(field "$listed" pair_ratio_q1)" \
        "$(field "$listed" pair_ratio_q3)" "$(load_average)")")
    fi
  fi

  convert_ms=$(field "$result" a_median_ms)
  floor_ms=$(field "$result" b_median_ms)
  load_ms=$(field "$load" a_median_ms)
  batch_ms[$size]=$convert_ms
  # Against the replay alone (the floor less its journal load, process
  # start included) the ratio is strictest.
  strict=$(awk -v c="$convert_ms" -v f="$floor_ms" -v l="$load_ms" -v t="$(field "$load" b_median_ms)" \
    'BEGIN { printf "%.2f", c / (f - l + t) }')
  peak=$(peak_kb "$dir" "$convert" CAPTURE.LOG)
  summary+=("$(printf '%-15s %3s pairs  convert %9s ms  floor %9s ms  ratio of medians %s  median pair ratio %s (%s to %s)  against the replay alone %s  peak %6s KiB' \
    "$size" "$(field "$result" pairs)" "$convert_ms" "$floor_ms" "$(field "$result" ratio_of_medians)" \
    "$(field "$result" median_pair_ratio)" "$(field "$result" pair_ratio_q1)" "$(field "$result" pair_ratio_q3)" \
    "$strict" "$peak")")
  echo "${summary[-1]}"
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

# --- the window ------------------------------------------------------------

caption="SKYVANE - CompuServe Aviation Weather Conversion"
# The end of a conversion: the text box shows the summary from its first line.
done_text="The following XAV weather files were updated."
now_ms() { awk -v ns="$(date +%s%N)" 'BEGIN { printf "%.1f", ns / 1e6 }'; }

if [ -x "$window" ]; then
  socket=xavcis-bench-$$
  tmx() { tmux -L "$socket" "$@"; }
  trap 'tmux -L "$socket" kill-server 2>/dev/null || true' EXIT
  # A server with a placeholder pane, so that tmux's own start is not timed.
  tmx -f /dev/null start-server \; set-option -g remain-on-exit on \; \
    set-option -g default-terminal tmux-256color \; \
    new-session -d -x 80 -y 25 "sleep 100000"

  # Polls the screen as fast as tmux answers, for at most five minutes.
  wait_for_text() {  # extended regular expression
    local deadline=$((SECONDS + 300))
    until tmx capture-pane -p -t 0 | grep -qE "$1"; do
      if [ "$SECONDS" -ge "$deadline" ]; then
        echo "bench.sh: the window never showed: $1" >&2
        tmx capture-pane -p -t 0 >&2
        exit 1
      fi
    done
  }
  # Starts a command in the pane; returns once the screen shows text (an
  # extended regular expression). Prints the milliseconds from the start
  # to the text.
  start_until() {  # directory text command
    local start end
    start=$(now_ms)
    tmx respawn-pane -k -t 0 -c "$1" "TERM=tmux-256color exec $3"
    wait_for_text "$2"
    end=$(now_ms)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f\n", b - a }'
  }
  # Sends keys and waits for text (a pattern): the milliseconds between.
  keys_until() {  # keys text
    local start end
    start=$(now_ms)
    tmx send-keys -t 0 "$1"
    wait_for_text "$2"
    end=$(now_ms)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.1f\n", b - a }'
  }
  median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

  # What the method itself costs: a program that shows the caption at once,
  # and the summary as soon as a key arrives.
  fake=$work/instant-window.sh
  printf '#!/bin/sh\nprintf "%%s\\n" "%s"\nread -r _\nprintf "%%s\\n" "%s"\nsleep 100000\n' \
    "$caption" "$done_text" >"$fake"
  chmod +x "$fake"
  probe_start=$(for _ in $(seq "$window_runs"); do start_until "$work" "$caption" "$fake"; done | median)
  probe_keys=$(for _ in $(seq "$window_runs"); do
    start_until "$work" "$caption" "$fake" >/dev/null
    keys_until Enter "$done_text"; done | median)

  echo
  echo "== window ($window, 80x25, TERM=tmux-256color)"
  echo "method's own cost: start to text $probe_start ms, key to text $probe_keys ms (medians)"
  # Start-up with an ordinary capture to show.
  first=${sizes[0]}
  for size in full typical; do [[ " ${sizes[*]} " == *" $size "* ]] && first=$size; done
  startup=$(for _ in $(seq "$window_runs"); do
    start_until "$work/$first" "$caption" "$window CAPTURE.LOG"; done | median)
  summary+=("$(printf 'window start-up to the drawn window: %s ms median, %s ms without the method' \
    "$startup" "$(awk -v a="$startup" -v b="$probe_start" 'BEGIN { printf "%.1f", a - b }')")")
  echo "${summary[-1]}"
  for size in "${sizes[@]}"; do
    [ "$size" = worst ] && continue  # it ends with a failure box, not the summary
    conversion=$(for _ in $(seq "$window_runs"); do
      start_until "$work/$size" "$caption" "$window CAPTURE.LOG" >/dev/null
      keys_until M-c "${done_text//./\\.}"; done | median)
    batch=${batch_ms[$size]}
    net=$(awk -v a="$conversion" -v b="$probe_keys" 'BEGIN { printf "%.1f", a - b }')
    summary+=("$(printf '%-15s window conversion %7s ms median, %7s ms without the method  batch %8s ms  ratio %5s (%s without the method)' \
      "$size" "$conversion" "$net" "$batch" "$(ratio "$conversion" "$batch")" "$(ratio "$net" "$batch")")")
    echo "${summary[-1]}"
  done
else
  summary+=("window: $window does not exist, not measured")
fi

# --- micro-benchmarks ------------------------------------------------------

if [ "${XAVCIS_BENCH_MICRO:-1}" != 0 ]; then
  echo
  echo "== micro-benchmarks"
  (cd "$work" && "$build/bench/xavcis-microbench" --benchmark_min_time=0.5)
fi

echo
echo "== summary (medians over interleaved pairs; scratch $work)"
printf '%s\n' "${summary[@]}"

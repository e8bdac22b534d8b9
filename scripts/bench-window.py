#!/usr/bin/env python3
"""Compares builds of the window with each other and with the batch converter,
run by run in turn, so that the machine's changing load falls on all alike.

  scripts/bench-window.py [options] CAPTURE XAVCIS-CONVERT XAVCIS [XAVCIS ...]

CAPTURE is copied with samples/skyvane/XAV.CNF into a scratch directory,
where one batch conversion runs first (so every timed run finds the files
a conversion leaves). Each run then takes, in a rotating order:

  batch      xavcis-convert CAPTURE.LOG, from its start to its end
  XAVCIS     in one tmux pane (80 x 25): from sending Alt+C to the last
             write of the station file written last (files), and to the
             screen showing the summary without the busy mark, which the
             conversion's last paint takes away (pane); the conversion is
             timed from the key, so the batch figure has the converter's
             start and load on top. With --start-only: from starting it to
             its caption on the screen (start), and no conversion
  instant    a program that shows the caption at once, and the summary as
             soon as a key arrives: what the method itself costs

The screen is read by polling `tmux capture-pane` through a control-mode
client, as fast as tmux answers (or, with --clients, with a tmux process
for every look and every key, whose own start then dominates the method's
cost); the station file through inotify. Prints medians, ratios of the medians and
the medians of the run-by-run ratios, with the number of runs.
Needs python3 and tmux.
"""
import argparse
import ctypes
import os
import shlex
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import time

CAPTION = b"SKYVANE - CompuServe Aviation Weather Conversion"
SUMMARY = b"The following XAV weather files were updated."
BUSY = b"[Busy]"
IN_CLOSE_WRITE = 0x8
HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class LastWrite:
    """The time of the last close after writing of one file (inotify)."""

    def __init__(self, path):
        self.libc = ctypes.CDLL("libc.so.6", use_errno=True)
        self.fd = self.libc.inotify_init1(os.O_NONBLOCK)
        if self.fd < 0 or self.libc.inotify_add_watch(self.fd, path.encode(), IN_CLOSE_WRITE) < 0:
            raise SystemExit("bench-window.py: inotify cannot watch " + path)
        self.last = None

    def drain(self):
        while True:
            try:
                data = os.read(self.fd, 65536)
            except BlockingIOError:
                return
            if data:
                self.last = time.perf_counter()

    def close(self):
        os.close(self.fd)


class Pane:
    """One tmux pane of 80 x 25, driven through a control-mode client: each
    command is a line on its input and no process is started per command,
    so a key reaches the program, and the screen is read, within a fraction
    of a millisecond."""

    def __init__(self, term, clients):
        self.socket = "xavcis-bench-window-%d" % os.getpid()
        self.term = term
        self.clients = clients
        # A server with a placeholder pane, so that tmux's own start is not timed.
        subprocess.run(["tmux", "-L", self.socket, "-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25",
                        "sleep 100000", ";", "set-option", "-g", "remain-on-exit", "on"], check=True)
        if not clients:
            self.client = subprocess.Popen(["tmux", "-L", self.socket, "-C", "attach-session", "-t", "0",
                                            "-f", "no-output,ignore-size"],
                                           stdin=subprocess.PIPE, stdout=subprocess.PIPE)
            self.command("refresh-client")  # the client is attached once it answers

    def command(self, line):
        """Runs one tmux command; returns the lines of its answer."""
        if self.clients:  # a tmux process per command, as scripts/bench.sh does
            done = subprocess.run(["tmux", "-L", self.socket] + shlex.split(line), stdout=subprocess.PIPE, check=True)
            return done.stdout.splitlines(keepends=True)
        self.client.stdin.write(line.encode() + b"\n")
        self.client.stdin.flush()
        answer = None
        while True:
            got = self.client.stdout.readline()
            if not got:
                raise SystemExit("bench-window.py: the tmux client ended")
            if got.startswith(b"%begin"):
                answer = []
            elif got.startswith(b"%end") and answer is not None:
                return answer
            elif got.startswith(b"%error") and answer is not None:
                raise SystemExit("bench-window.py: tmux: %s: %s" % (line, b"".join(answer).decode()))
            elif answer is not None:
                answer.append(got)
            # anything else is a notification

    def start(self, directory, command):
        self.command("respawn-pane -k -t 0 -c '%s' 'TERM=%s exec %s'" % (directory, self.term, command))

    def keys(self, keys):
        self.command("send-keys -t 0 " + keys)

    def screen(self):
        return b"".join(self.command("capture-pane -p -t 0"))

    def wait_for(self, text, watch=None, gone=None, timeout=60):
        """Polls the screen until it shows text (and no longer shows gone)."""
        deadline = time.perf_counter() + timeout
        while time.perf_counter() < deadline:
            screen = self.screen()
            if watch:
                watch.drain()
            if text in screen and (gone is None or gone not in screen):
                return time.perf_counter()
        raise SystemExit("bench-window.py: the screen never showed %r:\n%s" %
                         (text, self.screen().decode(errors="replace")))

    def wait_for_end(self, timeout=60):
        deadline = time.perf_counter() + timeout
        while b"".join(self.command("display-message -p -t 0 '#{pane_dead}'")).strip() != b"1":
            if time.perf_counter() > deadline:
                raise SystemExit("bench-window.py: the window did not end")
            time.sleep(0.005)

    def close(self):
        if not self.clients:
            self.client.stdin.close()
            self.client.wait()
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], stderr=subprocess.DEVNULL)


def last_station_file(directory):
    names = [n for n in os.listdir(directory) if n.endswith("-MET.DAT")]
    if not names:
        raise SystemExit("bench-window.py: the batch conversion wrote no station file")
    return max(names, key=lambda n: os.stat(os.path.join(directory, n)).st_mtime_ns)


def run_batch(program, directory):
    with open(os.devnull, "w") as null:
        t0 = time.perf_counter()
        status = subprocess.run([program, "CAPTURE.LOG"], cwd=directory, stdout=null).returncode
        t1 = time.perf_counter()
    if status != 0:
        raise SystemExit("bench-window.py: %s ended with status %d" % (program, status))
    return {"batch": (t1 - t0) * 1000}


def run_window(pane, program, directory, watched, convert):
    t0 = time.perf_counter()
    pane.start(directory, "%s CAPTURE.LOG" % program)
    started = pane.wait_for(CAPTION)
    # A start right after a conversion waits for the file system's work on
    # the files just written: the start is timed in runs without conversions.
    result = {} if convert else {"start": (started - t0) * 1000}
    time.sleep(0.1)  # Load is done and the window waits for a key
    if convert:
        watch = LastWrite(watched)
        t1 = time.perf_counter()
        pane.keys("M-c")
        # The end: the summary shown, and the busy mark gone with the last
        # paint of the conversion.
        t2 = pane.wait_for(SUMMARY, watch, gone=BUSY)
        watch.drain()
        watch.close()
        result["pane"] = (t2 - t1) * 1000
        if watch.last is not None:  # the instant program writes no file
            result["files"] = (watch.last - t1) * 1000
    pane.keys("M-x")
    pane.wait_for_end()
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("capture")
    parser.add_argument("batch")
    parser.add_argument("windows", nargs="+")
    parser.add_argument("--runs", type=int, default=30)
    parser.add_argument("--term", default="tmux-256color")
    parser.add_argument("--start-only", action="store_true", help="start to caption only, no conversion")
    parser.add_argument("--clients", action="store_true",
                        help="a tmux process for every key and every look at the screen, as scripts/bench.sh "
                             "does, instead of one control-mode client")
    args = parser.parse_args()
    convert = not args.start_only

    work = tempfile.mkdtemp(prefix="xavcis-bench-window-")
    pane = None
    try:
        shutil.copy(args.capture, os.path.join(work, "CAPTURE.LOG"))
        shutil.copy(os.path.join(HERE, "samples", "skyvane", "XAV.CNF"), work)
        instant = os.path.join(work, "instant-window.sh")
        with open(instant, "w") as script:
            # Alt+C and Alt+X arrive as two bytes each.
            script.write('#!/bin/sh\nprintf "%%s\\n" "%s"\nstty -icanon -echo\n' % CAPTION.decode())
            if convert:
                script.write('head -c 2 >/dev/null\nprintf "%%s\\n" "%s"\n' % SUMMARY.decode())
            script.write('head -c 2 >/dev/null\n')
        os.chmod(instant, 0o755)
        batch = os.path.realpath(args.batch)
        windows = [os.path.realpath(w) for w in args.windows]
        run_batch(batch, work)
        watched = os.path.join(work, last_station_file(work))
        pane = Pane(args.term, args.clients)

        names = (["batch"] if convert else []) + windows + ["instant"]
        results = {name: [] for name in names}
        for run in range(args.runs):
            turn = run % len(names)
            for name in names[turn:] + names[:turn]:
                if name == "batch":
                    results[name].append(run_batch(batch, work))
                elif name == "instant":
                    results[name].append(run_window(pane, instant, work, watched, convert))
                else:
                    results[name].append(run_window(pane, name, work, watched, convert))
    finally:
        if pane:
            pane.close()
        shutil.rmtree(work, ignore_errors=True)

    def median(name, key):
        return statistics.median(r[key] for r in results[name])

    print("%d runs of each, in turn; %s, TERM=%s, %s; medians:" %
          (args.runs, os.path.basename(args.capture), args.term,
           "a tmux process per command" if args.clients else "one control-mode client"))
    for name in names:
        keys = list(results[name][0].keys())
        print("  %-40s %s" % (name if name in ("batch", "instant") else name,
                               "  ".join("%s %.2f ms" % (k, median(name, k)) for k in keys)))
    for name in windows:
        if convert:
            for key in ("files", "pane"):
                ratios = [w[key] / b["batch"] for w, b in zip(results[name], results["batch"])]
                print("  %s: %s / batch %.3f (median of the run ratios %.3f)" %
                      (name, key, median(name, key) / median("batch", "batch"), statistics.median(ratios)))
            print("  %s: pane less the instant program's key to screen, / batch %.3f" %
                  (name, (median(name, "pane") - median("instant", "pane")) / median("batch", "batch")))
        else:
            print("  %s: start %.2f ms over the instant program's" %
                  (name, median(name, "start") - median("instant", "start")))
    for name in windows[1:]:
        base = windows[0]
        for key in results[name][0].keys():
            ratios = [b[key] / a[key] for a, b in zip(results[base], results[name])]
            print("  %s / %s, %s: %.3f (median of the run ratios %.3f)" %
                  (os.path.basename(name), os.path.basename(base), key,
                   median(name, key) / median(base, key), statistics.median(ratios)))


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""A weather service of the tests' own, on 127.0.0.1.

It answers metar, taf and windtemp requests of the service's data API with
recorded responses built from the genuine fixtures of tests/importer/fixtures
(the reports one a line, each TAF over its lines, the FB bulletin as text
after the note "(Extracted from HEADING)"),
records every request it gets, and plays a failure when the address asks
for one.

    weather_server.py --fixtures DIR --state DIR [--positions FILE]
                      [--tls-cert FILE --tls-key FILE] [--delay-ms N]

It listens on a free port of 127.0.0.1 and, once it does, writes the port
to DIR/port (whole, by renaming) and prints it. Every request adds a line
to DIR/requests.jsonl when it arrives, and another when it has been
answered (both JSON objects with the same "n"; see RECORD below).

The first segment of the path chooses the scenario; the last one the
product, so that a base address such as http://127.0.0.1:PORT/html/ or
http://127.0.0.1:PORT/ok/api/data/ works as the service's would:

    ok              the recorded responses (also without a scenario segment)
    not-found       404
    error-then-ok   500 the first time a request is seen, then ok
    unavailable     503 every time
    busy-then-ok    429 with "Retry-After: 1" the first time, then ok
    busy-long       429 with "Retry-After: 120" every time
    reset-then-ok   the connection reset in the middle of the body the first
                    time, then ok
    reset           the connection reset in the middle of the body every time
    slow            the answer after 5 s
    stall           half the body, then 5 s of silence, then the rest
    html            an HTML page with status 200
    empty           status 200 with an empty body
    no-content      status 204
    huge            17 MiB of report lines, chunked (gzip when accepted)
    huge-length     17 MiB of report lines with their Content-Length, not
                    compressed
    delay-N         the recorded response after N milliseconds
    PRODUCT-NAME    scenario NAME for that product only (metar, taf or
                    windtemp), ok for the others: taf-unavailable

"The first time" counts per scenario, product and query. Any answer with a
body is gzip-compressed when the request accepts gzip (but for reset and
huge-length). --delay-ms delays every answer by that much more.

The recorded responses: METARs of the stations named by ids=A,B,...; for
bbox= the stations of --positions (lines "ICAO LATITUDE LONGITUDE [REGION]")
inside the box, for ids=@XX those whose REGION is XX (without --positions,
no station); at most 400 reports, as the service gives. TAFs likewise. The
winds: the low-level FB bulletin for every region value the service knows.
A request without ids or bbox, or with an unknown region, gets 400.
"""

import argparse
import gzip
import json
import os
import re
import socket
import ssl
import struct
import sys
import threading
import time
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from pathlib import Path
from urllib.parse import parse_qs

REPORT_LIMIT = 400
HUGE_BYTES = 17 << 20
WIND_REGIONS = {"all", "bos", "mia", "chi", "dfw", "slc", "sfo", "alaska", "hawaii", "other_pac"}
SCENARIOS = {
    "ok", "not-found", "error-then-ok", "unavailable", "busy-then-ok", "busy-long",
    "reset-then-ok", "reset", "slow", "stall", "html", "empty", "no-content", "huge",
    "huge-length",
}
PAGE = (b"<!DOCTYPE html>\n<html><head><title>Service notice</title></head>\n"
        b"<body><p>The service is down for maintenance.</p></body></html>\n")
STATION = re.compile(r"^[A-Z0-9]{4}$")

# RECORD: the fields of the two lines of a request.
#   arrival:  n, scenario, product, path, query, method, tls, start, and
#             "header.NAME" (lower case) for every request header
#   answer:   n, status, gzip, bytes (of the body as sent), end
# start and end are seconds of this process's monotonic clock.


def clean(text):
    """Text without CR and the control characters of broadcast bulletins."""
    return "".join(c for c in text.replace("\r", "") if c == "\n" or c >= " ")


def station_of(words):
    for word in words:
        if word not in ("METAR", "SPECI", "TAF", "AMD", "COR"):
            return word if STATION.match(word) else None
    return None


def read_observations(fixtures):
    """Each station's reports, one a line, in the order of the files."""
    by_station = {}
    for name in ("awc-metars-2018-01-09.txt", "awc-metars-2018-01-11-west.txt"):
        for line in clean((fixtures / name).read_text(encoding="latin-1")).splitlines():
            line = line.strip()
            station = station_of(line.split())
            if station:
                by_station.setdefault(station, []).append(line)
    return by_station


def read_forecasts(fixtures):
    """Each station's TAFs, each over its lines: "TAF" and the report's
    first line, then every later line indented by two spaces."""
    by_station = {}
    for path in sorted(fixtures.glob("pyiem-TAF*.txt")):
        text = clean(path.read_text(encoding="latin-1"))
        for chunk in text.split("="):
            lines = [line.strip() for line in chunk.splitlines() if line.strip()]
            # Headings, the AWIPS line and the kind word come before the report.
            while lines and station_of(lines[0].split()) is None:
                lines.pop(0)
            if not lines:
                continue
            first = lines[0].split()
            station = station_of(first)
            words = [w for w in first if w != "TAF"]
            forecast = "TAF " + " ".join(words) + "".join("\n  " + line for line in lines[1:])
            by_station.setdefault(station, []).append(forecast)
    return by_station


def read_winds(fixtures):
    """The bulletin as the service gives it: its WMO heading (and the
    sequence number before it) in the note "(Extracted from ...)", the rest
    as broadcast."""
    lines = clean((fixtures / "pyiem-FD1US1.txt").read_text(encoding="latin-1")).splitlines()
    while lines and not re.match(r"^FB[A-Z]{2}\d\d [A-Z]{4} \d{6}", lines[0]):
        lines.pop(0)
    heading = lines.pop(0).strip()
    return ("(Extracted from " + heading + ")\n" + "\n".join(lines) + "\n").encode("ascii")


def read_positions(path):
    positions = {}
    if path is None:
        return positions
    for line in Path(path).read_text().splitlines():
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        region = words[3] if len(words) > 3 else ""
        positions[words[0]] = (float(words[1]), float(words[2]), region)
    return positions


class Service:
    def __init__(self, args):
        fixtures = Path(args.fixtures)
        self.observations = read_observations(fixtures)
        self.forecasts = read_forecasts(fixtures)
        self.winds = read_winds(fixtures)
        self.positions = read_positions(args.positions)
        self.delay = args.delay_ms / 1000.0
        self.log_path = Path(args.state) / "requests.jsonl"
        self.lock = threading.Lock()
        self.count = 0
        self.seen = set()

    def arrive(self, record):
        with self.lock:
            self.count += 1
            record["n"] = self.count
            self._write(record)
            return self.count

    def answered(self, record):
        with self.lock:
            self._write(record)

    def _write(self, record):
        with open(self.log_path, "a", encoding="utf-8") as log:
            log.write(json.dumps(record, sort_keys=True) + "\n")

    def first_time(self, key):
        with self.lock:
            if key in self.seen:
                return False
            self.seen.add(key)
            return True

    def stations_asked(self, query):
        """The stations a metar or taf query asks for, or None when it asks
        for nothing the service knows."""
        if "ids" in query:
            ids = query["ids"][0]
            if ids.startswith("@"):
                state = ids[1:]
                return [s for s, (_, _, region) in self.positions.items() if region == state]
            return [s for s in ids.split(",") if s]
        if "bbox" in query:
            try:
                south, west, north, east = (float(v) for v in query["bbox"][0].split(","))
            except ValueError:
                return None
            return [s for s, (lat, lon, _) in self.positions.items()
                    if south <= lat <= north and west <= lon <= east]
        return None

    def recorded(self, product, query):
        """(status, body) of the recorded response."""
        if product in ("metar", "taf"):
            stations = self.stations_asked(query)
            if stations is None:
                return 400, b"Bad request: ids or bbox is needed\n"
            source = self.observations if product == "metar" else self.forecasts
            reports = [r for s in stations for r in source.get(s, [])][:REPORT_LIMIT]
            return 200, "".join(r + "\n" for r in reports).encode("ascii")
        if product == "windtemp":
            if query.get("region", ["all"])[0] not in WIND_REGIONS:
                return 400, b"Bad request: unknown region\n"
            return 200, self.winds
        return 404, b"Not found\n"


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "XavcisTestService/1"

    def log_message(self, *args):  # the record is the log
        pass

    def setup(self):
        super().setup()
        if isinstance(self.connection, ssl.SSLSocket):
            self.connection.settimeout(10)
            self.connection.do_handshake()
            self.connection.settimeout(None)

    def do_GET(self):
        service = self.server.service
        start = time.monotonic()
        path, _, query_text = self.path.partition("?")
        segments = [s for s in path.split("/") if s]
        scenario = segments[0] if segments and (segments[0] in SCENARIOS
                                                or segments[0].startswith("delay-")) else "ok"
        product = segments[-1] if segments else ""
        only = re.match(r"^(metar|taf|windtemp)-(.+)$", segments[0]) if segments else None
        if only and only.group(2) in SCENARIOS:
            scenario = only.group(2) if product == only.group(1) else "ok"
        record = {"scenario": scenario, "product": product, "path": path, "query": query_text,
                  "method": self.command, "tls": isinstance(self.connection, ssl.SSLSocket),
                  "start": start}
        for name, value in self.headers.items():
            record["header." + name.lower()] = value
        n = service.arrive(record)
        self.answer = {"n": n, "status": 0, "gzip": False, "bytes": 0}
        try:
            self.play(service, scenario, product, parse_qs(query_text))
        finally:
            self.answer["end"] = time.monotonic()
            service.answered(self.answer)

    def accepts_gzip(self):
        return "gzip" in self.headers.get("Accept-Encoding", "")

    def send(self, status, body, content_type="text/plain", extra=(), compress=True):
        if self.server.service.delay:
            time.sleep(self.server.service.delay)
        headers = list(extra)
        if body and compress and self.accepts_gzip():
            body = gzip.compress(body)
            headers.append(("Content-Encoding", "gzip"))
            self.answer["gzip"] = True
        self.send_response(status)
        if status != 204:
            self.send_header("Content-Type", content_type)
            self.send_header("Content-Length", str(len(body)))
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        if status != 204:
            self.wfile.write(body)
        self.answer["status"] = status
        self.answer["bytes"] = len(body)

    def play(self, service, scenario, product, query):
        key = (scenario, product, tuple(sorted((k, tuple(v)) for k, v in query.items())))
        if scenario == "not-found":
            return self.send(404, b"Not found\n")
        if scenario == "unavailable" or (scenario == "error-then-ok" and service.first_time(key)):
            return self.send(503 if scenario == "unavailable" else 500, b"Server error\n")
        if scenario == "busy-long" or (scenario == "busy-then-ok" and service.first_time(key)):
            wait = "120" if scenario == "busy-long" else "1"
            return self.send(429, b"Too many requests\n", extra=[("Retry-After", wait)])
        if scenario == "html":
            return self.send(200, PAGE, "text/html")
        if scenario == "empty":
            return self.send(200, b"")
        if scenario == "no-content":
            return self.send(204, b"")
        if scenario == "huge":
            return self.huge_chunked()
        if scenario == "huge-length":
            return self.huge_with_length()

        status, body = service.recorded(product, query)
        if scenario == "reset" or (scenario == "reset-then-ok" and service.first_time(key)):
            return self.reset_in_body(body)
        if scenario == "slow":
            time.sleep(5)
        elif scenario == "stall":
            return self.stall(status, body)
        elif scenario.startswith("delay-"):
            time.sleep(int(scenario[len("delay-"):]) / 1000.0)
        return self.send(status, body)

    def reset_in_body(self, body):
        body = body or b"KDSM 092254Z 00000KT 10SM CLR M03/M08 A3021\n"
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body[: len(body) // 2])
        self.wfile.flush()
        self.answer["status"] = 200
        self.answer["bytes"] = len(body) // 2
        # A linger of 0 makes close send a reset instead of the end of the stream.
        self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        self.connection.close()
        self.close_connection = True

    def stall(self, status, body):
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body[: len(body) // 2])
        self.wfile.flush()
        time.sleep(5)
        self.wfile.write(body[len(body) // 2:])
        self.answer["status"] = status
        self.answer["bytes"] = len(body)

    def huge_lines(self):
        line = b"KDSM 092254Z 00000KT 10SM CLR M03/M08 A3021 RMK AO2 SLP240 T10331083\n"
        block = line * (65536 // len(line))
        sent = 0
        while sent < HUGE_BYTES:
            yield block
            sent += len(block)

    def huge_chunked(self):
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Transfer-Encoding", "chunked")
        compressor = None
        if self.accepts_gzip():
            self.send_header("Content-Encoding", "gzip")
            compressor = zlib.compressobj(9, zlib.DEFLATED, 31)
            self.answer["gzip"] = True
        self.end_headers()
        self.answer["status"] = 200
        for block in self.huge_lines():
            data = compressor.compress(block) if compressor else block
            self.chunk(data)
        if compressor:
            self.chunk(compressor.flush())
        self.wfile.write(b"0\r\n\r\n")

    def chunk(self, data):
        if data:
            self.wfile.write(b"%x\r\n%s\r\n" % (len(data), data))
            self.answer["bytes"] += len(data)

    def huge_with_length(self):
        blocks = list(self.huge_lines())
        self.send_response(200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(sum(len(b) for b in blocks)))
        self.end_headers()
        self.answer["status"] = 200
        for block in blocks:
            self.wfile.write(block)
            self.answer["bytes"] += len(block)


class Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    # Room for a whole batch's connections at once: with the default of 5,
    # the kernel drops the others' first SYN and they come a second late.
    request_queue_size = 128

    def __init__(self, address, service, context):
        self.service = service
        self.context = context
        super().__init__(address, Handler)

    def get_request(self):
        connection, address = self.socket.accept()
        if self.context is not None:
            # The handshake runs in the request's thread (Handler.setup).
            connection = self.context.wrap_socket(connection, server_side=True,
                                                  do_handshake_on_connect=False)
        return connection, address

    def handle_error(self, request, client_address):
        # Clients that give up (a timeout, a refused certificate, a body too
        # large) leave broken connections behind; that is what tests do.
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--state", required=True)
    parser.add_argument("--positions")
    parser.add_argument("--tls-cert")
    parser.add_argument("--tls-key")
    parser.add_argument("--delay-ms", type=int, default=0)
    args = parser.parse_args()

    context = None
    if args.tls_cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls_cert, args.tls_key)

    server = Server(("127.0.0.1", 0), Service(args), context)
    port = server.server_address[1]
    state = Path(args.state)
    (state / "port.part").write_text(f"{port}\n")
    os.replace(state / "port.part", state / "port")
    print(port, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())

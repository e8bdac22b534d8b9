#!/usr/bin/env python3
"""Makes importer/data/old_identifiers.txt, the table of the old service's
three-letter identifiers of the stations of the United States, its
territories and Canada, from OurAirports' airports.csv.

    make-station-table.py AIRPORTS_CSV [-o OUTPUT] [--any]

OUTPUT defaults to importer/data/old_identifiers.txt of this tree; "-" is
standard output. The table is made from one pinned copy of airports.csv, so
that making it again gives the same bytes: the file read must have the git
blob id below (what `git hash-object airports.csv` prints), and any other is
refused unless --any is given. To get that copy:

    # the public repository sjtaylor82/MapInABox holds it gzipped
    git clone https://github.com/sjtaylor82/MapInABox && cd MapInABox
    git show 419d62c46721c35f154e0ee0d855fa8fe3983ba9:airports.csv.gz | gunzip > /tmp/airports.csv
    git hash-object /tmp/airports.csv     # cb59571adcf57b87063519b836611ffa71c49b1a
    python3 scripts/make-station-table.py /tmp/airports.csv

The same bytes are airports.csv of davidmegginson/ourairports-data at
commit edd76ff31952e707a168e419f520921718b45cdc. importer/data/SOURCES.md
says more. The CSV itself stays out of the repository.

The rules:
- the key is gps_code when it is four capital letters A-Z, else ident when
  it is; a row with neither is passed over, and so is a row of type closed;
- the United States and its territories (iso_country US, PR, VI, GU, AS,
  MP, UM): the old identifier is local_code, the FAA's location identifier,
  when it has three characters; the region is the state of iso_region
  (US-IA gives IA), or the territory's country code (PR, GU ...);
- Canada (CA): the old identifier is the key less its leading C (the
  Transport Canada identifier; an iata_code that differs is an airline's
  code); the region is the province of iso_region (CA-ON gives ON);
- rows of other countries, and rows without an old identifier by these
  rules, are not in the table;
- when several rows share a key, or several keys an old identifier, one is
  kept by the first of these that tells them apart: the larger kind of
  airport (large, medium, small, seaplane base, heliport, balloon port),
  scheduled service, an identifier that the FAA assigned over one made from
  a Canadian ICAO code, the key that is K and the old identifier (or the
  row whose ident is the key), and last the smaller key (or the smaller
  OurAirports row id). Each such case is printed on standard error.

The output: comment lines starting with "#", then one station a line in
columns, in the order of the ICAO identifiers:

    ICAO OLD LATITUDE LONGITUDE REGION
    KDSM DSM  41.5340  -93.6567 IA

latitude (north) and longitude (east) in degrees with four decimals,
rounded half away from zero from the CSV's own decimal text.
"""

import argparse
import csv
import decimal
import hashlib
import io
import os
import re
import sys

PINNED_BLOB = "cb59571adcf57b87063519b836611ffa71c49b1a"
MAPINABOX_COMMIT = "419d62c46721c35f154e0ee0d855fa8fe3983ba9"
OURAIRPORTS_COMMIT = "edd76ff31952e707a168e419f520921718b45cdc"

TERRITORIES = ("PR", "VI", "GU", "AS", "MP", "UM")
KINDS = ("large_airport", "medium_airport", "small_airport", "seaplane_base", "heliport", "balloonport")

FOUR_LETTERS = re.compile(r"[A-Z]{4}")
OLD_IDENTIFIER = re.compile(r"[A-Z0-9]{3}")
REGION = re.compile(r"[A-Z]{2}")
FOURTH = decimal.Decimal("0.0001")


class TableError(Exception):
    pass


def blob_id(data):
    """The id git gives the file's bytes as a blob."""
    return hashlib.sha1(b"blob %d\0" % len(data) + data).hexdigest()


def key_of(row):
    for field in ("gps_code", "ident"):
        if FOUR_LETTERS.fullmatch(row[field]):
            return row[field]
    return None


def region_of(row):
    country = row["iso_country"]
    if country in TERRITORIES:
        return country
    prefix = country + "-"
    region = row["iso_region"]
    if not region.startswith(prefix) or not REGION.fullmatch(region[len(prefix):]):
        raise TableError("row %s (%s): iso_region %r is no %sXX" % (row["id"], row["ident"], region, prefix))
    return region[len(prefix):]


def degrees(row, field, limit):
    try:
        value = decimal.Decimal(row[field])
    except decimal.InvalidOperation:
        raise TableError("row %s (%s): %s %r is no number" % (row["id"], row["ident"], field, row[field]))
    if not value.is_finite() or abs(value) > limit:
        raise TableError("row %s (%s): %s %r is out of range" % (row["id"], row["ident"], field, row[field]))
    value = value.quantize(FOURTH, rounding=decimal.ROUND_HALF_UP)
    return value if value != 0 else decimal.Decimal("0.0000")  # never -0.0000


class Candidate:
    """A row that would stand in the table."""

    def __init__(self, row, key, old, faa):
        self.row = row
        self.key = key
        self.old = old
        self.faa = faa  # the old identifier is the FAA's own, not made from a Canadian code
        self.region = region_of(row)
        self.latitude = degrees(row, "latitude_deg", 90)
        self.longitude = degrees(row, "longitude_deg", 180)

    def kind_rank(self):
        kind = self.row["type"]
        return KINDS.index(kind) if kind in KINDS else len(KINDS)

    def described(self):
        return "%s %s (%s, %s, %s, OurAirports %s)" % (
            self.key, self.old, self.row["name"], self.row["type"], self.row["iso_region"], self.row["id"])


def candidate_of(row):
    if row["type"] == "closed":
        return None
    key = key_of(row)
    if key is None:
        return None
    country = row["iso_country"]
    if country == "US" or country in TERRITORIES:
        old = row["local_code"]
        if len(old) != 3:
            return None
        faa = True
    elif country == "CA":
        if not key.startswith("C"):
            return None
        old = key[1:]
        faa = False
    else:
        return None
    if not OLD_IDENTIFIER.fullmatch(old):
        raise TableError("row %s (%s): old identifier %r is not three capital letters or digits"
                         % (row["id"], row["ident"], old))
    return Candidate(row, key, old, faa)


def preference(candidate):
    """Smaller is kept: the order of the rules in the module's comment."""
    return (candidate.kind_rank(),
            candidate.row["scheduled_service"] != "yes",
            not candidate.faa,
            not (candidate.key == "K" + candidate.old or candidate.row["ident"] == candidate.key),
            candidate.key,
            int(candidate.row["id"]))


def resolve(candidates, field, what, report):
    """One candidate per value of field; each clash is reported."""
    groups = {}
    for candidate in candidates:
        groups.setdefault(getattr(candidate, field), []).append(candidate)
    kept = []
    clashes = 0
    for value in sorted(groups):
        group = sorted(groups[value], key=preference)
        kept.append(group[0])
        if len(group) > 1:
            clashes += 1
            for other in group[1:]:
                report("%s %s: kept %s; left out %s" % (what, value, group[0].described(), other.described()))
    return kept, clashes


def make_table(data, report):
    """The table's station lines and a summary, from the CSV's bytes."""
    text = data.decode("utf-8")
    rows = list(csv.DictReader(io.StringIO(text, newline="")))
    needed = {"id", "ident", "type", "name", "latitude_deg", "longitude_deg", "iso_country", "iso_region",
              "scheduled_service", "gps_code", "local_code"}
    if not rows or not needed <= set(rows[0]):
        raise TableError("no airports.csv: the columns %s are missing"
                         % ", ".join(sorted(needed - set(rows[0] if rows else ()))))
    candidates = [c for c in map(candidate_of, rows) if c is not None]
    candidates, key_clashes = resolve(candidates, "key", "ICAO", report)
    candidates, old_clashes = resolve(candidates, "old", "old identifier", report)
    candidates.sort(key=lambda c: c.key)
    lines = ["%s %s %8s %9s %s\n" % (c.key, c.old, c.latitude, c.longitude, c.region) for c in candidates]
    counts = {"US": 0, "CA": 0, "territories": 0}
    for c in candidates:
        counts[c.row["iso_country"] if c.row["iso_country"] in counts else "territories"] += 1
    summary = ("%d rows read, %d stations: %d of the United States, %d of its territories, %d of Canada; "
               "ICAO identifiers of more than one row: %d; old identifiers of more than one station: %d"
               % (len(rows), len(candidates), counts["US"], counts["territories"], counts["CA"],
                  key_clashes, old_clashes))
    return lines, summary


def header(blob):
    if blob == PINNED_BLOB:
        source = ("# OurAirports' airports.csv of davidmegginson/ourairports-data at commit\n"
                  "# %s (also gzipped in sjtaylor82/MapInABox at\n"
                  "# commit %s),\n" % (OURAIRPORTS_COMMIT, MAPINABOX_COMMIT))
    else:
        source = "# a copy of OurAirports' airports.csv that is not the pinned one,\n"
    return ("# Old identifiers of the stations of the United States, its territories and Canada.\n"
            "# Made by scripts/make-station-table.py from\n" + source +
            "# git blob %s; public domain (the Unlicense).\n"
            "# importer/data/SOURCES.md gives the rules and how to make this file again: do not\n"
            "# edit it by hand. The build turns it into the importer's table.\n"
            "#\n"
            "# ICAO OLD LATITUDE LONGITUDE REGION  (degrees north and east)\n" % blob)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description="Makes the importer's table of old station identifiers.")
    parser.add_argument("csv", metavar="AIRPORTS_CSV", help="OurAirports' airports.csv")
    parser.add_argument("-o", "--output", default=os.path.join(here, "..", "importer", "data", "old_identifiers.txt"),
                        help="the table to write ('-' for standard output)")
    parser.add_argument("--any", action="store_true", help="take a CSV that is not the pinned copy")
    args = parser.parse_args(argv)

    def report(line):
        print("make-station-table: " + line, file=sys.stderr)

    try:
        with open(args.csv, "rb") as f:
            data = f.read()
    except OSError as e:
        report("%s: %s" % (args.csv, e.strerror))
        return 1
    blob = blob_id(data)
    if blob != PINNED_BLOB and not args.any:
        report("%s has the git blob id %s, not %s, the pinned airports.csv; the script's own comment says "
               "how to get that copy (--any takes this one)" % (args.csv, blob, PINNED_BLOB))
        return 1
    try:
        lines, summary = make_table(data, report)
    except (TableError, UnicodeDecodeError, csv.Error) as e:
        report("%s: %s" % (args.csv, e))
        return 1
    table = header(blob) + "".join(lines)
    if args.output == "-":
        sys.stdout.write(table)
    else:
        with open(args.output, "w", encoding="ascii", newline="\n") as f:
            f.write(table)
    report(summary)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

// The differential test of the importer: every genuine report of the
// fixtures is decoded by an independent parser of today's reports
// (metar-taf-parser) and, through xavcis-import and xavcis-convert, by the
// old decoders; what the station files (XXX-MET.DAT) say, read as a pilot
// reads them, must be what the report says, as far as the old decoders can
// show it. The station's identifier is checked against the table of old
// identifiers, the winds against the genuine rows of the FB table, column
// by column. What the decoders cannot show are the documented limits, which
// are listed by name with their counts.
//
//   node compare.mjs IMPORTER CONVERTER FIXTURES_DIR XAV_CNF OLD_IDENTIFIERS
import { execFileSync, spawnSync } from "node:child_process";
import { copyFileSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

if (process.argv.length < 7) {
  console.error("usage: node compare.mjs IMPORTER CONVERTER FIXTURES_DIR XAV_CNF OLD_IDENTIFIERS");
  process.exit(2);
}
const [importer, converter, fixtures, configuration, identifiers] = process.argv.slice(2).map((p) => resolve(p));

let peer;
try {
  peer = await import(new URL("../peer/node_modules/metar-taf-parser/metar-taf-parser.js", import.meta.url));
} catch (error) {
  console.error("metar-taf-parser is not installed: run scripts/install-deps.sh --tests");
  console.error(String(error));
  process.exit(1);
}

// ---- Rule 1: old identifiers, from the generated table -------------------

const table = new Map();
for (const line of readFileSync(identifiers, "latin1").split("\n")) {
  if (line.startsWith("#") || line.trim() === "") continue;
  const [icao, old] = line.split(/ +/);
  table.set(icao, old);
}
// The table, then the K and C rules for a station it lacks; no P rule.
const oldIdentifier = (icao) => table.get(icao) ?? (/^[KC][A-Z0-9]{3}$/.test(icao) ? icao.slice(1) : undefined);
const readsAsSky = (old) => ["BKN", "SCT", "OVC"].includes(old) || old.includes("CLR");
const icaoOf = new Map([...table].map(([icao, old]) => [old, icao]));

// ---- The reports of the fixtures, as the importer reads them -------------

const withoutControls = (line) => line.replace(/[\x00-\x08\x0a-\x1f\x7f]/g, "").replace(/\t/g, " ");
const metarStart = /^(?:(METAR|SPECI) )?([A-Z][A-Z0-9]{3}) (?:COR )?\d{6}Z/;
const tafStart = /^(?:TAF )?(?:(?:AMD|COR) )?([A-Z][A-Z0-9]{2,4}) (?:(?:AMD|COR) )?(?:\d{6}Z )?(?:\d{4}\/\d{4}|\d{6}|NIL)/;

// One report a line, or bulletins with reports ended by "=" and indented
// continuation lines (a TAF's lines may also start at the margin).
function reportsOf(file, start, kindOf) {
  const reports = [];
  let current = null;
  let kind = kindOf;
  const close = () => {
    if (current) reports.push(current);
    current = null;
  };
  for (const raw of readFileSync(file, "latin1").split("\n")) {
    const line = withoutControls(raw).replace(/ +$/, "");
    const text = line.trim();
    if (text === "METAR" || text === "SPECI") {
      close();
      kind = text;
      continue;
    }
    const started = line.match(start);
    if (started && !/^(FM|TEMPO|BECMG|PROB)/.test(text)) {
      close();
      current = { kind: kindOf === "TAF" ? "TAF" : started[1] ?? kind, text: text.replace(/^(METAR|SPECI) /, ""), file };
    } else if (current && (line.startsWith(" ") || (kindOf === "TAF" && /^(FM|TEMPO|BECMG|PROB)/.test(text)))) {
      current.text += " " + text;
    } else {
      close();
      continue;
    }
    if (current.text.endsWith("=")) {
      current.text = current.text.slice(0, -1).trim();
      close();
    }
  }
  close();
  return reports;
}

const names = readdirSync(fixtures).sort();
const metars = names
  .filter((name) => /^(awc-metars-.*|pyiem-(collective.*|kmwn))\.txt$/.test(name))
  .flatMap((name) => reportsOf(join(fixtures, name), metarStart, "METAR"));
const tafs = names
  .filter((name) => /^pyiem-TAF.*\.txt$/.test(name))
  .flatMap((name) => reportsOf(join(fixtures, name), tafStart, "TAF"));
const windsFiles = names.filter((name) => /^pyiem-FD1US1.*\.txt$/.test(name)).map((name) => join(fixtures, name));

// ---- Limits and faults -----------------------------------------------------

const limits = new Map(); // name -> { reason, reports: [] }
function limit(name, reason, report, detail = "") {
  if (!limits.has(name)) limits.set(name, { reason, reports: [] });
  limits.get(name).reports.push(`${report.text.slice(0, 60)}${detail ? " (" + detail + ")" : ""}`);
}
const failures = [];
const failing = new Set();
const fail = (report, what, expected, got) => {
  failing.add(report);
  failures.push(`${report.text}\n    ${what}: expected ${JSON.stringify(expected)}, the station file has ${JSON.stringify(got)}`);
};

function checkedStation(report) {
  const icao = report.peer.station;
  const old = oldIdentifier(icao);
  if (old === undefined) {
    limit("no old identifier", "left out: not in the table, and no K or C identifier (--ident maps it)", report);
    return undefined;
  }
  if (readsAsSky(old)) {
    limit("identifier read as sky", "left out: the old identifier is a cover word or holds CLR", report);
    return undefined;
  }
  return old;
}

const checked = [];
for (const report of [...metars, ...tafs]) {
  try {
    report.peer = report.kind === "TAF" ? peer.parseTAF(report.text) : peer.parseMetar(report.text);
  } catch (error) {
    limit("peer cannot read", "metar-taf-parser throws on this report", report, error.message);
    continue;
  }
  if (report.kind === "TAF" && !report.peer.validity) continue;  // NIL forecasts and the like
  report.old = checkedStation(report);
  if (report.old !== undefined) checked.push(report);
}

// ---- The station files ------------------------------------------------------

const headings = ["SURFACE WEATHER OBSERVATIONS", "TERMINAL FORECASTS", "WINDS ALOFT"];
// The sections of a station file: heading -> the items after its identifier.
function sectionsOf(file) {
  const lines = readFileSync(file, "latin1").split("\r\n").filter((line) => line !== "");
  const sections = new Map();
  for (let k = 0; k < lines.length; ++k) {
    if (!headings.includes(lines[k]) || headings.includes(lines[k + 1])) continue;
    const items = [];
    let j = k + 2;
    while (j < lines.length && !headings.includes(lines[j]) && !lines[j].startsWith("-----")) items.push(lines[j++]);
    sections.set(lines[k], items);
  }
  return sections;
}

// ---- Rules 2 to 8 and 11: an observation ----------------------------------

const knots = (value, unit) =>
  unit === "MPS" ? Math.round(value * 1.943844) : unit === "KMH" ? Math.round(value / 1.852) : value;
const twoDigits = (n) => String(Math.min(n, 99)).padStart(2, "0");
const atStation = (conditions) => conditions.filter((c) => c.intensity !== "VC");
const phenomena = (c) => c.phenomenons ?? [];

// Rule 4: the first of these the report has at the station.
function weatherWord(conditions) {
  const rules = [
    ["THUNDERSTORMS", (c) => c.descriptive === "TS"],
    ["HAIL", (c) => phenomena(c).some((p) => ["GR", "GS"].includes(p))],
    ["SNOW", (c) => phenomena(c).some((p) => ["SN", "SG", "PL", "IC"].includes(p))],
    ["RAIN", (c) => phenomena(c).includes("RA")],
    ["DRIZZLE", (c) => phenomena(c).includes("DZ")],
    ["FOG", (c) => phenomena(c).some((p) => ["FG", "BR"].includes(p))],
    ["HAZE", (c) => phenomena(c).some((p) => ["HZ", "FU"].includes(p))],
    ["DUST", (c) => phenomena(c).some((p) => ["DU", "SA", "PO", "SS", "DS"].includes(p))],
  ];
  for (const [word, has] of rules) if (atStation(conditions).some(has)) return word;
  return "";
}

function checkVisibilityAndWeather(report, items) {
  const item = items.find((line) => line.startsWith("VISIBILITY "));
  const word = weatherWord(report.peer.weatherConditions ?? []);
  if (atStation(report.peer.weatherConditions ?? []).some((c) => c.descriptive === "FZ")) {
    limit("freezing", "no weather letter of the decoder shows freezing", report);
  }
  const visibility = report.peer.visibility;
  let miles;
  if (!visibility) {
    limit("missing visibility", "written M, which the decoder shows as 1 MILES", report);
    miles = 1;
  } else {
    const statute = visibility.unit === "m" ? visibility.value / 1609.344 : visibility.value;
    const tenOrMore = visibility.indicator === "P" || (visibility.unit === "m" && visibility.value >= 9999) || statute >= 10;
    if (tenOrMore && word) limit("10 miles or more with weather", "shown as 9 MILES with its weather word", report);
    miles = tenOrMore ? (word ? 9 : 10) : Math.max(1, Math.floor(statute + 1e-9));
  }
  const expected = `VISIBILITY ${miles} MILES ${word}`;
  if (item !== expected) fail(report, "visibility and weather", expected, item);
}

function checkWind(report, items) {
  const item = items.find((line) => line.startsWith("WIND FROM "));
  const wind = report.peer.wind;
  if (!wind || wind.speed === undefined) {
    limit("missing wind", "written M, which the decoder shows as from 0 degrees", report);
    return;
  }
  const speed = knots(wind.speed, wind.unit);
  const gust = wind.gust === undefined ? undefined : knots(wind.gust, wind.unit);
  if (speed > 99 || (gust ?? 0) > 99) limit("100 knots or more", "two digits hold at most 99 knots", report);
  const gustText = gust === undefined ? "" : `GUSTING TO ${twoDigits(gust)}`;
  if (wind.direction === "VRB") {
    limit("variable wind", "VRB has no old form: direction 00 with the speed", report);
    if (item !== `WIND FROM 000 DEGREES AT ${twoDigits(speed)} KNOTS ${gustText}`) fail(report, "variable wind", speed, item);
    return;
  }
  if (speed === 0 && (wind.degrees ?? 0) === 0) {
    if (item !== "WIND FROM 360 DEGREES AT 00 KNOTS ") fail(report, "calm", "360 at 00", item);
    return;
  }
  let tens = Math.floor((wind.degrees + 5) / 10);
  if (tens === 0 || tens > 36) tens = 36;
  const expected = `WIND FROM ${twoDigits(tens)}0 DEGREES AT ${twoDigits(speed)} KNOTS ${gustText}`;
  if (item !== expected) fail(report, "wind", expected, item);
}

function checkTemperatures(report, items) {
  let temperature = report.peer.temperature;
  const alone = report.text.split(" RMK ")[0].match(/ (M?)(\d\d)\/ /);
  if (temperature === undefined && alone) temperature = (alone[1] ? -1 : 1) * Number(alone[2]);
  for (const [label, celsius] of [["TEMPERATURE ", temperature], ["DEW POINT ", report.peer.dewPoint]]) {
    const item = items.find((line) => line.startsWith(label));
    const shown = item?.match(/\((-?\d+)\) C$/)?.[1];
    if (celsius === undefined || celsius === null) {
      limit("missing temperature", "written M, which the decoder shows as (-18) C", report, label.trim());
      if (shown !== "-18") fail(report, label.trim(), "(-18) C", item);
      continue;
    }
    if (Number(shown) !== celsius) fail(report, label.trim(), celsius, item);
  }
}

// Rule 5, for an observation and for a forecast period: each layer with
// its height and cover, a vertical visibility as overcast, clear as CLEAR.
function expectedSky(parsed, forecast) {
  const items = [];
  for (const cloud of parsed.clouds ?? []) {
    if (["SKC", "NSC"].includes(cloud.quantity)) {
      items.push(["CLEAR"]);
      continue;
    }
    // The parser gives a layer at 000 no height.
    const raw = parsed.raw ?? parsed.initialRaw ?? parsed.message ?? "";
    if (cloud.height === undefined && raw.includes(` ${cloud.quantity}000`)) cloud.height = 0;
    if (cloud.height === undefined || !["FEW", "SCT", "BKN", "OVC"].includes(cloud.quantity)) continue;
    const hundreds = cloud.height / 100;
    const cover = { FEW: "SCATTERED", SCT: "SCATTERED", BKN: "BROKEN", OVC: "OVERCAST" }[cloud.quantity];
    const forms = [`${hundreds}00 FT ${cover}`];
    // The forecast decoder's ceiling forms.
    if (forecast && cloud.quantity === "BKN") forms.push(`CEILING ${hundreds}00 FT`);
    if (forecast && cloud.quantity === "OVC") forms.push(`MEASURED CEILING ${hundreds}00 FT`);
    items.push(forms);
  }
  if (parsed.verticalVisibility !== undefined) items.push([`${parsed.verticalVisibility / 100}00 FT OVERCAST`]);
  // The parser reads CLR, NCD and CAVOK as no layer: the report's own words tell.
  const own = (parsed.raw ?? parsed.initialRaw ?? parsed.message ?? "").split(" RMK ")[0].split(" ");
  if (own.some((word) => ["CLR", "NCD", "CAVOK"].includes(word)) && !items.some((i) => i[0] === "CLEAR")) items.push(["CLEAR"]);
  return items;
}

const skyItem = (line) => / FT (SCATTERED|BROKEN|OVERCAST)|^(MEASURED )?CEILING |^CLEAR|^OCCASSIONAL /.test(line);
const matches = (shown, forms) => forms.includes(shown.trim().replace(/^OCCASSIONAL /, ""));

function checkSky(report, items) {
  const expected = expectedSky(report.peer, false);
  const shown = items.filter(skyItem);
  if (shown.length !== expected.length || !shown.every((line, k) => matches(line, expected[k]))) {
    fail(report, "sky", expected.map((forms) => forms[0]), shown);
  }
  const time = `${String(report.peer.hour).padStart(2, "0")}${String(report.peer.minute).padStart(2, "0")}Z`;
  if (!items.includes(time)) fail(report, "time", time, items.filter((line) => /^\d{4}Z$/.test(line)));
}

function checkPressure(report, items) {
  const altimeter = report.peer.altimeter;
  const remark = (report.peer.remarks ?? []).find((r) => r.type === "SeaLevelPressure");
  const item = items.find((line) => line.startsWith("ALTIMETER SETTING "));
  if (!altimeter) {
    if (remark) {
      limit("altimeter from the sea-level pressure", "without an A or Q group the SLP remark is written and the decoder computes the setting from it", report);
      return true;
    }
    limit("no pressure", "without altimeter, QNH or SLP the decoder shows only the identifier", report);
    if (items.length !== 0) fail(report, "no pressure", "the identifier only", items);
    return false;
  }
  const hundredths = altimeter.unit === "hPa" ? Math.round((altimeter.value / 33.8639) * 100) : Math.round(altimeter.value * 100);
  let expected = (hundredths / 100).toFixed(2);
  if (hundredths < 2820 || hundredths > 3115) {
    limit("altimeter outside the decoder's range", "the decoder shows 28.20 to 31.15 inches: the nearest end", report);
    expected = hundredths < 2820 ? "28.20" : "31.15";
  }
  if (item !== `ALTIMETER SETTING ${expected} INCHES`) fail(report, "altimeter", expected, item);
  return true;
}

function checkObservation(report, sections) {
  const items = sections.get("SURFACE WEATHER OBSERVATIONS");
  if (!items) return fail(report, "observation", "a section", "none");
  if (!checkPressure(report, items)) return;
  checkVisibilityAndWeather(report, items);
  checkWind(report, items);
  checkTemperatures(report, items);
  checkSky(report, items);
}

// ---- Rule 9: a forecast ------------------------------------------------

function checkForecast(report, sections) {
  const shown = (sections.get("TERMINAL FORECASTS") ?? []).filter(skyItem);
  const first = expectedSky(report.peer, true);
  const later = (report.peer.trends ?? []).flatMap((trend) => expectedSky(trend, true));
  if (shown.length < first.length || !first.every((forms, k) => matches(shown[k], forms))) {
    return fail(report, "first period's sky", first.map((forms) => forms[0]), shown);
  }
  const rest = shown.slice(first.length);
  if (rest.length > later.length || !rest.every((line, k) => matches(line, later[k]))) {
    fail(report, "later periods' sky", later.map((forms) => forms[0]), rest);
  }
  if (rest.length < later.length) limit("later periods beyond twenty words", "the forecast decoder reads twenty words of a line", report);
}

// ---- Rule 10: the winds rows, against the genuine table --------------------

// The genuine groups of a row by the header's columns: level -> group.
function groupsByColumn(header, row) {
  const levels = [...header.matchAll(/\d+/g)].map((m) => ({ feet: Number(m[0]), end: m.index + m[0].length - 1 }));
  const groups = new Map();
  for (const m of row.slice(3).matchAll(/\S+/g)) {
    const start = m.index + 3;
    const end = start + m[0].length - 1;
    const level = levels.find((l, k) => start > (k === 0 ? 2 : levels[k - 1].end) && end <= l.end);
    if (level) groups.set(level.feet, m[0]);
  }
  return groups;
}

const windsRows = [];
for (const file of windsFiles) {
  const lines = readFileSync(file, "latin1").split("\n").map((line) => withoutControls(line).replace(/ +$/, ""));
  const at = lines.findIndex((line) => line.startsWith("FT  3000"));
  for (const row of lines.slice(at + 1)) {
    if (!/^[A-Z0-9]{3}( |$)/.test(row)) break;
    windsRows.push({ file, header: lines[at], text: row, station: row.slice(0, 3) });
  }
}

function checkWinds(row, sections) {
  const items = sections.get("WINDS ALOFT");
  if (!items) return fail(row, "winds", "a section", "none");
  const genuine = groupsByColumn(row.header, row.text);
  const lowest = Math.min(...genuine.keys());
  const order = [...genuine.keys()].sort((a, b) => a - b);
  for (const feet of [3000, 6000, 9000, 12000, 18000, 24000]) {
    const line = items.find((item) => item.startsWith(`${feet} `));
    const group = genuine.get(feet) ?? "";
    let expected = group;
    // From the fourth group on the decoder puts a minus before the temperature.
    const number = order.indexOf(feet) + 1;
    if (group && number >= 4 && group[4] !== "-") {
      if (group.slice(4) === "+00") {
        expected = group.slice(0, 4) + "-00";
      } else {
        limit("temperature above zero aloft", "from the fourth group on the decoder puts a minus before it (-+05)", row, `${feet} ${group}`);
        expected = group.slice(0, 4) + "-" + group.slice(4);
      }
    }
    if (line !== `${feet} ${expected}`) fail(row, `winds at ${feet} (lowest ${lowest})`, `${feet} ${expected}`, line);
  }
}

// ---- Batches of at most 100 stations, each station once -------------------

const synthetic = (icao) => `METAR ${icao} 010000Z 00000KT 10SM CLR 10/05 A2992`;
const batches = [];
function place(entry) {
  let batch = batches.find((b) => b.length < 100 && !b.some((e) => e.old === entry.old));
  if (!batch) batches.push((batch = []));
  batch.push(entry);
}
for (const report of checked) place({ old: report.old, report });
for (const row of windsRows) place({ old: row.station, row });

const scratch = mkdtempSync(join(tmpdir(), "xavcis-differential-"));
try {
  for (const [number, batch] of batches.entries()) {
    const directory = join(scratch, `batch-${number + 1}`);
    execFileSync("mkdir", ["-p", directory]);
    copyFileSync(configuration, join(directory, "XAV.CNF"));
    const lines = [];
    for (const { report, row } of batch) {
      if (report) lines.push(report.kind === "TAF" ? report.text : `${report.kind} ${report.text}`);
      // A forecast or a winds row reaches a station file only with an
      // observation of its station.
      if ((report?.kind === "TAF") || row) lines.push(synthetic(report ? report.peer.station : icaoOf.get(row.station) ?? "K" + row.station));
    }
    const rows = batch.filter((e) => e.row);
    if (rows.length > 0) lines.push("", rows[0].row.header, ...rows.map((e) => e.row.text));
    writeFileSync(join(directory, "reports.txt"), lines.join("\n") + "\n");
    const imported = spawnSync(importer, ["-v", "reports.txt", "-o", "TODAY.LOG"], { cwd: directory, encoding: "latin1" });
    // What the importer leaves out it names, one line each with -v: those
    // are its documented refusals, not reports to compare.
    const leftOut = new Map();
    for (const line of imported.stderr.split("\n")) {
      const named = line.match(/^xavcis-import: (\S+) [^:]*: left out: (.*)$/);
      if (named) leftOut.set(named[1], named[2]);
    }
    if (imported.status !== 0 && !(imported.status === 1 && leftOut.size > 0)) {
      failures.push(`batch ${number + 1}: xavcis-import exit ${imported.status}\n${imported.stderr}`);
      batch.forEach((entry) => failing.add(entry.report ?? entry.row));
      continue;
    }
    const converted = spawnSync(converter, ["TODAY.LOG"], { cwd: directory, encoding: "latin1" });
    if (converted.status !== 0) {
      failures.push(`batch ${number + 1}: xavcis-convert exit ${converted.status}\n${converted.stderr}`);
      batch.forEach((entry) => failing.add(entry.report ?? entry.row));
      continue;
    }
    for (const { old, report, row } of batch) {
      const name = report ? report.peer.station : row.station;
      if (leftOut.has(name)) {
        limit(`left out by the importer: ${leftOut.get(name)}`, "named on standard error, exit status 1", report ?? row);
        continue;
      }
      let sections;
      try {
        sections = sectionsOf(join(directory, `${old}-MET.DAT`));
      } catch {
        fail(report ?? row, "station file", `${old}-MET.DAT`, "none");
        continue;
      }
      if (row) checkWinds(row, sections);
      else if (report.kind === "TAF") checkForecast(report, sections);
      else checkObservation(report, sections);
    }
  }
} finally {
  rmSync(scratch, { recursive: true, force: true });
}

console.log(`${metars.length} METARs, ${tafs.length} TAFs and ${windsRows.length} winds rows in the fixtures; ` +
            `${checked.length + windsRows.length} compared in ${batches.length} conversions`);
console.log("Documented limits:");
for (const [name, { reason, reports }] of limits) {
  console.log(`  ${name} (${reports.length}): ${reason}`);
  for (const text of reports.slice(0, 3)) console.log(`      ${text}`);
}
if (failures.length > 0) {
  console.log(`\n${failures.length} disagreements:`);
  for (const failure of failures.slice(0, 60)) console.log(`  ${failure}`);
  console.log(`${checked.length + windsRows.length - failing.size} passed, ${failing.size} failed`);
  process.exit(1);
}
console.log(`${checked.length + windsRows.length} passed, 0 failed`);

// The differential test of the importer: every genuine METAR of the
// fixtures is decoded by an independent parser of today's reports
// (metar-taf-parser) and, through xavcis-import and xavcis-convert, by the
// old decoders; what 1_XAV.DAT says must agree with the parser's reading,
// apart from the documented exceptions, which are listed by name.
//
//   node compare.mjs IMPORTER CONVERTER FIXTURES_DIR XAV_CNF
import { execFileSync, spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync, copyFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

const [importer, converter, fixtures, configuration] = process.argv.slice(2).map((p) => resolve(p));
if (process.argv.length < 6) {
  console.error("usage: node compare.mjs IMPORTER CONVERTER FIXTURES_DIR XAV_CNF");
  process.exit(2);
}

let peer;
try {
  peer = await import(new URL("../peer/node_modules/metar-taf-parser/metar-taf-parser.js", import.meta.url));
} catch (error) {
  console.error("metar-taf-parser is not installed: run scripts/install-deps.sh --tests");
  console.error(String(error));
  process.exit(1);
}

// ---- The METARs of the fixtures, as the importer reads them --------------

const withoutControls = (line) => line.replace(/[\x00-\x08\x0a-\x1f\x7f]/g, "").replace(/\t/g, " ");
const reportStart = /^(?:(METAR|SPECI) )?([A-Z][A-Z0-9]{3}) (?:COR )?\d{6}Z/;

// One report a line, or bulletins with reports ended by "=" and indented
// continuation lines.
function reportsOf(file) {
  const reports = [];
  let current = null;
  let kind = "METAR";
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
    const start = line.match(reportStart);
    if (start) {
      close();
      current = { kind: start[1] ?? kind, text: text.replace(/^(METAR|SPECI) /, ""), file };
    } else if (current && line.startsWith(" ")) {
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

const metarFiles = readdirSync(fixtures)
  .filter((name) => /^(awc-metars-.*|pyiem-(collective.*|kmwn))\.txt$/.test(name))
  .sort()
  .map((name) => join(fixtures, name));
const metars = metarFiles.flatMap(reportsOf);

// ---- The peer's reading, all in this one process -------------------------

const exceptions = new Map(); // name -> { reason, reports: [] }
function except(name, reason, report, detail = "") {
  if (!exceptions.has(name)) exceptions.set(name, { reason, reports: [] });
  exceptions.get(name).reports.push(`${report.text.slice(0, 60)}${detail ? " (" + detail + ")" : ""}`);
}

const checked = [];
for (const report of metars) {
  const station = report.text.slice(0, 4);
  if (!/^[KP]/.test(station)) {
    except("no old identifier", "only K and P identifiers have a derivable old form; others need --ident", report);
    continue;
  }
  if (/^.(BKN|SCT|OVC)$|CLR/.test(station)) {
    except("identifier read as sky", "an old identifier that is a cover word or holds CLR is written as it is, with a warning; the decoder takes it for sky", report);
    continue;
  }
  try {
    report.peer = peer.parseMetar(report.text);
    report.old = station.slice(1);
    checked.push(report);
  } catch (error) {
    except("peer cannot read", "metar-taf-parser throws on this report", report, error.message);
  }
}

// ---- Batches of at most 100 stations, each station once -----------------

const batches = [];
for (const report of checked) {
  let batch = batches.find((b) => b.length < 100 && !b.some((r) => r.old === report.old));
  if (!batch) batches.push((batch = []));
  batch.push(report);
}

// The decoded observation sections of 1_XAV.DAT: identifier -> items.
function observationSections(decoded) {
  const lines = decoded.split("\r\n").filter((line) => line !== "");
  const headings = ["SURFACE WEATHER OBSERVATIONS", "TERMINAL FORECASTS", "WINDS ALOFT"];
  const sections = new Map();
  for (let k = 7; k < lines.length; ++k) {
    if (lines[k] !== "SURFACE WEATHER OBSERVATIONS" || headings.includes(lines[k + 1])) continue;
    const items = [];
    let j = k + 2;
    while (j < lines.length && !headings.includes(lines[j])) items.push(lines[j++]);
    sections.set(lines[k + 1], items);
  }
  return sections;
}

const failures = [];
const failing = new Set();
const fail = (report, what, expected, got) => {
  failing.add(report);
  failures.push(`${report.text}\n    ${what}: expected ${JSON.stringify(expected)}, 1_XAV.DAT has ${JSON.stringify(got)}`);
};

const knots = (value, unit) =>
  unit === "MPS" ? Math.round(value * 1.943844) : unit === "KMH" ? Math.round(value / 1.852) : value;
const twoDigits = (n) => String(Math.min(n, 99)).padStart(2, "0");
// Half away from zero, as the importer rounds converted values.
const roundHalfAway = (x) => Math.sign(x) * Math.round(Math.abs(x));
const fahrenheit = (celsius) => roundHalfAway(Math.round(celsius * 10) * 0.18 + 32);

function compareWind(report, items) {
  const item = items.find((line) => line.startsWith("WIND FROM "));
  const wind = report.peer.wind;
  if (!wind) {
    except("missing wind", "a report without wind is written M, which the decoder shows as 0 degrees", report);
    return;
  }
  if (wind.direction === "VRB") {
    except("variable wind", "VRB has no old form: direction 00 with the speed", report);
    const speed = twoDigits(knots(wind.speed, wind.unit));
    if (item !== `WIND FROM 000 DEGREES AT ${speed} KNOTS ` + (wind.gust ? `GUSTING TO ${twoDigits(knots(wind.gust, wind.unit))}` : ""))
      fail(report, "variable wind", speed, item);
    return;
  }
  if (wind.speed === 0 && (wind.degrees ?? 0) === 0) {
    except("calm", "the decoder shows calm (0000) as 360 degrees at 01 knots", report);
    if (item !== "WIND FROM 360 DEGREES AT 01 KNOTS ") fail(report, "calm", "360 at 01", item);
    return;
  }
  let tens = Math.floor((wind.degrees + 5) / 10);
  if (tens === 0 || tens > 36) tens = 36;
  const speed = knots(wind.speed, wind.unit);
  const gust = wind.gust === undefined ? undefined : knots(wind.gust, wind.unit);
  if (speed > 99 || (gust ?? 0) > 99) except("100 knots or more", "two digits hold at most 99 knots", report);
  const expected =
    `WIND FROM ${twoDigits(tens)}0 DEGREES AT ${twoDigits(speed)} KNOTS ` +
    (gust === undefined ? "" : `GUSTING TO ${twoDigits(gust)}`);
  if (item !== expected) fail(report, "wind", expected, item);
}

function compareTemperatures(report, items) {
  const precise = report.peer.remarks.find((r) => r.type === "HourlyTemperatureDewPoint");
  let temperature = report.peer.temperature;
  const alone = report.text.split(" RMK ")[0].match(/ (M?)(\d\d)\/ /);
  if (temperature === undefined && alone) {
    except("temperature without dew point", "metar-taf-parser reads no temperature from TT/; the importer does", report);
    temperature = (alone[1] ? -1 : 1) * Number(alone[2]);
  }
  const pairs = [
    ["TEMPERATURE ", precise?.temperature ?? temperature],
    ["DEW POINT ", precise?.dewPoint ?? report.peer.dewPoint],
  ];
  for (const [label, celsius] of pairs) {
    const item = items.find((line) => line.startsWith(label));
    const shown = item?.slice(label.length, item.indexOf(" DEG F"));
    if (celsius === undefined || celsius === null) {
      except("missing temperature", "a missing temperature or dew point is written M", report, label.trim());
      if (shown !== "M") fail(report, label.trim(), "M", item);
      continue;
    }
    if (Number(shown) !== fahrenheit(celsius)) fail(report, label.trim(), fahrenheit(celsius), item);
  }
}

function compareSky(report, items) {
  const expected = [];
  const clear = ["SKC", "CLR", "NSC", "NCD"];
  for (const cloud of report.peer.clouds) {
    if (clear.includes(cloud.quantity)) continue;
    if (cloud.height === undefined && report.text.includes(` ${cloud.quantity}000`)) {
      except("layer at 000", "metar-taf-parser gives a layer at 000 no height; the importer writes height 0", report);
      cloud.height = 0;
    }
    if (cloud.height === undefined) {
      except("layer of unknown height", "a layer without height (///) has no old form", report);
      continue;
    }
    const cover = { FEW: "SCATTERED", SCT: "SCATTERED", BKN: "BROKEN", OVC: "OVERCAST" }[cloud.quantity];
    // The decoder writes the height in hundreds followed by "00".
    if (cover) expected.push(`${cloud.height / 100}00 FT ${cover}`);
  }
  if (report.peer.verticalVisibility !== undefined) {
    except("vertical visibility", "written as the indefinite ceiling W<h> X, which the decoder does not show", report);
  }
  // The parser reads SKC as a layer and CLR as none: the body's own words tell.
  const body = report.text.split(" RMK ")[0];
  for (const word of body.split(" ")) if ([...clear, "CAVOK"].includes(word)) expected.push("CLEAR");
  const shown = items
    .filter((line) => / FT (SCATTERED|BROKEN|OVERCAST)/.test(line) || line === "CLEAR ")
    .map((line) => line.trim());
  if (JSON.stringify(shown) !== JSON.stringify(expected)) fail(report, "sky", expected, shown);
  const time = `${String(report.peer.hour).padStart(2, "0")}${String(report.peer.minute).padStart(2, "0")}Z`;
  if (!items.includes(time)) fail(report, "time", time, items.filter((line) => /^\d{4}Z$/.test(line)));
}

function comparePressure(report, items) {
  const item = items.find((line) => line.startsWith("SEA-LEVEL PRESSURE "));
  const altimeterItem = items.find((line) => line.startsWith("ALTIMETER SETTING "));
  const remark = report.peer.remarks.find((r) => r.type === "SeaLevelPressure");
  const altimeter = report.peer.altimeter;
  const inches = altimeter ? (altimeter.unit === "hPa" ? altimeter.value / 33.8639 : altimeter.value) : undefined;
  if (remark) {
    let pressure = remark.pressure;
    const shown = Number(item?.split(" ")[2]);
    if (inches !== undefined && Math.abs(shown - pressure) > 99 && Math.abs(shown - pressure) < 101) {
      // The parser takes the hundreds from the digits alone; the importer from the altimeter.
      except("hundreds of the SLP remark", "the hundreds (9xx or 10xx) are chosen by the altimeter", report, `${pressure} / ${shown}`);
      pressure = shown;
    }
    if (pressure > 1055.0 || pressure <= 955.0) {
      except("pressure beyond the three digits", "above 1055.0 is written 1055.0, at or below 955.0 as 955.1", report);
      pressure = pressure > 1055.0 ? 1055.0 : 955.1;
    }
    if (item !== `SEA-LEVEL PRESSURE ${pressure.toFixed(1)} MILLIBARS`) fail(report, "sea-level pressure", pressure.toFixed(1), item);
    return;
  }
  if (inches === undefined) {
    except("no pressure", "without SLP, altimeter or QNH the line has no pressure group: heading items only", report);
    if (items.some((line) => line.startsWith("VISIBILITY"))) fail(report, "no pressure", "heading only", items);
    return;
  }
  except("pressure estimated from the altimeter", "without an SLP remark the altimeter (or QNH) stands for the sea-level pressure", report);
  const shown = Number(altimeterItem?.split(" ")[2]);
  if (!(Math.abs(shown - inches) <= 0.011)) fail(report, "altimeter from the estimate", inches.toFixed(2), altimeterItem);
}

function compareVisibility(report, items) {
  const visibility = report.peer.visibility;
  const item = items.find((line) => line.startsWith("VISIBILITY "));
  if (!visibility || visibility.unit !== "SM" || visibility.indicator || !Number.isInteger(visibility.value)) {
    except("visibility the decoder cannot show", "fractions, metres, M and P values: the decoder reads two characters", report);
    return;
  }
  if (report.peer.weatherConditions.length > 0) {
    except("visibility with weather", "weather letters take the decoder's two characters", report);
    return;
  }
  if (item !== `VISIBILITY ${visibility.value} MILES `) fail(report, "visibility", visibility.value, item);
}

const scratch = mkdtempSync(join(tmpdir(), "xavcis-differential-"));
try {
  for (const [number, batch] of batches.entries()) {
    const directory = join(scratch, `batch-${number + 1}`);
    execFileSync("mkdir", ["-p", directory]);
    copyFileSync(configuration, join(directory, "XAV.CNF"));
    writeFileSync(join(directory, "reports.txt"), batch.map((r) => `${r.kind} ${r.text}`).join("\n") + "\n");
    const imported = spawnSync(importer, ["reports.txt", "-o", "CAPTURE.LOG"], { cwd: directory, encoding: "latin1" });
    if (imported.status !== 0) {
      failures.push(`batch ${number + 1}: xavcis-import exit ${imported.status}\n${imported.stderr}`);
      batch.forEach((report) => failing.add(report));
      continue;
    }
    const converted = spawnSync(converter, ["CAPTURE.LOG"], { cwd: directory, encoding: "latin1" });
    if (converted.status !== 0) {
      failures.push(`batch ${number + 1}: xavcis-convert exit ${converted.status}\n${converted.stderr}`);
      batch.forEach((report) => failing.add(report));
      continue;
    }
    const sections = observationSections(readFileSync(join(directory, "1_XAV.DAT"), "latin1"));
    for (const report of batch) {
      const items = sections.get(report.old);
      if (!items) {
        failing.add(report);
        failures.push(`${report.text}\n    no section ${report.old} in 1_XAV.DAT`);
        continue;
      }
      // Without a pressure group the decoder gives the heading items only.
      comparePressure(report, items);
      if (!items.some((line) => line.startsWith("VISIBILITY "))) continue;
      compareWind(report, items);
      compareTemperatures(report, items);
      compareSky(report, items);
      compareVisibility(report, items);
    }
  }
} finally {
  rmSync(scratch, { recursive: true, force: true });
}

console.log(`${metars.length} METARs in ${metarFiles.length} fixtures; ${checked.length} compared in ${batches.length} conversions`);
console.log("Documented exceptions:");
for (const [name, { reason, reports }] of exceptions) {
  console.log(`  ${name} (${reports.length}): ${reason}`);
  for (const text of reports.slice(0, 3)) console.log(`      ${text}`);
}
if (failures.length > 0) {
  console.log(`\n${failures.length} disagreements:`);
  for (const failure of failures.slice(0, 60)) console.log(`  ${failure}`);
  console.log(`${checked.length - failing.size} passed, ${failing.size} failed`);
  process.exit(1);
}
console.log(`${checked.length} passed, 0 failed`);

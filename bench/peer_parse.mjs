// The independent decoder's side of the importer's benchmark: node reads a
// file of one report a line and parses each with metar-taf-parser, as the
// differential test does.
//
//   node bench/peer_parse.mjs FILE
import { readFileSync } from "node:fs";

const peer = await import(new URL("../tests/importer/peer/node_modules/metar-taf-parser/metar-taf-parser.js", import.meta.url));
let parsed = 0;
for (const line of readFileSync(process.argv[2], "latin1").split("\n")) {
  const text = line.trim();
  if (text === "") continue;
  try {
    if (text.startsWith("TAF ")) peer.parseTAF(text);
    else peer.parseMetar(text.replace(/^(METAR|SPECI) /, ""));
    ++parsed;
  } catch {
    // A report the parser cannot read still costs its time.
  }
}
if (parsed === 0) process.exit(1);

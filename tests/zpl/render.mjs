// Renders a ZPL II stream back to PNG with a renderer we did not write (zpl-renderer-js), so tests
// can read what the thermal-printer device wrote with independent barcode readers.
//
//   node tests/zpl/render.mjs IN.zpl OUTDIR DPMM
//
// Writes OUTDIR/label-1.png, label-2.png, ... one per ^XA...^XZ label, at DPMM dots per millimetre
// (8 = 203 dpi, 12 = 300 dpi, 24 = 600 dpi). The renderer does not size the image from the stream,
// so the label size is read here from the stream's ^PW (width) and ^LL (length) in dots; every
// label of one stream has one size. Exits 1 with a message on standard error when the stream is
// broken (no label, an unclosed label, mixed sizes, or the renderer refuses it), 2 on bad usage.
import fs from "node:fs";
import { webcrypto } from "node:crypto";
import { createRequire } from "node:module";
import path from "node:path";

// The renderer's Go runtime takes its random numbers from the Web Crypto global, which Debian 12's
// Node 18 does not set up by itself.
globalThis.crypto ??= webcrypto;

// The package's CommonJS build: its ES module build has no "type" marker, so Debian 12's Node 18
// would load it as CommonJS and find no named exports.
const { ready } = createRequire(import.meta.url)("zpl-renderer-js");

function fail(message, code = 1) {
  process.stderr.write(`render.mjs: ${message}\n`);
  process.exit(code);
}

// The dot value of every occurrence of a size command (^PW640, ^LL400): one value, or fail.
function labelDimension(zpl, command, what) {
  const values = new Set();
  for (const match of zpl.matchAll(new RegExp(`\\^${command}\\s*(\\d+)`, "gi")))
    values.add(Number(match[1]));
  if (values.size === 0) fail(`no ^${command} (label ${what} in dots) in the stream`);
  if (values.size > 1) fail(`labels of different ${what}s in one stream: ^${command} ${[...values].join(", ")}`);
  const [dots] = values;
  if (dots <= 0) fail(`^${command}${dots} is no label ${what}`);
  return dots;
}

// Labels open with ^XA and close with ^XZ, in pairs (field data cannot hold a caret: ^FH writes
// it as _5E).
function labelCount(zpl) {
  const tokens = [...zpl.matchAll(/\^X([AZ])/gi)].map((m) => m[1].toUpperCase());
  let open = false;
  for (const token of tokens) {
    if (token === "A" && open) fail("a label opens (^XA) before the previous one is closed (^XZ)");
    if (token === "Z" && !open) fail("^XZ without an open label");
    open = token === "A";
  }
  if (open) fail("the last label is not closed (^XZ missing)");
  if (tokens.length === 0) fail("no label (^XA...^XZ) in the stream");
  return tokens.length / 2;
}

const [input, outDir, dpmmText] = process.argv.slice(2);
if (!input || !outDir || !dpmmText) fail("usage: node render.mjs IN.zpl OUTDIR DPMM", 2);
const dpmm = Number(dpmmText);
if (![6, 8, 12, 24].includes(dpmm)) fail(`dots per mm must be 6, 8, 12 or 24, not ${dpmmText}`, 2);

let zpl;
try {
  // ^CI28 streams are UTF-8; the renderer takes text and encodes it as UTF-8 again.
  zpl = fs.readFileSync(input, "utf8");
} catch (error) {
  fail(`cannot read ${input}: ${error.message}`);
}
const count = labelCount(zpl);
const widthMm = labelDimension(zpl, "PW", "width") / dpmm;
const heightMm = labelDimension(zpl, "LL", "length") / dpmm;

const { api } = await ready;
let labels;
try {
  labels = await api.zplToBase64MultipleAsync(zpl, widthMm, heightMm, dpmm);
} catch (error) {
  fail(`the renderer refused ${input}: ${error?.message ?? error}`);
}
// The renderer drops a label that has nothing to draw, which would shift every later image.
if (labels.length !== count)
  fail(`the renderer made ${labels.length} image(s) of the ${count} label(s) in ${input} ` +
       "(a label with nothing to draw gives no image)");

fs.mkdirSync(outDir, { recursive: true });
labels.forEach((base64, index) =>
  fs.writeFileSync(path.join(outDir, `label-${index + 1}.png`), Buffer.from(base64, "base64")));

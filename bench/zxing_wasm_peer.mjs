// A measuring peer for bench_samples: reads each image file named on stdin (one path a line)
// with zxing-wasm (zxing-cpp 3.x compiled to WebAssembly) and prints one JSON line per image:
// {"file", "ms", "codes": [{"format", "text"}]}. Never shipped: run from a folder outside the
// repository where `npm install zxing-wasm` was done, given as the first argument.
import { readFile } from "node:fs/promises";
import { createInterface } from "node:readline";
import path from "node:path";
import { pathToFileURL } from "node:url";

const root = process.argv[2];
const reader = await import(pathToFileURL(path.join(root, "dist/es/reader/index.js")).href);
const wasmBinary = await readFile(path.join(root, "dist/reader/zxing_reader.wasm"));
await reader.prepareZXingModule({ overrides: { wasmBinary }, fireImmediately: true });

const options = {
    tryHarder: true,
    tryRotate: true,
    tryInvert: true,
    tryDownscale: true,
    maxNumberOfSymbols: 255,
    formats: ["Aztec", "Code39", "Code93", "Code128", "DataMatrix", "EAN8", "EAN13", "ITF",
              "PDF417", "QRCode", "UPCA", "UPCE"],
};

console.log(JSON.stringify({ version: reader.ZXING_WASM_VERSION }));
for await (const line of createInterface({ input: process.stdin })) {
    if (!line)
        continue;
    const bytes = await readFile(line);
    const start = process.hrtime.bigint();
    let codes = [];
    try {
        const results = await reader.readBarcodes(new Uint8Array(bytes), options);
        codes = results.filter((r) => r.isValid).map((r) => ({ format: r.format, text: r.text }));
    } catch (e) {
        codes = [];
    }
    const ms = Number(process.hrtime.bigint() - start) / 1e6;
    console.log(JSON.stringify({ file: line, ms, codes }));
}

// The reference decoder's speed: compresses the text file given to Base64 (written to the second
// path) and prints the best decompression speed, in MB of UTF-8 output per second.
const LZString = require('lz-string');
const fs = require('fs');

const [textPath, base64Path] = process.argv.slice(2);
const text = fs.readFileSync(textPath, 'utf8');
const base64 = LZString.compressToBase64(text);
fs.writeFileSync(base64Path, base64);
const bytes = Buffer.byteLength(text, 'utf8');
let best = Infinity;
for (let i = 0; i < 8; i++) {
  const start = process.hrtime.bigint();
  const out = LZString.decompressFromBase64(base64);
  best = Math.min(best, Number(process.hrtime.bigint() - start) / 1e9);
  if (out.length !== text.length) throw new Error('the reference does not round-trip');
}
console.log((bytes / 1e6 / best).toFixed(2));

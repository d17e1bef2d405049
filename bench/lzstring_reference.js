// The reference decoder.
//   compress TEXT BASE64: compresses the text file to Base64, written to the second path, and checks
//                         that it decodes back to the text.
//   decode BASE64:        prints the best decompression speed, in MB of UTF-8 output per second.
const LZString = require('lz-string');
const fs = require('fs');

const [mode, ...paths] = process.argv.slice(2);
if (mode === 'compress') {
  const text = fs.readFileSync(paths[0], 'utf8');
  const base64 = LZString.compressToBase64(text);
  if (LZString.decompressFromBase64(base64) !== text) throw new Error('the reference does not round-trip');
  fs.writeFileSync(paths[1], base64);
} else if (mode === 'decode') {
  const base64 = fs.readFileSync(paths[0], 'utf8');
  let best = Infinity, bytes = 0;
  for (let i = 0; i < 8; i++) {
    const start = process.hrtime.bigint();
    const out = LZString.decompressFromBase64(base64);
    best = Math.min(best, Number(process.hrtime.bigint() - start) / 1e9);
    bytes = Buffer.byteLength(out, 'utf8');
  }
  console.log((bytes / 1e6 / best).toFixed(2));
} else {
  throw new Error('usage: lzstring_reference.js compress TEXT BASE64 | decode BASE64');
}

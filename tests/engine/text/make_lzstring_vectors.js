// Writes lzstring_vectors.json: texts and their compressed Base64 form, made by the npm package
// lz-string (run `npm install lz-string` in a folder outside the repository, then run this there).
const LZString = require('lz-string');
const fs = require('fs');
const path = require('path');

let obj = '# cube\nmtllib a.mtl\no Box\n';
for (let i = 0; i < 400; i++) obj += `v ${i * 0.5} ${-i} ${i % 7}.25e-1\nvn 0 1 0\nvt 0.${i} 1\n`;
for (let i = 1; i < 390; i += 3) obj += `f ${i}/${i}/1 ${i + 1}/${i + 1}/1 ${i + 2}/${i + 2}/1\n`;
let noisy = '';
let seed = 7;
for (let i = 0; i < 3000; i++) {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  noisy += String.fromCharCode(32 + (seed % 95));
}
const texts = ['', 'a', 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa', 'hello world, hello world',
  '删除缓存模型失败 Größe café', 'emoji 😀 and 𝄞 clef', obj, noisy];
const vectors = texts.map(text => ({ text, base64: LZString.compressToBase64(text) }));
fs.writeFileSync(path.join(__dirname, 'lzstring_vectors.json'), JSON.stringify(vectors, null, 1) + '\n');

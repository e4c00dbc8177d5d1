// Where a line of a joined program page comes from: the part and its own line.
// Usage: node tools/satir.mjs <joined page, e.g. build/gen/sayfalar/zeraf.html> <line>
// The line numbers of the page as the host shows it run on after the helper script
// is put in at its marker; subtract the helper's lines for a line below it.
import { readFileSync } from 'node:fs';

const [dosya, satirMetni] = process.argv.slice(2);
const hedef = Number(satirMetni);
if (!dosya || !Number.isInteger(hedef) || hedef < 1) {
  console.error('usage: node tools/satir.mjs <joined page> <line>');
  process.exit(2);
}
const satirlar = readFileSync(dosya, 'utf8').split('\n');
const isaret = /^(?:\/\* |\/\/ |<!-- )==== (\S+) ====/;
let parca = 'sayfa.html (frame)', bas = 0;
for (let i = 0; i < Math.min(hedef, satirlar.length); i++) {
  const m = isaret.exec(satirlar[i]);
  if (m && i + 1 < hedef) [parca, bas] = [m[1], i + 1];
}
console.log(bas ? `${parca}:${hedef - bas}` : `${parca}`);

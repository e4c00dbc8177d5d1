// The label program and the kiosk on one product list for minutes: random edits,
// imports, reloads and kill -9 of either host process, against a model of every change
// the user was told is saved. Prints rounds, acknowledged changes, conflicts retried
// and lost changes (which must be 0).
//   node bench/urun_listesi/yuk.mjs [seconds=150] [products=5000] [seed]
import { tarayiciAc } from '../../tests/pages/tarayici.mjs';
import { yukTesti } from '../../tests/pages/urun_listesi_yuk.mjs';

const [saniye = 150, urunSayisi = 5000, tohum] = process.argv.slice(2).map(Number);
const tarayici = await tarayiciAc();
const bas = Date.now();
const r = await yukTesti(tarayici, { saniye, urunSayisi, tohum: Number.isFinite(tohum) ? tohum : undefined,
  gunluk: (m) => console.error(m) });
await tarayici.close();
console.log(`${urunSayisi} products, ${((Date.now() - bas) / 1000).toFixed(0)} s, seed ${r.tohum}`);
console.log(`rounds ${r.tur}, acknowledged changes ${r.onaylanan}, conflicts retried ${r.cakisma}, kills ${r.oldurme}, ` +
  `reloads ${r.yeniden}, watched reads ${r.okuma}, torn ${r.yirtik}, lost ${r.kayip} (seen missing ${r.kayiplar.length} times)`);
for (const k of [...new Map(r.kayiplar.map((k) => [k.anahtar, k])).values()].slice(0, 20)) console.log('lost:', JSON.stringify(k));
process.exit(r.kayip || r.yirtik ? 1 : 0);

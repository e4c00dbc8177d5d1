// The test driver's speed, with the machine's load:
//   node bench/surucu/uzak_hiz.mjs [calls] [products] [runs]        (5,000 calls; 50,000 products; 3 runs)
// 1. bridge calls per second end to end through zenira-uzak: a posted web message, the
//    host function, the dispatch queue and the settling script back over the driver pipe;
// 2. the product list (12 MB at 50,000) to the page and back through zenira-uzak-zeraf in
//    headless Chromium, beside JSON.parse and JSON.stringify of it in the same page: as the
//    harness carries it now (a proxy of the window's own, bodies as bytes on the pipe) and
//    as it did before (Playwright's request interception, bodies as JSON text in the lines),
//    and the pipe alone both ways.
import { loadavg } from 'node:os';
import { uzak, profil, varsayilanYanit } from '../../tests/surucu/uzak.mjs';
import { tarayiciAc } from '../../tests/pages/tarayici.mjs';
import { GOVDE_ADRESI } from '../../tests/pages/uzak_sayfa.mjs';
import { zerafAc } from '../../tests/pages/zeraf/zeraf.mjs';
import { urunUret } from '../../tests/pages/zeraf/urun_uret.mjs';
import { gidisDonus } from './gidis_donus.mjs';

const N = Number(process.argv[2] || 5000);
const URUN = Number(process.argv[3] || 50000);
const TEKRAR = Number(process.argv[4] || 3);
const yuk = () => loadavg().map((x) => x.toFixed(1)).join(' / ');
const orta = (l) => { const s = [...l].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const an = () => performance.now();

{
  const p = uzak(['--uygulama', 'zedefter'], { ortam: profil().ortam, yanitla: varsayilanYanit() });
  await p.olayBekle((o) => o.olay === 'gezin');
  let kalan = N;
  let bitti;
  const son = new Promise((coz) => { bitti = coz; });
  p.dinle((o) => { if (o.olay === 'betikCalistir' && --kalan === 0) bitti(); });
  const bas = process.hrtime.bigint();
  for (let i = 1; i <= N; i++) p.gonder({ komut: 'webMesaji', metin: JSON.stringify({ id: i, method: 'zedefterSurum', params: [] }) });
  await son;
  const sn = Number(process.hrtime.bigint() - bas) / 1e9;
  console.log(`${N} calls in ${sn.toFixed(3)} s: ${Math.round(N / sn)} calls/s end to end through zenira-uzak (load ${yuk()})`);
  p.gonder({ komut: 'kapat' });
  p.kapat();
  await p.bitis;
}

// Before: the body route taken by Playwright's request interception, the body as JSON
// text in the driver's lines both ways.
async function eskiYol(w) {
  let no = 1e6;
  await w.sayfa.route((u) => u.href.startsWith(GOVDE_ADRESI), async (route) => {
    const r = route.request();
    const n = ++no;
    w.p.gonder({ komut: 'govdeIstegi', no: n, yontem: r.method(), adres: r.url(), koken: r.headers().origin ?? '',
      belge: r.frame().url(), govde: r.postDataBuffer()?.toString('utf8') });
    const y = await w.p.olayBekle((o) => o.olay === 'govdeYaniti' && o.no === n);
    w.p.olaylar.splice(w.p.olaylar.indexOf(y), 1);
    await route.fulfill({ status: y.durum, headers: { ...y.basliklar, 'content-type': y.tur }, body: y.govde });
  });
}

const urunler = urunUret(URUN);
const metin = JSON.stringify(urunler);
console.log(`${URUN} products, urunler ${(Buffer.byteLength(metin) / 1048576).toFixed(1)} MB; median of ${TEKRAR} runs`);
const tarayici = await tarayiciAc();
try {
  const tur = {};
  const ekle = (ad, x) => (tur[ad] ??= []).push(x);
  for (let i = 0; i < TEKRAR; i++) {
    for (const yol of ['simdi', 'once']) {
      const w = await zerafAc(tarayici, { belgeler: { urunler } });
      if (yol === 'once') await eskiYol(w);
      const r = await gidisDonus(w.sayfa);
      for (const [k, x] of Object.entries(r)) ekle(`${yol}.${k}`, x);
      if (yol === 'simdi') {
        // The pipe alone: the program reading and storing the list, as bytes and as text.
        const taban = await w.sayfa.evaluate(() => window.znGovde());
        const belge = w.sayfa.url();
        for (const ham of [true, false]) {
          let t = an();
          let y;
          if (ham) {
            y = await w.p.govdeIste({ yontem: 'GET', adres: taban + 'veri?ad=urunler', belge });
            ekle('boru.ham.git', an() - t);
            t = an();
            await w.p.govdeIste({ yontem: 'POST', adres: taban + 'veri?ad=olcum-kopya', belge, govde: y.ham });
            ekle('boru.ham.don', an() - t);
          } else {
            const bekle = (n) => w.p.olayBekle((o) => o.olay === 'govdeYaniti' && o.no === n);
            w.p.gonder({ komut: 'govdeIstegi', no: 2e6, yontem: 'GET', adres: taban + 'veri?ad=urunler', belge });
            y = await bekle(2e6);
            ekle('boru.metin.git', an() - t);
            t = an();
            w.p.gonder({ komut: 'govdeIstegi', no: 2e6 + 1, yontem: 'POST', adres: taban + 'veri?ad=olcum-kopya', belge,
              govde: y.govde });
            await bekle(2e6 + 1);
            ekle('boru.metin.don', an() - t);
          }
        }
      }
      await w.kapat();
    }
  }
  const o = (k) => orta(tur[k]);
  const ms = (x) => `${x.toFixed(0).padStart(6)} ms`;
  const satir = (ad, x, olcut) => console.log(`  ${ad.padEnd(58)}${ms(x)}${olcut ? `  (${(x / olcut).toFixed(2)}×)` : ''}`);
  console.log(`The list to the page and back through the driver in Chromium (target 1 s), load ${yuk()}`);
  satir('JSON.parse of it in the page (yardstick)', o('simdi.parse'));
  satir('JSON.stringify of it in the page (yardstick)', o('simdi.stringify'));
  for (const [yol, ad] of [['simdi', 'now: a proxy of the window\'s own, bytes on the pipe'],
    ['once', 'before: request interception, JSON text on the pipe']]) {
    console.log(`  ${ad}`);
    satir('  to the page', o(`${yol}.git`), o('simdi.parse'));
    satir('  back to the host', o(`${yol}.don`), o('simdi.stringify'));
    satir('  round trip', o(`${yol}.git`) + o(`${yol}.don`));
  }
  console.log('  the pipe alone (the program reads the list and stores it again):');
  satir('  as bytes after the line', o('boru.ham.git') + o('boru.ham.don'));
  satir('  as JSON text in the line', o('boru.metin.git') + o('boru.metin.don'));
} finally {
  await tarayici.close();
}

// Kiosk soak: many scans at scanner speed against a large product list, through
// the host (zenira-uzak-zegor) in headless Chromium, on Playwright's clock. Every
// scan must show the right product and price; the page's JS heap after the run is
// compared with the heap after the first 100 scans; then, on the real clock, the
// time from the scan's last key to the next painted frame. Figures are printed,
// nothing about time is asserted.
// Usage: node bench/zegor/soak.mjs [scans] [products]   (defaults 10000 and 50000)
import { tarayiciAc } from '../../tests/pages/tarayici.mjs';
import { programProfili } from '../../tests/surucu/uzak.mjs';
import { kioskAc } from '../../tests/pages/zegor/kiosk.mjs';

const TARAMA = Number(process.argv[2] || 10000);
const URUN = Number(process.argv[3] || 50000);
const BOYA = Number(process.env.BOYA || 1000); // scans timed on the real clock

// A small deterministic generator, so every run scans the same codes.
let tohum = 12345;
const rastgele = () => ((tohum = (tohum * 1103515245 + 12345) % 2147483648) / 2147483648);

function kontrol(d) {
  let t = 0;
  for (let i = d.length - 1, w = 3; i >= 0; i--, w = 4 - w) t += Number(d[i]) * w;
  return String((10 - (t % 10)) % 10);
}

// Products with 13-digit EAN codes; every tenth stored without its check digit.
const urunler = [];
for (let i = 0; i < URUN; i++) {
  const govde = '869' + String(100000000 + i * 7).slice(-9);
  const tam = govde + kontrol(govde);
  const fiyat = Math.round((1 + rastgele() * 5000) * 100) / 100;
  const eski = i % 6 === 0 ? Math.round(fiyat * 1.25 * 100) / 100 : 0;
  urunler.push({ id: 'u' + i, barkod: i % 10 === 3 ? govde : tam, ad: `Ürün ${i} ${'x'.repeat(i % 30)}`, fiyat, eski,
    birim: i % 4 === 0 ? 'g' : 'adet', miktar: i % 4 === 0 ? 250 : 0, mensei: i % 5 ? 'Türkiye' : '', raf: 'R' + (i % 90),
    kategori: 'K' + (i % 40), adet: 1, eklendi: 1, fiyatTarih: 1, tam });
}
const paraYaz = (n) => {
  const [t, k] = n.toFixed(2).split('.');
  return [t.replace(/\B(?=(\d{3})+(?!\d))/g, '.'), ',' + k + ' ₺'];
};
// Customers scan popular products mostly: 90 % from 3,000 of them.
const secim = () => (rastgele() < 0.9 ? Math.floor(rastgele() * 3000) * Math.floor(URUN / 3000) : Math.floor(rastgele() * URUN));

const ortanca = (l) => { const s = [...l].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const yuzdelik = (l, p) => { const s = [...l].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(s.length * p))]; };
const mb = (b) => (b / 1048576).toFixed(1) + ' MB';

const tarayici = await tarayiciAc();
try {
  const belge = urunler.map(({ tam, ...u }) => u);
  const pr = programProfili('zegor', { urunler: belge });
  console.log(`${URUN} products, ${(JSON.stringify(belge).length / 1048576).toFixed(1)} MB of JSON; ${TARAMA} scans at 30 ms a key`);

  // ---- on Playwright's clock: correctness and heap ----
  let k = await kioskAc(tarayici, { profil: pr });
  const cdp = await k.sayfa.context().newCDPSession(k.sayfa);
  const yigin = async () => {
    await cdp.send('HeapProfiler.collectGarbage');
    return (await cdp.send('Runtime.getHeapUsage')).usedSize;
  };

  const basla = Date.now();
  let hata = 0;
  let yiginIlk = 0;
  const yiginSeyir = [];
  for (let n = 0; n < TARAMA; n++) {
    const u = urunler[secim()];
    // The stored code, its full form, or the UPC-A/EAN-13 variant when there is one.
    const kod = n % 3 === 0 ? u.tam : n % 3 === 1 ? u.barkod : u.tam.startsWith('0') ? u.tam.slice(1) : u.tam;
    await k.okut(kod, { enter: n % 2 === 0 });
    if (n % 2 === 1) await k.ileri(250);
    const e = await k.sayfa.evaluate(() => [document.getElementById('rAd').textContent, document.getElementById('rTam').textContent,
      document.getElementById('rKus').textContent, document.getElementById('sonuc').hidden]);
    const [tam, kus] = paraYaz(u.fiyat);
    if (e[0] !== u.ad || e[1] !== tam || e[2] !== kus || e[3]) {
      if (hata++ < 5) console.log('wrong screen for', kod, JSON.stringify(e), 'expected', u.ad, tam, kus);
    }
    if (n === 99) yiginIlk = await yigin();
    if ((n + 1) % 1000 === 0) {
      const h = await yigin();
      yiginSeyir.push(h);
      console.log(`  ${n + 1} scans, ${((Date.now() - basla) / 1000).toFixed(0)} s, heap ${mb(h)}`);
    }
  }
  const yiginSon = await yigin();
  const sayim = await k.sayfa.evaluate(() => Object.values(ZEGOR.durum.ist.o).reduce((a, b) => a + b, 0));
  console.log(`right product and price: ${TARAMA - hata} of ${TARAMA}; counted scans ${sayim}`);
  console.log(`JS heap after 100 scans ${mb(yiginIlk)}, after ${TARAMA}: ${mb(yiginSon)} ` +
    `(${((yiginSon / yiginIlk - 1) * 100).toFixed(1)} %)`);
  await k.kapat();

  // ---- on the real clock: scan to the next painted frame ----
  k = await kioskAc(tarayici, { profil: programProfili('zegor', { urunler: belge }), saat: false });
  await k.sayfa.evaluate(() => {
    window.__boya = [];
    document.addEventListener('keydown', (e) => {
      if (e.key !== 'Enter') return;
      const bas = e.timeStamp;
      // The frame after the handlers is painted before the message posted from its callback runs.
      requestAnimationFrame(() => {
        const k = new MessageChannel();
        k.port1.onmessage = () => window.__boya.push(performance.now() - bas);
        k.port2.postMessage(0);
      });
    }, true);
  });
  for (let n = 0; n < BOYA; n++) {
    await k.sayfa.keyboard.type(urunler[secim()].tam);
    await k.sayfa.keyboard.press('Enter');
  }
  await k.sayfa.waitForFunction((n) => window.__boya.length >= n, BOYA);
  const boya = await k.sayfa.evaluate(() => window.__boya);
  console.log(`scan to painted frame (${BOYA} scans, real clock): median ${ortanca(boya).toFixed(1)} ms, ` +
    `p95 ${yuzdelik(boya, 0.95).toFixed(1)} ms, worst ${Math.max(...boya).toFixed(1)} ms`);
  const yukle = await k.sayfa.evaluate(async () => {
    const t = performance.now();
    await ZEGOR.durum.yukleUrun();
    return performance.now() - t;
  });
  console.log(`reading and indexing the list again (every 60 s): ${yukle.toFixed(0)} ms`);
  await k.kapat();
} finally {
  await tarayici.close();
}

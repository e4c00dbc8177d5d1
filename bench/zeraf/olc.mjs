// ZERAF with 50,000 products, through the real host (zenira-uzak-zeraf) in headless
// Chromium: start to table drawn, one search keystroke to the redrawn table (the
// 120 ms wait left out), and composing 2,400 labels (100 A4 pages) for print.
// Prints figures; asserts nothing. Usage: node bench/zeraf/olc.mjs [products] [runs]
import { statSync } from 'node:fs';
import { join } from 'node:path';
import { tarayiciAc } from '../../tests/pages/tarayici.mjs';
import { zerafAc } from '../../tests/pages/zeraf/zeraf.mjs';
import { urunUret } from '../../tests/pages/zeraf/urun_uret.mjs';

const N = Number(process.argv[2] || 50000);
const TEKRAR = Number(process.argv[3] || 5);
const urunler = urunUret(N);

const orta = (l) => { const s = [...l].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const ms = (x) => x.toFixed(1) + ' ms';

const tarayici = await tarayiciAc();
try {
  const basla = [];
  let w;
  for (let i = 0; i < TEKRAR; i++) {
    w = await zerafAc(tarayici, { belgeler: { urunler }, boyut: { width: 1366, height: 768 } });
    const m = await w.sayfa.evaluate(() => {
      const al = (ad) => performance.getEntriesByName(ad)[0].startTime;
      return { basla: al('zeraf-basla'), okundu: al('zeraf-okundu'), tablo: al('zeraf-tablo'), satir: document.querySelectorAll('#govde tr').length };
    });
    basla.push(m);
    if (i < TEKRAR - 1) await w.kapat();
  }
  const boyut = statSync(join(w.profil.veri, 'urunler.json')).size;
  console.log(`ZERAF, ${N} products (urunler.json ${(boyut / 1048576).toFixed(1)} MB), median of ${TEKRAR} runs`);
  console.log(`  start to table drawn (from navigation):       ${ms(orta(basla.map((m) => m.tablo)))}`);
  console.log(`    page script start to table drawn:           ${ms(orta(basla.map((m) => m.tablo - m.basla)))}`);
  console.log(`    of which reading both documents (host):     ${ms(orta(basla.map((m) => m.okundu - m.basla)))}`);
  console.log(`    of which ids, settings, counts and drawing: ${ms(orta(basla.map((m) => m.tablo - m.okundu)))}  (${basla[0].satir} rows)`);

  // A search keystroke: the redraw the 120 ms timer runs, with style and layout.
  const arama = await w.sayfa.evaluate((tekrar) => {
    const ara = document.getElementById('ara');
    const olc = (q) => {
      ara.value = q;
      const t0 = performance.now();
      ZERAF.liste.ciz();
      void document.getElementById('govde').offsetHeight;
      return performance.now() - t0;
    };
    const sonuc = {};
    for (const q of ['s', 'sü', 'süt', 'süt 1', 'zzzz', '']) {
      const l = [];
      for (let i = 0; i < tekrar; i++) l.push(olc(q));
      l.sort((a, b) => a - b);
      ZERAF.liste.ciz();
      sonuc[q || '(empty)'] = [l[Math.floor(l.length / 2)], ZERAF.liste.suzulmus().length];
    }
    return sonuc;
  }, Math.max(TEKRAR, 7));
  console.log('  search keystroke to redrawn table (120 ms wait excluded):');
  for (const [q, [t, n]] of Object.entries(arama)) console.log(`    "${q}": ${ms(t)}  (${n} matches)`);

  // 2,400 labels on a4-3x8: 100 pages.
  const baski = await w.sayfa.evaluate((tekrar) => {
    ZERAF.durum.secimiTemizle();
    for (const u of ZERAF.durum.urunler.slice(0, 2400)) { ZERAF.durum.sec(u.id, true); ZERAF.durum.urunDegistir(u, { adet: 1 }); }
    ZERAF.durum.ayarYaz({ sablon: 'a4-3x8' });
    const l = [], d = [];
    let r;
    for (let i = 0; i < tekrar; i++) {
      const t0 = performance.now();
      r = ZERAF.yazdir.baskiHazirla();
      const t1 = performance.now();
      l.push(t1 - t0);
    }
    // The browser's own share when printing: style and layout of the hundred pages.
    const stil = document.createElement('style');
    stil.textContent = '#baski { display: block !important; position: absolute; left: -99999px; }';
    document.head.appendChild(stil);
    const t0 = performance.now();
    void document.getElementById('baski').offsetHeight;
    d.push(performance.now() - t0);
    stil.remove();
    l.sort((a, b) => a - b);
    return { hazirla: l[Math.floor(l.length / 2)], yerlesim: d[0], etiket: r.etiketler.length, sayfa: r.sayfa };
  }, TEKRAR);
  console.log(`  composing ${baski.etiket} labels (${baski.sayfa} pages) for print: ${ms(baski.hazirla)}` +
    `  (first style and layout of them: ${ms(baski.yerlesim)})`);
  await w.kapat();
} finally {
  await tarayici.close();
}

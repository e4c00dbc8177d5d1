// A 50,000-row CSV file chosen in the kiosk's products tab at 50,000 stored products,
// through the real host (zenira-uzak-zegor) in headless Chromium: the file chosen to
// the rows counted on the status line (decoded, read a slice at a time with the page
// answering in between), and "Aktar" to its notice (a fresh read, the merge, the write
// at once). Beside it, in the same page: ZN.urunleriCoz of the same text at once.
// ZENIRA_UZAK_ZEGOR names another build (main's, for "before"). Prints figures; asserts
// nothing.   node bench/zegor/aktar.mjs [products] [runs]
import { tarayiciAc } from '../../tests/pages/tarayici.mjs';
import { kioskAc, ZEGOR } from '../../tests/pages/zegor/kiosk.mjs';
import { urunListesi, satirlar, orta, ms, yuk, makine } from '../zeraf/ortak.mjs';

const N = Number(process.argv[2] || 50000);
const TEKRAR = Number(process.argv[3] || 3);
const urunler = urunListesi(N);
// The rows as a file holds them: semicolons, as Turkish Excel saves CSV.
const metin = satirlar(urunler).replace(/\t/g, ';');

const tarayici = await tarayiciAc();
try {
  console.log(`Choose a file of ${N} rows (${(metin.length / 1048576).toFixed(1)} MB) at ${N} products in the kiosk, headless Chromium,` +
    ` median of ${TEKRAR}; ${makine()}`);
  console.log(`  ZEGÖR from ${ZEGOR}`);
  const sonuc = { sayildi: [], aktar: [], coz: [] };
  for (let i = 0; i < TEKRAR; i++) {
    const k = await kioskAc(tarayici, { belgeler: { urunler }, saat: false });
    await k.sayfa.keyboard.press('F10');
    for (const c of '8093') await k.sayfa.keyboard.press(c);
    await k.sayfa.waitForFunction(() => ZEGOR.durum.yonetim);
    await k.sayfa.evaluate(() => {
      const d = document.getElementById('aDurum');
      window.__sayildi = new Promise((coz) => {
        new MutationObserver(() => { if (/satır okundu/.test(d.textContent)) coz(performance.now()); })
          .observe(d, { childList: true, characterData: true, subtree: true });
      });
      document.getElementById('aDosya').addEventListener('change', () => { window.__secildi = performance.now(); });
    });
    await k.sayfa.setInputFiles('#aDosya', { name: 'liste.csv', mimeType: 'text/csv', buffer: Buffer.from(metin) });
    const r = await k.sayfa.evaluate(async (m) => {
      const sayildi = await window.__sayildi;
      const o = { sayildi: sayildi - window.__secildi, satir: document.getElementById('aDurum').textContent };
      document.querySelectorAll('.bld').forEach((b) => b.remove());
      const bildirim = () => document.querySelector('#bildirim .bld');
      const t = performance.now();
      document.getElementById('aAktar').click();
      await new Promise((coz) => {
        const bak = () => (bildirim() ? coz() : setTimeout(bak, 5));
        bak();
      });
      o.aktar = performance.now() - t;
      o.bildirim = bildirim().textContent;
      const t2 = performance.now();
      ZN.urunleriCoz(m);
      o.coz = performance.now() - t2;
      return o;
    }, metin);
    for (const x of Object.keys(sonuc)) sonuc[x].push(r[x]);
    if (i === 0) console.log(`  status line: ${r.satir}; notice: ${r.bildirim}`);
    await k.kapat();
  }
  console.log(`  file chosen → rows counted on the status line: ${ms(orta(sonuc.sayildi))}`);
  console.log(`  "Aktar" → its notice (read, merge, write):     ${ms(orta(sonuc.aktar))}`);
  console.log(`  yardstick: ZN.urunleriCoz of the same text:    ${ms(orta(sonuc.coz))}`);
  console.log(`  load average after: ${yuk()}`);
} finally {
  await tarayici.close();
}

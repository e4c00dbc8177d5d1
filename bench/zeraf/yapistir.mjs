// Pasting 50,000 spreadsheet rows into ZERAF's import dialog holding 50,000 products,
// through the real host (zenira-uzak-zeraf) in headless Chromium: a paste event carrying
// the rows, to the hint with the counts ("paste → counted"), "Aktar" (merge and table),
// and the save it asks for, to the host's answer ("paste → saved"). A page that leaves
// the paste to the browser gets what the browser does: the text put into the text area
// and an input event. Beside it, in the same page: parsing the same text alone
// (ZN.urunleriCoz) and one plain write of the resulting list. The store is the host's,
// the 12 MB list carried by the test driver; "bellek" answers every read and write from
// memory in the page instead. ZENIRA_UZAK_ZERAF names another build (main's, for "before").
// Prints figures; asserts nothing.   node bench/zeraf/yapistir.mjs [products] [runs] [bellek]
import { tarayiciAc } from '../../tests/pages/tarayici.mjs';
import { zerafAc, ZERAF } from '../../tests/pages/zeraf/zeraf.mjs';
import { urunListesi, satirlar, orta, ms, yuk, makine, bellekDeposu } from './ortak.mjs';

const N = Number(process.argv[2] || 50000);
const TEKRAR = Number(process.argv[3] || 2);
const BELLEK = process.argv[4] === 'bellek';
const urunler = urunListesi(N);

const tarayici = await tarayiciAc();
try {
  const metin = satirlar(urunler);
  console.log(`Paste ${N} rows (${(metin.length / 1048576).toFixed(1)} MB) into ${N} products, headless Chromium, median of ${TEKRAR};` +
    ` store ${BELLEK ? 'in the page\'s memory' : 'the host\'s through the test driver'}; ${makine()}`);
  console.log(`  ZERAF from ${ZERAF}`);
  const sonuc = { sayildi: [], aktar: [], kayit: [], toplam: [], coz: [], sade: [], alan: [] };
  for (let i = 0; i < TEKRAR; i++) {
    const w = await zerafAc(tarayici, { belgeler: { urunler }, boyut: { width: 1366, height: 768 } });
    if (BELLEK) await w.sayfa.evaluate(bellekDeposu);
    const r = await w.sayfa.evaluate(async ({ metin }) => {
      const an = () => performance.now();
      const alan = document.getElementById('aMetin');
      const ipucu = document.getElementById('aIpucu');
      const sayildi = () => new Promise((coz) => {
        const bak = () => ipucu.textContent.includes('satır okundu');
        if (bak()) return coz();
        const mo = new MutationObserver(() => { if (bak()) { mo.disconnect(); coz(); } });
        mo.observe(ipucu, { childList: true, characterData: true, subtree: true });
      });
      ZERAF.aktar.iceAktarAc();
      const o = {};
      const t0 = an();
      alan.focus();
      const dt = new DataTransfer();
      dt.setData('text/plain', metin);
      const e = new ClipboardEvent('paste', { clipboardData: dt, bubbles: true, cancelable: true });
      alan.dispatchEvent(e);
      if (!e.defaultPrevented) {
        alan.value = metin;
        alan.dispatchEvent(new Event('input', { bubbles: true }));
      }
      await sayildi();
      void ipucu.offsetHeight;
      o.sayildi = an() - t0;
      let t = an();
      document.getElementById('aAktar').click();
      void document.getElementById('govde').offsetHeight;
      o.aktar = an() - t;
      t = an();
      await ZN.bekleyenleriYaz();
      o.kayit = an() - t;
      o.toplam = an() - t0;
      o.alan = alan.value.length;
      o.liste = ZERAF.durum.urunler.length;
      // The yardsticks, in the same page: the parse alone, one plain write of the list.
      t = an();
      ZN.urunleriCoz(metin);
      o.coz = an() - t;
      t = an();
      await ZN.yaz('urunler', ZERAF.durum.urunler, true);
      o.sade = an() - t;
      return o;
    }, { metin });
    for (const k of Object.keys(sonuc)) sonuc[k].push(r[k]);
    if (i === 0) console.log(`  ${r.liste} products after the import; the text area held ${r.alan} characters`);
    await w.kapat();
  }
  console.log(`  paste → counted (rows read, hint shown):      ${ms(orta(sonuc.sayildi))}`);
  console.log(`  "Aktar": merge into the list, table redrawn:  ${ms(orta(sonuc.aktar))}`);
  console.log(`  the save it asks for, to the host's answer:   ${ms(orta(sonuc.kayit))}`);
  console.log(`  paste → saved, all of it:                     ${ms(orta(sonuc.toplam))}   (target 1500 ms)`);
  console.log(`  yardsticks: ZN.urunleriCoz of the same text:  ${ms(orta(sonuc.coz))}`);
  console.log(`              one plain write of the list:      ${ms(orta(sonuc.sade))}`);
  console.log(`  load average after: ${yuk()}`);
} finally {
  await tarayici.close();
}

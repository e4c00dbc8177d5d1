// ZERAF's save with the merge at 50,000 products, on the page as the host assembles it
// (zenira-uzak-zeraf, headless Chromium), beside the plain write of the same list in the
// same page: once with the host's store through the test driver, once with the store
// answered from memory in the page (the versioned read and the conditional write too),
// which leaves the page's own work. Three saves each: a price changed here and nothing
// stored elsewhere since (the conditional write on the known version, no re-read), a
// price stored by the kiosk meanwhile (read, merge, write), and the whole list written
// plainly (the yardstick). Prints figures; asserts nothing.
//   node bench/zeraf/kayit.mjs [products] [runs]
import { tarayiciAc } from '../../tests/pages/tarayici.mjs';
import { zerafAc } from '../../tests/pages/zeraf/zeraf.mjs';
import { urunListesi, orta, ms, yuk, makine, bellekDeposu } from './ortak.mjs';

const N = Number(process.argv[2] || 50000);
const TEKRAR = Number(process.argv[3] || 3);
const urunler = urunListesi(N);

const tarayici = await tarayiciAc();
try {
  console.log(`ZERAF's save with the merge, ${N} products, median of ${TEKRAR} runs; ${makine()}`);
  const sonuc = {};
  for (let i = 0; i < TEKRAR; i++) {
    for (const depo of ['host', 'bellek']) {
      const w = await zerafAc(tarayici, { belgeler: { urunler }, boyut: { width: 1366, height: 768 } });
      if (depo === 'bellek') await w.sayfa.evaluate(bellekDeposu);
      const r = await w.sayfa.evaluate(async (bellek) => {
        const an = () => performance.now();
        const bekle = (x) => new Promise((coz) => setTimeout(coz, x));
        const kaydet = async (i) => {
          ZERAF.durum.urunDegistir(ZERAF.durum.urunler[i], { fiyat: ZERAF.durum.urunler[i].fiyat + 1 });

          await bekle(0);
          const t = an();
          const tamam = await ZN.bekleyenleriYaz();
          void document.getElementById('govde').offsetHeight;
          return { sure: an() - t, tamam };
        };
        // The kiosk stores a price meanwhile, as another program would.
        const kiosk = async (fn) => {
          if (bellek) return window.__depoDegistir((m) => JSON.stringify(fn(JSON.parse(m))));
          await window.znVeriYaz('urunler', JSON.stringify(fn(JSON.parse(await window.znVeri('urunler')))));
        };
        const o = {};
        // From memory the page knows no version yet: one save learns it.
        if (bellek) await kaydet(9);
        const a = await kaydet(10);
        o.birlesik = a.sure;
        await kiosk((l) => { l[20].fiyat += 1; l[20].fiyatTarih = Date.now(); return l; });
        const b = await kaydet(11);
        o.getirdi = b.sure;
        o.tamam = a.tamam && b.tamam;
        const t = an();
        await ZN.yaz('urunler', ZERAF.durum.urunler, true);
        o.sade = an() - t;
        // Both changes are in the stored list.
        const son = JSON.parse(bellek ? window.__depo : await window.znVeri('urunler'));
        o.dogru = son[11].fiyat === ZERAF.durum.urunler[11].fiyat && son[20].fiyat === ZERAF.durum.urunler[20].fiyat;
        return o;
      }, depo === 'bellek');
      if (!r.tamam || !r.dogru) console.log(`  ${depo}: a save did not store what it should (${JSON.stringify(r)})`);
      for (const k of ['birlesik', 'getirdi', 'sade']) (sonuc[`${depo}.${k}`] ??= []).push(r[k]);
      await w.kapat();
    }
  }
  const o = (k) => orta(sonuc[k]);
  const satir = (ad, x, olcut) => console.log(`    ${ad.padEnd(52)}${ms(x)}${olcut ? `  (${(x / olcut).toFixed(2)}×)` : ''}`);
  for (const [depo, ad] of [['host', 'the host\'s store through the test driver'],
    ['bellek', 'the store answered from memory in the page (the page\'s own work)']]) {
    console.log(`  ${ad}:`);
    satir('the whole list written plainly (yardstick)', o(`${depo}.sade`));
    satir('save, nothing stored elsewhere (150 ms, 1.2×)', o(`${depo}.birlesik`), o(`${depo}.sade`));
    satir('save, a kiosk price brought in', o(`${depo}.getirdi`), o(`${depo}.sade`));
  }
  console.log(`  load average after: ${yuk()}`);
} finally {
  await tarayici.close();
}

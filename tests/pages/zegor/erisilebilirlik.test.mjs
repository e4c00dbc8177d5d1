// Every kiosk screen through an accessibility engine no one here wrote (axe-core, WCAG
// 2.0/2.1 A and AA): no serious or critical violation on the customer's screens, the PIN
// pad or any tab of the management screen, at a price checker's size and a wide one.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc } from '../tarayici.mjs';
import { kioskAc, urun, kalanlariKapat } from './kiosk.mjs';
import { erisilebilirlik, agirlar, ozet, sayilar } from '../erisilebilirlik.mjs';

let tarayici;
before(async () => { tarayici = await tarayiciAc(); });
after(async () => { await kalanlariKapat(); await tarayici?.close(); });

const URUNLER = [
  urun('8690504000013', 'Sütaş Tam Yağlı Süzme Peynir', 89.9, { eski: 119.9, miktar: 500, birim: 'g', mensei: 'Türkiye', raf: 'B3', kategori: 'Şarküteri' }),
  urun('8690000000080', 'Fiyatı girilmemiş ürün', null, { raf: 'A1' }),
  urun('8690000000028', 'Televizyon', 23595.19),
];
const AYAR = {
  ad: 'Yıldız Market', alt: 'Fiyat gör', kayan: 'Kartlı alışverişlerde 3 taksit',
  slaytlar: [{ e: 'Kampanya', b: 'Hafta sonu fırsatları', a: "Seçili ürünlerde %20'ye varan indirim" }],
  bos: 10, sl: 7,
};

// The lightest the stage gets: the theme's glow in the top left corner (the page's own
// --vurgu-golge over the stage's #0a1128) with a card's white lift of .06 over it.
const duz = () => {
  const g = getComputedStyle(document.documentElement).getPropertyValue('--vurgu-golge').match(/[\d.]+/g).map(Number);
  const ust = [0x0a, 0x11, 0x28];
  const c = ust.map((u, i) => Math.round((g[i] * g[3] + u * (1 - g[3])) * 0.94 + 255 * 0.06));
  const zemin = '#' + c.map((x) => x.toString(16).padStart(2, '0')).join('');
  return `*, *::before, *::after { background-image: none !important; } html, body { background: ${zemin} !important; }`;
};

// The shop's own theme colour reaches the price, the badges and the buttons: the default,
// a dark one and a light one.
for (const [en, boy, renk] of [[800, 600, '#e11d2e'], [1366, 768, '#e11d2e'], [1366, 768, '#1e3a8a'], [800, 600, '#facc15']]) {
  test(`${en} × ${boy}, theme ${renk}: no serious or critical violation on any kiosk screen`, async (t) => {
    const k = await kioskAc(tarayici, { belgeler: { urunler: URUNLER, 'fiyat-ayar': { ...AYAR, renk } } });
    try {
      await k.sayfa.setViewportSize({ width: en, height: boy });
      const tablo = [];
      const bak = async (ekran, { duzde = true } = {}) => {
        await k.ileri(1000); // entries done
        // The engine waits on timers of its own, and the page's clock stands still unless
        // moved: moved in small steps while it runs (a few tens of ms of the page's time).
        let bitti = false;
        const s = erisilebilirlik(k.sayfa).finally(() => { bitti = true; });
        while (!bitti) {
          await k.ileri(5);
          await new Promise((r) => setTimeout(r, 5));
        }
        tablo.push([ekran, await s]);
        if (duzde) {
          // The stage's gradients leave axe unable to tell the colour behind a text: once more
          // with every text on the lightest colour the stage reaches (its glow under a card).
          const stil = await k.sayfa.addStyleTag({ content: await k.sayfa.evaluate(duz) });
          bitti = false;
          const d = erisilebilirlik(k.sayfa).finally(() => { bitti = true; });
          while (!bitti) {
            await k.ileri(5);
            await new Promise((r) => setTimeout(r, 5));
          }
          tablo.push([ekran + ', on the lightest stage colour', await d]);
          await stil.evaluate((e) => e.remove());
        }
      };
      await bak('waiting');
      await k.okut('8690504000013', { aralik: 0 });
      await bak('result with a discount');
      await k.okut('8690000000080', { aralik: 0 });
      await bak('result without a price');
      await k.okut('8699999999994', { aralik: 0 });
      await bak('not found');
      await k.ileri(20000);
      assert.ok((await k.ekran()).slayt, 'a campaign slide');
      await bak('campaign slide');
      await k.ileri(7000);
      await bak('product slide');
      await k.pinYaz('1');
      await bak('PIN pad');
      for (const p of ['111', '1112', '1113', '1114', '1115']) {
        await k.pinYaz(p);
        await k.sonunda(() => document.querySelectorAll('#pinNokta .dolu').length === 0, undefined, { adim: 20 });
      }
      await bak('PIN pad, waiting after wrong PINs');
      await k.ileri(31000);
      await k.yonetimeGir();
      for (const s of ['urun', 'kamp', 'ist', 'ayar']) {
        await k.sayfa.click(`[data-sekme="${s}"]`);
        await bak(`management, tab ${s}`);
      }
      await k.sayfa.click('[data-sekme="urun"]');
      await k.sayfa.fill('#hAra', '8690000000028');
      await k.sayfa.fill('#hFiyat', '1.299');
      await bak('management, quick fix with its preview');
      t.diagnostic(tablo.map(([e, s]) => `${e}: ${JSON.stringify(sayilar(s))}`).join('\n'));
      for (const [e, s] of tablo) assert.deepEqual(agirlar(s), [], `${e}:\n${ozet(s)}`);
    } finally {
      await k.kapat();
    }
  });
}

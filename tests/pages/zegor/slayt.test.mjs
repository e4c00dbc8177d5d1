// Idle slides and the ticker.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc } from '../tarayici.mjs';
import { kioskAc, urun, kalanlariKapat } from './kiosk.mjs';

let tarayici;
before(async () => { tarayici = await tarayiciAc(); });
after(async () => { await kalanlariKapat(); await tarayici?.close(); });

const slayt = async (k) => (await k.ekran()).slayt;

// Twelve discounted products in mixed order: discount in per cent = the number in the name.
const ORANLAR = [10, 35, 5, 50, 20, 40, 15, 45, 25, 30, 40, 12];
const INDIRIMLI = ORANLAR.map((o, i) => urun('86900000' + String(i).padStart(5, '0'), `Ürün ${o} ${i}`, 100 - o, { eski: 100 }));

test('default settings: the one default slide 45 s after the last activity, shown anew every 7 s', async () => {
  const k = await kioskAc(tarayici, { belgeler: { urunler: [urun('8690000000011', 'Süt', 5)] } });
  // The idle wait runs from a touch, so it is known to the millisecond.
  await k.sayfa.mouse.click(300, 300);
  await k.ileri(44990);
  assert.equal(await slayt(k), null);
  await k.ileri(20);
  assert.deepEqual(await slayt(k), { e: 'Kampanya', b: 'Hafta sonu fırsatları', a: "Seçili ürünlerde %20'ye varan indirim" });
  const stil = await k.sayfa.evaluate(() => ({
    imlec: getComputedStyle(document.getElementById('slayt')).cursor,
    harf: getComputedStyle(document.getElementById('slE')).textTransform,
  }));
  assert.deepEqual(stil, { imlec: 'none', harf: 'uppercase' });
  // Every 7 s the slide is shown again: its entry animation starts over.
  await k.sayfa.evaluate(() => {
    window.__giris = 0;
    const asil = ZEGOR.hareket.oynat;
    ZEGOR.hareket.oynat = function (ad, ...a) { if (ad === 'slayt') window.__giris++; return asil.call(this, ad, ...a); };
  });
  await k.ileri(6980);
  assert.equal(await k.sayfa.evaluate(() => window.__giris), 0);
  await k.ileri(20);
  assert.equal(await k.sayfa.evaluate(() => window.__giris), 1);
  await k.ileri(7000 * 3);
  assert.equal(await k.sayfa.evaluate(() => window.__giris), 4);
  await k.kapat();
});

test('campaigns with titles first, then the eight largest of twelve discounts; the show resumes where it left off', async () => {
  const k = await kioskAc(tarayici, {
    belgeler: {
      urunler: [urun('8690000000011', 'Tam fiyat', 5), ...INDIRIMLI],
      'fiyat-ayar': { slaytlar: [{ e: '', b: 'Okula dönüş', a: 'Kırtasiyede fırsat' }, { e: 'Duyuru', b: '', a: 'görünmez' },
        { e: 'Yeni', b: 'Taze ekmek', a: '' }], bos: 10, sl: 3 },
    },
  });
  const liste = await k.sayfa.evaluate(() => ZEGOR.slayt.liste().map((s) => [s.e, s.b, s.a]));
  // 50, 45, 40 (list order for the tie), 35, 30, 25, 20.
  assert.deepEqual(liste, [
    ['', 'Okula dönüş', 'Kırtasiyede fırsat'], ['Yeni', 'Taze ekmek', ''],
    ['%50 indirim', 'Ürün 50 3', '₺100,00  →  ₺50,00'], ['%45 indirim', 'Ürün 45 7', '₺100,00  →  ₺55,00'],
    ['%40 indirim', 'Ürün 40 5', '₺100,00  →  ₺60,00'], ['%40 indirim', 'Ürün 40 10', '₺100,00  →  ₺60,00'],
    ['%35 indirim', 'Ürün 35 1', '₺100,00  →  ₺65,00'], ['%30 indirim', 'Ürün 30 9', '₺100,00  →  ₺70,00'],
    ['%25 indirim', 'Ürün 25 8', '₺100,00  →  ₺75,00'], ['%20 indirim', 'Ürün 20 4', '₺100,00  →  ₺80,00'],
  ]);

  const gorulen = [];
  await k.ileri(11000);
  for (let i = 0; i < 4; i++) {
    gorulen.push(await slayt(k));
    await k.ileri(3000);
  }
  assert.deepEqual(gorulen.map((s) => s.b), ['Okula dönüş', 'Taze ekmek', 'Ürün 50 3', 'Ürün 45 7']);
  assert.equal(gorulen[0].e, 'Kampanya', 'an empty tag reads Kampanya');
  // A product slide: old price struck through, the new one in bold.
  const alt = await k.sayfa.evaluate(() => [...document.getElementById('slA').children].map((c) => [c.tagName, c.textContent]));
  assert.deepEqual(alt, [['S', '₺100,00'], ['SPAN', '  →  '], ['B', '₺60,00']]);

  // A key closes the slide without counting as activity: the next check brings the next slide.
  await k.sayfa.keyboard.press('a');
  assert.equal(await slayt(k), null);
  await k.ileri(1000);
  assert.equal((await slayt(k)).b, 'Ürün 40 10');
  // A pointer press restarts the whole idle wait.
  await k.sayfa.mouse.click(300, 300);
  assert.equal(await slayt(k), null);
  await k.ileri(10000);
  assert.equal(await slayt(k), null);
  await k.ileri(1000);
  assert.equal((await slayt(k)).b, 'Ürün 35 1');
  await k.kapat();
});

test('a scan closes the slide, shows the product, and the idle wait starts again from the scan', async () => {
  const k = await kioskAc(tarayici, { belgeler: { urunler: [urun('8690000000011', 'Süt', 5)], 'fiyat-ayar': { bos: 10 } } });
  await k.ileri(11000);
  assert.ok(await slayt(k));
  await k.okut('8690000000011', { aralik: 0 });
  const e = await k.ekran();
  assert.equal(e.slayt, null);
  assert.equal(e.ad, 'Süt');
  // The result stays 8 s, then the wait of 10 s runs from the scan.
  await k.ileri(10000);
  assert.equal(await slayt(k), null);
  await k.ileri(1000);
  assert.ok(await slayt(k));
  await k.kapat();
});

test('no slide at all without titled campaigns and with oto off; the list becoming empty keeps the slide up', async () => {
  const k = await kioskAc(tarayici, {
    belgeler: { urunler: INDIRIMLI, 'fiyat-ayar': { slaytlar: [{ e: 'x', b: '', a: 'y' }], oto: false, bos: 10 } },
  });
  await k.ileri(10 * 60 * 1000);
  assert.equal(await slayt(k), null);
  await k.sayfa.evaluate(() => ZEGOR.durum.ayarYaz('oto', true));
  await k.ileri(1000);
  const ilk = await slayt(k);
  assert.equal(ilk.b, 'Ürün 50 3');
  await k.sayfa.evaluate(() => ZEGOR.durum.ayarYaz('oto', false));
  await k.ileri(60000);
  assert.deepEqual(await slayt(k), ilk);
  await k.kapat();
});

test('ticker: all lines twice, max(18 s, characters / 6) a loop, hidden when blank', async () => {
  const k = await kioskAc(tarayici, { belgeler: { 'fiyat-ayar': { kayan: '  A \n\n B\n' } } });
  const serit = () => k.sayfa.evaluate(() => {
    const s = document.getElementById('serit');
    const ic = document.getElementById('seritIc');
    const b = s.getBoundingClientRect();
    return {
      acik: !s.hidden,
      satirlar: [...ic.children].map((c) => c.textContent),
      nokta: [...ic.children].every((c) => c.firstElementChild?.tagName === 'I'),
      sure: ZEGOR.slayt.seritSure,
      kutu: [b.left, Math.round(b.bottom), b.width, Math.round(b.height)],
      sol: ic.getBoundingClientRect().left,
      en: ic.offsetWidth,
    };
  });
  const r = await serit();
  const { sol, en, ...gorunen } = r;
  assert.deepEqual(gorunen, { acik: true, satirlar: ['A', 'B', 'A', 'B'], nokta: true, sure: 18000, kutu: [0, 720, 1080, 54] });
  assert.equal(sol, 1080, 'starts just beyond the right edge');
  // It moves on the page's clock, linearly, by its own width a loop (give or take a frame).
  const kare = (en * (1000 / 30)) / 18000 + 1;
  await k.ileri(9000);
  const yari = 1080 - (await serit()).sol;
  assert.ok(Math.abs(yari - en / 2) <= kare, `half a loop moves it half its width: ${yari} of ${en}`);
  await k.ileri(8990);
  const son = 1080 - (await serit()).sol;
  assert.ok(Math.abs(son - en) <= kare, `a loop moves it its whole width: ${son} of ${en}`);
  await k.ileri(100);
  assert.ok(1080 - (await serit()).sol <= kare, 'and it starts again from the right edge');

  const uzun = 'Ç'.repeat(150) + '\n' + 'x'.repeat(150);
  for (const [kayan, beklenen] of [[uzun, { acik: true, sure: 50000 }], [' \n \n', { acik: false }]]) {
    await k.sayfa.evaluate((t) => { ZEGOR.durum.ayarYaz('kayan', t); ZEGOR.ekran.ayarUygula(); }, kayan);
    const r2 = await serit();
    assert.equal(r2.acik, beklenen.acik);
    if (beklenen.sure) assert.equal(r2.sure, beklenen.sure);
  }
  await k.kapat();
});

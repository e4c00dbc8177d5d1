// Saving the list while the kiosk changes it: a save here reads the stored list again
// and merges by id, so no price the kiosk stored in between is lost, and no change
// made here either.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { tarayiciAc } from '../tarayici.mjs';
import { uzakSayfa } from '../uzak_sayfa.mjs';
import { UZAK } from '../../surucu/uzak.mjs';
import { zerafAc, belgeBekle, urun } from './zeraf.mjs';

let tarayici;
before(async () => { tarayici = await tarayiciAc(); });
after(async () => { await tarayici?.close(); });

// 'a1 b2': records a and b with prices 1 and 2.
const l = (s) => (s === null ? null : s.split(' ').filter(Boolean).map((x) => ({ id: x[0], fiyat: Number(x.slice(1)) })));

// base / mine / stored -> merged list, and whether the merge brought anything in.
const DURUMLAR = [
  ['nothing changed', 'a1 b1', 'a1 b1', 'a1 b1', 'a1 b1', false],
  ['changed elsewhere only: the stored version', 'a1 b1', 'a1 b1', 'a1 b5', 'a1 b5', true],
  ['changed here only', 'a1 b1', 'a1 b2', 'a1 b1', 'a1 b2', false],
  ['changed on both sides: this page wins', 'a1 b1', 'a1 b2', 'a1 b3', 'a1 b2', false],
  ['deleted here', 'a1 b1', 'a1', 'a1 b1', 'a1', false],
  ['deleted here, changed elsewhere: stays deleted', 'a1 b1', 'a1', 'a1 b7', 'a1', false],
  ['deleted elsewhere, unchanged here: goes', 'a1 b1', 'a1 b1', 'a1', 'a1', true],
  ['deleted elsewhere, changed here: kept', 'a1 b1', 'a1 b2', 'a1', 'a1 b2', false],
  ['added here, at the front', 'a1', 'n1 a1', 'a1', 'n1 a1', false],
  ['added elsewhere: after ours, in stored order', 'a1 b1', 'c1 a1 b1', 'x1 a1 y1 b1', 'c1 a1 b1 x1 y1', true],
  ['everything deleted elsewhere', 'a1 b1', 'a1 b2', '', 'b2', true],
  ['all deleted here, one added elsewhere', 'a1 b1', '', 'a1 b1 x1', 'x1', true],
  ['first save of an empty page', '', 'n1', 'x1', 'n1 x1', true],
  ['nothing stored to merge with: this page\'s list', 'a1 b1', 'a1 b2', null, 'a1 b2', false],
];

test('merge table: base, mine and stored give the merged list', async () => {
  const w = await zerafAc(tarayici);
  const birlestir = (taban, benim, kayitli) => w.sayfa.evaluate(([taban, benim, kayitli]) => {
    const r = ZERAF.kayit.birlestir({ taban: new Map(taban.map((u) => [u.id, u])), benim, kayitli });
    return { liste: r.liste, getirdi: r.getirdi };
  }, [taban, benim, kayitli]);

  for (const [ad, taban, benim, kayitli, sonuc, getirdi] of DURUMLAR) {
    const r = await birlestir(l(taban), l(benim), l(kayitli));
    assert.deepEqual(r, { liste: l(sonuc), getirdi }, ad);
  }

  // A field present but undefined is absent; nested values compare by content.
  const t = [{ id: 'a', fiyat: 1, ek: { x: [1] } }];
  let r = await birlestir(t, [{ id: 'a', fiyat: 1, ek: { x: [1] }, basildi: undefined }], [{ id: 'a', fiyat: 9, ek: { x: [1] } }]);
  assert.deepEqual(r.liste, [{ id: 'a', fiyat: 9, ek: { x: [1] } }]);
  r = await birlestir(t, [{ id: 'a', fiyat: 1, ek: { x: [1] } }], [{ id: 'a', fiyat: 1, ek: { x: [1] } }]);
  assert.equal(r.getirdi, false);
  r = await birlestir(t, [{ id: 'a', fiyat: 1, ek: { x: [2] } }], [{ id: 'a', fiyat: 3, ek: { x: [1] } }]);
  assert.deepEqual(r, { liste: [{ id: 'a', fiyat: 3, ek: { x: [2] } }], getirdi: true });

  // A record changed on both sides: each field from the side that changed it, this
  // page's where both did. base / mine / stored -> merged, brought in.
  const k = (alan) => ({ id: 'a', fiyat: 10, eski: 0, fiyatTarih: 1, basildi: 2, adet: 1, raf: 'A1', ...alan });
  const ALANLAR = [
    ['a kiosk price and a count here: both', {}, { adet: 3 }, { fiyat: 12, fiyatTarih: 50 },
      k({ adet: 3, fiyat: 12, fiyatTarih: 50 }), true],
    ['the price on both sides: this page\'s', {}, { fiyat: 11, fiyatTarih: 60 }, { fiyat: 12, fiyatTarih: 50, raf: 'B2' },
      k({ fiyat: 11, fiyatTarih: 60, raf: 'B2' }), true],
    ['the same change on both sides: nothing brought in', {}, { fiyat: 12, fiyatTarih: 50 }, { fiyat: 12, fiyatTarih: 50 },
      k({ fiyat: 12, fiyatTarih: 50 }), false],
    // The label printed here showed the old price: the product still shows as changed.
    ['printed here, the price changed elsewhere: the stored print time', {}, { basildi: 70 }, { fiyat: 12, fiyatTarih: 50 },
      k({ fiyat: 12, fiyatTarih: 50 }), true],
    ['a discount set elsewhere, printed here: the stored print time', {}, { basildi: 70 }, { fiyat: 8, eski: 10, fiyatTarih: 50 },
      k({ fiyat: 8, eski: 10, fiyatTarih: 50 }), true],
    ['printed here after changing the price here: this page\'s print', {}, { fiyat: 11, fiyatTarih: 60, basildi: 70 },
      { fiyat: 12, fiyatTarih: 50 }, k({ fiyat: 11, fiyatTarih: 60, basildi: 70 }), false],
    ['printed here, the shelf changed elsewhere: this page\'s print', {}, { basildi: 70 }, { raf: 'C3' },
      k({ basildi: 70, raf: 'C3' }), true],
    ['a field gone elsewhere, one added here', {}, { not: 'x' }, { raf: undefined },
      k({ raf: undefined, not: 'x' }), true],
  ];
  for (const [ad, taban, benim, kayitli, sonuc, getirdi] of ALANLAR) {
    r = await birlestir([k(taban)], [k(benim)], [k(kayitli)]);
    assert.deepEqual(r, { liste: [JSON.parse(JSON.stringify(sonuc))], getirdi }, ad);
  }
  await w.kapat();
});

// The kiosk's window: its own host process on the same profile. What it does to the
// list is what the kiosk does: read the stored list, change it, write it at once.
const ZEGOR = process.env.ZENIRA_UZAK_ZEGOR || join(dirname(UZAK), 'zenira-uzak-zegor');

async function kioskAc(p) {
  const klasor = join(p.ortam.LOCALAPPDATA, 'Programs', 'ZENIRA-zegor');
  mkdirSync(klasor, { recursive: true });
  writeFileSync(join(klasor, 'ZEGOR.exe'), '');
  const k = await uzakSayfa(tarayici, { program: ZEGOR, ortam: p.ortam });
  // `fiyat`: id -> new price (a quick price fix); `ekle`: records (an import).
  k.degistir = (is) => k.sayfa.evaluate(async ({ fiyat = {}, ekle = [], zaman }) => {
    const liste = JSON.parse((await window.znVeri('urunler')) || '[]');
    for (const u of liste) {
      if (u.id in fiyat) {
        u.fiyat = fiyat[u.id];
        u.fiyatTarih = zaman;
      }
    }
    liste.push(...ekle);
    return window.znVeriYaz('urunler', JSON.stringify(liste));
  }, is);
  return k;
}

const LISTE = [
  urun({ id: 'a', barkod: '8690000000011', ad: 'Köy Ekmeği', fiyat: 15 }),
  urun({ id: 'b', barkod: '8690000000028', ad: 'Süt', fiyat: 30 }),
  urun({ id: 'c', barkod: '8690000000035', ad: 'Beyaz Peynir', fiyat: 120 }),
  urun({ id: 'd', barkod: '8690000000042', ad: 'Yumurta', fiyat: 80 }),
];

const fiyatlar = (liste) => Object.fromEntries(liste.map((u) => [u.id, u.fiyat]));

test('the kiosk fixes prices and imports while the label page is open: every save here keeps them', async () => {
  const w = await zerafAc(tarayici, { belgeler: { urunler: LISTE }, saat: true });
  const { sayfa } = w;
  await sayfa.clock.pauseAt(Date.now() + 60000); // the label page's delayed write runs when the test says
  const k = await kioskAc(w.profil);

  // A quick price fix and an import in the kiosk, then a count change here.
  assert.equal(await k.degistir({ fiyat: { a: 12.9 }, ekle: [urun({ id: 'k1', ad: 'Ayran', fiyat: 9.5, basildi: undefined })], zaman: 500 }), true);
  await sayfa.click('#govde tr[data-id="b"] .adet');
  await sayfa.fill('#govde tr[data-id="b"] .adet', '4');
  await sayfa.dispatchEvent('#govde tr[data-id="b"] .adet', 'change');
  await sayfa.clock.runFor(350);
  let l = await belgeBekle(w, 'urunler', (b) => b.find((u) => u.id === 'b').adet === 4);
  assert.deepEqual(fiyatlar(l), { a: 12.9, b: 30, c: 120, d: 80, k1: 9.5 });
  assert.deepEqual(l.map((u) => u.id), ['a', 'b', 'c', 'd', 'k1']);
  assert.equal(l[0].fiyatTarih, 500);
  // The page now shows what the kiosk stored: the fixed price, its changed mark, the new product.
  const ekran = await sayfa.evaluate(() => ({
    a: document.querySelector('#govde tr[data-id="a"]').textContent,
    k1: !!document.querySelector('#govde tr[data-id="k1"]'),
    urun: document.getElementById('kartUrun').textContent,
  }));
  assert.match(ekran.a, /₺12,90/);
  assert.match(ekran.a, /yeni fiyat/);
  assert.deepEqual([ekran.k1, ekran.urun], [true, '5']);

  // The kiosk fixes c and d again; here c's price is edited and d deleted before the
  // delayed write: this page's edit wins, its deletion stays, a later fix of a stays.
  await k.degistir({ fiyat: { a: 13.5, c: 130, d: 85 }, zaman: 600 });
  await sayfa.evaluate(() => {
    ZERAF.durum.urunDegistir(ZERAF.durum.urunler.find((u) => u.id === 'c'), { fiyat: 125 });
    ZERAF.durum.urunSil('d');

  });
  await sayfa.clock.runFor(350);
  l = await belgeBekle(w, 'urunler', (b) => !b.some((u) => u.id === 'd'));
  assert.deepEqual(fiyatlar(l), { a: 13.5, b: 30, c: 125, k1: 9.5 });
  assert.equal(await sayfa.evaluate(() => ZERAF.durum.urunler.find((u) => u.id === 'a').fiyat), 13.5);

  // A later save with nothing new from the kiosk changes nothing of its work.
  await sayfa.evaluate(() => { ZERAF.durum.urunDegistir(ZERAF.durum.urunler.find((u) => u.id === 'k1'), { adet: 2 }); });
  await sayfa.clock.runFor(350);
  l = await belgeBekle(w, 'urunler', (b) => b.find((u) => u.id === 'k1').adet === 2);
  assert.deepEqual(fiyatlar(l), { a: 13.5, b: 30, c: 125, k1: 9.5 });

  // The kiosk fixes b's price; here, before that is seen, b's count changes and a's label
  // is printed (with the price this page still shows): the fixes stay, a shows as changed.
  await k.degistir({ fiyat: { a: 14, b: 32 }, zaman: 700 });
  await sayfa.evaluate(() => {
    ZERAF.durum.urunDegistir(ZERAF.durum.urunler.find((u) => u.id === 'b'), { adet: 5 });
    ZERAF.durum.urunDegistir(ZERAF.durum.urunler.find((u) => u.id === 'a'), { basildi: 900 });

  });
  await sayfa.clock.runFor(350);
  l = await belgeBekle(w, 'urunler', (b) => b.find((u) => u.id === 'b').adet === 5);
  assert.deepEqual(fiyatlar(l), { a: 14, b: 32, c: 125, k1: 9.5 });
  assert.deepEqual([l[0].fiyatTarih, l[0].basildi], [700, 2]);
  const a = await sayfa.evaluate(() => document.querySelector('#govde tr[data-id="a"]').textContent);
  assert.match(a, /₺14,00/);
  assert.match(a, /yeni fiyat/);
  await k.kapat();
  await w.kapat();
});

test('closing the window: the pending save still merges with what the kiosk stored', async () => {
  const w = await zerafAc(tarayici, { belgeler: { urunler: LISTE }, saat: true });
  await w.sayfa.clock.pauseAt(Date.now() + 60000); // the delayed write never runs by itself
  const k = await kioskAc(w.profil);
  await k.degistir({ fiyat: { a: 12.9 }, zaman: 500 });
  await w.sayfa.evaluate(() => { ZERAF.durum.urunDegistir(ZERAF.durum.urunler.find((u) => u.id === 'b'), { adet: 3 }); });
  w.p.gonder({ komut: 'kapat' });
  assert.equal((await w.p.bitis).kod, 0);
  const l = w.belge('urunler');
  assert.deepEqual(fiyatlar(l), { a: 12.9, b: 30, c: 120, d: 80 });
  assert.equal(l.find((u) => u.id === 'b').adet, 3);
  await k.kapat();
  await w.kapat();
});

// A product the merge took in from the store, edited here while the host was still
// writing; that write is refused (another program stored the list first): the retry on
// a fresh read keeps the edit.
test('an edit made during a refused write to a product the merge brought in is saved by the retry', async () => {
  const w = await zerafAc(tarayici, { belgeler: { urunler: LISTE }, saat: true });
  const k = await kioskAc(w.profil);
  try {
    await w.sayfa.clock.pauseAt(Date.now() + 60000);
    await k.degistir({ fiyat: { b: 33 }, zaman: 500 });
    await w.sayfa.evaluate(() => {
      const asil = window.znVeriYazSurumlu;
      let bir = true;
      window.znVeriYazSurumlu = async (ad, metin, taban) => {
        if (bir && metin.includes('"fiyat":33')) { // the first write with the kiosk's price merged in
          bir = false;
          const D = ZERAF.durum;
          D.urunDegistir(D.urunler.find((u) => u.id === 'b'), { adet: 7 });
          const l = JSON.parse(await window.znVeri(ad));
          l.find((u) => u.id === 'c').adet = 5;
          await window.znVeriYaz(ad, JSON.stringify(l));
        }
        return asil(ad, metin, taban);
      };
      ZERAF.durum.urunDegistir(ZERAF.durum.urunler.find((u) => u.id === 'a'), { adet: 2 });

    });
    await w.sayfa.clock.runFor(350);
    const l = await belgeBekle(w, 'urunler', (b) => b.find((u) => u.id === 'a').adet === 2);
    assert.deepEqual(l.map((u) => [u.id, u.fiyat, u.adet]), [['a', 15, 2], ['b', 33, 7], ['c', 120, 5], ['d', 80, 1]]);
  } finally {
    await k.kapat();
    await w.kapat();
  }
});

// The base a save merges against is made after the table is first drawn; an edit made
// before that moment (the clock stands still here, so it never comes by itself) still
// counts as a change of this page against what the kiosk stores meanwhile.
test('an edit made before the start-up base is made still wins over the stored record, and a kiosk price elsewhere stays', async () => {
  const w = await zerafAc(tarayici, { belgeler: { urunler: LISTE }, saat: { durdur: Date.now() + 60000 } });
  const k = await kioskAc(w.profil);
  try {
    await w.sayfa.evaluate(() => {
      const D = ZERAF.durum;
      D.urunDegistir(D.urunler.find((u) => u.id === 'b'), { adet: 6 });
    });
    await k.degistir({ fiyat: { a: 16 }, zaman: 500 });
    await w.sayfa.clock.runFor(2000);
    const l = await belgeBekle(w, 'urunler', (b) => b.find((u) => u.id === 'b').adet === 6);
    assert.deepEqual(l.map((u) => [u.id, u.fiyat, u.adet]), [['a', 16, 1], ['b', 30, 6], ['c', 120, 1], ['d', 80, 1]]);
  } finally {
    await k.kapat();
    await w.kapat();
  }
});

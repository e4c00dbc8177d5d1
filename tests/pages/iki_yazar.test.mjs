// What one program did while another had the list open is neither lost nor hidden:
// the label program beside the kiosk, or beside a second label program, each in its own
// host process on one profile, each changed through its own screens.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc } from './tarayici.mjs';
import { kioskAc, urun, kalanlariKapat } from './zegor/kiosk.mjs';
import { ortakProfil, etiketAc, yonetimAc, hizliDuzelt, kioskAktar } from './iki_program.mjs';

let tarayici;
before(async () => { tarayici = await tarayiciAc(); });
after(async () => { await kalanlariKapat(); await tarayici?.close(); });

const LISTE = [
  urun('8690000000011', 'Un', 10, { id: 'P', raf: 'A-1', fiyatTarih: 100, basildi: 200 }),
  urun('8690000000028', 'Şeker', 55, { id: 'Q', fiyatTarih: 100, basildi: 200 }),
  urun('8690000000035', 'Tuz', 7, { id: 'R', fiyatTarih: 100, basildi: 200 }),
];

const bekle = (ms) => new Promise((r) => setTimeout(r, ms));

// Waits (real time) until the stored list is as the test expects.
// `sayfa`: the page whose notices the failure names.
async function kayitli(pr, kosul, ne, sayfa) {
  for (let i = 0; i < 250; i++) {
    const l = pr.belge('urunler');
    if (l && kosul(l)) return l;
    await bekle(40);
  }
  const notlar = sayfa ? [await bildirimler(sayfa), await sayfa.evaluate(() => ({
    urunler: ZERAF.durum.urunler.map((u) => [u.id, u.barkod, u.fiyat]), bekleyen: ZN.kaydedilmemisVar(),
    diyalog: [...document.querySelectorAll('.dlg.ac')].map((d) => d.id) }))] : [];
  throw new Error(`the stored list never ${ne}: ${JSON.stringify(pr.belge('urunler'))} ${JSON.stringify(notlar)}`);
}

// Waits (real time) until the page shows what is asked.
async function sonunda(sayfa, kosul, ne) {
  for (let i = 0; i < 250; i++) {
    if (await sayfa.evaluate(kosul)) return;
    await bekle(40);
  }
  throw new Error('never came: ' + ne);
}

// A row's count typed in the table, as the user does.
async function adetYaz(sayfa, id, n) {
  const yer = `#govde tr[data-id="${id}"] .adet`;
  await sayfa.click(yer);
  await sayfa.fill(yer, String(n));
  await sayfa.dispatchEvent(yer, 'change');
}

const bildirimler = (sayfa) => sayfa.$$eval('#bildirim .bld', (l) => l.map((b) => b.textContent));
const bul = (l, id) => l.find((u) => u.id === id);

// The label program's clock stands still: its delayed save runs only when the test
// lets the time run, so the kiosk's fix is stored before it, as it was in the shop.
async function ikisiAc(saat = true) {
  const pr = ortakProfil(LISTE);
  const etiket = await etiketAc(tarayici, pr, saat ? { saat: true } : {});
  if (saat) await etiket.sayfa.clock.pauseAt(Date.now() + 60000);
  const k = await kioskAc(tarayici, { profil: pr });
  await yonetimAc(k);
  return { pr, etiket, k };
}

test('an open editor shows the price the kiosk stored under it and writes back only the field the user changed', async () => {
  const { pr, etiket, k } = await ikisiAc();
  const s = etiket.sayfa;
  try {
    await hizliDuzelt(k, '8690000000011', '12');
    const duzeltme = bul(pr.belge('urunler'), 'P');
    assert.equal(duzeltme.fiyat, 12);

    // Here: a count, then P's editor, opened on the price this page still holds.
    await adetYaz(s, 'Q', 3);
    await s.click('#govde tr[data-id="P"] .duzenle');
    assert.equal(await s.inputValue('#dFiyat'), '10,00');
    assert.equal(await s.isHidden('#dDegisti'), true);

    // The delayed save brings the kiosk's price in: the untouched field shows it, and says so.
    await s.clock.runFor(350);
    await kayitli(pr, (l) => bul(l, 'Q').adet === 3, 'took the count');
    await sonunda(s, () => document.getElementById('dFiyat').value === '12,00', 'the new price in the editor');
    assert.equal(await s.textContent('#dDegisti'), 'Satış fiyatı siz düzenlerken başka bir programda değişti: ₺10,00 → ₺12,00.');
    assert.equal(await s.isVisible('#dDegisti'), true);

    // The user changes the shelf only: the kiosk's price and its time stay.
    await s.fill('#dRaf', 'B-2');
    await s.click('#dKaydet');
    await s.clock.runFor(350);
    const l = await kayitli(pr, (l) => bul(l, 'P').raf === 'B-2', 'took the shelf');
    assert.deepEqual([bul(l, 'P').fiyat, bul(l, 'P').fiyatTarih], [12, duzeltme.fiyatTarih]);
    assert.equal(await s.evaluate(() => ZERAF.durum.urunler.find((u) => u.id === 'P').fiyat), 12);
  } finally {
    await etiket.kapat();
    await k.kapat();
  }
});

test('a label printed with the old price while the kiosk fixed it is not marked printed: the product still shows as changed', async () => {
  const { pr, etiket, k } = await ikisiAc();
  const s = etiket.sayfa;
  try {
    await s.evaluate(() => { window.__baski = 0; window.print = () => { window.__baski++; }; });
    await hizliDuzelt(k, '8690000000011', '12');

    // Q's count changed, P ticked and printed 300 ms later, its labels composed with the
    // price this page holds, the save's turn coming during the print's wait.
    await adetYaz(s, 'Q', 3);
    await s.check('#govde tr[data-id="P"] .tik-sec');
    await s.clock.runFor(300);
    await s.click('[data-git="yazdir"]');
    await s.click('#yazdirBtn');
    assert.match(await s.textContent('#baski'), /10,00/);
    assert.doesNotMatch(await s.textContent('#baski'), /12,00/);
    await s.clock.runFor(55);
    await kayitli(pr, (l) => bul(l, 'Q').adet === 3, 'took the count');
    await sonunda(s, () => ZERAF.durum.urunler.find((u) => u.id === 'P').fiyat === 12, 'the kiosk\'s price on the page');
    await s.clock.runFor(100);
    assert.equal(await s.evaluate(() => window.__baski), 1);

    const p = await s.evaluate(() => ({ basildi: ZERAF.durum.urunler.find((u) => u.id === 'P').basildi, degisti: ZERAF.etiket.degisti(ZERAF.durum.urunler.find((u) => u.id === 'P')) }));
    assert.deepEqual(p, { basildi: 200, degisti: true });
    assert.deepEqual(await bildirimler(s), ['1 etiket yazdırmaya gönderildi.',
      '1 ürünün fiyatı yazdırılırken başka bir programda değişti; bu ürünler basılmamış sayılır. ' +
      'Yeni etiketlerini “Fiyatı değişenler” ile basın.']);
    // Nothing of it reaches the store as printed.
    await s.clock.runFor(400);
    await bekle(300);
    assert.deepEqual([bul(pr.belge('urunler'), 'P').fiyat, bul(pr.belge('urunler'), 'P').basildi], [12, 200]);
  } finally {
    await etiket.kapat();
    await k.kapat();
  }
});

test('one barcode stays one product whichever programs add it: a kiosk and a label import, two label editors', async () => {
  const { pr, etiket, k } = await ikisiAc(false);
  const s = etiket.sayfa;
  const ikinci = await etiketAc(tarayici, pr);
  try {
    // The kiosk imports a new barcode; the label page, open since before, imports it too.
    assert.deepEqual(await kioskAktar(k, 'Barkod;Ürün adı;Fiyat\n8690000000042;Ayran;15'),
      { ok: true, metin: '1 ürün eklendi, 0 fiyat güncellendi.' });
    const kioskun = pr.belge('urunler').find((u) => u.barkod === '8690000000042');
    await s.click('#iceAktarBtn');
    await s.fill('#aMetin', 'Barkod;Ürün adı;Fiyat\n8690000000042;Ayran 200 ml;16');
    await s.click('#aAktar');
    let l = await kayitli(pr, (l) => l.some((u) => u.fiyat === 16), 'took the label page\'s import');
    let x = l.filter((u) => u.barkod === '8690000000042');
    assert.deepEqual(x.map((u) => [u.id, u.ad, u.fiyat]), [[kioskun.id, 'Ayran 200 ml', 16]]);
    assert.equal(l.length, 4);
    await sonunda(s, () => document.querySelectorAll('#govde tr[data-id]').length === 4, 'one row for the barcode');
    assert.ok((await bildirimler(s)).includes(
      'Fiyat başka bir programda da değiştirilmişti; bu sayfadaki kaydedildi: «Ayran 200 ml» ₺16,00 (başka programda ₺15,00).'));

    // Two label programs add one new barcode in their editors.
    const ekle = async (sayfa, ad, fiyat) => {
      await sayfa.click('#yeniBtn');
      await sayfa.fill('#dBarkod', '8690000000059');
      await sayfa.fill('#dAd', ad);
      await sayfa.fill('#dFiyat', fiyat);
      await sayfa.click('#dKaydet');
    };
    await ekle(s, 'Kefir', '20');
    l = await kayitli(pr, (l) => l.some((u) => u.barkod === '8690000000059'), 'took the first editor\'s product', s);
    const ilk = l.find((u) => u.barkod === '8690000000059');
    await ekle(ikinci.sayfa, 'Kefir 1 L', '21');
    l = await kayitli(pr, (l) => l.some((u) => u.fiyat === 21), 'took the second editor\'s product', ikinci.sayfa);
    x = l.filter((u) => u.barkod === '8690000000059');
    assert.deepEqual(x.map((u) => [u.id, u.ad, u.fiyat]), [[ilk.id, 'Kefir 1 L', 21]]);
    assert.equal(l.length, 5);
    assert.equal(await ikinci.sayfa.evaluate(() => ZERAF.durum.urunler.filter((u) => u.barkod === '8690000000059').length), 1);
  } finally {
    await ikinci.kapat();
    await etiket.kapat();
    await k.kapat();
  }
});

test('a price changed on both sides: the label page keeps its own and names the product and both prices', async () => {
  const { pr, etiket, k } = await ikisiAc();
  const s = etiket.sayfa;
  try {
    await hizliDuzelt(k, '8690000000011', '12');
    // +10 % on P here, over the 10 this page still holds.
    await s.check('#govde tr[data-id="P"] .tik-sec');
    await s.click('#topluBtn');
    await s.selectOption('#tTur', 'yuzde');
    await s.fill('#tDeger', '10');
    await s.click('#tUygula');
    await s.clock.runFor(350);
    const l = await kayitli(pr, (l) => bul(l, 'P').fiyat !== 12, 'took the bulk change');
    assert.equal(bul(l, 'P').fiyat, 11);
    await sonunda(s, () => document.querySelectorAll('#bildirim .bld.h').length > 0, 'the notice');
    assert.deepEqual((await bildirimler(s)).at(-1),
      'Fiyat başka bir programda da değiştirilmişti; bu sayfadaki kaydedildi: «Un» ₺11,00 (başka programda ₺12,00).');
  } finally {
    await etiket.kapat();
    await k.kapat();
  }
});

// Another program stores the list before each of the page's writes (a hook in the
// page writes it through the host first): the window asked to close stays, says why,
// asks when closed again, and closes by itself once the change is stored.
test('the window never closes over a change it could not store: it stays, asks, and closes once the change is stored', async () => {
  const pr = ortakProfil(LISTE);
  const etiket = await etiketAc(tarayici, pr);
  const s = etiket.sayfa;
  try {
    await s.evaluate(() => {
      window.__asil = window.znVeriYazSurumlu;
      window.__mesgul = true;
      window.znVeriYazSurumlu = async (ad, metin, taban) => {
        if (window.__mesgul) {
          const l = JSON.parse(await window.znVeri(ad));
          l[2].adet = (l[2].adet || 0) + 1;
          await window.znVeriYaz(ad, JSON.stringify(l));
        }
        return window.__asil(ad, metin, taban);
      };
    });
    await adetYaz(s, 'Q', 3);
    const gosterildi = () => etiket.p.olaylar.filter((o) => o.olay === 'pencereGoster' && o.komut === 5).length;
    const once = gosterildi();
    etiket.p.gonder({ komut: 'kapat' });
    const bitti = etiket.p.bitis.then(() => true);
    const not = sonunda(s, () => [...document.querySelectorAll('#bildirim .bld')].some((b) => b.textContent ===
      'Değişiklikler kaydedilemedi; yeniden deneniyor. Kaydedilince pencere kapanacak.'), 'the notice that the window stays');
    assert.equal(await Promise.race([bitti, not.then(() => false)]), false, 'the window stayed');
    assert.equal(await Promise.race([bitti, bekle(500).then(() => false)]), false, 'the window stayed');
    assert.ok(gosterildi() > once, 'the window is back on the screen');
    assert.equal(bul(pr.belge('urunler'), 'Q').adet, 1);

    // Closed again while the change is still not stored: it asks; "no" keeps the window.
    const soru = new Promise((coz) => s.once('dialog', async (d) => { coz(d.message()); await d.dismiss(); }));
    etiket.p.gonder({ komut: 'kapat' });
    assert.equal(await soru, 'Son değişiklikler henüz kaydedilmedi. Pencere şimdi kapanırsa kaybolurlar. Yine de kapatılsın mı?');
    assert.equal(await Promise.race([bitti, bekle(500).then(() => false)]), false, 'the window stayed');

    // The list goes quiet: the page's retry stores the change and the window goes.
    await s.evaluate(() => { window.__mesgul = false; });
    const { kod } = await etiket.p.bitis;
    assert.equal(kod, 0);
    assert.equal(bul(pr.belge('urunler'), 'Q').adet, 3);
  } finally {
    await etiket.kapat().catch(() => {});
  }
});

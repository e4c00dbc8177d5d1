// Unattended means closed, and the PIN cannot be guessed: the pad and the management
// screen closing themselves, wrong PINs bringing a growing wait that survives a restart,
// a scanner's keys never taken for a PIN, the PIN reset that keeps the other settings.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc } from '../tarayici.mjs';
import { kioskAc, urun, kalanlariKapat, BASLANGIC } from './kiosk.mjs';

let tarayici;
before(async () => { tarayici = await tarayiciAc(); });
after(async () => { await kalanlariKapat(); await tarayici?.close(); });

const URUNLER = [urun('8690000000011', 'Süt', 5), urun('8093000000019', 'Kodu PIN ile başlayan', 7)];
const dolu = (k) => k.sayfa.evaluate(() => document.querySelectorAll('#pinNokta .dolu').length);
const ipucu = (k) => k.sayfa.textContent('#pinIpucu');
const bildirimler = (k) => k.sayfa.evaluate(() => [...document.querySelectorAll('#bildirim .bld')].map((b) => b.textContent));
// A wrong PIN typed, and the pad back to no digits.
async function yanlis(k, pin = '1111') {
  await k.pinYaz(pin);
  await k.sonunda(() => document.querySelectorAll('#pinNokta .dolu').length === 0, undefined, { adim: 20 });
}

test('the PIN pad closes itself 30 s after its last key; the management screen 2 minutes after its last input', async () => {
  const k = await kioskAc(tarayici, { belgeler: { urunler: URUNLER } });
  await k.pinYaz('80');
  await k.ileri(29000);
  assert.equal((await k.ekran()).pin, true);
  await k.pinYaz('9'); // a key starts the 30 s again
  await k.ileri(29900);
  assert.equal((await k.ekran()).pin, true);
  await k.ileri(200);
  assert.equal((await k.ekran()).pin, false, 'closed 30 s after the last key');
  // Scans are nobody at the pad: they keep it open no longer.
  await k.sayfa.keyboard.press('F10');
  await k.ileri(5000);
  await k.okut('8690000000011', { aralik: 5 });
  await k.ileri(20000);
  await k.okut('8690000000011', { aralik: 5 });
  await k.ileri(5100);
  assert.equal((await k.ekran()).pin, false, 'closed 30 s after F10, scans or not');
  // the customer screen has the keyboard again
  await k.okut('8690000000011');
  assert.equal((await k.ekran()).ad, 'Süt');

  await k.yonetimeGir();
  await k.sayfa.evaluate(() => document.querySelectorAll('.bld').forEach((b) => b.remove()));
  await k.sayfa.click('[data-sekme="ayar"]');
  await k.ileri(100000);
  await k.sayfa.fill('#fAd', 'Köşe Bakkal'); // input starts the 2 minutes again
  await k.sayfa.fill('#fSure', '12'); // kept as the field is left
  await k.sayfa.click('[data-sekme="urun"]');
  await k.sayfa.fill('#hAra', '8690000000011');
  await k.sayfa.fill('#hFiyat', '6,50'); // a quick fix typed, never saved
  await k.ileri(119000);
  assert.equal((await k.ekran()).yon, true);
  await k.ileri(1500);
  const e = await k.ekran();
  assert.deepEqual([e.yon, e.panel], [false, ['bekle']], 'back to the customer screen, waiting');
  assert.equal(await k.sayfa.textContent('#mAd'), 'Köşe Bakkal');
  const ayar = await k.yazildi('fiyat-ayar', (d) => d.ad === 'Köşe Bakkal' && d.sure === 12);
  assert.equal(ayar.sure, 12);
  assert.equal(k.profil.belge('urunler').find((u) => u.barkod === '8690000000011').fiyat, 5, 'the quick fix is not saved');
  assert.deepEqual(await bildirimler(k), [], 'nothing said to the customers');
  // The next opening says what was left, and it is still typed.
  await k.yonetimeGir();
  assert.ok((await bildirimler(k)).includes('Yönetim ekranı 2 dakika kullanılmadığı için kendiliğinden kapanmıştı; kaydedilmeyen: hızlı fiyat düzeltmesi.'),
    JSON.stringify(await bildirimler(k)));
  assert.equal(await k.sayfa.inputValue('#hFiyat'), '6,50');
  await k.kapat();
});

test('five wrong PINs, then each try waits longer: a countdown, nothing taken meanwhile; the right PIN after it opens and resets', async () => {
  const k = await kioskAc(tarayici, { belgeler: { urunler: URUNLER } });
  for (let i = 0; i < 4; i++) await yanlis(k);
  assert.equal(await ipucu(k), 'PIN kodunu girin', 'four wrong PINs: no wait yet');
  await yanlis(k);
  assert.equal(await ipucu(k), 'Çok fazla hatalı deneme. Yeniden denemek için bekleyin: 0:30');
  let ayar = await k.yazildi('fiyat-ayar', (d) => d.pinKilit?.hata === 5);
  assert.ok(Math.abs(ayar.pinKilit.bitis - (BASLANGIC + 30000)) < 10000, 'kept beside the PIN: when the wait ends');
  await k.ileri(10000);
  assert.equal(await ipucu(k), 'Çok fazla hatalı deneme. Yeniden denemek için bekleyin: 0:20');
  // the right PIN during the wait is not even tried
  await k.pinYaz('8093');
  await k.ileri(1000);
  assert.deepEqual([await dolu(k), (await k.ekran()).yon], [0, false]);
  await k.ileri(20000);
  assert.equal(await ipucu(k), 'PIN kodunu girin');
  // the sixth wrong PIN waits twice as long
  await yanlis(k);
  assert.equal(await ipucu(k), 'Çok fazla hatalı deneme. Yeniden denemek için bekleyin: 1:00');
  await k.ileri(60000);
  await k.yonetimeGir();
  ayar = await k.yazildi('fiyat-ayar', (d) => !('pinKilit' in d));
  // reset: five more wrong PINs again before a wait
  await k.sayfa.click('#yDon');
  for (let i = 0; i < 4; i++) await yanlis(k);
  assert.equal(await ipucu(k), 'PIN kodunu girin');
  await k.kapat();
});

test('the wait survives a restart, and a clock set back cannot make it longer than its step', async () => {
  const k = await kioskAc(tarayici, { belgeler: { urunler: URUNLER } });
  for (let i = 0; i < 5; i++) await yanlis(k);
  await k.ileri(30000);
  await yanlis(k);
  await k.yazildi('fiyat-ayar', (d) => d.pinKilit?.hata === 6);
  await k.kapat();
  // Opened again with 40 s of the minute left (each opening starts at the same time on
  // the page's clock, so the stored end is set for it).
  const kayit = k.profil.belge('fiyat-ayar');
  k.profil.yaz('fiyat-ayar', { ...kayit, pinKilit: { ...kayit.pinKilit, bitis: BASLANGIC + 40000 } });
  const k2 = await kioskAc(tarayici, { profil: k.profil });
  await k2.sayfa.keyboard.press('F10');
  assert.match(await ipucu(k2), /^Çok fazla hatalı deneme\. Yeniden denemek için bekleyin: 0:(39|40)$/);
  await k2.kapat();
  // An end far in the future (the computer's clock was set back) waits only its step's minute.
  k.profil.yaz('fiyat-ayar', { ...kayit, pinKilit: { hata: 6, bitis: BASLANGIC + 30 * 86400000 } });
  const k3 = await kioskAc(tarayici, { profil: k.profil });
  await k3.sayfa.keyboard.press('F10');
  assert.equal(await ipucu(k3), 'Çok fazla hatalı deneme. Yeniden denemek için bekleyin: 1:00');
  await k3.ileri(60000);
  await k3.yonetimeGir();
  await k3.kapat();
});

test('a scanner\'s keys in the PIN pad are no PIN: a code that begins with the PIN does not open the management screen', async () => {
  const k = await kioskAc(tarayici, { belgeler: { urunler: URUNLER } });
  await k.sayfa.keyboard.press('F10');
  // scanner speed, with Enter and without
  await k.okut('8093000000019', { aralik: 5 });
  await k.ileri(1000);
  await k.okut('8093000000019', { aralik: 20, enter: false });
  await k.ileri(1000);
  // the PIN alone, keys as close as a scanner's
  await k.okut('8093', { aralik: 5, enter: false });
  await k.ileri(1000);
  let e = await k.ekran();
  assert.deepEqual([e.pin, e.yon, await dolu(k)], [true, false, 0]);
  // a person's pace, but a fifth key right after the fourth: a longer code, not a PIN
  await k.pinYaz('80930');
  await k.ileri(1000);
  e = await k.ekran();
  assert.deepEqual([e.pin, e.yon], [true, false]);
  assert.equal(k.profil.belge('fiyat-ayar')?.pinKilit, undefined, 'no try was counted');
  // the PIN at a person's pace, confirmed with Enter at once
  await k.pinYaz('8093');
  await k.ileri(100);
  await k.sayfa.keyboard.press('Enter');
  await k.sonunda(() => ZEGOR.durum.yonetim, undefined, { adim: 10, en: 20 });
  await k.kapat();
});

test('a reset document resets the PIN alone: the default opens, every other setting stays, and it is done once', async () => {
  const k0 = await kioskAc(tarayici);
  const kayit = await k0.sayfa.evaluate(() => ZEGOR.ozet.pinKaydi('4321'));
  await k0.kapat();
  const k = await kioskAc(tarayici, {
    belgeler: { 'fiyat-ayar': { ad: 'Dükkan', sure: 12, kayan: 'Duyuru', pin: { ...kayit, ozet: 'bozuk' }, pinKilit: { hata: 9, bitis: BASLANGIC + 480000 } },
      'pin-sifirla': 1 },
  });
  const ayar = await k.yazildi('fiyat-ayar', (d) => typeof d.pin === 'object' && d.pin.ozet !== 'bozuk');
  assert.deepEqual([ayar.ad, ayar.sure, ayar.kayan, ayar.pinKilit], ['Dükkan', 12, 'Duyuru', undefined]);
  await k.yazildi('pin-sifirla', (d) => d === 0);
  await k.yonetimeGir('8093');
  assert.ok((await bildirimler(k)).includes('Güvenlik için Ayarlar sekmesinden PIN kodunu değiştirin.'));
  await k.kapat();
});

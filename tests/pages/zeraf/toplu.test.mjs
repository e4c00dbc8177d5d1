// The bulk price change: operations, rounding, the preview and applying it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc } from '../tarayici.mjs';
import { zerafAc, belgeBekle, urun } from './zeraf.mjs';

let tarayici;
before(async () => { tarayici = await tarayiciAc(); });
after(async () => { await tarayici?.close(); });

const SIMDI = 1.7e12;

test('rounding: whole kuruş first, then each mode', async () => {
  const w = await zerafAc(tarayici);
  const yuvarla = (yuv, l) => w.sayfa.evaluate(([yuv, l]) => { ZERAF.durum.ayarYaz({ yuv }); return l.map((v) => ZERAF.aktar.yuvarla(v)); }, [yuv, l]);
  const durumlar = [
    ['', [10.26, 1.005, 12.345, 7], [10.26, 1.01, 12.35, 7]],
    ['0.5', [10.26, 10.24, 10.75, 10.74], [10.5, 10, 11, 10.5]],
    ['1', [10.26, 10.5, 10.49, 10.495], [10, 11, 10, 11]],
    ['0.9', [10.26, 12.95, 12.1, 13], [10.9, 12.9, 12.9, 13.9]],
    ['0.99', [10.26, 98.89, 12.999], [10.99, 98.99, 13.99]],
  ];
  for (const [yuv, girdi, beklenen] of durumlar) assert.deepEqual(await yuvarla(yuv, girdi), beklenen, `yuv "${yuv}"`);
  await w.kapat();
});

test('operations by the value, and the preview of the first four', async () => {
  const urunler = [
    urun({ id: 'a', ad: 'Zeytin', fiyat: 89.9 }),
    urun({ id: 'b', ad: 'Peynir', fiyat: 100, eski: 0 }),
    urun({ id: 'c', ad: 'Bal', fiyat: 80, eski: 100 }),
    urun({ id: 'd', ad: 'Simit', fiyat: 3 }),
    urun({ id: 'e', ad: 'Çay', fiyat: 50 }),
    urun({ id: 'f', ad: 'Seçilmedi', fiyat: 1 }),
  ];
  const w = await zerafAc(tarayici, { belgeler: { urunler, 'etiket-ayar': { yuv: '0.99' } } });
  const { sayfa } = w;
  await sayfa.evaluate(() => { for (const id of ['e', 'd', 'c', 'b', 'a']) ZERAF.durum.sec(id, true); ZERAF.liste.sayac(); });
  await sayfa.click('#topluBtn');
  const d = await sayfa.evaluate(() => ({
    sayi: document.querySelector('#topluIc .dlg-metin').textContent,
    turler: [...document.querySelectorAll('#tTur option')].map((o) => [o.value, o.textContent]),
    deger: document.getElementById('tDeger').value,
    alt: [...document.querySelectorAll('#topluDlg .dlg-alt button')].map((b) => b.textContent),
    on: [...document.querySelectorAll('#tOn > div')].map((e) => e.innerHTML),
  }));
  assert.equal(d.sayi, '5 seçili ürünün fiyatı değişecek.');
  assert.deepEqual(d.turler, [['yuzde', 'Yüzde artır (%)'], ['yuzdeAz', 'Yüzde indir (%)'], ['tutar', 'Tutar ekle (₺)'],
    ['indirim', 'İndirime al (eski fiyat korunur, %)'], ['indirimBitir', 'İndirimi bitir (eski fiyata dön)']]);
  assert.equal(d.deger, '10');
  assert.deepEqual(d.alt, ['Vazgeç', 'Uygula']);
  // List order, not the order of ticking; under "0.99".
  assert.deepEqual(d.on, ['Zeytin: ₺89,90 → <b>₺98,99</b>', 'Peynir: ₺100,00 → <b>₺110,99</b>',
    'Bal: ₺80,00 → <b>₺88,99</b> (eski ₺100,00)', 'Simit: ₺3,00 → <b>₺3,99</b>', '…']);

  const hesap = (tur, deger, id, yuv = '') => sayfa.evaluate(([tur, deger, id, yuv]) => {
    ZERAF.durum.ayarYaz({ yuv });
    document.getElementById('tTur').value = tur;
    document.getElementById('tDeger').value = deger;
    return ZERAF.aktar.topluHesap(ZERAF.durum.urunler.find((u) => u.id === id));
  }, [tur, deger, id, yuv]);
  const durumlar = [
    ['yuzde', '10', 'a', '', { fiyat: 98.89, eski: 0 }],
    ['yuzde', '10', 'a', '0.99', { fiyat: 98.99, eski: 0 }],
    ['yuzdeAz', '25', 'b', '', { fiyat: 75, eski: 0 }],
    ['yuzdeAz', '10', 'c', '', { fiyat: 72, eski: 100 }],
    ['tutar', '2,5', 'd', '', { fiyat: 5.5, eski: 0 }],
    ['tutar', '-5', 'd', '', { fiyat: -2, eski: 0 }],
    ['indirim', '20', 'b', '', { fiyat: 80, eski: 100 }],
    ['indirim', '20', 'c', '', { fiyat: 80, eski: 100 }], // already discounted: from the old price
    ['indirimBitir', '', 'c', '', { fiyat: 100, eski: 0 }],
    ['indirimBitir', '', 'b', '', { fiyat: 100, eski: 0 }],
  ];
  for (const [tur, deger, id, yuv, beklenen] of durumlar) assert.deepEqual(await hesap(tur, deger, id, yuv), beklenen, `${tur} ${deger} ${id}`);

  // The value field is off for ending a discount; the preview follows every input.
  await sayfa.selectOption('#tTur', 'indirimBitir');
  assert.equal(await sayfa.isDisabled('#tDeger'), true);
  assert.equal(await sayfa.$eval('#tOn > div:nth-child(3)', (e) => e.innerHTML), 'Bal: ₺80,00 → <b>₺100,00</b>');
  await w.kapat();
});

test('applying: one time stamp, unchanged and non-positive prices left alone and uncounted; value kept', async () => {
  const urunler = [urun({ id: 'p', ad: 'Peynir', fiyat: 100, eski: 0, fiyatTarih: 1 }), urun({ id: 's', ad: 'Simit', fiyat: 3, fiyatTarih: 1 })];
  const w = await zerafAc(tarayici, { belgeler: { urunler }, saat: { time: SIMDI - 60000 } });
  const { sayfa } = w;
  await sayfa.clock.pauseAt(SIMDI);
  await sayfa.evaluate(() => { ZERAF.durum.sec('p', true); ZERAF.durum.sec('s', true); ZERAF.liste.sayac(); });
  const uygula = async (tur, deger) => {
    await sayfa.click('#topluBtn');
    await sayfa.selectOption('#tTur', tur);
    if (deger !== undefined) await sayfa.fill('#tDeger', deger);
    await sayfa.click('#tUygula');
    await sayfa.clock.runFor(1000);
    return sayfa.evaluate(() => ({
      U: ZERAF.durum.urunler.map((u) => [u.fiyat, u.eski, u.fiyatTarih]),
      bildirim: document.querySelector('.bld:last-child').textContent,
      acik: document.getElementById('topluDlg').classList.contains('ac'),
      secili: ZERAF.durum.seciliSayisi,
    }));
  };
  const metin = (n) => n + ' ürünün fiyatı güncellendi. Etiketleri “Fiyatı değişenler” ile basabilirsiniz.';
  assert.deepEqual(await uygula('indirim', '20'), { U: [[80, 100, SIMDI], [2.4, 3, SIMDI]], bildirim: metin(2), acik: false, secili: 2 });
  // Again: nothing changes, nothing is counted.
  assert.deepEqual((await uygula('indirim')).U, [[80, 100, SIMDI], [2.4, 3, SIMDI]]);
  assert.equal(await sayfa.textContent('.bld:last-child'), metin(0));
  assert.equal(await sayfa.inputValue('#tDeger'), '20', 'the value is kept across openings');
  assert.deepEqual((await uygula('indirimBitir')).U, [[100, 0, SIMDI + 2000], [3, 0, SIMDI + 2000]]);
  // Down by 100 % or by more than the price: nothing changes.
  assert.deepEqual((await uygula('yuzdeAz', '100')).U, [[100, 0, SIMDI + 2000], [3, 0, SIMDI + 2000]]);
  assert.deepEqual((await uygula('tutar', '-5')).U, [[95, 0, SIMDI + 4000], [3, 0, SIMDI + 2000]]);
  assert.equal(await sayfa.textContent('.bld:last-child'), metin(1));
  const l = await belgeBekle(w, 'urunler', (b) => b[0].fiyat === 95);
  assert.deepEqual(l.map((u) => [u.fiyat, u.eski]), [[95, 0], [3, 0]]);
  await w.kapat();
});

// The product editor: fields, the barcode and unit-price hint, saving rules, the
// price time, deleting.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc } from '../tarayici.mjs';
import { zerafAc, belgeBekle, urun } from './zeraf.mjs';

let tarayici;
before(async () => { tarayici = await tarayiciAc(); });
after(async () => { await tarayici?.close(); });

const SIMDI = 1.7e12;

// A page on a clock that moves only when the test says.
async function ac(urunler, ayar) {
  const belgeler = { urunler };
  if (ayar) belgeler['etiket-ayar'] = ayar;
  const w = await zerafAc(tarayici, { belgeler, saat: { time: SIMDI - 60000 } });
  await w.sayfa.clock.pauseAt(SIMDI);
  return w;
}

const alanlar = (sayfa) => sayfa.evaluate(() => Object.fromEntries(
  ['dBarkod', 'dKategori', 'dAd', 'dFiyat', 'dEski', 'dMiktar', 'dBirim', 'dMensei', 'dRaf'].map((id) => [id, document.getElementById(id).value])));
const ipucu = (sayfa) => sayfa.textContent('#dIpucu');
const bildirimler = (sayfa) => sayfa.$$eval('.bld', (l) => l.map((b) => [b.textContent, b.className]));
const acik = (sayfa) => sayfa.evaluate(() => document.getElementById('duzenDlg').classList.contains('ac'));

test('a new product: blank fields with the default origin, the hint, saved at the front and selected', async () => {
  const w = await ac([urun({ id: 'x', ad: 'Eski ürün' })], { mensei: 'Türkiye' });
  const { sayfa } = w;
  await sayfa.click('#yeniBtn');
  assert.equal(await sayfa.textContent('#duzenBaslik'), 'Yeni ürün');
  assert.deepEqual(await alanlar(sayfa), { dBarkod: '', dKategori: '', dAd: '', dFiyat: '', dEski: '', dMiktar: '', dBirim: 'adet',
    dMensei: 'Türkiye', dRaf: '' });
  assert.equal(await sayfa.isHidden('#dSil'), true);
  // The focus comes 30 ms after opening, to the barcode.
  await sayfa.clock.runFor(29);
  assert.notEqual(await sayfa.evaluate(() => document.activeElement.id), 'dBarkod');
  await sayfa.clock.runFor(1);
  assert.equal(await sayfa.evaluate(() => document.activeElement.id), 'dBarkod');

  await sayfa.keyboard.type('869000000000');
  assert.equal(await ipucu(sayfa), 'EAN13 barkod geçerli (kontrol hanesiyle: 8690000000005)');
  await sayfa.fill('#dAd', 'Ayran 1 L');
  await sayfa.fill('#dFiyat', '12,50');
  await sayfa.fill('#dMiktar', '1');
  await sayfa.selectOption('#dBirim', 'lt');
  assert.equal(await ipucu(sayfa), 'EAN13 barkod geçerli (kontrol hanesiyle: 8690000000005) · Birim fiyat: ₺12,50 / lt');
  await sayfa.fill('#dKategori', ' İçecek ');
  const an = await sayfa.evaluate(() => Date.now());
  await sayfa.press('#dAd', 'Enter');

  assert.equal(await acik(sayfa), false);
  const r = await sayfa.evaluate(() => ({ ilk: ZERAF.durum.urunler[0], secili: ZERAF.durum.secililer(), satir: document.querySelector('#govde tr[data-id]').dataset.id,
    tik: document.querySelector('#govde tr[data-id] .tik-sec').checked, kart: document.getElementById('kartSecili').textContent }));
  assert.deepEqual(r.ilk, { id: r.ilk.id, adet: 1, eklendi: an, fiyatTarih: an, barkod: '8690000000005', ad: 'Ayran 1 L', fiyat: 12.5,
    eski: 0, miktar: 1, birim: 'lt', mensei: 'Türkiye', raf: '', kategori: 'İçecek' });
  assert.deepEqual(r.secili, [r.ilk.id]);
  assert.deepEqual([r.satir, r.tik, r.kart], [r.ilk.id, true, '1']);
  assert.deepEqual(await bildirimler(sayfa), [['Ürün eklendi ve yazdırma için seçildi.', 'bld ok']]);
  await sayfa.clock.runFor(350);
  const l = await belgeBekle(w, 'urunler', (b) => b.length === 2);
  assert.deepEqual(l.map((u) => u.ad), ['Ayran 1 L', 'Eski ürün']);
  await w.kapat();
});

test('barcodes: check digit added, a wrong one kept as Code 128, spaces removed, duplicates refused', async () => {
  const w = await ac([
    urun({ id: 'a', barkod: '8690504000013', ad: 'Zeytin' }),
    urun({ id: 'b', barkod: 'RAF-7', ad: 'Kürdan' }),
  ]);
  const { sayfa } = w;
  const kaydet = async (id, barkod) => {
    await sayfa.evaluate((id) => ZERAF.duzen.ac(id), id);
    await sayfa.fill('#dBarkod', barkod);
    const hint = await ipucu(sayfa);
    await sayfa.click('#dKaydet');
    return { hint, barkod: await sayfa.evaluate((id) => ZERAF.durum.urunler.find((u) => u.id === id).barkod, id), acik: await acik(sayfa) };
  };
  // Hints as typed, and what is stored.
  const durumlar = [
    ['8690504000012', 'Code128 barkod', '8690504000012'], // 13 digits, wrong check digit
    [' 869 0504 000013 ', 'EAN13 barkod geçerli', '8690504000013'],
    ['9638507', 'EAN8 barkod geçerli (kontrol hanesiyle: 96385074)', '96385074'],
    ['ÇAY-1', 'Barkod okunamadı', 'ÇAY-1'],
    ['', '', ''],
  ];
  for (const [yazilan, hint, saklanan] of durumlar) {
    assert.deepEqual(await kaydet('a', yazilan), { hint, barkod: saklanan, acik: false }, yazilan);
  }
  // Its own barcode is allowed; another product's is refused, naming it, and nothing changes.
  assert.deepEqual(await kaydet('a', '8690504000013'), { hint: 'EAN13 barkod geçerli', barkod: '8690504000013', acik: false });
  assert.deepEqual(await kaydet('b', '869050400001'), { hint: 'EAN13 barkod geçerli (kontrol hanesiyle: 8690504000013)', barkod: 'RAF-7', acik: true });
  assert.deepEqual((await bildirimler(sayfa)).at(-1), ['Bu barkod zaten kayıtlı: Zeytin', 'bld h']);
  assert.equal(await sayfa.inputValue('#dBarkod'), '869050400001', 'what was typed stays');
  await w.kapat();
});

test('name and price are required; price time only for price and old price', async () => {
  const w = await ac([urun({ id: 'a', ad: 'Peynir', fiyat: 89.9, eski: 99.9, miktar: 500, birim: 'g', kategori: 'Şarküteri', fiyatTarih: 100, basildi: 200 })]);
  const { sayfa } = w;
  await sayfa.evaluate(() => ZERAF.duzen.ac('a'));
  assert.equal(await sayfa.textContent('#duzenBaslik'), 'Ürünü düzenle');
  assert.deepEqual(await alanlar(sayfa), { dBarkod: '', dKategori: 'Şarküteri', dAd: 'Peynir', dFiyat: '89,90', dEski: '99,90', dMiktar: '500',
    dBirim: 'g', dMensei: '', dRaf: '' });
  assert.equal(await ipucu(sayfa), 'Birim fiyat: ₺179,80 / kg');
  assert.equal(await sayfa.isVisible('#dSil'), true);
  await sayfa.clock.runFor(30);
  assert.equal(await sayfa.evaluate(() => document.activeElement.id), 'dFiyat');

  for (const [ad, fiyat] of [['Peynir', '0'], ['Peynir', ''], ['Peynir', 'abc'], ['Peynir', '-5'], ['  ', '10']]) {
    await sayfa.fill('#dAd', ad);
    await sayfa.fill('#dFiyat', fiyat);
    await sayfa.press('#dFiyat', 'Enter');
    assert.equal(await acik(sayfa), true, `${ad}/${fiyat}`);
    assert.deepEqual((await bildirimler(sayfa)).at(-1), ['Ürün adı ve fiyat zorunlu.', 'bld h']);
  }
  assert.equal(await sayfa.evaluate(() => ZERAF.durum.urunler[0].fiyat), 89.9, 'nothing changed');

  // The price time after a save, and the time of the save.
  let an;
  const kaydetVeTarih = async (doldur) => {
    await sayfa.evaluate(() => ZERAF.duzen.ac('a'));
    await doldur();
    an = await sayfa.evaluate(() => Date.now());
    await sayfa.click('#dKaydet');
    await sayfa.clock.runFor(1000);
    return sayfa.evaluate(() => ZERAF.durum.urunler[0].fiyatTarih);
  };
  // Name, category, origin, shelf, amount and unit leave the product printed.
  assert.equal(await kaydetVeTarih(async () => {
    await sayfa.fill('#dAd', 'Tam Yağlı Peynir');
    await sayfa.fill('#dKategori', 'Kahvaltılık');
    await sayfa.fill('#dMensei', 'Edirne');
    await sayfa.fill('#dRaf', 'B-3');
    await sayfa.fill('#dMiktar', '1');
    await sayfa.selectOption('#dBirim', 'kg');
  }), 100);
  assert.equal(await sayfa.evaluate(() => ZERAF.etiket.degisti(ZERAF.durum.urunler[0])), false);
  assert.deepEqual((await bildirimler(sayfa)).at(-1), ['Ürün güncellendi.', 'bld ok']);
  // The same price written another way is no change either.
  assert.equal(await kaydetVeTarih(() => sayfa.fill('#dFiyat', '89.9')), 100);
  // The old price alone sets the price time.
  assert.equal(await kaydetVeTarih(() => sayfa.fill('#dEski', '')), an);
  const u = await sayfa.evaluate(() => ZERAF.durum.urunler[0]);
  assert.deepEqual([u.ad, u.eski, u.miktar, u.birim, u.mensei, u.raf, u.adet, u.basildi], ['Tam Yağlı Peynir', 0, 1, 'kg', 'Edirne', 'B-3', 1, 200]);
  assert.equal(await sayfa.evaluate(() => ZERAF.etiket.degisti(ZERAF.durum.urunler[0])), true);
  await w.kapat();
});

test('deleting asks with the name in typographic quotes; no answer keeps the product', async () => {
  const w = await ac([urun({ id: 'a', ad: 'Zeytin "Gemlik"' }), urun({ id: 'b', ad: 'Simit' })]);
  const { sayfa } = w;
  await sayfa.evaluate(() => ZERAF.durum.sec('a', true));
  const sorular = [];
  let cevap = false;
  sayfa.on('dialog', (d) => { sorular.push(d.message()); cevap ? d.accept() : d.dismiss(); });
  await sayfa.evaluate(() => ZERAF.duzen.ac('a'));
  await sayfa.click('#dSil');
  assert.equal(await acik(sayfa), true);
  assert.equal(await sayfa.evaluate(() => ZERAF.durum.urunler.length), 2);
  cevap = true;
  await sayfa.click('#dSil');
  assert.deepEqual(sorular, ['“Zeytin "Gemlik"” silinsin mi?', '“Zeytin "Gemlik"” silinsin mi?']);
  const r = await sayfa.evaluate(() => ({ U: ZERAF.durum.urunler.map((u) => u.id), secili: ZERAF.durum.seciliSayisi, acik: document.getElementById('duzenDlg').classList.contains('ac'),
    satir: document.querySelectorAll('#govde tr[data-id]').length, bildirim: document.querySelectorAll('.bld').length }));
  assert.deepEqual(r, { U: ['b'], secili: 0, acik: false, satir: 1, bildirim: 0 });
  await sayfa.clock.runFor(350);
  await belgeBekle(w, 'urunler', (b) => b.length === 1);
  await w.kapat();
});

test('fields stand in pairs; the name alone', async () => {
  const w = await ac([]);
  await w.sayfa.evaluate(() => ZERAF.duzen.ac());
  const satirlar = await w.sayfa.evaluate(() => {
    const y = new Map();
    for (const id of ['dBarkod', 'dKategori', 'dAd', 'dFiyat', 'dEski', 'dMiktar', 'dBirim', 'dMensei', 'dRaf']) {
      const t = Math.round(document.getElementById(id).getBoundingClientRect().top);
      y.set(t, [...(y.get(t) || []), id]);
    }
    return [...y.values()];
  });
  assert.deepEqual(satirlar, [['dBarkod', 'dKategori'], ['dAd'], ['dFiyat', 'dEski'], ['dMiktar', 'dBirim'], ['dMensei', 'dRaf']]);
  const etiketler = await w.sayfa.$$eval('#duzenIc label', (l) => l.map((e) => e.firstChild.textContent.trim()));
  assert.deepEqual(etiketler, ['Barkod', 'Kategori', 'Ürün adı *', 'Satış fiyatı (₺) *', 'Eski fiyat (indirim için)', 'Net miktar', 'Birim', 'Menşe', 'Raf kodu']);
  assert.deepEqual(await w.sayfa.$$eval('#dBirim option', (l) => l.map((o) => [o.value, o.textContent])),
    [['adet', 'Adet'], ['g', 'Gram (g)'], ['kg', 'Kilogram (kg)'], ['ml', 'Mililitre (ml)'], ['lt', 'Litre (lt)'], ['m', 'Metre (m)']]);
  assert.deepEqual(await w.sayfa.$$eval('#duzenDlg .dlg-alt button', (l) => l.map((b) => b.textContent)), ['Sil', 'Vazgeç', 'Kaydet']);
  assert.equal(await w.sayfa.getAttribute('#dAd', 'maxlength'), '90');
  assert.deepEqual(await w.sayfa.evaluate(() => ['dBarkod', 'dEski', 'dMiktar'].map((id) => document.getElementById(id).placeholder)),
    ['869…', 'boş bırakılabilir', 'Ör. 500']);
  await w.kapat();
});

// "1.250" is stored as 1,25 (the dot read as the decimal point, as stored files and the
// kiosk read it): the hint says so before the product is saved.
test('a price whose dot is followed by three digits shows how it will be read', async () => {
  const w = await ac([]);
  const { sayfa } = w;
  await sayfa.click('#yeniBtn');
  const durumlar = [
    // [price, old price, notes in the hint]
    ['1.250', '', ['1.250 → ₺1,25 olarak okunur']],
    ['1.250,00', '12.500', ['12.500 → ₺12,50 olarak okunur']],
    ['₺ 2.500', '', ['₺ 2.500 → ₺2,50 olarak okunur']],
    ['1.25', '1.2500', []],
    ['1,250', '12,50', []],
  ];
  for (const [fiyat, eski, notlar] of durumlar) {
    await sayfa.fill('#dFiyat', fiyat);
    await sayfa.fill('#dEski', eski);
    const t = await ipucu(sayfa);
    assert.deepEqual(t.split(' · ').filter((p) => p.includes('olarak okunur')), notlar, fiyat + ' / ' + eski);
  }
  await sayfa.fill('#dAd', 'Un');
  await sayfa.fill('#dFiyat', '1.250');
  await sayfa.fill('#dEski', '');
  await sayfa.click('#dKaydet');
  assert.equal(await sayfa.evaluate(() => ZERAF.durum.urunler[0].fiyat), 1.25);
  await w.kapat();
});

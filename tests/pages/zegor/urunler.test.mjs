// The products tab: import by barcode and the quick price fix, both written at
// once over a freshly read list.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { tarayiciAc } from '../tarayici.mjs';
import { kioskAc, urun, kalanlariKapat } from './kiosk.mjs';

let tarayici;
before(async () => { tarayici = await tarayiciAc(); });
after(async () => { await kalanlariKapat(); await tarayici?.close(); });

async function urunlerSekmesi(k) {
  await k.yonetimeGir();
  await k.sayfa.evaluate(() => document.querySelectorAll('.bld').forEach((b) => b.remove()));
}

const sonBildirim = (k) => k.sayfa.evaluate(() => {
  const b = [...document.querySelectorAll('#bildirim .bld')].at(-1);
  return b ? [b.className, b.textContent] : null;
});

async function yapistir(k, metin) {
  await k.sayfa.fill('#aMetin', metin);
  return k.sayfa.textContent('#aDurum');
}

async function aktar(k) {
  await k.sayfa.click('#aAktar');
  await k.sonunda(() => document.querySelector('#bildirim .bld'));
}

test('a tab-separated paste with a header: "3 satır okundu", Aktar adds three products and writes them at once', async () => {
  const k = await kioskAc(tarayici, { belgeler: { urunler: [urun('8690000000011', 'Süt', 5)] } });
  await urunlerSekmesi(k);
  const r = await k.sayfa.evaluate(() => ({
    baslik: document.querySelector('#sk-urun h3').textContent,
    yer: document.getElementById('aMetin').placeholder,
    kabul: document.getElementById('aDosya').accept,
    ara: document.getElementById('hAra').placeholder,
    fiyat: document.getElementById('hFiyat').placeholder,
  }));
  assert.deepEqual(r, { baslik: 'Ürün listesi · 1 ürün', yer: 'Barkod;Ürün adı;Fiyat;Eski fiyat', kabul: '.csv,.txt',
    ara: 'Barkod okutun ya da ad yazın', fiyat: 'Yeni fiyat' });

  // The label program stores a product while the kiosk screen is open: the import keeps it.
  k.profil.yaz('urunler', [urun('8690000000011', 'Süt', 5), urun('8690000000028', 'Peynir', 40)]);
  assert.equal(await yapistir(k, 'Barkod\tÜrün Adı\tFiyat\n8691111111116\tElma\t12,5\n8692222222225\tArmut\t14\n8693333333334\tKiraz\t90'),
    '3 satır okundu');
  await k.ileri(1234);
  const zaman = await k.sayfa.evaluate(() => Date.now());
  await aktar(k);
  assert.deepEqual(await sonBildirim(k), ['bld ok', '3 ürün eklendi, 0 fiyat güncellendi.']);
  const liste = k.profil.belge('urunler');
  assert.deepEqual(liste.map((u) => [u.barkod, u.ad, u.fiyat]), [
    ['8690000000011', 'Süt', 5], ['8690000000028', 'Peynir', 40],
    ['8691111111116', 'Elma', 12.5], ['8692222222225', 'Armut', 14], ['8693333333334', 'Kiraz', 90],
  ]);
  const yeni = liste[2];
  assert.deepEqual({ ...yeni, id: typeof yeni.id }, { id: 'string', adet: 1, eklendi: zaman, fiyatTarih: zaman, barkod: '8691111111116',
    ad: 'Elma', fiyat: 12.5, eski: 0, birim: 'adet', miktar: 0, mensei: '', raf: '', kategori: '' });
  assert.equal(new Set(liste.map((u) => u.id)).size, 5);
  assert.deepEqual([await k.sayfa.inputValue('#aMetin'), await k.sayfa.textContent('#aDurum'), await k.sayfa.textContent('#uSay')],
    ['', '', '5']);
  await k.kapat();
});

test('import merges by barcode the kiosk\'s way: price, old price, time and name only', async () => {
  const stok = [
    urun('8690000000011', 'Süt', 5, { eski: 7, raf: 'A1', birim: 'lt', miktar: 1, fiyatTarih: 100 }),
    urun('869000000002', 'Peynir', 40, { fiyatTarih: 100 }), // stored without its check digit: 8690000000029
    urun('8690000000035', 'Yoğurt', 20, { eski: 25, fiyatTarih: 100 }),
  ];
  const k = await kioskAc(tarayici, { belgeler: { urunler: stok } });
  await urunlerSekmesi(k);
  const satirlar = [
    'Barkod;Ürün adı;Fiyat;Eski fiyat;Raf;Birim',
    '8690000000011;;5;9;Z9;kg', // same price: nothing, though the old price differs
    '8690000000029;Peynir tam yağlı;42;;Z9;', // full form of a stored short code: updated, old price 0
    '8690000000035;;18;22;;', // new price with an old one
    ';Poşet;0,25;;;', // no barcode: always a new product
    '8694444444443;Çay;50;;;', // new barcode twice: one product with the second price
    '8694444444443;Çay 1 kg;55;;;',
    '8695555555552;Fiyatsız;;;;', // no price: skipped
    '8690000000011;;0;;;', // a zero price changes nothing
  ].join('\n');
  assert.equal(await yapistir(k, satirlar), '8 satır okundu');
  const zaman = await k.sayfa.evaluate(() => Date.now());
  await aktar(k);
  // The second Çay row updates the product the first one made.
  assert.deepEqual(await sonBildirim(k), ['bld ok', '2 ürün eklendi, 3 fiyat güncellendi.']);
  const l = k.profil.belge('urunler');
  assert.deepEqual(l[0], stok[0]);
  assert.deepEqual(l[1], { ...stok[1], ad: 'Peynir tam yağlı', fiyat: 42, eski: 0, fiyatTarih: zaman });
  assert.deepEqual(l[2], { ...stok[2], fiyat: 18, eski: 22, fiyatTarih: zaman });
  assert.deepEqual(l.slice(3).map((u) => [u.barkod, u.ad, u.fiyat]), [['', 'Poşet', 0.25], ['8694444444443', 'Çay 1 kg', 55]]);

  // The same rows again: no update, no new product but the one without a barcode.
  await yapistir(k, satirlar.split('\n').filter((r) => !r.includes('Çay')).join('\n'));
  await k.sayfa.evaluate(() => document.querySelectorAll('.bld').forEach((b) => b.remove()));
  await aktar(k);
  assert.deepEqual(await sonBildirim(k), ['bld ok', '1 ürün eklendi, 0 fiyat güncellendi.']);
  assert.equal(k.profil.belge('urunler').length, 6);
  await k.kapat();
});

test('a CSV file saved in the Turkish code page reads with its ş, ğ and ı', async () => {
  const k = await kioskAc(tarayici);
  await urunlerSekmesi(k);
  const klasor = mkdtempSync(join(tmpdir(), 'zegor-csv-'));
  const dosya = join(klasor, 'liste.csv');
  // "Barkod;Ürün adı;Fiyat" / "8691111111116;Şeker ğ ı;12,5" in Windows-1254.
  writeFileSync(dosya, Buffer.from([...Buffer.from('Barkod;'), 0xdc, ...Buffer.from('r'), 0xfc, ...Buffer.from('n ad'), 0xfd,
    ...Buffer.from(';Fiyat\r\n8691111111116;'), 0xde, ...Buffer.from('eker '), 0xf0, 0x20, 0xfd, ...Buffer.from(';12,5\r\n')]));
  await k.sayfa.setInputFiles('#aDosya', dosya);
  await k.sonunda(() => document.getElementById('aDurum').textContent !== '');
  assert.equal(await k.sayfa.textContent('#aDurum'), '1 satır okundu');
  assert.equal(await k.sayfa.inputValue('#aMetin'), 'Barkod;Ürün adı;Fiyat\n8691111111116;Şeker ğ ı;12,5\n');
  await aktar(k);
  assert.deepEqual(k.profil.belge('urunler').map((u) => u.ad), ['Şeker ğ ı']);
  await k.kapat();
});

test('quick fix: two letters find nothing, three or more the first match by Turkish case; the price is fixed over a fresh read, eski kept', async () => {
  const stok = [
    urun('8690000000011', 'Süt', 5),
    urun('8690000000028', 'KÖY EKMEĞİ', 15, { eski: 15 }),
    urun('8690000000035', 'Ekmek kadayıfı', 30),
    urun('8690000000042', 'Simit', 15, { eski: 10 }),
  ];
  const k = await kioskAc(tarayici, { belgeler: { urunler: stok } });
  await urunlerSekmesi(k);
  const ara = async (t) => { await k.sayfa.fill('#hAra', t); return k.sayfa.textContent('#hDurum'); };
  assert.equal(await ara('ek'), 'Bulunamadı');
  assert.equal(await ara('ekm'), 'KÖY EKMEĞİ · şu an ₺15,00');
  assert.equal(await ara(' ekme '), 'KÖY EKMEĞİ · şu an ₺15,00');
  assert.equal(await ara('KADAYIF'), 'Ekmek kadayıfı · şu an ₺30,00', 'a plain capital I lowers to ı');
  assert.equal(await ara('kadayif'), 'Bulunamadı');
  assert.equal(await ara(''), '');
  // Scanning into the field finds by barcode.
  await k.sayfa.focus('#hAra');
  await k.sayfa.keyboard.type('8690000000042');
  assert.equal(await k.sayfa.textContent('#hDurum'), 'Simit · şu an ₺15,00');

  // Nothing chosen, or no price: refused.
  await k.sayfa.fill('#hFiyat', '0');
  await k.sayfa.click('#hKaydet');
  assert.deepEqual(await sonBildirim(k), ['bld h', 'Ürün ve fiyat seçin.']);

  for (const [aranan, ad, indirimli] of [['ekme', 'KÖY EKMEĞİ', true], ['Simit', 'Simit', false]]) {
    await ara(aranan);
    // The label program renames the product and adds one meanwhile: both survive the fix.
    const simdi = k.profil.belge('urunler');
    simdi.push(urun('8699999999994', 'Yeni ' + ad, 1));
    k.profil.yaz('urunler', simdi);
    await k.sayfa.fill('#hFiyat', '12,90');
    const zaman = await k.sayfa.evaluate(() => Date.now());
    await k.sayfa.click('#hKaydet');
    await k.sonunda((a) => [...document.querySelectorAll('.bld.ok')].some((b) => b.textContent.startsWith(a)), ad);
    assert.deepEqual(await sonBildirim(k), ['bld ok', `${ad}: ₺12,90 (ZERAF'te “fiyatı değişen” olarak işaretlendi)`]);
    const u = k.profil.belge('urunler').find((x) => x.ad === ad);
    assert.deepEqual([u.fiyat, u.eski], [12.9, ad === 'Simit' ? 10 : 15]);
    // stamped when the fresh read came back; the clock ran on while the test waited for it
    const sonra = await k.sayfa.evaluate(() => Date.now());
    assert.ok(u.fiyatTarih >= zaman && u.fiyatTarih <= sonra, `${zaman} <= ${u.fiyatTarih} <= ${sonra}`);
    assert.equal(await k.sayfa.evaluate((x) => ZN.indirimli(x), u), indirimli);
    assert.ok(k.profil.belge('urunler').some((x) => x.ad === 'Yeni ' + ad));
    assert.deepEqual([await k.sayfa.inputValue('#hAra'), await k.sayfa.inputValue('#hFiyat'), await k.sayfa.textContent('#hDurum')],
      ['', '', '']);
  }
  await k.kapat();
});

test('quick fix preview: the customer\'s price line before the save, the old price kept or cleared, a price read otherwise marked', async () => {
  const stok = [
    urun('8690000000011', 'Televizyon', 23595.19, { eski: 23595.19 }),
    urun('8690000000028', 'Peynir', 20, { eski: 20, miktar: 500, birim: 'g' }),
    urun('8690000000035', 'Süt', 24.5),
  ];
  const k = await kioskAc(tarayici, { belgeler: { urunler: stok } });
  await urunlerSekmesi(k);
  const gorunen = () => k.sayfa.evaluate(() => {
    const g = (id) => document.getElementById(id);
    const acik = (id) => !g(id).hidden;
    return {
      satir: acik('hOnizleme') ? [...g('hOnizleme').children].filter((c) => !c.hidden).map((c) => c.textContent).join(' | ') : null,
      soru: acik('hEski') ? [...g('hEski').querySelectorAll('label')].map((l) => (l.querySelector('input').checked ? '(x) ' : '( ) ') + l.textContent.trim()) : null,
      okunus: acik('hOkunus') ? g('hOkunus').textContent : null,
    };
  });
  // Under half the old price: clearing is offered first.
  await k.sayfa.fill('#hAra', '8690000000011');
  await k.sayfa.fill('#hFiyat', '12,90');
  assert.deepEqual(await gorunen(), {
    satir: 'Müşterinin göreceği: | ₺12,90',
    soru: ['( ) Eski fiyat ₺23.595,19 indirim olarak kalsın (%100 İNDİRİM)', '(x) Eski fiyat silinsin (indirim gösterilmez)'],
    okunus: null,
  });
  // Keeping it shows the discount the customers would see.
  await k.sayfa.check('#hEski input[value="tut"]');
  assert.equal((await gorunen()).satir, 'Müşterinin göreceği: | %100 İNDİRİM | ₺23.595,19 | ₺12,90');
  // The default again once the price changes; cleared on the save.
  await k.sayfa.fill('#hFiyat', '12,95');
  assert.match((await gorunen()).soru[1], /^\(x\)/);
  await k.sayfa.click('#hKaydet');
  await k.sonunda(() => document.querySelector('.bld.ok'));
  let u = k.profil.belge('urunler').find((x) => x.ad === 'Televizyon');
  assert.deepEqual([u.fiyat, u.eski], [12.95, 0]);

  // Over half: keeping is offered first, and saved as kept; the unit price follows the new price.
  await k.sayfa.evaluate(() => document.querySelectorAll('.bld').forEach((b) => b.remove()));
  await k.sayfa.fill('#hAra', 'peynir');
  await k.sayfa.fill('#hFiyat', '15');
  assert.deepEqual(await gorunen(), {
    satir: 'Müşterinin göreceği: | %25 İNDİRİM | ₺20,00 | ₺15,00 | ₺30,00 / kg',
    soru: ['(x) Eski fiyat ₺20,00 indirim olarak kalsın (%25 İNDİRİM)', '( ) Eski fiyat silinsin (indirim gösterilmez)'],
    okunus: null,
  });
  await k.sayfa.click('#hKaydet');
  await k.sonunda(() => document.querySelector('.bld.ok'));
  u = k.profil.belge('urunler').find((x) => x.ad === 'Peynir');
  assert.deepEqual([u.fiyat, u.eski], [15, 20]);

  // No old price above the new one: nothing to ask. A price read otherwise than typed is marked.
  await k.sayfa.fill('#hAra', 'süt');
  for (const [yazilan, satir, okunus] of [
    ['1.299', 'Müşterinin göreceği: | ₺1,30', '“1.299” → ₺1,30 olarak okunur.'],
    ['1,500', 'Müşterinin göreceği: | ₺1.500,00', '“1,500” → ₺1.500,00 olarak okunur.'],
    ['1.299,00', 'Müşterinin göreceği: | ₺1.299,00', null],
    ['26,5', 'Müşterinin göreceği: | ₺26,50', null],
    ['abc', null, null],
  ]) {
    await k.sayfa.fill('#hFiyat', yazilan);
    assert.deepEqual(await gorunen(), { satir, soru: null, okunus }, yazilan);
  }
  await k.kapat();
});

test('quick fix on a product that left the list meanwhile says so and writes nothing', async () => {
  const k = await kioskAc(tarayici, { belgeler: { urunler: [urun('8690000000011', 'Süt', 5), urun('8690000000028', 'Peynir', 40)] } });
  await urunlerSekmesi(k);
  await k.sayfa.fill('#hAra', 'peynir');
  const kalan = JSON.stringify([urun('8690000000011', 'Süt', 5)]);
  k.profil.yaz('urunler', kalan);
  await k.sayfa.fill('#hFiyat', '45');
  await k.sayfa.click('#hKaydet');
  await k.sonunda(() => document.querySelector('.bld.h'));
  assert.deepEqual(await sonBildirim(k), ['bld h', 'Ürün artık listede yok; fiyat kaydedilmedi.']);
  assert.equal(k.profil.metin('urunler'), kalan);
  await k.kapat();
});

test('a file that is no text is refused with a message; a huge field is left out while the page keeps answering', async () => {
  const k = await kioskAc(tarayici);
  await urunlerSekmesi(k);
  const klasor = mkdtempSync(join(tmpdir(), 'zegor-csv-'));
  const metin = 'Barkod;Ürün adı;Fiyat\r\n8691111111116;Çay;12,5\r\n';
  const durumlar = [
    // [file name, bytes, status line expected, or null when the file is refused]
    ['utf16.csv', Buffer.from(metin, 'utf16le'), null],
    ['ikili.csv', Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 0x0d, 0x49, 0x48, 0x44, 0x52, ...Array(200).fill(0)]), null],
    ['denetim.csv', Buffer.from('\x01\x02\x03\x04\x05\x06\x07\x08\x0b\x0e\x0f\x10'.repeat(20)), null],
    ['bomlu.csv', Buffer.concat([Buffer.from([0xff, 0xfe]), Buffer.from(metin, 'utf16le')]), '1 satır okundu'],
  ];
  for (const [ad, bayt, durum] of durumlar) {
    await k.sayfa.fill('#aMetin', '');
    await k.sayfa.evaluate(() => document.querySelectorAll('.bld').forEach((b) => b.remove()));
    const dosya = join(klasor, ad);
    writeFileSync(dosya, bayt);
    await k.sayfa.setInputFiles('#aDosya', dosya);
    if (durum) {
      await k.sonunda(() => document.getElementById('aDurum').textContent !== '');
      assert.equal(await k.sayfa.textContent('#aDurum'), durum, ad);
    } else {
      await k.sonunda(() => document.querySelector('#bildirim .bld'));
      assert.deepEqual(await sonBildirim(k), ['bld h', ad + ' metin olarak okunamadı. Dosyayı CSV (UTF-8 ya da Türkçe Windows) olarak kaydedip yeniden seçin.'], ad);
      assert.deepEqual([await k.sayfa.textContent('#aDurum'), await k.sayfa.inputValue('#aMetin')], ['', ''], ad);
      assert.equal(await k.sayfa.evaluate(() => ZN.urunleriCoz(document.getElementById('aMetin').value).length), 0);
    }
  }

  // A 10 MB field between two good rows: read in slices with a progress line, the
  // field's row left out and said so, the good rows imported.
  const dev = join(klasor, 'dev.csv');
  writeFileSync(dev, 'Barkod;Ürün adı;Fiyat\r\n8691111111116;Çay;12,5\r\n8692222222222;"' + 'x'.repeat(10 * 1024 * 1024) +
    '";5\r\n' + Array.from({ length: 20000 }, (_, i) => `86930000${String(i).padStart(5, '0')};Ürün ${i};${i + 1}`).join('\r\n'));
  await k.sayfa.evaluate(() => {
    const d = document.getElementById('aDurum');
    d.textContent = '';
    window.__ilerleme = [];
    new MutationObserver((l) => l.forEach((r) => r.addedNodes.forEach((n) => window.__ilerleme.push(n.textContent)))).observe(d, { childList: true });
  });
  await k.sayfa.setInputFiles('#aDosya', dev);
  await k.sonunda(() => document.getElementById('aDurum').textContent.includes('satır okundu'), undefined, { adim: 5, en: 400 });
  const goruldu = new Set((await k.sayfa.evaluate(() => window.__ilerleme)).map((t) => t.replace(/\d+/g, 'N')));
  assert.ok([...goruldu].some((t) => /^dev\.csv · Okunuyor… %N \(N satır\)$/.test(t)), JSON.stringify([...goruldu]));
  assert.equal(await k.sayfa.textContent('#aDurum'),
    'dev.csv · 20.001 satır okundu. 1 satır çok uzun olduğu için alınmadı (en çok 20.000 karakter).');
  assert.equal(await k.sayfa.inputValue('#aMetin'), '', 'megabytes stay out of the text area');
  await aktar(k);
  const urunler = k.profil.belge('urunler');
  assert.equal(urunler.length, 20001);
  assert.deepEqual(urunler.slice(0, 2).map((u) => [u.barkod, u.ad, u.fiyat]), [['8691111111116', 'Çay', 12.5], ['8693000000000', 'Ürün 0', 1]]);
  await k.kapat();
});

// A price list alone (Barkod / Ad / Satış Fiyatı), as Excel saves "CSV UTF-8": the kiosk
// changes price, time and name, and the old price stays unless the new price reaches it;
// a file with an old-price column and an empty cell ends that discount.
test('a file of prices alone keeps the stored old prices', async () => {
  const stok = [
    urun('8690000000011', 'Süt', 15, { eski: 20, raf: 'A1', mensei: 'Türkiye', fiyatTarih: 100 }),
    urun('8690000000028', 'Peynir', 40, { eski: 50, fiyatTarih: 100 }),
    urun('8690000000035', 'Yoğurt', 20, { eski: 25, fiyatTarih: 100 }),
  ];
  const k = await kioskAc(tarayici, { belgeler: { urunler: stok } });
  await urunlerSekmesi(k);
  const dosya = join(mkdtempSync(join(tmpdir(), 'zegor-csv-')), 'fiyatlar.csv');
  writeFileSync(dosya, '\uFEFFBarkod;Ad;Satış Fiyatı\r\n8690000000011;Süt;14,50\r\n8690000000028;Peynir;55,00\r\n8690000000035;Yoğurt;20,00\r\n');
  await k.sayfa.setInputFiles('#aDosya', dosya);
  await k.sonunda(() => document.getElementById('aDurum').textContent !== '');
  assert.equal(await k.sayfa.textContent('#aDurum'), '3 satır okundu');
  const zaman = await k.sayfa.evaluate(() => Date.now());
  await aktar(k);
  assert.deepEqual(await sonBildirim(k), ['bld ok', '0 ürün eklendi, 2 fiyat güncellendi.']);
  const l = k.profil.belge('urunler');
  assert.deepEqual(l, [
    { ...stok[0], fiyat: 14.5, fiyatTarih: zaman }, // still discounted from 20
    { ...stok[1], fiyat: 55, eski: 0, fiyatTarih: zaman }, // above its old price: that discount is over
    stok[2], // the same price: nothing
  ]);

  await k.sayfa.evaluate(() => document.querySelectorAll('.bld').forEach((b) => b.remove()));
  await yapistir(k, 'Barkod;Ad;Fiyat;Eski fiyat\n8690000000011;Süt;14;\n8690000000035;Yoğurt;19;24');
  await aktar(k);
  assert.deepEqual(k.profil.belge('urunler').map((u) => [u.fiyat, u.eski]), [[14, 0], [55, 0], [19, 24]]);
  await k.kapat();
});

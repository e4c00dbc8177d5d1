// The shared helper script of the local pages, run in Chromium the way the host
// inserts it: hosted (host functions stubbed) and in a plain browser.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { tarayiciAc } from './tarayici.mjs';
import { hostYardimciBetigi } from './uzak_sayfa.mjs';

// Taken from the label page exactly as the host assembles it.
const ORTAK = await hostYardimciBetigi();
const ADRES = 'http://zn.test/';

// Host stand-ins that record every call and answer with promises like the bridge.
const KOPRU = `
window.__cagri = [];
window.__depo = {};
window.__yazSonuc = true;
window.znVeri = (ad) => { __cagri.push(['znVeri', ad]); return Promise.resolve(__depo[ad] ?? ''); };
window.znVeriYaz = (ad, t) => { __cagri.push(['znVeriYaz', ad, t]); __depo[ad] = t; return Promise.resolve(__yazSonuc); };
window.znDisaKaydet = (ad, t) => { __cagri.push(['znDisaKaydet', ad, t]); return Promise.resolve('C:/Belgeler/ZENİRA/' + ad); };
`;

let tarayici;
let ortakSayfa;

before(async () => {
  tarayici = await tarayiciAc();
  ortakSayfa = await sayfaAc({ yerel: true });
});
after(async () => { await tarayici?.close(); });

// A page whose helper script sits where the host puts it: after the markup,
// inside one script element. `once` runs before the helper script.
async function sayfaAc({ yerel = false, saat = false, once = '', adres = ADRES } = {}) {
  const page = await tarayici.newPage();
  if (saat) {
    await page.clock.install({ time: 0 });
    await page.clock.pauseAt(1000);
  }
  const html = '<!doctype html><html><head><meta charset="utf-8"><title>t</title></head><body><main>sayfa</main>' +
    (yerel ? '<script>' + KOPRU + '</script>' : '') +
    (once ? '<script>' + once + '</script>' : '') +
    '<script>' + ORTAK + '</script><p id="son">son</p></body></html>';
  await page.route('http://zn.test/**', (r) => r.fulfill({ body: html, contentType: 'text/html; charset=utf-8' }));
  await page.goto(adres);
  return page;
}

const ZN = (fn, arg) => ortakSayfa.evaluate(fn, arg);

test('script survives inline insertion and leaves only ZN and the opt-out flag', async () => {
  assert.doesNotMatch(ORTAK, /<\/script|<!--/i);
  assert.match(ORTAK, /^window\.__msKabuk = true;/);
  const page = await sayfaAc({ once: 'window.__onceki = Object.keys(window);' });
  const r = await page.evaluate(() => ({
    yeni: Object.keys(window).filter((k) => !window.__onceki.includes(k) && k !== '__onceki'),
    kabuk: window.__msKabuk,
    son: !!document.getElementById('son'),
    yerelMi: ZN.yerelMi,
  }));
  assert.deepEqual(r.yeni.sort(), ['ZN', '__msKabuk']);
  assert.equal(r.kabuk, true);
  assert.equal(r.son, true);
  assert.equal(r.yerelMi, false);
  assert.equal(await ortakSayfa.evaluate(() => ZN.yerelMi), true);
  await page.close();
});

test('sayi reads Turkish, English and messy numbers', async () => {
  const durumlar = [
    ['₺ 45,90 TL', 45.9], ['2.345,60', 2345.6], ['2,345.60', 2345.6], ['12,5', 12.5], ['1,500', 1500],
    ['1.500', 1.5], ['2.345.678', 2.345], ['12abc', 12], ['abc', 0], ['', 0], [null, 0], [undefined, 0],
    [Infinity, 0], [NaN, 0], [45, 45], [-3.25, -3.25], ['-3,5', -3.5], ['45 tl', 45], ['1e3', 1000],
    ['8,69E+12', 8.69e12], ['1e999', 0], ['  7  ', 7], ['1.234.567,8', 1234567.8], ['12,345.5', 12345.5],
    ['.5', 0.5], ['+4', 4], ['-', 0], [true, 0],
  ];
  const sonuc = await ZN((d) => d.map(([v]) => ZN.sayi(v)), durumlar);
  durumlar.forEach(([v, beklenen], i) => assert.equal(sonuc[i], beklenen, `sayi(${String(v)})`));
});

test('okunanSayi: the reading is sayi\'s; a form a person may have meant otherwise is told apart', async () => {
  const durumlar = [
    // [typed, read as, read otherwise than it plainly says]
    ['12', 12, false], ['12,5', 12.5, false], ['12.50', 12.5, false], ['₺ 45,90 TL', 45.9, false],
    ['1.299,00', 1299, false], ['1,299.00', 1299, false], ['-3,5', -3.5, false], ['', 0, false], [null, 0, false], [12.5, 12.5, false],
    ['1.299', 1.299, true], ['1,500', 1500, true], ['2.345.678', 2.345, true], ['12,345', 12345, true],
    ['12abc', 12, true], ['abc', 0, true], ['1e3', 1000, true], ['12,999', 12999, true], ['0.125', 0.125, true],
  ];
  const sonuc = await ZN((d) => d.map(([v]) => ZN.okunanSayi(v)), durumlar);
  durumlar.forEach(([v, sayi, farkli], i) => assert.deepEqual(sonuc[i], { sayi, farkli }, `okunanSayi(${String(v)})`));
});

test('para writes Turkish money with two decimals', async () => {
  const durumlar = [
    [2345.6, undefined, '₺2.345,60'], [0, true, '0,00'], ['12,345', undefined, '₺12.345,00'],
    [1234567.891, false, '₺1.234.567,89'], [0.005, true, '0,01'], [999.999, true, '1.000,00'],
    [-1234.5, true, '-1.234,50'], [-0.001, true, '0,00'], ['abc', undefined, '₺0,00'], [100, true, '100,00'],
  ];
  const sonuc = await ZN((d) => d.map(([n, b]) => ZN.para(n, b)), durumlar);
  durumlar.forEach(([n, b, beklenen], i) => assert.equal(sonuc[i], beklenen, `para(${n}, ${b})`));
});

test('adet writes a count as Turkish does, grouped by dots', async () => {
  const durumlar = [[0, '0'], [999, '999'], [1000, '1.000'], [50000, '50.000'], [1234567, '1.234.567'],
    [-1200, '-1.200'], [12.6, '13'], ['20001', '20.001'], [NaN, '0'], [undefined, '0']];
  const sonuc = await ZN((d) => d.map(([n]) => ZN.adet(n)), durumlar);
  durumlar.forEach(([n, beklenen], i) => assert.equal(sonuc[i], beklenen, `adet(${n})`));
});

test('esc, kucuk and kimlik', async () => {
  const r = await ZN(() => {
    const ids = new Set();
    for (let i = 0; i < 500; i++) ids.add(ZN.kimlik());
    return {
      esc: [ZN.esc(`<a href="x">'&'</a>`), ZN.esc(null), ZN.esc(undefined), ZN.esc(0)],
      kucuk: [ZN.kucuk('İSTANBUL IRMAK'), ZN.kucuk('ÇĞÖŞÜ'), ZN.kucuk(null), ZN.kucuk(false), ZN.kucuk(0), ZN.kucuk('')],
      ids: ids.size, ornek: ZN.kimlik(),
    };
  });
  assert.deepEqual(r.esc, ['&lt;a href=&quot;x&quot;&gt;&#39;&amp;&#39;&lt;/a&gt;', '', '', '0']);
  assert.deepEqual(r.kucuk, ['istanbul ırmak', 'çğöşü', '', '', '', '']);
  assert.equal(r.ids, 500);
  assert.match(r.ornek, /^[0-9a-z]{9,14}$/);
});

test('no member throws on bad input', async () => {
  const r = await ZN(() => {
    const kotu = [null, undefined, NaN, {}, [], Object.create(null), [null, 5], 42, true, Symbol('x'), '\uFEFF'];
    const hatalar = [];
    for (const ad of ['sayi', 'okunanSayi', 'para', 'esc', 'kucuk', 'urunleriCoz', 'csvYaz', 'birimFiyat', 'barkodSvg', 'barkodCoz',
      'eanKontrol', 'indirimli', 'indirimYuzde', 'fiyatDegisti', 'barkodHatali', 'bildir', 'metinCoz', 'csvSatirlari',
      'okumaNotlari', 'aktarEski', 'metinDegil']) {
      for (const v of kotu) {
        try { ZN[ad](v, v); } catch (e) { hatalar.push(ad + ': ' + e.message); }
        try { const o = ZN.urunOkuyucu(v); o.ilerle(v); o.tasir(v); } catch (e) { hatalar.push('urunOkuyucu: ' + e.message); }
      }
    }
    return hatalar;
  });
  assert.deepEqual(r, []);
});

test('CSV: delimiter choice, quotes and blank rows', async () => {
  // Headerless text: columns are barcode, name, price, old price.
  const durumlar = [
    ['two semicolons beat one comma', '111;Armut, iri;3,5', [['111', 'Armut, iri', 3.5]]],
    ['tab wins a tie with semicolon', '111\tElma;Kırmızı\t5', [['111', 'Elma;Kırmızı', 5]]],
    ['commas alone split on comma', '111,Elma,5,6', [['111', 'Elma', 5, 6]]],
    ['a single column splits on tab', 'Elma\nArmut', [['Elma', '', 0], ['Armut', '', 0]]],
    ['the first lines vote, not the first alone', 'Elma\n1,2;3', [['Elma', '', 0], ['1,2', '3', 0]]],
    ['quoted delimiter and line break stay one field', '111;"Elma; kırmızı\nbüyük";"5"\n222;"Su ""Doğal""";4',
      [['111', 'Elma; kırmızı\nbüyük', 5], ['222', 'Su "Doğal"', 4]]],
    ['a quote inside a field is a character', '111;El"ma;x"y;5', [['111', 'El"ma', 0, 5]]],
    ['commas inside quotes and a decimal comma cast no vote', '8690504000013;"Süt, tam yağlı, 1 L";34,90',
      [['8690504000013', 'Süt, tam yağlı, 1 L', 34.9]]],
    ['blank and delimiter-only rows are dropped', '111;A;1\n\n ; ;\n;;\r\n\t\r\n222;B;2\r\n\r\n',
      [['111', 'A', 1], ['222', 'B', 2]]],
    ['bare CR and CRLF end rows', '111;A;1\r222;B;2\r\n333;C;3', [['111', 'A', 1], ['222', 'B', 2], ['333', 'C', 3]]],
    ['leading byte-order mark is dropped', '\uFEFF111;A;1', [['111', 'A', 1]]],
    ['a quote that never closes is a character', '111;"A;1\n222;B;2', [['111', '"A', 1], ['222', 'B', 2]]],
    ['rows with neither name nor barcode are skipped', ';;5\n111;;\n;Ad;', [['111', '', 0], ['', 'Ad', 0]]],
    ['a blank first line decides nothing', '\n111;A;1', [['111', 'A', 1]]],
    ['empty text gives no rows', '', []],
  ];
  const sonuc = await ZN((d) => d.map(([, t]) => ZN.urunleriCoz(t)), durumlar);
  durumlar.forEach(([ad, , beklenen], i) => {
    const kisa = sonuc[i].map((u) => [u.barkod, u.ad, u.fiyat, ...(u.eski ? [u.eski] : [])]);
    assert.deepEqual(kisa, beklenen, ad);
  });
});

test('header recognition maps columns to fields', async () => {
  const durumlar = [
    ['Barkod;Ürün Adı;SATIŞ FİYATI;ESKİ FİYAT', '1;Elma;5;6', { barkod: '1', ad: 'Elma', fiyat: 5, eski: 6 }],
    ['stok_adı;fiyat', 'Elma;5', { ad: 'Elma', fiyat: 5 }],
    ['Raf.Kodu;stok__adı;Fiyat', 'A1;Elma;5', { raf: 'A1', ad: 'Elma', fiyat: 5 }],
    ['barcode;name;price;old price;unit;gramaj;origin;reyon;category', '9;Su;5;6;ml;330;TR;B2;İçecek',
      { barkod: '9', ad: 'Su', fiyat: 5, eski: 6, birim: 'ml', miktar: 330, mensei: 'TR', raf: 'B2', kategori: 'İçecek' }],
    ['Ad;Ürün;Fiyat;Fiyat', 'A;B;1;2', { ad: 'A', fiyat: 1 }],
    ['Ad;Fiyat;UNIT', 'Elma;5;kg', { ad: 'Elma', fiyat: 5, birim: 'adet' }],
  ];
  const sonuc = await ZN((d) => d.map(([b, s]) => ZN.urunleriCoz(b + '\n' + s)), durumlar);
  const bos = { barkod: '', ad: '', fiyat: 0, eski: 0, birim: 'adet', miktar: 0, mensei: '', raf: '', kategori: '' };
  durumlar.forEach(([b, , beklenen], i) => assert.deepEqual(sonuc[i], [{ ...bos, ...beklenen }], b));

  // PRICE, UNIT and URUN ADI lower to dotless ı and are not headers: the file is read as data.
  const r = await ZN(() => ZN.urunleriCoz('PRICE;URUN ADI;UNIT\n1;Elma;5'));
  assert.deepEqual(r.map((u) => [u.barkod, u.ad, u.fiyat]), [['PRICE', 'URUN ADI', 0], ['1', 'Elma', 5]]);
});

test('metinCoz: UTF-8 without its mark, Windows-1254 for bytes that are not UTF-8, UTF-16 by its mark', async () => {
  // "Barkod;Ürün adı;Fiyat\n1;Şeker ğ ı İ;5" as a Turkish spreadsheet saves it.
  const cp1254 = [...Buffer.from('Barkod;'), 0xdc, ...Buffer.from('r'), 0xfc, ...Buffer.from('n ad'), 0xfd,
    ...Buffer.from(';Fiyat\n1;'), 0xde, ...Buffer.from('eker '), 0xf0, 0x20, 0xfd, 0x20, 0xdd, ...Buffer.from(';5')];
  const metin = 'Barkod;Ürün adı;Fiyat\n1;Şeker ğ ı İ;5';
  const durumlar = [
    ['Windows-1254', cp1254, metin],
    ['UTF-8', [...Buffer.from(metin)], metin],
    ['UTF-8 with its mark', [0xef, 0xbb, 0xbf, ...Buffer.from(metin)], metin],
    ['UTF-16LE with its mark', [0xff, 0xfe, ...Buffer.from(metin, 'utf16le')], metin],
    ['UTF-16BE with its mark', [0xfe, 0xff, ...Buffer.from(metin, 'utf16le').swap16()], metin],
    ['one stray byte in UTF-8 text makes it all Windows-1254', [...Buffer.from('ş;'), 0xfe], 'ÅŸ;ş'],
    ['nothing', [], ''],
  ];
  const sonuc = await ZN((d) => d.map(([, b]) => ZN.metinCoz(new Uint8Array(b))), durumlar);
  durumlar.forEach(([ad, , beklenen], i) => assert.equal(sonuc[i], beklenen, ad));
  const r = await ZN(() => {
    const u = new Uint8Array([0, 0x31, 0x32, 0]);
    return [ZN.metinCoz(u.buffer), ZN.metinCoz(u.subarray(1, 3)), ZN.metinCoz('12'), ZN.metinCoz(null),
      ZN.urunleriCoz(ZN.metinCoz(new Uint8Array([0x31, 0x3b, 0xfd, 0x3b, 0x35])))[0].ad];
  });
  assert.deepEqual(r, ['\u000012\u0000', '12', '', '', 'ı']);
});

test('barcode cells: exponent notation expanded, spaces removed', async () => {
  const r = await ZN(() => ZN.urunleriCoz('Barkod;Ad;Fiyat\n8,69E+12;Elma;5\n8.69e+12;Armut;4\n869 0504\t000013;Su;1\n 12E3 ;Tuz;2'));
  assert.deepEqual(r.map((u) => u.barkod), ['8690000000000', '8690000000000', '8690504000013', '12E3']);
});

test('units', async () => {
  const durumlar = [
    ['KG', 'kg'], ['Kilogram', 'kg'], ['KILO', 'adet'], ['kilo', 'kg'], ['gr', 'g'], ['G', 'g'], ['gram', 'g'],
    ['grams', 'adet'], ['Litre', 'lt'], ['L', 'lt'], ['lt', 'lt'], ['ml', 'ml'], ['Mililitre', 'ml'],
    ['metre', 'm'], ['M', 'm'], ['mt', 'adet'], ['', 'adet'], ['adet', 'adet'], ['paket', 'adet'],
  ];
  const metin = 'Ad;Fiyat;Birim\n' + durumlar.map(([b], i) => `u${i};1;${b}`).join('\n');
  const r = await ZN((t) => ZN.urunleriCoz(t).map((u) => u.birim), metin);
  assert.deepEqual(r, durumlar.map(([, b]) => b));
});

test('birimFiyat gives the shelf-label unit price', async () => {
  const durumlar = [
    [{ birim: 'g', miktar: 500, fiyat: 45 }, '₺90,00 / kg'],
    [{ birim: 'lt', miktar: 1.5, fiyat: 30 }, '₺20,00 / lt'],
    [{ birim: 'ml', miktar: 330, fiyat: 9.9 }, '₺30,00 / lt'],
    [{ birim: 'kg', miktar: 2, fiyat: 50 }, '₺25,00 / kg'],
    [{ birim: 'm', miktar: 2.5, fiyat: 10 }, '₺4,00 / m'],
    [{ birim: 'adet', miktar: 6, fiyat: 30 }, ''],
    [{ birim: 'g', miktar: 0, fiyat: 45 }, ''],
    [{ birim: 'g', miktar: 500 }, ''],
    [{ birim: 'kutu', miktar: 5, fiyat: 5 }, ''],
    [null, ''],
  ];
  const r = await ZN((d) => d.map(([u]) => ZN.birimFiyat(u)), durumlar);
  durumlar.forEach(([u, b], i) => assert.equal(r[i], b, JSON.stringify(u)));
});

test('csvYaz quotes what it must and reads back through urunleriCoz', async () => {
  const liste = [
    { barkod: '8690504000013', ad: 'Elma; kırmızı', fiyat: 2345.6, eski: 2500, birim: 'kg', miktar: 1.5, mensei: 'Türkiye', raf: 'A-1', kategori: 'Meyve' },
    { barkod: '', ad: 'Su "doğal"', fiyat: 5, eski: 0, birim: 'lt', miktar: 0, mensei: '', raf: '', kategori: '' },
    { barkod: 'ABC-12', ad: 'Çok\nsatırlı', fiyat: 1, eski: 0, birim: 'g', miktar: 2.125, mensei: 'x', raf: 'r', kategori: 'k' },
    { ad: 'Eksik', fiyat: 3 },
    { barkod: 'X', ad: 'Satır\rsonu', fiyat: 2, eski: 0, birim: 'adet', miktar: 0, mensei: '', raf: '', kategori: '' },
  ];
  const r = await ZN((l) => {
    const t = ZN.csvYaz(l);
    return { t, geri: ZN.urunleriCoz(t) };
  }, liste);
  const satirlar = r.t.split('\r\n');
  assert.equal(satirlar[0], 'Barkod;Ürün adı;Fiyat;Eski fiyat;Birim;Miktar;Menşe;Raf;Kategori');
  assert.equal(satirlar[1], '8690504000013;"Elma; kırmızı";2.345,60;2.500,00;kg;1.5;Türkiye;A-1;Meyve');
  assert.equal(satirlar[2], ';"Su ""doğal""";5,00;;lt;;;;');
  assert.equal(satirlar[4], ';Eksik;3,00;;;;;;');
  assert.equal(satirlar[5], 'X;"Satır\rsonu";2,00;;adet;;;;', 'a bare carriage return is quoted too');
  assert.ok(!r.t.endsWith('\n'));
  const bos = { barkod: '', ad: '', fiyat: 0, eski: 0, birim: 'adet', miktar: 0, mensei: '', raf: '', kategori: '' };
  assert.deepEqual(r.geri, liste.map((u) => ({ ...bos, ...u })));
});

test('product predicates', async () => {
  const durumlar = [
    // [record, discounted, per cent, price changed, barcode faulty]
    [{ eski: 0, fiyat: 10, barkod: '4006381333931', basildi: 5, fiyatTarih: 5 }, false, 0, false, false],
    [{ eski: 20, fiyat: 15 }, true, 25, true, true],
    [{ eski: 3, fiyat: 1 }, true, 67, true, true],
    [{ eski: 15, fiyat: 20 }, false, 0, true, true],
    [{ eski: 20, fiyat: 0 }, false, 0, true, true],
    [{ basildi: 100, fiyatTarih: 200, barkod: 'ABC' }, false, 0, true, false],
    [{ basildi: 100, fiyatTarih: 100, barkod: '4006381333932' }, false, 0, false, false],
    [{ basildi: 100, barkod: 'çikolata' }, false, 0, false, true],
    [{ basildi: null, barkod: '   ' }, false, 0, true, true],
    [{ basildi: 0, fiyatTarih: 0, barkod: 'A' }, false, 0, true, false],
    [null, false, 0, true, true],
  ];
  const r = await ZN((d) => d.map(([u]) => [ZN.indirimli(u), ZN.indirimYuzde(u), ZN.fiyatDegisti(u), ZN.barkodHatali(u)]), durumlar);
  durumlar.forEach(([u, ...beklenen], i) => assert.deepEqual(r[i], beklenen, JSON.stringify(u)));

  // Printed, then repriced by the kiosk: changed again until the next print.
  const akis = await ZN(() => {
    const u = { fiyat: 10, fiyatTarih: 1000 };
    const a = ZN.fiyatDegisti(u);
    u.basildi = 2000;
    const b = ZN.fiyatDegisti(u);
    u.fiyat = 12; u.fiyatTarih = 3000;
    return [a, b, ZN.fiyatDegisti(u)];
  });
  assert.deepEqual(akis, [true, false, true]);
});

test('hosted storage: oku answers null for empty, bad or failing reads', async () => {
  const r = await ZN(async () => {
    __depo.iyi = '{"a":[1,2]}';
    __depo.kotu = '{bad';
    const sonuc = [await ZN.oku('iyi'), await ZN.oku('kotu'), await ZN.oku('yok')];
    const eski = window.znVeri;
    window.znVeri = () => Promise.reject(new Error('köprü'));
    sonuc.push(await ZN.oku('iyi'));
    window.znVeri = () => { throw new Error('köprü'); };
    sonuc.push(await ZN.oku('iyi'));
    window.znVeri = eski;
    return sonuc;
  });
  assert.deepEqual(r, [{ a: [1, 2] }, null, null, null, null]);
});

test('hosted yaz: a burst ends in one write 350 ms after the last call, with the state of that moment', async () => {
  const page = await sayfaAc({ yerel: true, saat: true });
  const yazilar = () => page.evaluate(() => __cagri.filter((c) => c[0] === 'znVeriYaz'));
  await page.evaluate(() => {
    window.liste = [{ ad: 'a' }];
    window.sozler = [ZN.yaz('urunler', liste)];
  });
  for (const ad of ['b', 'c']) {
    await page.clock.runFor(100);
    await page.evaluate((ad) => { liste.push({ ad }); sozler.push(ZN.yaz('urunler', liste)); }, ad);
  }
  assert.deepEqual(await page.evaluate(() => Promise.all(sozler)), [true, true, true]);
  await page.clock.runFor(349);
  assert.deepEqual(await yazilar(), []);
  await page.evaluate(() => liste.push({ ad: 'sonra' })); // changed after the last call, before the write
  await page.clock.runFor(1);
  assert.deepEqual(await yazilar(), [['znVeriYaz', 'urunler', '[{"ad":"a"},{"ad":"b"},{"ad":"c"},{"ad":"sonra"}]']]);
  await page.clock.runFor(2000);
  assert.equal((await yazilar()).length, 1);

  // An immediate write cancels the delayed one and answers with the host's result.
  const r = await page.evaluate(async () => {
    __cagri.length = 0;
    __yazSonuc = false;
    ZN.yaz('fiyat-ayar', { x: 1 });
    ZN.yaz('fiyat-istatistik', { y: 1 });
    return ZN.yaz('fiyat-ayar', { x: 2 }, true);
  });
  assert.equal(r, false);
  await page.clock.runFor(1000);
  assert.deepEqual(await yazilar(), [
    ['znVeriYaz', 'fiyat-ayar', '{"x":2}'],
    ['znVeriYaz', 'fiyat-istatistik', '{"y":1}'],
  ]);

  // Unwritable values and a failing bridge give false, never an exception.
  const hatali = await page.evaluate(async () => {
    __cagri.length = 0;
    const dongu = {}; dongu.kendi = dongu;
    const a = await ZN.yaz('x', dongu, true);
    const eski = window.znVeriYaz;
    window.znVeriYaz = () => Promise.reject(new Error('köprü'));
    const b = await ZN.yaz('x', 1, true);
    window.znVeriYaz = eski;
    return [a, b, __cagri.length];
  });
  assert.deepEqual(hatali, [false, false, 0]);
  await page.close();
});

test('hosted bekleyenleriYaz runs pending writes at once, and pagehide does too', async () => {
  const page = await sayfaAc({ yerel: true, saat: true });
  const r = await page.evaluate(async () => {
    const bos = await ZN.bekleyenleriYaz();
    const o = { n: 1 };
    ZN.yaz('a', o); ZN.yaz('b', [2]); ZN.yaz('a', o);
    o.n = 3;
    const tamam = await ZN.bekleyenleriYaz();
    return { bos, tamam, cagri: __cagri.slice() };
  });
  assert.equal(r.bos, true);
  assert.equal(r.tamam, true);
  assert.deepEqual(r.cagri.sort(), [['znVeriYaz', 'a', '{"n":3}'], ['znVeriYaz', 'b', '[2]']]);
  await page.clock.runFor(1000);
  assert.equal(await page.evaluate(() => __cagri.length), 2, 'cancelled timers must not write again');

  const yanlis = await page.evaluate(async () => {
    __yazSonuc = false;
    ZN.yaz('c', 1);
    return ZN.bekleyenleriYaz();
  });
  assert.equal(yanlis, false);

  await page.evaluate(() => {
    __cagri.length = 0;
    __yazSonuc = true;
    ZN.yaz('d', { son: true });
    window.dispatchEvent(new PageTransitionEvent('pagehide'));
  });
  assert.deepEqual(await page.evaluate(() => __cagri), [['znVeriYaz', 'd', '{"son":true}']]);
  await page.clock.runFor(1000);
  assert.equal(await page.evaluate(() => __cagri.length), 1);
  await page.close();
});

test('a write given as a function writes in its turn; the flush waits for writes under way', async () => {
  const page = await sayfaAc({ yerel: true });
  const r = await page.evaluate(async () => {
    const olay = [];
    const bekle = (ms) => new Promise((r) => setTimeout(r, ms));
    // The host answers a write only when the test lets it.
    let birak = null;
    window.znVeriYaz = (ad, t) => {
      olay.push('yaz ' + t);
      return new Promise((coz) => { birak = () => { olay.push('yazıldı ' + t); coz(true); }; });
    };
    // A read-merge-write: reads, waits for the host, then writes through the writer.
    const bir = ZN.yaz('urunler', (yaz) => { olay.push('oku'); return bekle(20).then(() => yaz(['bir'])); }, true);
    const iki = ZN.yaz('urunler', ['iki'], true);
    ZN.yaz('urunler', (yaz) => yaz(['üç']));
    let bitti = null;
    const bosalt = ZN.bekleyenleriYaz().then((x) => { bitti = x; });
    await bekle(60);
    olay.push('flush bekliyor: ' + (bitti === null));
    birak();
    await bekle(20);
    birak();
    await bekle(20);
    birak();
    await bosalt;
    // A function that fails answers false; the next write still runs.
    const hata = await ZN.yaz('x', () => { throw new Error('okunamadı'); }, true);
    window.znVeriYaz = () => Promise.resolve(true);
    const sonra = await ZN.yaz('x', 1, true);
    return { olay, bir: await bir, iki: await iki, bitti, hata, sonra };
  });
  assert.deepEqual(r.olay, ['oku', 'yaz ["bir"]', 'flush bekliyor: true', 'yazıldı ["bir"]', 'yaz ["iki"]', 'yazıldı ["iki"]',
    'yaz ["üç"]', 'yazıldı ["üç"]']);
  assert.deepEqual([r.bir, r.iki, r.bitti, r.hata, r.sonra], [true, true, true, false, true]);
  await page.close();
});

test('hosted disaKaydet passes through to the host', async () => {
  const r = await ZN(() => ZN.disaKaydet('liste.csv', 'a;b'));
  assert.equal(r, 'C:/Belgeler/ZENİRA/liste.csv');
  assert.deepEqual(await ZN(() => __cagri.filter((c) => c[0] === 'znDisaKaydet')), [['znDisaKaydet', 'liste.csv', 'a;b']]);
});

test('browser storage: local storage under "zn.", delayed writes, pagehide flush', async () => {
  const page = await sayfaAc({ saat: true });
  const r = await page.evaluate(async () => {
    localStorage.setItem('zn.kotu', '{bad');
    const a = [ZN.yerelMi, await ZN.oku('yok'), await ZN.oku('kotu')];
    a.push(await ZN.yaz('urunler', [{ ad: 'x' }], true), localStorage.getItem('zn.urunler'), await ZN.oku('urunler'));
    ZN.yaz('etiket-ayar', { s: 1 });
    a.push(localStorage.getItem('zn.etiket-ayar'));
    return a;
  });
  assert.deepEqual(r, [false, null, null, true, '[{"ad":"x"}]', [{ ad: 'x' }], null]);
  await page.clock.runFor(350);
  assert.equal(await page.evaluate(() => localStorage.getItem('zn.etiket-ayar')), '{"s":1}');

  // A change made just before the page goes away still reaches storage.
  await page.evaluate(() => ZN.yaz('etiket-ayar', { s: 2 }));
  await page.goto(ADRES + 'ikinci');
  assert.equal(await page.evaluate(() => localStorage.getItem('zn.etiket-ayar')), '{"s":2}');
  await page.close();
});

test('browser storage unavailable: oku gives null, yaz still answers true', async () => {
  const page = await sayfaAc({ once: "Object.defineProperty(window, 'localStorage', { get() { throw new Error('kapalı'); } });" });
  const r = await page.evaluate(async () => [await ZN.oku('urunler'), await ZN.yaz('urunler', [1], true), await ZN.yaz('urunler', [1])]);
  assert.deepEqual(r, [null, true, true]);
  await page.close();
});

test('browser disaKaydet downloads the text with a byte-order mark', async () => {
  const page = await sayfaAc();
  const [indirme, ad] = await Promise.all([
    page.waitForEvent('download'),
    page.evaluate(() => ZN.disaKaydet('ürünler.csv', 'Barkod;Ad\r\n1;Çay')),
  ]);
  assert.equal(ad, 'ürünler.csv');
  assert.equal(indirme.suggestedFilename(), 'ürünler.csv');
  const yol = await indirme.path();
  const icerik = await readFile(yol);
  assert.deepEqual([...icerik.subarray(0, 3)], [0xef, 0xbb, 0xbf]);
  assert.equal(icerik.subarray(3).toString('utf8'), 'Barkod;Ad\r\n1;Çay');
  await page.close();
});

test('notices stack and each leaves 3.6 s after it was shown', async () => {
  const page = await sayfaAc({ saat: true });
  const durum = () => page.evaluate(() => {
    const k = document.getElementById('bildirim');
    return { sonCocuk: document.body.lastElementChild === k, bloklar: [...k.children].map((b) => b.className + ':' + b.textContent) };
  });
  const turler = ['', 'ok', 'h', 'ok', ''];
  for (let i = 0; i < 5; i++) {
    await page.evaluate(([m, t]) => ZN.bildir(m, t), ['<b>' + i + '</b>', turler[i]]);
    await page.clock.runFor(100);
  }
  // now t = 500
  assert.deepEqual(await durum(), {
    sonCocuk: true,
    bloklar: ['bld:<b>0</b>', 'bld ok:<b>1</b>', 'bld h:<b>2</b>', 'bld ok:<b>3</b>', 'bld:<b>4</b>'],
  });
  await page.clock.runFor(2700); // t = 3200
  assert.deepEqual((await durum()).bloklar.slice(0, 2), ['bld git:<b>0</b>', 'bld ok:<b>1</b>']);
  await page.clock.runFor(399); // t = 3599
  assert.equal((await durum()).bloklar.length, 5);
  await page.clock.runFor(1); // t = 3600: the first is gone
  assert.equal((await durum()).bloklar.length, 4);
  await page.clock.runFor(400); // t = 4000: all five gone
  assert.deepEqual((await durum()).bloklar, []);
  await page.close();
});

test('EAN check digits and symbology choice', async () => {
  const durumlar = [
    // [input, kind, text, modules, start pattern]
    ['4006381333931', 'ean13', '4006381333931', 95],
    ['869050400001', 'ean13', '8690504000013', 95],
    ['  4006381333931 ', 'ean13', '4006381333931', 95],
    ['4006381333932', 'code128', '4006381333932', 11 * 15 + 13, '11010010000'],
    ['ABCDEFGHIJKLM', 'code128', 'ABCDEFGHIJKLM', 11 * 15 + 13, '11010010000'],
    ['9638507', 'ean8', '96385074', 67],
    ['96385074', 'ean8', '96385074', 67],
    ['12345678', 'code128', '12345678', 11 * 6 + 13, '11010011100'],
    ['908172', 'code128', '908172', 68, '11010011100'],
    ['90817', 'code128', '90817', 11 * 7 + 13, '11010010000'],
    ['98', 'code128', '98', 11 * 4 + 13, '11010010000'],
    ['ABC-12', 'code128', 'ABC-12', 101, '11010010000'],
    ['12345678901', 'code128', '12345678901', 11 * 13 + 13, '11010010000'],
  ];
  const r = await ZN((d) => ({
    kontrol: [ZN.eanKontrol('400638133393'), ZN.eanKontrol('869050400001'), ZN.eanKontrol('9638507'), ZN.eanKontrol('')],
    coz: d.map(([k]) => ZN.barkodCoz(k)),
    yok: ['ç123', 'A\tB', '', '   ', null, undefined, 'şeker'].map((k) => [ZN.barkodCoz(k), ZN.barkodSvg(k)]),
  }), durumlar);
  assert.deepEqual(r.kontrol, [1, 3, 4, 0]);
  durumlar.forEach(([k, tur, yazi, modul, basla], i) => {
    const b = r.coz[i];
    assert.deepEqual([b.tur, b.yazi, b.bit.length], [tur, yazi, modul], k);
    assert.match(b.bit, /^[01]+$/);
    if (tur === 'code128') {
      assert.equal(b.bit.slice(0, 11), basla, k);
      assert.ok(b.bit.endsWith('1100011101011'), k);
    } else {
      const orta = tur === 'ean13' ? 45 : 31;
      assert.equal(b.bit.slice(0, 3) + b.bit.slice(orta, orta + 5) + b.bit.slice(-3), '10101010101', k);
    }
  });
  assert.deepEqual(r.yok, Array(7).fill([null, '']));
});

test('Code 128 symbols: every pattern well formed and distinct', async () => {
  const b = await ZN(() => {
    let hepsi = '';
    for (let c = 32; c < 127; c++) hepsi += String.fromCharCode(c);
    let ciftler = '';
    for (let i = 0; i < 100; i++) ciftler += String(i).padStart(2, '0');
    return { B: ZN.barkodCoz('x' + hepsi + 'x').bit, C: ZN.barkodCoz(ciftler).bit };
  });
  const parcala = (bit) => {
    const p = [];
    for (let i = 11; i < bit.length - 24; i += 11) p.push(bit.slice(i, i + 11)); // data only
    return p;
  };
  const C = parcala(b.C);
  const B = parcala(b.B).slice(1, -1); // drop the two x's
  assert.equal(C.length, 100);
  assert.equal(new Set(C).size, 100);
  assert.deepEqual(B, C.slice(0, 95), 'subset B values use the same table as subset C');
  for (const p of C) {
    const genislik = p.match(/1+|0+/g).map((s) => s.length);
    assert.equal(genislik.length, 6, p);
    assert.ok(p.startsWith('1') && p.endsWith('0'), p);
    assert.ok(genislik.every((w) => w <= 4), p);
    assert.equal((genislik[0] + genislik[2] + genislik[4]) % 2, 0, 'bar modules are even: ' + p);
  }
});

test('barkodSvg draws the modules with guard bars, view box and text', async () => {
  const r = await ZN(() => {
    const ciz = (k, m) => {
      const svg = ZN.barkodSvg(k, m);
      const d = new DOMParser().parseFromString(svg, 'image/svg+xml').documentElement;
      const yol = d.querySelector('path').getAttribute('d');
      const dikdortgen = [...yol.matchAll(/M(\d+) 0h(\d+)v(\d+)h-(\d+)z/g)].map((m) => m.slice(1).map(Number));
      return {
        svg,
        kok: [d.namespaceURI, d.getAttribute('viewBox'), d.getAttribute('preserveAspectRatio'), d.getAttribute('class')],
        yolTam: yol === dikdortgen.map(([x, w, h]) => `M${x} 0h${w}v${h}h-${w}z`).join(''),
        dikdortgen,
        metin: [...d.querySelectorAll('text')].map((t) => [t.getAttribute('x'), t.getAttribute('y'), t.getAttribute('font-size'), t.getAttribute('text-anchor'), t.textContent]),
        bit: ZN.barkodCoz(k)?.bit,
      };
    };
    return [
      ciz('4006381333931'), ciz('4006381333931', false), ciz('4006381333931', true), ciz('4006381333931', 0),
      ciz('96385074'), ciz('ABC-12'), ciz('A<B&"\''),
    ];
  });
  const [e13, e13yok, e13var, e13sifir, e8, c128, kacis] = r;
  const NS = 'http://www.w3.org/2000/svg';
  assert.deepEqual(e13.kok, [NS, '0 0 113 58', 'none', 'bk']);
  assert.ok(e13.svg.startsWith('<svg class="bk" '));
  assert.equal(e13yok.kok[1], '0 0 113 51');
  assert.deepEqual(e13yok.metin, []);
  assert.equal(e13var.kok[1], '0 0 113 58');
  assert.equal(e13sifir.kok[1], '0 0 113 58');
  assert.equal(e8.kok[1], '0 0 85 58');

  // The drawn rectangles give back exactly the module pattern.
  for (const s of [e13, e8, c128, kacis]) {
    assert.ok(s.yolTam);
    const bit = Array(s.bit.length).fill('0');
    for (const [x, w] of s.dikdortgen) for (let i = 0; i < w; i++) bit[x - 9 + i] = '1';
    assert.equal(bit.join(''), s.bit);
    assert.ok(s.dikdortgen.every(([x], i, a) => i === 0 || x > a[i - 1][0] + a[i - 1][1]), 'runs are maximal and ordered');
  }
  const yuksek = (s) => s.dikdortgen.filter(([, , h]) => h === 51).length;
  assert.equal(yuksek(e13), 6);
  assert.equal(yuksek(e8), 6);
  assert.equal(yuksek(c128), 0);
  assert.ok([e13, e8, c128].every((s) => s.dikdortgen.every(([, , h]) => h === 46 || h === 51)));

  assert.deepEqual(e13.metin, [
    ['4', '56', '9.5', 'start', '4'], ['33', '56', '9.5', 'middle', '006381'], ['79', '56', '9.5', 'middle', '333931'],
  ]);
  assert.deepEqual(e8.metin, [['42.5', '56', '9', 'middle', '96385074']]);
  assert.deepEqual(c128.metin, [['59.5', '56', '9', 'middle', 'ABC-12']]);
  assert.deepEqual(kacis.metin.map((m) => m[4]), ['A<B&"\'']);
  assert.match(kacis.svg, />A&lt;B&amp;&quot;&#39;</);
});

// Import from pasted rows and CSV files, and the export of the whole list.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { tarayiciAc } from '../tarayici.mjs';
import { zerafAc, belgeBekle, urun } from './zeraf.mjs';
import { STOK } from '../csv_durumlari.mjs';

const VERI = join(dirname(fileURLToPath(import.meta.url)), 'veri');

let tarayici;
before(async () => { tarayici = await tarayiciAc(); });
after(async () => { await tarayici?.close(); });

const SIMDI = 1.7e12;

async function ac(belgeler, secenek = {}) {
  const w = await zerafAc(tarayici, { belgeler, saat: { time: SIMDI - 60000 }, ...secenek });
  await w.sayfa.clock.pauseAt(SIMDI);
  return w;
}

// Money as a Turkish spreadsheet shows it: 1.234,50.
const trPara = (n) => n.toFixed(2).replace('.', ',').replace(/\B(?=(\d{3})+(?!\d))/g, '.');

const bildirimler = (sayfa) => sayfa.$$eval('.bld', (l) => l.map((b) => [b.textContent, b.className]));

test('the import dialog: its texts, the hint as rows are pasted, Aktar only with rows', async () => {
  const w = await ac({ urunler: [urun({ id: 'a', barkod: '8690000000011', ad: 'Şeker' })] });
  const { sayfa } = w;
  await sayfa.click('#iceAktarBtn');
  const d = await sayfa.evaluate(() => ({
    baslik: document.getElementById('aktarBaslik').textContent,
    metin: document.querySelector('#aktarIc .dlg-metin').textContent.replace(/\s+/g, ' '),
    kabul: document.getElementById('aDosya').accept,
    yer: document.getElementById('aMetin').placeholder,
    font: getComputedStyle(document.getElementById('aMetin')).fontFamily,
    alt: [...document.querySelectorAll('#aktarDlg .dlg-alt button')].map((b) => b.textContent),
  }));
  assert.equal(d.baslik, 'Ürün içe aktar');
  for (const parca of ['Barkod, Ürün adı, Fiyat, Eski fiyat, Birim, Miktar, Menşe, Raf, Kategori',
    'ZEDEFTER stok listesinin dışa aktarımı doğrudan okunur.', 'Aynı barkodlu ürünler güncellenir.']) assert.ok(d.metin.includes(parca), parca);
  assert.equal(d.kabul, '.csv,.txt,text/csv');
  assert.match(d.yer, /^Barkod;Ürün adı;Fiyat\n[0-9]+;[^;]+;[0-9,]+$/);
  assert.match(d.font, /mono/i);
  assert.deepEqual(d.alt, ['Vazgeç', 'Aktar']);
  assert.equal(await sayfa.textContent('#aIpucu'), 'Henüz okunacak satır yok.');
  assert.equal(await sayfa.isDisabled('#aAktar'), true);
  await sayfa.clock.runFor(30);
  assert.equal(await sayfa.evaluate(() => document.activeElement.id), 'aMetin');

  // Pasted from a spreadsheet: tabs, a header row.
  await sayfa.fill('#aMetin', 'Barkod\tÜrün adı\tFiyat\n8690000000011\tToz Şeker\t54,90\n\tSimit\t12\n8690000000028\tÇay\t');
  assert.equal(await sayfa.innerHTML('#aIpucu'),
    '<b>3</b> satır okundu · <b>2</b> yeni ürün · <b>1</b> güncelleme. İlk satır: Toz Şeker · ₺54,90');
  assert.equal(await sayfa.isDisabled('#aAktar'), false);
  // Opening again starts empty.
  await sayfa.click('#aktarDlg [data-kapat]');
  await sayfa.click('#iceAktarBtn');
  assert.equal(await sayfa.inputValue('#aMetin'), '');
  assert.equal(await sayfa.textContent('#aIpucu'), 'Henüz okunacak satır yok.');
  await w.kapat();
});

test('import merges by barcode, row by row, with one time stamp', async () => {
  const urunler = [
    urun({ id: 'a', barkod: '8690000000011', ad: 'Şeker', fiyat: 50, eski: 0, birim: 'kg', miktar: 1, raf: 'A-1', kategori: 'Temel',
      mensei: '', fiyatTarih: 100, basildi: 200 }),
    urun({ id: 'b', barkod: '8690000000028', ad: 'Çay', fiyat: 20, eski: 25, fiyatTarih: 100, basildi: 200 }),
    urun({ id: 'c', barkod: '', ad: 'Simit', fiyat: 10 }),
  ];
  const w = await ac({ urunler, 'etiket-ayar': { mensei: 'Türkiye' } });
  const { sayfa } = w;
  await sayfa.evaluate(() => ZERAF.durum.sec('c', true));
  await sayfa.click('#iceAktarBtn');
  await sayfa.fill('#aMetin', [
    'Barkod;Ürün adı;Fiyat;Eski fiyat;Birim;Miktar;Menşe;Raf;Kategori',
    '8690000000011;Toz Şeker;;;adet;5;Bursa;B-2;Kuru gıda', // known barcode, no price: the rest only
    '8690000000028;;20;30;;;;;', // same price, another old price: priced
    ';Simit;12;;;;;;', // no barcode: always new
    '8690000000035;Su;5;;lt;0,5;;;', // new barcode twice: one product,
    '8690000000035;Su 0,5 L;6;;;;Bolu;;', //   updated by the second row
    '8690000000042;Ad yok fiyat;0;;;;;;', // skipped
    '8690000000059;;;;;;;;', // skipped
  ].join('\n'));
  assert.equal(await sayfa.innerHTML('#aIpucu'),
    '<b>7</b> satır okundu · <b>5</b> yeni ürün · <b>2</b> güncelleme. İlk satır: Toz Şeker · ₺0,00');
  await sayfa.click('#aAktar');

  const r = await sayfa.evaluate(() => ({ U: ZERAF.durum.urunler, secili: ZERAF.durum.secililer(), acik: document.getElementById('aktarDlg').classList.contains('ac') }));
  assert.deepEqual(r.U[0], { ...urunler[0], ad: 'Toz Şeker', birim: 'kg', miktar: 5, mensei: 'Bursa', raf: 'B-2', kategori: 'Kuru gıda' });
  assert.deepEqual(r.U[1], { ...urunler[1], eski: 30, fiyatTarih: SIMDI });
  assert.deepEqual(r.U[2], urunler[2]);
  const yeni = r.U.slice(3);
  assert.equal(yeni.length, 2);
  const temel = { adet: 1, eklendi: SIMDI, fiyatTarih: SIMDI, eski: 0, raf: '', kategori: '' };
  assert.deepEqual(yeni[0], { ...temel, id: yeni[0].id, barkod: '', ad: 'Simit', fiyat: 12, birim: 'adet', miktar: 0, mensei: 'Türkiye' });
  assert.deepEqual(yeni[1], { ...temel, id: yeni[1].id, barkod: '8690000000035', ad: 'Su 0,5 L', fiyat: 6, birim: 'lt', miktar: 0.5, mensei: 'Bolu' });
  assert.ok(yeni[0].id !== yeni[1].id && !['a', 'b', 'c'].includes(yeni[0].id));
  assert.deepEqual(r.secili, ['c'], 'imported products are not selected');
  assert.equal(r.acik, false);
  assert.deepEqual(await bildirimler(sayfa), [['2 ürün eklendi, 2 ürünün fiyatı güncellendi.', 'bld ok']]);
  // Saved once the table is drawn: an import does not wait out the delayed write's 350 ms.
  await sayfa.clock.runFor(50);
  const l = await belgeBekle(w, 'urunler', (b) => b.length === 5);
  assert.deepEqual(l.map((u) => u.ad), ['Toz Şeker', 'Çay', 'Simit', 'Simit', 'Su 0,5 L']);

  // The same file again: nothing known is added or priced; rows without a barcode come again.
  await sayfa.click('#iceAktarBtn');
  await sayfa.fill('#aMetin', 'Barkod;Ürün adı;Fiyat\n8690000000035;Su 0,5 L;6\n;Simit;12');
  await sayfa.click('#aAktar');
  assert.deepEqual((await bildirimler(sayfa)).at(-1), ['1 ürün eklendi, 0 ürünün fiyatı güncellendi.', 'bld ok']);
  await w.kapat();
});

test('a CSV file saved by Excel in the Turkish code page is read from its bytes', async () => {
  const w = await ac({ urunler: [] });
  const { sayfa } = w;
  await sayfa.click('#iceAktarBtn');
  await sayfa.setInputFiles('#aDosya', join(VERI, 'excel-1254.csv'));
  await sayfa.waitForFunction(() => document.getElementById('aMetin').value !== '');
  // A text area gives its line ends as \n, whatever was put in.
  assert.equal(await sayfa.inputValue('#aMetin'), 'Barkod;Ürün Adı;Fiyat;Birim;Menşe\n8690000000011;Toz Şeker 1 kg;54,90;kg;Türkiye\n' +
    '8690000000028;Dağ Çileği Reçeli;89,50;adet;Isparta\n;Işıklı İnegöl Köftesi;145;kg;İnegöl\n');
  assert.equal(await sayfa.innerHTML('#aIpucu'),
    '<b>3</b> satır okundu · <b>3</b> yeni ürün · <b>0</b> güncelleme. İlk satır: Toz Şeker 1 kg · ₺54,90');
  await sayfa.click('#aAktar');
  assert.deepEqual(await sayfa.evaluate(() => ZERAF.durum.urunler.map((u) => [u.ad, u.mensei])),
    [['Toz Şeker 1 kg', 'Türkiye'], ['Dağ Çileği Reçeli', 'Isparta'], ['Işıklı İnegöl Köftesi', 'İnegöl']]);
  await w.kapat();
});

test('export: the whole list in stored order, named by the UTC date, through the host', async () => {
  const urunler = [urun({ id: 'a', barkod: '8690000000011', ad: 'Şeker; toz', fiyat: 2345.6 }), urun({ id: 'b', ad: 'Çay', fiyat: 20, eski: 25 })];
  // 00:30 on 10 March in Türkiye is still 9 March in UTC.
  const gece = Date.parse('2025-03-10T00:30:00+03:00');
  const w = await zerafAc(tarayici, { belgeler: { urunler }, saat: { time: gece - 60000 }, baglamAyari: { timezoneId: 'Europe/Istanbul' } });
  const { sayfa } = w;
  await sayfa.clock.pauseAt(gece);
  assert.equal(await sayfa.evaluate(() => new Date().getDate()), 10, 'the page runs in Türkiye time');
  // Search, filter and selection play no part.
  await sayfa.fill('#ara', 'çay');
  await sayfa.evaluate(() => ZERAF.durum.sec('b', true));
  const yol = await sayfa.evaluate(() => ZERAF.aktar.disaAktar());
  const klasor = join(w.profil.ev, 'Documents', 'ZENİRA');
  assert.equal(yol, join(klasor, 'urunler-2025-03-09.csv'));
  const bayt = readFileSync(yol);
  assert.deepEqual([...bayt.subarray(0, 3)], [0xef, 0xbb, 0xbf]);
  assert.equal(bayt.subarray(3).toString('utf8'), 'Barkod;Ürün adı;Fiyat;Eski fiyat;Birim;Miktar;Menşe;Raf;Kategori\r\n' +
    '8690000000011;"Şeker; toz";2.345,60;;adet;;;;\r\n;Çay;20,00;25,00;adet;;;;');
  assert.deepEqual(await bildirimler(sayfa), [['Kaydedildi: ' + yol, 'bld ok']]);
  // The settings screen's backup is the same export.
  await sayfa.clock.runFor(3 * 3600e3);
  await sayfa.click('[data-git="ayarlar"]');
  await sayfa.click('#yedekBtn');
  await sayfa.waitForFunction(() => document.querySelectorAll('.bld.ok').length === 1 && document.querySelector('.bld.ok').textContent.includes('03-10'));
  assert.equal(await sayfa.evaluate(() => ZERAF.aktar.disaAktarAdi(Date.now())), 'urunler-2025-03-10.csv');
  await w.kapat();
});

test('a failed export says so', async () => {
  const w = await ac({ urunler: [urun({ ad: 'Çay' })] });
  // Where the export folder belongs stands a file: the host cannot write there.
  mkdirSync(join(w.profil.ev, 'Documents'), { recursive: true });
  writeFileSync(join(w.profil.ev, 'Documents', 'ZENİRA'), '');
  assert.equal(await w.sayfa.evaluate(() => ZERAF.aktar.disaAktar()), '');
  assert.deepEqual(await bildirimler(w.sayfa), [['Dışa aktarılamadı: dosya kaydedilemedi.', 'bld h']]);
  await w.kapat();
});

// Chooses a file of the given text; answers the hint's states seen until the rows are read.
async function dosyaSec(sayfa, ad, metin) {
  await sayfa.evaluate(() => {
    window.__durumlar = [];
    new MutationObserver(() => window.__durumlar.push(document.getElementById('aIpucu').textContent))
      .observe(document.getElementById('aIpucu'), { childList: true, characterData: true, subtree: true });
  });
  await sayfa.setInputFiles('#aDosya', { name: ad, mimeType: 'text/csv', buffer: Buffer.from(metin) });
  await sayfa.waitForFunction(() => /satır okundu|Henüz okunacak/.test(document.getElementById('aIpucu').textContent) &&
    document.getElementById('aDosya').files.length === 1 && !document.getElementById('aIpucu').textContent.includes('…'), null,
  { timeout: 60000 });
  return sayfa.evaluate(() => window.__durumlar);
}

test('a large file stays out of the text area, is read a part at a time with a progress line, and reads as one text would', async () => {
  const w = await ac({ urunler: [urun({ id: 'a', barkod: '8690000000011', ad: 'Şeker', fiyat: 50 })] });
  const { sayfa } = w;
  await sayfa.click('#iceAktarBtn');
  // 10 MB: a header, then 120,000 rows with CR LF ends, quoted fields holding separators,
  // doubled quotes and line ends, so that parts are cut only between rows.
  const satir = (i) => `${8690000000000 + i * 7};"Ürün ""${i}""; kutu\r\n12 adet";${(i % 900) + 1},90;;adet;;Türkiye;R-${i};Gıda ${i % 40}`;
  const metin = 'Barkod;Ürün adı;Fiyat;Eski fiyat;Birim;Miktar;Menşe;Raf;Kategori\r\n' +
    Array.from({ length: 120000 }, (_, i) => satir(i)).join('\r\n') + '\r\n';
  assert.ok(metin.length > 9e6);
  const durumlar = await dosyaSec(sayfa, 'buyuk.csv', metin);
  assert.ok(durumlar.some((d) => /^Satırlar ayrılıyor… %\d+$/.test(d)), 'a progress line: ' + durumlar.slice(0, 5));
  assert.ok(durumlar.filter((d) => d.startsWith('Satırlar ayrılıyor… %')).length >= 10, 'the page drew between the parts');
  const r = await sayfa.evaluate(() => {
    const t = document.getElementById('aMetin');
    return { uzunluk: t.value.length, satir: t.value.split('\n').length, saltOkunur: t.readOnly,
      birak: !document.getElementById('aDosyaBirak').hidden, ipucu: document.getElementById('aIpucu').textContent };
  });
  assert.ok(r.uzunluk <= 10000 && r.satir <= 51, `a screenful in the text area: ${r.uzunluk} characters, ${r.satir} lines`);
  assert.equal(r.saltOkunur, true);
  assert.equal(r.birak, true);
  assert.equal(r.ipucu, '120.000 satır okundu · 120.000 yeni ürün · 0 güncelleme. İlk satır: Ürün "0"; kutu\n12 adet · ₺1,90' +
    'Metin kutusunda dosyanın yalnızca başı gösteriliyor; aktarılan, dosyanın tamamıdır.' +
    'Dikkat: metindeki 240.001 satır 120.001 kayıt olarak okundu; tırnak içindeki satır sonları alanın parçası sayıldı (ilki 2. satırda).');
  // The rows as the whole text gives them, part joins included.
  assert.equal(await sayfa.evaluate((m) => JSON.stringify(ZERAF.aktar.aktarilacak) === JSON.stringify(ZN.urunleriCoz(m)), metin), true);
  assert.equal(await sayfa.isDisabled('#aAktar'), false);

  // "Dosyayı kaldır" goes back to pasting.
  await sayfa.click('#aDosyaBirak');
  assert.deepEqual(await sayfa.evaluate(() => [document.getElementById('aMetin').value, document.getElementById('aMetin').readOnly,
    document.getElementById('aDosyaBirak').hidden, ZERAF.aktar.aktarilacak.length]), ['', false, true, 0]);
  assert.equal(await sayfa.textContent('#aIpucu'), 'Henüz okunacak satır yok.');
  await w.kapat();
});

test('files without a header, with CR ends, or with a quote that never closes read as one text would; the quote is named', async () => {
  const w = await ac({ urunler: [] });
  const { sayfa } = w;
  await sayfa.click('#iceAktarBtn');
  const uzun = (n, bitis) => Array.from({ length: n }, (_, i) => `${8690000000000 + i}\t"Ürün\t${i}"\t${i + 1},5`).join(bitis);
  const durumlar = [
    // [file, text, warning]
    ['basliksiz.csv', uzun(30000, '\n'), ''],
    ['cr.csv', 'Barkod,Ürün adı,Fiyat\r' + uzun(30000, '\r').replace(/\t/g, ','), ''],
    // One line of 10 MB: the third row opens a quote that never closes, and is too long to be a product.
    ['tirnak.csv', 'Barkod;Ürün adı;Fiyat\n8690000000011;Çay;54,90\n8690000000028;"Reçel 380 g;89,50;' + 'x'.repeat(10e6),
      'Dikkat: 3. satırda açılan tırnak (") kapanmıyor; tırnak, alanın bir karakteri olarak okundu.' +
      '1 satır çok uzun olduğu için alınmadı (en çok 20.000 karakter).'],
  ];
  for (const [ad, metin, uyari] of durumlar) {
    await dosyaSec(sayfa, ad, metin);
    const r = await sayfa.evaluate((m) => ({
      ayni: JSON.stringify(ZERAF.aktar.aktarilacak) === JSON.stringify(ZN.urunleriCoz(m)),
      n: ZERAF.aktar.aktarilacak.length,
      uzunluk: document.getElementById('aMetin').value.length,
      uyari: [...document.querySelectorAll('#aIpucu .aktar-uyari')].map((e) => e.textContent).join(''),
    }), metin);
    assert.equal(r.ayni, true, ad);
    assert.ok(r.n > 0 && r.uzunluk <= 10000, `${ad}: ${r.n} rows, ${r.uzunluk} characters shown`);
    assert.equal(r.uyari, uyari, ad);
  }
  // The row too long is left out: only the row before it imports.
  await sayfa.click('#aAktar');
  assert.deepEqual(await sayfa.evaluate(() => ZERAF.durum.urunler.map((u) => [u.barkod, u.ad.length])), [['8690000000011', 3]]);
  // Pasted text gets the same warning.
  await sayfa.click('#iceAktarBtn');
  await sayfa.fill('#aMetin', 'Barkod;Ürün adı;Fiyat\n1;"Su;5\n2;Çay;6');
  assert.equal(await sayfa.textContent('#aIpucu .aktar-uyari'),
    'Dikkat: 2. satırda açılan tırnak (") kapanmıyor; tırnak, alanın bir karakteri olarak okundu.');
  assert.deepEqual(await sayfa.evaluate(() => ZERAF.aktar.aktarilacak.map((r) => [r.ad, r.fiyat])), [['"Su', 5], ['Çay', 6]]);
  await w.kapat();
});

// Pastes text into the text area as the browser does: a paste event carrying it. Answers
// whether the page took the paste over (true) or left it to the browser.
async function yapistir(sayfa, metin) {
  return sayfa.evaluate((m) => {
    const alan = document.getElementById('aMetin');
    alan.focus();
    const dt = new DataTransfer();
    dt.setData('text/plain', m);
    const e = new ClipboardEvent('paste', { clipboardData: dt, bubbles: true, cancelable: true });
    alan.dispatchEvent(e);
    return e.defaultPrevented;
  }, metin);
}

test('a large paste never enters the text area: a screenful shows, the rows are counted, and Aktar stores every row', async () => {
  const w = await ac({ urunler: [urun({ id: 'a', barkod: '8690000000011', ad: 'Şeker', fiyat: 50 })] });
  const { sayfa } = w;
  await sayfa.click('#iceAktarBtn');
  // 30,000 rows as a spreadsheet copies them (tabs, CR LF); the first one reprices "a".
  const satirlar = ['Barkod\tÜrün adı\tFiyat', '8690000000011\tToz Şeker\t54,90'];
  for (let i = 1; i < 30000; i++) satirlar.push(`${2900000000000 + i}\tÜrün ${i}\t${(i % 500) + 1},25`);
  const metin = satirlar.join('\r\n');
  // A small paste is the browser's: the page leaves it alone.
  assert.equal(await yapistir(sayfa, 'Barkod;Ürün adı;Fiyat\n1;Su;5'), false);
  assert.equal(await yapistir(sayfa, metin), true);
  await sayfa.waitForFunction(() => document.getElementById('aIpucu').textContent.includes('satır okundu'), null, { timeout: 60000 });
  const r = await sayfa.evaluate(() => {
    const t = document.getElementById('aMetin');
    return { metin: t.value, saltOkunur: t.readOnly, dugme: document.getElementById('aDosyaBirak').hidden ? '' : document.getElementById('aDosyaBirak').textContent,
      ipucu: document.getElementById('aIpucu').textContent, aktar: !document.getElementById('aAktar').disabled };
  });
  assert.ok(r.metin.length <= 10000 && r.metin.split('\n').length <= 51, `a screenful: ${r.metin.length} characters`);
  // (a text area gives its line ends as LF)
  assert.ok(metin.replace(/\r\n/g, '\n').startsWith(r.metin) && r.metin.startsWith(satirlar.slice(0, 3).join('\n')), 'the first lines, as pasted');
  assert.deepEqual([r.saltOkunur, r.dugme, r.aktar], [true, 'Yapıştırılanı kaldır', true]);
  assert.equal(r.ipucu, '30.000 satır okundu · 29.999 yeni ürün · 1 güncelleme. İlk satır: Toz Şeker · ₺54,90' +
    'Metin kutusunda yapıştırılan metnin yalnızca başı gösteriliyor; aktarılan, tamamıdır.');
  await sayfa.click('#aAktar');
  await sayfa.clock.runFor(350);
  const l = await belgeBekle(w, 'urunler', (b) => b.length === 30000, 20000);
  assert.deepEqual([l[0].id, l[0].ad, l[0].fiyat, l[0].fiyatTarih], ['a', 'Toz Şeker', 54.9, SIMDI]);
  assert.deepEqual([l[1].barkod, l[1].ad, l[1].fiyat], ['2900000000001', 'Ürün 1', 2.25]);
  assert.deepEqual([l.at(-1).barkod, l.at(-1).ad, l.at(-1).fiyat], ['2900000029999', 'Ürün 29999', 500.25]);
  assert.deepEqual(await bildirimler(sayfa), [['29.999 ürün eklendi, 1 ürünün fiyatı güncellendi.', 'bld ok']]);

  // Pasting again after taking it away: back to an empty, writable text area.
  await sayfa.click('#iceAktarBtn');
  await yapistir(sayfa, metin);
  await sayfa.waitForFunction(() => document.getElementById('aIpucu').textContent.includes('satır okundu'), null, { timeout: 60000 });
  await sayfa.click('#aDosyaBirak');
  assert.deepEqual(await sayfa.evaluate(() => [document.getElementById('aMetin').value, document.getElementById('aMetin').readOnly,
    ZERAF.aktar.aktarilacak.length]), ['', false, 0]);
  await w.kapat();
});

// Inch marks written unquoted, a few rows apart, as a shop program exports them: the quote
// in Monitör 24" once opened quoting, so the hint read 2 rows, the notice "0 ürün eklendi,
// 2 ürünün fiyatı güncellendi." and the monitor took the TV's price and a three-line name.
test('inch marks in names: every product keeps its own price and name', async () => {
  const w = await ac({ urunler: STOK });
  const { sayfa } = w;
  await sayfa.click('#iceAktarBtn');
  await sayfa.fill('#aMetin', 'Barkod;Ürün adı;Fiyat\n8690000000011;Monitör 24";1899\n8690000000028;HDMI kablo 1,5 m;45\n' +
    '8690000000035;TV 55";24000\n8690000000042;Duvar askı aparatı;90');
  assert.equal(await sayfa.innerHTML('#aIpucu'),
    '<b>4</b> satır okundu · <b>0</b> yeni ürün · <b>4</b> güncelleme. İlk satır: Monitör 24" · ₺1.899,00');
  await sayfa.click('#aAktar');
  assert.deepEqual(await bildirimler(sayfa), [['0 ürün eklendi, 4 ürünün fiyatı güncellendi.', 'bld ok']]);
  await sayfa.clock.runFor(50);
  const l = await belgeBekle(w, 'urunler', (b) => b[0].fiyat !== STOK[0].fiyat);
  // The file has no old-price column: the old prices stay, the one the new price passed goes.
  assert.deepEqual(l.map((u) => [u.ad, u.fiyat, u.eski, u.fiyatTarih]), [
    ['Monitör 24"', 1899, 2199, SIMDI], ['HDMI kablo 1,5 m', 45, 0, SIMDI], ['TV 55"', 24000, 27500, SIMDI],
    ['Duvar askı aparatı', 90, 120, SIMDI],
  ]);
  await w.kapat();
});

// A price list alone (Barkod / Ad / Satış Fiyatı) over a list with discounts: a file
// without an old-price column once set every old price it touched to 0, and the
// discounted products went from 9,456 to 1,850.
test('a file of prices alone keeps old prices, origins, shelves, categories, units and amounts; an empty old-price cell ends a discount', async () => {
  const birimler = ['adet', 'kg', 'g', 'lt', 'ml', 'm'];
  const liste = Array.from({ length: 400 }, (_, i) => urun({
    id: 'p' + i, barkod: String(8690000100000 + i), ad: 'Ürün ' + i, fiyat: 100 + i, eski: i % 2 ? 150 + i : 0,
    birim: birimler[i % 6], miktar: i % 6 ? 250 : 0, mensei: 'Menşe ' + (i % 7), raf: 'R-' + i, kategori: 'K' + (i % 5),
    fiyatTarih: 100, basildi: 200,
  }));
  const w = await ac({ urunler: liste });
  const { sayfa } = w;
  const indirimli = () => sayfa.textContent('#kartIndirim');
  assert.equal(await indirimli(), '200');
  // New prices 5 below for all; 10 of the discounted go to their old price or above it.
  const yeniFiyat = (i) => (i % 2 && i < 20 ? 150 + i + (i % 4 === 1 ? 0 : 5) : 95 + i);
  const metin = '\uFEFFBarkod;Ad;Satış Fiyatı\r\n' +
    liste.map((u, i) => `${u.barkod};${u.ad};${trPara(yeniFiyat(i))}`).join('\r\n') + '\r\n';
  await sayfa.click('#iceAktarBtn');
  await sayfa.setInputFiles('#aDosya', { name: 'fiyatlar.csv', mimeType: 'text/csv', buffer: Buffer.from(metin) });
  await sayfa.waitForFunction(() => document.getElementById('aIpucu').textContent.includes('satır okundu'));
  await sayfa.click('#aAktar');
  assert.deepEqual((await bildirimler(sayfa)).at(-1), ['0 ürün eklendi, 400 ürünün fiyatı güncellendi.', 'bld ok']);
  assert.equal(await indirimli(), '190');
  await sayfa.clock.runFor(50);
  const l = await belgeBekle(w, 'urunler', (b) => b[0].fiyat === 95);
  l.forEach((u, i) => {
    const once = liste[i];
    const eski = once.eski && yeniFiyat(i) >= once.eski ? 0 : once.eski;
    assert.deepEqual(u, { ...once, fiyat: yeniFiyat(i), eski, fiyatTarih: SIMDI }, u.ad);
  });

  // A file with the column and an empty cell: that product has no old price any more.
  await sayfa.click('#iceAktarBtn');
  await sayfa.fill('#aMetin', 'Barkod;Ad;Fiyat;Eski fiyat\n8690000100021;Ürün 21;150;\n8690000100023;Ürün 23;150;200');
  await sayfa.click('#aAktar');
  const u = await sayfa.evaluate(() => ZERAF.durum.urunler.filter((x) => ['p21', 'p23'].includes(x.id)).map((x) => [x.fiyat, x.eski]));
  assert.deepEqual(u, [[150, 0], [150, 200]]);
  await w.kapat();
});

// Read as the kiosk and stored files read them, but said before "Aktar": a barcode a
// spreadsheet wrote in scientific notation, a price whose dot may mean thousands.
test('the preview names barcodes in scientific notation and prices with a dot and three digits, as they will be read', async () => {
  const w = await ac({ urunler: [] });
  const { sayfa } = w;
  await sayfa.click('#iceAktarBtn');
  await sayfa.fill('#aMetin', 'Barkod;Ürün adı;Fiyat;Eski fiyat\n8,69050E+12;Süt;1.250;\n8,69051E+12;Ayran;12,5;14.000\n' +
    '8690000000028;Çay;1.250,00;');
  const t = await sayfa.innerText('#aIpucu');
  assert.match(t, /İlk satır: Süt · ₺1,25/);
  assert.ok(t.includes('Dikkat: 2 barkod bilimsel gösterimle yazılmış (8,69050E+12 → 8690500000000 olarak okunur); ' +
    'tablo programı son haneleri sıfırladıysa bu barkodlar yanlıştır.'), t);
  assert.ok(t.includes('Dikkat: 2 fiyatta noktadan sonra üç rakam var: 1.250 → ₺1,25 olarak okunur.'), t);
  // Nothing of it in a file that has none.
  await sayfa.fill('#aMetin', 'Barkod;Ürün adı;Fiyat\n8690000000028;Çay;1.250,00');
  assert.doesNotMatch(await sayfa.innerText('#aIpucu'), /Dikkat/);
  await w.kapat();
});

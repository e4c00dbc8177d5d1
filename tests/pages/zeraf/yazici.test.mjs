// Printer profiles and what the print screen does with them: the settings screen's
// profiles and calibration, the printer each template uses, labels whose barcode will not
// print, a roll label turned or refused, the host's answer to a print, and a long job.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc } from '../tarayici.mjs';
import { zerafAc, belgeBekle, urun } from './zeraf.mjs';

let tarayici;
before(async () => { tarayici = await tarayiciAc(); });
after(async () => { await tarayici?.close(); });

const VARSAYILAN = [
  { id: 'termal', ad: 'Termal 203 dpi', dpi: 203, genislik: 104, ox: 0, oy: 0, sx: 100, sy: 100 },
  { id: 'lazer', ad: 'Lazer A4 600 dpi', dpi: 600, genislik: 210, ox: 0, oy: 0, sx: 100, sy: 100 },
];
const UZUN = 'ZERAF-0123456789-ABCDEFGHIJKLMNOPQRSTUVWXYZ-012345'; // Code 128, 48 characters

// window.print replaced by one that answers as the desktop host does, and counts its calls.
function hostYanitlar(sayfa, yanit) {
  return sayfa.evaluate((yanit) => {
    if (!('znBaskiYaniti' in window)) Object.defineProperty(window, 'znBaskiYaniti', { value: true });
    window.__baski = 0;
    window.__yanit = yanit;
    window.print = () => {
      window.__baski++;
      setTimeout(() => document.dispatchEvent(new CustomEvent('zn-baski', { detail: window.__yanit })), 0);
    };
  }, yanit);
}
const bildirimler = (sayfa) => sayfa.$$eval('.bld', (l) => l.map((b) => [b.textContent, b.className]));

test('profiles: an old settings file gets the defaults; edits, additions and deletions stored; each template\'s printer', async () => {
  const w = await zerafAc(tarayici, { belgeler: { 'etiket-ayar': { sablon: 't-58x40', magaza: 'Yıldız' } } });
  const { sayfa } = w;
  assert.deepEqual(await sayfa.evaluate(() => [ZERAF.durum.ayar.profiller, ZERAF.durum.ayar.sablonProfil]), [VARSAYILAN, {}]);
  // By kind: rolls on the thermal printer, sheets on the laser.
  assert.deepEqual(await sayfa.evaluate(() => Object.keys(ZERAF.etiket.SABLON).map((k) => ZERAF.yazici.profil(k).id)),
    ['lazer', 'lazer', 'lazer', 'lazer', 'lazer', 'termal', 'termal', 'termal', 'termal']);

  await sayfa.click('[data-git="ayarlar"]');
  const satir = (i, alan) => `#yaziciGovde tr:nth-child(${i}) [data-alan="${alan}"]`;
  await sayfa.fill(satir(1, 'ad'), 'Zebra GK420d');
  await sayfa.selectOption(satir(1, 'dpi'), '300');
  await sayfa.fill(satir(1, 'genislik'), '56');
  await sayfa.fill(satir(2, 'ox'), '-0,4');
  // What no profile can take is not stored; leaving the field shows the stored value again.
  await sayfa.fill(satir(1, 'sx'), '300');
  await sayfa.dispatchEvent(satir(1, 'sx'), 'change');
  let ayar = await belgeBekle(w, 'etiket-ayar', (b) => b.profiller?.[1]?.ox === -0.4);
  assert.deepEqual(ayar.profiller, [{ ...VARSAYILAN[0], ad: 'Zebra GK420d', dpi: 300, genislik: 56 }, { ...VARSAYILAN[1], ox: -0.4 }]);
  assert.equal(await sayfa.inputValue(satir(1, 'sx')), '100');
  assert.equal(ayar.magaza, 'Yıldız', 'the other settings as they were');

  await sayfa.click('#yaziciEkleBtn');
  const yeni = await sayfa.evaluate(() => ZERAF.durum.ayar.profiller[2].id);
  await sayfa.selectOption('[data-sablon="t-40x30"]', yeni);
  ayar = await belgeBekle(w, 'etiket-ayar', (b) => b.sablonProfil?.['t-40x30'] === yeni);
  assert.deepEqual(ayar.profiller[2], { ...VARSAYILAN[0], id: yeni, ad: 'Yeni yazıcı' });
  // The print screen's chooser is the template's printer.
  await sayfa.click('[data-git="yazdir"]');
  await sayfa.selectOption('#sablon', 't-40x30');
  assert.equal(await sayfa.inputValue('#yazici'), yeni);
  await sayfa.selectOption('#yazici', 'lazer');
  ayar = await belgeBekle(w, 'etiket-ayar', (b) => b.sablonProfil?.['t-40x30'] === 'lazer');
  await sayfa.selectOption('#yazici', yeni);
  await belgeBekle(w, 'etiket-ayar', (b) => b.sablonProfil?.['t-40x30'] === yeni);

  // Deleting a profile sends its templates back to their kind's printer; the last one stays.
  const sorular = [];
  sayfa.on('dialog', (d) => { sorular.push(d.message()); d.accept(); });
  await sayfa.click('[data-git="ayarlar"]');
  await sayfa.click('#yaziciGovde tr:nth-child(3) [data-is="sil"]');
  ayar = await belgeBekle(w, 'etiket-ayar', (b) => b.profiller.length === 2);
  assert.deepEqual(ayar.sablonProfil, {});
  assert.deepEqual(sorular, ['«Yeni yazıcı» yazıcısı silinsin mi? Onunla basılan şablonlar varsayılan yazıcıya döner.']);
  await sayfa.click('#yaziciGovde tr:nth-child(2) [data-is="sil"]');
  await belgeBekle(w, 'etiket-ayar', (b) => b.profiller.length === 1);
  await sayfa.click('#yaziciGovde tr:nth-child(1) [data-is="sil"]');
  assert.deepEqual((await bildirimler(sayfa)).at(-1), ['En az bir yazıcı kalmalı.', 'bld h']);
  assert.equal(await sayfa.evaluate(() => ZERAF.durum.ayar.profiller.length), 1);
  await w.kapat();

  // Stored values no profile can take read as the defaults; a repeated id is dropped.
  const w2 = await zerafAc(tarayici, { belgeler: { 'etiket-ayar': { profiller: [
    { id: 'a', ad: '  ', dpi: 150, genislik: 'geniş', ox: 99, oy: '1,5', sx: 300, sy: 98.5 }, { id: 'a', ad: 'İkinci' }, 'yazı'] } } });
  assert.deepEqual(await w2.sayfa.evaluate(() => ZERAF.durum.ayar.profiller), [
    { id: 'a', ad: 'Termal 203 dpi', dpi: 203, genislik: 104, ox: 0, oy: 1.5, sx: 100, sy: 98.5 },
    { id: 'termal', ad: 'Termal 203 dpi', dpi: 203, genislik: 104, ox: 0, oy: 0, sx: 100, sy: 100 }]);
  await w2.kapat();
});

test('calibration: the sheet of the chosen paper, and four distances that cancel the printer\'s error', async () => {
  const w = await zerafAc(tarayici);
  const { sayfa } = w;
  await hostYanitlar(sayfa, 'basildi');
  await sayfa.click('[data-git="ayarlar"]');
  await sayfa.click('#yaziciGovde tr:nth-child(1) [data-is="kal"]');
  assert.equal(await sayfa.$eval('#kalDlg', (d) => d.classList.contains('ac')), true);
  // The thermal printer's papers, its own templates' first: 58 × 40 mm has 11 marks across, 7 down.
  assert.match(await sayfa.$eval('#kalKagit option', (o) => o.textContent), /^58 × 40 mm — Termal rulo · 58×40 mm$/);
  assert.deepEqual(await sayfa.$$eval('#kalDlg .form-izgara .alan', (l) => l.map((e) => [e.firstChild.textContent.trim(),
    e.querySelector('input').placeholder])), [
    ['Sol kenardan 1 numaralı işarete', 'olması gereken 5'],
    ['1 numaralı işaretten 11 numaralı işarete (yatay)', 'olması gereken 50'],
    ['Üst kenardan 1 numaralı işarete', 'olması gereken 5'],
    ['1 numaralı işaretten 7 numaralı işarete (dikey)', 'olması gereken 30']]);
  await sayfa.click('#kalYazdirBtn');
  assert.deepEqual(await sayfa.evaluate(() => ({ s: [...document.querySelectorAll('#baski .sayfa')].map((s) => [s.style.width, s.style.height]),
    kural: document.getElementById('sayfaStil').textContent })), { s: [['58mm', '40mm']], kural: '@page { size: 58mm 40mm; margin: 0; }' });
  await sayfa.waitForFunction(() => window.__baski === 1);

  // A printer that puts x at a + b·x: the sheet, printed with the present correction c, has its
  // marks at a + b·c(x); what the ruler reads makes the correction after which they are where
  // they should be.
  const yazici = { x: [0.8, 1.012], y: [-0.3, 0.995] };
  const olc = (P) => {
    const c = (o, s, x) => o + (s / 100) * x;
    const p = ([a, b], v) => a + b * v;
    return { kalSol: p(yazici.x, c(P.ox, P.sx, 5)), kalYatay: p(yazici.x, c(P.ox, P.sx, 55)) - p(yazici.x, c(P.ox, P.sx, 5)),
      kalUst: p(yazici.y, c(P.oy, P.sy, 5)), kalDikey: p(yazici.y, c(P.oy, P.sy, 35)) - p(yazici.y, c(P.oy, P.sy, 5)) };
  };
  const uygula = async (o) => {
    for (const [id, v] of Object.entries(o)) await sayfa.fill('#' + id, String(v).replace('.', ','));
    await sayfa.click('#kalUygulaBtn');
  };
  await uygula({ kalSol: '', kalYatay: '50', kalUst: '5', kalDikey: '30' });
  assert.match(await sayfa.textContent('#kalIpucu'), /^Ölçüler kullanılamadı/);
  await uygula(olc(VARSAYILAN[0]));
  const ayar = await belgeBekle(w, 'etiket-ayar', (b) => b.profiller?.[0].sx !== 100);
  const P = ayar.profiller[0];
  assert.equal(await sayfa.$eval('#kalDlg', (d) => d.classList.contains('ac')), false);
  // The printer's own error undone: a + b·(o + s·x) = x, to the hundredth kept.
  for (const [eksen, o, s] of [['x', P.ox, P.sx], ['y', P.oy, P.sy]]) {
    for (const x of [5, 30, 55]) {
      const [a, b] = yazici[eksen];
      assert.ok(Math.abs(a + b * (o + (s / 100) * x) - x) < 0.02, `${eksen} ${x}: ${JSON.stringify(P)}`);
    }
  }
  // Measured again on a sheet printed so, nothing is left to correct.
  await sayfa.click('#yaziciGovde tr:nth-child(1) [data-is="kal"]');
  await uygula(olc(P));
  const ayar2 = await belgeBekle(w, 'etiket-ayar', (b) => b.profiller[0] !== undefined);
  for (const k of ['ox', 'oy', 'sx', 'sy']) assert.ok(Math.abs(ayar2.profiller[0][k] - P[k]) <= 0.011, k);
  await w.kapat();
});

test('the print screen: the printer in use, labels whose barcode will not print counted and marked before printing', async () => {
  const urunler = [urun({ id: 'a', barkod: '8690504000013', adet: 3, basildi: 0 }), urun({ id: 'b', barkod: UZUN, adet: 2, basildi: 0 }),
    urun({ id: 'c', barkod: 'ÇAY-1', basildi: 0 })];
  const w = await zerafAc(tarayici, { belgeler: { urunler, 'etiket-ayar': { sablon: 't-40x30' } } });
  const { sayfa } = w;
  await sayfa.click('[data-git="yazdir"]');
  const ekran = () => sayfa.evaluate(() => ({
    bilgi: document.getElementById('yaziciBilgi').textContent,
    uyari: document.getElementById('yazdirUyari').hidden ? null : document.getElementById('yazdirUyari').textContent,
    yazici: document.getElementById('yazici').value,
    isaret: [...document.querySelectorAll('#onizleme .et')].map((e) => (e.querySelector('.bk-sigmaz') ? 'sığmıyor'
      : e.querySelector('svg.bk-cizim') ? 'barkod' : '')),
  }));
  assert.deepEqual(await ekran(), {
    bilgi: '203 dpi · barkod modülü en az 2 nokta (0,25 mm)',
    uyari: '2 etikette barkod okunur boyutta sığmıyor; bu etiketler barkodsuz basılır.\n' +
      '1 etikette barkod çizilemiyor (geçersiz karakter); bu etiketler barkodsuz basılır.',
    yazici: 'termal',
    isaret: ['barkod', 'barkod', 'barkod', 'sığmıyor', 'sığmıyor', ''],
  });
  // On the laser's finer dots the long code still does not fit a 40 mm label.
  await sayfa.selectOption('#yazici', 'lazer');
  assert.equal((await ekran()).bilgi, '600 dpi · barkod modülü en az 6 nokta (0,25 mm)');
  // Printed, the marked label's place is empty: no bars, and the mark itself never prints.
  await sayfa.evaluate(() => ZERAF.yazdir.baskiHazirla());
  await sayfa.emulateMedia({ media: 'print' });
  assert.deepEqual(await sayfa.evaluate(() => [...document.querySelectorAll('#baski .et')].map((e) => [
    e.querySelectorAll('svg.bk-cizim').length, e.querySelector('.bk-sigmaz') ? getComputedStyle(e.querySelector('.bk-sigmaz')).visibility : null])),
  [[1, null], [1, null], [1, null], [0, 'hidden'], [0, 'hidden'], [0, null]]);
  await w.kapat();
});

test('a roll template wider than the printer: turned when its other side fits, else refused with a message', async () => {
  const urunler = [urun({ id: 'a', barkod: '8690504000013', fiyat: 80, eski: 100, basildi: 0 })];
  const profiller = [{ id: 'dar', ad: 'Termal 56 mm', dpi: 203, genislik: 56 }, { id: 'cokdar', ad: 'Termal 48 mm', dpi: 203, genislik: 48 }];
  const w = await zerafAc(tarayici, { belgeler: { urunler, 'etiket-ayar': { sablon: 't-58x40', profiller,
    sablonProfil: { 't-58x40': 'dar', 't-100x50': 'cokdar' } } } });
  const { sayfa } = w;
  await hostYanitlar(sayfa, 'basildi');
  await sayfa.click('[data-git="yazdir"]');
  assert.equal(await sayfa.textContent('#yaziciBilgi'), '203 dpi · barkod modülü en az 2 nokta (0,25 mm)\n' +
    'Etiket yazıcının basılabilir genişliğine (56 mm) sığsın diye 90° döndürülerek basılır.');
  const r = await sayfa.evaluate(() => {
    ZERAF.yazdir.baskiHazirla();
    const s = document.querySelector('#baski .sayfa');
    const h = s.querySelector('.hucre');
    return { boy: [s.style.width, s.style.height], hucre: [h.style.width, h.style.height, h.style.transform],
      kural: document.getElementById('sayfaStil').textContent };
  });
  // 40 mm across the head, 58 mm along the roll; the label's top edge along the page's right.
  assert.deepEqual(r, { boy: ['40mm', '58mm'], hucre: ['58mm', '40mm', 'translate(40mm, 0mm) rotate(90deg)'],
    kural: '@page { size: 40mm 58mm; margin: 0; }' });
  // 100 × 50 mm on a 48 mm head fits neither way: said on the screen and when printing, no dialog.
  await sayfa.selectOption('#sablon', 't-100x50');
  const red = 'Bu şablon (100 × 50 mm) «Termal 48 mm» yazıcısının basılabilir genişliğine (48 mm) sığmıyor; döndürülse de sığmaz. ' +
    'Şablonun yazıcısını değiştirin.';
  assert.equal(await sayfa.textContent('#yazdirUyari'), red);
  assert.equal(await sayfa.evaluate(() => ZERAF.yazdir.yazdir()), false);
  assert.deepEqual((await bildirimler(sayfa)).at(-1), [red, 'bld h']);
  await sayfa.waitForTimeout(150);
  assert.equal(await sayfa.evaluate(() => window.__baski), 0);
  await w.kapat();
});

test('printed means printed: only the host\'s "printed" marks the products', async () => {
  const urunler = ['a', 'b'].map((id) => urun({ id, barkod: 'RAF-1', basildi: 0, fiyatTarih: 5 }));
  const w = await zerafAc(tarayici, { belgeler: { urunler } });
  const { sayfa } = w;
  await sayfa.click('[data-git="yazdir"]');
  const durumlar = [
    ['vazgecildi', 'Yazdırma iptal edildi; ürünler basılmamış sayılır.', 'bld'],
    ['hata', 'Yazdırılamadı; ürünler basılmamış sayılır.', 'bld h'],
    ['bilinmiyor', 'Yazdırmanın sonucu alınamadı; ürünler basılmamış sayılır.', 'bld'],
  ];
  for (const [yanit, metin, sinif] of durumlar) {
    await hostYanitlar(sayfa, yanit);
    assert.equal(await sayfa.evaluate(() => ZERAF.yazdir.yazdir()), true);
    await sayfa.waitForFunction((m) => [...document.querySelectorAll('.bld')].some((b) => b.textContent === m), metin);
    assert.deepEqual((await bildirimler(sayfa)).at(-1), [metin, sinif], yanit);
    assert.deepEqual(await sayfa.evaluate(() => ZERAF.durum.urunler.map((u) => u.basildi)), [0, 0], yanit);
  }
  await hostYanitlar(sayfa, 'basildi');
  assert.equal(await sayfa.evaluate(() => ZERAF.yazdir.yazdir()), true);
  const kayit = await belgeBekle(w, 'urunler', (b) => b.every((u) => u.basildi > 5));
  assert.equal(kayit.length, 2);
  assert.deepEqual((await bildirimler(sayfa)).at(-1), ['2 etiket yazdırmaya gönderildi.', 'bld ok']);
  await w.kapat();
});

test('a long job: the preview holds the pages in view; more than 1,000 labels asked about, then composed in pieces', async () => {
  const urunler = Array.from({ length: 1500 }, (_, i) => urun({ id: 'p' + i, ad: 'Ürün ' + (i + 1), barkod: String(869000000000 + i),
    basildi: 0 }));
  const w = await zerafAc(tarayici, { belgeler: { urunler }, boyut: { width: 1366, height: 768 } });
  const { sayfa } = w;
  await sayfa.click('[data-git="yazdir"]');
  assert.equal(await sayfa.textContent('#ozet'), '1.500 ürün · 1.500 etiket · 63 sayfa');
  const gorunen = () => sayfa.evaluate(() => [...document.querySelectorAll('#onizleme .et .ad')].map((a) => a.textContent));
  let l = await gorunen();
  assert.ok(l.length > 0 && l.length <= 24 * 4, `${l.length} labels composed for the view`);
  assert.equal(l[0], 'Ürün 1');
  // Scrolled to the end, the last pages are composed and the first ones let go.
  await sayfa.$eval('#onizleme', (o) => { o.scrollTop = o.scrollHeight; });
  await sayfa.waitForFunction(() => [...document.querySelectorAll('#onizleme .et .ad')].some((a) => a.textContent === 'Ürün 1500'));
  l = await gorunen();
  assert.ok(!l.includes('Ürün 1') && l.length <= 24 * 4, `${l.length} labels after scrolling`);

  const sorular = [];
  let evet = false;
  sayfa.on('dialog', (d) => { sorular.push(d.message()); evet ? d.accept() : d.dismiss(); });
  await hostYanitlar(sayfa, 'basildi');
  assert.equal(await sayfa.evaluate(() => ZERAF.yazdir.yazdir()), false);
  assert.deepEqual(sorular, ['1.500 etiket (63 sayfa) yazdırılacak. Devam edilsin mi?']);
  evet = true;
  assert.equal(await sayfa.evaluate(() => ZERAF.yazdir.yazdir()), true);
  // The first piece is composed at once, the rest in later turns, then the dialog.
  const ilk = await sayfa.evaluate(() => document.querySelectorAll('#baski .et').length);
  assert.ok(ilk > 0 && ilk < 1500, `${ilk} labels in the first piece`);
  await sayfa.waitForFunction(() => window.__baski === 1);
  assert.deepEqual(await sayfa.evaluate(() => [document.querySelectorAll('#baski .sayfa').length, document.querySelectorAll('#baski .et').length]),
    [63, 1500]);
  await belgeBekle(w, 'urunler', (b) => b.every((u) => u.basildi > 0), 15000);
  await w.kapat();
});

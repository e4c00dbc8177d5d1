// The product list screen: rows, filters, search, the selection and the counters.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc } from '../tarayici.mjs';
import { zerafAc, belgeBekle, urun } from './zeraf.mjs';
import { urunUret } from './urun_uret.mjs';

let tarayici;
before(async () => { tarayici = await tarayiciAc(); });
after(async () => { await tarayici?.close(); });

const satirlar = (sayfa) => sayfa.$$eval('#govde tr[data-id]', (l) => l.map((t) => t.dataset.id));
const sayilar = (sayfa) => sayfa.evaluate(() => ({
  kart: ['kartUrun', 'kartDegisen', 'kartIndirim', 'kartSecili'].map((id) => document.getElementById(id).textContent),
  kaynak: [...document.querySelectorAll('[data-say]')].map((e) => [e.dataset.say, e.textContent]),
  toplu: !document.getElementById('topluBtn').disabled,
}));

// The table as drawn: the rows in the document, where they start, and the two spacers
// that stand for the rows not drawn.
const tablo = (sayfa) => sayfa.evaluate(() => {
  const g = document.getElementById('govde');
  const ilk = g.querySelector('tr[data-i]');
  return {
    idler: [...g.querySelectorAll('tr[data-id]')].map((t) => t.dataset.id),
    ilk: ilk ? Number(ilk.dataset.i) : -1,
    boy: ilk ? ilk.getBoundingClientRect().height : 0,
    ust: g.querySelector('.bosluk-ust td').getBoundingClientRect().height,
    alt: g.querySelector('.bosluk-alt td').getBoundingClientRect().height,
    son: g.lastElementChild.className,
  };
});
// The product whose row shows at the top of the scrolling card, under its head row.
const ustteki = (sayfa) => sayfa.evaluate(() => {
  const k = document.getElementById('tabloKap').getBoundingClientRect();
  const bas = document.querySelector('.tablo thead').getBoundingClientRect().height;
  return document.elementFromPoint(k.left + 300, k.top + bas + 5)?.closest('tr')?.dataset.id ?? null;
});
const kaydir = async (sayfa, y) => {
  await sayfa.$eval('#tabloKap', (k, y) => { k.scrollTop = y; }, y);
  await sayfa.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
};

test('601 matches: the table stands for 600 rows and ends with the notice; select-all takes all 601', async () => {
  const urunler = [];
  for (let i = 0; i < 601; i++) urunler.push(urun({ id: 'p' + i, ad: 'Süt ' + i }));
  urunler.push(urun({ id: 'baska', ad: 'Ekmek' }));
  const w = await zerafAc(tarayici, { belgeler: { urunler }, boyut: { width: 1366, height: 768 } });
  const { sayfa } = w;
  let t = await tablo(sayfa);
  // Only the rows in view and a margin are drawn; the spacers and rows are as tall as 600 rows.
  assert.ok(t.idler.length > 10 && t.idler.length < 60, `${t.idler.length} rows drawn`);
  assert.deepEqual(t.idler.slice(0, 3), ['p0', 'p1', 'p2']);
  assert.ok(Math.abs(t.ust + t.alt + t.idler.length * t.boy - 600 * t.boy) < 1, JSON.stringify(t));
  await sayfa.fill('#ara', 'süt');
  await sayfa.waitForFunction(() => document.querySelector('#govde .fazla')?.textContent.includes('(601 '));
  const r = await sayfa.evaluate(() => ({
    fazla: document.querySelector('#govde .fazla').textContent,
    son: document.querySelector('#govde tr:last-child').className,
    kolon: document.querySelector('#govde .fazla td').colSpan,
  }));
  assert.deepEqual(r, { fazla: 'İlk 600 ürün gösteriliyor — aramayı daraltın (601 sonuç).', son: 'fazla', kolon: 8 });
  // At the bottom of the card: the 600th match is the last row, then the notice; nothing beyond.
  await kaydir(sayfa, 1e6);
  t = await tablo(sayfa);
  assert.equal(t.idler.at(-1), 'p599');
  assert.equal(t.son, 'fazla');
  assert.equal(t.alt, 0);
  assert.equal(await sayfa.evaluate(() => !!document.querySelector('#govde tr[data-id="p600"]')), false);
  await sayfa.check('#hepsi');
  assert.equal(await sayfa.evaluate(() => ZERAF.durum.secili.size), 601);
  assert.equal(await sayfa.evaluate(() => ZERAF.durum.secili.has('p600') && !ZERAF.durum.secili.has('baska')), true);
  assert.equal((await sayilar(sayfa)).kart[3], '601');
  assert.equal(await sayfa.$eval('#hepsi', (h) => h.checked), true);
  await sayfa.uncheck('#hepsi');
  assert.equal(await sayfa.evaluate(() => ZERAF.durum.secili.size), 0);
  await w.kapat();
});

// Rows are placed by one height, so each is two lines tall whatever its name; a shop's
// names (with their badges) show whole on a laptop screen, a longer one ends after its second line.
test('names take up to two lines, every row as tall as the next; prices, unit prices and 13-digit barcodes are never cut', async () => {
  const urunler = urunUret(60);
  urunler[1].ad = 'Akdağ Tam Yağlı Süzme Peynir Kahvaltılık Özel Seri Büyük Boy Aile Paketi 1000 g '.repeat(3).trim();
  // Discounted prices of every width, with unit prices, on full-length barcodes.
  [[9.9, 12.5], [1099.9, 1249.5], [12999.99, 14999.99], [129999.99, 149999.99]].forEach(([fiyat, eski], i) =>
    Object.assign(urunler[2 + i], { fiyat, eski, miktar: 1, birim: 'kg', barkod: '869000000' + (1000 + i) }));
  for (const [width, height] of [[1280, 800], [1920, 1080]]) {
    const w = await zerafAc(tarayici, { belgeler: { urunler }, boyut: { width, height } });
    try {
      const r = await w.sayfa.evaluate(() => {
        const satir = [...document.querySelectorAll('#govde tr[data-i]')];
        const ad = (tr) => tr.querySelector('.ad-satir b');
        return {
          boylar: [...new Set(satir.map((tr) => tr.getBoundingClientRect().height))],
          kesik: satir.filter((tr) => ad(tr).scrollHeight > ad(tr).clientHeight + 1 || ad(tr).scrollWidth > ad(tr).clientWidth + 1)
            .map((tr) => ad(tr).textContent),
          uzun: Math.round(ad(satir[1]).getBoundingClientRect().height / parseFloat(getComputedStyle(ad(satir[1])).lineHeight)),
          tasan: satir.flatMap((tr) => [...tr.querySelectorAll('.c-fy, .c-bf, .c-bk .mono')])
            .filter((el) => el.scrollWidth > el.clientWidth + 1 || el.scrollHeight > el.clientHeight + 1).map((el) => el.textContent),
        };
      });
      assert.deepEqual(r.tasan, [], `${width}: cut`);
      assert.equal(r.boylar.length, 1, `${width}: ${r.boylar}`);
      assert.deepEqual(r.kesik, [urunler[1].ad], `${width}: only the overlong name is cut`);
      assert.equal(r.uzun, 2, `${width}: the overlong name shows two lines`);
    } finally {
      await w.kapat();
    }
  }
});

test('scrolling shows the right rows; ticks hold across scrolling; a row far down edits its own product', async () => {
  const urunler = Array.from({ length: 2000 }, (_, i) => urun({ id: 'p' + i, ad: 'Ürün ' + i, fiyat: 10 + i }));
  const w = await zerafAc(tarayici, { belgeler: { urunler }, boyut: { width: 1280, height: 800 } });
  const { sayfa } = w;
  const boy = (await tablo(sayfa)).boy;
  for (const i of [0, 7, 250, 577, 333, 1]) {
    await kaydir(sayfa, i * boy);
    assert.equal(await ustteki(sayfa), 'p' + i, `scrolled to row ${i}`);
  }
  // A tick, scrolled away and back; a second tick far down; both count.
  await kaydir(sayfa, 0);
  await sayfa.check('#govde tr[data-id="p3"] .tik-sec');
  await kaydir(sayfa, 480 * boy);
  assert.equal(await sayfa.evaluate(() => !!document.querySelector('#govde tr[data-id="p3"]')), false, 'row 3 left the document');
  await sayfa.check('#govde tr[data-id="p481"] .tik-sec');
  await kaydir(sayfa, 0);
  assert.equal(await sayfa.$eval('#govde tr[data-id="p3"] .tik-sec', (t) => t.checked), true);
  assert.equal(await sayfa.$eval('#govde tr[data-id="p3"]', (t) => t.classList.contains('sec')), true);
  assert.deepEqual([(await sayilar(sayfa)).kart[3], await sayfa.evaluate(() => [...ZERAF.durum.secili].sort().join())], ['2', 'p3,p481']);

  // Far down: a price through the editor, a count through the row's field.
  await kaydir(sayfa, 520 * boy);
  await sayfa.click('#govde tr[data-id="p525"] .duzenle');
  assert.equal(await sayfa.inputValue('#dAd'), 'Ürün 525');
  await sayfa.fill('#dFiyat', '777,50');
  await sayfa.click('#dKaydet');
  await sayfa.click('#govde tr[data-id="p527"] .adet');
  await sayfa.fill('#govde tr[data-id="p527"] .adet', '6');
  await sayfa.keyboard.press('Tab');
  assert.equal(await sayfa.evaluate(() => document.activeElement.closest('tr').dataset.id + ' ' + document.activeElement.textContent), 'p527 Düzenle');
  assert.equal(await sayfa.textContent('#govde tr[data-id="p527"] .adet'), '6');
  const l = await belgeBekle(w, 'urunler', (b) => b[527].adet === 6);
  assert.deepEqual(l.filter((u, i) => u.fiyat !== 10 + i).map((u) => [u.id, u.fiyat]), [['p525', 777.5]]);
  assert.deepEqual(l.filter((u) => u.adet !== 1).map((u) => u.id), ['p527']);
  await w.kapat();
});

test('keyboard: arrows move row by row and Tab goes on past the drawn rows, the card scrolling along', async () => {
  const urunler = Array.from({ length: 300 }, (_, i) => urun({ id: 'p' + i, ad: 'Ürün ' + i }));
  const w = await zerafAc(tarayici, { belgeler: { urunler }, boyut: { width: 1366, height: 768 } });
  const { sayfa } = w;
  const odak = () => sayfa.evaluate(() => {
    const e = document.activeElement;
    const kap = document.getElementById('tabloKap').getBoundingClientRect();
    const r = e.getBoundingClientRect();
    return { id: e.closest('tr')?.dataset.id, ne: e.className, gorunur: r.top >= kap.top && r.bottom <= kap.bottom };
  });
  await sayfa.focus('#govde tr[data-id="p0"] .tik-sec');
  for (let i = 0; i < 40; i++) await sayfa.keyboard.press('ArrowDown');
  assert.deepEqual(await odak(), { id: 'p40', ne: 'tik-sec', gorunur: true });
  await sayfa.keyboard.press('Space');
  for (let i = 0; i < 3; i++) await sayfa.keyboard.press('ArrowUp');
  assert.deepEqual(await odak(), { id: 'p37', ne: 'tik-sec', gorunur: true });
  assert.deepEqual(await sayfa.evaluate(() => [...ZERAF.durum.secili]), ['p40']);
  // Düzenle by Enter; Escape closes the editor.
  await sayfa.focus('#govde tr[data-id="p37"] .duzenle');
  await sayfa.keyboard.press('ArrowDown');
  assert.deepEqual(await odak(), { id: 'p38', ne: 'btn kucuk duzenle', gorunur: true });
  await sayfa.keyboard.press('Enter');
  assert.equal(await sayfa.inputValue('#dAd'), 'Ürün 38');
  await sayfa.keyboard.press('Escape');
  // Tab: tick, count, Düzenle, next row; 30 rows on, well past the rows drawn at first.
  await sayfa.focus('#govde tr[data-id="p38"] .duzenle');
  for (let i = 0; i < 90; i++) await sayfa.keyboard.press('Tab');
  assert.deepEqual(await odak(), { id: 'p68', ne: 'btn kucuk duzenle', gorunur: true });
  await sayfa.keyboard.press('Shift+Tab');
  assert.deepEqual(await odak(), { id: 'p68', ne: 'adet', gorunur: true });
  await w.kapat();
});

test('rows: barcode, badges, prices, unit price, shelf and category, count field', async () => {
  const urunler = [
    urun({ id: 'a', barkod: '8690504000013', ad: 'Zeytin <b>', fiyat: 89.9, eski: 99.9, birim: 'g', miktar: 400, raf: 'B-06',
      kategori: 'Kahvaltılık', adet: 3, fiyatTarih: 10, basildi: 5 }),
    urun({ id: 'b', barkod: '', ad: 'Simit', fiyat: 12, kategori: 'Unlu Mamul' }),
    urun({ id: 'c', barkod: 'ÇAY-1', ad: 'Çay', fiyat: 219, raf: 'C-01' }),
  ];
  const w = await zerafAc(tarayici, { belgeler: { urunler } });
  const r = await w.sayfa.evaluate(() => [...document.querySelectorAll('#govde tr[data-id]')].map((tr) => ({
    id: tr.dataset.id,
    hucre: [...tr.children].map((td) => td.textContent.trim()),
    tik: tr.querySelector('.tik-sec').checked,
    adet: tr.querySelector('.adet').textContent,
    mono: !!tr.querySelector('.c-bk .mono'),
    unlem: tr.querySelector('.c-bk .rz')?.title ?? null,
    eskiCizik: tr.querySelector('.c-fy s')?.textContent ?? null,
  })));
  assert.deepEqual(r[0].hucre, ['', '8690504000013', 'Zeytin <b>yeni fiyat%10 indirim', '₺99,90₺89,90', '₺224,75 / kg',
    'B-06 · Kahvaltılık', '3', 'Düzenle']);
  assert.equal(r[0].adet, '3');
  assert.equal(r[0].mono, true);
  assert.equal(r[0].unlem, null);
  assert.equal(r[0].eskiCizik, '₺99,90');
  assert.deepEqual(r[1].hucre.slice(1, 6), ['—', 'Simit', '₺12,00', '', 'Unlu Mamul']);
  assert.equal(r[2].hucre[1], 'ÇAY-1!');
  assert.equal(r[2].unlem, 'Barkod doğrulanamadı');
  assert.deepEqual(await w.sayfa.$$eval('.tablo thead th', (l) => l.map((t) => t.textContent.trim())),
    ['', 'Barkod', 'Ürün', 'Fiyat', 'Birim fiyat', 'Raf / Kategori', 'Adet', '']);
  // Badge colours: dark red on pale red, dark purple on pale purple.
  const renk = await w.sayfa.$$eval('#govde tr[data-id]:nth-child(2) .rz', (l) => l.map((e) => [getComputedStyle(e).color, getComputedStyle(e).backgroundColor]));
  for (const [on, arka] of renk) {
    const [r1, g1, b1] = on.match(/\d+/g).map(Number);
    const [r2, g2, b2] = arka.match(/\d+/g).map(Number);
    assert.ok(r1 + g1 + b1 < 400 && r2 + g2 + b2 > 650, `${on} on ${arka}`);
  }
  await w.kapat();
});

test('Turkish search, state and category filters; 120 ms after the last keystroke', async () => {
  const urunler = [
    urun({ id: '1', ad: 'İZMİR Tulum Peyniri', kategori: 'Süt Ürünleri' }),
    urun({ id: '2', ad: 'ISPARTA GÜLÜ', kategori: 'Kahvaltılık', raf: 'K-9' }),
    urun({ id: '3', ad: 'ıhlamur çayı', barkod: '8690504000013', kategori: 'İçecek' }),
    urun({ id: '4', ad: 'Şalgam', barkod: 'ÇAY', kategori: 'İçecek', fiyat: 30, eski: 40 }),
    urun({ id: '5', ad: 'Ayran', barkod: '4006381333931', kategori: 'Çerez', basildi: undefined }),
    urun({ id: '6', ad: 'Ekmek', barkod: '', kategori: 'çay' }),
  ];
  const w = await zerafAc(tarayici, { belgeler: { urunler }, saat: true });
  const { sayfa } = w;
  await sayfa.clock.pauseAt(Date.now() + 60000); // time moves only when the test says
  const ara = async (q) => {
    await sayfa.fill('#ara', q);
    await sayfa.clock.runFor(120);
    return satirlar(sayfa);
  };
  // Coalesced: nothing moves until 120 ms after the last input.
  await sayfa.fill('#ara', 'iz');
  await sayfa.clock.runFor(80);
  await sayfa.fill('#ara', 'izm');
  await sayfa.clock.runFor(119);
  assert.equal((await satirlar(sayfa)).length, 6);
  await sayfa.clock.runFor(1);
  assert.deepEqual(await satirlar(sayfa), ['1']);

  assert.deepEqual(await ara('i'), ['1', '3', '4'], 'i finds İ (İZMİR, İçecek)');
  assert.deepEqual(await ara('ı'), ['2', '3'], 'ı finds I (ISPARTA) and ı');
  assert.deepEqual(await ara('  ISPARTA  '), ['2']);
  assert.deepEqual(await ara('k-9'), ['2'], 'shelf code');
  assert.deepEqual(await ara('869050'), ['3'], 'barcode');
  assert.deepEqual(await ara('içecek'), ['3', '4'], 'category');
  assert.deepEqual(await ara(''), ['1', '2', '3', '4', '5', '6']);

  const filtre = async (v) => {
    await sayfa.selectOption('#filtre', v);
    await sayfa.clock.runFor(120);
    return satirlar(sayfa);
  };
  assert.deepEqual(await filtre('degisen'), ['5']);
  assert.deepEqual(await filtre('indirim'), ['4']);
  assert.deepEqual(await filtre('barkodsuz'), ['1', '2', '4', '6']);
  assert.deepEqual(await filtre('secili'), []);
  assert.equal(await sayfa.$eval('#bosKutu', (b) => b.hidden), true, 'a bare table, not the empty-state box');
  assert.equal(await sayfa.$eval('#tabloKap', (b) => b.hidden), false);
  await filtre('');

  // Categories in Turkish order; the choice holds while it exists.
  assert.deepEqual(await sayfa.$$eval('#kategori option', (l) => l.map((o) => o.value)),
    ['', 'çay', 'Çerez', 'İçecek', 'Kahvaltılık', 'Süt Ürünleri']);
  assert.deepEqual(await sayfa.$$eval('#kategoriOneri option', (l) => l.map((o) => o.value)),
    ['çay', 'Çerez', 'İçecek', 'Kahvaltılık', 'Süt Ürünleri']);
  await sayfa.selectOption('#kategori', 'İçecek');
  await sayfa.clock.runFor(120);
  assert.deepEqual(await satirlar(sayfa), ['3', '4']);
  await sayfa.evaluate(() => { ZERAF.durum.urunDegistir(ZERAF.durum.urunler.find((u) => u.id === '1'), { kategori: 'Peynir' }); ZERAF.kayit.kaydet(); });
  assert.equal(await sayfa.$eval('#kategori', (s) => s.value), 'İçecek');
  await sayfa.evaluate(() => { for (const u of ZERAF.durum.urunler) if (u.kategori === 'İçecek') ZERAF.durum.urunDegistir(u, { kategori: '' }); ZERAF.kayit.kaydet(); });
  assert.equal(await sayfa.$eval('#kategori', (s) => s.value), '');
  await sayfa.clock.runFor(120);
  assert.equal((await satirlar(sayfa)).length, 6);
  await w.kapat();
});

// The search texts are made in pieces after start-up; edits before, during and after
// that work, and a list put in place meanwhile, are what a search finds.
test('search after start-up finds products as they are now, however its texts were made', async () => {
  const urunler = Array.from({ length: 3000 }, (_, i) => urun({ id: 'p' + i, ad: 'Ürün ' + i, barkod: String(8690000000000 + i) }));
  const w = await zerafAc(tarayici, { belgeler: { urunler }, saat: true });
  try {
    const { sayfa } = w;
    await sayfa.clock.pauseAt(Date.now() + 60000);
    const ara = async (q) => {
      await sayfa.fill('#ara', q);
      await sayfa.clock.runFor(120);
      return sayfa.evaluate(() => ZERAF.liste.suzulmus().map((u) => u.id));
    };
    await sayfa.evaluate(() => ZERAF.durum.urunDegistir(ZERAF.durum.urunler[5], { ad: 'Kaşar peyniri' }));
    await sayfa.clock.runFor(20); // part of the texts made
    await sayfa.evaluate(() => {
      ZERAF.durum.urunDegistir(ZERAF.durum.urunler[2999], { raf: 'Z-9' });
      ZERAF.durum.urunDegistir(ZERAF.durum.urunler[1], { ad: 'Beyaz peynir' });
    });
    await sayfa.clock.runFor(2000); // all made
    await sayfa.evaluate(() => ZERAF.durum.urunDegistir(ZERAF.durum.urunler[7], { kategori: 'Şarküteri' }));
    assert.deepEqual(await ara('peynir'), ['p1', 'p5']);
    assert.deepEqual(await ara('z-9'), ['p2999']);
    assert.deepEqual(await ara('şarküteri'), ['p7']);
    assert.deepEqual(await ara('ürün 2998'), ['p2998']);
    assert.deepEqual(await ara('8690000002999'), ['p2999']);
    // A list put in place while the texts are being made: its own products are found.
    await sayfa.evaluate(() => {
      ZERAF.durum.urunleriKoy(ZERAF.durum.urunler.slice(0, 10).reverse());
      ZERAF.liste.aramaHazirla();
    });
    await sayfa.clock.runFor(5);
    await sayfa.evaluate(() => ZERAF.durum.urunleriKoy(ZERAF.durum.urunler.slice(4)));
    await sayfa.clock.runFor(2000);
    assert.deepEqual(await ara('peynir'), ['p5', 'p1']);
    assert.deepEqual(await ara('ürün 9'), []);
  } finally {
    await w.kapat();
  }
});

test('ticks, hidden ticks and the counters everywhere', async () => {
  const urunler = [
    urun({ id: 'a', ad: 'Peynir', fiyat: 90, eski: 100, basildi: undefined }),
    urun({ id: 'b', ad: 'Zeytin' }),
    urun({ id: 'c', ad: 'Bal', fiyatTarih: 9, basildi: 3 }),
  ];
  const w = await zerafAc(tarayici, { belgeler: { urunler } });
  const { sayfa } = w;
  assert.deepEqual(await sayilar(sayfa), {
    kart: ['3', '2', '1', '0'],
    kaynak: [['secili', '0 ürün'], ['degisen', '2 ürün'], ['indirim', '1 ürün'], ['hepsi', '3 ürün']],
    toplu: false,
  });
  assert.equal(await sayfa.$eval('#kartDegisen', (e) => getComputedStyle(e).color), 'rgb(225, 29, 46)');
  await sayfa.check('#govde tr[data-id="b"] .tik-sec');
  await sayfa.check('#govde tr[data-id="c"] .tik-sec');
  let s = await sayilar(sayfa);
  assert.deepEqual([s.kart[3], s.kaynak[0][1], s.toplu], ['2', '2 ürün', true]);
  // A ticked product hidden by the search still counts, and keeps its tick.
  await sayfa.fill('#ara', 'peynir');
  await sayfa.waitForFunction(() => document.querySelectorAll('#govde tr[data-id]').length === 1);
  s = await sayilar(sayfa);
  assert.deepEqual([s.kart[3], s.kaynak[0][1]], ['2', '2 ürün']);
  await sayfa.fill('#ara', '');
  await sayfa.waitForFunction(() => document.querySelectorAll('#govde tr[data-id]').length === 3);
  assert.equal(await sayfa.$eval('#govde tr[data-id="c"] .tik-sec', (t) => t.checked), true);
  await sayfa.uncheck('#govde tr[data-id="b"] .tik-sec');
  assert.deepEqual((await sayilar(sayfa)).kart[3], '1');
  assert.equal(await sayfa.evaluate(() => [...ZERAF.durum.secili].join()), 'c');
  // Ticking does not redraw the table.
  const ayni = await sayfa.evaluate(() => {
    const tr = document.querySelector('#govde tr[data-id]');
    tr.querySelector('.tik-sec').click();
    return document.querySelector('#govde tr[data-id]') === tr;
  });
  assert.equal(ayni, true);
  // A double click on a row opens the editor; not on its fields.
  await sayfa.dblclick('#govde tr[data-id="b"] .adet');
  assert.equal(await sayfa.evaluate(() => document.querySelectorAll('.dlg.ac').length), 0);
  await sayfa.dblclick('#govde tr[data-id="b"] .c-ad');
  assert.equal(await sayfa.evaluate(() => document.getElementById('duzenDlg').classList.contains('ac')), true);
  await w.kapat();
});

test('label counts: the one field comes to the row; 0, 150 and nothing become 1, 99 and 1, and are saved', async () => {
  const w = await zerafAc(tarayici, { belgeler: { urunler: [urun({ id: 'a', ad: 'Ayran', adet: 2 }), urun({ id: 'b', ad: 'Süt' })] } });
  const { sayfa } = w;
  const alan = '#govde tr[data-id="a"] .adet';
  // A number field in no row but the one being typed in.
  assert.equal(await sayfa.evaluate(() => document.querySelectorAll('#govde input[type=number]').length), 0);
  await sayfa.click(alan);
  assert.deepEqual(await sayfa.evaluate(() => [document.activeElement.type, document.activeElement.closest('tr').dataset.id,
    document.querySelectorAll('#govde input[type=number]').length]), ['number', 'a', 1]);
  for (const [girdi, beklenen] of [['0', 1], ['150', 99], ['', 1], ['7', 7], ['-4', 1], ['2.9', 2], ['99', 99]]) {
    await sayfa.fill(alan, girdi); // a number field holds no letters: the browser gives the empty text
    await sayfa.press(alan, 'Enter');
    assert.equal(await sayfa.evaluate(() => ZERAF.durum.urunler[0].adet), beklenen, girdi);
    assert.equal(await sayfa.inputValue(alan), String(beklenen));
  }
  await sayfa.fill(alan, '150');
  await sayfa.press(alan, 'Tab');
  assert.equal(await sayfa.evaluate(() => ZERAF.durum.urunler[0].adet), 99);
  // The field left: the row shows the count as text again.
  assert.deepEqual(await sayfa.evaluate(() => [document.querySelector('#govde tr[data-id="a"] .adet').tagName,
    document.querySelector('#govde tr[data-id="a"] .adet').textContent]), ['SPAN', '99']);
  await belgeBekle(w, 'urunler', (b) => b[0].adet === 99);
  // Typed but not yet stored when the table is redrawn (a search): stored first.
  await sayfa.click('#govde tr[data-id="b"] .adet');
  await sayfa.fill('#govde tr[data-id="b"] .adet', '12');
  await sayfa.evaluate(() => ZERAF.liste.ciz());
  assert.equal(await sayfa.evaluate(() => ZERAF.durum.urunler[1].adet), 12);
  await belgeBekle(w, 'urunler', (b) => b[1].adet === 12);
  assert.equal(await sayfa.evaluate((f) => ZERAF.liste.adetSayisi(f), 'x12'), 1);
  await w.kapat();
});

test('the table fits its card at 1366 × 768 and 1280 × 800: no cell spills, no sideways scrolling', async () => {
  // The longest of everything a row shows.
  const urunler = Array.from({ length: 40 }, (_, i) => urun({ id: 'p' + i, barkod: '869' + String(1000000000 + i), ad: 'Anadolu Sofrası Sızma Zeytinyağı Teneke ' + i,
    fiyat: 12499.9, eski: 14999.9, birim: 'g', miktar: 250, raf: 'KORİDOR-12-RAF-4', kategori: 'Kişisel Bakım', adet: 99, basildi: 0 }));
  const w = await zerafAc(tarayici, { belgeler: { urunler } });
  const { sayfa } = w;
  // The room the classic scroll bar of a Windows window takes beside the table (the
  // test browser hides its scroll bars).
  await sayfa.addStyleTag({ content: '#tabloKap { padding-right: 17px }' });
  for (const [width, height] of [[1366, 768], [1280, 800]]) {
    await sayfa.setViewportSize({ width, height });
    const r = await sayfa.evaluate(() => {
      const kap = document.getElementById('tabloKap');
      const kart = kap.closest('.kart').getBoundingClientRect();
      const tasan = [];
      for (const hucre of document.querySelectorAll('.tablo th, #govde tr[data-id]:nth-child(-n+4) td')) {
        const h = hucre.getBoundingClientRect();
        const s = getComputedStyle(hucre);
        const sag = h.right - parseFloat(s.paddingRight) + 0.5, sol = h.left + parseFloat(s.paddingLeft) - 0.5;
        const ic = hucre.children.length ? [...hucre.children] : [hucre];
        for (const e of ic) {
          if (getComputedStyle(e).overflow === 'hidden' || getComputedStyle(hucre).textOverflow === 'ellipsis') continue;
          const k = e === hucre ? (() => { const a = document.createRange(); a.selectNodeContents(e); return a.getBoundingClientRect(); })()
            : e.getBoundingClientRect();
          if (k.width && (k.right > sag || k.left < sol)) tasan.push(`${hucre.className}: ${e.textContent || e.tagName} ${Math.round(k.left)}–${Math.round(k.right)} in ${Math.round(sol)}–${Math.round(sag)}`);
        }
      }
      return { tasan, kaydirma: kap.scrollWidth - kap.clientWidth,
        tablo: document.querySelector('.tablo').getBoundingClientRect().right, kart: kart.right,
        duzenle: [...document.querySelectorAll('#govde .duzenle')].every((b) => b.getBoundingClientRect().right <= kap.getBoundingClientRect().left + kap.clientWidth) };
    });
    assert.deepEqual(r.tasan, [], `${width} × ${height}`);
    assert.equal(r.kaydirma, 0, `${width} × ${height}: nothing to scroll sideways`);
    assert.ok(r.tablo <= r.kart && r.duzenle, `${width} × ${height}: the table and its Düzenle buttons inside the card`);
  }
  await w.kapat();
});

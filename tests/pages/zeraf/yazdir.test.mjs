// The print screen: which labels, sheet composition, preview, the page rule and printing.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc } from '../tarayici.mjs';
import { zerafAc, belgeBekle, urun } from './zeraf.mjs';

let tarayici;
before(async () => { tarayici = await tarayiciAc(); });
after(async () => { await tarayici?.close(); });

// n selected products, one label each.
const secililer = (n, alan = {}) => Array.from({ length: n }, (_, i) => urun({ id: 's' + i, ad: 'Ürün ' + i, ...alan }));

// The composition into the print container: per page its size and its cells.
function dizilim(sayfa, { sablon, atla = 0 } = {}) {
  return sayfa.evaluate(([sablon, atla]) => {
    if (sablon) ZERAF.durum.ayar.sablon = sablon;
    document.getElementById('atla').value = String(atla);
    const hedef = document.createElement('div');
    const r = ZERAF.yazdir.sayfalar(hedef, 0);
    return {
      sayfa: r.sayfa,
      urun: r.urunler.length,
      etiket: r.etiketler.length,
      sayfalar: [...hedef.querySelectorAll('.sayfa')].map((s) => ({
        boy: [s.style.width, s.style.height, s.style.zoom],
        // Placed by a translation; across, on the printer's dot grid (within half a dot of the template).
        hucre: [...s.querySelectorAll('.hucre')].map((h) => {
          const [, x, y] = /translate\(([-\d.]+)mm, ([-\d.]+)mm\)/.exec(h.style.transform);
          return [+(+x).toFixed(1) + 'mm', y + 'mm', h.style.width, h.style.height, h.querySelector('.ad').textContent];
        }),
      })),
    };
  }, [sablon, atla]);
}

test('sheets: pages, skip clamping and cell boxes in millimetres', async () => {
  const w = await zerafAc(tarayici, { belgeler: { urunler: secililer(25) } });
  const { sayfa } = w;
  await sayfa.evaluate(() => { for (const u of ZERAF.durum.urunler) ZERAF.durum.secili.add(u.id); });

  let d = await dizilim(sayfa, { sablon: 'a4-3x8' });
  assert.equal(d.sayfa, 2);
  assert.equal(d.sayfalar.length, 2);
  assert.deepEqual(d.sayfalar[0].boy, ['210mm', '297mm', '']);
  assert.equal(d.sayfalar[0].hucre.length, 24);
  assert.deepEqual(d.sayfalar[0].hucre.slice(0, 4), [
    ['0mm', '0mm', '70mm', '37.125mm', 'Ürün 0'], ['70mm', '0mm', '70mm', '37.125mm', 'Ürün 1'],
    ['140mm', '0mm', '70mm', '37.125mm', 'Ürün 2'], ['0mm', '37.125mm', '70mm', '37.125mm', 'Ürün 3']]);
  assert.deepEqual(d.sayfalar[0].hucre[23].slice(0, 2), ['140mm', '259.875mm']);
  assert.deepEqual(d.sayfalar[1].hucre, [['0mm', '0mm', '70mm', '37.125mm', 'Ürün 24']]);
  assert.equal(await sayfa.textContent('#ozet'), '25 ürün · 25 etiket · 2 sayfa');

  await sayfa.evaluate(() => { for (const u of ZERAF.durum.urunler.slice(20)) ZERAF.durum.secili.delete(u.id); });
  d = await dizilim(sayfa, { atla: 5 });
  assert.deepEqual(d.sayfalar.map((s) => s.hucre.length), [19, 1]);
  assert.deepEqual(d.sayfalar[0].hucre[0].slice(0, 2), ['140mm', '37.125mm'], 'first five cells blank');
  assert.deepEqual(d.sayfalar[1].hucre[0].slice(0, 2), ['0mm', '0mm']);

  for (const [atla, ilk] of [[30, 23], [23, 23], [-4, 0], ['abc', 0], ['2.8', 2]]) {
    d = await dizilim(sayfa, { atla });
    const bos = ilk;
    assert.equal(d.sayfalar[0].hucre.length, Math.min(20, 24 - bos), `skip ${atla}`);
    assert.equal(d.sayfa, Math.ceil((bos + 20) / 24), `skip ${atla}`);
  }
  d = await dizilim(sayfa, { atla: 30 });
  assert.deepEqual(d.sayfalar[0].hucre.map((h) => h.slice(0, 2)), [['140mm', '259.875mm']], 'skip 30 acts as 23');

  // a4-3x7 starts 0.45 mm from the top; rows are 42.3 mm apart.
  d = await dizilim(sayfa, { sablon: 'a4-3x7', atla: 0 });
  assert.deepEqual(d.sayfalar[0].hucre.map((h) => h[1]).filter((v, i, a) => a.indexOf(v) === i),
    ['0.45mm', '42.75mm', '85.05mm', '127.35mm', '169.65mm', '211.95mm', '254.25mm']);

  // Roll templates: one page per label, the page exactly the label; skip ignored.
  for (const [sablon, boy] of [['t-58x40', ['58mm', '40mm']], ['t-100x50', ['100mm', '50mm']]]) {
    d = await dizilim(sayfa, { sablon, atla: 5 });
    assert.equal(d.sayfa, 20);
    assert.ok(d.sayfalar.every((s) => s.hucre.length === 1 && s.boy[0] === boy[0] && s.boy[1] === boy[1]));
    assert.deepEqual(d.sayfalar[0].hucre[0], ['0mm', '0mm', ...boy, 'Ürün 0']);
  }
  // An unknown key composes as a4-3x8.
  d = await dizilim(sayfa, { sablon: 'yok-boyle', atla: 0 });
  assert.deepEqual([d.sayfa, d.sayfalar[0].hucre[1][3]], [1, '37.125mm']);
  await w.kapat();
});

test('which labels: sources in stored order, adet copies side by side', async () => {
  const urunler = [
    urun({ id: 'a', ad: 'A', adet: 3, basildi: undefined }),
    urun({ id: 'b', ad: 'B', fiyat: 5, eski: 8 }),
    urun({ id: 'c', ad: 'C', adet: 0, fiyatTarih: 7, basildi: 4 }),
    urun({ id: 'd', ad: 'D', adet: 2, fiyat: 1, eski: 2 }),
  ];
  const w = await zerafAc(tarayici, { belgeler: { urunler } });
  const r = await w.sayfa.evaluate(() => {
    ZERAF.durum.secili.add('d'); ZERAF.durum.secili.add('a');
    const out = {};
    for (const k of ['secili', 'degisen', 'indirim', 'hepsi']) {
      document.querySelector(`input[name="kay"][value="${k}"]`).checked = true;
      const b = ZERAF.yazdir.basilacaklar();
      out[k] = [b.urunler.map((u) => u.id).join(''), b.etiketler.map((u) => u.id).join('')];
    }
    return out;
  });
  assert.deepEqual(r, { secili: ['ad', 'aaadd'], degisen: ['ac', 'aaac'], indirim: ['bd', 'bdd'], hepsi: ['abcd', 'aaabcdd'] });
  await w.kapat();
});

test('entering the screen, the preview scale and its redraws', async () => {
  const urunler = [urun({ id: 'a', ad: 'Değişen', basildi: undefined }), urun({ id: 'b', ad: 'Basıldı' })];
  const w = await zerafAc(tarayici, { belgeler: { urunler }, boyut: { width: 1366, height: 768 } });
  const { sayfa } = w;
  const kay = () => sayfa.$eval('input[name="kay"]:checked', (r) => r.value);
  const zoom = () => sayfa.evaluate(() => {
    const o = document.getElementById('onizleme');
    const s = o.querySelector('.sayfa');
    return { zoom: s ? Number(s.style.zoom) : null, ic: o.clientWidth - 44 };
  });
  // With a selection the source stays.
  await sayfa.evaluate(() => ZERAF.durum.secili.add('b'));
  await sayfa.click('[data-git="yazdir"]');
  assert.equal(await kay(), 'secili');
  let z = await zoom();
  assert.ok(Math.abs(z.zoom - Math.min(1.6, Math.max(0.3, z.ic / (210 * 3.78)))) < 1e-3, JSON.stringify(z));
  // With nothing selected and a changed product, the changed ones.
  await sayfa.click('[data-git="urunler"]');
  await sayfa.evaluate(() => ZERAF.durum.secili.clear());
  await sayfa.click('[data-git="yazdir"]');
  assert.equal(await kay(), 'degisen');
  assert.equal(await sayfa.textContent('#ozet'), '1 ürün · 1 etiket · 1 sayfa');

  // A roll label is small: the scale stops at 1.6. A narrow window stops it at 0.3.
  await sayfa.selectOption('#sablon', 't-40x30');
  assert.equal((await zoom()).zoom, 1.6);
  await sayfa.selectOption('#sablon', 'a4-3x8');
  await sayfa.setViewportSize({ width: 700, height: 768 });
  await sayfa.waitForFunction(() => Number(document.querySelector('#onizleme .sayfa').style.zoom) === 0.3);
  await sayfa.setViewportSize({ width: 1920, height: 1080 });
  await sayfa.waitForFunction(() => Number(document.querySelector('#onizleme .sayfa').style.zoom) > 0.9);
  z = await zoom();
  assert.ok(Math.abs(z.zoom - z.ic / (210 * 3.78)) < 1e-3, JSON.stringify(z));

  // Any input on the panel is read, saved and drawn.
  await sayfa.fill('#bosluk', '3.5');
  await sayfa.click('.renk[title="Mor"]');
  await sayfa.uncheck('[data-a="gCer"]');
  const ayar = await belgeBekle(w, 'etiket-ayar', (b) => b.renk === '#7c3aed' && b.gCer === false);
  assert.equal(ayar.bosluk, 3.5);
  assert.equal(ayar.sablon, 'a4-3x8');
  assert.equal(await sayfa.$eval('#onizleme .et', (e) => e.style.getPropertyValue('--ek') + e.className), '#7c3aedet');
  // No labels: the notice in place of the pages.
  await sayfa.check('input[name="kay"][value="secili"]');
  assert.equal(await sayfa.$eval('#onizleme', (o) => o.innerText.replace(/\s+/g, ' ').trim()),
    'Basılacak etiket yok Ürünler ekranında ürün seçin ya da soldan başka bir kaynak seçin.');
  assert.equal(await sayfa.textContent('#ozet'), '0 ürün · 0 etiket · 0 sayfa');
  await w.kapat();
});

test('printing: composition without cut lines, the page rule, the dialog after 60 ms, then the marks', async () => {
  const urunler = [
    urun({ id: 'a', ad: 'Üç kopya', adet: 3, basildi: undefined }),
    urun({ id: 'b', ad: 'Değişen', fiyatTarih: 50, basildi: 20, fiyat: 9, eski: 10 }),
    urun({ id: 'c', ad: 'Güncel' }),
  ];
  const w = await zerafAc(tarayici, { belgeler: { urunler }, saat: { time: 1e12 - 60000 } });
  const { sayfa } = w;
  await sayfa.clock.pauseAt(1e12); // time moves only when the test says
  await sayfa.evaluate(() => { window.__baski = []; window.print = () => window.__baski.push(Date.now()); });
  await sayfa.click('[data-git="yazdir"]');
  assert.equal(await sayfa.$eval('input[name="kay"]:checked', (r) => r.value), 'degisen');
  const once = await sayfa.evaluate(() => ({
    kart: document.getElementById('kartDegisen').textContent,
    hap: document.getElementById('hapDegisen').textContent,
    kaynak: document.querySelector('[data-say="degisen"]').textContent,
    rozet: ZERAF.durum.urunler.map((u) => ZERAF.etiket.degisti(u)),
    cer: document.querySelectorAll('#onizleme .et.cer').length,
  }));
  assert.deepEqual(once, { kart: '2', hap: '2', kaynak: '2 ürün', rozet: [true, true, false], cer: 4 });

  assert.equal(await sayfa.evaluate(() => ZERAF.yazdir.yazdir()), true);
  assert.equal(await sayfa.evaluate(() => ZERAF.yazdir.yazdir()), false, 'one dialog at a time');
  const kap = await sayfa.evaluate(() => ({
    et: document.querySelectorAll('#baski .et').length,
    cer: document.querySelectorAll('#baski .et.cer').length,
    zoom: document.querySelector('#baski .sayfa').style.zoom,
    kural: document.getElementById('sayfaStil').textContent,
    kuralYeri: document.getElementById('sayfaStil').parentNode === document.head,
    gCer: ZERAF.durum.ayar.gCer,
    baski: window.__baski.length,
  }));
  assert.deepEqual(kap, { et: 4, cer: 0, zoom: '', kural: '@page { size: 210mm 297mm; margin: 0; }', kuralYeri: true, gCer: true, baski: 0 });
  await sayfa.clock.runFor(59);
  assert.equal(await sayfa.evaluate(() => window.__baski.length), 0);
  await sayfa.clock.runFor(1);
  const sonra = await sayfa.evaluate(() => ({
    baski: window.__baski.length,
    basildi: ZERAF.durum.urunler.map((u) => u.basildi ?? null),
    kart: document.getElementById('kartDegisen').textContent,
    hap: document.getElementById('hapDegisen').hidden,
    kaynak: document.querySelector('[data-say="degisen"]').textContent,
    rozet: document.querySelectorAll('#govde .rz.kirmizi').length,
    bildirim: [...document.querySelectorAll('.bld')].map((b) => [b.textContent, b.className]),
    onizleme: document.getElementById('onizleme').innerText.includes('Basılacak etiket yok'),
    kay: document.querySelector('input[name="kay"]:checked').value,
  }));
  assert.equal(sonra.baski, 1);
  assert.equal(sonra.basildi[0], 1e12 + 60);
  assert.deepEqual(sonra.basildi, [sonra.basildi[0], sonra.basildi[0], 2], 'each printed product marked once, the other untouched');
  assert.deepEqual([sonra.kart, sonra.hap, sonra.kaynak, sonra.rozet], ['0', true, '0 ürün', 0]);
  assert.deepEqual(sonra.bildirim, [['4 etiket yazdırmaya gönderildi.', 'bld ok']]);
  assert.equal(sonra.onizleme, true, 'printed products leave the source');
  assert.equal(sonra.kay, 'degisen');
  await sayfa.clock.runFor(400);
  const kayit = await belgeBekle(w, 'urunler', (b) => b[0].basildi === 1e12 + 60);
  assert.deepEqual(kayit.map((u) => u.basildi), [1e12 + 60, 1e12 + 60, 2]);

  // Nothing to print: an error notice and no dialog.
  assert.equal(await sayfa.evaluate(() => ZERAF.yazdir.yazdir()), false);
  await sayfa.clock.runFor(100);
  const bos = await sayfa.evaluate(() => ({ baski: window.__baski.length, son: document.querySelector('.bld:last-child').className,
    metin: document.querySelector('.bld:last-child').textContent }));
  assert.deepEqual(bos, { baski: 1, son: 'bld h', metin: 'Basılacak etiket yok.' });
  await w.kapat();
});

test('print media shows only the print container, without scaling, shadows or cut lines', async () => {
  const w = await zerafAc(tarayici, { belgeler: { urunler: secililer(30) } });
  const { sayfa } = w;
  await sayfa.evaluate(() => { for (const u of ZERAF.durum.urunler) ZERAF.durum.secili.add(u.id); ZERAF.cerceve.git('yazdir'); ZERAF.yazdir.baskiHazirla(); });
  await sayfa.emulateMedia({ media: 'print' });
  const r = await sayfa.evaluate(() => {
    const gorunen = [...document.body.children].filter((e) => getComputedStyle(e).display !== 'none').map((e) => e.id || e.tagName);
    const s = [...document.querySelectorAll('#baski .sayfa')].map((p) => {
      const c = getComputedStyle(p);
      return [c.zoom, c.boxShadow, c.marginTop, c.breakAfter];
    });
    const et = getComputedStyle(document.querySelector('#baski .et'));
    return { gorunen, s, outline: et.outlineStyle, arka: getComputedStyle(document.body).backgroundColor };
  });
  assert.deepEqual(r.gorunen, ['baski']);
  assert.deepEqual(r.s, [['1', 'none', '0px', 'page'], ['1', 'none', '0px', 'auto']]);
  assert.equal(r.outline, 'none');
  assert.equal(r.arka, 'rgb(255, 255, 255)');
  // The preview, on screen, keeps its cut lines.
  await sayfa.emulateMedia({ media: 'screen' });
  assert.equal(await sayfa.$eval('#onizleme .et', (e) => getComputedStyle(e).outlineStyle), 'dashed');
  await w.kapat();
});

// Label templates and the drawing of one label, measured in the real engine.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc } from '../tarayici.mjs';
import { zerafAc } from './zeraf.mjs';

let tarayici, w, sayfa;
before(async () => {
  tarayici = await tarayiciAc();
  w = await zerafAc(tarayici);
  sayfa = w.sayfa;
});
after(async () => {
  await w?.kapat();
  await tarayici?.close();
});

const PX = 96 / 25.4; // CSS pixels per millimetre
const yakin = (a, b, tol, ad) => assert.ok(Math.abs(a - b) <= tol, `${ad}: ${a} is not ${b} ± ${tol}`);

const INDIRIMLI = { id: 'x', ad: 'Kapadokya Siyah Zeytin 400 g', barkod: '8690504000013', fiyat: 89.9, eski: 99.9, birim: 'g', miktar: 400,
  raf: 'B-06', mensei: 'Türkiye' };

// Draws one label in a cell of its template's size with the given settings and
// measures it; sizes in millimetres, relative to the label box.
function olc(u, anahtar, ayar = {}) {
  return sayfa.evaluate(([u, anahtar, ayar, PX]) => {
    Object.assign(ZERAF.durum.ayar, ZERAF.durum.VARS, ayar);
    const S = ZERAF.etiket.SABLON[anahtar];
    const hucre = document.createElement('div');
    hucre.style.cssText = `position:fixed;left:0;top:0;z-index:99;overflow:hidden;width:${S.w}mm;height:${S.h}mm`;
    hucre.innerHTML = ZERAF.etiket.etiketHtml(u, S);
    document.body.appendChild(hucre);
    const et = hucre.firstElementChild;
    const k0 = et.getBoundingClientRect();
    const mm = (px) => px / PX;
    const kutu = (el) => {
      if (!el) return null;
      const r = el.getBoundingClientRect();
      const s = getComputedStyle(el);
      return {
        x: mm(r.left - k0.left), y: mm(r.top - k0.top), w: mm(r.width), h: mm(r.height), sag: mm(k0.right - r.right),
        fs: mm(parseFloat(s.fontSize)), lh: s.lineHeight === 'normal' ? null : mm(parseFloat(s.lineHeight)), fw: s.fontWeight,
        renk: s.color, ls: s.letterSpacing, ws: s.whiteSpace, metin: el.textContent,
      };
    };
    const s = getComputedStyle(et);
    const sonuc = {
      html: hucre.innerHTML,
      sinif: et.className,
      et: { ...kutu(et), p: mm(parseFloat(s.paddingLeft)), bant: mm(parseFloat(s.borderTopWidth)), bantRenk: s.borderTopColor,
        outline: [s.outlineStyle, mm(parseFloat(s.outlineWidth)), s.outlineColor, mm(parseFloat(s.outlineOffset))],
        font: s.fontFamily, renk: s.color },
      ad: kutu(et.querySelector('.ad')),
      fy: kutu(et.querySelector('.fy')),
      fiyat: kutu(et.querySelector('.fiyat')),
      kucuk: kutu(et.querySelector('.fiyat small')),
      eski: kutu(et.querySelector('.eski')),
      bf: kutu(et.querySelector('.bf')),
      sg: kutu(et.querySelector('.sg')),
      bk: kutu(et.querySelector('.bk')),
      alt: kutu(et.querySelector('.alt')),
      rozet: kutu(et.querySelector('.rozet')),
      sol: kutu(et.querySelector('.sol')),
      sag: kutu(et.querySelector('.sag')),
      altOgeler: [...et.querySelectorAll('.alt > span')].map((x) => x.textContent),
      eskiCizgi: (() => {
        const e = et.querySelector('.eski');
        if (!e) return null;
        const t = getComputedStyle(e);
        return [t.textDecorationLine, t.textDecorationColor, mm(parseFloat(t.textDecorationThickness)) / mm(parseFloat(t.fontSize))];
      })(),
      kucukStil: (() => {
        const e = et.querySelector('.fiyat small');
        const t = getComputedStyle(e);
        return { fw: t.fontWeight, ml: parseFloat(t.marginLeft) / parseFloat(t.fontSize), ust: parseFloat(t.top) / parseFloat(t.fontSize),
          konum: t.position };
      })(),
      fiyatNum: getComputedStyle(et.querySelector('.fiyat')).fontVariantNumeric,
      bkCizim: kutu(et.querySelector('svg.bk-cizim')),
      haneler: et.querySelectorAll('svg.bk-cizim text').length,
      bkSatir: !!et.querySelector('.bk.bk-satir'),
    };
    hucre.remove();
    return sonuc;
  }, [u, anahtar, ayar, PX]);
}

test('the template table and the defaults, exactly', async () => {
  const r = await sayfa.evaluate(() => ({ S: ZERAF.etiket.SABLON, sira: Object.keys(ZERAF.etiket.SABLON), V: ZERAF.durum.VARS, R: ZERAF.etiket.RENKLER,
    secenek: [...document.querySelectorAll('#sablon option')].map((o) => [o.value, o.textContent]) }));
  const a4 = { pw: 210, ph: 297, mx: 0, my: 0 };
  const beklenen = {
    'a4-3x8': { ad: 'A4 · 3×8 (70×37 mm) — 24 etiket', w: 70, h: 37.125, s: 3, r: 8, ...a4 },
    'a4-3x7': { ad: 'A4 · 3×7 (70×42,3 mm) — 21 etiket', w: 70, h: 42.3, s: 3, r: 7, ...a4, my: 0.45 },
    'a4-4x10': { ad: 'A4 · 4×10 (52,5×29,7 mm) — 40 etiket', w: 52.5, h: 29.7, s: 4, r: 10, ...a4 },
    'a4-2x5': { ad: 'A4 · 2×5 büyük raf etiketi (105×59,4 mm)', w: 105, h: 59.4, s: 2, r: 5, ...a4 },
    'a4-raf': { ad: 'A4 · Raf şeridi 3×10 (70×29,7 mm)', w: 70, h: 29.7, s: 3, r: 10, ...a4, raf: true },
    't-58x40': { ad: 'Termal rulo · 58×40 mm', w: 58, h: 40, s: 1, r: 1, pw: 58, ph: 40, mx: 0, my: 0 },
    't-50x30': { ad: 'Termal rulo · 50×30 mm', w: 50, h: 30, s: 1, r: 1, pw: 50, ph: 30, mx: 0, my: 0 },
    't-40x30': { ad: 'Termal rulo · 40×30 mm', w: 40, h: 30, s: 1, r: 1, pw: 40, ph: 30, mx: 0, my: 0 },
    't-100x50': { ad: 'Termal rulo · 100×50 mm (raf)', w: 100, h: 50, s: 1, r: 1, pw: 100, ph: 50, mx: 0, my: 0 },
  };
  assert.deepEqual(r.S, beklenen);
  assert.deepEqual(r.sira, Object.keys(beklenen));
  assert.deepEqual(r.secenek, Object.entries(beklenen).map(([k, s]) => [k, s.ad]));
  assert.deepEqual(r.V, { sablon: 'a4-3x8', gBarkod: true, gBirim: true, gIndirim: true, gMagaza: true, gTarih: true, gMensei: false,
    gRaf: false, gCer: true, renk: '#e11d2e', bosluk: 2, magaza: '', mensei: '', yuv: '', profiller: null, sablonProfil: null });
  assert.deepEqual(r.R, [['#e11d2e', 'Kırmızı'], ['#ea580c', 'Turuncu'], ['#7c3aed', 'Mor'], ['#15803d', 'Yeşil'], ['#111111', 'Siyah']]);
  // The colour chooser offers the five in that order.
  assert.deepEqual(await sayfa.$$eval('input[name="renk"]', (l) => l.map((r) => [r.value, r.getAttribute('aria-label')])), r.R);
});

test('derived states are the shared ones', async () => {
  const durumlar = [
    // [record, indirimde, per cent, degisti, barkodHatali]
    [{ fiyat: 89.9, eski: 99.9, barkod: '8690504000013', basildi: 5, fiyatTarih: 5 }, true, 10, false, false],
    [{ fiyat: 15, eski: 20 }, true, 25, true, true],
    [{ fiyat: 10, eski: 10 }, false, 0, true, true],
    [{ fiyat: 0, eski: 10 }, false, 0, true, true],
    [{ fiyat: 10, eski: 9, basildi: 0, fiyatTarih: 0 }, false, 0, true, true],
    [{ fiyat: 10, basildi: 100, fiyatTarih: 101, barkod: 'çay' }, false, 0, true, true],
    [{ fiyat: 10, basildi: 100, barkod: '4006381333932' }, false, 0, false, false],
    [{ fiyat: 87.5, eski: 100 }, true, 13, true, true], // 12.5 rounds half up
  ];
  const r = await sayfa.evaluate((d) => d.map(([u]) => [ZERAF.etiket.indirimde(u), ZERAF.etiket.indirimYuzde(u), ZERAF.etiket.degisti(u), ZERAF.etiket.barkodHatali(u)]),
    durumlar);
  durumlar.forEach(([u, ...b], i) => assert.deepEqual(r[i], b, JSON.stringify(u)));
  assert.equal(await sayfa.evaluate(() => ZERAF.etiket.indirimde === ZN.indirimli && ZERAF.etiket.degisti === ZN.fiyatDegisti &&
    ZERAF.etiket.barkodHatali === ZN.barkodHatali), true);
});

test('geometry of every template: each size a fraction of h', async () => {
  const sablonlar = await sayfa.evaluate(() => ZERAF.etiket.SABLON);
  for (const [anahtar, S] of Object.entries(sablonlar)) {
    const h = S.h;
    const m = await olc(INDIRIMLI, anahtar, { bosluk: 2, magaza: 'Yıldız Market' });
    const t = 0.02; // mm: one device pixel is 0.26 mm, sizes are sub-pixel exact
    yakin(m.et.w, S.w, t, `${anahtar} label width`);
    yakin(m.et.h, h, t, `${anahtar} label height`);
    yakin(m.et.p, 2, t, `${anahtar} padding`);
    yakin(m.ad.fs, 0.12 * h, t, `${anahtar} name size`);
    yakin(m.ad.lh, 0.12 * h * 1.12, t, `${anahtar} name line height`);
    assert.equal(m.ad.fw, '700');
    // The template's size, unless a column widened for the barcode leaves the price less room
    // (prices then shrink just enough: fiyat.test.mjs).
    if (!S.raf && m.sg.w > 0.42 * m.fy.w + t) assert.ok(m.fiyat.fs <= 0.30 * h + t, `${anahtar} price size`);
    else yakin(m.fiyat.fs, 0.30 * h, t, `${anahtar} price size`);
    yakin(m.fiyat.lh, m.fiyat.fs * 0.92, t, `${anahtar} price line height`);
    assert.equal(m.fiyat.fw, '900');
    assert.equal(m.fiyat.ws, 'nowrap');
    assert.equal(m.fiyatNum, 'tabular-nums');
    yakin(m.kucuk.fs, m.fiyat.fs / 2, t, `${anahtar} small part`);
    assert.equal(m.kucukStil.fw, '800');
    yakin(m.kucukStil.ml, 0.04, 0.001, 'small part margin');
    // raised by 0.55 em of its own size, without moving the line
    assert.equal(m.kucukStil.konum, 'relative');
    yakin(m.kucukStil.ust, -0.55, 0.001, 'small part raised');
    yakin(m.eski.fs, 0.10 * h, t, `${anahtar} old price`);
    assert.equal(m.eski.renk, 'rgb(85, 85, 85)');
    assert.deepEqual(m.eskiCizgi.slice(0, 2), ['line-through', 'rgb(225, 29, 46)']);
    yakin(m.eskiCizgi[2], 0.12, 0.01, 'strike thickness');
    yakin(m.bf.fs, 0.075 * h, t, `${anahtar} unit price`);
    assert.equal(m.bf.renk, 'rgb(51, 51, 51)');
    // the engine keeps border widths in whole CSS pixels (0.26 mm)
    yakin(m.et.bant, 0.10 * h, 0.27, `${anahtar} band`);
    assert.equal(m.et.bantRenk, 'rgb(225, 29, 46)');
    assert.equal(m.fiyat.renk, 'rgb(225, 29, 46)');
    // badge: top 0.095 h above the padding box (which starts under the band), right edge at p
    yakin(m.rozet.y, m.et.bant - 0.095 * h, t, `${anahtar} badge top`);
    yakin(m.rozet.sag, 2, t, `${anahtar} badge right`);
    yakin(m.rozet.fs, 0.075 * h, t, `${anahtar} badge size`);
    yakin(m.rozet.lh, 0.09 * h, t, `${anahtar} badge line height`);
    assert.equal(m.rozet.renk, 'rgb(255, 255, 255)');
    assert.equal(m.rozet.fw, '900');
    assert.equal(m.rozet.metin, 'İNDİRİM %10');
    // cut line: 0.2 mm dashed #bbb, 0.1 mm inwards (the engine keeps outlines in whole pixels: 0.26 mm)
    assert.deepEqual(m.et.outline.slice(0, 3), ['dashed', m.et.outline[1], 'rgb(187, 187, 187)']);
    yakin(m.et.outline[1], 0.2, 0.07, 'cut line width');
    assert.ok(m.et.outline[3] < 0 && m.et.outline[3] >= -0.27, `cut line offset ${m.et.outline[3]}`);
    assert.match(m.et.font, /^"Segoe UI", Arial, sans-serif$/);
    assert.equal(m.et.renk, 'rgb(0, 0, 0)');
    assert.equal(m.haneler > 0, h >= 33, `${anahtar}: digits under the bars only from 33 mm`);
    // The bars inside the label's padding, as high as their box.
    // (its box is whole CSS pixels wide: the last, blank, part of one may reach into the padding)
    assert.ok(m.bkCizim.x >= 2 - t && m.bkCizim.sag >= 2 - 0.27, `${anahtar}: bars inside the padding`);
    yakin(m.bkCizim.h, m.bk.h, 0.27, `${anahtar}: bars as high as their box`);
    if (S.raf) {
      yakin(m.bk.h, 0.30 * h, t, `${anahtar} strip barcode`);
      assert.equal(m.alt, null, 'no footer on the shelf strip');
      assert.equal(m.fy, null);
      // name at the top of the left column, barcode at its bottom; prices right-aligned on the right
      yakin(m.sol.y, m.et.bant + 2, t, 'left column top');
      yakin(m.bk.y + m.bk.h, h - 2, t, 'strip barcode at the bottom');
      yakin(m.sag.sag, 2, t, 'right column at the padding');
      assert.ok(m.eski.y < m.fiyat.y && m.fiyat.y < m.bf.y, 'old price, price, unit price from top to bottom');
      yakin(m.sag.x - (m.sol.x + m.sol.w), 0.03 * (S.w - 4), 0.05, 'gap 3 %');
    } else {
      yakin(m.bk.h, 0.24 * h, t, `${anahtar} barcode`);
      // The column is 42 % of the row unless the code needs more to be read (then the bars fill it).
      assert.ok(m.sg.w >= 0.42 * m.fy.w - t, `${anahtar} right column ${m.sg.w} of ${m.fy.w}`);
      if (m.sg.w > 0.42 * m.fy.w + t) yakin(m.bkCizim.x, m.sg.x, 0.27, `${anahtar}: a widened column is the bars' own`);
      if (m.bkSatir) yakin(m.bk.w, m.fy.w, t, 'a barcode row of its own spans the label');
      else yakin(m.bk.w, m.sg.w, t, 'barcode fills its column');
      assert.ok(m.eski.y + m.eski.h <= m.bk.y + 0.01, 'old price above the barcode');
      yakin(m.eski.sag, 2, t, 'old price right-aligned');
      yakin(m.alt.fs, 0.062 * h, t, `${anahtar} footer`);
      assert.equal(m.alt.renk, 'rgb(68, 68, 68)');
      assert.equal(m.alt.ws, 'nowrap');
      // price row (and a barcode row of its own) at the bottom, the footer under it, the name at the top under the band
      yakin(m.alt.y + m.alt.h, h - 2, t, 'footer at the bottom');
      const ustunde = m.bkSatir ? m.bk.y + m.bk.h : m.fy.y + m.fy.h;
      yakin(ustunde + 0.02 * (S.w - 4), m.alt.y, t, 'price row right above the footer (2 % margin)');
      if (m.bkSatir) assert.ok(m.bk.y >= m.fy.y + m.fy.h - 0.01, 'a barcode row under the price row');
      yakin(m.ad.y, m.et.bant + 2, t, 'name under the band');
      yakin(m.fiyat.x, 2, t, 'price on the left');
      assert.ok(m.bf.y >= m.fiyat.y + m.fiyat.h - 0.01, 'unit price under the price');
    }
  }
});

test('a4-3x8 gives the sizes the table names', async () => {
  const m = await olc(INDIRIMLI, 'a4-3x8');
  const t = 0.01;
  yakin(m.ad.fs, 4.455, t, 'name');
  yakin(m.fiyat.fs, 11.1375, t, 'price');
  yakin(m.eski.fs, 3.7125, t, 'old price');
  yakin(m.bf.fs, 2.78, t, 'unit price');
  yakin(m.alt.fs, 2.30, t, 'footer');
  yakin(m.bk.h, 8.91, t, 'barcode');
  yakin(m.et.bant, 3.7125, t, 'band');
});

test('price split, discount cases and the accent colour', async () => {
  const durumlar = [
    // [fiyat, eski, gIndirim, whole part, small part, band and badge, old price text]
    [89.9, 99.9, true, '89', ',90 ₺', 'İNDİRİM %10', '₺99,90'],
    [1250, 0, true, '1.250', ',00 ₺', null, null],
    [1234567.5, 0, true, '1.234.567', ',50 ₺', null, null],
    [99.9, 99.9, true, '99', ',90 ₺', null, null],
    [99.9, 89.9, true, '99', ',90 ₺', null, null],
    [0, 10, true, '0', ',00 ₺', null, null],
    [89.9, 99.9, false, '89', ',90 ₺', null, null],
  ];
  for (const [fiyat, eski, gIndirim, tam, kucuk, rozet, eskiMetin] of durumlar) {
    const m = await olc({ ad: 'Ürün', fiyat, eski, barkod: '8690504000013' }, 'a4-3x8', { gIndirim, renk: '#15803d' });
    const ad = `${fiyat}/${eski}/${gIndirim}`;
    assert.equal(m.fiyat.metin, tam + kucuk, ad);
    assert.equal(m.kucuk.metin, kucuk, ad);
    assert.equal(m.rozet?.metin ?? null, rozet, ad);
    assert.equal(m.eski?.metin ?? null, eskiMetin, ad);
    assert.equal(m.sinif.includes(' ind'), rozet !== null, ad);
    yakin(m.et.bant, rozet ? 3.7125 : 0, 0.01, ad + ' band');
    assert.equal(m.fiyat.renk, rozet ? 'rgb(21, 128, 61)' : 'rgb(0, 0, 0)', ad);
    if (rozet) assert.equal(m.eskiCizgi[1], 'rgb(21, 128, 61)');
  }
});

test('barcode, unit price and footer follow the settings; texts are escaped', async () => {
  // An unencodable barcode leaves its place empty and the rest as it was.
  const iyi = await olc({ ...INDIRIMLI }, 'a4-3x8');
  const kotu = await olc({ ...INDIRIMLI, barkod: 'ÇAY-12' }, 'a4-3x8');
  const yok = await olc({ ...INDIRIMLI, barkod: '' }, 'a4-3x8');
  assert.equal(kotu.bk, null);
  // As a label without a barcode (its column at 42 %), the rest as with one.
  assert.equal(kotu.html, yok.html);
  assert.deepEqual([kotu.fiyat.y, kotu.ad.y], [iyi.fiyat.y, iyi.ad.y]);
  assert.equal((await olc(INDIRIMLI, 'a4-3x8', { gBarkod: false })).bk, null);
  assert.equal((await olc({ ...INDIRIMLI, barkod: '' }, 'a4-3x8')).bk, null);
  assert.equal((await olc(INDIRIMLI, 'a4-3x8', { gBirim: false })).bf, null);
  assert.equal((await olc({ ...INDIRIMLI, miktar: 0 }, 'a4-3x8')).bf, null);
  assert.equal(iyi.bf.metin, '₺224,75 / kg');

  const tarih = await sayfa.evaluate(() => {
    const d = new Date();
    return String(d.getDate()).padStart(2, '0') + '.' + String(d.getMonth() + 1).padStart(2, '0') + '.' + d.getFullYear();
  });
  const hepsi = { gMagaza: true, gRaf: true, gMensei: true, gTarih: true, magaza: 'Yıldız Market' };
  const durumlar = [
    [hepsi, ['Yıldız Market', 'Raf B-06', 'Menşe: Türkiye', tarih]],
    [{ ...hepsi, magaza: '' }, ['Raf B-06', 'Menşe: Türkiye', tarih]],
    [{ ...hepsi, gRaf: false, gTarih: false }, ['Yıldız Market', 'Menşe: Türkiye']],
    [{}, [tarih]], // the defaults: store name (empty here) and date
    [{ gTarih: false, magaza: 'Yıldız Market', gMagaza: false }, null],
    [{ gTarih: false }, null],
  ];
  for (const [ayar, beklenen] of durumlar) {
    const m = await olc(INDIRIMLI, 'a4-3x8', ayar);
    assert.deepEqual(m.alt ? m.altOgeler : null, beklenen, JSON.stringify(ayar));
  }
  // The shelf strip never has one.
  assert.equal((await olc(INDIRIMLI, 'a4-raf', hepsi)).alt, null);
  assert.match((await olc({ ...INDIRIMLI, eski: 0 }, 'a4-raf')).html, /<span class="yer"><\/span><span class="fiyat">/);

  const kotuAd = '<img src=x onerror="window.__xss=1">Çay & "Şeker" \'</div>';
  const m = await olc({ ...INDIRIMLI, ad: kotuAd, raf: '<b>r</b>', mensei: '<i>', barkod: '<svg>' }, 'a4-3x8',
    { ...hepsi, magaza: '<script>x</script>' });
  assert.equal(m.ad.metin, kotuAd);
  assert.deepEqual(m.altOgeler.slice(0, 3), ['<script>x</script>', 'Raf <b>r</b>', 'Menşe: <i>']);
  assert.equal(await sayfa.evaluate(() => window.__xss), undefined);
  // Cut line only with gCer.
  assert.ok(!(await olc(INDIRIMLI, 'a4-3x8', { gCer: false })).sinif.includes('cer'));
});

test('a long name is cut after its second line; only the name gives way', async () => {
  const uzun = 'Anadolu Sofrası Taş Değirmende Öğütülmüş Tam Buğday Unu Ekstra Lifli Köy Usulü Ev Yapımı Ekmeklik 5 kg';
  for (const anahtar of ['a4-3x8', 'a4-4x10', 't-40x30']) {
    const m = await olc({ ...INDIRIMLI, ad: uzun }, anahtar, { magaza: 'Yıldız Market' });
    const kisa = await olc(INDIRIMLI, anahtar, { magaza: 'Yıldız Market' });
    const h = (await sayfa.evaluate((k) => ZERAF.etiket.SABLON[k].h, anahtar));
    assert.ok(m.ad.h <= 0.12 * h * 1.12 * 2 + 0.01, `${anahtar}: ${m.ad.h} mm is more than two lines`);
    yakin(m.fiyat.fs, kisa.fiyat.fs, 0.02, 'price keeps its size');
    assert.ok(m.fy.y >= m.ad.y + m.ad.h - 0.01, `${anahtar}: name over the price row`);
  }
});

test('the accent colour is only ever a colour: #rgb or #rrggbb, else the default', async () => {
  const kotu = 'red;background-image:url(https://iz.example/etiket.png)';
  for (const [renk, beklenen] of [['#7c3aed', '#7c3aed'], ['#ABC', '#ABC'], ['#15803D', '#15803D'], [kotu, '#e11d2e'],
    ['red', '#e11d2e'], ['#12345', '#e11d2e'], ['#1234567', '#e11d2e'], ['#ggg', '#e11d2e'], [' #111111', '#e11d2e'],
    ['#111111;color:red', '#e11d2e'], [123, '#e11d2e'], [null, '#e11d2e']]) {
    const ek = await sayfa.evaluate((renk) => {
      Object.assign(ZERAF.durum.ayar, ZERAF.durum.VARS, { renk });
      const d = document.createElement('div');
      d.innerHTML = ZERAF.etiket.etiketHtml({ ad: 'x', fiyat: 8, eski: 10 }, 'a4-3x8');
      return [d.firstElementChild.style.getPropertyValue('--ek'), d.firstElementChild.getAttribute('style')];
    }, renk);
    assert.equal(ek[0], beklenen, String(renk));
    assert.ok(!/url|background|color:/.test(ek[1]), ek[1]);
  }
  // Stored so: the page starts with the default, and the preview fetches nothing.
  const w2 = await zerafAc(tarayici, { belgeler: { urunler: [{ id: 'a', ad: 'Çay', fiyat: 80, eski: 100 }], 'etiket-ayar': { renk: kotu } } });
  const istekler = [];
  w2.sayfa.on('request', (r) => istekler.push(r.url()));
  assert.equal(await w2.sayfa.evaluate(() => ZERAF.durum.ayar.renk), '#e11d2e');
  await w2.sayfa.evaluate(() => { ZERAF.durum.secili.add('a'); ZERAF.cerceve.git('yazdir'); });
  assert.equal(await w2.sayfa.$eval('#onizleme .et', (e) => getComputedStyle(e).borderTopColor), 'rgb(225, 29, 46)');
  await w2.sayfa.waitForTimeout(300);
  assert.deepEqual(istekler.filter((u) => u.includes('iz.example')), []);
  await w2.kapat();
});

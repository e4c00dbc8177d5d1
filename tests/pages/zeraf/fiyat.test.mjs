// Prices on labels: every price stays in its own column, clear of the barcode with its
// quiet zone, of the struck old price and of the cell's edges; it keeps the template's
// size whenever that fits and shrinks just enough when it does not.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc } from '../tarayici.mjs';
import { zerafAc } from './zeraf.mjs';

let tarayici, w;
before(async () => {
  tarayici = await tarayiciAc();
  w = await zerafAc(tarayici);
});
after(async () => {
  await w?.kapat();
  await tarayici?.close();
});

const FIYATLAR = [9.9, 89.9, 999.9, 1249.9, 9999.9, 124999.9, 9999999.99];

// Every template, every price, with and without an old price (a quarter above), with a
// unit price under it; each label drawn in a cell of its template as the sheets place it.
// For each label: the boxes of its texts' glyphs, of the barcode and of the cell, in mm,
// and the price's size as drawn and as the template gives it.
function olcumler(ayar = {}) {
  return w.sayfa.evaluate(([fiyatlar, ayar]) => {
    Object.assign(ZERAF.durum.ayar, ZERAF.durum.VARS, ayar);
    const mm = 25.4 / 96;
    const kutu = (r) => r && r.width ? [r.left * mm, r.top * mm, r.right * mm, r.bottom * mm] : null;
    const metinKutusu = (el) => {
      if (!el) return null;
      const a = document.createRange();
      a.selectNodeContents(el);
      return kutu(a.getBoundingClientRect());
    };
    const sonuc = [];
    for (const [anahtar, S] of Object.entries(ZERAF.etiket.SABLON)) {
      for (const fiyat of fiyatlar) {
        for (const eski of [0, Math.round(fiyat * 125) / 100]) {
          const u = { ad: 'Ayçiçek Yağı', barkod: '8690504000013', fiyat, eski, birim: 'g', miktar: 500 };
          const hucre = document.createElement('div');
          hucre.className = 'hucre';
          hucre.style.cssText = `left:0;top:0;width:${S.w}mm;height:${S.h}mm;position:fixed;z-index:99`;
          hucre.innerHTML = ZERAF.etiket.etiketHtml(u, S);
          document.body.appendChild(hucre);
          const et = hucre.firstElementChild;
          const f = et.querySelector('.fiyat');
          const boy = parseFloat(getComputedStyle(f).fontSize) * mm;
          // The price at the template's size, for the room it would need.
          const tam = f.cloneNode(true);
          tam.removeAttribute('style');
          tam.style.cssText = 'position:absolute;visibility:hidden';
          et.appendChild(tam);
          const tamGenislik = tam.getBoundingClientRect().width * mm;
          tam.remove();
          const sutun = et.querySelector(S.raf ? '.sag' : '.fs');
          sonuc.push({
            ne: `${anahtar} ${fiyat}${eski ? ' / ' + eski : ''}`,
            raf: !!S.raf,
            h: S.h,
            hucre: kutu(hucre.getBoundingClientRect()),
            fiyat: metinKutusu(f),
            eski: metinKutusu(et.querySelector('.eski')),
            bf: metinKutusu(et.querySelector('.bf')),
            bk: kutu(et.querySelector('.bk')?.getBoundingClientRect()),
            sol: S.raf ? kutu(et.querySelector('.sol').getBoundingClientRect()) : null,
            boy,
            tamGenislik,
            // the column's room: the row less the barcode's column and the 4 % gap, or the strip's right
            // column (half the row at most, less where the barcode needs more of it)
            yer: (() => {
              if (S.raf) {
                const mw = getComputedStyle(et.querySelector('.sag')).maxWidth;
                const ic = et.clientWidth - parseFloat(getComputedStyle(et).paddingLeft) * 2;
                return (mw.endsWith('%') ? ic * parseFloat(mw) / 100 : parseFloat(mw)) * mm;
              }
              const fy = et.querySelector('.fy').getBoundingClientRect().width;
              return (fy * 0.96 - et.querySelector('.sg').getBoundingClientRect().width) * mm;
            })(),
            sutun: kutu(sutun.getBoundingClientRect()),
          });
          hucre.remove();
        }
      }
    }
    return sonuc;
  }, [FIYATLAR, ayar]);
}

const kesisir = (a, b) => !!a && !!b && a[0] < b[2] - 0.01 && b[0] < a[2] - 0.01 && a[1] < b[3] - 0.01 && b[1] < a[3] - 0.01;
const icinde = (a, b) => !a || (a[0] >= b[0] - 0.01 && a[1] >= b[1] - 0.01 && a[2] <= b[2] + 0.01 && a[3] <= b[3] + 0.01);

function denetle(olcumler) {
  const hatalar = [];
  for (const o of olcumler) {
    for (const [ad, k] of [['price', o.fiyat], ['old price', o.eski], ['unit price', o.bf]]) {
      if (!icinde(k, o.hucre)) hatalar.push(`${o.ne}: the ${ad} leaves the cell`);
      if (kesisir(k, o.bk)) hatalar.push(`${o.ne}: the ${ad} crosses the barcode`);
      if (o.raf && kesisir(k, o.sol)) hatalar.push(`${o.ne}: the ${ad} reaches into the barcode's column`);
    }
    if (kesisir(o.fiyat, o.eski)) hatalar.push(`${o.ne}: the price runs into the old price`);
    if (kesisir(o.bf, o.eski)) hatalar.push(`${o.ne}: the unit price runs into the old price`);
    // The template's size when it fits; else shrunk just enough: the price fills most of its room.
    const sablonBoyu = o.h * 0.30;
    if (o.tamGenislik <= o.yer * 0.995 && Math.abs(o.boy - sablonBoyu) > 0.01)
      hatalar.push(`${o.ne}: ${o.boy.toFixed(2)} mm although ${sablonBoyu.toFixed(2)} mm fits`);
    if (o.boy > sablonBoyu + 0.01) hatalar.push(`${o.ne}: ${o.boy.toFixed(2)} mm, larger than the template's ${sablonBoyu.toFixed(2)} mm`);
    const genislik = o.fiyat[2] - o.fiyat[0];
    if (o.boy < sablonBoyu - 0.01 && genislik < o.yer * 0.9)
      hatalar.push(`${o.ne}: shrunk to ${o.boy.toFixed(2)} mm, ${genislik.toFixed(1)} of ${o.yer.toFixed(1)} mm used`);
  }
  return hatalar;
}

test('every price on every template stays in its column, at the template\'s size whenever it fits', async () => {
  const o = await olcumler();
  assert.equal(o.length, 9 * FIYATLAR.length * 2);
  assert.deepEqual(denetle(o), []);
  // What fits keeps the size. (On t-58x40 the EAN-13 a 203 dpi head reads takes 52 % of the row: its
  // 89,90 is drawn at 10.9 mm instead of 12.)
  const boyu = (ne) => o.find((x) => x.ne === ne);
  for (const ne of ['a4-3x8 999.9 / 1249.88', 'a4-2x5 999.9', 'a4-raf 9999.9', 't-40x30 89.9 / 112.38', 't-58x40 9.9', 't-100x50 999.9'])
    assert.ok(Math.abs(boyu(ne).boy - boyu(ne).h * 0.3) < 0.01, ne);
  // The cases that ran into the barcode or off the label before are drawn smaller now.
  for (const ne of ['t-50x30 1249.9', 't-40x30 999.9 / 1249.88', 't-40x30 124999.9', 'a4-4x10 1249.9', 'a4-3x7 1249.9',
    'a4-2x5 1249.9', 't-58x40 1249.9'])
    assert.ok(boyu(ne).boy < boyu(ne).h * 0.3, ne);
});

test('with wide padding, no barcode and no unit price, prices still fit', async () => {
  const o = await olcumler({ bosluk: 6, gBarkod: false, gBirim: false });
  assert.deepEqual(denetle(o), []);
  const o2 = await olcumler({ bosluk: 0 });
  assert.deepEqual(denetle(o2), []);
});

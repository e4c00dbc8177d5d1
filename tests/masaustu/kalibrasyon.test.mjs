// A printer's own error corrected at print time, never by changing a template: a profile
// with offset +1.0 / −0.5 mm and scale 99 % moves and scales every label of a sheet
// printed through the real window, measured in the PDF; the calibration sheet, printed
// from the settings screen, has its marks where the same correction puts them.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { ZERAF, atla, ekranAc, beklenen, bekle } from './ortak.mjs';
import { dosyayaYazdir, zerafAc, tikla, BASKI_SURESI } from './zeraf_baski.mjs';
import { pdfSayfalari, dikdortgenler, siyahDikdortgenler, calistir } from './baski_olcu.mjs';
import { urun } from '../pages/zeraf/zeraf.mjs';

const neden = atla || (!existsSync(ZERAF) ? `${ZERAF} is not built` : false);
const MM_PT = 72 / 25.4;
const DUZELTME = { ox: 1, oy: -0.5, sx: 99, sy: 99 };
const yer = (x, y) => [DUZELTME.ox + (DUZELTME.sx / 100) * x, DUZELTME.oy + (DUZELTME.sy / 100) * y];
// The accent colour of the discount band, #e11d2e.
const bantRengi = ([r, g, b]) => Math.abs(r - 0xe1 / 255) < 0.02 && Math.abs(g - 0x1d / 255) < 0.02 && Math.abs(b - 0x2e / 255) < 0.02;

describe('calibration: the printer\'s error corrected at print time', { skip: neden }, () => {
  let ekran;
  before(async () => { ekran = await ekranAc(); });
  after(() => ekran?.kapat());

  test('offset +1.0 / −0.5 mm and scale 99 % move and scale every label\'s band by that, within 0.1 mm', async () => {
    // A full a4-3x8 sheet, every label discounted: its band marks its top-left corner and its width.
    const urunler = Array.from({ length: 24 }, (_, i) => urun({ id: 'k' + i, ad: 'Ürün ' + i, fiyat: 80, eski: 100, basildi: 0,
      barkod: '' }));
    const { pdf, son } = await dosyayaYazdir(ekran, { urunler, 'etiket-ayar': { sablon: 'a4-3x8',
      profiller: [{ id: 'l', ad: 'Lazer', dpi: 600, genislik: 210, ...DUZELTME }] } });
    assert.equal(son.kod, 0);
    const [sayfa] = pdfSayfalari(pdf);
    // (the struck old price's line is in the accent colour too, a fraction of a mm high)
    const bantlar = dikdortgenler(sayfa, bantRengi).map((r) => r.map((v) => v / MM_PT)).filter(([, y0, , y1]) => y1 - y0 > 1)
      .sort((a, b) => a[1] - b[1] || a[0] - b[0]);
    assert.equal(bantlar.length, 24, 'one band a label');
    const hatalar = [];
    bantlar.forEach(([x0, y0, x1], j) => {
      const [ex, ey] = yer((j % 3) * 70, Math.floor(j / 3) * 37.125);
      if (Math.abs(x0 - ex) > 0.1 || Math.abs(y0 - ey) > 0.1) {
        hatalar.push(`label ${j + 1}: band at ${x0.toFixed(3)}, ${y0.toFixed(3)} mm, expected ${ex.toFixed(3)}, ${ey.toFixed(3)}`);
      }
      // (a box's far edge is a whole CSS pixel from its corner: 0.26 mm)
      if (Math.abs(x1 - x0 - 0.99 * 70) > 0.27) hatalar.push(`label ${j + 1}: band ${(x1 - x0).toFixed(3)} mm wide, expected 69.3`);
    });
    assert.deepEqual(hatalar, []);
  });

  test('the calibration sheet from the settings screen: its marks where the correction puts them', async () => {
    let pdf;
    const w = await zerafAc(ekran, { urunler: [urun({ id: 'a' })], 'etiket-ayar': {
      profiller: [{ id: 't', ad: 'Termal', dpi: 203, genislik: 104, ...DUZELTME }], sablonProfil: { 't-58x40': 't' } } },
    (p) => ({ ZENIRA_BASKI_DOSYASI: (pdf = join(p.ev, 'kalibrasyon.pdf')) }));
    // "Ayarlar", the profile's "Kalibrasyon" and, in its dialog (the paper of t-58x40 first), "Kalibrasyon sayfası".
    await tikla(ekran.DISPLAY, 96, 192);
    await bekle(800);
    await tikla(ekran.DISPLAY, 1237, 550);
    await bekle(800);
    await tikla(ekran.DISPLAY, 1168, 446);
    const bilgi = await beklenen('the calibration sheet', async () => {
      if (!existsSync(pdf)) return undefined;
      try {
        return (await calistir('pdfinfo', [pdf])).toString();
      } catch {
        return undefined;
      }
    }, BASKI_SURESI);
    await bekle(300);
    assert.match(bilgi, /Pages:\s+1\b/);
    assert.equal((await w.kapat()).kod, 0);
    const [sayfa] = pdfSayfalari(pdf);
    assert.ok(Math.abs(sayfa.kutu[2] / MM_PT - 58) < 0.5 && Math.abs(sayfa.kutu[3] / MM_PT - 40) < 0.5, `paper ${sayfa.kutu}`);
    // The crosses: 11 across the top from 5 mm every 5 mm, 6 more down the left; each a
    // vertical and a horizontal line 3 mm from its centre, as wide as whole dots.
    const cizgiler = siyahDikdortgenler(sayfa).map((r) => r.map((v) => v / MM_PT));
    const dikey = cizgiler.filter(([x0, y0, x1, y1]) => y1 - y0 > 4 * (x1 - x0) && y1 - y0 < 10);
    const yatay = cizgiler.filter(([x0, y0, x1, y1]) => x1 - x0 > 4 * (y1 - y0) && x1 - x0 < 10);
    const merkez = ([x0, y0, x1, y1]) => [(x0 + x1) / 2, (y0 + y1) / 2];
    const isaretler = [...Array.from({ length: 11 }, (_, i) => [5 + 5 * i, 5]), ...Array.from({ length: 6 }, (_, j) => [5, 10 + 5 * j])]
      .map(([x, y]) => yer(x, y));
    const hatalar = [];
    for (const [ex, ey] of isaretler) {
      const d = dikey.map(merkez).find(([x, y]) => Math.abs(x - ex) < 0.5 && Math.abs(y - ey) < 0.5);
      const y = yatay.map(merkez).find(([x, yy]) => Math.abs(x - ex) < 0.5 && Math.abs(yy - ey) < 0.5);
      if (!d || !y || Math.abs(d[0] - ex) > 0.1 || Math.abs(y[1] - ey) > 0.1) {
        hatalar.push(`mark at ${ex.toFixed(2)}, ${ey.toFixed(2)}: ${JSON.stringify([d, y])}`);
      }
    }
    assert.deepEqual(hatalar, []);
    assert.equal(dikey.length, 17, 'the 17 crosses, nothing else of their size');
  });
});

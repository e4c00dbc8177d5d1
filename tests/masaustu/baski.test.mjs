// Printing in the real desktop window: the paper comes from the page's @page
// rules, one printed page per page box. The window host prints to a PDF file
// through GTK's file printer (ZENIRA_BASKI_DOSYASI) instead of showing the dialog.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync, existsSync, unlinkSync } from 'node:fs';
import { join } from 'node:path';
import { SAHNE, ZERAF, atla, bekle, beklenen, ekranAc, profil, baslat, pencereBul, kapat, komutVar } from './ortak.mjs';
import { programProfili } from '../surucu/uzak.mjs';
import { belge, urun } from '../pages/zeraf/zeraf.mjs';

const neden = atla || (!komutVar('pdfinfo') || !komutVar('pdftoppm') ? 'pdfinfo and pdftoppm (poppler-utils) are needed' : false);

let ekran;
before(async () => { if (!neden) ekran = await ekranAc(); });
after(() => ekran?.kapat());

const MM = 96 / 25.4; // CSS pixels per millimetre

// Page boxes of w × h mm with a 1 mm border, each followed by a page break but
// the last. Printed, a box is its height rounded down to a whole CSS pixel, as
// the label program prints them: the engine's pages are whole pixels tall, and a
// box a fraction taller would spill a sliver onto a page of its own.
function sayfaMetni(kurallar, w, h, adet) {
  const kutular = Array.from({ length: adet }, (_, i) => `<div class="sayfa">${i + 1}</div>`).join('');
  return `<!doctype html><html><head><meta charset="utf-8">${kurallar}<style>
html, body { margin: 0; padding: 0 }
.sayfa { box-sizing: border-box; width: ${w}mm; height: ${h}mm; border: 1mm solid #000; overflow: hidden;
  font: 24px sans-serif; break-after: page }
.sayfa:last-child { break-after: auto }
@media print { .sayfa { height: round(down, ${h}mm, 1px) } }
</style></head><body>${kutular}<script>
addEventListener('load', function () { print(); sahneBildir('yazdirdi'); });
</script></body></html>`;
}

// Printing starts GTK's print backends and renders every page: on a machine loaded
// with other builds it takes far longer than a window to open.
const BASKI_SURESI = 150000;

// The PDF's page sizes in points, once the job has written it whole.
async function pdfSayfalari(pdf) {
  const bilgi = await beklenen('the PDF', () => {
    try {
      return execFileSync('pdfinfo', ['-f', '1', '-l', '1000', pdf], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    } catch {
      return undefined;
    }
  }, BASKI_SURESI);
  const sayfalar = [...bilgi.matchAll(/^Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts/gm)].map((m) => [Number(m[1]), Number(m[2])]);
  assert.equal(Number(/^Pages:\s+(\d+)/m.exec(bilgi)[1]), sayfalar.length);
  return sayfalar;
}

// Prints the page in the real window; the PDF's page sizes in points, and the file.
async function yazdir(metin) {
  const p = profil();
  const dosya = join(p.ev, 'sayfa.html');
  const pdf = join(p.ev, 'baski.pdf');
  writeFileSync(dosya, metin);
  const s = baslat(SAHNE, [dosya], { ...p.ortam, DISPLAY: ekran.DISPLAY, ZENIRA_BASKI_DOSYASI: pdf });
  const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
  await beklenen('the print call to return', () => (s.cikti.includes('sahne: yazdirdi\n') ? true : undefined),
    BASKI_SURESI);
  const sayfalar = await pdfSayfalari(pdf);
  kapat(ekran.DISPLAY, pencere);
  assert.deepEqual(await s.bitis, { kod: 0, sinyal: null });
  // The engine's print dialog (a frame printing) looks for printers on the system bus, which a test machine may lack.
  assert.equal(s.hata.replace(/^.*WARNING \*\*.*Couldn't connect to D-Bus system bus.*\n/gm, '').trim(), '',
    'nothing on standard error');
  return { sayfalar, pdf };
}

function boyutlar(sayfalar, adet, [g, y], ne) {
  assert.equal(sayfalar.length, adet, `${ne}: ${JSON.stringify(sayfalar)}`);
  for (const [sg, sy] of sayfalar)
    assert.ok(Math.abs(sg - g) <= 1 && Math.abs(sy - y) <= 1, `${ne}: ${sg} x ${sy} pt, expected ${g} x ${y}`);
}

// One page rendered in grey: { genislik, yukseklik, piksel(x, y) }.
function resim(pdf, sayfa, dpi = 150) {
  const kok = pdf.replace(/\.pdf$/, `-${sayfa}`);
  execFileSync('pdftoppm', ['-r', String(dpi), '-gray', '-f', String(sayfa), '-l', String(sayfa), '-singlefile', pdf, kok]);
  const v = readFileSync(`${kok}.pgm`);
  // P5 <width> <height> <max>, one byte a pixel after a single white space.
  const baslik = /^P5\s+(\d+)\s+(\d+)\s+(\d+)\s/.exec(v.toString('latin1', 0, 64));
  const [genislik, yukseklik] = [Number(baslik[1]), Number(baslik[2])];
  const veri = v.subarray(baslik[0].length);
  return { genislik, yukseklik, piksel: (x, y) => veri[y * genislik + x] };
}

describe('printing from the desktop window', { skip: neden }, () => {
  test('three 58 × 40 mm label pages print as three 58 × 40 mm pages, each label filling its page', async () => {
    const { sayfalar, pdf } = await yazdir(sayfaMetni('<style>@page { size: 58mm 40mm; margin: 0 }</style>', 58, 40, 3));
    boyutlar(sayfalar, 3, [164, 113], '58 × 40');
    // The border lies on all four edges of the paper: no offset, no scaling.
    const r = resim(pdf, 2);
    const koyu = (pikseller) => pikseller.filter((v) => v < 128).length / pikseller.length;
    const satir = (y) => Array.from({ length: r.genislik }, (_, x) => r.piksel(x, y));
    const sutun = (x) => Array.from({ length: r.yukseklik }, (_, y) => r.piksel(x, y));
    for (const [ne, pikseller] of [['top', satir(0)], ['bottom', satir(r.yukseklik - 1)], ['left', sutun(0)],
      ['right', sutun(r.genislik - 1)]])
      assert.ok(koyu(pikseller) > 0.95, `the border on the ${ne} edge`);
    // Inside the 1 mm border (6 pixels here) the paper is white: a page without a
    // background of its own does not print the window's dark colour.
    assert.equal(r.piksel(Math.round(r.genislik / 2), r.yukseklik - 10), 255);
    assert.equal(r.piksel(10, Math.round(r.yukseklik / 2)), 255);
  });

  test('a page of 210 × 297 mm prints on A4, and a landscape A4 rule wins by media and selector', async () => {
    let { sayfalar } = await yazdir(sayfaMetni('<style>@page { size: 210mm 297mm; margin: 0 }</style>', 210, 297, 2));
    boyutlar(sayfalar, 2, [595, 842], 'A4 in millimetres');
    // :first is more specific than the later rule; the screen-only rule does not count.
    ({ sayfalar } = await yazdir(sayfaMetni(`<style media="print">@page :first { size: A4 landscape; margin: 0 }</style>
<style>@page { size: 58mm 40mm } @media screen { @page :first { size: A5 } }</style>`, 297, 210, 2)));
    boyutlar(sayfalar, 2, [842, 595], 'A4 landscape');
  });

  test('the page\'s margins are the paper\'s, applied once', async () => {
    // 50 × 30 mm boxes on A5 with 20 mm at the top and 12 mm on the left.
    const { sayfalar, pdf } = await yazdir(sayfaMetni('<style>@page { size: A5; margin: 20mm 10mm 20mm 12mm }</style>', 50, 30, 1));
    boyutlar(sayfalar, 1, [420, 595], 'A5');
    const dpi = 300;
    const r = resim(pdf, 1, dpi);
    const px = (mm) => mm / 25.4 * dpi;
    const ilkKoyu = (dizi) => dizi.findIndex((v) => v < 128);
    const sol = ilkKoyu(Array.from({ length: r.genislik }, (_, x) => r.piksel(x, Math.round(px(35)))));
    const ust = ilkKoyu(Array.from({ length: r.yukseklik }, (_, y) => r.piksel(Math.round(px(37)), y)));
    for (const [ne, deger, beklenenMm] of [['left edge', sol, 12], ['top edge', ust, 20]])
      assert.ok(Math.abs(deger / px(1) - beklenenMm) <= 0.3, `${ne}: ${(deger / px(1)).toFixed(2)} mm, expected ${beklenenMm}`);
  });

  test('a page with no rule keeps the default paper (A4 in this locale)', async () => {
    const { sayfalar, pdf } = await yazdir(sayfaMetni('', 58, 40, 1));
    boyutlar(sayfalar, 1, [595, 842], 'default');
    // The label in the corner, inside the default margins, on white paper.
    const r = resim(pdf, 1);
    assert.equal(r.piksel(5, 5), 255);
    assert.equal(r.piksel(r.genislik - 5, r.yukseklik - 5), 255);
  });
});

// The label program as a shop uses it: its print screen, its Yazdır button.
describe('printing from the label program', { skip: neden || (!existsSync(ZERAF) ? `${ZERAF} is not built` : false)
  || (!komutVar('zbarimg') ? 'zbarimg (zbar-tools) is needed' : false) }, () => {
  function kontrol(d) {
    let t = 0;
    for (let i = d.length - 1, a = 3; i >= 0; i--, a = 4 - a) t += Number(d[i]) * a;
    return (10 - (t % 10)) % 10;
  }
  const ean = (d) => d + kontrol(d);

  // A pixel of the screen as [red, green, blue].
  function ekranPikseli(x, y) {
    const t = execFileSync('import', ['-window', 'root', '-crop', `1x1+${x}+${y}`, '-depth', '8', 'txt:-'],
      { env: { ...process.env, DISPLAY: ekran.DISPLAY }, encoding: 'utf8' });
    const h = /#([0-9A-F]{6})/i.exec(t)[1];
    return [0, 2, 4].map((i) => parseInt(h.slice(i, i + 2), 16));
  }
  async function tikla(x, y) {
    const xd = (...a) => execFileSync('xdotool', a, { env: { ...process.env, DISPLAY: ekran.DISPLAY } });
    xd('mousemove', String(x), String(y));
    await bekle(300);
    xd('mousedown', '1');
    await bekle(100);
    xd('mouseup', '1');
  }

  // Opens the label program on the documents, goes to "Etiket yazdır" and presses
  // "Yazdır", as a user does; answers the PDF's page sizes and the file once every
  // product of the print is marked printed.
  async function zerafYazdir(belgeler) {
    const p = programProfili('zeraf', belgeler);
    const pdf = join(p.ev, 'etiketler.pdf');
    const s = baslat(ZERAF, [], { ...p.ortam, DISPLAY: ekran.DISPLAY, ZENIRA_BASKI_DOSYASI: pdf });
    const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
    // The window fills the 1920 × 1080 screen (no window manager). The page has
    // drawn once its light main area shows; then the sidebar's "Etiket yazdır"
    // and, once that screen is up, its red "Yazdır" button at the header's right.
    await beklenen('the page drawn', () => (ekranPikseli(1000, 900).every((c) => c > 200) ? true : undefined));
    await tikla(96, 148);
    await beklenen('the print screen', () => {
      const [r, g, b] = ekranPikseli(1809, 41);
      return r > 180 && g < 100 && b < 120 ? true : undefined;
    });
    await tikla(1809, 41);
    // The page marks the products printed when the print call has returned.
    await beklenen('the products marked printed', () =>
      (belge(p, 'urunler')?.every((u) => u.basildi > 0) ? true : undefined), BASKI_SURESI);
    const sayfalar = await pdfSayfalari(pdf);
    kapat(ekran.DISPLAY, pencere);
    assert.equal((await s.bitis).kod, 0);
    return { sayfalar, pdf };
  }

  test('t-58x40: one 58 × 40 mm page per label, in order, and every barcode reads back', async () => {
    const kodlar = [ean('869123456789'), ean('869000000001'), ean('1234567'), 'RAF-105', ean('869555444333')];
    // Never printed: all of them are the changed products the print screen picks; one in two copies.
    const urunler = kodlar.map((barkod, i) => urun({ id: 'p' + i, barkod, ad: 'Ürün ' + i, fiyat: 10 + i * 2.5, basildi: 0,
      adet: i === 1 ? 2 : 1 }));
    const { sayfalar, pdf } = await zerafYazdir({ urunler, 'etiket-ayar': { sablon: 't-58x40' } });

    const etiketler = [kodlar[0], kodlar[1], kodlar[1], ...kodlar.slice(2)];
    boyutlar(sayfalar, etiketler.length, [164, 113], 't-58x40');
    const okunan = [];
    for (let i = 1; i <= etiketler.length; i++) {
      const png = pdf.replace(/\.pdf$/, `-${i}`);
      execFileSync('pdftoppm', ['-r', '400', '-png', '-f', String(i), '-l', String(i), '-singlefile', pdf, png]);
      let c = '';
      try {
        c = execFileSync('zbarimg', ['--raw', '-q', png + '.png'], { encoding: 'utf8' });
      } catch (e) {
        c = e.stdout ?? '';
      }
      okunan.push(c.split('\n').filter(Boolean));
    }
    assert.deepEqual(okunan, etiketler.map((k) => [k]));
  });

  // The templates' geometry in mm: label w × h, s columns × r rows, page, first label's corner.
  const SABLONLAR = [
    ['a4-3x8', 70, 37.125, 3, 8, 210, 297, 0, 0],
    ['a4-3x7', 70, 42.3, 3, 7, 210, 297, 0, 0.45],
    ['a4-4x10', 52.5, 29.7, 4, 10, 210, 297, 0, 0],
    ['a4-2x5', 105, 59.4, 2, 5, 210, 297, 0, 0],
    ['a4-raf', 70, 29.7, 3, 10, 210, 297, 0, 0],
    ['t-58x40', 58, 40, 1, 1, 58, 40, 0, 0],
    ['t-50x30', 50, 30, 1, 1, 50, 30, 0, 0],
    ['t-40x30', 40, 30, 1, 1, 40, 30, 0, 0],
    ['t-100x50', 100, 50, 1, 1, 100, 50, 0, 0],
  ];
  const DPI = 400;
  const PX = DPI / 25.4; // pixels per mm

  // One page rendered in colour: { g, y, rgb(x, y) }.
  function renkliResim(pdf, sayfa) {
    const kok = pdf.replace(/\.pdf$/, `-r${sayfa}`);
    execFileSync('pdftoppm', ['-r', String(DPI), '-f', String(sayfa), '-l', String(sayfa), '-singlefile', pdf, kok]);
    const v = readFileSync(`${kok}.ppm`);
    const b = /^P6\s+(\d+)\s+(\d+)\s+(\d+)\s/.exec(v.toString('latin1', 0, 64));
    const [g, y] = [Number(b[1]), Number(b[2])];
    const veri = v.subarray(b[0].length);
    return { g, y, kok, rgb: (a, c) => { const i = (c * g + a) * 3; return [veri[i], veri[i + 1], veri[i + 2]]; } };
  }
  const kirmizi = ([r, g, b]) => r > 150 && r - Math.max(g, b) > 80;
  const murekkep = ([r, g, b]) => !kirmizi([r, g, b]) && 0.3 * r + 0.59 * g + 0.11 * b < 200;

  // The first index from a toward b (either way) whose test holds, or null.
  function ilk(a, b, test) {
    for (let i = a; a <= b ? i <= b : i >= b; i += a <= b ? 1 : -1) if (test(i)) return i;
    return null;
  }
  // The box of the pixels passing `test` inside [x0, x1) × [y0, y1), in pixels, or null.
  function kutu(r, [x0, y0, x1, y1], test) {
    let sol = Infinity, ust = Infinity, sag = -1, alt = -1;
    for (let y = y0; y < y1; y++) {
      for (let x = x0; x < x1; x++) {
        if (!test(r.rgb(x, y))) continue;
        sol = Math.min(sol, x); sag = Math.max(sag, x); ust = Math.min(ust, y); alt = Math.max(alt, y);
      }
    }
    return sag < 0 ? null : [sol, ust, sag + 1, alt + 1];
  }
  // The cell as a grey PGM file, for the barcode reader.
  function hucreYaz(r, [x0, y0, x1, y1], dosya) {
    const g = x1 - x0, y = y1 - y0;
    const baslik = Buffer.from(`P5 ${g} ${y} 255\n`, 'latin1');
    const veri = Buffer.alloc(g * y);
    for (let j = 0; j < y; j++) {
      for (let i = 0; i < g; i++) {
        const [a, b, c] = r.rgb(x0 + i, y0 + j);
        veri[j * g + i] = Math.round(0.3 * a + 0.59 * b + 0.11 * c);
      }
    }
    writeFileSync(dosya, Buffer.concat([baslik, veri]));
  }
  // Every symbol each file holds, by file.
  function barkodlariOku(dosyalar) {
    let xml = '';
    try {
      xml = execFileSync('zbarimg', ['--xml', '-q', '--nodbus', ...dosyalar], { encoding: 'utf8', maxBuffer: 16 << 20 });
    } catch (e) {
      xml = e.stdout ?? '';
    }
    const okunan = new Map(dosyalar.map((d) => [d, []]));
    for (const m of xml.matchAll(/<source href='([^']*)'>([\s\S]*?)<\/source>/g)) {
      okunan.set(m[1], [...m[2].matchAll(/<data><!\[CDATA\[([\s\S]*?)\]\]><\/data>/g)].map((d) => d[1]));
    }
    return dosyalar.map((d) => okunan.get(d));
  }

  // Two full sheets and a partly filled third (roll templates: four labels, four pages).
  // Cells alternate like a chequerboard between discounted labels, whose accent band
  // marks the cell's top edge and both its sides, and plain ones, whose ink must sit in
  // the cell as in the first plain cell; the second sheet is the first one's negative,
  // so every cell of a sheet is measured by its band. Every barcode is read from its own cell.
  for (const [sablon, w, h, s, r, pw, ph, mx, my] of SABLONLAR) {
    test(`${sablon}: every label where the table puts it, every barcode readable`, async () => {
      const n = s * r;
      const adet = n > 1 ? 2 * n + Math.ceil(n / 3) + 1 : 4;
      const yer = (i) => {
        const p = Math.floor(i / n), j = i % n;
        const sat = Math.floor(j / s), sut = j % s;
        return { p, sat, sut, x: mx + sut * w, y: my + sat * h, ind: (sat + sut + p) % 2 === 0 };
      };
      const kodlar = Array.from({ length: adet }, (_, i) => i % 3 === 0 ? ean(String(869100000000 + i * 7919))
        : i % 3 === 1 ? ean(String(9630000 + i)) : 'ZR-' + (100 + i));
      const urunler = kodlar.map((barkod, i) => urun({ id: 'p' + i, barkod, ad: 'Ürün ' + (i + 1), fiyat: 80,
        eski: yer(i).ind ? 100 : 0, basildi: 0 }));
      const { sayfalar, pdf } = await zerafYazdir({ urunler, 'etiket-ayar': { sablon, magaza: 'Yıldız Market' } });
      const sayfaSayisi = Math.ceil(adet / n);
      boyutlar(sayfalar, sayfaSayisi, [pw * 72 / 25.4, ph * 72 / 25.4], sablon);

      const hatalar = [];
      const yakin = (ne, olculen, beklenenMm, pay = 0.3) => {
        if (olculen === null || Math.abs(olculen / PX - beklenenMm) > pay)
          hatalar.push(`${ne}: ${olculen === null ? 'nothing' : (olculen / PX).toFixed(2)} mm, expected ${beklenenMm.toFixed(2)}`);
      };
      // The first plain cell's ink box from its corner, in mm, by symbology (EAN guard bars reach lower).
      const ornekler = [];
      const dosyalar = [], beklenenKodlar = [];
      for (let p = 0; p < sayfaSayisi; p++) {
        const res = renkliResim(pdf, p + 1);
        for (let j = 0; j < n; j++) {
          const i = p * n + j;
          const c = yer(i);
          const ne = `${sablon} page ${p + 1} cell ${j + 1}`;
          const bx = [c.x, c.y, c.x + w, c.y + h].map((v) => Math.round(v * PX));
          if (i >= adet) {
            const ic = [bx[0] + 8, bx[1] + 8, Math.min(bx[2], res.g) - 8, Math.min(bx[3], res.y) - 8];
            if (kutu(res, ic, (v) => murekkep(v) || kirmizi(v))) hatalar.push(`${ne}: ink in a blank cell`);
            continue;
          }
          if (c.ind) {
            // The band, 0.10 h thick: its top across the label's left half, its ends across the band.
            const bant = 0.1 * h * PX;
            const satirKirmizi = (y) => {
              let k = 0, t = 0;
              for (let x = Math.round(bx[0] + 0.15 * w * PX); x < bx[0] + 0.5 * w * PX; x++, t++) k += kirmizi(res.rgb(x, y));
              return k > t / 2;
            };
            const sutunKirmizi = (x) => {
              let k = 0, t = 0;
              for (let y = Math.round(bx[1] + 0.3 * bant); y < bx[1] + 0.7 * bant; y++, t++) k += kirmizi(res.rgb(x, y));
              return k > t / 2;
            };
            const m = Math.round(PX);
            yakin(`${ne} top`, ilk(Math.max(0, bx[1] - m), Math.min(res.y - 1, bx[1] + m), satirKirmizi), c.y);
            yakin(`${ne} left`, ilk(Math.max(0, bx[0] - m), Math.min(res.g - 1, bx[0] + m), sutunKirmizi), c.x);
            const sag = ilk(Math.min(res.g - 1, bx[2] + m), Math.max(0, bx[2] - m), sutunKirmizi);
            yakin(`${ne} right`, sag === null ? null : sag + 1, c.x + w);
          } else {
            const k = kutu(res, [bx[0], bx[1], Math.min(bx[2], res.g), Math.min(bx[3], res.y)], murekkep);
            if (!k) {
              hatalar.push(`${ne}: no ink`);
            } else {
              const goreli = [k[0] / PX - c.x, k[1] / PX - c.y, k[2] / PX - c.x, k[3] / PX - c.y];
              const ornek = ornekler[i % 3];
              if (!ornek) ornekler[i % 3] = goreli;
              else {
                // Text sits on whole CSS pixels while cells start at fractions of one.
                ['left', 'top', 'right', 'bottom'].forEach((kenar, e) =>
                  yakin(`${ne} ink ${kenar}`, k[e], ornek[e] + (e % 2 ? c.y : c.x), 0.3 + 25.4 / 96));
              }
            }
          }
          const dosya = `${res.kok}-${j + 1}.pgm`;
          hucreYaz(res, [bx[0], bx[1], Math.min(bx[2], res.g), Math.min(bx[3], res.y)], dosya);
          dosyalar.push(dosya);
          beklenenKodlar.push([kodlar[i]]);
        }
      }
      assert.deepEqual(hatalar, []);
      assert.deepEqual(barkodlariOku(dosyalar), beklenenKodlar, `${sablon}: every barcode from its own cell`);
    });
  }
});

// What the page's report of its rules must survive: coming in late, a large
// stylesheet before the rule, a frame that prints, named pages and cascade layers.
describe('the paper rules read from the page', { skip: neden }, () => {
  const sonuna = (govde, ek = '') => `<!doctype html><html><head><meta charset="utf-8">${ek}</head><body>${govde}</body></html>`;
  const yazdirBildir = `<script>addEventListener('load', function () { print(); sahneBildir('yazdirdi'); });</script>`;

  test('a report held back past the wait is never used by the next print', async () => {
    // The first print's report comes in late (held back by the test hook): that print
    // goes on the default paper. The second print, with another rule, gets its own paper.
    const p = profil();
    const dosya = join(p.ev, 'sayfa.html');
    const pdf = join(p.ev, 'baski.pdf');
    writeFileSync(dosya, sonuna(`<div style="width: 50mm; height: 30mm; border: 1mm solid">etiket</div>
<script>
addEventListener('load', function () {
  print();
  sahneBildir('bir');
  setTimeout(function () {
    document.getElementById('kural').textContent = '@page { size: A5; margin: 0 }';
    print();
    sahneBildir('iki');
  }, 2500);
});
</script>`, '<style id="kural">@page { size: 58mm 40mm; margin: 0 }</style>'));
    const s = baslat(SAHNE, [dosya], { ...p.ortam, DISPLAY: ekran.DISPLAY, ZENIRA_BASKI_DOSYASI: pdf,
      ZENIRA_BASKI_RAPOR_GECIKMESI: '1500' });
    const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
    await beklenen('the first print', () => (s.cikti.includes('sahne: bir\n') ? true : undefined), BASKI_SURESI);
    boyutlar(await pdfSayfalari(pdf), 1, [595, 842], 'the print whose report came late: the default paper');
    unlinkSync(pdf);
    await beklenen('the second print', () => (s.cikti.includes('sahne: iki\n') ? true : undefined), BASKI_SURESI);
    boyutlar(await pdfSayfalari(pdf), 1, [420, 595], 'the next print: its own A5, not the late 58 × 40 mm');
    kapat(ekran.DISPLAY, pencere);
    assert.equal((await s.bitis).kod, 0);
  });

  test('an @page rule after a large bundle of other rules is read', async () => {
    const bundle = Array.from({ length: 12000 }, (_, i) => `.k${i} { color: #${(i % 4096).toString(16).padStart(3, '0')} }`);
    const kurallar = `<style>${bundle.slice(0, 6000).join('\n')}</style>
<style>${bundle.slice(6000).join('\n')} @layer ust { @media print { .x { color: red } @page { size: 58mm 40mm; margin: 0 } } }</style>`;
    const { sayfalar } = await yazdir(sayfaMetni(kurallar, 58, 40, 2));
    boyutlar(sayfalar, 2, [164, 113], '58 × 40 after 12,000 rules');
  });

  test('a frame of the page that prints gets its own rules; a foreign frame prints and never hangs', async () => {
    // Same origin: the top document asks for A5, the frame for 58 × 40 mm.
    const cerceve = `<!doctype html><style>@page { size: 58mm 40mm; margin: 0 } body { margin: 0 }</style>
<div style="width: 50mm; height: 30mm; border: 1mm solid">çerçeve</div>`;
    let { sayfalar } = await yazdir(sonuna(`<iframe srcdoc="${cerceve.replace(/"/g, '&quot;')}"></iframe>
<script>addEventListener('load', function () { frames[0].print(); sahneBildir('yazdirdi'); });</script>`,
    '<style>@page { size: A5 }</style>'));
    boyutlar(sayfalar, 1, [164, 113], 'the frame on its own 58 × 40 mm');

    // Another origin (a sandboxed frame): the engine's course, on the default paper,
    // and the unattended run goes on.
    const yabanci = `<!doctype html><style>@page { size: 58mm 40mm; margin: 0 }</style><p>yabancı</p>
<script>addEventListener('load', function () { print(); parent.postMessage('bitti', '*'); });</script>`;
    ({ sayfalar } = await yazdir(sonuna(`<iframe sandbox="allow-scripts allow-modals" srcdoc="${yabanci.replace(/"/g, '&quot;')}"></iframe>
<script>addEventListener('message', function () { sahneBildir('yazdirdi'); });</script>`,
    '<style>@page { size: A5 }</style>')));
    boyutlar(sayfalar, 1, [595, 842], 'a foreign frame on the default paper');
  });

  // Each page printed in the desktop window and by Chromium itself, which is what the
  // label program's pages are checked against: the same paper.
  const DURUMLAR = [
    ['a named page on the printed element, hidden on screen', [164, 113], `<style>
@page { size: A5; margin: 0 } @page etiket { size: 58mm 40mm; margin: 0 }
#baski { display: none; page: etiket } #ekran { height: 100px }
@media print { #ekran { display: none } #baski { display: block } }
</style>`, '<div id="ekran">ekran</div><div id="baski"><div style="width: 50mm; height: 30mm; border: 1mm solid">etiket</div></div>'],
    ['a later layer beats an earlier one, in the order layers are first named', [283, 170], `<style>
@layer a, b; @layer b { @page { size: 100mm 60mm; margin: 0 } } @layer a { @page { size: A3; margin: 0 } }
</style>`, '<p>katman</p>'],
    // (WebKit's style sheets drop !important inside @page, so the desktop cannot see it.)
    ['the layer counts before the more specific selector', [283, 170], `<style>
@layer a, b; @layer b { @page { size: 100mm 60mm; margin: 0 } } @layer a { @page :first { size: A3; margin: 0 } }
</style>`, '<p>katman</p>'],
    ['an unlayered rule beats a layered one, named or not', [420, 595], `<style>
@layer l { @page etiket { size: 58mm 40mm; margin: 0 } @page { size: A3 } } @page { size: A5; margin: 0 }
body { page: etiket }
</style>`, '<p>katman</p>'],
  ];

  async function chromiumKagidi(html) {
    const { tarayiciAc } = await import('../pages/tarayici.mjs');
    const t = await tarayiciAc();
    try {
      const sayfa = await t.newPage();
      await sayfa.setContent(html);
      const pdf = join(profil().ev, 'chromium.pdf');
      writeFileSync(pdf, await sayfa.pdf({ preferCSSPageSize: true }));
      return (await pdfSayfalari(pdf))[0];
    } finally {
      await t.close();
    }
  }

  for (const [ne, beklenen, stil, govde] of DURUMLAR) {
    test(`${ne}: the paper Chromium chooses`, async () => {
      const chromium = await chromiumKagidi(sonuna(govde, stil));
      const { sayfalar } = await yazdir(sonuna(govde + yazdirBildir, stil));
      boyutlar([chromium], 1, beklenen, `${ne} (Chromium)`);
      boyutlar(sayfalar.slice(0, 1), 1, chromium, ne);
    });
  }
});

// Printing in the real desktop window: the paper comes from the page's @page
// rules, one printed page per page box. The window host prints to a PDF file
// through GTK's file printer (ZENIRA_BASKI_DOSYASI) instead of showing the dialog.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { SAHNE, ZERAF, atla, bekle, beklenen, ekranAc, profil, baslat, pencereBul, kapat, komutVar } from './ortak.mjs';
import { zerafProfili, belge, urun } from '../pages/zeraf/zeraf.mjs';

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
  assert.equal(s.hata, '', 'nothing on standard error');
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

  test('t-58x40: one 58 × 40 mm page per label, in order, and every barcode reads back', async () => {
    const kodlar = [ean('869123456789'), ean('869000000001'), ean('1234567'), 'RAF-105', ean('869555444333')];
    // Never printed: all of them are the changed products the print screen picks; one in two copies.
    const urunler = kodlar.map((barkod, i) => urun({ id: 'p' + i, barkod, ad: 'Ürün ' + i, fiyat: 10 + i * 2.5, basildi: 0,
      adet: i === 1 ? 2 : 1 }));
    const p = zerafProfili({ urunler, 'etiket-ayar': { sablon: 't-58x40' } });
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
});

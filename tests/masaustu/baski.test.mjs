// Printing in the real desktop window: the paper comes from the page's @page
// rules, one printed page per page box. The window host prints to a PDF file
// through GTK's file printer (ZENIRA_BASKI_DOSYASI) instead of showing the dialog.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { SAHNE, atla, beklenen, ekranAc, profil, baslat, pencereBul, kapat, komutVar } from './ortak.mjs';

const neden = atla || (!komutVar('pdfinfo') || !komutVar('pdftoppm') ? 'pdfinfo and pdftoppm (poppler-utils) are needed' : false);

let ekran;
before(async () => { if (!neden) ekran = await ekranAc(); });
after(() => ekran?.kapat());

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

// Prints the page in the real window; the PDF's page sizes in points, and the file.
async function yazdir(metin) {
  const p = profil();
  const dosya = join(p.ev, 'sayfa.html');
  const pdf = join(p.ev, 'baski.pdf');
  writeFileSync(dosya, metin);
  const s = baslat(SAHNE, [dosya], { ...p.ortam, DISPLAY: ekran.DISPLAY, ZENIRA_BASKI_DOSYASI: pdf });
  const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
  await beklenen('the print call to return', () => (s.cikti.includes('sahne: yazdirdi\n') ? true : undefined), 30000);
  // The job is written after the call; the file is whole once pdfinfo can read it.
  const bilgi = await beklenen('the PDF', () => {
    try {
      return execFileSync('pdfinfo', ['-f', '1', '-l', '1000', pdf], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    } catch {
      return undefined;
    }
  }, 30000);
  kapat(ekran.DISPLAY, pencere);
  assert.deepEqual(await s.bitis, { kod: 0, sinyal: null });
  assert.equal(s.hata, '', 'nothing on standard error');
  const sayfalar = [...bilgi.matchAll(/^Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts/gm)].map((m) => [Number(m[1]), Number(m[2])]);
  assert.equal(Number(/^Pages:\s+(\d+)/m.exec(bilgi)[1]), sayfalar.length);
  return { sayfalar, pdf };
}

function boyutlar(sayfalar, adet, [g, y], ne) {
  assert.equal(sayfalar.length, adet, `${ne}: ${JSON.stringify(sayfalar)}`);
  for (const [sg, sy] of sayfalar)
    assert.ok(Math.abs(sg - g) <= 1 && Math.abs(sy - y) <= 1, `${ne}: ${sg} x ${sy} pt, expected ${g} x ${y}`);
}

// One page rendered in grey at 150 dpi: { genislik, yukseklik, piksel(x, y) }.
function resim(pdf, sayfa) {
  const kok = pdf.replace(/\.pdf$/, `-${sayfa}`);
  execFileSync('pdftoppm', ['-r', '150', '-gray', '-f', String(sayfa), '-l', String(sayfa), '-singlefile', pdf, kok]);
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

  test('a page with no rule keeps the default paper (A4 in this locale)', async () => {
    const { sayfalar, pdf } = await yazdir(sayfaMetni('', 58, 40, 1));
    boyutlar(sayfalar, 1, [595, 842], 'default');
    // The label in the corner, inside the default margins, on white paper.
    const r = resim(pdf, 1);
    assert.equal(r.piksel(5, 5), 255);
    assert.equal(r.piksel(r.genislik - 5, r.yukseklik - 5), 255);
  });
});

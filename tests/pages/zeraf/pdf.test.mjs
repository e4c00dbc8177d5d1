// Labels as printed, not as markup: the page's own print path composes the print
// container, Chromium prints it to PDF with the page's CSS page size, poppler
// renders the pages and zbarimg reads every barcode back.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFile, readFile, mkdtemp, rm, readdir } from 'node:fs/promises';
import { execFile } from 'node:child_process';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { tarayiciAc } from '../tarayici.mjs';
import { zerafAc, urun } from './zeraf.mjs';

const calistir = (program, argumanlar) => new Promise((coz, ret) => {
  execFile(program, argumanlar, { maxBuffer: 64 << 20, encoding: 'buffer' }, (hata, cikti, hataCikti) => {
    if (hata && !(program === 'zbarimg' && hata.code === 4)) ret(new Error(`${program}: ${hata.message} ${hataCikti}`));
    else coz(cikti);
  });
});

let tarayici, klasor;
before(async () => {
  for (const p of ['pdfinfo', 'pdftoppm', 'zbarimg']) {
    await calistir(p, ['-v']).catch(() => calistir(p, ['--version'])).catch(() => {
      throw new Error(`${p} is missing: apt-get install -y poppler-utils zbar-tools`);
    });
  }
  tarayici = await tarayiciAc();
  klasor = await mkdtemp(join(tmpdir(), 'zeraf-pdf-'));
});
after(async () => {
  await tarayici?.close();
  if (klasor) await rm(klasor, { recursive: true, force: true });
});

const MM_PT = 72 / 25.4;

// EAN-13, EAN-8 and Code 128 (both subsets) with their texts as a reader gives them.
function kontrol(d) {
  let t = 0;
  for (let i = d.length - 1, a = 3; i >= 0; i--, a = 4 - a) t += Number(d[i]) * a;
  return (10 - (t % 10)) % 10;
}
function barkodlar(n) {
  const l = [];
  for (let i = 0; i < n; i++) {
    if (i % 7 === 5) l.push('RAF-' + (100 + i));
    else if (i % 7 === 3) { const d = String(1234560 + i).slice(0, 7); l.push(d + kontrol(d)); }
    else if (i % 7 === 6) l.push(String(10000000 + i * 7919).slice(0, 8));
    else { const d = '869' + String(100000000 + i * 104729).slice(0, 9); l.push(d + kontrol(d)); }
  }
  return l;
}

async function pdfAl(w, ad, { sablon, urunler, ayar = {} }) {
  const { sayfa } = w;
  const r = await sayfa.evaluate(([sablon, ayar]) => {
    Object.assign(ZERAF.durum.ayar, ayar, { sablon });
    ZERAF.cerceve.git('yazdir');
    const b = ZERAF.yazdir.baskiHazirla();
    return { etiket: b.etiketler.length, cer: document.querySelectorAll('#baski .cer').length, kural: document.getElementById('sayfaStil').textContent };
  }, [sablon, ayar]);
  const pdf = await sayfa.pdf({ preferCSSPageSize: true, printBackground: true });
  const yol = join(klasor, ad + '.pdf');
  await writeFile(yol, pdf);
  const bilgi = (await calistir('pdfinfo', ['-f', '1', '-l', '999', yol])).toString();
  const boyutlar = [...bilgi.matchAll(/^Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts/gm)].map((m) => [Number(m[1]), Number(m[2])]);
  return { ...r, yol, sayfa: Number(/^Pages:\s+(\d+)/m.exec(bilgi)[1]), boyutlar, urunler };
}

// Renders the pages as PNG files and reads every symbol on each.
async function oku(yol, ad, dpi) {
  const onek = join(klasor, ad);
  await calistir('pdftoppm', ['-r', String(dpi), '-png', yol, onek]);
  const dosyalar = (await readdir(klasor)).filter((f) => f.startsWith(ad + '-') && f.endsWith('.png')).sort();
  const sayfalar = [];
  for (const f of dosyalar) {
    const c = (await calistir('zbarimg', ['--raw', '-q', join(klasor, f)])).toString().split('\n').filter(Boolean);
    sayfalar.push(c.sort());
  }
  return sayfalar;
}

// A grey image of a region of one page, from poppler's PPM output.
async function bolge(yol, sayfaNo, dpi, [x, y, w, h]) {
  const px = (mm) => Math.round(mm / 25.4 * dpi);
  const ppm = await calistir('pdftoppm', ['-r', String(dpi), '-f', String(sayfaNo), '-l', String(sayfaNo), '-x', String(px(x)),
    '-y', String(px(y)), '-W', String(px(w)), '-H', String(px(h)), yol]);
  // P6 header: magic, width, height, maxval, each followed by white space
  let i = 0;
  const al = () => {
    while (/\s/.test(String.fromCharCode(ppm[i]))) i++;
    let s = '';
    while (!/\s/.test(String.fromCharCode(ppm[i]))) s += String.fromCharCode(ppm[i++]);
    return s;
  };
  al();
  const g = Number(al()), y2 = Number(al());
  al();
  i++;
  return { g, y: y2, x0: px(x), y0: px(y), dpi, piksel: (a, b) => [ppm[i + (b * g + a) * 3], ppm[i + (b * g + a) * 3 + 1], ppm[i + (b * g + a) * 3 + 2]] };
}

test('a4-3x8, a4-raf and t-58x40: page count and size as set, every barcode readable, no cut line', async () => {
  const kodlar = barkodlar(30);
  const urunler = kodlar.map((barkod, i) => urun({ id: 'p' + i, barkod, ad: 'Ürün ' + i, fiyat: 10 + i * 3.25, eski: i % 4 === 0 ? 20 + i * 4 : 0,
    birim: 'g', miktar: 500, raf: 'A-' + i }));
  const w = await zerafAc(tarayici, { belgeler: { urunler, 'etiket-ayar': { magaza: 'Yıldız Market', gRaf: true } } });
  const beklenenler = await w.sayfa.evaluate((k) => k.map((x) => ZN.barkodCoz(x).yazi), kodlar);

  const durumlar = [
    // [template, products, pages, page size in mm, resolution]
    ['a4-3x8', 30, 2, [210, 297], 300],
    ['a4-raf', 30, 1, [210, 297], 400],
    ['t-58x40', 5, 5, [58, 40], 400],
  ];
  for (const [sablon, n, sayfa, [pw, ph], dpi] of durumlar) {
    await w.sayfa.evaluate((n) => { ZERAF.durum.secili.clear(); for (const u of ZERAF.durum.urunler.slice(0, n)) ZERAF.durum.secili.add(u.id); }, n);
    const p = await pdfAl(w, sablon, { sablon });
    assert.equal(p.etiket, n);
    assert.equal(p.cer, 0, 'no cut line in the print container');
    assert.equal(p.kural, `@page { size: ${pw}mm ${ph}mm; margin: 0; }`);
    assert.equal(p.sayfa, sayfa, `${sablon}: pages`);
    for (const [x, y] of p.boyutlar) {
      assert.ok(Math.abs(x - pw * MM_PT) < 0.5 && Math.abs(y - ph * MM_PT) < 0.5, `${sablon}: page ${x} × ${y} pt`);
    }
    const okunan = (await oku(p.yol, sablon, dpi)).flat().sort();
    assert.deepEqual(okunan, beklenenler.slice(0, n).sort(), `${sablon}: every barcode read back`);
  }
  await w.kapat();
});

test('a4-3x7: first and last label within 0.2 mm of their cells; the cut line never prints', async () => {
  // The first and the last label discounted: the band marks each one's top edge across
  // its whole width, with white paper around it.
  const urunler = Array.from({ length: 21 }, (_, i) => urun({ id: 'p' + i, ad: 'Ürün ' + i, fiyat: 80, eski: i % 20 ? 0 : 100,
    barkod: '' }));
  const w = await zerafAc(tarayici, { belgeler: { urunler } });
  await w.sayfa.evaluate(() => { for (const u of ZERAF.durum.urunler) ZERAF.durum.secili.add(u.id); });
  const p = await pdfAl(w, 'a4-3x7', { sablon: 'a4-3x7', ayar: { renk: '#e11d2e', gCer: true, gTarih: false } });
  assert.equal(p.sayfa, 1);
  const dpi = 1200;
  const mmPx = 25.4 / dpi;
  const kirmizi = ([r, g, b]) => r > 160 && g < 110 && b < 110;
  // The band's edges: the first row and column (from outside) more red than not.
  async function kose(x, y) {
    const b = await bolge(p.yol, 1, dpi, [Math.max(0, x - 3), Math.max(0, y - 3), 8, 8]);
    let ust = null, sol = null;
    for (let j = 0; j < b.y && ust === null; j++) {
      let n = 0;
      for (let i = 0; i < b.g; i++) if (kirmizi(b.piksel(i, j))) n++;
      if (n > b.g / 4) ust = j;
    }
    for (let i = 0; i < b.g && sol === null; i++) {
      let n = 0;
      for (let j = 0; j < b.y; j++) if (kirmizi(b.piksel(i, j))) n++;
      if (n > b.y / 4) sol = i;
    }
    return [(b.x0 + sol) * mmPx, (b.y0 + ust) * mmPx];
  }
  const [x1, y1] = await kose(0, 0.45);
  assert.ok(Math.abs(x1 - 0) <= 0.2 && Math.abs(y1 - 0.45) <= 0.2, `first label at ${x1}, ${y1} mm`);
  const [x2, y2] = await kose(140, 254.25);
  assert.ok(Math.abs(x2 - 140) <= 0.2 && Math.abs(y2 - 254.25) <= 0.2, `last label at ${x2}, ${y2} mm`);
  // and its band ends at the sheet's right edge, 70 mm on
  const sag = await bolge(p.yol, 1, dpi, [200, 255, 10, 1]);
  let son = -1;
  for (let i = 0; i < sag.g; i++) if (kirmizi(sag.piksel(i, 10))) son = i;
  assert.ok(Math.abs((sag.x0 + son + 1) * mmPx - 210) <= 0.2, `last label ends at ${(sag.x0 + son + 1) * mmPx} mm`);
  // The band is 0.10 h high and the sheet above the first row is blank.
  const b = await bolge(p.yol, 1, dpi, [10, 0, 2, 6]);
  let bant = 0, ustBos = true;
  for (let j = 0; j < b.y; j++) {
    const r = kirmizi(b.piksel(20, j));
    if (r) bant++;
    if (!r && j * mmPx < 0.45 - 0.1 && b.piksel(20, j).some((c) => c < 250)) ustBos = false;
  }
  // (the engine prints border widths in whole CSS pixels: 4.23 mm is drawn as 15 px, 3.97 mm)
  assert.ok(Math.abs(bant * mmPx - 4.23) <= 0.3, `band ${bant * mmPx} mm`);
  assert.equal(ustBos, true);

  // Beside every inner cell edge, under the bands, the paper stays white: no dashed outline.
  const dpi2 = 300;
  for (const kutu of [[69, 10, 2, 30], [139, 95, 2, 25], [5, 41.6, 60, 2.2], [100, 253.2, 30, 2.2]]) {
    const [x, y] = kutu;
    const r = await bolge(p.yol, 1, dpi2, kutu);
    for (let j = 0; j < r.y; j++) {
      for (let i = 0; i < r.g; i++) {
        const [pr, pg, pb] = r.piksel(i, j);
        assert.ok(pr > 245 && pg > 245 && pb > 245, `ink at ${x} + ${i} px, ${y} + ${j} px: ${pr},${pg},${pb}`);
      }
    }
  }
  await w.kapat();
});

test('Chromium (the engine WebView2 is built on) prints the bars on the printer\'s dots too', async () => {
  const { pdfSayfalari, siyahDikdortgenler } = await import('../../masaustu/baski_olcu.mjs');
  const kodlar = ['8690504000013', '96385074', 'RAF-105', 'ZERAF-01234'];
  for (const [sablon, dpi] of [['t-58x40', 203], ['a4-3x8', 600], ['a4-4x10', 300]]) {
    const urunler = kodlar.map((barkod, i) => urun({ id: 'p' + i, barkod, basildi: 0 }));
    const w = await zerafAc(tarayici, { belgeler: { urunler, 'etiket-ayar': { sablon, profiller: [{ id: 'd', ad: 'D', dpi, genislik: 210 }] } } });
    await w.sayfa.evaluate(() => { for (const u of ZERAF.durum.urunler) ZERAF.durum.secili.add(u.id); });
    const p = await pdfAl(w, `nokta-${sablon}-${dpi}`, { sablon, urunler });
    const kenarlar = pdfSayfalari(p.yol).flatMap((s) => siyahDikdortgenler(s)).flatMap(([x0, , x1]) => [x0 * dpi / 72 - 0.25, x1 * dpi / 72 + 0.25]);
    assert.ok(kenarlar.length > 4 * 40, `${sablon}: ${kenarlar.length / 2} bars`);
    const sapma = Math.max(...kenarlar.map((e) => Math.abs(e - Math.round(e))));
    assert.ok(sapma <= 0.02, `${sablon} at ${dpi} dpi: a bar edge ${sapma.toFixed(3)} dots off the grid`);
    await w.kapat();
  }
});

// Speed of ZN.urunleriCoz and ZN.barkodSvg in headless Chromium, beside
// PapaParse and JsBarcode run on the same inputs. Prints figures; asserts nothing.
import { readFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { tarayiciAc } from '../../tests/pages/tarayici.mjs';

const require = createRequire(import.meta.url);
const ORTAK = await readFile(new URL('../../pages/ortak.js', import.meta.url), 'utf8');
const PAPA = require.resolve('papaparse/papaparse.min.js');
const JSBARCODE = require.resolve('jsbarcode/dist/JsBarcode.all.min.js');

const SATIR = Number(process.env.SATIR || 50000);
const TEKRAR = Number(process.env.TEKRAR || 7);

// Deterministic pseudo-random data so runs compare.
let tohum = 12345;
const rast = () => ((tohum = (tohum * 1103515245 + 12345) % 2147483648) / 2147483648);

function kontrol(d) {
  let t = 0;
  for (let i = d.length - 1, a = 3; i >= 0; i--, a = 4 - a) t += Number(d[i]) * a;
  return (10 - (t % 10)) % 10;
}
const ean13 = () => {
  let d = '869';
  while (d.length < 12) d += Math.floor(rast() * 10);
  return d + kontrol(d);
};
const turk = (n) => n.toFixed(2).replace('.', ',').replace(/\B(?=(\d{3})+(?!\d))/g, '.');

function csvUret(n) {
  const birimler = ['adet', 'kg', 'g', 'lt', 'ml', 'm'];
  const adlar = ['Çay', 'Şeker', 'Un', 'Süt', 'Peynir', 'Zeytinyağı', 'Makarna', 'Pirinç', 'Deterjan', 'Sabun'];
  const satirlar = ['Barkod;Ürün adı;Fiyat;Eski fiyat;Birim;Miktar;Menşe;Raf;Kategori'];
  for (let i = 0; i < n; i++) {
    const fiyat = 1 + rast() * 3000;
    const ad = adlar[i % adlar.length] + ' ' + i + (i % 17 === 0 ? '; "özel" paket' : '');
    satirlar.push([
      ean13(),
      /[;"]/.test(ad) ? '"' + ad.replace(/"/g, '""') + '"' : ad,
      turk(fiyat),
      i % 4 === 0 ? turk(fiyat * 1.2) : '',
      birimler[i % birimler.length],
      i % 3 === 0 ? String(250 + (i % 750)) : '',
      'Türkiye',
      'R' + (i % 40),
      'Grup ' + (i % 12),
    ].join(';'));
  }
  return satirlar.join('\r\n');
}

function barkodGirdileri() {
  const g = [];
  for (let i = 0; i < 400; i++) g.push(['EAN13', ean13()]);
  for (let i = 0; i < 200; i++) {
    let d = '';
    while (d.length < 7) d += Math.floor(rast() * 10);
    g.push(['EAN8', d + kontrol(d)]);
  }
  for (let i = 0; i < 200; i++) g.push(['CODE128', 'RAF-' + i + '-' + Math.floor(rast() * 1e6).toString(36).toUpperCase()]);
  for (let i = 0; i < 200; i++) g.push(['CODE128', String(Math.floor(rast() * 1e9)).padStart(10, '0')]);
  return g;
}

const metin = csvUret(SATIR);
const girdiler = barkodGirdileri();

const tarayici = await tarayiciAc();
try {
  const page = await tarayici.newPage();
  await page.setContent('<!doctype html><html><head><meta charset="utf-8"></head><body><script>' + ORTAK + '</script></body></html>');
  await page.addScriptTag({ path: PAPA });
  await page.addScriptTag({ path: JSBARCODE });

  const csvSonuc = await page.evaluate(([metin, tekrar]) => {
    const olc = (fn) => {
      fn(); // warm-up
      const t = [];
      let r;
      for (let i = 0; i < tekrar; i++) {
        const a = performance.now();
        r = fn();
        t.push(performance.now() - a);
      }
      t.sort((x, y) => x - y);
      return { orta: t[t.length >> 1], en: t[0], r };
    };
    const zn = olc(() => ZN.urunleriCoz(metin).length);
    // The same reading half a megabyte at a time, as the label program reads a large paste.
    const znParca = olc(() => {
      const o = ZN.urunOkuyucu(metin);
      while (!o.ilerle(1 << 19));
      return o.urunler.length;
    });
    const znSatir = olc(() => ZN.csvSatirlari(metin).length - 1);
    const papa = olc(() => Papa.parse(metin, { skipEmptyLines: true }).data.length - 1);
    const papaAyrac = olc(() => Papa.parse(metin, { delimiter: ';', skipEmptyLines: true }).data.length - 1);
    return { zn, znParca, znSatir, papa, papaAyrac };
  }, [metin, TEKRAR]);

  const barkodSonuc = await page.evaluate((girdiler) => {
    const hiz = (fn) => {
      for (const g of girdiler.slice(0, 100)) fn(g); // warm-up
      let n = 0;
      const a = performance.now();
      while (performance.now() - a < 1500) for (const g of girdiler) { fn(g); n++; }
      return n / ((performance.now() - a) / 1000);
    };
    const kutu = document.createElement('div');
    const svg = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
    let uzunluk = 0;
    return {
      znMetin: hiz(([, k]) => { uzunluk += ZN.barkodSvg(k).length; }),
      znDom: hiz(([, k]) => { kutu.innerHTML = ZN.barkodSvg(k); }),
      jsb: hiz(([tur, k]) => { JsBarcode(svg, k, { format: tur, displayValue: true }); }),
      uzunluk,
    };
  }, girdiler);

  const ms = (x) => x.toFixed(1).padStart(9);
  const sn = (x) => Math.round(x).toLocaleString('en-US').padStart(11);
  console.log(`CSV import, ${SATIR.toLocaleString('en-US')} rows, ${(metin.length / 1e6).toFixed(1)} M characters (median / best of ${TEKRAR}, ms; target: ZN under 300)`);
  console.log(`  ZN.urunleriCoz (parse, map headers, read numbers)  ${ms(csvSonuc.zn.orta)} ${ms(csvSonuc.zn.en)}   ${csvSonuc.zn.r} records`);
  console.log(`  ZN.urunOkuyucu, half a megabyte at a time          ${ms(csvSonuc.znParca.orta)} ${ms(csvSonuc.znParca.en)}   ${csvSonuc.znParca.r} records`);
  console.log(`  ZN.csvSatirlari (rows of text only)                ${ms(csvSonuc.znSatir.orta)} ${ms(csvSonuc.znSatir.en)}   ${csvSonuc.znSatir.r} rows`);
  console.log(`  PapaParse, delimiter guessed (rows of text only)   ${ms(csvSonuc.papa.orta)} ${ms(csvSonuc.papa.en)}   ${csvSonuc.papa.r} rows`);
  console.log(`  PapaParse, delimiter ";" (rows of text only)       ${ms(csvSonuc.papaAyrac.orta)} ${ms(csvSonuc.papaAyrac.en)}   ${csvSonuc.papaAyrac.r} rows`);
  console.log(`Barcodes, ${girdiler.length} inputs (EAN-13, EAN-8, Code 128 B and C), symbols per second`);
  console.log(`  ZN.barkodSvg, markup text                          ${sn(barkodSonuc.znMetin)}`);
  console.log(`  ZN.barkodSvg, markup put into the DOM              ${sn(barkodSonuc.znDom)}`);
  console.log(`  JsBarcode, SVG element                             ${sn(barkodSonuc.jsb)}`);
} finally {
  await tarayici.close();
}

// Printed labels measured as a printer makes them: a PDF's pages rasterised without
// anti-aliasing at a head's resolution (what a thermal head burns, dot by dot), the dots
// of a row through the bars counted, every barcode read by two decoders (zbarimg and
// ZXingReader, side by side), and the bars' edges read from the PDF's own drawing.
import { execFile } from 'node:child_process';
import { readFileSync, writeFileSync } from 'node:fs';
import { inflateSync } from 'node:zlib';
import { cpus } from 'node:os';

// Runs a program; resolves with its standard output (a decoder that finds nothing exits
// non-zero: its output is still the answer).
export function calistir(program, argumanlar, { bos = false } = {}) {
  return new Promise((coz, ret) => {
    execFile(program, argumanlar, { maxBuffer: 256 << 20, encoding: 'buffer' }, (hata, cikti, hataCikti) => {
      if (hata && !bos) ret(new Error(`${program} ${argumanlar.join(' ')}: ${hata.message} ${hataCikti}`));
      else coz(cikti);
    });
  });
}

// At most this many decoders and rasterisers at once.
const ES = Math.max(2, Math.min(6, cpus().length));
let calisan = 0;
const sira = [];
export async function sirayla(is) {
  if (calisan >= ES) await new Promise((coz) => sira.push(coz));
  calisan++;
  try {
    return await is();
  } finally {
    calisan--;
    sira.shift()?.();
  }
}

// One page of the PDF as a grey image, rasterised as a head burns it.
export async function tarama(pdf, sayfa, dpi) {
  const v = await sirayla(() => calistir('pdftoppm', ['-r', String(dpi), '-aa', 'no', '-aaVector', 'no', '-gray',
    '-f', String(sayfa), '-l', String(sayfa), pdf]));
  const b = /^P5\s+(\d+)\s+(\d+)\s+(\d+)\s/.exec(v.toString('latin1', 0, 64));
  const [genislik, yukseklik] = [Number(b[1]), Number(b[2])];
  const veri = v.subarray(b[0].length);
  return { dpi, genislik, yukseklik, veri, koyu: (x, y) => veri[y * genislik + x] < 128 };
}

// A part of the image [x0, x1) × [y0, y1) in pixels written as a PGM file, inside a white
// margin (a decoder wants its quiet zone whole even where the label's edge cuts it).
export function kirp(r, [x0, y0, x1, y1], dosya, kenar = 16) {
  x0 = Math.max(0, Math.round(x0)); y0 = Math.max(0, Math.round(y0));
  x1 = Math.min(r.genislik, Math.round(x1)); y1 = Math.min(r.yukseklik, Math.round(y1));
  const g = x1 - x0 + 2 * kenar, y = y1 - y0 + 2 * kenar;
  const veri = Buffer.alloc(g * y, 255);
  for (let j = 0; j < y1 - y0; j++) r.veri.copy(veri, (j + kenar) * g + kenar, (y0 + j) * r.genislik + x0, (y0 + j) * r.genislik + x1);
  writeFileSync(dosya, Buffer.concat([Buffer.from(`P5 ${g} ${y} 255\n`, 'latin1'), veri]));
  return dosya;
}

// Every symbol zbarimg reads in each file, by file.
export async function zbarOku(dosyalar) {
  const xml = (await sirayla(() => calistir('zbarimg', ['--xml', '-q', '--nodbus', ...dosyalar], { bos: true }))).toString();
  const okunan = new Map(dosyalar.map((d) => [d, []]));
  for (const m of xml.matchAll(/<source href='([^']*)'>([\s\S]*?)<\/source>/g))
    okunan.set(m[1], [...m[2].matchAll(/<data><!\[CDATA\[([\s\S]*?)\]\]><\/data>/g)].map((d) => d[1]));
  return dosyalar.map((d) => okunan.get(d));
}

// The symbol ZXingReader reads in each file (its version 1.4 gives one a file, and wants
// -noscale on a whole page, which otherwise trips an assertion of its own).
export async function zxingOku(dosyalar) {
  const cikti = (await sirayla(() => calistir('ZXingReader', ['-1', '-noscale', ...dosyalar], { bos: true }))).toString();
  const okunan = new Map(dosyalar.map((d) => [d, []]));
  for (const satir of cikti.split('\n')) {
    const m = /^(\S+) (\S+) "(.*)"$/.exec(satir);
    if (m && okunan.has(m[1])) okunan.get(m[1]).push(m[3]);
  }
  return dosyalar.map((d) => okunan.get(d));
}

// Both decoders over the same files, in parts side by side: [zbar, zxing] per file.
export async function ikiOkuyucu(dosyalar) {
  const parcalar = [];
  for (let i = 0; i < dosyalar.length; i += 8) parcalar.push(dosyalar.slice(i, i + 8));
  const z = await Promise.all(parcalar.map(zbarOku));
  const x = await Promise.all(parcalar.map(zxingOku));
  return dosyalar.map((d, i) => [z.flat()[i], x.flat()[i]]);
}

// The runs of dark and light pixels along row y between x0 and x1: [[dark, length, start]].
export function seritler(r, y, x0 = 0, x1 = r.genislik) {
  const l = [];
  let k = r.koyu(x0, y), n = 0, bas = x0;
  for (let x = x0; x < x1; x++) {
    const v = r.koyu(x, y);
    if (v === k) n++;
    else {
      l.push([k, n, bas]);
      k = v; n = 1; bas = x;
    }
  }
  l.push([k, n, bas]);
  return l;
}

// The bars of a barcode across row y of a box: every dark run and the light runs between
// them, from the first bar to the last, and the module width they share (in dots): the
// greatest common divisor of every run, 0 when the runs are uneven (a module drawn as 1.6
// or 2.4 dots comes out as runs that share no such width with the pattern's).
export function cubuklar(r, y, x0, x1) {
  const l = seritler(r, y, x0, x1);
  const ilk = l.findIndex((s) => s[0]), son = l.length - 1 - [...l].reverse().findIndex((s) => s[0]);
  if (ilk < 0) return { seritler: [], modul: 0 };
  const ic = l.slice(ilk, son + 1);
  const obeb = (a, b) => (b ? obeb(b, a % b) : a);
  return { seritler: ic, modul: ic.reduce((g, s) => obeb(g, s[1]), 0), bas: ic[0][2], son: ic[ic.length - 1][2] + ic[ic.length - 1][1] };
}

// ---- the PDF's own drawing -----------------------------------------------------------

// Each page's content streams, inflated, in page order (enough of the PDF syntax for the
// files cairo and Ghostscript write: objects, /Kids, /Contents, FlateDecode).
export function pdfSayfalari(pdf) {
  const b = readFileSync(pdf);
  const s = b.toString('latin1');
  const nesneler = new Map();
  for (const m of s.matchAll(/(?:^|[\r\n])\s*(\d+) 0 obj\b/g)) nesneler.set(Number(m[1]), m.index + m[0].length);
  const nesne = (no) => {
    const bas = nesneler.get(no);
    return bas === undefined ? '' : s.slice(bas, s.indexOf('endobj', bas));
  };
  const akis = (no) => {
    const bas = nesneler.get(no);
    const metin = nesne(no);
    const i = metin.indexOf('stream');
    if (i < 0) return '';
    let a = bas + i + 6;
    if (s[a] === '\r') a++;
    if (s[a] === '\n') a++;
    const uzunluk = /\/Length (\d+)( 0 R)?/.exec(metin.slice(0, i));
    const boy = !uzunluk ? NaN : uzunluk[2] ? Number(/^\s*(\d+)/.exec(nesne(Number(uzunluk[1])))?.[1]) : Number(uzunluk[1]);
    const son = Number.isFinite(boy) ? a + boy : s.indexOf('endstream', a);
    const ham = b.subarray(a, son);
    return /\/FlateDecode/.test(metin.slice(0, i)) ? inflateSync(ham).toString('latin1') : ham.toString('latin1');
  };
  const kok = Number(/\/Root (\d+) 0 R/.exec(s)[1]);
  const sayfalar = [];
  const gez = (no) => {
    const m = nesne(no);
    if (/\/Type\s*\/Pages/.test(m)) {
      const kids = /\/Kids\s*\[([^\]]*)\]/.exec(m)[1];
      for (const k of kids.matchAll(/(\d+) 0 R/g)) gez(Number(k[1]));
    } else if (/\/Type\s*\/Page\b/.test(m)) {
      const kutu = /\/MediaBox\s*\[\s*([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s+([-\d.]+)\s*\]/.exec(m).slice(1).map(Number);
      const c = /\/Contents\s*(\[[^\]]*\]|\d+ 0 R)/.exec(m)[1];
      const metin = [...c.matchAll(/(\d+) 0 R/g)].map((k) => akis(Number(k[1]))).join('\n');
      sayfalar.push({ kutu, metin, xobje: (ad) => xobjeBul(m, ad) });
    }
  };
  // Form XObjects a page draws (Ghostscript puts some drawing in them).
  const xobjeBul = (sayfa, ad) => {
    const kaynak = /\/Resources\s*(\d+) 0 R/.exec(sayfa);
    const r = kaynak ? nesne(Number(kaynak[1])) : sayfa;
    const x = /\/XObject\s*(<<[\s\S]*?>>|\d+ 0 R)/.exec(r);
    if (!x) return null;
    const sozluk = x[1].startsWith('<<') ? x[1] : nesne(Number(/(\d+)/.exec(x[1])[1]));
    const m = new RegExp('/' + ad + '\\s+(\\d+) 0 R').exec(sozluk);
    if (!m) return null;
    const no = Number(m[1]);
    const bas = nesne(no);
    const mat = /\/Matrix\s*\[([^\]]*)\]/.exec(bas);
    return { metin: akis(no), matris: mat ? mat[1].trim().split(/\s+/).map(Number) : [1, 0, 0, 1, 0, 0] };
  };
  gez(Number(/\/Pages (\d+) 0 R/.exec(nesne(kok))[1]));
  return sayfalar;
}

const carp = ([a, b, c, d, e, f], [a2, b2, c2, d2, e2, f2]) =>
  [a * a2 + b * c2, a * b2 + b * d2, c * a2 + d * c2, c * b2 + d * d2, e * a2 + f * c2 + e2, e * b2 + f * d2 + f2];

const siyah = ([r, g, b]) => r < 0.1 && g < 0.1 && b < 0.1;

// Every filled axis-aligned rectangle of a page that is black, in points from the page's
// top-left corner: [x0, y0, x1, y1] (a path of such rectangles, as the bars are drawn,
// gives one each).
export const siyahDikdortgenler = (sayfa) => dikdortgenler(sayfa, siyah);

// The same for the fill colours `renk([r, g, b])` (0 to 1) holds for. Enough of the
// content-stream operators for Skia's and Ghostscript's output: q Q cm re m l h f f* rg g k
// sc scn and Do of a form.
export function dikdortgenler(sayfa, renkUyar) {
  const yukseklik = sayfa.kutu[3] - sayfa.kutu[1];
  const sonuc = [];
  const isle = (metin, ilkMatris) => {
    let ctm = ilkMatris;
    const yigin = [];
    let renk = [0, 0, 0];
    let yol = [];
    let alt = null;
    let sayilar = [];
    let sonAd = '';
    const noktala = (x, y) => [ctm[0] * x + ctm[2] * y + ctm[4], ctm[1] * x + ctm[3] * y + ctm[5]];
    for (const t of metin.matchAll(/\/[^\s/<>[\]()]+|[-+]?(?:\d+\.?\d*|\.\d+)|[A-Za-z*'"]+|\((?:\\.|[^\\)])*\)|<[^>]*>|\[|\]/g)) {
      const w = t[0];
      if (/^[-+]?(?:\d|\.\d)/.test(w)) { sayilar.push(Number(w)); continue; }
      if (w[0] === '/') { sonAd = w.slice(1); continue; }
      const n = sayilar;
      sayilar = [];
      switch (w) {
        case 'q': yigin.push([ctm, renk]); break;
        case 'Q': [ctm, renk] = yigin.pop() ?? [ctm, renk]; break;
        case 'cm': ctm = carp(n.slice(-6), ctm); break;
        case 'rg': case 'sc': case 'scn': renk = n.length >= 3 ? n.slice(-3) : [n[0], n[0], n[0]]; break;
        case 'g': renk = [n[n.length - 1], n[n.length - 1], n[n.length - 1]]; break;
        case 'k': {
          const [c, m, y, kk] = n.slice(-4);
          renk = [(1 - c) * (1 - kk), (1 - m) * (1 - kk), (1 - y) * (1 - kk)];
          break;
        }
        case 're': {
          const [x, y, gg, hh] = n.slice(-4);
          yol.push([noktala(x, y), noktala(x + gg, y), noktala(x + gg, y + hh), noktala(x, y + hh)]);
          alt = null;
          break;
        }
        case 'm': alt = [noktala(n[n.length - 2], n[n.length - 1])]; yol.push(alt); break;
        case 'l': if (alt) alt.push(noktala(n[n.length - 2], n[n.length - 1])); break;
        case 'h': alt = null; break;
        case 'f': case 'F': case 'f*': case 'B': case 'B*':
          if (renkUyar(renk)) {
            for (const p of yol) {
              const xs = p.map((v) => v[0]), ys = p.map((v) => v[1]);
              const dik = p.every((v) => xs.some((x) => Math.abs(x - v[0]) < 1e-3) && ys.some((y) => Math.abs(y - v[1]) < 1e-3)) &&
                new Set(xs.map((x) => x.toFixed(3))).size === 2 && new Set(ys.map((y) => y.toFixed(3))).size === 2;
              if (dik) sonuc.push([Math.min(...xs), yukseklik - Math.max(...ys), Math.max(...xs), yukseklik - Math.min(...ys)]);
            }
          }
          yol = [];
          alt = null;
          break;
        case 'n': case 'S': case 's': case 'W': case 'W*': if (w === 'n' || w === 'S' || w === 's') yol = []; break;
        case 'Do': {
          const x = sonAd && sayfa.xobje(sonAd);
          if (x) isle(x.metin, carp(x.matris, ctm));
          break;
        }
        default: break;
      }
    }
  };
  isle(sayfa.metin, [1, 0, 0, 1, 0, 0]);
  return sonuc;
}

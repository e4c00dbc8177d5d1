// Print jobs of every template for a printer of each resolution, and what a printed job
// must show: each label read by both decoders, its bars whole dots of the printer, the
// code too long for its label left off. What "the longest that fits" is, and each code's
// module, the page itself says (its own rule, asked in headless Chromium).
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { tarayiciAc } from '../pages/tarayici.mjs';
import { zerafAc } from '../pages/zeraf/zeraf.mjs';
import { urun } from '../pages/zeraf/zeraf.mjs';
import { tarama, kirp, ikiOkuyucu, cubuklar, pdfSayfalari, siyahDikdortgenler } from './baski_olcu.mjs';

export const COZUNURLUKLER = [203, 300, 600];
const MM_PT = 72 / 25.4;
// Code 128 in subset B (it starts with a letter): one symbol a character.
const UZUN = 'ZERAF-0123456789-ABCDEFGHIJKLMNOPQRSTUVWXYZ-0123456789';

// What the page draws for each code of a job: [{ kod, yazi (as a reader gives it), k,
// kmin, sigmaz }], and the longest Code 128 each template takes at each resolution.
export async function etiketIsleri({ cozunurlukler = COZUNURLUKLER, sablonlar } = {}) {
  const t = await tarayiciAc();
  let plan;
  try {
    const w = await zerafAc(t);
    plan = await w.sayfa.evaluate(([cozunurlukler, UZUN]) => {
      const l = [];
      for (const [sablon, S] of Object.entries(ZERAF.etiket.SABLON)) {
        for (const dpi of cozunurlukler) {
          const G = ZERAF.etiket.geometri(S, { dpi });
          const yer = (kod) => ZERAF.etiket.barkodYeri(kod, S, G);
          let n = 1;
          while (n < UZUN.length && !yer(UZUN.slice(0, n + 1)).sigmaz) n++;
          const kodlar = [ZN.barkodCoz('869050400001').yazi, ZN.barkodCoz('9638507').yazi, 'RAF-105', UZUN.slice(0, n),
            UZUN.slice(0, n + 1)];
          l.push({ sablon, dpi, S, kodlar: kodlar.map((kod) => ({ kod, ...yer(kod) })) });
        }
      }
      return l;
    }, [cozunurlukler, UZUN]);
    await w.kapat();
  } finally {
    await t.close();
  }
  return plan.filter((is) => !sablonlar || sablonlar.includes(is.sablon)).map((is) => ({
    ...is,
    belgeler: {
      // Never printed, so the print screen takes them as the changed products; every other one discounted.
      urunler: is.kodlar.map((k, i) => urun({ id: 'e' + i, barkod: k.kod, ad: 'Ürün ' + (i + 1), fiyat: 80, eski: i % 2 ? 0 : 100,
        basildi: 0 })),
      'etiket-ayar': { sablon: is.sablon, magaza: 'Yıldız Market', gTarih: false,
        profiller: [{ id: 'd', ad: `Deneme ${is.dpi} dpi`, dpi: is.dpi, genislik: 210 }], sablonProfil: { [is.sablon]: 'd' } },
    },
  }));
}

// Label i of a job: its page and its cell on that page, in mm.
export function hucre(S, i) {
  const n = S.s * S.r;
  const j = i % n;
  return { sayfa: Math.floor(i / n) + 1, x: S.mx + (j % S.s) * S.w, y: S.my + Math.floor(j / S.s) * S.h, w: S.w, h: S.h };
}

// The printed job checked; answers what is wrong, one line a fault. `cozunurlukler`: the
// resolutions every page is rasterised and read at. `duzeltme`: the page's geometry as the
// printer profile corrects it ({ ox, oy, sx, sy }), and `dondur` for a turned roll label.
export async function isDenetle(is, pdf, cozunurlukler = [is.dpi], { hucreler } = {}) {
  const hatalar = [];
  const klasor = mkdtempSync(join(tmpdir(), 'zenira-etiket-'));
  const { S, dpi } = is;
  const yer = is.kodlar.map((k, i) => ({ ...k, ...(hucreler ? hucreler[i] : hucre(S, i)) }));
  const ne = (k) => `${is.sablon} ${dpi} dpi "${k.kod}"`;
  const sayfalar = pdfSayfalari(pdf);
  const nokta = (pt) => (pt * dpi) / 72;

  // The PDF's own bars: black rectangles in each cell, their edges a quarter dot inside whole dots.
  const cizim = yer.map((c) => {
    const sayfa = sayfalar[c.sayfa - 1];
    if (!sayfa) return [];
    return siyahDikdortgenler(sayfa).filter(([x0, y0, x1, y1]) => {
      const mx = (x0 + x1) / 2 / MM_PT, my = (y0 + y1) / 2 / MM_PT;
      return mx > c.x && mx < c.x + c.w && my > c.y && my < c.y + c.h;
    });
  });
  yer.forEach((c, i) => {
    const r = cizim[i];
    if (c.sigmaz) {
      if (r.length) hatalar.push(`${ne(c)}: no module fits, yet ${r.length} bars are drawn`);
      return;
    }
    if (!r.length) {
      hatalar.push(`${ne(c)}: no bars in the PDF`);
      return;
    }
    const kapali = (v) => Math.abs(v - Math.round(v)) <= 0.02;
    const kotu = r.filter(([x0, , x1]) => !kapali(nokta(x0) - 0.25) || !kapali(nokta(x1) + 0.25));
    if (kotu.length) hatalar.push(`${ne(c)}: ${kotu.length} of ${r.length} bar edges off the dot grid, e.g. ${nokta(kotu[0][0]).toFixed(3)} dots`);
    const modul = Math.min(...r.map(([x0, , x1]) => Math.round(nokta(x1 - x0) + 0.5)));
    if (modul !== c.k) hatalar.push(`${ne(c)}: the PDF's module is ${modul} dots, the page drew ${c.k}`);
    if (c.k < c.kmin || (dpi === 203 && c.k < 2)) hatalar.push(`${ne(c)}: a module of ${c.k} dots is under the least a till reads`);
  });

  // Each page as a head of each resolution burns it.
  const dosyalar = [];
  for (const d of cozunurlukler) {
    const resimler = new Map();
    const sayfaResmi = (no) => {
      if (!resimler.has(no)) resimler.set(no, tarama(pdf, no, d));
      return resimler.get(no);
    };
    for (let i = 0; i < yer.length; i++) {
      const c = yer[i];
      const r = await sayfaResmi(c.sayfa);
      const px = d / 25.4;
      dosyalar.push({ c, d, dosya: kirp(r, [c.x * px, c.y * px, (c.x + c.w) * px, (c.y + c.h) * px], join(klasor, `${i}-${d}.pgm`)) });
      // At the profile's own resolution, the dots of a row through the bars.
      if (d !== dpi || c.sigmaz || !cizim[i].length) continue;
      const b = cizim[i];
      const ust = Math.max(...b.map((q) => q[1])), alt = Math.min(...b.map((q) => q[3]));
      const y = Math.round(nokta((ust + alt) / 2));
      const x0 = Math.floor(nokta(Math.min(...b.map((q) => q[0])))) - 2, x1 = Math.ceil(nokta(Math.max(...b.map((q) => q[2])))) + 2;
      const s = cubuklar(r, y, Math.max(0, x0), Math.min(r.genislik, x1));
      const cubukSayisi = s.seritler.filter((q) => q[0]).length;
      if (s.modul !== c.k) {
        hatalar.push(`${ne(c)}: burnt at ${d} dpi the runs share a module of ${s.modul} dots, not ${c.k}: ` +
          s.seritler.slice(0, 12).map((q) => (q[0] ? 'B' : 'w') + q[1]).join(' '));
      }
      if (cubukSayisi !== b.length) hatalar.push(`${ne(c)}: ${cubukSayisi} bars burnt at ${d} dpi, ${b.length} drawn`);
    }
  }
  const okunan = await ikiOkuyucu(dosyalar.map((f) => f.dosya));
  dosyalar.forEach(({ c, d }, i) => {
    const beklenen = c.sigmaz ? [] : [c.kod];
    const [zbar, zxing] = okunan[i];
    if (JSON.stringify(zbar) !== JSON.stringify(beklenen)) hatalar.push(`${ne(c)} at ${d} dpi: zbarimg read ${JSON.stringify(zbar)}`);
    if (JSON.stringify(zxing) !== JSON.stringify(beklenen)) hatalar.push(`${ne(c)} at ${d} dpi: ZXingReader read ${JSON.stringify(zxing)}`);
  });
  return hatalar;
}

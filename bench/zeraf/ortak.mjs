// What the ZERAF benchmarks share: the product list, the pasted rows, the figures'
// helpers and a store answered from memory in the page.
import { loadavg, cpus } from 'node:os';
import { urunUret } from '../../tests/pages/zeraf/urun_uret.mjs';

export const urunListesi = (n) => urunUret(n);

// Rows as a spreadsheet copies them (tabs, CR LF): half the barcodes known (new
// prices), half new products.
export function satirlar(urunler) {
  const l = ['Barkod\tÜrün adı\tFiyat\tEski fiyat\tBirim\tMiktar\tRaf\tKategori'];
  for (let i = 0; i < urunler.length; i++) {
    const u = urunler[i];
    const yeni = i % 2 === 1 || !u.barkod;
    const barkod = yeni ? String(2900000000000 + i) : u.barkod;
    const fiyat = (u.fiyat * 1.07).toFixed(2).replace('.', ',');
    l.push([barkod, yeni ? u.ad + ' Yeni' : u.ad, fiyat, '', u.birim, u.miktar || '', u.raf, u.kategori].join('\t'));
  }
  return l.join('\r\n');
}

export const orta = (l) => { const s = [...l].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
export const ms = (x) => x.toFixed(1).padStart(8) + ' ms';
export const yuk = () => loadavg().map((x) => x.toFixed(1)).join(' / ');
export const makine = () => `${cpus().length} cores, load average ${yuk()} (1/5/15 min)`;

// Run in the page: the host's store answered from memory from here on, the versioned
// read and the conditional write too (a write based on another version is a conflict),
// so the figures are the page's own work. `window.__depo` holds the stored text and
// `__depoDegistir(fn)` changes it as another program would, giving a new version.
export function bellekDeposu() {
  let depo = JSON.stringify(ZERAF.durum.urunler);
  let no = 0;
  let surum = 'bellek-0';
  const yeni = () => { surum = 'bellek-' + ++no; };
  Object.defineProperty(window, '__depo', { get: () => depo, configurable: true });
  window.__depoDegistir = (fn) => { depo = fn(depo); yeni(); };
  window.znVeri = async () => depo;
  window.znVeriSurumlu = async () => ({ metin: depo, surum });
  window.znVeriYaz = async (ad, m) => { depo = m; yeni(); return true; };
  window.znVeriYazSurumlu = async (ad, m, taban) => {
    if (taban !== surum) return { durum: 'cakisma', surum };
    depo = m;
    yeni();
    return { durum: 'yazildi', surum };
  };
}

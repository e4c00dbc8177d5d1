// What a DYMO LabelWriter's head burns, read back from the byte stream its CUPS driver
// (Debian's printer-driver-dymo, raster2dymolw) sends: ESC commands setting the dot tab
// (ESC B n: n blank bytes from the head's left), the bytes a line (ESC D n), blank lines
// (ESC f 1 n) and the end of a label (ESC E, ESC G); a line as SYN and its bytes, or
// ETB and runs (a byte a run: bit 7 black, the rest its length less one).
import { readFileSync } from 'node:fs';

export const BAS_NOKTASI = 672; // the LabelWriter 450's head: 56 mm at 300 dpi

// The labels of the stream: each { genislik, yukseklik, koyu(x, y), veri } with x across
// the head and y along the feed.
export function dymoEtiketleri(dosya) {
  const b = readFileSync(dosya);
  const etiketler = [];
  let satirlar = [];
  let sekme = 0, bayt = 0;
  const satirEkle = (bitler) => {
    const s = new Uint8Array(BAS_NOKTASI);
    for (let i = 0; i < bitler.length && sekme * 8 + i < BAS_NOKTASI; i++) s[sekme * 8 + i] = bitler[i];
    satirlar.push(s);
  };
  const bitir = () => {
    if (satirlar.length) etiketler.push(satirlar);
    satirlar = [];
  };
  for (let i = 0; i < b.length;) {
    const c = b[i];
    if (c === 0x1b) {
      const k = b[i + 1];
      if (k === 0x1b) { i++; continue; }
      if (k === 0x42) { sekme = b[i + 2]; i += 3; } else if (k === 0x44) { bayt = b[i + 2]; i += 3; } else if (k === 0x4c || k === 0x51) {
        i += 4;
      } else if (k === 0x66) {
        for (let n = b[i + 3]; n > 0; n--) satirEkle([]);
        i += 4;
      } else if (k === 0x45 || k === 0x47) { bitir(); i += 2; } else i += 2; // h, i, e, g, @, A: quality, density, reset, status
    } else if (c === 0x16) {
      const bitler = [];
      for (let j = 0; j < bayt; j++) for (let t = 7; t >= 0; t--) bitler.push((b[i + 1 + j] >> t) & 1);
      satirEkle(bitler);
      i += 1 + bayt;
    } else if (c === 0x17) {
      const bitler = [];
      let j = i + 1;
      while (bitler.length < bayt * 8 && j < b.length) {
        const r = b[j++];
        for (let n = (r & 0x7f) + 1; n > 0; n--) bitler.push(r & 0x80 ? 1 : 0);
      }
      satirEkle(bitler);
      i = j;
    } else i++;
  }
  bitir();
  // The driver sends a page's last line or two after a short form feed of their own: they
  // belong to the label before them.
  for (let i = etiketler.length - 1; i > 0; i--) {
    if (etiketler[i].length <= 2) etiketler.splice(i - 1, 2, etiketler[i - 1].concat(etiketler[i]));
  }
  return etiketler.map((l) => {
    const veri = Buffer.alloc(BAS_NOKTASI * l.length, 255);
    l.forEach((s, y) => { for (let x = 0; x < BAS_NOKTASI; x++) if (s[x]) veri[y * BAS_NOKTASI + x] = 0; });
    return { genislik: BAS_NOKTASI, yukseklik: l.length, veri, dpi: 300, koyu: (x, y) => veri[y * BAS_NOKTASI + x] < 128 };
  });
}

// The box of the burnt dots: [x0, y0, x1, y1], or null for a blank label.
export function murekkepKutusu(r) {
  let x0 = Infinity, y0 = Infinity, x1 = -1, y1 = -1;
  for (let y = 0; y < r.yukseklik; y++) {
    for (let x = 0; x < r.genislik; x++) {
      if (!r.koyu(x, y)) continue;
      if (x < x0) x0 = x;
      if (x > x1) x1 = x;
      if (y < y0) y0 = y;
      if (y > y1) y1 = y;
    }
  }
  return x1 < 0 ? null : [x0, y0, x1 + 1, y1 + 1];
}

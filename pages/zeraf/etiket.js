// Label templates, the label settings and the drawing of one label.

// Sizes in millimetres. The A4 sheets are tiled edge to edge with no margin and no
// gap; a roll page is exactly one label. Order is the order of the chooser.
const SABLON = Object.freeze({
  'a4-3x8': Object.freeze({ ad: 'A4 · 3×8 (70×37 mm) — 24 etiket', w: 70, h: 37.125, s: 3, r: 8, pw: 210, ph: 297, mx: 0, my: 0 }),
  'a4-3x7': Object.freeze({ ad: 'A4 · 3×7 (70×42,3 mm) — 21 etiket', w: 70, h: 42.3, s: 3, r: 7, pw: 210, ph: 297, mx: 0, my: 0.45 }),
  'a4-4x10': Object.freeze({ ad: 'A4 · 4×10 (52,5×29,7 mm) — 40 etiket', w: 52.5, h: 29.7, s: 4, r: 10, pw: 210, ph: 297, mx: 0, my: 0 }),
  'a4-2x5': Object.freeze({ ad: 'A4 · 2×5 büyük raf etiketi (105×59,4 mm)', w: 105, h: 59.4, s: 2, r: 5, pw: 210, ph: 297, mx: 0, my: 0 }),
  'a4-raf': Object.freeze({ ad: 'A4 · Raf şeridi 3×10 (70×29,7 mm)', w: 70, h: 29.7, s: 3, r: 10, pw: 210, ph: 297, mx: 0, my: 0, raf: true }),
  't-58x40': Object.freeze({ ad: 'Termal rulo · 58×40 mm', w: 58, h: 40, s: 1, r: 1, pw: 58, ph: 40, mx: 0, my: 0 }),
  't-50x30': Object.freeze({ ad: 'Termal rulo · 50×30 mm', w: 50, h: 30, s: 1, r: 1, pw: 50, ph: 30, mx: 0, my: 0 }),
  't-40x30': Object.freeze({ ad: 'Termal rulo · 40×30 mm', w: 40, h: 30, s: 1, r: 1, pw: 40, ph: 30, mx: 0, my: 0 }),
  't-100x50': Object.freeze({ ad: 'Termal rulo · 100×50 mm (raf)', w: 100, h: 50, s: 1, r: 1, pw: 100, ph: 50, mx: 0, my: 0 }),
});
const VARSAYILAN_SABLON = 'a4-3x8';

// Defaults of the settings document etiket-ayar.
const VARS = Object.freeze({
  sablon: VARSAYILAN_SABLON,
  gBarkod: true,
  gBirim: true,
  gIndirim: true,
  gMagaza: true,
  gTarih: true,
  gMensei: false,
  gRaf: false,
  gCer: true,
  renk: '#e11d2e',
  bosluk: 2,
  magaza: '',
  mensei: '',
  yuv: '',
});

const RENKLER = Object.freeze([
  ['#e11d2e', 'Kırmızı'], ['#ea580c', 'Turuncu'], ['#7c3aed', 'Mor'], ['#15803d', 'Yeşil'], ['#111111', 'Siyah'],
]);

// The settings in memory: VARS overlaid with the stored document (start-up).
let A = Object.assign({}, VARS);

// Derived states, the same definitions as the kiosk's.
const indirimde = ZN.indirimli;
const degisti = ZN.fiyatDegisti;
const barkodHatali = ZN.barkodHatali;
const indirimYuzde = ZN.indirimYuzde;

function yazi(v) {
  return v === null || v === undefined ? '' : String(v);
}

// The template of a key; an unknown key draws and prints as the default template.
function sablonAl(k) {
  return Object.prototype.hasOwnProperty.call(SABLON, k) ? SABLON[k] : SABLON[VARSAYILAN_SABLON];
}

// Millimetres for a style, without floating-point noise (0.45 + 6 × 42.3).
function mm(x) {
  return +(+x).toFixed(4) + 'mm';
}

function ikiHane(n) {
  return n < 10 ? '0' + n : String(n);
}

function bugun() {
  const d = new Date();
  return ikiHane(d.getDate()) + '.' + ikiHane(d.getMonth() + 1) + '.' + d.getFullYear();
}

// One label of product u on template S (a SABLON entry or key), drawn with the
// settings A. Every size is a fraction of the label height --h (etiket.css).
function etiketHtml(u, S) {
  u = u !== null && typeof u === 'object' ? u : {};
  S = S !== null && typeof S === 'object' ? S : sablonAl(S);
  const h = ZN.sayi(S.h);
  const ind = !!A.gIndirim && indirimde(u);

  const para = ZN.para(u.fiyat, true);
  const virgul = para.lastIndexOf(',');
  const fiyat = '<span class="fiyat">' + ZN.esc(para.slice(0, virgul)) + '<small>,' + ZN.esc(para.slice(virgul + 1)) +
    ' ₺</small></span>';
  const bf = A.gBirim ? ZN.birimFiyat(u) : '';
  const bfHtml = bf ? '<span class="bf">' + ZN.esc(bf) + '</span>' : '';
  const eski = ind ? '<span class="eski">' + ZN.esc(ZN.para(u.eski)) + '</span>' : '';
  const barkod = yazi(u.barkod);
  // Digits under the bars only where the label is tall enough to read them.
  const bk = A.gBarkod && barkod !== '' ? ZN.barkodSvg(barkod, h >= 33) : '';
  const rozet = ind ? '<span class="rozet">İNDİRİM %' + indirimYuzde(u) + '</span>' : '';
  const ad = '<div class="ad">' + ZN.esc(u.ad) + '</div>';

  const sinif = 'et' + (ind ? ' ind' : '') + (A.gCer ? ' cer' : '') + (S.raf ? ' raf' : '');
  const stil = '--h:' + mm(h) + ';--p:' + mm(ZN.sayi(A.bosluk)) + ';--ek:' + yazi(A.renk);
  const bas = '<div class="' + sinif + '" style="' + ZN.esc(stil) + '">' + rozet;

  if (S.raf) {
    return bas + '<div class="sol">' + ad + bk + '</div><div class="sag">' +
      (eski || '<span class="yer"></span>') + fiyat + bfHtml + '</div></div>';
  }

  let alt = '';
  if (h >= 28) {
    const ogeler = [];
    const magaza = yazi(A.magaza).trim();
    const raf = yazi(u.raf).trim();
    const mensei = yazi(u.mensei).trim();
    if (A.gMagaza && magaza) ogeler.push(magaza);
    if (A.gRaf && raf) ogeler.push('Raf ' + raf);
    if (A.gMensei && mensei) ogeler.push('Menşe: ' + mensei);
    if (A.gTarih) ogeler.push(bugun());
    if (ogeler.length) alt = '<div class="alt"><span>' + ogeler.map(ZN.esc).join('</span><span>') + '</span></div>';
  }
  return bas + ad + '<div class="fy"><div class="fs">' + fiyat + bfHtml + '</div><div class="sg">' + eski + bk +
    '</div></div>' + alt + '</div>';
}

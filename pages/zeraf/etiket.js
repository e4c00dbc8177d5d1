// Label templates and the drawing of one label.

const Etiket = (function () {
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
  const VARSAYILAN_SABLON = Durum.VARS.sablon;

  const RENKLER = Object.freeze([
    ['#e11d2e', 'Kırmızı'], ['#ea580c', 'Turuncu'], ['#7c3aed', 'Mor'], ['#15803d', 'Yeşil'], ['#111111', 'Siyah'],
  ]);

  // Shares of a label's inner width (etiket.css): the price column and the barcode's
  // column of the standard layout (with the 4 % gap between), the shelf strip's right column.
  const SOL_SUTUN = 0.54;
  const SAG_SUTUN = 0.42;
  const RAF_SAG = 0.5;

  // Derived states, the same definitions as the kiosk's.
  const indirimde = ZN.indirimli;
  const degisti = ZN.fiyatDegisti;
  const barkodHatali = ZN.barkodHatali;
  const indirimYuzde = ZN.indirimYuzde;

  // The accent colour goes into the label's style: only a colour written #rgb or #rrggbb,
  // anything else (a stored text can hold more than a colour) is the default.
  function vurguRengi(r) {
    return typeof r === 'string' && /^#(?:[0-9a-f]{3}|[0-9a-f]{6})$/i.test(r) ? r : Durum.VARS.renk;
  }

  // The template of a key; an unknown key draws and prints as the default template.
  function sablonAl(k) {
    return Object.prototype.hasOwnProperty.call(SABLON, k) ? SABLON[k] : SABLON[VARSAYILAN_SABLON];
  }

  // Millimetres for a style, without floating-point noise (0.45 + 6 × 42.3).
  function mm(x) {
    return +(+x).toFixed(4) + 'mm';
  }

  // Advance widths of the label font's characters in em, by weight, from a canvas: a
  // price is fitted to its column before layout, without measuring each label drawn.
  // Digits count as the widest digit, as the price sets them in tabular figures.
  let olcer = null;
  const harfEni = new Map();
  function harfGenisligi(c, kalinlik) {
    const anahtar = kalinlik + c;
    let g = harfEni.get(anahtar);
    if (g === undefined) {
      if (!olcer) olcer = document.createElement('canvas').getContext('2d');
      olcer.font = kalinlik + ' 100px "Segoe UI", Arial, sans-serif';
      g = c >= '0' && c <= '9' ? Math.max(...'0123456789'.split('').map((r) => olcer.measureText(r).width)) / 100
        : olcer.measureText(c).width / 100;
      harfEni.set(anahtar, g);
    }
    return g;
  }

  // The text's width in em: each character's advance plus the letter spacing.
  function emGenislik(metin, kalinlik, aralik) {
    let g = 0;
    for (const c of metin) g += harfGenisligi(c, kalinlik) + aralik;
    return g;
  }

  // A shrunk text leaves this much of its room for rounding and for glyphs reaching past their advance.
  const SIGMA_PAYI = 0.99;

  // The font size in mm for a text `em` wide at 1 em to fit `yer` mm: the template's
  // size `boy` whenever it fits, else just small enough.
  function sigan(boy, em, yer) {
    yer = Math.max(0, yer);
    return em * boy <= yer ? boy : yer * SIGMA_PAYI / em;
  }

  // A font size for a style attribute, only when it differs from the template's.
  function boyStili(boy, olmasi) {
    return boy < olmasi ? ' style="font-size:' + mm(boy) + '"' : '';
  }

  function bugun() {
    const d = new Date();
    return ZN.ikiHane(d.getDate()) + '.' + ZN.ikiHane(d.getMonth() + 1) + '.' + d.getFullYear();
  }

  // One label of product u on template S (a SABLON entry or key), drawn with the
  // settings in memory. Every size is a fraction of the label height --h (etiket.css).
  function etiketHtml(u, S) {
    const A = Durum.ayar;
    u = u !== null && typeof u === 'object' ? u : {};
    S = S !== null && typeof S === 'object' ? S : sablonAl(S);
    const h = ZN.sayi(S.h);
    const ind = !!A.gIndirim && indirimde(u);

    // The columns the prices stand in, in mm (etiket.css): beside the barcode's column in
    // the standard layout, the right half at most on the shelf strip.
    const ic = Math.max(0, ZN.sayi(S.w) - 2 * ZN.sayi(A.bosluk));
    const fiyatYeri = ic * (S.raf ? RAF_SAG : SOL_SUTUN);
    const sagYeri = ic * (S.raf ? RAF_SAG : SAG_SUTUN);

    const para = ZN.para(u.fiyat, true);
    const virgul = para.lastIndexOf(',');
    const buyuk = para.slice(0, virgul);
    const kucuk = ',' + para.slice(virgul + 1) + ' ₺';
    // The small part is half the size, its spacing the price's own, after a 0.04 em margin.
    const fiyatEm = emGenislik(buyuk, 900, -0.02) + emGenislik(kucuk, 800, -0.04) / 2 + 0.02;
    const fiyat = '<span class="fiyat"' + boyStili(sigan(h * 0.30, fiyatEm, fiyatYeri), h * 0.30) + '>' + ZN.esc(buyuk) +
      '<small>' + ZN.esc(kucuk) + '</small></span>';
    const bf = A.gBirim ? ZN.birimFiyat(u) : '';
    const bfHtml = bf ? '<span class="bf"' + boyStili(sigan(h * 0.075, emGenislik(bf, 400, 0), fiyatYeri), h * 0.075) + '>' +
      ZN.esc(bf) + '</span>' : '';
    const eskiMetin = ind ? ZN.para(u.eski) : '';
    const eski = ind ? '<span class="eski"' + boyStili(sigan(h * 0.10, emGenislik(eskiMetin, 400, 0), sagYeri), h * 0.10) +
      '>' + ZN.esc(eskiMetin) + '</span>' : '';
    const barkod = ZN.yazi(u.barkod);
    // Digits under the bars only where the label is tall enough to read them.
    const bk = A.gBarkod && barkod !== '' ? ZN.barkodSvg(barkod, h >= 33) : '';
    const rozet = ind ? '<span class="rozet">İNDİRİM %' + indirimYuzde(u) + '</span>' : '';
    const ad = '<div class="ad">' + ZN.esc(u.ad) + '</div>';

    const sinif = 'et' + (ind ? ' ind' : '') + (A.gCer ? ' cer' : '') + (S.raf ? ' raf' : '');
    const stil = '--h:' + mm(h) + ';--p:' + mm(ZN.sayi(A.bosluk)) + ';--ek:' + vurguRengi(A.renk);
    const bas = '<div class="' + sinif + '" style="' + ZN.esc(stil) + '">' + rozet;

    if (S.raf) {
      return bas + '<div class="sol">' + ad + bk + '</div><div class="sag">' +
        (eski || '<span class="yer"></span>') + fiyat + bfHtml + '</div></div>';
    }

    let alt = '';
    if (h >= 28) {
      const ogeler = [];
      const magaza = ZN.yazi(A.magaza).trim();
      const raf = ZN.yazi(u.raf).trim();
      const mensei = ZN.yazi(u.mensei).trim();
      if (A.gMagaza && magaza) ogeler.push(magaza);
      if (A.gRaf && raf) ogeler.push('Raf ' + raf);
      if (A.gMensei && mensei) ogeler.push('Menşe: ' + mensei);
      if (A.gTarih) ogeler.push(bugun());
      if (ogeler.length) alt = '<div class="alt"><span>' + ogeler.map(ZN.esc).join('</span><span>') + '</span></div>';
    }
    return bas + ad + '<div class="fy"><div class="fs">' + fiyat + bfHtml + '</div><div class="sg">' + eski + bk +
      '</div></div>' + alt + '</div>';
  }

  return {
    SABLON, VARSAYILAN_SABLON, RENKLER,
    indirimde, degisti, barkodHatali, indirimYuzde,
    vurguRengi, sablonAl, mm, etiketHtml,
  };
})();

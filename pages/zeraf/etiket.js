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
  // column of the standard layout (with the 4 % gap between), the shelf strip's right
  // column (3 % gap). Where a barcode needs more than its column to be read at the till,
  // its column grows while the prices keep at least FIYAT_EN_AZ (RAF_FIYAT_EN_AZ) of the
  // row; beyond that the standard layout gives the barcode a row of its own.
  const SOL_SUTUN = 0.54;
  const SAG_SUTUN = 0.42;
  const ARA = 0.04;
  const RAF_SAG = 0.5;
  const RAF_ARA = 0.03;
  const FIYAT_EN_AZ = 0.34;
  const RAF_FIYAT_EN_AZ = 0.30;
  const PX = 96 / 25.4; // CSS pixels per mm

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

  // The label's geometry as drawn for printer profile P: its size (corrected by the
  // profile when printed) and the printer's resolution.
  function geometri(S, P, w, h) {
    return { w: w === undefined ? S.w : w, h: h === undefined ? S.h : h, dpi: P ? P.dpi : Yazici.profil(sablonAnahtari(S)).dpi };
  }

  // Where a label's barcode goes and how wide its modules are, so that the till reads it:
  // each module k whole dots of the printer, k as large as the barcode's place allows and
  // never under the least (two dots at 203 dpi), with the symbology's quiet zones. Its
  // place is its column of the label, widened when the code needs it, else (standard layout) a
  // row of its own. null: no barcode (switched off, none, or one that can't be encoded);
  // { sigmaz }: no k fits, the code could not be read and is not drawn.
  // x: the left quiet zone's start in whole dots from the label's left edge.
  function barkodYeri(kod, S, G) {
    const A = Durum.ayar;
    if (!A.gBarkod || kod === '') return null;
    const o = ZN.barkodOlcusu(kod);
    if (!o.modul) return null;
    const d = Yazici.noktaMm(G.dpi);
    const kmin = Yazici.enAzNokta(G.dpi);
    const p = ZN.sayi(A.bosluk);
    const R = Math.max(0, G.w - 2 * p);
    const md = o.modul * d; // mm, one dot a module
    const raf = !!S.raf;
    const pay = R * (raf ? 1 - RAF_SAG - RAF_ARA : SAG_SUTUN);
    const enCok = R * (raf ? 1 - RAF_FIYAT_EN_AZ - RAF_ARA : 1 - FIYAT_EN_AZ - ARA);
    let k = Math.floor(pay / md + 1e-9);
    let duzen = raf ? 'serit' : 'yan';
    if (k < kmin) {
      if (kmin * md <= enCok + 1e-9) k = kmin;
      else if (!raf && kmin * md <= R + 1e-9) {
        duzen = 'alt';
        k = Math.floor(R / md + 1e-9);
      } else return { sigmaz: true, tur: o.tur, kmin, d, sutun: pay, duzen };
    }
    const en = k * md;
    // Right-aligned in its column, centred in its own row, at the strip's left edge;
    // always on whole dots from the label's edge, inside the padding.
    const x = duzen === 'yan' ? Math.floor((G.w - p - en) / d + 1e-9)
      : duzen === 'alt' ? Math.floor((p + (R - en) / 2) / d + 1e-9) : Math.ceil(p / d - 1e-9);
    const sutun = duzen === 'yan' ? Math.max(pay, G.w - p - x * d) : duzen === 'serit' ? Math.max(pay, x * d + en - p) : R;
    return { sigmaz: false, tur: o.tur, k, kmin, d, x, en, sutun, duzen };
  }

  // The barcode's markup in its place: a box in the flow that the layout keeps room for,
  // and inside it the bars, placed from the label's edge by a translation (the engines
  // snap boxes, and an SVG's own corner, to whole CSS pixels; a translation they keep
  // exact) in an SVG as wide and tall as whole CSS pixels (so no engine rescales it),
  // whose unit is one dot. The label's corner being on the dot grid (the sheet puts it
  // there), every bar edge is on a whole dot from the page's corner.
  function barkodHtml(kod, yer, boyMm, metinli, sinif) {
    if (yer.sigmaz) {
      return '<div class="bk ' + sinif + ' bk-sigmaz" title="Barkod bu etikete okunur boyutta sığmıyor; barkodsuz basılır.">' +
        '<span>Barkod sığmıyor</span></div>';
    }
    const b = ZN.barkodCoz(kod);
    const d = yer.d;
    const enPx = Math.ceil(yer.en * PX - 1e-6);
    const boyPx = Math.max(1, Math.round(boyMm * PX));
    const stil = 'position:absolute;left:0;width:' + enPx + 'px;height:' + boyPx + 'px;transform:translateX(' +
      mm(yer.x * d) + ')';
    return '<div class="bk ' + sinif + '" data-k="' + yer.k + '">' +
      ZN.barkodIzgaraSvg(b, yer.k, 0, enPx / PX / d, boyPx / PX / d, metinli, stil) + '</div>';
  }

  // One label of product u on template S (a SABLON entry or key), drawn with the
  // settings in memory. Every size is a fraction of the label height --h (etiket.css).
  // G: its geometry (geometri): the size it is drawn at and the printer it is drawn for.
  function etiketHtml(u, S, G) {
    const A = Durum.ayar;
    u = u !== null && typeof u === 'object' ? u : {};
    S = S !== null && typeof S === 'object' ? S : sablonAl(S);
    G = G || geometri(S, Yazici.profil(sablonAnahtari(S)));
    const h = ZN.sayi(G.h);
    const p = ZN.sayi(A.bosluk);
    const ind = !!A.gIndirim && indirimde(u);

    const barkod = ZN.yazi(u.barkod);
    const yer = barkodYeri(barkod, S, G);

    // The columns the prices stand in, in mm (etiket.css): beside the barcode's column in
    // the standard layout, the right half at most on the shelf strip.
    const ic = Math.max(0, ZN.sayi(G.w) - 2 * p);
    const sgYeri = S.raf ? 0 : yer && !yer.sigmaz && yer.duzen === 'yan' ? yer.sutun : ic * SAG_SUTUN;
    const sagYeri = S.raf ? Math.min(ic * RAF_SAG, yer && !yer.sigmaz ? ic * (1 - RAF_ARA) - yer.sutun : ic * RAF_SAG) : sgYeri;
    const fiyatYeri = S.raf ? sagYeri : yer && !yer.sigmaz && yer.duzen === 'yan' ? ic * (1 - ARA) - sgYeri : ic * SOL_SUTUN;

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
    // Digits under the bars only where the template is tall enough to read them.
    const metinli = ZN.sayi(S.h) >= 33;
    const bk = yer ? barkodHtml(barkod, yer, h * (S.raf ? 0.30 : 0.24), metinli, yer.duzen === 'alt' ? 'bk-satir' : '') : '';
    const rozet = ind ? '<span class="rozet">İNDİRİM %' + indirimYuzde(u) + '</span>' : '';
    const ad = '<div class="ad">' + ZN.esc(u.ad) + '</div>';

    const sinif = 'et' + (ind ? ' ind' : '') + (A.gCer ? ' cer' : '') + (S.raf ? ' raf' : '') +
      (yer && yer.sigmaz ? ' bk-uyari' : '');
    const stil = '--h:' + mm(h) + ';--p:' + mm(p) + ';--ek:' + vurguRengi(A.renk);
    const bas = '<div class="' + sinif + '" style="' + ZN.esc(stil) + '">' + rozet;

    if (S.raf) {
      const genis = yer && !yer.sigmaz && yer.sutun > ic * (1 - RAF_SAG - RAF_ARA) + 1e-6;
      return bas + '<div class="sol"' + (genis ? ' style="min-width:' + mm(yer.sutun) + '"' : '') + '>' + ad + bk +
        '</div><div class="sag"' + (genis ? ' style="max-width:' + mm(sagYeri) + '"' : '') + '>' +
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
    const sgStil = Math.abs(sgYeri - ic * SAG_SUTUN) > 1e-6 ? ' style="width:' + mm(sgYeri) + '"' : '';
    const satir = yer && yer.duzen === 'alt';
    return bas + ad + '<div class="fy"><div class="fs">' + fiyat + bfHtml + '</div><div class="sg"' + sgStil + '>' + eski +
      (satir ? '' : bk) + '</div></div>' + (satir ? bk : '') + alt + '</div>';
  }

  // A label's barcode as the sheet will draw it: 'sigmaz' (no k fits: not drawn, flagged),
  // 'hatali' (a code that can't be encoded), or '' (drawn, or none asked for).
  function barkodDurumu(u, S, G) {
    const kod = ZN.yazi(u && u.barkod);
    if (!Durum.ayar.gBarkod || kod.trim() === '') return '';
    const yer = barkodYeri(kod, S, G);
    return yer === null ? 'hatali' : yer.sigmaz ? 'sigmaz' : '';
  }

  function sablonAnahtari(S) {
    for (const k of Object.keys(SABLON)) if (SABLON[k] === S) return k;
    return VARSAYILAN_SABLON;
  }

  return {
    SABLON, VARSAYILAN_SABLON, RENKLER,
    indirimde, degisti, barkodHatali, indirimYuzde,
    vurguRengi, sablonAl, sablonAnahtari, mm, geometri, barkodYeri, barkodDurumu, etiketHtml,
  };
})();

// Printer profiles: the resolution bars are drawn for, the printable width a roll label
// must fit (turned when it does not), and the printer's own error corrected at print
// time (offset and scale, from a printed calibration sheet), never by changing a template.

const Yazici = (function () {
  const COZUNURLUKLER = Object.freeze([203, 300, 600]);
  // The least module a till reads reliably: two dots of a 203 dpi head.
  const EN_AZ_MODUL = 0.25;
  // CSS pixels per mm: what the engines snap boxes to, and what their print scales.
  const PX = 96 / 25.4;

  // Stored values are read with these bounds: anything else takes the default.
  const SINIR = Object.freeze({ genislik: [10, 1000], kayma: [-50, 50], olcek: [80, 120] });

  // The default profiles, the way most shops print: a thermal roll printer and an office laser.
  const VARSAYILAN = Object.freeze([
    Object.freeze({ id: 'termal', ad: 'Termal 203 dpi', dpi: 203, genislik: 104, ox: 0, oy: 0, sx: 100, sy: 100 }),
    Object.freeze({ id: 'lazer', ad: 'Lazer A4 600 dpi', dpi: 600, genislik: 210, ox: 0, oy: 0, sx: 100, sy: 100 }),
  ]);

  const noktaMm = (dpi) => 25.4 / dpi;
  // Whole dots a module takes at the least: 2 at 203 dpi, 3 at 300, 6 at 600.
  const enAzNokta = (dpi) => Math.ceil(EN_AZ_MODUL / noktaMm(dpi) - 1e-6);
  const yuvarla = (x, n = 3) => +(+x).toFixed(n);

  // A length or a share typed by hand: a comma is always the decimal point (money's
  // reading would take 4,675 for four thousand). NaN when it is no number.
  function olcuSayisi(v) {
    if (typeof v === 'number') return v;
    const t = ZN.yazi(v).trim().replace(/\s+/g, '').replace(',', '.');
    return /^[-+]?(?:\d+\.?\d*|\.\d+)$/.test(t) ? Number(t) : NaN;
  }

  function sayiAl(v, [alt, ust], varsayilan) {
    const n = olcuSayisi(v);
    return Number.isFinite(n) && n >= alt && n <= ust ? n : varsayilan;
  }

  // One stored profile, with what it lacks or holds wrongly from the defaults.
  function profilHazirla(p, yedek) {
    const o = p !== null && typeof p === 'object' && !Array.isArray(p) ? p : {};
    const dpi = COZUNURLUKLER.includes(+o.dpi) ? +o.dpi : yedek.dpi;
    return {
      id: ZN.yazi(o.id).trim() || yedek.id,
      ad: ZN.yazi(o.ad).trim().slice(0, 80) || yedek.ad,
      dpi,
      genislik: sayiAl(o.genislik, SINIR.genislik, yedek.genislik),
      ox: sayiAl(o.ox, SINIR.kayma, 0),
      oy: sayiAl(o.oy, SINIR.kayma, 0),
      sx: sayiAl(o.sx, SINIR.olcek, 100),
      sy: sayiAl(o.sy, SINIR.olcek, 100),
    };
  }

  // The stored list: at least one profile, ids unique; an old settings file has none and
  // gets the defaults.
  function profilleriHazirla(v) {
    if (!Array.isArray(v) || !v.length) return VARSAYILAN.map((p) => Object.assign({}, p));
    const goruldu = new Set();
    const l = [];
    for (const p of v.slice(0, 50)) {
      const h = profilHazirla(p, VARSAYILAN[0]);
      if (goruldu.has(h.id)) continue;
      goruldu.add(h.id);
      l.push(h);
    }
    return l;
  }

  function sablonProfiliHazirla(v) {
    const r = {};
    if (v !== null && typeof v === 'object' && !Array.isArray(v)) {
      for (const k of Object.keys(v)) if (typeof v[k] === 'string') r[k] = v[k];
    }
    return r;
  }

  const rulo = (sablon) => String(sablon).startsWith('t-');

  // The profile a template prints with: the one chosen for it, else by kind (rolls on the
  // thermal printer, sheets on the laser), else the first.
  function profil(sablon, A = Durum.ayar) {
    const l = A.profiller && A.profiller.length ? A.profiller : VARSAYILAN;
    const secilen = A.sablonProfil && A.sablonProfil[sablon];
    return l.find((p) => p.id === secilen) || l.find((p) => p.id === (rulo(sablon) ? 'termal' : 'lazer')) || l[0];
  }

  // How a template's page goes to the printer: as it is, turned a quarter (a roll label
  // wider than the printable width whose other side fits), or not at all.
  function yerlesim(S, P) {
    const pay = 0.05; // mm: a 58 mm label on a head of exactly 58 mm fits
    if (S.pw <= P.genislik + pay) return { dondur: false, red: '', pw: S.pw, ph: S.ph };
    if (S.ph <= P.genislik + pay) return { dondur: true, red: '', pw: S.ph, ph: S.pw };
    return {
      dondur: false,
      red: 'Bu şablon (' + mmMetni(S.pw) + ' × ' + mmMetni(S.ph) + ' mm) «' + P.ad + '» yazıcısının basılabilir genişliğine (' +
        mmMetni(P.genislik) + ' mm) sığmıyor; döndürülse de sığmaz. Şablonun yazıcısını değiştirin.',
      pw: S.pw,
      ph: S.ph,
    };
  }

  const mmMetni = (x) => String(yuvarla(x, 2)).replace('.', ',');

  // A page position (mm, from the template) as the printer puts it once corrected: the
  // profile's scale and offset on each axis.
  function duzelt(P, x, y) {
    return [P.ox + (P.sx / 100) * x, P.oy + (P.sy / 100) * y];
  }

  // The engine's own scale of a printed page, where the host says it has one (the
  // desktop engine on Linux lays a printed page out a whole number of CSS pixels wide
  // and scales the drawing to the paper); 1 where none is known.
  function motorOlcegi(pw) {
    const f = window.znBaskiOlcegi;
    if (typeof f !== 'function') return 1;
    try {
      const r = +f(pw);
      return Number.isFinite(r) && r > 0.9 && r < 1.1 ? r : 1;
    } catch (e) {
      return 1;
    }
  }

  // ---- calibration -------------------------------------------------------------------

  // The marks of a calibration sheet for a paper of w × h mm: crosses every `adim` mm along
  // the top and the left, numbered from 1 at (adim, adim). Small labels get a finer step.
  function kalibrasyonOlcusu(w, h) {
    const adim = Math.min(w, h) < 60 ? 5 : 10;
    const yatay = Math.max(2, Math.floor((w - adim / 2) / adim));
    const dikey = Math.max(2, Math.floor((h - adim / 2) / adim));
    return { adim, yatay, dikey, bas: adim, sonX: yatay * adim, sonY: dikey * adim };
  }

  // The new correction from four distances measured on a sheet printed with the profile's
  // present one: from the left edge to mark 1, from mark 1 to the last mark across, and
  // the same down. The printer puts x at a + b·x; the sheet was printed at o + s·x.
  function kalibrasyonHesapla(P, O, olc) {
    const eksen = (a1, l1, o, s, bas, boy) => {
      const L = boy - bas;
      if (!(a1 > 0 && l1 > 0 && L > 0)) return null;
      const b = l1 / (s * L);
      const a = a1 - b * (o + s * bas);
      const s2 = 1 / b, o2 = -a / b;
      if (!(s2 * 100 >= SINIR.olcek[0] && s2 * 100 <= SINIR.olcek[1] && Math.abs(o2) <= SINIR.kayma[1])) return null;
      return [yuvarla(o2, 2), yuvarla(s2 * 100, 2)];
    };
    const x = eksen(olcuSayisi(olc.solKenar), olcuSayisi(olc.yatay), P.ox, P.sx / 100, O.bas, O.sonX);
    const y = eksen(olcuSayisi(olc.ustKenar), olcuSayisi(olc.dikey), P.oy, P.sy / 100, O.bas, O.sonY);
    if (!x || !y) return null;
    return { ox: x[0], sx: x[1], oy: y[0], sy: y[1] };
  }

  // The calibration sheet: a page of w × h mm, marks where the template's coordinates put
  // them, corrected as every label is. One SVG over the page whose unit is one dot, so
  // each mark is drawn on the dot grid.
  function kalibrasyonSayfasi(P, w, h) {
    const O = kalibrasyonOlcusu(w, h);
    const d = noktaMm(P.dpi);
    const dot = (mm) => Math.round(mm / d);
    const kalin = Math.max(1, Math.round(0.2 / d));
    const boyX = Math.floor(w * PX), boyY = Math.floor(h * PX);
    const en = boyX / PX / d, boy = boyY / PX / d;
    let yol = '';
    const yazi = [];
    const e = ZN.KENAR_PAYI;
    const cizgi = (x0, y0, x1, y1) => {
      // Lines of whole dots, drawn as the bars are (ZN.barkodIzgaraSvg).
      const ince = kalin - 2 * e;
      if (x0 === x1) {
        yol += 'M' + (dot(x0) - Math.floor(kalin / 2) + e) + ' ' + (dot(y0) + e) + 'h' + ince + 'V' + (dot(y1) - e) + 'h-' + ince + 'z';
      } else {
        yol += 'M' + (dot(x0) + e) + ' ' + (dot(y0) - Math.floor(kalin / 2) + e) + 'v' + ince + 'H' + (dot(x1) - e) + 'v-' + ince + 'z';
      }
    };
    const fs = Math.round(Math.min(3, O.adim * 0.45) / d);
    const artiBoy = Math.min(3, O.adim * 0.3);
    const isaret = (x, y, no, yon) => {
      const [cx, cy] = duzelt(P, x, y);
      const u = artiBoy * P.sx / 100, v = artiBoy * P.sy / 100;
      cizgi(cx, cy - v, cx, cy + v);
      cizgi(cx - u, cy, cx + u, cy);
      const tx = yon === 'x' ? cx : cx + u + 0.6, ty = yon === 'x' ? cy + v + fs * d + 0.3 : cy + fs * d * 0.35;
      yazi.push('<text x="' + dot(tx) + '" y="' + dot(ty) + '" font-size="' + fs + '" text-anchor="' + (yon === 'x' ? 'middle' : 'start') +
        '" font-family="sans-serif">' + no + '</text>');
    };
    for (let i = 0; i < O.yatay; i++) isaret(O.bas + i * O.adim, O.bas, i + 1, 'x');
    for (let j = 1; j < O.dikey; j++) isaret(O.bas, O.bas + j * O.adim, j + 1, 'y');
    // A frame 1 mm inside the paper's edges shows whether the printer clips the page.
    const [fx0, fy0] = duzelt(P, 1, 1);
    const [fx1, fy1] = duzelt(P, w - 1, h - 1);
    cizgi(fx0, fy0, fx1, fy0); cizgi(fx0, fy1, fx1, fy1); cizgi(fx0, fy0, fx0, fy1); cizgi(fx1, fy0, fx1, fy1);
    const [mx, my] = duzelt(P, O.bas + O.adim * 1.5, O.bas + O.adim * 1.8);
    const satir = (t, n) => '<text x="' + dot(mx) + '" y="' + dot(my + n * fs * d * 1.3) + '" font-size="' + fs +
      '" font-family="sans-serif">' + ZN.esc(t) + '</text>';
    const bilgi = [P.ad + ' · ' + P.dpi + ' dpi', mmMetni(w) + ' × ' + mmMetni(h) + ' mm · işaret aralığı ' + O.adim + ' mm'];
    if (w >= 100) {
      bilgi.push('Ölçün: sol kenar ile 1 arası, 1 ile ' + O.yatay + ' arası (yatay); üst kenar ile 1 arası, 1 ile ' + O.dikey +
        ' arası (dikey).');
    }
    const svg = '<svg class="kal" xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ' + yuvarla(en, 4) + ' ' + yuvarla(boy, 4) +
      '" preserveAspectRatio="none" style="position:absolute;left:0;top:0;width:' + boyX + 'px;height:' + boyY + 'px">' +
      '<path d="' + yol + '" fill="#000"/>' + yazi.join('') + (h >= 25 ? bilgi.map(satir).join('') : '') + '</svg>';
    return { html: svg, olcu: O };
  }

  return {
    COZUNURLUKLER, EN_AZ_MODUL, VARSAYILAN, SINIR,
    noktaMm, enAzNokta, olcuSayisi, profilHazirla, profilleriHazirla, sablonProfiliHazirla, rulo, profil, yerlesim, duzelt,
    motorOlcegi, kalibrasyonOlcusu, kalibrasyonHesapla, kalibrasyonSayfasi, mmMetni,
  };
})();

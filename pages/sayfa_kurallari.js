// Reads what the document's @page rules ask of the paper, for a desktop host whose
// print engine does not read them itself. Runs in a script world of the host's own:
// the style sheets and elements are the page's, the globals are not. Answers the
// report as JSON text:
//   { t: when it was read (ms since 1970), cerceve: read in a frame, not the top document,
//     ad: the first page's name ("" for none),
//     kurallar: [{ m: media lists, s: selector, k: cascade layer order (unlayered
//       highest), boyut / ust / sag / alt / sol: [value, important] }, ...] }
// Only @page rules count; everything that can hold one is walked to reach it, so a
// rule after a large bundle is still read. The walk is bounded by time and depth,
// not by the number of rules.
(function () {
  var EN_COK = 256, SURE = 3000, EN_DERIN = 32;
  var saat = typeof performance !== 'undefined' ? performance : Date;
  var bitis = saat.now() + SURE;
  var adim = 0, tamam = true;
  function vakitVar() {
    if (++adim % 512) return tamam;
    if (saat.now() > bitis) tamam = false;
    return tamam;
  }
  function kes(s) { return String(s == null ? '' : s).slice(0, 512); }
  function bildirim(st, ad) {
    var d = kes(st.getPropertyValue(ad));
    return d ? [d, st.getPropertyPriority(ad) === 'important'] : undefined;
  }

  // ---- Media lists: whether one holds when printing. Features cannot be told before
  // the paper is chosen; they are taken to hold, and the media type decides.
  function sorguYazdirmada(q) {
    var k = q.trim().split(/\s+/).filter(Boolean), i = 0, degil = false;
    if (!k.length) return true;
    if (k[0] === 'not') { degil = true; i++; } else if (k[0] === 'only') i++;
    var tur = true;
    if (i < k.length && k[i].charAt(0) !== '(') tur = k[i] === 'all' || k[i] === 'print';
    return tur !== degil;
  }
  function yazdirmada(metin) {
    metin = String(metin).toLowerCase().trim();
    if (!metin) return true;
    var d = 0, bas = 0, parcalar = [];
    for (var i = 0; i < metin.length; i++) {
      var c = metin.charAt(i);
      if (c === '(') d++;
      else if (c === ')' && d > 0) d--;
      else if (c === ',' && !d) { parcalar.push(metin.slice(bas, i)); bas = i + 1; }
    }
    parcalar.push(metin.slice(bas));
    return parcalar.some(sorguYazdirmada);
  }

  // ---- Cascade layers: a tree in order of first mention; a layer's own rules come
  // after its sublayers, and rules outside any layer after every layer.
  function dugum() { return { adlar: {}, alt: [] }; }
  var kok = dugum();
  function katman(ust, ad) {
    if (!ad) { var a = dugum(); ust.alt.push(a); return a; }
    var d = ust;
    String(ad).split('.').forEach(function (p) {
      p = p.trim();
      if (!Object.prototype.hasOwnProperty.call(d.adlar, p)) { d.adlar[p] = dugum(); d.alt.push(d.adlar[p]); }
      d = d.adlar[p];
    });
    return d;
  }
  function yok(ad) { return typeof window[ad] !== 'function'; }
  function turu(r, ad) { return !yok(ad) && r instanceof window[ad]; }

  // ---- The walk. `baglam`: the media lists, the layer.
  var kurallar = [], sayfaBildirimleri = [], listeler = [], sira = 0;
  function listeKaydet(m) {
    try { if (m && m.mediaText && listeler.indexOf(m) < 0) listeler.push(m); } catch (e) {}
  }
  function ile(medya, m) {
    listeKaydet(m);
    var t = m && m.mediaText;
    return t ? medya.concat(kes(t)) : medya;
  }
  function yaprak(ss, medya, kat, derinlik) {
    var liste;
    try {
      if (!ss || ss.disabled) return;
      medya = ile(medya, ss.media);
      liste = ss.cssRules;
    } catch (e) { return; }  // a sheet of another origin
    yuru(liste, medya, kat, derinlik);
  }
  function yuru(liste, medya, kat, derinlik) {
    if (!liste || derinlik > EN_DERIN) return;
    for (var i = 0, n = liste.length; i < n && vakitVar(); i++) {
      try {
        var r = liste[i], tur = r.type;
        if (tur === 1) {
          // Style rules never hold @page; only their page names are wanted.
          var p = r.style.getPropertyValue('page');
          if (p) sayfaBildirimleri.push({ s: r.selectorText, d: p.trim(), o: r.style.getPropertyPriority('page') === 'important',
            m: medya, kat: kat, sira: sira++ });
        } else if (tur === 6) {
          var st = r.style;
          kurallar.push({ m: medya, s: kes(r.selectorText), kat: kat, boyut: bildirim(st, 'size'),
            ust: bildirim(st, 'margin-top'), sag: bildirim(st, 'margin-right'),
            alt: bildirim(st, 'margin-bottom'), sol: bildirim(st, 'margin-left') });
          if (kurallar.length > EN_COK) kurallar.shift();  // only the last ones can win
        } else if (tur === 3) {
          var ik = kat;
          if (r.layerName != null) ik = katman(kat, r.layerName);
          yaprak(r.styleSheet, ile(medya, r.media), ik, derinlik + 1);
        } else if (tur === 4) {
          yuru(r.cssRules, ile(medya, r.media), kat, derinlik + 1);
        } else if (tur === 12) {
          if (CSS.supports(r.conditionText)) yuru(r.cssRules, medya, kat, derinlik + 1);
        } else if (turu(r, 'CSSLayerStatementRule')) {
          for (var j = 0; j < r.nameList.length; j++) katman(kat, r.nameList[j]);
        } else if (turu(r, 'CSSLayerBlockRule')) {
          yuru(r.cssRules, medya, katman(kat, r.name), derinlik + 1);
        } else if (tur !== 7 && r.cssRules) {
          yuru(r.cssRules, medya, kat, derinlik + 1);
        }
      } catch (e) {}
    }
  }
  var ss = document.styleSheets;
  for (var i = 0; i < ss.length && vakitVar(); i++) yaprak(ss[i], [], kok, 0);

  var no = 0;
  (function numarala(d) { d.alt.forEach(numarala); d.no = no++; })(kok);

  // ---- The first page's name: the page value where the content starts, followed
  // from the root down the first in-flow child boxes, with the page's print styles.
  function belirlilik(secici) {
    var a = 0, b = 0, c = 0, s = secici;
    // Arguments of :is(), :not() and :has() count as their most specific one; :where() as none.
    s = s.replace(/:where\((?:[^()]|\([^()]*\))*\)/gi, '');
    s = s.replace(/:(is|not|has|matches)\(((?:[^()]|\([^()]*\))*)\)/gi, function (_, f, ic) {
      var en = [0, 0, 0];
      ic.split(',').forEach(function (x) {
        var y = belirlilik(x);
        if (y[0] > en[0] || (y[0] === en[0] && (y[1] > en[1] || (y[1] === en[1] && y[2] > en[2])))) en = y;
      });
      a += en[0]; b += en[1]; c += en[2];
      return ' ';
    });
    s = s.replace(/\[[^\]]*\]/g, function () { b++; return ' '; });
    s = s.replace(/#[\w-]+/g, function () { a++; return ' '; });
    s = s.replace(/\.[\w-]+/g, function () { b++; return ' '; });
    s = s.replace(/::[\w-]+(\([^)]*\))?/g, function () { c++; return ' '; });
    s = s.replace(/:[\w-]+(\([^)]*\))?/g, function () { b++; return ' '; });
    s.replace(/(^|[\s>+~(])([a-z][\w-]*)/gi, function () { c++; return ' '; });
    return [a, b, c];
  }
  function azBelirli(x, y) {
    for (var i = 0; i < 3; i++) if (x[i] !== y[i]) return x[i] < y[i];
    return false;
  }
  // Whether declaration x loses to y: importance, then the layer (reversed for
  // !important), then specificity, then the later one.
  function once(x, y) {
    if (x.o !== y.o) return !x.o;
    if (x.k !== y.k) return x.o ? x.k > y.k : x.k < y.k;
    if (azBelirli(x.b, y.b)) return true;
    if (azBelirli(y.b, x.b)) return false;
    return x.sira < y.sira;
  }
  function sayfaDegeri(el) {
    var en = null;
    sayfaBildirimleri.forEach(function (d) {
      if (!d.m.every(yazdirmada)) return;
      var b = null;
      d.s.split(',').forEach(function (parca) {
        try {
          if (!el.matches(parca)) return;
          var x = belirlilik(parca);
          if (!b || azBelirli(b, x)) b = x;
        } catch (e) {}
      });
      if (!b) return;
      var aday = { o: d.o, k: d.kat.no, b: b, sira: d.sira, d: d.d };
      if (!en || once(en, aday)) en = aday;
    });
    var ic = el.style && el.style.getPropertyValue('page');
    if (ic && (!en || !en.o || el.style.getPropertyPriority('page') === 'important')) return ic.trim();
    return en ? en.d : 'auto';
  }
  // Media lists that hold on screen and not in print, or the other way round, are
  // turned for a moment so the computed styles are those of print; then put back.
  function yazdirmaStiliyle(fn) {
    var cevrilen = [];
    listeler.forEach(function (m) {
      try {
        var t = m.mediaText, y = yazdirmada(t);
        if (y !== matchMedia(t).matches) { cevrilen.push([m, t]); m.mediaText = y ? 'all' : 'not all'; }
      } catch (e) {}
    });
    try { return fn(); } finally {
      cevrilen.forEach(function (x) { try { x[0].mediaText = x[1]; } catch (e) {} });
    }
  }
  function ilkSayfaAdi() {
    var el = document.documentElement, ad = 'auto';
    for (var derinlik = 0; el && derinlik < 256 && vakitVar(); derinlik++) {
      var p = sayfaDegeri(el);
      if (p && p !== 'auto') ad = p;
      var sonraki = null;
      for (var c = el.firstChild; c; c = c.nextSibling) {
        if (c.nodeType === 3) { if (/\S/.test(c.data)) break; continue; }
        if (c.nodeType !== 1) continue;
        var cs = getComputedStyle(c);
        if (cs.display === 'none' || cs.position === 'absolute' || cs.position === 'fixed' || cs.cssFloat !== 'none') continue;
        if (cs.display.indexOf('inline') === 0) break;
        sonraki = c;
        break;
      }
      el = sonraki;
    }
    return ad === 'auto' ? '' : ad;
  }
  // Only a named @page rule makes the name matter.
  var adli = kurallar.some(function (k) { return /^\s*[^:\s,]/.test(k.s) || /,\s*[^:\s]/.test(k.s); });
  var ad = '';
  if (adli) {
    try { ad = kes(yazdirmaStiliyle(ilkSayfaAdi)); } catch (e) {}
  }

  return JSON.stringify({
    t: Date.now(), cerceve: window !== window.top, ad: ad,
    kurallar: kurallar.map(function (k) {
      return { m: k.m, s: k.s, k: k.kat.no, boyut: k.boyut, ust: k.ust, sag: k.sag, alt: k.alt, sol: k.sol };
    }),
  });
})

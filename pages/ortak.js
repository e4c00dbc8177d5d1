window.__msKabuk = true; // the behaviour script leaves these pages' own keys and wheel (zoom, reload, print) to them

// Shared helpers of the label and kiosk pages: storage, numbers, money, CSV,
// unit prices, barcodes, notices and ids. Everything hangs off the one global ZN.
// This text is pasted into a <script> element as is, so it must never hold a
// closing script tag or an HTML comment opener.
window.ZN = (function () {
  'use strict';

  const yerelMi = typeof window.znVeri === 'function';

  // Any value as text; objects that refuse conversion become the empty text.
  function yazi(v) {
    if (v === null || v === undefined) return '';
    if (typeof v === 'string') return v;
    try { return String(v); } catch (e) { return ''; }
  }

  // Two digits for clock and date fields.
  function ikiHane(n) {
    return n < 10 ? '0' + n : String(n);
  }

  // Writes a text only when it differs: an unchanged text costs no layout.
  function metinYaz(el, t) {
    t = yazi(t);
    if (el.textContent !== t) el.textContent = t;
  }

  function nesne(u) {
    return u !== null && typeof u === 'object' ? u : {};
  }

  // ---- storage -------------------------------------------------------------

  const bekleyen = new Map(); // document name -> { zaman, veri }

  // Documents travel to and from the host as request and response bodies at an
  // address the host gives (znGovde), not as script text: a list of many megabytes
  // would be escaped, converted and compiled as script both ways. The host functions
  // of the documents are put in place over that road with the same answers, so a page
  // (or a test) calls them as before; where the address cannot be had, the bridge's
  // own functions answer.
  const kopru = {};
  let govdeAdresi = null; // promise of the address

  function govdeAdresiIste() {
    const p = Promise.resolve().then(() => window.znGovde()).then((a) => {
      if (typeof a !== 'string' || a === '') throw new Error('no body address');
      return a;
    });
    p.catch(() => {}); // answered by the bridge's functions when it fails
    return p;
  }

  // Only the host functions put in place below call this, once the address was asked for.
  // Where the host gives a road of its own for these requests (znGovdeIste, WebKitGTK:
  // the only one whose bodies it reads), they take it; elsewhere they are plain fetches.
  function govdeIstek(yol, secenek) {
    const iste = typeof window.znGovdeIste === 'function' ? window.znGovdeIste
      : (a, s) => fetch(a, Object.assign({ cache: 'no-store' }, s));
    return govdeAdresi.then((a) => iste(a + yol, secenek).then((r) => {
      if (r.ok) return r;
      return r.text().then((t) => { throw new Error(t || 'HTTP ' + r.status); });
    }), () => null);
  }

  const adParam = (ad) => 'veri?ad=' + encodeURIComponent(yazi(ad));

  // A document's text decoded piece by piece as it arrives, so the decoding overlaps
  // the transfer: a list of many megabytes is in the page a quarter sooner than with
  // text() (WebKitGTK and Chromium alike).
  function govdeMetni(r) {
    if (!r.body || typeof r.body.getReader !== 'function') return r.text();
    const okuyucu = r.body.getReader();
    const cozucu = new TextDecoder();
    const parcalar = [];
    const oku = () => okuyucu.read().then((x) => {
      if (x.done) {
        parcalar.push(cozucu.decode());
        return parcalar.join('');
      }
      parcalar.push(cozucu.decode(x.value, { stream: true }));
      return oku();
    });
    return oku();
  }

  if (yerelMi && typeof window.znGovde === 'function') {
    // Asked for as this helper loads at the top of the page: the bridge's answer is taken
    // only once the page is parsed and laid out, and the documents' transfer waits for it.
    govdeAdresi = govdeAdresiIste();
    for (const f of ['znVeri', 'znVeriYaz', 'znVeriSurumlu', 'znVeriYazSurumlu']) kopru[f] = window[f];
    const yedek = (f, a) => (typeof kopru[f] === 'function' ? kopru[f].apply(window, a) : Promise.reject(new Error(f)));
    window.znVeriSurumlu = function (ad) {
      return govdeIstek(adParam(ad)).then((r) => (r === null ? yedek('znVeriSurumlu', [ad])
        : govdeMetni(r).then((metin) => ({ metin: metin, surum: r.headers.get('Zn-Surum') || '' }))));
    };
    window.znVeri = function (ad) {
      return govdeIstek(adParam(ad)).then((r) => (r === null ? yedek('znVeri', [ad]) : govdeMetni(r)));
    };
    const yazGovde = (ad, metin, taban) => govdeIstek(adParam(ad) +
      (taban === undefined ? '' : '&taban=' + encodeURIComponent(yazi(taban))), { method: 'POST', body: yazi(metin) });
    window.znVeriYaz = function (ad, metin) {
      return yazGovde(ad, metin).then((r) => (r === null ? yedek('znVeriYaz', [ad, metin])
        : r.json().then((c) => c.durum === 'yazildi')));
    };
    window.znVeriYazSurumlu = function (ad, metin, taban) {
      return yazGovde(ad, metin, taban).then((r) => (r === null ? yedek('znVeriYazSurumlu', [ad, metin, taban])
        : r.json()));
    };
  }

  // The version of the stored text this page last read or stored, per document: a
  // read-merge-write may take the store to be unchanged since then and write on it
  // without reading (the host still refuses the write if it is not).
  const bilinen = new Map();

  function oku(ad) {
    ad = yazi(ad);
    if (yerelMi) {
      if (typeof window.znVeriSurumlu === 'function') {
        return Promise.resolve()
          .then(() => window.znVeriSurumlu(ad))
          .then((b) => {
            const surum = yazi(b && b.surum);
            if (surum) bilinen.set(ad, surum);
            else bilinen.delete(ad);
            return coz(yazi(b && b.metin));
          }, () => null);
      }
      return Promise.resolve()
        .then(() => window.znVeri(ad))
        .then((t) => coz(yazi(t)), () => null);
    }
    try {
      const t = window.localStorage.getItem('zn.' + ad);
      return Promise.resolve(t === null ? null : coz(t));
    } catch (e) {
      return Promise.resolve(null);
    }
  }

  // The head of a stored list for a first screen, there at once where the host gave it
  // ahead of the page's start (WebKitGTK's extension): its first records (the host's
  // urunBasiYolu), or null. Not what a change is based on: the whole list follows from oku.
  function bas(ad) {
    if (!yerelMi || typeof window.znGovdeOnceden !== 'function') return null;
    let t = null;
    try {
      t = window.znGovdeOnceden('veri?ad=' + encodeURIComponent(yazi(ad)) + '&bas=100');
    } catch (e) { return null; }
    const v = typeof t === 'string' ? coz(t) : null;
    return Array.isArray(v) ? v : null;
  }

  // A stored text's value; the empty text and bad JSON are no value.
  function coz(t) {
    if (t === '') return null;
    try { return JSON.parse(t); } catch (e) { return null; }
  }

  // A value already turned into its JSON text by the caller, who keeps the text.
  function JsonMetin(metin) { this.metin = yazi(metin); }

  // The JSON text of a value to store, or null when it has none (cyclic, say).
  function jsonMetni(veri) {
    if (veri instanceof JsonMetin) return veri.metin;
    let t;
    try {
      t = JSON.stringify(veri);
    } catch (e) {
      return null;
    }
    return t === undefined ? 'null' : t;
  }

  const suren = new Map(); // document name -> promise of its write in progress

  // The JSON text is made when the write runs, so a delayed write stores the
  // object as it is then, not as it was when yaz was called.
  function belgeYaz(ad, veri) {
    const t = jsonMetni(veri);
    if (t === null) return Promise.resolve(false);
    if (yerelMi) {
      bilinen.delete(ad);
      return Promise.resolve()
        .then(() => window.znVeriYaz(ad, t))
        .catch(() => false);
    }
    try { window.localStorage.setItem('zn.' + ad, t); } catch (e) { /* full or blocked */ }
    return Promise.resolve(true);
  }

  // The answer of a write that another program's write came before: its change was
  // based on a text no longer stored, and nothing was written.
  const CAKISMA = 'cakisma';
  // How many times a read-merge-write runs in all before it gives up on a busy document.
  const DENEME = 5;

  // The stored text with its version, as the host hands them out together; not hosted,
  // the text is its own version.
  function surumluOku(ad) {
    if (yerelMi) {
      return Promise.resolve()
        .then(() => window.znVeriSurumlu(ad))
        .then((b) => ({ metin: yazi(b && b.metin), surum: yazi(b && b.surum) }));
    }
    let t = null;
    try { t = window.localStorage.getItem('zn.' + ad); } catch (e) { /* blocked */ }
    return Promise.resolve({ metin: yazi(t), surum: t === null ? '' : t });
  }

  // Stores `veri` only if the document is still the text of version `taban`. Answers
  // { sonuc: true, CAKISMA or false (the write failed), surum: the version now stored }.
  function kosulluYaz(ad, veri, taban) {
    const t = jsonMetni(veri);
    if (t === null) return Promise.resolve({ sonuc: false, surum: '' });
    if (yerelMi) {
      return Promise.resolve()
        .then(() => window.znVeriYazSurumlu(ad, t, taban))
        .then((c) => ({
          sonuc: c && c.durum === 'yazildi' ? true : c && c.durum === CAKISMA ? CAKISMA : false,
          surum: yazi(c && c.surum),
        }), () => ({ sonuc: false, surum: '' }));
    }
    try {
      const simdiki = window.localStorage.getItem('zn.' + ad);
      if ((simdiki === null ? '' : simdiki) !== taban) return Promise.resolve({ sonuc: CAKISMA, surum: simdiki || '' });
      window.localStorage.setItem('zn.' + ad, t);
    } catch (e) { /* full or blocked */ }
    return Promise.resolve({ sonuc: true, surum: t });
  }

  // A function in place of the value is a read-merge-write: when its turn comes it is
  // called as fn(yaz, oku, son). `oku()` reads the stored document afresh (a promise
  // of its value, null when there is none); `yaz(v)` stores v only if the document is
  // still what that read gave, and answers true, false or CAKISMA. The function answers
  // with what `yaz` answered; on CAKISMA it runs again, on a fresh read, up to DENEME
  // times in all (`son` is true on the last). A function that never reads writes plainly.
  // `oku(true)` on the first turn, when this page knows the version it last read or
  // stored and the function's own state is that text, answers DEGISMEDI without
  // reading: the write is then conditional on that version, and if another program
  // stored the document meanwhile the next turn reads it.
  function okuBirlestirYaz(ad, fn) {
    const tur = (n) => {
      let taban = null;
      let okunan = null; // the version this turn read
      const oku = (bilinenle) => {
        if (bilinenle === true && n === 1 && bilinen.has(ad)) {
          taban = bilinen.get(ad);
          return Promise.resolve(DEGISMEDI);
        }
        return surumluOku(ad).then((b) => {
          taban = okunan = b.surum;
          return coz(b.metin);
        });
      };
      const yaz = (v) => (taban === null ? belgeYaz(ad, v) : kosulluYaz(ad, v, taban).then((c) => {
        if (c.sonuc === true) taban = c.surum; // a second write of this turn builds on the first
        return c.sonuc;
      }));
      return Promise.resolve()
        .then(() => fn(yaz, oku, n === DENEME))
        .then((r) => (r === true ? true : r === CAKISMA ? CAKISMA : false), () => null)
        .then((r) => {
          // What the function keeps now reflects the text it wrote or, failing that, read.
          if (r === true && taban) bilinen.set(ad, taban);
          else if (r !== null && okunan) bilinen.set(ad, okunan);
          else if (r === null || r === true) bilinen.delete(ad);
          if (r === null) return false;
          return r === CAKISMA && n < DENEME ? tur(n + 1) : r;
        });
    };
    return tur(1);
  }

  // What `oku(true)` answers when the stored text is taken to be the one this page
  // last read or stored.
  const DEGISMEDI = Object.freeze({ degismedi: true });

  // Writes of one document run one after the other, so no write of this page can come
  // between the read and the write of a read-merge-write either.
  function yazIs(ad, veri) {
    const is = typeof veri === 'function' ? () => okuBirlestirYaz(ad, veri) : () => belgeYaz(ad, veri);
    const onceki = suren.get(ad);
    const p = onceki ? onceki.then(is, is) : is();
    suren.set(ad, p);
    p.then(() => { if (suren.get(ad) === p) suren.delete(ad); });
    return p;
  }

  // `hemen`: true writes now; a number of milliseconds delays the write that long;
  // anything else, 350 ms.
  function yaz(ad, veri, hemen) {
    ad = yazi(ad);
    const eski = bekleyen.get(ad);
    if (eski) {
      clearTimeout(eski.zaman);
      bekleyen.delete(ad);
    }
    if (hemen === true || (hemen && typeof hemen !== 'number')) return yazIs(ad, veri);
    zamanla(ad, veri, typeof hemen === 'number' && hemen >= 0 ? hemen : 350);
    return Promise.resolve(true);
  }

  // A delayed write that did not store its document (another program kept it busy, the
  // write failed) is tried again, each time a little later, unless a newer write of it
  // came meanwhile: the page still holds the change, and the window does not close over
  // it (kapanis).
  const YENIDEN = [1000, 2000, 4000, 8000, 15000];
  const basarisiz = new Map(); // document name -> delayed writes in a row that stored nothing

  function zamanla(ad, veri, ms) {
    const is = { veri: veri, zaman: 0 };
    is.zaman = setTimeout(() => {
      if (bekleyen.get(ad) === is) bekleyen.delete(ad);
      gecikmeliYaz(ad, veri);
    }, ms);
    bekleyen.set(ad, is);
  }

  function gecikmeliYaz(ad, veri) {
    return yazIs(ad, veri).then((r) => {
      if (r === true) basarisiz.delete(ad);
      else if (!bekleyen.has(ad)) {
        const n = (basarisiz.get(ad) || 0) + 1;
        basarisiz.set(ad, n);
        zamanla(ad, veri, YENIDEN[Math.min(n, YENIDEN.length) - 1]);
      }
      kapanisiDene();
      return r;
    });
  }

  // Runs every delayed write now and waits for the writes already under way; the
  // host asks for this (kapanis) before it closes the window, so a change made just
  // before closing is not lost. True when each of them stored its document.
  function bekleyenleriYaz() {
    const isler = [];
    for (const [ad, is] of bekleyen) {
      clearTimeout(is.zaman);
      isler.push(gecikmeliYaz(ad, is.veri));
    }
    bekleyen.clear();
    for (const p of suren.values()) isler.push(p);
    return Promise.all(isler).then((r) => r.every((x) => x === true), () => false);
  }

  // A change the page made that no document holds yet: a write waiting, under way, or
  // failed and to be tried again.
  function kaydedilmemisVar() {
    return bekleyen.size > 0 || suren.size > 0 || basarisiz.size > 0;
  }

  // ---- closing the window ----------------------------------------------------------
  // The host asks before the window goes (it is out of sight by then): every pending
  // write runs now, and once each stored its document the window may go. When one did
  // not, or it takes longer than a moment, the window stays: the host shows it again,
  // the page says why, keeps trying and closes once everything is stored. Closed again
  // over a change still not stored, it asks.

  const KAPANIS_SABRI = 1000;
  let kapanisBekliyor = false; // the window stayed open to store a change; it closes once stored
  let kapanisNotu = null;

  function hostaSoyle(f) {
    try {
      if (typeof window[f] === 'function') Promise.resolve(window[f]()).catch(() => {});
    } catch (e) { /* no host to tell */ }
  }

  function kapanisNotuYaz(m) {
    if (kapanisNotu) kapanisNotu.kaldir();
    kapanisNotu = kaliciBildir(m, 'h');
  }

  function kapanis() {
    if (kapanisBekliyor && kaydedilmemisVar()) {
      hostaSoyle('znKapanmasin');
      if (window.confirm('Son değişiklikler henüz kaydedilmedi. Pencere şimdi kapanırsa kaybolurlar. Yine de kapatılsın mı?')) {
        hostaSoyle('znKapanabilir');
      }
      return Promise.resolve();
    }
    let cevap = false; // the host was told, one way or the other
    const sabir = setTimeout(() => {
      cevap = kapanisBekliyor = true;
      hostaSoyle('znKapanmasin');
      kapanisNotuYaz('Değişiklikler kaydediliyor; kaydedilince pencere kapanacak.');
    }, KAPANIS_SABRI);
    return bekleyenleriYaz().then((tamam) => {
      clearTimeout(sabir);
      if (tamam && !kaydedilmemisVar()) {
        if (!cevap) hostaSoyle('znKapanabilir');
        else kapanisiDene();
        return;
      }
      kapanisBekliyor = true;
      if (!cevap) hostaSoyle('znKapanmasin');
      kapanisNotuYaz('Değişiklikler kaydedilemedi; yeniden deneniyor. Kaydedilince pencere kapanacak.');
    });
  }

  // After each write: a window that stayed open to store a change closes once it is stored.
  function kapanisiDene() {
    if (!kapanisBekliyor || kaydedilmemisVar()) return;
    kapanisBekliyor = false;
    if (kapanisNotu) kapanisNotu.kaldir();
    kapanisNotu = null;
    hostaSoyle('znKapat');
  }

  function disaKaydet(ad, icerik) {
    ad = yazi(ad);
    icerik = yazi(icerik);
    if (yerelMi) {
      return Promise.resolve()
        .then(() => window.znDisaKaydet(ad, icerik))
        .then((p) => yazi(p), () => '');
    }
    try {
      const blob = new Blob(['\uFEFF' + icerik], { type: 'text/csv' });
      const adres = URL.createObjectURL(blob);
      const a = document.createElement('a');
      a.href = adres;
      a.download = ad;
      a.style.display = 'none';
      (document.body || document.documentElement).appendChild(a);
      a.click();
      a.remove();
      setTimeout(() => URL.revokeObjectURL(adres), 30000);
      return Promise.resolve(ad);
    } catch (e) {
      return Promise.resolve('');
    }
  }

  // ---- numbers and text ------------------------------------------------------

  const SAYI_BAS = /^[+-]?(?:\d+(?:\.\d*)?|\.\d+)(?:[eE][+-]?\d+)?/;
  const TR_SON = /,\d{1,3}$/;
  const EN_BICIM = /^\d{1,3}(?:,\d{3})+(?:\.\d+)?$/;
  const KIRLI = /[₺\s]|tl/i;
  const DUZ = /^[+-]?\d{1,15}(?:\.\d{1,15})?$/;

  function sayi(v) {
    if (typeof v === 'number') return Number.isFinite(v) ? v : 0;
    let t = yazi(v).trim();
    if (t === '') return 0;
    if (DUZ.test(t)) return Number(t); // plain 12 or 12.5: nothing below would change it
    if (KIRLI.test(t)) {
      t = t.replace(/[₺\s]+/g, '').replace(/tl/gi, '');
      if (t === '') return 0;
    }
    if (TR_SON.test(t) && t.indexOf('.') >= 0) {
      t = t.replace(/\./g, '').replace(',', '.');
    } else if (EN_BICIM.test(t)) {
      t = t.replace(/,/g, '');
    } else {
      t = t.replace(',', '.');
    }
    const m = SAYI_BAS.exec(t);
    if (!m) return 0;
    const n = Number(m[0]);
    return Number.isFinite(n) ? n : 0;
  }

  // A typed number and whether it reads otherwise than a person may have meant. The
  // reading is sayi's own; this only tells apart the forms whose reading is plain (12,
  // 12,5, 12.50, 1.299,00, 1,299.00) from the rest: a dot or comma followed by exactly
  // three digits (1.299 reads 1,299, ₺1,30; 1,500 reads 1500), a grouping without its
  // decimals (2.345.678 reads 2.345), more decimals than kuruş, characters after the number.
  const ACIK_SAYI = [
    /^[+-]?\d+$/,
    /^[+-]?\d+[.,]\d{1,2}$/,
    /^[+-]?\d{1,3}(?:\.\d{3})+,\d{1,2}$/,
    /^[+-]?\d{1,3}(?:,\d{3})+\.\d{1,2}$/,
  ];
  function okunanSayi(v) {
    const n = sayi(v);
    if (typeof v === 'number' || v === null || v === undefined) return { sayi: n, farkli: false };
    const t = yazi(v).trim().replace(/[₺\s]+/g, '').replace(/tl/gi, '');
    return { sayi: n, farkli: t !== '' && !ACIK_SAYI.some((r) => r.test(t)) };
  }

  // A count as Turkish writes it: 50.000 ürün, 1.250 satır (whole numbers, grouped by dots).
  function adet(n) {
    const x = Math.round(Number(n));
    if (!Number.isFinite(x)) return '0';
    return (x < 0 ? '-' : '') + String(Math.abs(x)).replace(/\B(?=(\d{3})+(?!\d))/g, '.');
  }

  let trBicim = null;
  function para(n, birimsiz) {
    let x = Math.round(sayi(n) * 100) / 100;
    if (!Number.isFinite(x)) x = 0;
    let s;
    const t = Math.abs(x).toFixed(2);
    if (t.indexOf('e') < 0) {
      const nokta = t.indexOf('.');
      const tam = t.slice(0, nokta).replace(/\B(?=(\d{3})+(?!\d))/g, '.');
      s = (x < 0 ? '-' : '') + tam + ',' + t.slice(nokta + 1);
    } else {
      // beyond toFixed's plain range; let the engine group it
      trBicim = trBicim || new Intl.NumberFormat('tr-TR', { minimumFractionDigits: 2, maximumFractionDigits: 2 });
      s = trBicim.format(x);
    }
    return birimsiz ? s : '₺' + s;
  }

  function esc(s) {
    return yazi(s)
      .replace(/&/g, '&amp;')
      .replace(/</g, '&lt;')
      .replace(/>/g, '&gt;')
      .replace(/"/g, '&quot;')
      .replace(/'/g, '&#39;');
  }

  // Turkish lower case without depending on the engine's locale data.
  function kucuk(s) {
    if (!s) return '';
    return yazi(s).replace(/İ/g, 'i').replace(/I/g, 'ı').toLowerCase();
  }

  // ---- CSV -------------------------------------------------------------------

  // Read as spreadsheets read it (LibreOffice Calc's rules, checked against it). A quote
  // opens a quoted field only at the field's start, spaces before it allowed; elsewhere
  // it is a character (Monitör 24"). A quoted field ends at a quote that spaces, the
  // separator, a line end or the text's end follow; inside it two quotes are one, and
  // separators and line ends belong to the field. A quote that never closes, or one
  // followed by anything else, was no quoting: the field is read again from that quote
  // as plain text, so a stray quote never swallows the rows after it.

  // A record longer than this is no product row (a binary field, say): it is left out,
  // and counted.
  const KAYIT_EN = 20000;
  // The separator is voted on over the first records, at most this many characters.
  const OY_KAYIT = 30;
  const OY_KARAKTER = 1 << 16;

  // Line ends in a text: CR LF counts once.
  function satirSonlari(t) {
    let n = 0;
    for (let i = 0; i < t.length; i++) {
      const c = t.charCodeAt(i);
      if (c === 10 || (c === 13 && t.charCodeAt(i + 1) !== 10)) n++;
    }
    return n;
  }

  // One record of `s` from `i`, `d` the separator's code: its fields. `k` gets where it
  // ended (past its line end), the line ends inside its quoted fields, and where a quote
  // that opened a field and never closed stands (-1: none).
  function kayitOku(s, i, d, k) {
    const n = s.length;
    const alanlar = [];
    k.icSatir = 0;
    k.acik = -1;
    for (;;) {
      let j = i;
      while (s.charCodeAt(j) === 32) j++;
      let tirnakli = false;
      if (s.charCodeAt(j) === 34) {
        let q = j + 1;
        let cift = false;
        for (;;) {
          q = s.indexOf('"', q);
          if (q < 0 || s.charCodeAt(q + 1) !== 34) break;
          cift = true;
          q += 2;
        }
        if (q < 0) {
          if (k.acik < 0) k.acik = j;
        } else {
          let m = q + 1;
          while (s.charCodeAt(m) === 32) m++;
          const c = s.charCodeAt(m);
          if (m >= n || c === d || c === 10 || c === 13) {
            let v = s.slice(j + 1, q);
            if (cift) v = v.replace(/""/g, '"');
            if (v.indexOf('\n') >= 0 || v.indexOf('\r') >= 0) k.icSatir += satirSonlari(v);
            alanlar.push(m > q + 1 ? v + s.slice(q + 1, m) : v);
            i = m;
            tirnakli = true;
          }
        }
        if (!tirnakli) i = j; // no quoting after all: the quote is the field's first character
      }
      if (!tirnakli) {
        let m = i;
        for (; m < n; m++) {
          const c = s.charCodeAt(m);
          if (c === d || c === 10 || c === 13) break;
        }
        alanlar.push(s.slice(i, m));
        i = m;
      }
      if (i >= n) {
        k.son = n;
        return alanlar;
      }
      const c = s.charCodeAt(i);
      if (c === d) {
        i++;
        continue;
      }
      k.son = i + (c === 13 && s.charCodeAt(i + 1) === 10 ? 2 : 1);
      return alanlar;
    }
  }

  function bosKayit(a) {
    for (let j = 0; j < a.length; j++) if (a[j].trim() !== '') return false;
    return true;
  }

  const AYRACLAR = [9, 59, 44]; // tab, semicolon, comma: also the order that wins a tie
  const rakam = (c) => c >= 48 && c <= 57;
  const sinir = (c) => c === 9 || c === 59; // a field's edge in a text of tabs or semicolons

  // Whether the comma at `p` of the record from `bas` is the decimal comma of a number
  // standing alone between tabs or semicolons (34,90 or 1.234,5): a Turkish price, no
  // separator. Looks back over the number only, so a long line costs no more than once.
  function ondalikVirgulMu(s, p, bas) {
    if (!rakam(s.charCodeAt(p - 1)) || !rakam(s.charCodeAt(p + 1))) return false;
    let i = p - 1;
    while (i >= bas && (rakam(s.charCodeAt(i)) || s.charCodeAt(i) === 46)) i--;
    while (i >= bas && s.charCodeAt(i) === 32) i--;
    if (i >= bas && !sinir(s.charCodeAt(i))) return false;
    let j = p + 1;
    while (j - p <= 3 && rakam(s.charCodeAt(j))) j++;
    if (rakam(s.charCodeAt(j))) return false;
    while (s.charCodeAt(j) === 32) j++;
    const c = s.charCodeAt(j);
    return j >= s.length || sinir(c) || c === 10 || c === 13;
  }

  // The separator. Each of the first records votes with its tabs, semicolons and commas
  // outside quotes (a quote opening at any candidate's field edge, so the commas of a
  // quoted name never vote, nor a decimal comma between tabs or semicolons). A separator
  // stands on every line the same number of times, commas in names vary: the candidate
  // whose count most records share wins, then the one with the most votes, then tab,
  // semicolon, comma. No vote at all: tab, unless the only candidate was a decimal comma.
  function ayracSec(s, bas) {
    const n = s.length;
    const sayimlar = AYRACLAR.map(() => new Map());
    const oylar = [0, 0, 0];
    let virgulVar = false;
    let i = bas;
    for (let r = 0; r < OY_KAYIT && i < n && i - bas < OY_KARAKTER;) {
      const kb = i;
      const say = [0, 0, 0];
      let dolu = false;
      let alanBasi = true;
      for (; i < n; i++) {
        const c = s.charCodeAt(i);
        if (c === 10 || c === 13) {
          i += c === 13 && s.charCodeAt(i + 1) === 10 ? 2 : 1;
          break;
        }
        if (c === 34 && alanBasi) {
          // a quoted field, if its quote closes before a field edge
          let q = i + 1;
          for (;;) {
            q = s.indexOf('"', q);
            if (q < 0 || s.charCodeAt(q + 1) !== 34) break;
            q += 2;
          }
          if (q >= 0) {
            let m = q + 1;
            while (s.charCodeAt(m) === 32) m++;
            const e = s.charCodeAt(m);
            if (m >= n || e === 9 || e === 59 || e === 44 || e === 10 || e === 13) {
              dolu = true;
              alanBasi = false;
              i = m - 1;
              continue;
            }
          }
        }
        const a = c === 9 ? 0 : c === 59 ? 1 : c === 44 ? 2 : -1;
        if (a >= 0) {
          if (a < 2) say[a]++;
          else {
            virgulVar = true;
            if (!ondalikVirgulMu(s, i, kb)) say[2]++;
          }
          alanBasi = true;
        } else if (c !== 32) {
          dolu = true;
          alanBasi = false;
        }
      }
      if (!dolu) continue;
      r++;
      for (let a = 0; a < 3; a++) {
        if (say[a] === 0) continue;
        oylar[a] += say[a];
        sayimlar[a].set(say[a], (sayimlar[a].get(say[a]) || 0) + 1);
      }
    }
    let secilen = -1, enUyum = 0, enOy = 0;
    for (let a = 0; a < 3; a++) {
      let uyum = 0;
      for (const x of sayimlar[a].values()) if (x > uyum) uyum = x;
      if (uyum > enUyum || (uyum === enUyum && oylar[a] > enOy)) {
        secilen = a;
        enUyum = uyum;
        enOy = oylar[a];
      }
    }
    if (secilen >= 0) return AYRACLAR[secilen];
    return virgulVar ? 44 : 9;
  }

  // Reads the rows of a text a part at a time: `oku(butce, her)` reads whole records
  // until about `butce` more characters are behind it (a quoted field may run past that)
  // and hands each row to `her(alanlar)`; it answers true once the text is read. Rows
  // whose fields are all blank are dropped; fields are not trimmed. `rapor` counts the
  // rows, the line ends inside quoted fields (and the line of the first row holding
  // one), the line of the first quote that never closed, and the rows left out as too long.
  function csvOkuyucu(metin) {
    const s = yazi(metin);
    const n = s.length;
    const bas = s.charCodeAt(0) === 0xfeff ? 1 : 0;
    let i = bas;
    let satir = 1; // the line the next record starts on
    let d = -1;
    const k = {};
    const rapor = { kayit: 0, icSatir: 0, cokSatirli: 0, acikTirnak: 0, uzun: 0 };
    return {
      get ayrac() {
        if (d < 0) d = ayracSec(s, bas);
        return String.fromCharCode(d);
      },
      get oran() { return n > bas ? (i - bas) / (n - bas) : 1; },
      rapor,
      oku(butce, her) {
        if (d < 0) d = ayracSec(s, bas);
        const hedef = i + (typeof butce === 'number' && butce > 0 ? butce : Infinity);
        while (i < n && i < hedef) {
          const kb = i;
          const a = kayitOku(s, i, d, k);
          i = k.son;
          if (k.acik >= 0 && rapor.acikTirnak === 0) rapor.acikTirnak = satir + satirSonlari(s.slice(kb, k.acik));
          const ksatir = satir;
          satir += k.icSatir + (i > kb && (s.charCodeAt(i - 1) === 10 || s.charCodeAt(i - 1) === 13) ? 1 : 0);
          if (bosKayit(a)) continue;
          let uzunluk = i - kb;
          while (uzunluk > 0 && (s.charCodeAt(kb + uzunluk - 1) === 10 || s.charCodeAt(kb + uzunluk - 1) === 13)) uzunluk--;
          if (uzunluk > KAYIT_EN) {
            rapor.uzun++;
            continue;
          }
          rapor.kayit++;
          if (k.icSatir > 0) {
            if (rapor.icSatir === 0) rapor.cokSatirli = ksatir;
            rapor.icSatir += k.icSatir;
          }
          her(a);
        }
        return i >= n;
      },
    };
  }

  // Every row of a text at once.
  function csvSatirlari(metin) {
    const satirlar = [];
    csvOkuyucu(metin).oku(Infinity, (a) => { satirlar.push(a); });
    return satirlar;
  }

  // What the import previews say about the reading, before anything is imported: each a
  // sentence of its own.
  // A number whose dot is followed by exactly three digits, with no comma: the dot is
  // read as the decimal point ("1.250" is 1,25), as stored files and the kiosk read it,
  // though a person may have meant a thousands dot. The note that says how it reads, or ''.
  function okunusNotu(metin) {
    const t = yazi(metin).trim();
    if (t.indexOf('.') < 0 || !/^-?\d+\.\d{3}$/.test(t.replace(/[₺\s]+/g, '').replace(/tl$/i, ''))) return '';
    return t + ' → ' + para(t) + ' olarak okunur';
  }

  // What the reading noticed in the text (`r`, a reader's rapor) and in its values (`o`,
  // urunOkuyucu's okunus: barcodes in scientific notation, prices with a dot and three
  // digits), in words, before anything is stored.
  function okumaNotlari(r, o) {
    const notlar = [];
    if (o && o.bilimsel > 0) {
      notlar.push('Dikkat: ' + adet(o.bilimsel) + ' barkod bilimsel gösterimle yazılmış (' + o.bilimselOrnek + ' → ' +
        o.bilimselOkunan + ' olarak okunur); tablo programı son haneleri sıfırladıysa bu barkodlar yanlıştır.');
    }
    if (o && o.nokta > 0) {
      notlar.push('Dikkat: ' + adet(o.nokta) + ' fiyatta noktadan sonra üç rakam var: ' + okunusNotu(o.noktaOrnek) + '.');
    }
    if (!r) return notlar;
    if (r.icSatir > 0) {
      notlar.push('Dikkat: metindeki ' + adet(r.kayit + r.icSatir) + ' satır ' + adet(r.kayit) + ' kayıt olarak okundu; ' +
        'tırnak içindeki satır sonları alanın parçası sayıldı (ilki ' + adet(r.cokSatirli) + '. satırda).');
    }
    if (r.acikTirnak > 0) {
      notlar.push('Dikkat: ' + adet(r.acikTirnak) + '. satırda açılan tırnak (") kapanmıyor; tırnak, alanın bir karakteri olarak okundu.');
    }
    if (r.uzun > 0) {
      notlar.push(adet(r.uzun) + ' satır çok uzun olduğu için alınmadı (en çok ' + adet(KAYIT_EN) + ' karakter).');
    }
    return notlar;
  }

  const ALAN = {
    barkod: ['barkod', 'barcode', 'ean', 'barkodu', 'barkod no', 'gtin'],
    ad: ['ad', 'adı', 'urun', 'ürün', 'ürün adı', 'urun adi', 'stok adı', 'stok adi', 'malzeme', 'açıklama', 'name', 'ürünadı'],
    fiyat: ['fiyat', 'satış fiyatı', 'satis fiyati', 'satış', 'price', 'perakende', 'perakende fiyat', 'kdv dahil fiyat', 'yeni fiyat'],
    eski: ['eski fiyat', 'eski', 'liste fiyatı', 'liste fiyati', 'önceki fiyat', 'old price'],
    birim: ['birim', 'unit', 'ölçü', 'olcu'],
    miktar: ['miktar', 'net miktar', 'gramaj', 'hacim', 'içerik'],
    mensei: ['menşe', 'mensei', 'menşei', 'üretim yeri', 'origin'],
    raf: ['raf', 'raf kodu', 'reyon', 'konum'],
    kategori: ['kategori', 'grup', 'stok grubu', 'category'],
  };
  const ALAN_ADI = new Map();
  for (const alan of Object.keys(ALAN)) for (const t of ALAN[alan]) ALAN_ADI.set(t, alan);

  // Header row -> { field: column index }; the first matching column wins.
  function sutunlar(baslik) {
    const harita = {};
    const b = Array.isArray(baslik) ? baslik : [];
    for (let i = 0; i < b.length; i++) {
      const t = kucuk(b[i]).replace(/[_.]+/g, ' ').trim();
      const alan = ALAN_ADI.get(t);
      if (alan && !(alan in harita)) harita[alan] = i;
    }
    return harita;
  }

  function birimCoz(s) {
    const t = kucuk(s);
    if (t.startsWith('kg') || t.startsWith('kilo')) return 'kg';
    if (t === 'gr' || t === 'g' || t === 'gram') return 'g';
    if (t.startsWith('l')) return 'lt';
    if (t.startsWith('ml') || t.startsWith('mililitre')) return 'ml';
    if (t === 'm' || t === 'metre') return 'm';
    return 'adet';
  }

  const SIRASIZ = ['barkod', 'ad', 'fiyat', 'eski']; // a file without a header, by position

  // The products of a text, read a part at a time like `csvOkuyucu` (`ilerle(butce)`,
  // true once read; without a budget, all at once). `tasir(alan)` tells whether the file
  // carries a field at all: a column of its header or, without a header, a position some
  // row reaches. A field it does not carry reads as empty, and an import leaves it as
  // stored.
  function urunOkuyucu(metin) {
    const okuyucu = csvOkuyucu(metin);
    const sonuc = [];
    let harita = null;
    let basliksiz = false;
    let enGenis = 0; // the most cells a row of a file without a header had
    let sB, sA, sF, sE, sBi, sM, sMe, sR, sK;
    // Values read otherwise than a person may have meant, counted with the first of each.
    const okunus = { bilimsel: 0, bilimselOrnek: '', bilimselOkunan: '', nokta: 0, noktaOrnek: '' };
    const birimler = new Map(); // a file holds few distinct unit texts
    const birim = (t) => {
      let b = birimler.get(t);
      if (b === undefined) birimler.set(t, (b = birimCoz(t)));
      return b;
    };

    function satirAl(r) {
      if (basliksiz && r.length > enGenis) enGenis = r.length;
      const h = (j) => (j >= 0 && j < r.length ? csvMetinCoz(r[j].trim()) : '');
      let barkod = h(sB);
      if (/\s/.test(barkod)) barkod = barkod.replace(/\s+/g, '');
      if (/e\+/i.test(barkod)) {
        const yazilan = barkod;
        barkod = String(Math.round(sayi(barkod)));
        if (okunus.bilimsel++ === 0) {
          okunus.bilimselOrnek = yazilan;
          okunus.bilimselOkunan = barkod;
        }
      }
      const ad = h(sA);
      if (ad === '' && barkod === '') return;
      const fiyat = h(sF), eski = h(sE);
      for (const t of [fiyat, eski]) {
        if (t.indexOf('.') >= 0 && okunusNotu(t) !== '' && okunus.nokta++ === 0) okunus.noktaOrnek = t;
      }
      sonuc.push({
        barkod: barkod,
        ad: ad,
        fiyat: sayi(fiyat),
        eski: sayi(eski),
        birim: birim(h(sBi)),
        miktar: sayi(h(sM)),
        mensei: h(sMe),
        raf: h(sR),
        kategori: h(sK),
      });
    }

    function kayit(r) {
      if (harita) return satirAl(r);
      harita = sutunlar(r);
      basliksiz = !('ad' in harita) && !('fiyat' in harita);
      if (basliksiz) harita = { barkod: 0, ad: 1, fiyat: 2, eski: 3 };
      const sira = (alan) => (alan in harita ? harita[alan] : -1);
      sB = sira('barkod'); sA = sira('ad'); sF = sira('fiyat'); sE = sira('eski'); sBi = sira('birim');
      sM = sira('miktar'); sMe = sira('mensei'); sR = sira('raf'); sK = sira('kategori');
      if (basliksiz) satirAl(r); // no header: the first row is data
    }

    return {
      ilerle(butce) { return okuyucu.oku(butce, kayit); },
      get urunler() { return sonuc; },
      get oran() { return okuyucu.oran; },
      get rapor() { return okuyucu.rapor; },
      get okunus() { return okunus; },
      get basliksiz() { return basliksiz; },
      tasir(alan) {
        if (!harita || typeof alan !== 'string') return false;
        if (basliksiz) {
          const j = SIRASIZ.indexOf(alan);
          return j >= 0 && j < enGenis;
        }
        return Object.prototype.hasOwnProperty.call(harita, alan);
      },
    };
  }

  function urunleriCoz(metin) {
    const o = urunOkuyucu(metin);
    o.ilerle();
    return o.urunler;
  }

  // The old price a product takes from an import row with a price: the row's (0 for
  // none) when the file has an old-price column. Without one the stored old price stays,
  // unless the row changes the price to the old price or above it: that discount is
  // over, and kept, the old price would show again at the next lower price. undefined:
  // the stored old price stays as it is.
  function aktarEski(r, u, eskiVar) {
    if (eskiVar) return sayi(r && r.eski);
    const f = sayi(r && r.fiyat);
    const e = sayi(u && u.eski);
    return f !== sayi(u && u.fiyat) && e !== 0 && e <= f ? 0 : undefined;
  }

  // A text cell that a spreadsheet would take for a formula (=, +, -, @, a tab or a
  // carriage return first) gets a leading apostrophe, the usual safe form; reading
  // a file back drops it again.
  const FORMUL_BASI = /^[=+\-@\t\r]/;
  function csvMetin(v) {
    const t = yazi(v);
    return FORMUL_BASI.test(t) ? "'" + t : t;
  }
  function csvMetinCoz(t) {
    return t.length > 1 && t[0] === "'" && FORMUL_BASI.test(t.slice(1)) ? t.slice(1) : t;
  }

  function csvAlan(v) {
    const t = yazi(v);
    // a bare carriage return would also split the row when read back
    if (/[;"\n\r]/.test(t)) return '"' + t.replace(/"/g, '""') + '"';
    return t;
  }

  function csvYaz(urunler) {
    const satirlar = [['Barkod', 'Ürün adı', 'Fiyat', 'Eski fiyat', 'Birim', 'Miktar', 'Menşe', 'Raf', 'Kategori'].join(';')];
    const liste = Array.isArray(urunler) ? urunler : [];
    for (const u of liste) {
      if (u === null || typeof u !== 'object') continue;
      const eski = sayi(u.eski);
      const miktar = sayi(u.miktar);
      satirlar.push([
        csvMetin(u.barkod),
        csvMetin(u.ad),
        para(u.fiyat, true),
        eski !== 0 ? para(eski, true) : '',
        csvMetin(u.birim),
        miktar !== 0 ? String(miktar) : '',
        csvMetin(u.mensei),
        csvMetin(u.raf),
        csvMetin(u.kategori),
      ].map(csvAlan).join(';'));
    }
    return satirlar.join('\r\n');
  }

  function birimFiyat(u) {
    u = nesne(u);
    const m = sayi(u.miktar);
    const f = sayi(u.fiyat);
    if (m === 0 || f === 0) return '';
    switch (u.birim) {
      case 'g': return para(f / m * 1000) + ' / kg';
      case 'ml': return para(f / m * 1000) + ' / lt';
      case 'kg': return para(f / m) + ' / kg';
      case 'lt': return para(f / m) + ' / lt';
      case 'm': return para(f / m) + ' / m';
      default: return '';
    }
  }

  // ---- file text -----------------------------------------------------------------

  // The text of a chosen file's bytes (ArrayBuffer or typed array). UTF-8 with its
  // byte-order mark dropped; bytes that are not valid UTF-8 mean the Turkish code
  // page spreadsheets save CSV in. A UTF-16 byte-order mark (a spreadsheet's
  // "Unicode text") is honoured: read as either of the others it is only noise.
  function metinCoz(bayt) {
    let b;
    try {
      if (bayt instanceof ArrayBuffer) b = new Uint8Array(bayt);
      else if (ArrayBuffer.isView(bayt)) b = new Uint8Array(bayt.buffer, bayt.byteOffset, bayt.byteLength);
      else return '';
    } catch (e) {
      return '';
    }
    try {
      if (b.length >= 2 && b[0] === 0xff && b[1] === 0xfe) return new TextDecoder('utf-16le').decode(b);
      if (b.length >= 2 && b[0] === 0xfe && b[1] === 0xff) return new TextDecoder('utf-16be').decode(b);
      try {
        return new TextDecoder('utf-8', { fatal: true }).decode(b);
      } catch (e) {
        return new TextDecoder('windows-1254').decode(b);
      }
    } catch (e) {
      return '';
    }
  }

  // Text that is no text: NUL characters (UTF-16 without its byte-order mark, or a
  // binary file), or many other control characters. An import refuses it.
  function metinDegil(m) {
    m = yazi(m);
    const bas = m.length > 65536 ? m.slice(0, 65536) : m;
    if (bas.indexOf('\u0000') >= 0) return true;
    const kontrol = bas.match(/[\u0001-\u0008\u000b\u000e-\u001f\u007f\ufffd]/g);
    return !!kontrol && kontrol.length > Math.max(8, bas.length / 100);
  }

  // ---- product list predicates -------------------------------------------------

  function indirimli(u) {
    u = nesne(u);
    const e = sayi(u.eski), f = sayi(u.fiyat);
    return e > f && f > 0;
  }

  // From whole kuruş in integers, so that equal ratios round alike (433,76 → 271,10
  // and 20,00 → 12,50 are both 37.5 %, shown as %38); halves round up.
  function indirimYuzde(u) {
    if (!indirimli(u)) return 0;
    const e = Math.round(sayi(u.eski) * 100), f = Math.round(sayi(u.fiyat) * 100);
    if (!Number.isSafeInteger(e * 200)) return Math.round((1 - f / e) * 100);
    return Math.floor(((e - f) * 200 + e) / (2 * e));
  }

  function fiyatDegisti(u) {
    u = nesne(u);
    if (!sayi(u.basildi)) return true; // never printed: absent, or 0
    return sayi(u.fiyatTarih) > sayi(u.basildi);
  }

  function barkodHatali(u) {
    u = nesne(u);
    const k = yazi(u.barkod);
    return k === '' || barkodCoz(k) === null;
  }

  // ---- barcodes ------------------------------------------------------------------

  // EAN digit patterns: left odd parity (L), left even parity (G), right (R).
  const EAN_L = ['0001101', '0011001', '0010011', '0111101', '0100011', '0110001', '0101111', '0111011', '0110111', '0001011'];
  const EAN_G = ['0100111', '0110011', '0011011', '0100001', '0011101', '0111001', '0000101', '0010001', '0001001', '0010111'];
  const EAN_R = ['1110010', '1100110', '1101100', '1000010', '1011100', '1001110', '1010000', '1000100', '1001000', '1110100'];
  // Parity of digits 2 to 7 of an EAN-13 code, by its first digit.
  const EAN_ESLIK = ['LLLLLL', 'LLGLGG', 'LLGGLG', 'LLGGGL', 'LGLLGG', 'LGGLLG', 'LGGGLL', 'LGLGLG', 'LGLGGL', 'LGGLGL'];

  // Code 128 bar/space widths by symbol value; 106 is the stop with its final bar.
  const C128 = [
    '212222', '222122', '222221', '121223', '121322', '131222', '122213', '122312', '132212', '221213',
    '221312', '231212', '112232', '122132', '122231', '113222', '123122', '123221', '223211', '221132',
    '221231', '213212', '223112', '312131', '311222', '321122', '321221', '312212', '322112', '322211',
    '212123', '212321', '232121', '111323', '131123', '131321', '112313', '132113', '132311', '211313',
    '231113', '231311', '112133', '112331', '132131', '113123', '113321', '133121', '313121', '211331',
    '231131', '213113', '213311', '213131', '311123', '311321', '331121', '312113', '312311', '332111',
    '314111', '221411', '431111', '111224', '111422', '121124', '121421', '141122', '141221', '112214',
    '112412', '122114', '122411', '142112', '142211', '241211', '221114', '413111', '241112', '134111',
    '111242', '121142', '121241', '114212', '124112', '124211', '411212', '421112', '421211', '212141',
    '214121', '412121', '111143', '111341', '131141', '114113', '114311', '411113', '411311', '113141',
    '114131', '311141', '411131', '211412', '211214', '211232', '2331112',
  ];
  // The same widths as module strings, made once.
  const C128_BIT = C128.map((w) => {
    let b = '';
    for (let i = 0; i < w.length; i++) b += (i % 2 === 0 ? '1' : '0').repeat(w.charCodeAt(i) - 48);
    return b;
  });

  function eanKontrol(d) {
    const t = yazi(d);
    let top = 0;
    let agirlik = 3;
    for (let i = t.length - 1; i >= 0; i--) {
      const c = t.charCodeAt(i) - 48;
      if (c >= 0 && c <= 9) top += c * agirlik;
      agirlik = 4 - agirlik;
    }
    return (10 - (top % 10)) % 10;
  }

  const RAKAM = /^\d+$/;

  function ean13(s) {
    if (s.length === 12 && RAKAM.test(s)) s += eanKontrol(s);
    if (s.length !== 13 || !RAKAM.test(s)) return null;
    if (+s[12] !== eanKontrol(s.slice(0, 12))) return null;
    const eslik = EAN_ESLIK[+s[0]];
    let bit = '101';
    for (let i = 1; i <= 6; i++) bit += (eslik[i - 1] === 'L' ? EAN_L : EAN_G)[+s[i]];
    bit += '01010';
    for (let i = 7; i <= 12; i++) bit += EAN_R[+s[i]];
    bit += '101';
    return { bit: bit, yazi: s, tur: 'ean13' };
  }

  function ean8(s) {
    if (s.length === 7 && RAKAM.test(s)) s += eanKontrol(s);
    if (s.length !== 8 || !RAKAM.test(s)) return null;
    if (+s[7] !== eanKontrol(s.slice(0, 7))) return null;
    let bit = '101';
    for (let i = 0; i < 4; i++) bit += EAN_L[+s[i]];
    bit += '01010';
    for (let i = 4; i < 8; i++) bit += EAN_R[+s[i]];
    bit += '101';
    return { bit: bit, yazi: s, tur: 'ean8' };
  }

  function code128(s) {
    if (s === '' || /[^\x20-\x7e]/.test(s)) return null;
    const degerler = [];
    if (s.length >= 4 && s.length % 2 === 0 && RAKAM.test(s)) {
      degerler.push(105);
      for (let i = 0; i < s.length; i += 2) degerler.push((s.charCodeAt(i) - 48) * 10 + s.charCodeAt(i + 1) - 48);
    } else {
      degerler.push(104);
      for (let i = 0; i < s.length; i++) degerler.push(s.charCodeAt(i) - 32);
    }
    let kontrol = degerler[0];
    for (let i = 1; i < degerler.length; i++) kontrol += degerler[i] * i;
    degerler.push(kontrol % 103, 106);
    let bit = '';
    for (const d of degerler) bit += C128_BIT[d];
    return { bit: bit, yazi: s, tur: 'code128' };
  }

  function barkodCoz(k) {
    const s = yazi(k).trim();
    if (s.length === 13 || (s.length === 12 && RAKAM.test(s))) return ean13(s) || code128(s);
    if ((s.length === 8 || s.length === 7) && RAKAM.test(s)) return ean8(s) || code128(s);
    return code128(s);
  }

  function barkodSvg(k, metinli) {
    const b = barkodCoz(k);
    if (!b) return '';
    const bit = b.bit;
    const n = bit.length;
    const W = n + 18;
    const ean = b.tur !== 'code128';
    const orta = b.tur === 'ean13' ? 45 : 31;
    let yol = '';
    for (let i = 0; i < n;) {
      if (bit.charCodeAt(i) !== 49) { i++; continue; }
      let j = i + 1;
      while (j < n && bit.charCodeAt(j) === 49) j++;
      const w = j - i;
      const koruma = ean && (i <= 2 || (i >= orta && i <= orta + 4) || i >= n - 3);
      yol += 'M' + (9 + i) + ' 0h' + w + 'v' + (koruma ? 51 : 46) + 'h-' + w + 'z';
      i = j;
    }
    const metin = metinli !== false;
    let svg = '<svg class="bk" xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ' + W + ' ' + (metin ? 58 : 51) +
      '" preserveAspectRatio="none"><path d="' + yol + '" fill="#000"/>';
    if (metin) {
      const y = b.yazi;
      if (b.tur === 'ean13') {
        svg += '<text x="4" y="56" text-anchor="start" font-family="monospace" font-size="9.5">' + y[0] + '</text>' +
          '<text x="33" y="56" text-anchor="middle" font-family="monospace" font-size="9.5" letter-spacing="1.6">' + y.slice(1, 7) + '</text>' +
          '<text x="79" y="56" text-anchor="middle" font-family="monospace" font-size="9.5" letter-spacing="1.6">' + y.slice(7) + '</text>';
      } else {
        svg += '<text x="' + W / 2 + '" y="56" text-anchor="middle" font-family="monospace" font-size="9">' + esc(y) + '</text>';
      }
    }
    return svg + '</svg>';
  }

  // ---- barcodes on a printer's dots ------------------------------------------------

  // Quiet zones in modules, left and right, as the symbologies ask for them.
  const SESSIZ = Object.freeze({ ean13: Object.freeze([11, 7]), ean8: Object.freeze([7, 7]),
    code128: Object.freeze([10, 10]) });

  // What a code takes, without drawing it: its symbology and its width in modules with
  // both quiet zones (0: it can't be drawn). As barkodCoz decides, but without making the
  // bars, as a print screen asks it of every label of a long list.
  function barkodOlcusu(k) {
    const s = yazi(k).trim();
    const ean = (n) => s.length === n && RAKAM.test(s) && +s[n - 1] === eanKontrol(s.slice(0, n - 1));
    if (s.length === 13 || (s.length === 12 && RAKAM.test(s))) {
      if (s.length === 12 || ean(13)) return { tur: 'ean13', modul: 95 + 18 };
    } else if ((s.length === 8 || s.length === 7) && RAKAM.test(s)) {
      if (s.length === 7 || ean(8)) return { tur: 'ean8', modul: 67 + 14 };
    }
    if (s === '' || /[^\x20-\x7e]/.test(s)) return { tur: '', modul: 0 };
    const degerSayisi = s.length >= 4 && s.length % 2 === 0 && RAKAM.test(s) ? s.length / 2 : s.length;
    return { tur: 'code128', modul: 11 * (degerSayisi + 2) + 13 + 20 };
  }

  // A bar is drawn this much of a dot narrower at each edge: a rasterizer that paints
  // every dot the shape touches (as PostScript's rule has it, and poppler without
  // anti-aliasing) would burn an edge that lies exactly between two dots into both, and
  // one that paints by the dot's centre would not; drawn so, both burn the same dots.
  const KENAR_PAYI = 0.25;

  // The bars of a decoded code `b` (barkodCoz), each module `k` whole units wide, in an SVG
  // whose user unit is one dot of the printer: `en` × `boy` units, the left quiet zone
  // starting at unit `x`, so every bar burns whole dots. `metinli` as barkodSvg; `stil` is
  // the element's style. The digits are spread to their groups' width, whatever the
  // font's own advance.
  function barkodIzgaraSvg(b, k, x, en, boy, metinli, stil) {
    const bit = b.bit;
    const n = bit.length;
    const ean = b.tur !== 'code128';
    const orta = b.tur === 'ean13' ? 45 : 31;
    const bas = x + SESSIZ[b.tur][0] * k;
    const metin = metinli !== false;
    const cubuk = Math.round(boy * (metin ? 46 / 58 : 46 / 51));
    const koruma = Math.round(boy * (metin ? 51 / 58 : 1));
    let yol = '';
    for (let i = 0; i < n;) {
      if (bit.charCodeAt(i) !== 49) { i++; continue; }
      let j = i + 1;
      while (j < n && bit.charCodeAt(j) === 49) j++;
      const g = ean && (i <= 2 || (i >= orta && i <= orta + 4) || i >= n - 3) ? koruma : cubuk;
      const w = (j - i) * k - 2 * KENAR_PAYI;
      yol += 'M' + (bas + i * k + KENAR_PAYI) + ' 0h' + w + 'v' + g + 'h-' + w + 'z';
      i = j;
    }
    let svg = '<svg class="bk-cizim" xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ' + +en.toFixed(4) + ' ' +
      +boy.toFixed(4) + '" preserveAspectRatio="none" style="' + esc(stil) + '"><path d="' + yol + '" fill="#000"/>';
    if (metin) {
      const y = b.yazi;
      const taban = +(boy * 56 / 58).toFixed(2);
      // Between the bars' foot and the box's: a digit's height, and a digit's room across.
      const boyut = +Math.min(boy * 0.22, 10 * k).toFixed(2);
      const yazi = (xx, t, cap, uzunluk) => '<text x="' + xx + '" y="' + taban + '" text-anchor="' + cap +
        '" font-family="monospace" font-size="' + boyut + '"' +
        (uzunluk ? ' textLength="' + uzunluk + '" lengthAdjust="spacing"' : '') + '>' + esc(t) + '</text>';
      if (b.tur === 'ean13') {
        svg += yazi(x + 2 * k, y[0], 'start', 0) + yazi(bas + 24 * k, y.slice(1, 7), 'middle', 38 * k) +
          yazi(bas + 71 * k, y.slice(7), 'middle', 38 * k);
      } else {
        svg += yazi(bas + (n * k) / 2, y, 'middle', Math.min(n * k, y.length * boyut * 0.6));
      }
    }
    return svg + '</svg>';
  }

  // ---- notices and ids -----------------------------------------------------------

  // Both programs show notices alike; each one's own style sheet only sets its
  // place, colours and size over these. Put first in the head so those win.
  const BILDIRIM_STILI =
    '#bildirim{position:fixed;right:20px;bottom:20px;z-index:30;display:flex;flex-direction:column;' +
    'align-items:flex-end;gap:8px;pointer-events:none}' +
    '.bld{max-width:380px;padding:11px 16px;border-radius:12px;background:#0b1020;color:#fff;' +
    'font-size:13.5px;font-weight:500;box-shadow:0 14px 34px -12px rgba(10,16,32,.6);' +
    'animation:bldBelir .18s ease-out;transition:opacity .3s,transform .3s}' +
    '.bld.ok{background:#14532d}.bld.h{background:#991b1b}' +
    '.bld.git{opacity:0;transform:translateY(8px)}' +
    '@keyframes bldBelir{from{opacity:0;transform:translateY(8px)}to{opacity:1;transform:none}}';

  function bildirimStiliKoy() {
    try {
      if (document.getElementById('zn-bildirim-stili')) return;
      const st = document.createElement('style');
      st.id = 'zn-bildirim-stili';
      st.textContent = BILDIRIM_STILI;
      const bas = document.head || document.documentElement;
      bas.insertBefore(st, bas.firstChild);
    } catch (e) { /* no document to style */ }
  }
  bildirimStiliKoy();

  // A notice's block, added to the notices' box (made on first use).
  function bildirimBlogu(m, tur) {
    let kutu = document.getElementById('bildirim');
    if (!kutu) {
      kutu = document.createElement('div');
      kutu.id = 'bildirim';
      (document.body || document.documentElement).appendChild(kutu);
    }
    const blok = document.createElement('div');
    const t = yazi(tur).trim();
    blok.className = t ? 'bld ' + t : 'bld';
    blok.textContent = yazi(m);
    kutu.appendChild(blok);
    return blok;
  }

  function bildir(m, tur) {
    try {
      const blok = bildirimBlogu(m, tur);
      setTimeout(() => {
        blok.classList.add('git');
        setTimeout(() => blok.remove(), 400);
      }, 3200);
    } catch (e) { /* no document to show it in */ }
  }

  // A notice that stays until it is taken away: `kaldir()` fades it out.
  function kaliciBildir(m, tur) {
    let blok = null;
    try {
      blok = bildirimBlogu(m, tur);
      blok.setAttribute('role', 'status');
    } catch (e) { /* no document to show it in */ }
    return {
      kaldir() {
        if (!blok) return;
        const b = blok;
        blok = null;
        b.classList.add('git');
        setTimeout(() => b.remove(), 400);
      },
    };
  }

  function kimlik() {
    return Date.now().toString(36) + Math.random().toString(36).slice(2, 7);
  }

  const ZN = {
    yerelMi: yerelMi,
    oku: oku,
    bas: bas,
    yaz: yaz,
    CAKISMA: CAKISMA,
    DEGISMEDI: DEGISMEDI,
    jsonMetin: (t) => new JsonMetin(t),
    bekleyenleriYaz: bekleyenleriYaz,
    kaydedilmemisVar: kaydedilmemisVar,
    kapanis: kapanis,
    disaKaydet: disaKaydet,
    yazi: yazi,
    ikiHane: ikiHane,
    metinYaz: metinYaz,
    sayi: sayi,
    okunanSayi: okunanSayi,
    para: para,
    adet: adet,
    esc: esc,
    kucuk: kucuk,
    urunleriCoz: urunleriCoz,
    urunOkuyucu: urunOkuyucu,
    csvSatirlari: csvSatirlari,
    okumaNotlari: okumaNotlari,
    okunusNotu: okunusNotu,
    aktarEski: aktarEski,
    metinDegil: metinDegil,
    csvYaz: csvYaz,
    csvMetin: csvMetin,
    metinCoz: metinCoz,
    birimFiyat: birimFiyat,
    indirimli: indirimli,
    indirimYuzde: indirimYuzde,
    fiyatDegisti: fiyatDegisti,
    barkodHatali: barkodHatali,
    eanKontrol: eanKontrol,
    barkodCoz: barkodCoz,
    barkodSvg: barkodSvg,
    SESSIZ: SESSIZ,
    KENAR_PAYI: KENAR_PAYI,
    barkodOlcusu: barkodOlcusu,
    barkodIzgaraSvg: barkodIzgaraSvg,
    bildir: bildir,
    kimlik: kimlik,
  };

  // Best effort when the page goes away without the host asking first.
  window.addEventListener('pagehide', () => { bekleyenleriYaz(); });

  return ZN;
})();

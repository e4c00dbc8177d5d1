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
  function govdeIstek(yol, secenek) {
    return govdeAdresi.then((a) => fetch(a + yol, Object.assign({ cache: 'no-store' }, secenek)).then((r) => {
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

  function yaz(ad, veri, hemen) {
    ad = yazi(ad);
    const eski = bekleyen.get(ad);
    if (eski) {
      clearTimeout(eski.zaman);
      bekleyen.delete(ad);
    }
    if (hemen) return yazIs(ad, veri);
    const is = { veri: veri, zaman: 0 };
    is.zaman = setTimeout(() => {
      if (bekleyen.get(ad) === is) bekleyen.delete(ad);
      yazIs(ad, veri);
    }, 350);
    bekleyen.set(ad, is);
    return Promise.resolve(true);
  }

  // Runs every delayed write now and waits for the writes already under way; the
  // host calls this before it closes the window, so a change made just before
  // closing is not lost.
  function bekleyenleriYaz() {
    const isler = [];
    for (const [ad, is] of bekleyen) {
      clearTimeout(is.zaman);
      isler.push(yazIs(ad, is.veri));
    }
    bekleyen.clear();
    for (const p of suren.values()) isler.push(p);
    return Promise.all(isler).then((r) => r.every((x) => x === true), () => false);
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

  // Rows of the text; with `her` given, each row goes to it as it is read
  // instead of into a list, so a large file is not held twice.
  function csv(metin, her) {
    let s = yazi(metin);
    if (s.charCodeAt(0) === 0xfeff) s = s.slice(1);

    let ilk = s.indexOf('\n');
    if (ilk < 0) ilk = s.length;
    let sekme = 0, noktaliVirgul = 0, virgul = 0;
    for (let i = 0; i < ilk; i++) {
      const c = s.charCodeAt(i);
      if (c === 9) sekme++;
      else if (c === 59) noktaliVirgul++;
      else if (c === 44) virgul++;
    }
    let ayrac = 9;
    if (sekme >= noktaliVirgul && sekme >= virgul) ayrac = 9;
    else if (noktaliVirgul >= virgul) ayrac = 59;
    else ayrac = 44;

    const satirlar = [];
    let satir = [];
    let alan = '';
    let bas = 0;
    let tirnak = false;
    const n = s.length;

    function satirBitir() {
      for (let j = 0; j < satir.length; j++) {
        if (satir[j].trim() !== '') {
          if (her) her(satir);
          else satirlar.push(satir);
          break;
        }
      }
      satir = [];
    }

    for (let i = 0; i < n; i++) {
      const c = s.charCodeAt(i);
      if (tirnak) {
        if (c === 34) {
          if (s.charCodeAt(i + 1) === 34) {
            alan += s.slice(bas, i + 1); // keep one of the two
            i++;
          } else {
            alan += s.slice(bas, i);
            tirnak = false;
          }
          bas = i + 1;
        }
      } else if (c === 34) {
        alan += s.slice(bas, i);
        tirnak = true;
        bas = i + 1;
      } else if (c === ayrac) {
        satir.push(alan + s.slice(bas, i));
        alan = '';
        bas = i + 1;
      } else if (c === 10 || c === 13) {
        satir.push(alan + s.slice(bas, i));
        alan = '';
        if (c === 13 && s.charCodeAt(i + 1) === 10) i++;
        bas = i + 1;
        satirBitir();
      }
    }
    satir.push(alan + s.slice(bas, n));
    satirBitir();
    return satirlar;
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

  function urunleriCoz(metin) {
    const sonuc = [];
    let harita = null;
    let sB, sA, sF, sE, sBi, sM, sMe, sR, sK;
    const birimler = new Map(); // a file holds few distinct unit texts
    const birim = (t) => {
      let b = birimler.get(t);
      if (b === undefined) birimler.set(t, (b = birimCoz(t)));
      return b;
    };

    function satirAl(r) {
      const h = (j) => (j >= 0 && j < r.length ? csvMetinCoz(r[j].trim()) : '');
      let barkod = h(sB);
      if (/\s/.test(barkod)) barkod = barkod.replace(/\s+/g, '');
      if (/e\+/i.test(barkod)) barkod = String(Math.round(sayi(barkod)));
      const ad = h(sA);
      if (ad === '' && barkod === '') return;
      sonuc.push({
        barkod: barkod,
        ad: ad,
        fiyat: sayi(h(sF)),
        eski: sayi(h(sE)),
        birim: birim(h(sBi)),
        miktar: sayi(h(sM)),
        mensei: h(sMe),
        raf: h(sR),
        kategori: h(sK),
      });
    }

    csv(metin, (r) => {
      if (harita) return satirAl(r);
      harita = sutunlar(r);
      const basliksiz = !('ad' in harita) && !('fiyat' in harita);
      if (basliksiz) harita = { barkod: 0, ad: 1, fiyat: 2, eski: 3 };
      const sira = (alan) => (alan in harita ? harita[alan] : -1);
      sB = sira('barkod'); sA = sira('ad'); sF = sira('fiyat'); sE = sira('eski'); sBi = sira('birim');
      sM = sira('miktar'); sMe = sira('mensei'); sR = sira('raf'); sK = sira('kategori');
      if (basliksiz) satirAl(r); // no header: the first row is data
    });
    return sonuc;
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

  function bildir(m, tur) {
    try {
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
      setTimeout(() => {
        blok.classList.add('git');
        setTimeout(() => blok.remove(), 400);
      }, 3200);
    } catch (e) { /* no document to show it in */ }
  }

  function kimlik() {
    return Date.now().toString(36) + Math.random().toString(36).slice(2, 7);
  }

  const ZN = {
    yerelMi: yerelMi,
    oku: oku,
    yaz: yaz,
    CAKISMA: CAKISMA,
    DEGISMEDI: DEGISMEDI,
    jsonMetin: (t) => new JsonMetin(t),
    bekleyenleriYaz: bekleyenleriYaz,
    disaKaydet: disaKaydet,
    yazi: yazi,
    ikiHane: ikiHane,
    metinYaz: metinYaz,
    sayi: sayi,
    okunanSayi: okunanSayi,
    para: para,
    esc: esc,
    kucuk: kucuk,
    urunleriCoz: urunleriCoz,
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
    bildir: bildir,
    kimlik: kimlik,
  };

  // Best effort when the page goes away without the host asking first.
  window.addEventListener('pagehide', () => { bekleyenleriYaz(); });

  return ZN;
})();

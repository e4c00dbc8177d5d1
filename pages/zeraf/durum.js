// The label program's state and the only functions that change it: the product list
// (in stored order: new from the editor at the front, imported at the end; nothing
// sorts it), the selection (ids, in memory only) and the label settings over their
// defaults. Each change is announced once, to every part that listens (the save, the
// views); a run of changes made as one (an import, a bulk price change) is announced
// once at its end. Nothing else writes these: a record changed any other way would
// be neither saved nor shown.

const $ = (id) => document.getElementById(id);

const Durum = (function () {
  // Defaults of the settings document etiket-ayar.
  const VARS = Object.freeze({
    sablon: 'a4-3x8',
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
    // Printer profiles (resolution, printable width, correction) and each template's
    // profile where the user chose one; the others print by kind (pages/zeraf/yazici.js).
    profiller: null,
    sablonProfil: null,
  });

  let urunler = [];
  let dizin = null; // id -> product, made when first asked for after the list was replaced
  const secili = new Set();
  // The settings: VARS overlaid with the stored document. Frozen, and replaced whole by
  // each change, so no part can change them unannounced.
  let ayar = dondur(Object.assign({}, VARS));
  // Each record's JSON text, made once and kept until the record changes here: a save
  // joins these instead of turning every record of a long list into text again.
  const metinler = new WeakMap();

  function dondur(a) {
    for (const k of Object.keys(a)) {
      const v = a[k];
      if (v !== null && typeof v === 'object' && !Object.isFrozen(v)) {
        if (Array.isArray(v)) v.forEach((x) => x !== null && typeof x === 'object' && Object.freeze(x));
        Object.freeze(v);
      }
    }
    return Object.freeze(a);
  }

  // ---- announcing ----------------------------------------------------------------
  // A change: { urunler: records changed, uyelik: products came or went, alanlar: the
  // fields set, secim: the selection changed, ayar: the settings fields set, kaynak: what
  // made it ('baslangic', 'birlesme', 'duzen', 'aktar', 'toplu', 'adet', 'basildi', 'sil',
  // 'secim', 'ayar', or the caller's own name), kimlikler: ids a merge renamed }.

  const dinleyenler = [];
  const oncekiler = []; // run once before the list next changes
  let derinlik = 0;
  let birikmis = null;
  let islemKaynak = '';

  function dinle(fn) {
    dinleyenler.push(fn);
  }

  // `fn` runs once, just before the list or a record next changes: the save makes its
  // base of the list as read then, if it has not yet.
  function degismedenOnce(fn) {
    oncekiler.push(fn);
  }

  function degisecek() {
    while (oncekiler.length) oncekiler.shift()();
  }

  function yeniDegisiklik(kaynak) {
    return { urunler: false, uyelik: false, alanlar: new Set(), secim: false, ayar: new Set(), kaynak, kimlikler: null };
  }

  // The change being made: the run's, or one of its own announced when `bitir` runs.
  function degisiklik(kaynak) {
    if (derinlik > 0) {
      if (!birikmis) birikmis = yeniDegisiklik(islemKaynak || kaynak);
      return birikmis;
    }
    return yeniDegisiklik(kaynak);
  }

  function bitir(d) {
    if (derinlik > 0) return;
    duyur(d);
  }

  function duyur(d) {
    for (const fn of dinleyenler) {
      try {
        fn(d);
      } catch (e) {
        // One listener's fault must not keep the others (the save among them) from the change.
        setTimeout(() => { throw e; }, 0);
      }
    }
  }

  // Runs `is`; every change it makes is announced once, together, when it returns.
  function islem(kaynak, is) {
    if (derinlik === 0) islemKaynak = kaynak;
    derinlik++;
    try {
      return is();
    } finally {
      derinlik--;
      if (derinlik === 0) {
        const d = birikmis;
        birikmis = null;
        islemKaynak = '';
        if (d) duyur(d);
      }
    }
  }

  // ---- the product list ------------------------------------------------------------

  function dizinAl() {
    if (dizin === null) {
      dizin = new Map();
      for (const u of urunler) if (!dizin.has(u.id)) dizin.set(u.id, u);
    }
    return dizin;
  }

  // The product of the list with that id (or that record's id), or null.
  function urun(u) {
    const id = u !== null && typeof u === 'object' ? u.id : u;
    return dizinAl().get(id) || null;
  }

  // The stored list and settings as start-up read them; nothing is saved for this.
  function baslangic(liste, a) {
    urunler = liste;
    dizin = null;
    secili.clear();
    ayar = dondur(a);
    const d = yeniDegisiklik('baslangic');
    d.urunler = d.uyelik = d.secim = true;
    for (const k of Object.keys(a)) d.ayar.add(k);
    duyur(d);
  }

  // The save merged the list with the stored one: what it brought in shows. Selected
  // products it no longer holds leave the selection; a product it renamed (the same
  // barcode stored by another program under its id) keeps its tick.
  function birlesmisiKoy(liste, kimlikler) {
    degisecek();
    urunler = liste;
    dizin = null;
    const d = degisiklik('birlesme');
    if (kimlikler && kimlikler.size) {
      for (const [eski, yeni] of kimlikler) if (secili.delete(eski)) secili.add(yeni);
      d.kimlikler = kimlikler;
    }
    const kalan = dizinAl();
    for (const id of secili) {
      if (!kalan.has(id)) {
        secili.delete(id);
        d.secim = true;
      }
    }
    d.urunler = d.uyelik = true;
    bitir(d);
  }

  // A new product: from the editor at the front and selected for printing, from an
  // import at the end.
  function urunEkle(u, basa) {
    degisecek();
    if (basa) urunler.unshift(u);
    else urunler.push(u);
    if (dizin !== null && !dizin.has(u.id)) dizin.set(u.id, u);
    const d = degisiklik(basa ? 'duzen' : 'aktar');
    d.urunler = d.uyelik = true;
    for (const k of Object.keys(u)) d.alanlar.add(k);
    if (basa) {
      secili.add(u.id);
      d.secim = true;
    }
    bitir(d);
    return u;
  }

  // Fields of a product of the list (given by its record or its id) set anew; a record
  // left as it was keeps its text and announces nothing. Answers the product, or null.
  function urunDegistir(u, alanlar, kaynak) {
    const x = urun(u);
    if (!x) return null;
    let fark = null;
    for (const k in alanlar) {
      if (x[k] !== alanlar[k]) {
        if (fark === null) fark = [];
        fark.push(k);
      }
    }
    if (fark === null) return x;
    degisecek();
    Object.assign(x, alanlar);
    metinler.delete(x);
    const d = degisiklik(kaynak || 'duzen');
    d.urunler = true;
    for (const k of fark) d.alanlar.add(k);
    bitir(d);
    return x;
  }

  // Labels per product: a whole number from 1 to 99 (not a number: 1).
  function adetSayisi(v) {
    const n = Math.trunc(typeof v === 'number' ? v : parseInt(ZN.yazi(v), 10));
    return Number.isFinite(n) && n >= 1 ? Math.min(n, 99) : 1;
  }

  // The count of labels a product gets, as typed in its row.
  function adetYaz(u, v) {
    return urunDegistir(u, { adet: adetSayisi(v) }, 'adet');
  }

  // Products just printed, each with the price and old price its labels showed
  // (basilan: id -> { fiyat, eski }): marked printed at `zaman` where the product
  // still has those prices. A product whose price changed meanwhile keeps its changed
  // state: its new label is still due. Answers how many were not marked so.
  function basildiIsaretle(basilan, zaman) {
    let degisen = 0;
    islem('basildi', () => {
      for (const [id, b] of basilan) {
        const u = urun(id);
        if (!u) continue;
        if (ZN.sayi(u.fiyat) !== b.fiyat || ZN.sayi(u.eski) !== b.eski) {
          degisen++;
          continue;
        }
        urunDegistir(u, { basildi: zaman }, 'basildi');
      }
    });
    return degisen;
  }

  // A record's JSON text as a save writes it.
  function metin(u) {
    let t = metinler.get(u);
    if (t === undefined) {
      t = JSON.stringify(u);
      metinler.set(u, t);
    }
    return t;
  }

  function cikar(test, kaynak) {
    degisecek();
    const kalan = urunler.filter((u) => !test(u));
    if (kalan.length === urunler.length) return 0;
    const n = urunler.length - kalan.length;
    urunler = kalan;
    dizin = null;
    const d = degisiklik(kaynak);
    d.urunler = d.uyelik = true;
    const kalanlar = dizinAl();
    for (const id of secili) {
      if (!kalanlar.has(id)) {
        secili.delete(id);
        d.secim = true;
      }
    }
    bitir(d);
    return n;
  }

  function urunSil(u) {
    const x = urun(u);
    return x ? cikar((y) => y === x, 'sil') > 0 : false;
  }

  function hepsiniSil() {
    return cikar(() => true, 'sil');
  }

  // Also those hidden by the filters.
  function seciliSil() {
    return cikar((u) => secili.has(u.id), 'sil');
  }

  // A fresh id that no product of the list has, nor one of `ek` (ids given but not yet
  // in the list); ids made in the same millisecond differ only by five random characters.
  function yeniKimlik(ek) {
    const d = dizinAl();
    let id = ZN.kimlik();
    while (d.has(id) || (ek && ek.has(id))) id = ZN.kimlik();
    return id;
  }

  // ---- the selection ---------------------------------------------------------------

  function seciliMi(id) {
    return secili.has(id);
  }

  // Products (ids) ticked or unticked; announced only when it changes something.
  // `kaynak` lets a view tell its own ticking from others'.
  function sec(idler, acik, kaynak) {
    const l = Array.isArray(idler) ? idler : [idler];
    let fark = false;
    for (const id of l) {
      if (acik ? secili.has(id) : !secili.has(id)) continue;
      if (acik) secili.add(id);
      else secili.delete(id);
      fark = true;
    }
    if (!fark) return;
    const d = degisiklik(kaynak || 'secim');
    d.secim = true;
    bitir(d);
  }

  function secimiTemizle() {
    if (secili.size === 0) return;
    secili.clear();
    const d = degisiklik('secim');
    d.secim = true;
    bitir(d);
  }

  // ---- the settings ----------------------------------------------------------------

  // Fields of the settings set anew. `kaynak` lets a view tell its own typing from others'.
  function ayarYaz(alanlar, kaynak) {
    const fark = Object.keys(alanlar).filter((k) => ayar[k] !== alanlar[k]);
    if (!fark.length) return;
    ayar = dondur(Object.assign({}, ayar, alanlar));
    const d = degisiklik(kaynak || 'ayar');
    for (const k of fark) d.ayar.add(k);
    bitir(d);
  }

  // Printer profiles: each change makes a new list, so no view holds a record that
  // changes under it.
  function profilDegistir(id, alanlar, kaynak) {
    ayarYaz({ profiller: ayar.profiller.map((p) => (p.id === id ? Object.assign({}, p, alanlar) : p)) }, kaynak);
  }

  function profilEkle(p) {
    ayarYaz({ profiller: ayar.profiller.concat([p]) });
  }

  // The last profile stays: every template needs one. Templates that printed with it go
  // back to their kind's default.
  function profilSil(id) {
    if (ayar.profiller.length <= 1) return false;
    const sablonProfil = {};
    for (const k of Object.keys(ayar.sablonProfil || {})) if (ayar.sablonProfil[k] !== id) sablonProfil[k] = ayar.sablonProfil[k];
    ayarYaz({ profiller: ayar.profiller.filter((p) => p.id !== id), sablonProfil });
    return true;
  }

  function sablonProfiliYaz(sablon, id, kaynak) {
    ayarYaz({ sablonProfil: Object.assign({}, ayar.sablonProfil, { [sablon]: id }) }, kaynak);
  }

  // `is` run with the cut lines off (they are for the screen only), unannounced: the
  // settings are as they were when it returns.
  function kesimsiz(is) {
    const onceki = ayar;
    ayar = Object.freeze(Object.assign({}, onceki, { gCer: false }));
    try {
      return is();
    } finally {
      ayar = onceki;
    }
  }

  return {
    VARS,
    get urunler() { return urunler; },
    get ayar() { return ayar; },
    get seciliSayisi() { return secili.size; },
    secililer() { return Array.from(secili); },
    urun, metin, seciliMi, adetSayisi, yeniKimlik,
    dinle, degismedenOnce, islem,
    baslangic, birlesmisiKoy, urunEkle, urunDegistir, adetYaz, basildiIsaretle, urunSil, hepsiniSil, seciliSil,
    sec, secimiTemizle,
    ayarYaz, kesimsiz, profilDegistir, profilEkle, profilSil, sablonProfiliYaz,
  };
})();

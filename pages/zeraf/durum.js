// The label program's shared state and the only functions that change it: the
// product list (in stored order: new from the editor at the front, imported at the
// end; nothing sorts it), the base the save merges against, the selection (ids, in
// memory only), the label settings over their defaults, and whether the stored list
// was read. The other parts read it here and change it only by calling these functions
// (a record changed any other way would be saved as it was before).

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
  const secili = new Set();
  let yuklendi = false; // no save may replace the stored list before it was read
  let taban = new Map(); // id -> the record's JSON text as the store last held it, as far as we know
  // Makes the base of the list as read: run after the table is first drawn, or at once
  // when a change or a save needs the base before that.
  let tabanYapici = null;
  // Each record's JSON text, made once and kept until the record changes here: a save
  // joins these instead of turning every record of a long list into text again.
  const metinler = new WeakMap();
  // The settings in memory: VARS overlaid with the stored document (start-up).
  let ayar = Object.assign({}, VARS);

  // ---- the product list ------------------------------------------------------------

  function urunleriKoy(liste) {
    tabanHazirla();
    urunler = liste;
  }

  // A list merged with the stored one: selected products it no longer holds leave the selection.
  function birlesmisiKoy(liste) {
    tabanHazirla();
    urunler = liste;
    const kalan = new Set(liste.map((u) => u.id));
    for (const id of secili) if (!kalan.has(id)) secili.delete(id);
  }

  // New from the editor: at the front, and selected for printing.
  function basaEkle(u) {
    tabanHazirla();
    urunler.unshift(u);
    secili.add(u.id);
  }

  // New from an import: at the end.
  function sonaEkle(u) {
    tabanHazirla();
    urunler.push(u);
  }

  // Fields of a product of the list set anew; a record left as it was keeps its text.
  function urunDegistir(u, alanlar) {
    for (const k in alanlar) {
      if (u[k] !== alanlar[k]) {
        tabanHazirla();
        Object.assign(u, alanlar);
        metinler.delete(u);
        return;
      }
    }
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

  function urunSil(u) {
    tabanHazirla();
    urunler = urunler.filter((x) => x !== u);
    secili.delete(u.id);
  }

  function hepsiniSil() {
    tabanHazirla();
    urunler = [];
    secili.clear();
  }

  // Also those hidden by the filters.
  function seciliSil() {
    tabanHazirla();
    urunler = urunler.filter((u) => !secili.has(u.id));
    secili.clear();
  }

  // The base made now if it is still to be made: before the list or a record changes.
  function tabanHazirla() {
    if (tabanYapici === null) return;
    const yap = tabanYapici;
    tabanYapici = null;
    taban = yap();
  }

  // ---- the selection ---------------------------------------------------------------

  function seciliMi(id) {
    return secili.has(id);
  }

  function sec(id, acik) {
    if (acik) secili.add(id);
    else secili.delete(id);
  }

  // ---- the settings ----------------------------------------------------------------

  function ayarKoy(a) {
    ayar = a;
  }

  // Fields of the settings set anew, and the document written (delayed).
  function ayarYaz(alanlar) {
    Object.assign(ayar, alanlar);
    ZN.yaz('etiket-ayar', ayar);
  }

  // Printer profiles: each change makes a new list, so no view holds a record that
  // changes under it.
  function profilDegistir(id, alanlar) {
    ayarYaz({ profiller: ayar.profiller.map((p) => (p.id === id ? Object.assign({}, p, alanlar) : p)) });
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

  function sablonProfiliYaz(sablon, id) {
    ayarYaz({ sablonProfil: Object.assign({}, ayar.sablonProfil, { [sablon]: id }) });
  }

  // `is` run with the cut lines off: they are for the screen only.
  function kesimsiz(is) {
    const cer = ayar.gCer;
    ayar.gCer = false;
    try {
      return is();
    } finally {
      ayar.gCer = cer;
    }
  }

  return {
    VARS,
    get urunler() { return urunler; },
    get secili() { return secili; },
    get ayar() { return ayar; },
    get taban() { tabanHazirla(); return taban; },
    get yuklendi() { return yuklendi; },
    urunleriKoy, birlesmisiKoy, basaEkle, sonaEkle, urunDegistir, metin, urunSil, hepsiniSil, seciliSil,
    seciliMi, sec,
    ayarKoy, ayarYaz, kesimsiz, profilDegistir, profilEkle, profilSil, sablonProfiliYaz,
    tabanKoy(t) { tabanYapici = null; taban = t; },
    tabanErtele(yap) { tabanYapici = yap; },
    tabanHazirla,
    yuklendiKoy() { yuklendi = true; },
  };
})();

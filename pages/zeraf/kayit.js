// Saving: the product list and the settings, written when the state announces a change.
// The kiosk stores the same list while this page is open (a quick price fix, an import),
// so a save that finds the list stored elsewhere since this page last loaded or saved it
// reads it again and merges it with this page's list against the base: the list as
// this page last loaded or saved it. A price the kiosk fixed is not written over by a
// save here, and no change made here is lost either.

const Kayit = (function () {
  // Ids given to stored records that had none (or a taken one), by the record's content:
  // the stored copy of such a record stays the same product until the ids are stored.
  const verilenKimlik = new Map();

  let yuklendi = false; // no save may replace the stored list before it was read
  let taban = new Map(); // id -> the record's JSON text as the store last held it, as far as we know
  // Makes the base of the list as read: run after the table is first drawn, or at once
  // when a change or a save needs the base before that.
  let tabanYapici = null;
  let kaydedilemedi = false; // the last save did not store the list: it is tried again

  // Records as they are stored: anything that is not an object cannot be a product.
  // Every product gets an id, unique in the list.
  function urunleriHazirla(v) {
    const liste = Array.isArray(v) ? v.filter((u) => u !== null && typeof u === 'object' && !Array.isArray(u)) : [];
    const goruldu = new Set();
    const eksik = [];
    for (const u of liste) {
      const id = ZN.yazi(u.id);
      if (id === '' || goruldu.has(id)) {
        eksik.push(u);
        continue;
      }
      if (u.id !== id) u.id = id;
      goruldu.add(id);
    }
    for (const u of eksik) {
      const anahtar = icerikAnahtari(u);
      const verilen = verilenKimlik.get(anahtar) || [];
      let id = verilen.find((k) => !goruldu.has(k));
      if (id === undefined) {
        id = ZN.kimlik();
        while (goruldu.has(id)) id = ZN.kimlik();
        verilen.push(id);
        verilenKimlik.set(anahtar, verilen);
      }
      u.id = id;
      goruldu.add(id);
    }
    return liste;
  }

  function icerikAnahtari(u) {
    const geri = Object.assign({}, u);
    delete geri.id;
    return JSON.stringify(geri);
  }

  // The same value of a field: nested values compare by their JSON.
  function ayniDeger(x, y) {
    return x === y || (typeof x === 'object' && typeof y === 'object' && x !== null && y !== null &&
      JSON.stringify(x) === JSON.stringify(y));
  }

  // The same record: the same fields with the same values; an undefined field counts as
  // absent (JSON leaves it out).
  function ayniKayit(a, b) {
    if (a === b) return true;
    let n = 0;
    for (const k in a) {
      const x = a[k];
      if (x === undefined) continue;
      n++;
      if (!ayniDeger(x, b[k])) return false;
    }
    for (const k in b) if (b[k] !== undefined) n--;
    return n === 0;
  }

  const FIYAT_ALANLARI = ['fiyat', 'eski', 'fiyatTarih'];

  // A price set here and another set elsewhere on the same product: the merge keeps this
  // page's, and the page says so.
  function cakisma(cakisanlar, r, burada, orada) {
    cakisanlar.push({ id: r.id, ad: ZN.yazi(r.ad), burada: ZN.sayi(burada), orada: ZN.sayi(orada) });
  }

  // A record changed here and elsewhere since the base: each field as the side that
  // changed it has it, this page's where both did. A label printed here of a price that
  // was then changed elsewhere is not a label of the new price: the product keeps the
  // stored print time, so it still shows as changed.
  function alanlariBirlestir(b, u, s, cakisanlar) {
    const r = {};
    const burada = (k) => !ayniDeger(u[k], b[k]);
    for (const k of new Set([...Object.keys(u), ...Object.keys(s), ...Object.keys(b)])) {
      const v = burada(k) ? u[k] : s[k];
      if (v !== undefined) r[k] = v;
    }
    if (burada('basildi') && FIYAT_ALANLARI.some((k) => !burada(k) && !ayniDeger(s[k], b[k]))) {
      if (s.basildi === undefined) delete r.basildi;
      else r.basildi = s.basildi;
    }
    if (burada('fiyat') && !ayniDeger(s.fiyat, b.fiyat) && !ayniDeger(s.fiyat, u.fiyat)) cakisma(cakisanlar, r, u.fiyat, s.fiyat);
    return r;
  }

  // A record changed here since the base `t` (or new here), with the stored record `s`:
  // as it is here, or, where it was changed elsewhere too, merged field by field.
  function buradaDegisen(t, u, s, cakisanlar) {
    if (t === undefined || s === undefined || ayniKayit(s, u)) return u;
    const b = typeof t === 'string' ? JSON.parse(t) : t;
    if (ayniKayit(s, b)) return u; // changed here only
    const r = alanlariBirlestir(b, u, s, cakisanlar);
    return ayniKayit(r, u) ? u : r;
  }

  // A record the same as its base entry (its JSON text; a record object where a caller
  // gives one): the same text, or the same fields in another order.
  function tabandaki(u, t) {
    if (typeof t !== 'string') return ayniKayit(u, t);
    return Durum.metin(u) === t || ayniKayit(u, JSON.parse(t));
  }

  const bosMu = (k, v) => v === undefined || v === null || v === '' || (k === 'miktar' && ZN.sayi(v) === 0) ||
    (k === 'birim' && v === 'adet');
  // Kept from the stored record whatever the new one holds: when and how often it was
  // made and printed are the stored product's.
  const KAYITLININ = new Set(['id', 'eklendi', 'adet', 'basildi']);

  // A product added here whose barcode another program stored meanwhile as a product of
  // its own (`s`): one barcode is one product. It keeps the stored id; what was given
  // here wins, a field left empty here keeps the stored value; the price is this page's
  // unless it is the stored one.
  function katla(n, s, cakisanlar) {
    const r = Object.assign({}, s);
    for (const k of Object.keys(n)) {
      if (KAYITLININ.has(k) || FIYAT_ALANLARI.includes(k) || bosMu(k, n[k])) continue;
      r[k] = n[k];
    }
    if (ZN.sayi(n.fiyat) > 0 && (ZN.sayi(n.fiyat) !== ZN.sayi(s.fiyat) || ZN.sayi(n.eski) !== ZN.sayi(s.eski))) {
      for (const k of FIYAT_ALANLARI) {
        if (n[k] === undefined) delete r[k];
        else r[k] = n[k];
      }
      if (ZN.sayi(n.fiyat) !== ZN.sayi(s.fiyat) && ZN.sayi(s.fiyat) > 0) cakisma(cakisanlar, r, n.fiyat, s.fiyat);
    }
    return r;
  }

  // The merged list, from the base `taban` (id -> the record's JSON text, or a record),
  // the stored list `kayitli` (null when there is none to merge with) and this page's
  // list `benim`. Records changed here only stay as they are here; records changed on
  // both sides take each field from the side that changed it (this page's where both
  // did); records unchanged here take the stored version; records deleted here stay
  // deleted; records deleted elsewhere go if unchanged here and stay if changed; records
  // added elsewhere are kept, after this page's records, in their stored order; a record
  // added here under a barcode that a stored record has becomes that record. Answers
  // the list; `getirdi`: the merge brought something in; `alinan`: the records it took
  // in (stored, or merged); `cakisanlar`: products whose price was set on both sides,
  // with both prices (this page's kept); `kimlikler`: ids of products added here that
  // now go by the stored product's id.
  function birlestir({ taban, kayitli, benim }) {
    const cakisanlar = [];
    if (!Array.isArray(kayitli)) return { liste: benim.slice(), getirdi: false, alinan: [], cakisanlar, kimlikler: new Map() };
    const kayit = new Map();
    for (const s of kayitli) kayit.set(s.id, s);
    const bende = new Set();
    const liste = [];
    const alinan = [];
    const yeniler = []; // places in `liste` of records added here (in neither the base nor the store)
    let getirdi = false;
    for (const u of benim) {
      bende.add(u.id);
      const t = taban.get(u.id);
      const s = kayit.get(u.id);
      if (t === undefined || !tabandaki(u, t)) {
        const r = buradaDegisen(t, u, s, cakisanlar);
        if (t === undefined && s === undefined && ZN.yazi(u.barkod) !== '') yeniler.push(liste.length);
        liste.push(r);
        if (r !== u) {
          alinan.push(r);
          getirdi = true;
        }
        continue;
      }
      if (s === undefined) getirdi = true; // deleted elsewhere
      else if (ayniKayit(s, u) || tabandaki(s, t)) liste.push(u); // u is as the base: comparing fields makes no text
      else {
        liste.push(s); // changed elsewhere only
        alinan.push(s);
        getirdi = true;
      }
    }
    for (const s of kayitli) {
      if (bende.has(s.id) || taban.has(s.id)) continue; // ours, or deleted here
      liste.push(s);
      alinan.push(s);
      getirdi = true;
    }
    const kimlikler = new Map();
    if (yeniler.length) {
      const burada = new Set(yeniler);
      const barkodda = new Map();
      for (let i = 0; i < liste.length; i++) {
        const k = ZN.yazi(liste[i].barkod);
        if (!burada.has(i) && k !== '' && !barkodda.has(k)) barkodda.set(k, i);
      }
      let katlanan = false;
      for (const i of yeniler) {
        const j = barkodda.get(ZN.yazi(liste[i].barkod));
        if (j === undefined || liste[j] === null) continue;
        const r = katla(liste[i], liste[j], cakisanlar);
        kimlikler.set(liste[i].id, r.id);
        liste[i] = r;
        liste[j] = null;
        alinan.push(r);
        katlanan = getirdi = true;
      }
      if (katlanan) {
        const kalan = liste.filter((u) => u !== null);
        liste.length = 0;
        for (const u of kalan) liste.push(u);
      }
    }
    return { liste, getirdi, alinan, cakisanlar, kimlikler };
  }

  // A base of the list: each record's JSON text, as the store keeps it (a value JSON
  // cannot keep, NaN or an undefined field, is as it is stored, so it never counts later
  // as a change made elsewhere). `metinler`: the texts already made, in list order, or a
  // map of some records to theirs.
  function tabanYap(liste, metinler) {
    const t = new Map();
    const hazir = Array.isArray(metinler);
    for (let i = 0; i < liste.length; i++) {
      const u = liste[i];
      t.set(u.id, hazir ? metinler[i] : metinler && metinler.has(u) ? metinler.get(u) : Durum.metin(u));
    }
    return t;
  }

  // The base made now if it is still to be made: before the list or a record changes.
  function tabanHazirla() {
    if (tabanYapici === null) return;
    const yap = tabanYapici;
    tabanYapici = null;
    taban = yap();
  }

  // Start-up: the list as read is the base, made once the table is on screen (or when a
  // change comes first); from now on changes are saved.
  function baslangic(liste) {
    tabanYapici = () => tabanYap(liste);
    Durum.degismedenOnce(tabanHazirla);
    yuklendi = true;
  }

  // The state changed: the list and the settings are written, delayed and coalesced
  // (ZN.yaz). An import is one change with nothing to coalesce: its save starts once the
  // table is drawn, not after the delayed write's wait (a hidden window keeps the wait).
  function degisti(d) {
    if (!yuklendi || d.kaynak === 'baslangic') return;
    if (d.urunler && d.kaynak !== 'birlesme') {
      ZN.yaz('urunler', listeyiYaz);
      if (d.kaynak === 'aktar') requestAnimationFrame(() => setTimeout(ZN.bekleyenleriYaz, 0));
    }
    if (d.ayar.size) ZN.yaz('etiket-ayar', Durum.ayar);
  }

  // The write itself, a read-merge-write run by ZN when its turn comes. While the store
  // still holds what this page last read or stored, ZN answers the read with DEGISMEDI
  // and the list is written as it is, conditionally on that version: no read, no parse,
  // no merge. Otherwise it reads the stored list and merges; the host stores the result
  // only if no other program stored the list since that read, else ZN runs this again on
  // a fresh read. Each record is turned into its JSON text once, and again only after
  // it changed: the texts make the written list and the new base. The merge, the texts
  // and the new base are made before the writer takes the text, so an edit made while
  // the host writes belongs to the next save. A save that did not store the list is
  // tried again by ZN (a delayed write that failed stays pending).
  function listeyiYaz(yaz, oku, son) {
    return oku(true).then((v) => {
      const degismedi = v === ZN.DEGISMEDI;
      const kayitli = !degismedi && Array.isArray(v) ? urunleriHazirla(v) : null;
      tabanHazirla();
      const onceki = taban;
      const { liste, getirdi, alinan, cakisanlar, kimlikler } = birlestir({ taban: onceki, kayitli, benim: Durum.urunler });
      if (getirdi) Durum.birlesmisiKoy(liste, kimlikler);
      const metinler = liste.map(Durum.metin);
      const yazildiysa = tabanYap(liste, metinler);
      // Not written (failed, or another program came first): the store holds what was
      // read. Made only then; the stored records the merge took in may be edited by then,
      // so their texts are taken now.
      const simdiki = new Map(alinan.map((s) => [s, Durum.metin(s)]));
      const yazilmadiysa = () => (kayitli ? tabanYap(kayitli, simdiki) : onceki);
      return yaz(ZN.jsonMetin('[' + metinler.join(',') + ']')).then((sonuc) => {
        taban = sonuc === true ? yazildiysa : yazilmadiysa();
        if (sonuc === true) {
          verilenKimlik.clear();
          if (kaydedilemedi) ZN.bildir('Ürün listesi kaydedildi.', 'ok');
          kaydedilemedi = false;
          if (cakisanlar.length) ZN.bildir(cakismaMetni(cakisanlar), 'h');
        } else if (sonuc === false || son) {
          if (!kaydedilemedi) ZN.bildir(sonuc === ZN.CAKISMA ? KAYIT_CAKISTI : KAYIT_OLMADI, 'h');
          kaydedilemedi = true;
        }
        return sonuc;
      });
    });
  }

  // The list stayed busy through every try, or the write failed: the changes stay on the
  // page and the save is tried again.
  const KAYIT_CAKISTI = 'Ürün listesi başka bir programca değiştirildi; kaydedilemedi, yeniden deneniyor.';
  const KAYIT_OLMADI = 'Ürün listesi kaydedilemedi; yeniden deneniyor.';

  // Prices set on both sides: each product with both prices, the one kept first.
  const CAKISMA_GOSTER = 3;
  function cakismaMetni(l) {
    const parca = l.slice(0, CAKISMA_GOSTER).map((c) => '«' + c.ad + '» ' + ZN.para(c.burada) + ' (başka programda ' +
      ZN.para(c.orada) + ')');
    const fazla = l.length > CAKISMA_GOSTER ? ' ve ' + ZN.adet(l.length - CAKISMA_GOSTER) + ' ürün daha' : '';
    return 'Fiyat başka bir programda da değiştirilmişti; bu sayfadaki kaydedildi: ' + parca.join(', ') + fazla + '.';
  }

  return {
    urunleriHazirla, birlestir, tabanYap, tabanHazirla, baslangic, degisti,
    get taban() { tabanHazirla(); return taban; },
  };
})();

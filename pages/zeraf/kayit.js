// Saving the product list. The kiosk stores the same list while this page is open (a
// quick price fix, an import), so a save that finds the list stored elsewhere since
// this page last loaded or saved it reads it again and merges it by id with this
// page's list against the base: the list as this page last loaded or saved it. A price
// the kiosk fixed is not written over by a save here, and no change made here is lost
// either.

const Kayit = (function () {
  // Ids given to stored records that had none (or a taken one), by the record's content:
  // the stored copy of such a record stays the same product until the ids are stored.
  const verilenKimlik = new Map();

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
        id = yeniKimlik(goruldu);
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

  // A fresh id that no product in `kullanilan` has (ids made in the same millisecond
  // differ only by five random characters).
  function yeniKimlik(kullanilan) {
    let id = ZN.kimlik();
    while (kullanilan.has(id)) id = ZN.kimlik();
    return id;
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

  // A record changed here and elsewhere since the base: each field as the side that
  // changed it has it, this page's where both did. A label printed here of a price that
  // was then changed elsewhere is not a label of the new price: the product keeps the
  // stored print time, so it still shows as changed.
  function alanlariBirlestir(b, u, s) {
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
    return r;
  }

  // A record changed here since the base `t` (or new here), with the stored record `s`:
  // as it is here, or, where it was changed elsewhere too, merged field by field.
  function buradaDegisen(t, u, s) {
    if (t === undefined || s === undefined || ayniKayit(s, u)) return u;
    const b = typeof t === 'string' ? JSON.parse(t) : t;
    if (ayniKayit(s, b)) return u; // changed here only
    const r = alanlariBirlestir(b, u, s);
    return ayniKayit(r, u) ? u : r;
  }

  // A record the same as its base entry (its JSON text; a record object where a caller
  // gives one): the same text, or the same fields in another order.
  function tabandaki(u, t) {
    if (typeof t !== 'string') return ayniKayit(u, t);
    return Durum.metin(u) === t || ayniKayit(u, JSON.parse(t));
  }

  // The merged list, from the base (id -> record), this page's list and the stored list
  // (null when there is none to merge with). Records changed here only stay as they are
  // here; records changed on both sides take each field from the side that changed it
  // (this page's where both did); records unchanged here take the stored version; records
  // deleted here stay deleted; records deleted elsewhere go if unchanged here and stay
  // if changed; records added elsewhere are kept, after this page's records, in their
  // stored order. `getirdi`: the merge brought something in; `alinan`: the records it
  // took in (stored, or merged field by field).
  function birlestir(taban, benim, kayitli) {
    if (!Array.isArray(kayitli)) return { liste: benim.slice(), getirdi: false, alinan: [] };
    const kayit = new Map();
    for (const s of kayitli) kayit.set(s.id, s);
    const bende = new Set();
    const liste = [];
    const alinan = [];
    let getirdi = false;
    for (const u of benim) {
      bende.add(u.id);
      const t = taban.get(u.id);
      const s = kayit.get(u.id);
      if (t === undefined || !tabandaki(u, t)) {
        const r = buradaDegisen(t, u, s);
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
    return { liste: liste, getirdi: getirdi, alinan: alinan };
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

  // The whole list; new ids and every change reach the store with it, delayed and
  // coalesced (ZN.yaz), merged with the stored list when the write runs.
  function kaydet() {
    if (Durum.yuklendi) ZN.yaz('urunler', listeyiYaz);
    Liste.sayac();
  }

  // The write itself, a read-merge-write run by ZN when its turn comes. While the store
  // still holds what this page last read or stored, ZN answers the read with DEGISMEDI
  // and the list is written as it is, conditionally on that version: no read, no parse,
  // no merge. Otherwise it reads the stored list and merges; the host stores the result
  // only if no other program stored the list since that read, else ZN runs this again on
  // a fresh read. Each record is turned into its JSON text once, and again only after
  // it changed: the texts make the written list and the new base. The merge, the texts
  // and the new base are made before the writer takes the text, so an edit made while
  // the host writes belongs to the next save.
  function listeyiYaz(yaz, oku, son) {
    return oku(true).then((v) => {
      const degismedi = v === ZN.DEGISMEDI;
      const kayitli = !degismedi && Array.isArray(v) ? urunleriHazirla(v) : null;
      const taban = Durum.taban;
      const { liste, getirdi, alinan } = birlestir(taban, Durum.urunler, kayitli);
      if (getirdi) listeyiAl(liste);
      const metinler = liste.map(Durum.metin);
      const yazildiysa = tabanYap(liste, metinler);
      // Not written (failed, or another program came first): the store holds what was
      // read. Made only then; the stored records the merge took in may be edited by then,
      // so their texts are taken now.
      const simdiki = new Map(alinan.map((s) => [s, Durum.metin(s)]));
      const yazilmadiysa = () => (kayitli ? tabanYap(kayitli, simdiki) : taban);
      return yaz(ZN.jsonMetin('[' + metinler.join(',') + ']')).then((sonuc) => {
        Durum.tabanKoy(sonuc === true ? yazildiysa : yazilmadiysa());
        if (sonuc === true) verilenKimlik.clear();
        if (sonuc === ZN.CAKISMA && son) ZN.bildir(KAYIT_CAKISTI, 'h');
        return sonuc;
      });
    });
  }

  // The list stayed busy through every try: the changes stay on the page for the next save.
  const KAYIT_CAKISTI = 'Ürün listesi başka bir programca değiştirildi; kaydedilemedi, yeniden deneyin.';

  // The merge brought something in: the page shows the merged list.
  function listeyiAl(liste) {
    Durum.birlesmisiKoy(liste);
    Liste.ciz();
    if (Cerceve.ekranGorunuyor('yazdir')) Yazdir.onizle();
  }

  return { urunleriHazirla, yeniKimlik, birlestir, tabanYap, kaydet };
})();

// The products tab: import from a pasted table or a CSV file, and the quick price
// fix. Every write re-reads the shared list first, so changes the label program
// stored meanwhile are kept.

let akt = []; // parsed rows, not yet merged
let hU = null; // the product the quick-fix search found
let yaziyor = false; // an import or a quick fix is on its way to the document

function aOn() {
  akt = ZN.urunleriCoz(el.aMetin.value);
  el.aDurum.textContent = akt.length ? akt.length + ' satır okundu' : '';
}

function dosyaSecildi() {
  const f = el.aDosya.files && el.aDosya.files[0];
  if (!f) return Promise.resolve();
  return f.arrayBuffer().then((b) => {
    el.aDosya.value = ''; // the same file may be chosen again
    el.aMetin.value = ZN.metinCoz(b);
    aOn();
  }, () => ZN.bildir('Dosya okunamadı.', 'h'));
}

// An id that no product of the list has.
function yeniKimlik(idler) {
  let k = ZN.kimlik();
  while (idler.has(k)) k = ZN.kimlik();
  idler.add(k);
  return k;
}

// The list stayed busy through every try of a write.
const LISTE_CAKISTI = 'Ürün listesi başka bir programca değiştirildi; kaydedilemedi, yeniden deneyin.';

function aktar() {
  if (!akt.length || yaziyor) return Promise.resolve();
  const satirlar = akt;
  yaziyor = true;
  let yeni = 0, guncel = 0, okunamadi = false;
  // Merged into the list as stored at the moment of the write, again on a fresh read
  // when another program stored the list in between.
  const birlestirYaz = (yaz, oku) => yukleUrun(oku).then((saglam) => {
    if (!saglam) {
      okunamadi = true;
      return false;
    }
    const t = Date.now();
    const idler = new Set(urunler.map((u) => u && u.id));
    yeni = 0;
    guncel = 0;
    for (const r of satirlar) {
      const u = r.barkod ? idx.get(r.barkod) || idx.get(tamBicim(r.barkod)) : null;
      if (u) {
        if (r.fiyat > 0 && r.fiyat !== ZN.sayi(u.fiyat)) {
          u.fiyat = r.fiyat;
          u.eski = r.eski || 0;
          u.fiyatTarih = t;
          guncel++;
        }
        if (r.ad) u.ad = r.ad;
      } else if (r.ad && r.fiyat > 0) {
        const k = Object.assign({ id: yeniKimlik(idler), adet: 1, eklendi: t, fiyatTarih: t }, r);
        urunler.push(k);
        indekseKoy(idx, k); // a later row with its barcode updates it
        yeni++;
      }
    }
    return yaz(urunler);
  });
  return ZN.yaz('urunler', birlestirYaz, true).then((yazildi) => {
    indeksle();
    if (okunamadi) {
      ZN.bildir('Ürün listesi okunamadı; aktarım yapılmadı.', 'h');
      return;
    }
    if (yazildi !== true) {
      ZN.bildir(yazildi === ZN.CAKISMA ? LISTE_CAKISTI : 'Ürün listesi kaydedilemedi.', 'h');
      return;
    }
    el.aMetin.value = '';
    akt = [];
    el.aDurum.textContent = '';
    ZN.bildir(yeni + ' ürün eklendi, ' + guncel + ' fiyat güncellendi.', 'ok');
  }).finally(() => { yaziyor = false; });
}

// The first product whose Turkish lower-case name holds the text.
function adIleBul(k) {
  if (!adlar) adlar = urunler.map((u) => ZN.kucuk(u && u.ad));
  const i = adlar.findIndex((a) => a.includes(k));
  return i >= 0 ? urunler[i] : null;
}

function hAra() {
  const t = el.hAra.value.trim();
  const k = ZN.kucuk(t);
  hU = (t && bul(t.replace(/\s+/g, ''))) || (k.length > 2 ? adIleBul(k) : null);
  el.hDurum.textContent = hU ? metin(hU.ad) + ' · şu an ' + ZN.para(hU.fiyat) : t ? 'Bulunamadı' : '';
}

function hKaydet() {
  const fiyat = ZN.sayi(el.hFiyat.value);
  if (!hU || !(fiyat > 0)) {
    ZN.bildir('Ürün ve fiyat seçin.', 'h');
    return Promise.resolve();
  }
  if (yaziyor) return Promise.resolve();
  const aranan = hU;
  yaziyor = true;
  let u = null, saglam = true;
  // The fix goes into the list as stored at the moment of the write, again on a fresh
  // read when another program stored the list in between.
  const birlestirYaz = (yaz, oku) => yukleUrun(oku).then((s) => {
    saglam = s;
    const b = metin(aranan.barkod);
    u = !saglam ? null
      : (b && idx.get(b)) || (aranan.id !== undefined && urunler.find((x) => x && x.id === aranan.id)) || null;
    if (!u) return false;
    u.fiyat = fiyat;
    u.fiyatTarih = Date.now();
    return yaz(urunler);
  });
  return ZN.yaz('urunler', birlestirYaz, true).then((yazildi) => {
    // The list changed under us: say so rather than look as if it was saved.
    if (!u) {
      ZN.bildir(saglam ? 'Ürün artık listede yok; fiyat kaydedilmedi.' : 'Ürün listesi okunamadı; fiyat kaydedilmedi.', 'h');
      return;
    }
    if (yazildi !== true) {
      ZN.bildir(yazildi === ZN.CAKISMA ? LISTE_CAKISTI : 'Fiyat kaydedilemedi.', 'h');
      return;
    }
    ZN.bildir(metin(u.ad) + ': ' + ZN.para(fiyat) + ' (ZERAF\'te “fiyatı değişen” olarak işaretlendi)', 'ok');
    el.hFiyat.value = '';
    el.hAra.value = '';
    el.hDurum.textContent = '';
    hU = null;
  }).finally(() => { yaziyor = false; });
}

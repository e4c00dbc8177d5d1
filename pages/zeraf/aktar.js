// Import (#aktarDlg), export, and the bulk price change (#topluDlg).

// ---- import ------------------------------------------------------------------------

let aktarilacak = []; // the rows of the text as it stands

function iceAktarAc() {
  $('aMetin').value = '';
  $('aDosya').value = '';
  aktarOn();
  diyalogAc($('aktarDlg'));
  setTimeout(() => {
    if ($('aktarDlg').classList.contains('ac')) $('aMetin').focus();
  }, ODAK_BEKLE);
}

// Every non-empty barcode of the list, to its product.
function barkodDizini() {
  const dizin = new Map();
  for (const u of U) {
    const k = yazi(u.barkod);
    if (k !== '' && !dizin.has(k)) dizin.set(k, u);
  }
  return dizin;
}

// Parses the text and shows what the import would do. "New" is a preview only: rows
// the import will skip are counted in it too.
function aktarOn() {
  aktarilacak = ZN.urunleriCoz($('aMetin').value);
  const n = aktarilacak.length;
  $('aAktar').disabled = n === 0;
  const ipucu = $('aIpucu');
  if (n === 0) {
    ipucu.textContent = 'Henüz okunacak satır yok.';
    return;
  }
  const dizin = barkodDizini();
  let guncel = 0;
  for (const r of aktarilacak) if (r.barkod !== '' && dizin.has(r.barkod)) guncel++;
  const ilk = aktarilacak[0];
  ipucu.innerHTML = '<b>' + n + '</b> satır okundu · <b>' + (n - guncel) + '</b> yeni ürün · <b>' + guncel +
    '</b> güncelleme. İlk satır: ' + ZN.esc(ilk.ad) + ' · ' + ZN.esc(ZN.para(ilk.fiyat));
}

// The chosen file's bytes as text: UTF-8, or the Turkish code page spreadsheets save
// CSV in when the bytes are not UTF-8.
function dosyaOku() {
  const dosya = $('aDosya').files && $('aDosya').files[0];
  if (!dosya) return Promise.resolve(false);
  return dosya.arrayBuffer().then((bayt) => {
    $('aMetin').value = ZN.metinCoz(bayt);
    aktarOn();
    return true;
  }, () => {
    ZN.bildir('Dosya okunamadı.', 'h');
    return false;
  });
}

const AKTAR_METIN = ['ad', 'birim', 'mensei', 'raf', 'kategori'];

// Merges the rows into the list by barcode, with one time stamp for all of them.
function aktar() {
  const simdi = Date.now();
  const dizin = barkodDizini();
  const idler = new Set(U.map((u) => u.id));
  let eklenen = 0;
  let fiyatlanan = 0;
  for (const r of aktarilacak) {
    const u = r.barkod !== '' ? dizin.get(r.barkod) : undefined;
    if (u) {
      // A price of 0 or below is no price: it never replaces the product's.
      const fiyatli = r.fiyat > 0;
      if (fiyatli && (r.fiyat !== ZN.sayi(u.fiyat) || r.eski !== ZN.sayi(u.eski))) {
        u.fiyatTarih = simdi;
        fiyatlanan++;
      }
      for (const k of AKTAR_METIN) if (r[k] !== '' && !(k === 'birim' && r[k] === 'adet')) u[k] = r[k];
      if (fiyatli) {
        u.fiyat = r.fiyat;
        u.eski = r.eski || 0;
      }
      if (r.miktar !== 0) u.miktar = r.miktar;
    } else if (r.ad !== '' && r.fiyat > 0) {
      const id = yeniKimlik(idler);
      idler.add(id);
      const yeni = Object.assign({ id: id, adet: 1, eklendi: simdi, fiyatTarih: simdi }, r);
      if (yeni.mensei === '') yeni.mensei = yazi(A.mensei);
      U.push(yeni);
      if (r.barkod !== '') dizin.set(r.barkod, yeni);
      eklenen++;
    }
  }
  kaydet();
  ciz();
  diyalogKapat($('aktarDlg'));
  ZN.bildir(eklenen + ' ürün eklendi, ' + fiyatlanan + ' ürünün fiyatı güncellendi.', 'ok');
  return { eklenen: eklenen, fiyatlanan: fiyatlanan };
}

// ---- export ------------------------------------------------------------------------

// The file name by the date in UTC, so an export just after local midnight carries
// the previous day.
function disaAktarAdi(t) {
  const d = new Date(t);
  return 'urunler-' + d.getUTCFullYear() + '-' + ikiHane(d.getUTCMonth() + 1) + '-' + ikiHane(d.getUTCDate()) + '.csv';
}

// The whole list in stored order, whatever the search, filters or selection. A backup
// that fails says so: a silent failure would leave the user trusting a file that is
// not there.
function disaAktar() {
  return ZN.disaKaydet(disaAktarAdi(Date.now()), ZN.csvYaz(U)).then((yol) => {
    if (yol) ZN.bildir('Kaydedildi: ' + yol, 'ok');
    else ZN.bildir('Dışa aktarılamadı: dosya kaydedilemedi.', 'h');
    return yol;
  });
}

// ---- bulk price change ----------------------------------------------------------------

// Whole kuruş first (halves up), then the rounding mode of the settings. "0.9" and
// "0.99" keep the whole lira, so they can lower a price.
function yuvarla(v) {
  const yukari = (x) => Math.round(+x.toPrecision(12)); // 1.005 × 100 is 100.49999…
  const k = yukari(v * 100) / 100;
  switch (yazi(A.yuv)) {
    case '0.5': return yukari(k * 2) / 2;
    case '1': return yukari(k);
    case '0.9': return Math.floor(k) + 0.9;
    case '0.99': return Math.floor(k) + 0.99;
    default: return k;
  }
}

// The new price and old price of a product under the chosen operation. A discount
// starts from the price before discount, so discounts never compound.
function topluHesap(u) {
  const f = ZN.sayi(u.fiyat);
  const e = ZN.sayi(u.eski);
  const d = ZN.sayi($('tDeger').value);
  switch ($('tTur').value) {
    case 'yuzdeAz': return { fiyat: yuvarla(f * (1 - d / 100)), eski: e };
    case 'tutar': return { fiyat: yuvarla(f + d), eski: e };
    case 'indirim': {
      const b = e > f ? e : f;
      return { fiyat: yuvarla(b * (1 - d / 100)), eski: b };
    }
    case 'indirimBitir': return { fiyat: e > f ? e : f, eski: 0 };
    default: return { fiyat: yuvarla(f * (1 + d / 100)), eski: e };
  }
}

const ONIZLEME_SATIR = 4;

function seciliUrunler() {
  return U.filter((u) => secili.has(u.id));
}

function topluOn() {
  const secilen = seciliUrunler();
  metinYaz($('tSayi'), secilen.length);
  $('tDeger').disabled = $('tTur').value === 'indirimBitir';
  const satirlar = secilen.slice(0, ONIZLEME_SATIR).map((u) => {
    const r = topluHesap(u);
    return '<div>' + ZN.esc(u.ad) + ': ' + ZN.esc(ZN.para(u.fiyat)) + ' → <b>' + ZN.esc(ZN.para(r.fiyat)) + '</b>' +
      (r.eski > r.fiyat ? ' (eski ' + ZN.esc(ZN.para(r.eski)) + ')' : '') + '</div>';
  });
  if (secilen.length > ONIZLEME_SATIR) satirlar.push('<div>…</div>');
  $('tOn').innerHTML = satirlar.join('');
}

function topluAc() {
  topluOn();
  diyalogAc($('topluDlg'));
}

// One time stamp; a price that would drop to 0 or below leaves its product as it was,
// and a product the operation does not change is not counted.
function topluUygula() {
  const simdi = Date.now();
  let n = 0;
  for (const u of seciliUrunler()) {
    const r = topluHesap(u);
    if (r.fiyat > 0 && (r.fiyat !== ZN.sayi(u.fiyat) || r.eski !== ZN.sayi(u.eski))) {
      u.fiyat = r.fiyat;
      u.eski = r.eski;
      u.fiyatTarih = simdi;
      n++;
    }
  }
  kaydet();
  ciz();
  diyalogKapat($('topluDlg'));
  ZN.bildir(n + ' ürünün fiyatı güncellendi. Etiketleri “Fiyatı değişenler” ile basabilirsiniz.', 'ok');
  return n;
}

function aktarOlaylari() {
  $('aMetin').addEventListener('input', aktarOn);
  $('aDosya').addEventListener('change', dosyaOku);
  $('aAktar').addEventListener('click', () => { if (aktarilacak.length) aktar(); });
  $('tTur').addEventListener('input', topluOn);
  $('tDeger').addEventListener('input', topluOn);
  $('tUygula').addEventListener('click', topluUygula);
}

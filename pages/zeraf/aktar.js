// Import (#aktarDlg), export, and the bulk price change (#topluDlg).

const Aktar = (function () {
  // ---- import ------------------------------------------------------------------------

  let aktarilacak = []; // the rows of the text as it stands
  let okunan = null; // the reader that read them: the columns the file carries, what it noticed
  // A chosen file or a paste too large for the text area: its text, kept aside and
  // imported whole, while the text area shows its beginning (a text area holding
  // megabytes takes seconds to lay out). null: the text area's text is imported.
  let dosyaMetni = null;
  let kenarKaynak = ''; // 'dosya' or 'yapistir': where the text kept aside came from
  // A chosen file's text that the text area shows whole: read as the file has it (a text
  // area gives its line ends as LF, also inside quoted fields) until the user edits it.
  let secilenMetin = null;
  let okuma = 0; // the current file reading; a newer choice, or opening the dialog again, ends an older one

  // A screenful of text: more than this stays out of the text area.
  const EKRAN_SATIR = 50;
  const EKRAN_KARAKTER = 10000;
  // Characters read between two looks at the screen.
  const PARCA = 1 << 19;

  function iceAktarAc() {
    okuma++;
    dosyayiBirak();
    $('aMetin').value = '';
    $('aDosya').value = '';
    aktarOn();
    Diyalog.ac($('aktarDlg'), 'aMetin');
  }

  // Every non-empty barcode of the list, to its product.
  function barkodDizini() {
    const dizin = new Map();
    for (const u of Durum.urunler) {
      const k = ZN.yazi(u.barkod);
      if (k !== '' && !dizin.has(k)) dizin.set(k, u);
    }
    return dizin;
  }

  // Reads the text area (an edit of it, `e`, ends reading the chosen file's own text) and
  // shows what the import would do; with a text kept aside, its rows are already read.
  function aktarOn(e) {
    if (e) secilenMetin = null;
    if (dosyaMetni === null) {
      const o = ZN.urunOkuyucu(secilenMetin !== null ? secilenMetin : $('aMetin').value);
      o.ilerle();
      okunanKoy(o);
    }
    ipucuYaz();
  }

  function okunanKoy(o) {
    okunan = o;
    aktarilacak = o ? o.urunler : [];
  }

  // The hint: "New" is a preview only: rows the import will skip are counted in it too.
  // Then what the reading noticed, before "Aktar": rows that span lines, a quote that
  // never closed, rows left out, barcodes in scientific notation, prices whose dot may
  // have been meant as a thousands dot.
  function ipucuYaz() {
    const n = aktarilacak.length;
    $('aAktar').disabled = n === 0;
    const ipucu = $('aIpucu');
    let metin;
    if (n === 0) {
      metin = ZN.esc('Henüz okunacak satır yok.');
    } else {
      const dizin = barkodDizini();
      let guncel = 0;
      for (const r of aktarilacak) if (r.barkod !== '' && dizin.has(r.barkod)) guncel++;
      const ilk = aktarilacak[0];
      metin = '<b>' + ZN.adet(n) + '</b> satır okundu · <b>' + ZN.adet(n - guncel) + '</b> yeni ürün · <b>' + ZN.adet(guncel) +
        '</b> güncelleme. İlk satır: ' + ZN.esc(ilk.ad) + ' · ' + ZN.esc(ZN.para(ilk.fiyat));
    }
    if (dosyaMetni !== null) metin += '<span class="aktar-not">' + ZN.esc(kenarNotu()) + '</span>';
    for (const t of ZN.okumaNotlari(okunan && okunan.rapor, okunan && okunan.okunus)) {
      metin += '<span class="aktar-uyari">' + ZN.esc(t) + '</span>';
    }
    ipucu.innerHTML = metin;
  }

  // Where the row ending at or after i ends, past its CR LF, CR or LF; -1: none.
  const SATIR_SONU = /\r\n?|\n/g;
  function satirSonu(s, i) {
    SATIR_SONU.lastIndex = i;
    const m = SATIR_SONU.exec(s);
    return m ? m.index + m[0].length : -1;
  }

  function kenarNotu() {
    return kenarKaynak === 'yapistir'
      ? 'Metin kutusunda yapıştırılan metnin yalnızca başı gösteriliyor; aktarılan, tamamıdır.'
      : 'Metin kutusunda dosyanın yalnızca başı gösteriliyor; aktarılan, dosyanın tamamıdır.';
  }

  // The beginning of a text, at most a screenful, cut at a row's end where it can be.
  function ekranlik(s) {
    let son = 0;
    for (let n = 0; n < EKRAN_SATIR && son < s.length; n++) {
      const b = satirSonu(s, son);
      const bitis = b < 0 ? s.length : b;
      if (bitis > EKRAN_KARAKTER) break;
      son = bitis;
    }
    return s.slice(0, son || Math.min(s.length, EKRAN_KARAKTER));
  }

  // A task's turn for the screen. Not a timer: a paused clock would stop the import.
  function sahneyeBirak() {
    return new Promise((coz) => {
      const k = new MessageChannel();
      k.port1.onmessage = () => coz();
      k.port2.postMessage(0);
    });
  }

  function durumYaz(metin) {
    $('aAktar').disabled = true;
    ZN.metinYaz($('aIpucu'), metin);
  }

  function dosyayiBirak() {
    dosyaMetni = null;
    secilenMetin = null;
    kenarKaynak = '';
    okunanKoy(null);
    $('aMetin').readOnly = false;
    $('aDosyaBirak').hidden = true;
  }

  // The file's bytes, with the share read shown as it comes.
  function baytlariOku(dosya, no) {
    return new Promise((coz, red) => {
      const r = new FileReader();
      r.onprogress = (e) => {
        if (no === okuma && e.lengthComputable && e.total > 0) durumYaz('Dosya okunuyor… %' + Math.floor(e.loaded / e.total * 100));
      };
      r.onload = () => coz(r.result);
      r.onerror = () => red(r.error);
      r.readAsArrayBuffer(dosya);
    });
  }

  // The chosen file's bytes as text: UTF-8, or the Turkish code page spreadsheets save
  // CSV in when the bytes are not UTF-8. A screenful goes into the text area; a larger
  // text is kept aside and read a part at a time. Bytes that are no text are refused.
  async function dosyaOku() {
    const no = ++okuma;
    const dosya = $('aDosya').files && $('aDosya').files[0];
    dosyayiBirak();
    if (!dosya) {
      aktarOn();
      return false;
    }
    durumYaz('Dosya okunuyor…');
    let metin;
    try {
      metin = ZN.metinCoz(await baytlariOku(dosya, no));
    } catch (e) {
      if (no === okuma) {
        aktarOn();
        ZN.bildir('Dosya okunamadı.', 'h');
      }
      return false;
    }
    if (no !== okuma) return false;
    if (ZN.metinDegil(metin)) {
      $('aDosya').value = '';
      aktarOn();
      ZN.bildir(ZN.yazi(dosya.name) + ' metin olarak okunamadı. Dosyayı CSV (UTF-8 ya da Türkçe Windows) olarak kaydedip yeniden seçin.', 'h');
      return false;
    }
    return metniAl(metin, no, 'dosya');
  }

  // A text to import: a screenful goes into the text area; a larger one is kept aside,
  // its beginning shown, and read a part at a time, the page drawing in between.
  async function metniAl(metin, no, kaynak) {
    const bas = ekranlik(metin);
    if (bas.length === metin.length) {
      $('aMetin').value = metin;
      secilenMetin = kaynak === 'dosya' ? metin : null;
      aktarOn();
      return true;
    }
    $('aMetin').value = bas;
    $('aMetin').readOnly = true;
    $('aDosyaBirak').hidden = false;
    ZN.metinYaz($('aDosyaBirak'), kaynak === 'yapistir' ? 'Yapıştırılanı kaldır' : 'Dosyayı kaldır');
    dosyaMetni = metin;
    kenarKaynak = kaynak;
    durumYaz('Satırlar ayrılıyor…');
    await sahneyeBirak();
    if (no !== okuma) return false;
    const o = ZN.urunOkuyucu(metin);
    while (!o.ilerle(PARCA)) {
      durumYaz('Satırlar ayrılıyor… %' + Math.floor(o.oran * 100));
      await sahneyeBirak();
      if (no !== okuma) return false;
    }
    okunanKoy(o);
    ipucuYaz();
    return true;
  }

  // A paste is read from the paste event: what fits a screen the text area takes as
  // usual; a larger text never enters it (laying out megabytes in a text area takes
  // seconds), it is kept aside as a large file is.
  function yapistir(e) {
    const alan = $('aMetin');
    if (alan.readOnly || !e.clipboardData) return;
    const parca = e.clipboardData.getData('text/plain');
    const metin = alan.value.slice(0, alan.selectionStart) + parca + alan.value.slice(alan.selectionEnd);
    if (ekranlik(metin).length === metin.length) return;
    e.preventDefault();
    const no = ++okuma;
    dosyayiBirak();
    $('aDosya').value = '';
    return metniAl(metin, no, 'yapistir');
  }

  // Back to pasting: the file's text leaves, the text area empties.
  function dosyaBirakTik() {
    okuma++;
    dosyayiBirak();
    $('aDosya').value = '';
    $('aMetin').value = '';
    aktarOn();
    $('aMetin').focus();
  }

  const AKTAR_METIN = ['ad', 'birim', 'mensei', 'raf', 'kategori'];

  // Merges the rows into the list by barcode, with one time stamp for all of them. A
  // field the file has no column for stays as stored (a file of prices alone keeps the
  // old prices); an empty cell of a column it has changes no text and no amount, and an
  // empty old price with a price means none.
  function aktar() {
    const simdi = Date.now();
    const dizin = barkodDizini();
    const eskiVar = !!okunan && okunan.tasir('eski');
    let eklenen = 0;
    let fiyatlanan = 0;
    Durum.islem('aktar', () => {
      for (const r of aktarilacak) {
        const u = r.barkod !== '' ? dizin.get(r.barkod) : undefined;
        if (u) {
          const alanlar = {};
          // A price of 0 or below is no price: it never replaces the product's.
          if (r.fiyat > 0) {
            const eski = ZN.aktarEski(r, u, eskiVar);
            if (r.fiyat !== ZN.sayi(u.fiyat) || (eski !== undefined && eski !== ZN.sayi(u.eski))) {
              alanlar.fiyatTarih = simdi;
              fiyatlanan++;
            }
            alanlar.fiyat = r.fiyat;
            if (eski !== undefined) alanlar.eski = eski;
          }
          for (const k of AKTAR_METIN) if (r[k] !== '' && !(k === 'birim' && r[k] === 'adet')) alanlar[k] = r[k];
          if (r.miktar !== 0) alanlar.miktar = r.miktar;
          Durum.urunDegistir(u, alanlar, 'aktar');
        } else if (r.ad !== '' && r.fiyat > 0) {
          const yeni = Object.assign({ id: Durum.yeniKimlik(), adet: 1, eklendi: simdi, fiyatTarih: simdi }, r);
          if (yeni.mensei === '') yeni.mensei = ZN.yazi(Durum.ayar.mensei);
          Durum.urunEkle(yeni, false);
          if (r.barkod !== '') dizin.set(r.barkod, yeni);
          eklenen++;
        }
      }
    });
    Diyalog.kapat($('aktarDlg'));
    ZN.bildir(ZN.adet(eklenen) + ' ürün eklendi, ' + ZN.adet(fiyatlanan) + ' ürünün fiyatı güncellendi.', 'ok');
    return { eklenen: eklenen, fiyatlanan: fiyatlanan };
  }

  // ---- export ------------------------------------------------------------------------

  // The file name by the date in UTC, so an export just after local midnight carries
  // the previous day.
  function disaAktarAdi(t) {
    const d = new Date(t);
    return 'urunler-' + d.getUTCFullYear() + '-' + ZN.ikiHane(d.getUTCMonth() + 1) + '-' + ZN.ikiHane(d.getUTCDate()) + '.csv';
  }

  // The whole list in stored order, whatever the search, filters or selection. A backup
  // that fails says so: a silent failure would leave the user trusting a file that is
  // not there.
  function disaAktar() {
    return ZN.disaKaydet(disaAktarAdi(Date.now()), ZN.csvYaz(Durum.urunler)).then((yol) => {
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
    switch (ZN.yazi(Durum.ayar.yuv)) {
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
    return Durum.seciliSayisi ? Durum.urunler.filter((u) => Durum.seciliMi(u.id)) : [];
  }

  function topluOn() {
    const secilen = seciliUrunler();
    ZN.metinYaz($('tSayi'), secilen.length);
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
    Diyalog.ac($('topluDlg'));
  }

  // One time stamp; a price that would drop to 0 or below leaves its product as it was,
  // and a product the operation does not change is not counted.
  function topluUygula() {
    const simdi = Date.now();
    let n = 0;
    Durum.islem('toplu', () => {
      for (const u of seciliUrunler()) {
        const r = topluHesap(u);
        if (r.fiyat > 0 && (r.fiyat !== ZN.sayi(u.fiyat) || r.eski !== ZN.sayi(u.eski))) {
          Durum.urunDegistir(u, { fiyat: r.fiyat, eski: r.eski, fiyatTarih: simdi }, 'toplu');
          n++;
        }
      }
    });
    Diyalog.kapat($('topluDlg'));
    ZN.bildir(ZN.adet(n) + ' ürünün fiyatı güncellendi. Etiketleri “Fiyatı değişenler” ile basabilirsiniz.', 'ok');
    return n;
  }

  function olaylar() {
    $('aMetin').addEventListener('input', aktarOn);
    $('aMetin').addEventListener('paste', yapistir);
    $('aDosya').addEventListener('change', dosyaOku);
    $('aDosyaBirak').addEventListener('click', dosyaBirakTik);
    $('aAktar').addEventListener('click', () => { if (aktarilacak.length) aktar(); });
    $('tTur').addEventListener('input', topluOn);
    $('tDeger').addEventListener('input', topluOn);
    $('tUygula').addEventListener('click', topluUygula);
  }

  return {
    iceAktarAc, aktarOn, get aktarilacak() { return aktarilacak; }, aktar, disaAktar, disaAktarAdi,
    topluAc, yuvarla, topluHesap, topluUygula, olaylar,
  };
})();

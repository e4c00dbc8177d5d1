// The products tab: import from a pasted table or a CSV file, and the quick price
// fix. Every write re-reads the shared list first, so changes the label program
// stored meanwhile are kept.

const Urunler = (function () {
  let akt = []; // parsed rows, not yet merged
  let aktEski = false; // whether the text the rows came from has an old-price column
  let hU = null; // the product the quick-fix search found
  let yaziyor = false; // an import or a quick fix is on its way to the document

  // Text up to this size is read at once; longer text in slices of about this size,
  // with a progress line, so the page keeps answering.
  const DILIM = 256 * 1024;
  // A chosen file's text longer than this stays out of the text area (laying out
  // megabytes of text holds the page for seconds); its rows are read all the same.
  const ALAN_EN = 256 * 1024;

  let aOkuma = 0; // the reading that is current; a newer edit or file makes older ones stop

  // The rows read, then what the reading noticed (rows spanning lines, a quote that
  // never closed, rows left out as too long, prices and barcodes read otherwise than
  // they may have been meant), before "Aktar".
  function aDurumYaz(o, onEk) {
    const notlar = ZN.okumaNotlari(o.rapor, o.okunus);
    const t = [];
    if (o.urunler.length) t.push(ZN.adet(o.urunler.length) + ' satır okundu' + (notlar.length ? '.' : ''));
    for (const n of notlar) t.push(n);
    $('aDurum').textContent = (t.length && onEk ? onEk + ' · ' : '') + t.join(' ');
  }

  // Reads the text into akt with the shared reader: at once when it is short, else a
  // slice at a time with the progress on the status line.
  function aOn(metinVar, onEk) {
    const m = typeof metinVar === 'string' ? metinVar : $('aMetin').value;
    const okuma = ++aOkuma;
    const o = ZN.urunOkuyucu(m);
    const bitti = () => {
      akt = o.urunler;
      aktEski = o.tasir('eski');
      $('aAktar').disabled = false;
      aDurumYaz(o, onEk);
    };
    akt = [];
    if (m.length <= DILIM) {
      o.ilerle();
      bitti();
      return Promise.resolve();
    }
    $('aAktar').disabled = true;
    return new Promise((coz) => {
      const dilim = () => {
        if (okuma !== aOkuma) return coz();
        if (!o.ilerle(DILIM)) {
          $('aDurum').textContent = (onEk ? onEk + ' · ' : '') + 'Okunuyor… %' + Math.floor(o.oran * 100) +
            ' (' + o.urunler.length + ' satır)';
          setTimeout(dilim, 0);
          return;
        }
        bitti();
        coz();
      };
      setTimeout(dilim, 0);
    });
  }

  function dosyaSecildi() {
    const f = $('aDosya').files && $('aDosya').files[0];
    if (!f) return Promise.resolve();
    const ad = ZN.yazi(f.name);
    return f.arrayBuffer().then((b) => {
      $('aDosya').value = ''; // the same file may be chosen again
      const m = ZN.metinCoz(b);
      if (ZN.metinDegil(m)) {
        aOkuma++;
        akt = [];
        $('aAktar').disabled = false;
        $('aDurum').textContent = '';
        ZN.bildir(ad + ' metin olarak okunamadı. Dosyayı CSV (UTF-8 ya da Türkçe Windows) olarak kaydedip yeniden seçin.', 'h');
        return;
      }
      if (m.length <= ALAN_EN) {
        $('aMetin').value = m;
        return aOn(m);
      }
      $('aMetin').value = '';
      return aOn(m, ad);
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
    const eskiVar = aktEski;
    yaziyor = true;
    let yeni = 0, guncel = 0, okunamadi = false;
    // Merged into the list as stored at the moment of the write, again on a fresh read
    // when another program stored the list in between.
    const birlestirYaz = (yaz, oku) => Durum.yukleUrun(oku).then((saglam) => {
      if (!saglam) {
        okunamadi = true;
        return false;
      }
      const t = Date.now();
      const idler = new Set(Durum.urunler.map((u) => u && u.id));
      yeni = 0;
      guncel = 0;
      for (const r of satirlar) {
        const u = r.barkod ? Durum.kayitli(r.barkod) : null;
        if (u) {
          // A file without an old-price column keeps the stored old price.
          if (r.fiyat > 0 && r.fiyat !== ZN.sayi(u.fiyat)) {
            const alanlar = { fiyat: r.fiyat, fiyatTarih: t };
            const eski = ZN.aktarEski(r, u, eskiVar);
            if (eski !== undefined) alanlar.eski = eski;
            Durum.urunDegistir(u, alanlar);
            guncel++;
          }
          if (r.ad) Durum.urunDegistir(u, { ad: r.ad });
        } else if (r.ad && r.fiyat > 0) {
          const k = Object.assign({ id: yeniKimlik(idler), adet: 1, eklendi: t, fiyatTarih: t }, r);
          Durum.urunEkle(k); // a later row with its barcode updates it
          yeni++;
        }
      }
      return yaz(Durum.urunler);
    });
    return ZN.yaz('urunler', birlestirYaz, true).then((yazildi) => {
      Durum.indeksle();
      if (okunamadi) {
        ZN.bildir('Ürün listesi okunamadı; aktarım yapılmadı.', 'h');
        return;
      }
      if (yazildi !== true) {
        ZN.bildir(yazildi === ZN.CAKISMA ? LISTE_CAKISTI : 'Ürün listesi kaydedilemedi.', 'h');
        return;
      }
      $('aMetin').value = '';
      akt = [];
      $('aDurum').textContent = '';
      ZN.bildir(ZN.adet(yeni) + ' ürün eklendi, ' + ZN.adet(guncel) + ' fiyat güncellendi.', 'ok');
    }).finally(() => { yaziyor = false; });
  }

  function hAra() {
    const t = $('hAra').value.trim();
    const k = ZN.kucuk(t);
    hU = (t && Durum.bul(t.replace(/\s+/g, ''))) || (k.length > 2 ? Durum.adIleBul(k) : null);
    $('hDurum').textContent = hU ? ZN.yazi(hU.ad) + ' · şu an ' + (Durum.fiyatVar(hU.fiyat) ? ZN.para(hU.fiyat) : 'fiyat yok') : t ? 'Bulunamadı' : '';
    onizle();
  }

  // ---- what the customer will see ----------------------------------------------------

  // Whether the stored old price stays as a discount of the new price: null when there is
  // nothing to ask (no old price above the new one), else the staff's choice, which starts
  // at clearing when the new price is under half the old (a corrected typo, not a sale).
  let eskiSecim = null;

  function eskiSorusu(fiyat) {
    if (!hU || !(fiyat > 0) || !Durum.fiyatVar(hU.eski)) return null;
    const eski = ZN.sayi(hU.eski);
    return eski > fiyat ? eski : null;
  }

  // Redraws the preview: the price line as the customer screen would show it after the
  // save, the choice about the old price, and a typed price that reads otherwise.
  function onizle(secimDegisti) {
    const metin = $('hFiyat').value;
    const okunan = ZN.okunanSayi(metin);
    const fiyat = okunan.sayi;
    const eski = eskiSorusu(fiyat);
    if (!secimDegisti) eskiSecim = eski === null ? null : fiyat < eski / 2 ? 'sil' : 'tut';
    const hEski = $('hEski');
    hEski.hidden = eski === null;
    if (eski !== null) {
      const yuzde = ZN.indirimYuzde({ eski, fiyat });
      $('hTutMetin').textContent = 'Eski fiyat ' + ZN.para(eski) + ' indirim olarak kalsın (%' + yuzde + ' İNDİRİM)';
      $('hSilMetin').textContent = 'Eski fiyat silinsin (indirim gösterilmez)';
      for (const r of hEski.querySelectorAll('input')) r.checked = r.value === eskiSecim;
    }
    const gorunur = !!hU && fiyat > 0 && Durum.fiyatVar(fiyat);
    $('hOnizleme').hidden = !gorunur;
    const okunus = $('hOkunus');
    okunus.hidden = !(okunan.farkli && fiyat > 0);
    okunus.textContent = okunus.hidden ? '' : '“' + metin.trim() + '” → ' + ZN.para(fiyat) + ' olarak okunur.';
    if (!gorunur) return;
    const sonra = Object.assign({}, hU, { fiyat, eski: eski !== null && eskiSecim === 'sil' ? 0 : ZN.sayi(hU.eski) });
    const ind = Durum.fiyatVar(sonra.eski) && ZN.indirimli(sonra);
    $('hRozet').hidden = $('hEskiFiyat').hidden = !ind;
    $('hRozet').textContent = ind ? '%' + ZN.indirimYuzde(sonra) + ' İNDİRİM' : '';
    $('hEskiFiyat').textContent = ind ? ZN.para(sonra.eski) : '';
    $('hYeni').textContent = ZN.para(fiyat);
    const bf = ZN.birimFiyat(sonra);
    $('hBirim').hidden = !bf;
    $('hBirim').textContent = bf;
    // the card ends low on the screen: what the price will look like, the choice and
    // "Kaydet" are brought into view
    $('hKaydet').scrollIntoView({ block: 'nearest' });
  }

  function eskiSecildi(e) {
    if (e.target.name !== 'hEski') return;
    eskiSecim = e.target.value;
    onizle(true);
  }

  // Typed and not done: what a management screen left alone would lose.
  function bekleyenler() {
    const l = [];
    if ($('hFiyat').value.trim() !== '') l.push('hızlı fiyat düzeltmesi');
    if (akt.length || $('aMetin').value.trim() !== '') l.push('ürün aktarımı');
    return l;
  }

  function hKaydet() {
    const fiyat = ZN.sayi($('hFiyat').value);
    if (!hU || !(fiyat > 0)) {
      ZN.bildir('Ürün ve fiyat seçin.', 'h');
      return Promise.resolve();
    }
    if (yaziyor) return Promise.resolve();
    const aranan = hU;
    const eskiSil = eskiSorusu(fiyat) !== null && eskiSecim === 'sil';
    yaziyor = true;
    let u = null, saglam = true;
    // The fix goes into the list as stored at the moment of the write, again on a fresh
    // read when another program stored the list in between.
    const birlestirYaz = (yaz, oku) => Durum.yukleUrun(oku).then((s) => {
      saglam = s;
      const b = ZN.yazi(aranan.barkod);
      u = !saglam ? null
        : (b && Durum.idx.get(b)) || (aranan.id !== undefined && Durum.urunler.find((x) => x && x.id === aranan.id)) || null;
      if (!u) return false;
      Durum.urunDegistir(u, eskiSil ? { fiyat, eski: 0, fiyatTarih: Date.now() } : { fiyat, fiyatTarih: Date.now() });
      return yaz(Durum.urunler);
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
      ZN.bildir(ZN.yazi(u.ad) + ': ' + ZN.para(fiyat) + ' (ZERAF\'te “fiyatı değişen” olarak işaretlendi)', 'ok');
      $('hFiyat').value = '';
      $('hAra').value = '';
      $('hDurum').textContent = '';
      hU = null;
      onizle();
    }).finally(() => { yaziyor = false; });
  }

  function olaylar() {
    $('aDosya').addEventListener('change', dosyaSecildi);
    $('aMetin').addEventListener('input', aOn);
    $('aAktar').addEventListener('click', aktar);
    $('hAra').addEventListener('input', hAra);
    $('hFiyat').addEventListener('input', () => onizle());
    $('hEski').addEventListener('change', eskiSecildi);
    $('hKaydet').addEventListener('click', hKaydet);
  }

  return { aOn, aktar, hAra, hKaydet, bekleyenler, olaylar };
})();

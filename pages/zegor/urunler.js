// The products tab: import from a pasted table or a CSV file, and the quick price
// fix. Every write re-reads the shared list first, so changes the label program
// stored meanwhile are kept.

const Urunler = (function () {
  let akt = []; // parsed rows, not yet merged
  let hU = null; // the product the quick-fix search found
  let yaziyor = false; // an import or a quick fix is on its way to the document

  // A row longer than this is no product row (a stray quote or a binary field);
  // it is left out, and the status line says so.
  const SATIR_EN = 20000;
  // Text up to this size is parsed at once; longer text in slices of about this
  // size, with a progress line, so the page keeps answering.
  const DILIM = 256 * 1024;
  // A chosen file's text longer than this stays out of the text area (laying out
  // megabytes of text holds the page for seconds); its rows are parsed all the same.
  const ALAN_EN = 256 * 1024;

  let aOkuma = 0; // the parse that is current; a newer edit or file makes older ones stop

  function aDurumYaz(adet, uzun, onEk) {
    const t = [];
    if (adet) t.push(adet + ' satır okundu');
    if (uzun) t.push(uzun + ' satır çok uzun olduğu için alınmadı (en çok ' + SATIR_EN.toLocaleString('tr-TR') + ' karakter)');
    $('aDurum').textContent = (t.length && onEk ? onEk + ' · ' : '') + t.join('; ');
  }

  // The end of the row starting at `i`: the next line break outside quotes, or the
  // text's end. Quotes are counted with indexOf, so a long row costs little.
  function satirSonu(m, i) {
    let tirnak = false;
    for (;;) {
      const nl = m.indexOf('\n', i);
      const son = nl < 0 ? m.length : nl;
      for (let q = m.indexOf('"', i); q >= 0 && q < son; q = m.indexOf('"', q + 1)) tirnak = !tirnak;
      if (!tirnak || nl < 0) return son;
      i = nl + 1;
    }
  }

  // Parses the text into akt: at once when it is short, else in slices of whole
  // rows, each parsed after the first row (for its delimiter and header), with the
  // progress on the status line. Rows longer than SATIR_EN are left out.
  function aOn(metinVar, onEk) {
    const m = typeof metinVar === 'string' ? metinVar : $('aMetin').value;
    const okuma = ++aOkuma;
    $('aAktar').disabled = false;
    if (m.length <= DILIM && !uzunSatirVar(m)) {
      akt = ZN.urunleriCoz(m);
      aDurumYaz(akt.length, 0, onEk);
      return Promise.resolve();
    }
    akt = [];
    $('aAktar').disabled = true;
    const ilkSon = satirSonu(m, 0);
    const ilk = ilkSon < m.length ? m.slice(0, ilkSon) : m;
    const ilkUzun = ilk.length > SATIR_EN;
    const onSatir = ilkUzun ? '' : ilk; // what every slice is parsed after
    const onSatirlar = onSatir ? ZN.urunleriCoz(onSatir).length : 0;
    const satirlar = ilkUzun ? [] : ZN.urunleriCoz(onSatir);
    let uzun = ilkUzun ? 1 : 0;
    let i = ilkSon + 1;
    return new Promise((coz) => {
      const dilim = () => {
        if (okuma !== aOkuma) return coz();
        const parca = [];
        let boy = 0;
        while (i < m.length && boy < DILIM) {
          const son = satirSonu(m, i);
          if (son - i > SATIR_EN) uzun++;
          else {
            parca.push(m.slice(i, son));
            boy += son - i;
          }
          i = son + 1;
        }
        if (parca.length) {
          const r = ZN.urunleriCoz(onSatir + '\n' + parca.join('\n'));
          for (let j = onSatirlar; j < r.length; j++) satirlar.push(r[j]);
        }
        if (i < m.length) {
          $('aDurum').textContent = (onEk ? onEk + ' · ' : '') + 'Okunuyor… %' + Math.floor(i * 100 / m.length) +
            ' (' + satirlar.length + ' satır)';
          setTimeout(dilim, 0);
          return;
        }
        akt = satirlar;
        $('aAktar').disabled = false;
        aDurumYaz(akt.length, uzun, onEk);
        coz();
      };
      setTimeout(dilim, 0);
    });
  }

  // Whether a short text holds a row too long to be a product row.
  function uzunSatirVar(m) {
    if (m.length <= SATIR_EN) return false;
    for (let i = 0; i < m.length;) {
      const son = satirSonu(m, i);
      if (son - i > SATIR_EN) return true;
      i = son + 1;
    }
    return false;
  }

  // Text that is no text: NUL characters (UTF-16 without its byte-order mark, or a
  // binary file), or many other control characters.
  function metinDegil(m) {
    const bas = m.length > 65536 ? m.slice(0, 65536) : m;
    if (bas.indexOf('\u0000') >= 0) return true;
    const kontrol = bas.match(/[\u0001-\u0008\u000b\u000e-\u001f\u007f\ufffd]/g);
    return !!kontrol && kontrol.length > Math.max(8, bas.length / 100);
  }

  function dosyaSecildi() {
    const f = $('aDosya').files && $('aDosya').files[0];
    if (!f) return Promise.resolve();
    const ad = ZN.yazi(f.name);
    return f.arrayBuffer().then((b) => {
      $('aDosya').value = ''; // the same file may be chosen again
      const m = ZN.metinCoz(b);
      if (metinDegil(m)) {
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
          if (r.fiyat > 0 && r.fiyat !== ZN.sayi(u.fiyat)) {
            Durum.urunDegistir(u, { fiyat: r.fiyat, eski: r.eski || 0, fiyatTarih: t });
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
      ZN.bildir(yeni + ' ürün eklendi, ' + guncel + ' fiyat güncellendi.', 'ok');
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

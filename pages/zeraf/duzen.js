// Product editor: add one product, or edit or delete one. The dialog is #duzenDlg.
// Editing writes only the fields the user changed: a price another program stored while
// the dialog was open is neither written over by the value the dialog opened with nor
// hidden from the user, who sees it come in (`degisti`).

const Duzen = (function () {
  // The id of the product being edited, or null for a new one. Kept by id: a save in
  // between may bring in the stored copy of the record.
  let duzenId = null;
  let silindi = false; // the product was deleted elsewhere while its dialog was open
  // Each field as the dialog last took it from the product: the text shown, and the
  // value it reads as. A field whose value the user has not changed is not written.
  let acilis = {};
  let notlar = []; // what changed elsewhere while the dialog was open

  // Dialog fields, the record field each one shows, and its name in the notes.
  const ALANLAR = [
    ['dBarkod', 'barkod', 'Barkod'],
    ['dAd', 'ad', 'Ürün adı'],
    ['dFiyat', 'fiyat', 'Satış fiyatı'],
    ['dEski', 'eski', 'Eski fiyat'],
    ['dMiktar', 'miktar', 'Net miktar'],
    ['dBirim', 'birim', 'Birim'],
    ['dMensei', 'mensei', 'Menşe'],
    ['dRaf', 'raf', 'Raf kodu'],
    ['dKategori', 'kategori', 'Kategori'],
  ];
  const PARA = new Set(['fiyat', 'eski']);

  function duzenUrunu() {
    return duzenId === null || silindi ? null : Durum.urun(duzenId);
  }

  // Money for a field: without the currency sign, empty when 0 or absent.
  function paraAlani(v) {
    return ZN.sayi(v) === 0 ? '' : ZN.para(v, true);
  }

  // The text a field shows for a record's value.
  function alanMetni(alan, d) {
    const v = d[alan];
    if (PARA.has(alan)) return paraAlani(v);
    if (alan === 'miktar') return ZN.sayi(v) === 0 ? '' : ZN.yazi(v);
    if (alan === 'birim') {
      const b = ZN.yazi(v);
      return $('dBirim').querySelector('option[value="' + CSS.escape(b) + '"]') ? b : 'adet';
    }
    return ZN.yazi(v);
  }

  // What a field's text is stored as.
  function alanDegeri(alan, t) {
    if (PARA.has(alan) || alan === 'miktar') return ZN.sayi(t);
    if (alan === 'barkod') return barkodNormal(t);
    if (alan === 'birim') return t;
    return ZN.yazi(t).trim();
  }

  // How a value reads in a note.
  function notMetni(alan, t) {
    if (PARA.has(alan)) return t === '' ? 'boş' : ZN.para(t);
    return t === '' ? 'boş' : '“' + t + '”';
  }

  function ac(id) {
    const u = id === undefined || id === null ? null : Durum.urun(id);
    duzenId = u ? u.id : null;
    silindi = false;
    const d = u || { birim: 'adet', mensei: ZN.yazi(Durum.ayar.mensei) };
    ZN.metinYaz($('duzenBaslik'), u ? 'Ürünü düzenle' : 'Yeni ürün');
    acilis = {};
    for (const [el, alan] of ALANLAR) {
      const t = alanMetni(alan, d);
      $(el).value = t;
      acilis[alan] = t;
    }
    $('dSil').hidden = !u;
    notlar = [];
    notYaz(notlar);
    onUrun();
    Diyalog.ac($('duzenDlg'), u ? 'dFiyat' : 'dBarkod');
  }

  function notYaz(satirlar) {
    const el = $('dDegisti');
    ZN.metinYaz(el, satirlar.join('\n'));
    el.hidden = satirlar.length === 0;
  }

  // The state changed while the dialog is open: where the product now differs from what
  // the dialog took from it, a field the user has not touched shows the new value, one
  // the user changed keeps what was typed (saving writes it); both are told.
  function degisti(d) {
    if (!Diyalog.acikMi($('duzenDlg')) || duzenId === null || silindi || !(d.urunler || d.uyelik)) return;
    if (d.kimlikler && d.kimlikler.has(duzenId)) duzenId = d.kimlikler.get(duzenId);
    const u = Durum.urun(duzenId);
    if (!u) {
      silindi = true;
      $('dSil').hidden = true;
      notlar.push('Bu ürün siz düzenlerken başka bir programda silindi; kaydederseniz yeniden eklenir.');
      notYaz(notlar);
      return;
    }
    if (d.kaynak !== 'birlesme') return;
    for (const [el, alan, ad] of ALANLAR) {
      const yeni = alanMetni(alan, u);
      const eski = acilis[alan];
      if (alanDegeri(alan, yeni) === alanDegeri(alan, eski)) continue;
      const alanEl = $(el);
      if (alanDegeri(alan, alanEl.value) === alanDegeri(alan, eski)) {
        alanEl.value = yeni;
        notlar.push(ad + ' siz düzenlerken başka bir programda değişti: ' + notMetni(alan, eski) + ' → ' + notMetni(alan, yeni) + '.');
      } else {
        notlar.push(ad + ' başka bir programda ' + notMetni(alan, yeni) + ' yapıldı; kaydederseniz sizin yazdığınız ' +
          notMetni(alan, alanEl.value.trim()) + ' geçerli olur.');
      }
      acilis[alan] = yeni;
    }
    notYaz(notlar);
    onUrun();
  }

  // The barcode as it will be stored: no white space; an EAN code, or one lacking only
  // its check digit, in its full form.
  function barkodNormal(t) {
    const k = ZN.yazi(t).replace(/\s+/g, '');
    const b = ZN.barkodCoz(k);
    return b && b.tur !== 'code128' ? b.yazi : k;
  }

  // The hint under the fields: how the barcode reads, and the unit price. The barcode
  // is read as saving will take it (white space removed), so the hint never promises
  // another kind than the one stored.
  function onUrun() {
    const parca = [];
    const k = $('dBarkod').value.replace(/\s+/g, '');
    if (k !== '') {
      const b = ZN.barkodCoz(k);
      if (!b) parca.push('Barkod okunamadı');
      else if (b.tur === 'code128') parca.push('Code128 barkod');
      else parca.push(b.tur.toUpperCase() + ' barkod geçerli' + (b.yazi !== k ? ' (kontrol hanesiyle: ' + b.yazi + ')' : ''));
    }
    // A price is shown as it will be read where its dot may have been meant otherwise.
    for (const id of ['dFiyat', 'dEski']) {
      const n = ZN.okunusNotu($(id).value);
      if (n !== '') parca.push(n);
    }
    const bf = ZN.birimFiyat({ fiyat: ZN.sayi($('dFiyat').value), miktar: ZN.sayi($('dMiktar').value), birim: $('dBirim').value });
    if (bf !== '') parca.push('Birim fiyat: ' + bf);
    ZN.metinYaz($('dIpucu'), parca.join(' · '));
  }

  // The values the dialog holds, by record field.
  function degerler() {
    const v = {};
    for (const [el, alan] of ALANLAR) v[alan] = alanDegeri(alan, $(el).value);
    return v;
  }

  function duzenKaydet() {
    const v = degerler();
    if (v.ad === '' || !(v.fiyat > 0)) {
      ZN.bildir('Ürün adı ve fiyat zorunlu.', 'h');
      return false;
    }
    const duzen = duzenUrunu();
    // Only what the user changed: a field still as the dialog took it is left to the product.
    const degisen = duzen ? ALANLAR.map(([, alan]) => alan).filter((alan) => v[alan] !== alanDegeri(alan, acilis[alan]))
      : ALANLAR.map(([, alan]) => alan);
    if (v.barkod !== '' && degisen.includes('barkod')) {
      const baska = Durum.urunler.find((u) => u !== duzen && ZN.yazi(u.barkod) === v.barkod);
      if (baska) {
        ZN.bildir('Bu barkod zaten kayıtlı: ' + ZN.yazi(baska.ad), 'h');
        return false;
      }
    }
    const simdi = Date.now();
    const alanlar = {};
    for (const alan of degisen) alanlar[alan] = v[alan];
    const fiyatDegisti = !duzen || ('fiyat' in alanlar && alanlar.fiyat !== ZN.sayi(duzen.fiyat)) ||
      ('eski' in alanlar && alanlar.eski !== ZN.sayi(duzen.eski));
    if (fiyatDegisti) alanlar.fiyatTarih = simdi;
    if (duzen) Durum.urunDegistir(duzen, alanlar, 'duzen');
    else Durum.urunEkle(Object.assign({ id: Durum.yeniKimlik(), adet: 1, eklendi: simdi }, alanlar), true);
    Diyalog.kapat($('duzenDlg'));
    ZN.bildir(duzen ? 'Ürün güncellendi.' : 'Ürün eklendi ve yazdırma için seçildi.', 'ok');
    return true;
  }

  function duzenSil() {
    const u = duzenUrunu();
    if (!u) return false;
    if (!window.confirm('“' + ZN.yazi(u.ad) + '” silinsin mi?')) return false;
    Durum.urunSil(u);
    Diyalog.kapat($('duzenDlg'));
    return true;
  }

  function olaylar() {
    for (const id of ['dBarkod', 'dFiyat', 'dEski', 'dMiktar', 'dBirim']) $(id).addEventListener('input', onUrun);
    for (const id of ['dAd', 'dFiyat']) {
      $(id).addEventListener('keydown', (e) => {
        if (e.key === 'Enter' && !e.isComposing) {
          e.preventDefault();
          duzenKaydet();
        }
      });
    }
    $('dKaydet').addEventListener('click', duzenKaydet);
    $('dSil').addEventListener('click', duzenSil);
  }

  return { ac, onUrun, degisti, kaydet: duzenKaydet, sil: duzenSil, olaylar };
})();

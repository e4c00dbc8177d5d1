// Product editor: add one product, or edit or delete one. The dialog is #duzenDlg.

const Duzen = (function () {
  // The id of the product being edited, or null for a new one. Kept by id: a save in
  // between may bring in the stored copy of the record.
  let duzenId = null;

  function duzenUrunu() {
    return duzenId === null ? null : Durum.urunler.find((u) => u.id === duzenId) || null;
  }

  // Money for a field: without the currency sign, empty when 0 or absent.
  function paraAlani(v) {
    return ZN.sayi(v) === 0 ? '' : ZN.para(v, true);
  }

  function ac(id) {
    const u = id === undefined || id === null ? null : Durum.urunler.find((x) => x.id === id) || null;
    duzenId = u ? u.id : null;
    const d = u || { birim: 'adet', mensei: ZN.yazi(Durum.ayar.mensei) };
    ZN.metinYaz($('duzenBaslik'), u ? 'Ürünü düzenle' : 'Yeni ürün');
    $('dBarkod').value = ZN.yazi(d.barkod);
    $('dAd').value = ZN.yazi(d.ad);
    $('dFiyat').value = paraAlani(d.fiyat);
    $('dEski').value = paraAlani(d.eski);
    $('dMiktar').value = ZN.sayi(d.miktar) === 0 ? '' : ZN.yazi(d.miktar);
    const birim = ZN.yazi(d.birim);
    $('dBirim').value = $('dBirim').querySelector('option[value="' + CSS.escape(birim) + '"]') ? birim : 'adet';
    $('dMensei').value = ZN.yazi(d.mensei);
    $('dRaf').value = ZN.yazi(d.raf);
    $('dKategori').value = ZN.yazi(d.kategori);
    $('dSil').hidden = !u;
    onUrun();
    Cerceve.diyalogAc($('duzenDlg'), u ? 'dFiyat' : 'dBarkod');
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
    const bf = ZN.birimFiyat({ fiyat: ZN.sayi($('dFiyat').value), miktar: ZN.sayi($('dMiktar').value), birim: $('dBirim').value });
    if (bf !== '') parca.push('Birim fiyat: ' + bf);
    ZN.metinYaz($('dIpucu'), parca.join(' · '));
  }

  function duzenKaydet() {
    const ad = $('dAd').value.trim();
    const fiyat = ZN.sayi($('dFiyat').value);
    if (ad === '' || !(fiyat > 0)) {
      ZN.bildir('Ürün adı ve fiyat zorunlu.', 'h');
      return false;
    }
    const barkod = barkodNormal($('dBarkod').value);
    const duzen = duzenUrunu();
    if (barkod !== '') {
      const baska = Durum.urunler.find((u) => u !== duzen && ZN.yazi(u.barkod) === barkod);
      if (baska) {
        ZN.bildir('Bu barkod zaten kayıtlı: ' + ZN.yazi(baska.ad), 'h');
        return false;
      }
    }
    const simdi = Date.now();
    const eski = ZN.sayi($('dEski').value);
    const alanlar = {};
    if (!duzen || ZN.sayi(duzen.fiyat) !== fiyat || ZN.sayi(duzen.eski) !== eski) alanlar.fiyatTarih = simdi;
    Object.assign(alanlar, {
      barkod: barkod,
      ad: ad,
      fiyat: fiyat,
      eski: eski,
      miktar: ZN.sayi($('dMiktar').value),
      birim: $('dBirim').value,
      mensei: $('dMensei').value.trim(),
      raf: $('dRaf').value.trim(),
      kategori: $('dKategori').value.trim(),
    });
    if (duzen) Durum.urunDegistir(duzen, alanlar);
    else {
      const yeni = { id: Kayit.yeniKimlik(new Set(Durum.urunler.map((x) => x.id))), adet: 1, eklendi: simdi };
      Durum.basaEkle(Object.assign(yeni, alanlar));
    }
    Kayit.kaydet();
    Liste.ciz();
    Cerceve.diyalogKapat($('duzenDlg'));
    ZN.bildir(duzen ? 'Ürün güncellendi.' : 'Ürün eklendi ve yazdırma için seçildi.', 'ok');
    return true;
  }

  function duzenSil() {
    const u = duzenUrunu();
    if (!u) return false;
    if (!window.confirm('“' + ZN.yazi(u.ad) + '” silinsin mi?')) return false;
    Durum.urunSil(u);
    Kayit.kaydet();
    Liste.ciz();
    Cerceve.diyalogKapat($('duzenDlg'));
    return true;
  }

  function olaylar() {
    for (const id of ['dBarkod', 'dFiyat', 'dMiktar', 'dBirim']) $(id).addEventListener('input', onUrun);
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

  return { ac, onUrun, kaydet: duzenKaydet, sil: duzenSil, olaylar };
})();

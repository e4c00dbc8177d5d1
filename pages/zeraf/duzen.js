// Product editor: add one product, or edit or delete one. The dialog is #duzenDlg.

// The id of the product being edited, or null for a new one. Kept by id: a save in
// between may bring in the stored copy of the record.
let duzenId = null;
const ODAK_BEKLE = 30;

function duzenUrunu() {
  return duzenId === null ? null : U.find((u) => u.id === duzenId) || null;
}

// Money for a field: without the currency sign, empty when 0 or absent.
function paraAlani(v) {
  return ZN.sayi(v) === 0 ? '' : ZN.para(v, true);
}

function ac(id) {
  const u = id === undefined || id === null ? null : U.find((x) => x.id === id) || null;
  duzenId = u ? u.id : null;
  const d = u || { birim: 'adet', mensei: ZN.yazi(A.mensei) };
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
  diyalogAc($('duzenDlg'));
  setTimeout(() => {
    if ($('duzenDlg').classList.contains('ac')) $(u ? 'dFiyat' : 'dBarkod').focus();
  }, ODAK_BEKLE);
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
    const baska = U.find((u) => u !== duzen && ZN.yazi(u.barkod) === barkod);
    if (baska) {
      ZN.bildir('Bu barkod zaten kayıtlı: ' + ZN.yazi(baska.ad), 'h');
      return false;
    }
  }
  const simdi = Date.now();
  const eski = ZN.sayi($('dEski').value);
  const u = duzen || { id: yeniKimlik(new Set(U.map((x) => x.id))), adet: 1, eklendi: simdi };
  if (!duzen || ZN.sayi(u.fiyat) !== fiyat || ZN.sayi(u.eski) !== eski) u.fiyatTarih = simdi;
  u.barkod = barkod;
  u.ad = ad;
  u.fiyat = fiyat;
  u.eski = eski;
  u.miktar = ZN.sayi($('dMiktar').value);
  u.birim = $('dBirim').value;
  u.mensei = $('dMensei').value.trim();
  u.raf = $('dRaf').value.trim();
  u.kategori = $('dKategori').value.trim();
  if (!duzen) {
    U.unshift(u);
    secili.add(u.id);
  }
  kaydet();
  ciz();
  diyalogKapat($('duzenDlg'));
  ZN.bildir(duzen ? 'Ürün güncellendi.' : 'Ürün eklendi ve yazdırma için seçildi.', 'ok');
  return true;
}

function duzenSil() {
  const u = duzenUrunu();
  if (!u) return false;
  if (!window.confirm('“' + ZN.yazi(u.ad) + '” silinsin mi?')) return false;
  U = U.filter((x) => x !== u);
  secili.delete(u.id);
  kaydet();
  ciz();
  diyalogKapat($('duzenDlg'));
  return true;
}

function duzenOlaylari() {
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

// Settings screen and keyboard shortcuts.

const Ayarlar = (function () {
  // Start-up, once the settings are in memory: the store settings take them.
  function ekraniGoster() {
    const A = Durum.ayar;
    $('aMagaza').value = ZN.yazi(A.magaza);
    $('aMensei').value = ZN.yazi(A.mensei);
    $('aYuv').value = ZN.yazi(A.yuv);
  }

  // Any of the three read all three; the texts are stored trimmed, the fields are left
  // as typed (trimming under the cursor would eat the space between two words).
  function magazaAyarlariOku() {
    Durum.ayarYaz({ magaza: $('aMagaza').value.trim(), mensei: $('aMensei').value.trim(), yuv: $('aYuv').value });
  }

  function hepsiniSil() {
    const n = Durum.urunler.length;
    if (n === 0) return false;
    if (!window.confirm('Tüm ürünler (' + n + ') silinsin mi? Bu işlem geri alınamaz.')) return false;
    Durum.hepsiniSil();
    Kayit.kaydet();
    Liste.ciz();
    return true;
  }

  function seciliSil() {
    const n = Durum.urunler.reduce((t, u) => t + (Durum.seciliMi(u.id) ? 1 : 0), 0);
    if (!window.confirm(n + ' seçili ürün silinsin mi?')) return false;
    Durum.seciliSil();
    Kayit.kaydet();
    Liste.ciz();
    return true;
  }

  // Input elements of every kind, text areas and choosers: keys typed there are theirs.
  function formAlani(el) {
    return !!el && (el.tagName === 'INPUT' || el.tagName === 'TEXTAREA' || el.tagName === 'SELECT');
  }

  function aramayaGit() {
    Cerceve.git('urunler');
    $('ara').focus();
    $('ara').select();
  }

  // The page's one key handler: the first row that matches acts.
  function tus(e) {
    const ctrl = e.ctrlKey || e.metaKey;
    const k = e.key.length === 1 ? e.key.toLowerCase() : e.key;
    const odak = document.activeElement;
    if (k === 'Escape') {
      Cerceve.diyaloglariKapat();
    } else if (ctrl && k === 'n') {
      e.preventDefault();
      Duzen.ac();
    } else if (ctrl && k === 'p') {
      e.preventDefault();
      if (Cerceve.ekranGorunuyor('yazdir')) Yazdir.yazdir();
      else Cerceve.git('yazdir');
    } else if ((ctrl && k === 'f') || (k === '/' && !formAlani(odak))) {
      e.preventDefault();
      aramayaGit();
    } else if (k === 'Delete' && !formAlani(odak) && Durum.urunler.some((u) => Durum.seciliMi(u.id)) &&
      Cerceve.ekranGorunuyor('urunler')) {
      seciliSil();
    } else if (k === 'F11' && typeof window.znTamEkran === 'function') {
      e.preventDefault();
      try {
        Promise.resolve(window.znTamEkran()).catch(() => {});
      } catch (err) { /* the host refused: nothing to do */ }
    }
  }

  function olaylar() {
    for (const id of ['aMagaza', 'aMensei', 'aYuv']) $(id).addEventListener('input', magazaAyarlariOku);
    $('yedekBtn').addEventListener('click', () => Aktar.disaAktar());
    $('hepsiniSilBtn').addEventListener('click', hepsiniSil);
    document.addEventListener('keydown', tus);
  }

  return { ekraniGoster, hepsiniSil, seciliSil, olaylar };
})();

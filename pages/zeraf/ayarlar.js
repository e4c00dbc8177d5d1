// Settings screen and keyboard shortcuts.

// Start-up, once the settings are in memory: the store settings take them.
function ayarlarEkraniGoster() {
  $('aMagaza').value = ZN.yazi(A.magaza);
  $('aMensei').value = ZN.yazi(A.mensei);
  $('aYuv').value = ZN.yazi(A.yuv);
}

// Any of the three read all three; the texts are stored trimmed, the fields are left
// as typed (trimming under the cursor would eat the space between two words).
function magazaAyarlariOku() {
  A.magaza = $('aMagaza').value.trim();
  A.mensei = $('aMensei').value.trim();
  A.yuv = $('aYuv').value;
  ZN.yaz('etiket-ayar', A);
}

function hepsiniSil() {
  if (U.length === 0) return false;
  if (!window.confirm('Tüm ürünler (' + U.length + ') silinsin mi? Bu işlem geri alınamaz.')) return false;
  U = [];
  secili.clear();
  kaydet();
  ciz();
  return true;
}

function seciliSil() {
  const n = U.reduce((t, u) => t + (secili.has(u.id) ? 1 : 0), 0);
  if (!window.confirm(n + ' seçili ürün silinsin mi?')) return false;
  U = U.filter((u) => !secili.has(u.id)); // also those hidden by the filters
  secili.clear();
  kaydet();
  ciz();
  return true;
}

// Input elements of every kind, text areas and choosers: keys typed there are theirs.
function formAlani(el) {
  return !!el && (el.tagName === 'INPUT' || el.tagName === 'TEXTAREA' || el.tagName === 'SELECT');
}

function aramayaGit() {
  git('urunler');
  $('ara').focus();
  $('ara').select();
}

// The page's one key handler: the first row that matches acts.
function tus(e) {
  const ctrl = e.ctrlKey || e.metaKey;
  const k = e.key.length === 1 ? e.key.toLowerCase() : e.key;
  const odak = document.activeElement;
  if (k === 'Escape') {
    diyaloglariKapat();
  } else if (ctrl && k === 'n') {
    e.preventDefault();
    ac();
  } else if (ctrl && k === 'p') {
    e.preventDefault();
    if (ekranGorunuyor('yazdir')) yazdir();
    else git('yazdir');
  } else if ((ctrl && k === 'f') || (k === '/' && !formAlani(odak))) {
    e.preventDefault();
    aramayaGit();
  } else if (k === 'Delete' && !formAlani(odak) && U.some((u) => secili.has(u.id)) && ekranGorunuyor('urunler')) {
    seciliSil();
  } else if (k === 'F11' && typeof window.znTamEkran === 'function') {
    e.preventDefault();
    try {
      Promise.resolve(window.znTamEkran()).catch(() => {});
    } catch (err) { /* the host refused: nothing to do */ }
  }
}

function ayarlarOlaylari() {
  for (const id of ['aMagaza', 'aMensei', 'aYuv']) $(id).addEventListener('input', magazaAyarlariOku);
  $('yedekBtn').addEventListener('click', () => disaAktar());
  $('hepsiniSilBtn').addEventListener('click', hepsiniSil);
  document.addEventListener('keydown', tus);
}

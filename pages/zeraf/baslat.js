// Page frame: navigation, dialogs, start-up, and the one global the page leaves.

// Entry steps of the screens that have one.
const GIRIS = { yazdir: yazdirGiris };

function git(k) {
  if (!document.querySelector('[data-bolum="' + k + '"]')) return;
  for (const g of document.querySelectorAll('[data-git]')) {
    const ak = g.dataset.git === k;
    g.classList.toggle('ak', ak);
    if (ak) g.setAttribute('aria-current', 'page');
    else g.removeAttribute('aria-current');
  }
  for (const b of document.querySelectorAll('[data-bolum]')) b.hidden = b.dataset.bolum !== k;
  if (GIRIS[k]) GIRIS[k]();
}

function diyalogAc(d) {
  d.classList.add('ac');
}

function diyalogKapat(d) {
  d.classList.remove('ac');
}

function diyaloglariKapat() {
  for (const d of document.querySelectorAll('.dlg.ac')) diyalogKapat(d);
}

function cerceveOlaylari() {
  for (const g of document.querySelectorAll('[data-git]')) g.addEventListener('click', () => git(g.dataset.git));
  // A click on the dimmed layer does nothing: a half-typed product is not lost to a stray click.
  document.addEventListener('click', (e) => {
    const k = e.target.closest('[data-kapat]');
    if (k && k.closest('.dlg')) diyalogKapat(k.closest('.dlg'));
  });
}

// Records as they are stored: anything that is not an object cannot be a product.
// Every product gets an id, unique in the list; the ids reach the store with the next save.
function urunleriHazirla(v) {
  const liste = Array.isArray(v) ? v.filter((u) => u !== null && typeof u === 'object' && !Array.isArray(u)) : [];
  const goruldu = new Set();
  for (const u of liste) {
    let id = yazi(u.id);
    if (id === '' || goruldu.has(id)) id = ZN.kimlik();
    while (goruldu.has(id)) id = ZN.kimlik();
    if (u.id !== id) u.id = id;
    goruldu.add(id);
  }
  return liste;
}

function ayarlariHazirla(v) {
  return Object.assign({}, VARS, v !== null && typeof v === 'object' && !Array.isArray(v) ? v : {});
}

function surumGoster() {
  if (typeof window.znSurum !== 'function') return;
  Promise.resolve()
    .then(() => window.znSurum())
    .then((s) => metinYaz($('surum'), yazi(s)), () => {});
}

// The marks let a benchmark see where start-up spends its time.
function baslat() {
  performance.mark('zeraf-basla');
  cerceveOlaylari();
  listeOlaylari();
  yazdirOlaylari();
  sablonlariDoldur();
  return Promise.all([ZN.oku('urunler'), ZN.oku('etiket-ayar')]).then(([urunler, ayar]) => {
    performance.mark('zeraf-okundu');
    U = urunleriHazirla(urunler);
    A = ayarlariHazirla(ayar);
    yuklendi = true;
    yazdirAyarlariGoster();
    ayarlarEkraniGoster();
    surumGoster();
    ciz();
    performance.mark('zeraf-tablo');
  });
}

const hazir = baslat();

window.ZERAF = Object.freeze({
  // templates and label drawing
  SABLON: SABLON,
  VARS: VARS,
  RENKLER: RENKLER,
  get A() { return A; },
  sablonAl: sablonAl,
  indirimde: indirimde,
  degisti: degisti,
  barkodHatali: barkodHatali,
  indirimYuzde: indirimYuzde,
  etiketHtml: etiketHtml,
  // product list
  get U() { return U; },
  secili: secili,
  suzulmus: suzulmus,
  ciz: ciz,
  sayac: sayac,
  kaydet: kaydet,
  adetSayisi: adetSayisi,
  // sheets and printing
  basilacaklar: basilacaklar,
  sayfalar: sayfalar,
  onizle: onizle,
  baskiHazirla: baskiHazirla,
  yazdir: yazdir,
  // editor, import, export, bulk
  ac: ac,
  iceAktarAc: iceAktarAc,
  disaAktar: disaAktar,
  topluAc: topluAc,
  // frame
  git: git,
  diyaloglariKapat: diyaloglariKapat,
  hazir: hazir,
});

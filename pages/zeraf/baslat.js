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
  // Screens share one scrolling area: each one opens at its top, not where the last was left.
  $('alan').scrollTop = 0;
  $('alan').scrollLeft = 0;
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

function ayarlariHazirla(v) {
  const a = Object.assign({}, VARS, v !== null && typeof v === 'object' && !Array.isArray(v) ? v : {});
  a.renk = vurguRengi(a.renk);
  return a;
}

function surumGoster() {
  if (typeof window.znSurum !== 'function') return;
  Promise.resolve()
    .then(() => window.znSurum())
    .then((s) => ZN.metinYaz($('surum'), ZN.yazi(s)), () => {});
}

// The marks let a benchmark see where start-up spends its time.
function baslat() {
  performance.mark('zeraf-basla');
  cerceveOlaylari();
  listeOlaylari();
  yazdirOlaylari();
  duzenOlaylari();
  aktarOlaylari();
  ayarlarOlaylari();
  sablonlariDoldur();
  return Promise.all([ZN.oku('urunler'), ZN.oku('etiket-ayar')]).then(([urunler, ayar]) => {
    performance.mark('zeraf-okundu');
    U = urunleriHazirla(urunler);
    taban = tabanYap(U, taban);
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
  // saving: the merge with the stored list
  birlestir: birlestir,
  // editor
  ac: ac,
  onUrun: onUrun,
  duzenKaydet: duzenKaydet,
  duzenSil: duzenSil,
  // import, export, bulk
  iceAktarAc: iceAktarAc,
  aktarOn: aktarOn,
  get aktarilacak() { return aktarilacak; },
  aktar: aktar,
  disaAktar: disaAktar,
  disaAktarAdi: disaAktarAdi,
  topluAc: topluAc,
  yuvarla: yuvarla,
  topluHesap: topluHesap,
  topluUygula: topluUygula,
  // settings
  hepsiniSil: hepsiniSil,
  // frame
  git: git,
  diyaloglariKapat: diyaloglariKapat,
  hazir: hazir,
});

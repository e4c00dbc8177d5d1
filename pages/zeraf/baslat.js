// Start-up: the parts wired to one another, the two documents, and the page's one global.
// Here alone do the parts meet: the state announces each change to the save and the
// views; each view gets what its buttons open from here, and calls no other view.

// The stored settings over the defaults, with an accent colour the label can take.
function ayarlariHazirla(v) {
  const a = Object.assign({}, Durum.VARS, v !== null && typeof v === 'object' && !Array.isArray(v) ? v : {});
  a.renk = Etiket.vurguRengi(a.renk);
  a.profiller = Yazici.profilleriHazirla(a.profiller);
  a.sablonProfil = Yazici.sablonProfiliHazirla(a.sablonProfil);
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
  // The documents are asked for first: the wiring below runs while they travel.
  const okunan = Promise.all([ZN.oku('urunler'), ZN.oku('etiket-ayar')]);
  for (const dinleyen of [Kayit.degisti, Liste.degisti, Yazdir.degisti, Ayarlar.degisti, Duzen.degisti]) Durum.dinle(dinleyen);
  Diyalog.olaylar();
  Cerceve.olaylar({
    girisler: { yazdir: Yazdir.giris },
    yeniUrun: () => Duzen.ac(),
    yazdir: () => Yazdir.yazdir(),
    seciliSil: Liste.seciliSil,
  });
  Liste.olaylar({
    duzenle: Duzen.ac,
    yeniUrun: () => Duzen.ac(),
    iceAktar: Aktar.iceAktarAc,
    disaAktar: Aktar.disaAktar,
    toplu: Aktar.topluAc,
  });
  Yazdir.olaylar();
  Duzen.olaylar();
  Aktar.olaylar();
  Ayarlar.olaylar({ disaAktar: Aktar.disaAktar, kalibrasyonYazdir: Yazdir.kalibrasyonYazdir });
  Yazdir.sablonlariDoldur();
  return okunan.then(([urunler, ayar]) => {
    performance.mark('zeraf-okundu');
    const liste = Kayit.urunleriHazirla(urunler);
    // The base (every record's JSON text) is made once the table is on screen.
    Kayit.baslangic(liste);
    // The views draw the list and take the settings as this is announced.
    Durum.baslangic(liste, ayarlariHazirla(ayar));
    surumGoster();
    performance.mark('zeraf-tablo');
    requestAnimationFrame(() => setTimeout(() => {
      performance.mark('zeraf-ekranda'); // the first frame with the table is out
      Kayit.tabanHazirla();
      Liste.aramaHazirla();
    }, 0));
  });
}

const hazir = baslat();

window.ZERAF = Object.freeze({
  hazir: hazir,
  durum: Durum,
  etiket: Etiket,
  liste: Liste,
  kayit: Kayit,
  yazdir: Yazdir,
  duzen: Duzen,
  yazici: Yazici,
  aktar: Aktar,
  ayarlar: Ayarlar,
  cerceve: Cerceve,
  diyalog: Diyalog,
});

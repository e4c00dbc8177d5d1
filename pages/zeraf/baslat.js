// Start-up: events, the two documents, and the page's one global.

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
  Cerceve.olaylar();
  Liste.olaylar();
  Yazdir.olaylar();
  Duzen.olaylar();
  Aktar.olaylar();
  Ayarlar.olaylar();
  Yazdir.sablonlariDoldur();
  return okunan.then(([urunler, ayar]) => {
    performance.mark('zeraf-okundu');
    const liste = Kayit.urunleriHazirla(urunler);
    Durum.urunleriKoy(liste);
    // The base (every record's JSON text) is made once the table is on screen.
    Durum.tabanErtele(() => Kayit.tabanYap(liste));
    Durum.ayarKoy(ayarlariHazirla(ayar));
    Durum.yuklendiKoy();
    Yazdir.ayarlariGoster();
    Ayarlar.ekraniGoster();
    surumGoster();
    Liste.ciz();
    performance.mark('zeraf-tablo');
    requestAnimationFrame(() => setTimeout(() => {
      performance.mark('zeraf-ekranda'); // the first frame with the table is out
      Durum.tabanHazirla();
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
});

// Start-up: events, the three documents, the timers, and the page's one global.

Ekran.olaylar();
Yonetim.olaylar();
Urunler.olaylar();

Ekran.saat();
setInterval(Ekran.saat, 15000);

const hazir = Promise.all([Durum.yukleUrun(), ZN.oku('fiyat-ayar'), ZN.oku('fiyat-istatistik')]).then(([, a, i]) => {
  Durum.ayarKoy(a);
  Durum.istKoy(i);
  const pinHazir = Durum.pinHazirla();
  Ekran.ayarUygula();
  $('gir').focus({ preventScroll: true });
  if (typeof window.znSurum === 'function') {
    Promise.resolve().then(() => window.znSurum()).then((v) => {
      $('surum').textContent = 'ZEGÖR Kiosk ' + ZN.yazi(v) + ' · ZENİRA ekosistemi';
    }, () => {});
  }
  return pinHazir;
});

setInterval(() => {
  const gir = $('gir');
  if (!Durum.yonetim && $('pin').hidden && document.activeElement !== gir) gir.focus({ preventScroll: true });
}, 1500);
setInterval(() => { if (!Durum.yonetim) Durum.yukleUrun(); }, 60000);
setInterval(Slayt.bostaMi, 1000);

window.ZEGOR = Object.freeze({
  hazir,
  durum: Durum,
  ozet: Ozet,
  ekran: Ekran,
  slayt: Slayt,
  yonetim: Yonetim,
  urunler: Urunler,
});

// Start-up: events, the three documents, the timers, and the page's one global.

Ekran.olaylar();
Slayt.olaylar();
Yonetim.olaylar();
Urunler.olaylar();

Ekran.saatKur();

Ekran.taramaGuncelle();

// `pin-sifirla` holding 1 (or true) in the data folder asks for the PIN's reset: see
// Durum.pinSifirlaIste. It is answered with 0, so it is done once.
const SIFIRLA = 'pin-sifirla';

const hazir = Promise.all([Durum.yukleUrun(), ZN.oku('fiyat-ayar'), ZN.oku('fiyat-istatistik'), ZN.oku(SIFIRLA)]).then(([, a, i, sifirla]) => {
  Durum.ayarKoy(a);
  Durum.istKoy(i);
  const sifirlanacak = sifirla === 1 || sifirla === true;
  if (sifirlanacak) Durum.pinSifirlaIste();
  const pinHazir = Durum.pinHazirla();
  if (sifirlanacak) pinHazir.then(() => ZN.yaz(SIFIRLA, 0, true));
  Ekran.ayarUygula();
  Slayt.bosZamanla();
  $('gir').focus({ preventScroll: true });
  if (typeof window.znSurum === 'function') {
    Promise.resolve().then(() => window.znSurum()).then((v) => {
      $('surum').textContent = 'ZEGÖR Kiosk ' + ZN.yazi(v) + ' · ZENİRA ekosistemi';
    }, () => {});
  }
  return pinHazir;
});

setInterval(() => { if (!Durum.yonetim) Durum.yukleUrun(); }, 60000);

window.ZEGOR = Object.freeze({
  hazir,
  durum: Durum,
  ozet: Ozet,
  ekran: Ekran,
  hareket: Hareket,
  tarayici: Tarayici,
  slayt: Slayt,
  yonetim: Yonetim,
  urunler: Urunler,
});

// Start-up: events, the three documents, the timers, and the page's one global.

document.addEventListener('keydown', tusBas);
document.addEventListener('pointerdown', dokunus, true);
el.gir.addEventListener('input', () => { el.gir.value = ''; });
el.kose.addEventListener('click', koseTik);

for (const b of el.pin.querySelectorAll('[data-tus]')) b.addEventListener('click', () => pinTus(b.dataset.tus));
el.pinVazgec.addEventListener('click', pinKapat);

el.yTam.addEventListener('click', tamEkran);
el.yKapat.addEventListener('click', programiKapat);
el.yDon.addEventListener('click', yonKapat);
for (const b of el.yon.querySelectorAll('[data-sekme]')) b.addEventListener('click', () => sekmeSec(b.dataset.sekme));

el.fAd.addEventListener('input', () => { ayar.ad = el.fAd.value; ayarKaydet(); });
el.fAlt.addEventListener('input', () => { ayar.alt = el.fAlt.value; ayarKaydet(); });
el.fSure.addEventListener('blur', () => sureAlani(el.fSure, 'sure'));
el.fBos.addEventListener('blur', () => sureAlani(el.fBos, 'bos'));
el.fSl.addEventListener('blur', () => sureAlani(el.fSl, 'sl'));
el.fRenk.addEventListener('change', () => { ayar.renk = el.fRenk.value; ayarKaydet(); });
el.fPin.addEventListener('blur', pinAlani);
el.fSes.addEventListener('change', () => { ayar.ses = el.fSes.value; ayarKaydet(); });

el.slEkle.addEventListener('click', slaytEkle);
el.slOto.addEventListener('change', () => { ayar.oto = el.slOto.checked; ayarKaydet(); });
el.kKayan.addEventListener('input', () => { ayar.kayan = el.kKayan.value; ayarKaydet(); });

el.iSifirla.addEventListener('click', istSifirla);
el.iAktar.addEventListener('click', bulunamayanAktar);

el.aDosya.addEventListener('change', dosyaSecildi);
el.aMetin.addEventListener('input', aOn);
el.aAktar.addEventListener('click', aktar);
el.hAra.addEventListener('input', hAra);
el.hKaydet.addEventListener('click', hKaydet);

saat();
setInterval(saat, 15000);

const hazir = Promise.all([yukleUrun(), ZN.oku('fiyat-ayar'), ZN.oku('fiyat-istatistik')]).then(([, a, i]) => {
  ayar = ayarKur(a);
  ist = istKur(i);
  pinHazir = pinHazirla().catch(() => {});
  ayarUygula();
  el.gir.focus({ preventScroll: true });
  if (typeof window.znSurum === 'function') {
    Promise.resolve().then(() => window.znSurum()).then((v) => {
      el.surum.textContent = 'ZEGÖR Kiosk ' + ZN.yazi(v) + ' · ZENİRA ekosistemi';
    }, () => {});
  }
  return pinHazir;
});

setInterval(() => {
  if (!yonetim && el.pin.hidden && document.activeElement !== el.gir) el.gir.focus({ preventScroll: true });
}, 1500);
setInterval(() => { if (!yonetim) yukleUrun(); }, 60000);
setInterval(bostaMi, 1000);

window.ZEGOR = Object.freeze({
  hazir,
  get ayar() { return ayar; },
  get ist() { return ist; },
  get urunler() { return urunler; },
  get idx() { return idx; },
  get yonetim() { return yonetim; },
  get durum() { return durum; },
  get son() { return son; },
  yukleUrun, indeksle, ayarUygula, goster, bekle, bip, saat,
  slaytlar, slaytGoster, slaytKapat, slaytAcik,
  pinAc, pinKapat, pinTus, pinCiz, yonAc, yonKapat, ayarKaydet, slCiz, istCiz,
  aOn, aktar, hAra, hKaydet,
  sha256, hmacSha256, pbkdf2Sha256, pbkdf2Tarayici, pinKaydi, pinUyar,
});

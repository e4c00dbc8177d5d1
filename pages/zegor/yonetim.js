// The way in for the staff (corner taps, F10, the PIN pad), the page's keys, and the
// management screen with its settings, campaigns and statistics tabs.

const Yonetim = (function () {
  let pinGir = '';
  let pinMesgul = false; // a four-digit entry is being checked
  let pinOturum = 0; // which opening of the pad an answer belongs to
  let pinKontrolZ = 0; // the check of a full PIN, once no fifth key follows
  let pinKapanZ = 0; // the pad closes itself when no key comes
  let pinSayacZ = 0; // the countdown of a wait
  let koseSay = 0;
  let koseZ = 0;
  let sekme = 'urun';

  // Unattended means closed: the pad after 30 s without a key, the management screen
  // after 2 minutes without input.
  const PIN_KAPANIS = 30000;
  const YONETIM_KAPANIS = 120000;

  function koseTik() {
    koseSay++;
    clearTimeout(koseZ);
    if (koseSay >= 5) {
      koseSay = 0;
      pinAc();
      return;
    }
    koseZ = setTimeout(() => { koseSay = 0; }, 1800);
  }

  function pinCiz() {
    const noktalar = $('pinNokta').children;
    for (let i = 0; i < noktalar.length; i++) noktalar[i].classList.toggle('dolu', i < pinGir.length);
  }

  const PIN_BOZUK = 'Kayıtlı PIN okunamıyor. Sıfırlamak için veri klasörüne içinde yalnızca 1 yazan pin-sifirla.json ' +
    'dosyasını koyup programı yeniden başlatın: PIN varsayılana döner, öteki ayarlar korunur.';

  function dakikaSaniye(ms) {
    const s = Math.ceil(ms / 1000);
    return Math.floor(s / 60) + ':' + ZN.ikiHane(s % 60);
  }

  // The hint: the broken PIN's way out, the wait with its countdown, or the ask.
  function ipucuCiz() {
    clearTimeout(pinSayacZ);
    const ipucu = $('pinIpucu');
    const kalan = Durum.pinBozuk ? 0 : Durum.pinBeklemeKalan(Date.now());
    ipucu.textContent = Durum.pinBozuk ? PIN_BOZUK
      : kalan > 0 ? 'Çok fazla hatalı deneme. Yeniden denemek için bekleyin: ' + dakikaSaniye(kalan) : 'PIN kodunu girin';
    ipucu.classList.toggle('hata', Durum.pinBozuk || kalan > 0);
    $('pin').classList.toggle('bekliyor', kalan > 0);
    // redrawn as each second of the wait goes by
    if (kalan > 0) pinSayacZ = setTimeout(ipucuCiz, ((kalan - 1) % 1000) + 1);
  }

  let pinKapanis = 0; // when the pad closes
  let pinKapanisOnce = 0; // as it was before the last key

  function pinKapanisKur(zaman = Date.now() + PIN_KAPANIS) {
    clearTimeout(pinKapanZ);
    pinKapanisOnce = pinKapanis;
    pinKapanis = zaman;
    pinKapanZ = setTimeout(pinKapat, Math.max(0, zaman - Date.now()));
  }

  function pinAc() {
    pinOturum++;
    pinGir = '';
    pinMesgul = false;
    clearTimeout(pinKontrolZ);
    pinCiz();
    Slayt.kapat();
    Tarayici.temizle();
    $('pin').hidden = false;
    Durum.pinKoy(true);
    ipucuCiz();
    pinKapanisKur();
    if (document.activeElement && document.activeElement !== document.body) document.activeElement.blur();
  }

  function pinKapat() {
    pinOturum++;
    pinGir = '';
    pinMesgul = false;
    clearTimeout(pinKontrolZ);
    clearTimeout(pinKapanZ);
    clearTimeout(pinSayacZ);
    $('pin').hidden = true;
    Durum.pinKoy(false);
    if (!Durum.yonetim) Ekran.odakla();
  }

  // The four digits entered are checked. The try is counted (and stored) before the
  // answer is known; the right PIN takes the count back and opens the management screen.
  function pinKontrol() {
    clearTimeout(pinKontrolZ);
    if (pinGir.length < 4 || pinMesgul) return;
    const girilen = pinGir;
    const oturum = pinOturum;
    pinMesgul = true;
    const bozuk = Durum.pinBozuk;
    const sayildi = bozuk ? Promise.resolve() : Durum.pinDenemeBasla(Date.now());
    const dogru = Durum.pinHazir.then(() => !Durum.pinBozuk && Ozet.pinUyar(girilen, Durum.ayar.pin));
    Promise.all([dogru, sayildi]).then(([d]) => {
      if (d) return Durum.pinDogruGirildi().then(() => d);
      return d;
    }).then((d) => {
      if (oturum !== pinOturum) return; // the pad was closed meanwhile
      if (d) {
        Durum.varsayilanPinKoy(girilen === Durum.VARSAYILAN_PIN);
        pinKapat();
        ac();
        return;
      }
      Ekran.bip(false);
      setTimeout(() => {
        if (oturum !== pinOturum) return;
        pinGir = '';
        pinMesgul = false;
        pinCiz();
        ipucuCiz();
      }, 300);
    });
  }

  // One key of the pad (its wait restarted by the key or the press that brought it).
  function pinTus(t) {
    if ($('pin').hidden || pinMesgul) return;
    if (Durum.pinBeklemeKalan(Date.now()) > 0) return; // no try during the wait
    t = ZN.yazi(t);
    if (t === 'C') pinGir = '';
    else if (t === '←') pinGir = pinGir.slice(0, -1);
    else if (/^[0-9]$/.test(t) && pinGir.length < 4) pinGir += t;
    pinCiz();
    clearTimeout(pinKontrolZ);
    // Checked once no fifth key follows as closely as a scanner types it.
    if (pinGir.length === 4) pinKontrolZ = setTimeout(pinKontrol, Tarayici.BOSLUK);
  }

  // Keys while the pad is open. A scanner's keys are no PIN: whatever was entered goes,
  // and its code is let through to nothing.
  function pinKlavye(e) {
    if (e.key === 'Escape') {
      e.preventDefault();
      pinKapat();
      return;
    }
    const dolu = pinGir.length === 4 && !pinMesgul;
    if (Tarayici.pinde(e.timeStamp, { dolu, enter: e.key === 'Enter' })) {
      // A scan is no one at the pad: it does not keep the pad open (its first key, taken
      // for a person's before the second came, gives the time back).
      e.preventDefault();
      if (Tarayici.taramaBasi) pinKapanisKur(pinKapanisOnce);
      if (!pinMesgul && pinGir) {
        pinGir = '';
        clearTimeout(pinKontrolZ);
        pinCiz();
      }
      return;
    }
    pinKapanisKur();
    if (/^[0-9]$/.test(e.key)) pinTus(e.key);
    else if (e.key === 'Backspace') pinTus('←');
    else if (e.key === 'Enter' && dolu) pinKontrol();
    else return;
    e.preventDefault();
  }

  // Every key of the page: the PIN pad's while it is open, then the management
  // screen's, else the customer screen's (F10 there opens the pad).
  function tusBas(e) {
    if (!$('pin').hidden) return pinKlavye(e);
    if (Durum.yonetim) return yonetimTusu(e);
    if (e.key === 'F10') {
      e.preventDefault();
      pinAc();
      return;
    }
    Ekran.musteriTusu(e);
  }

  // ---- the management screen ------------------------------------------------------

  function sekmeSec(ad) {
    sekme = ad;
    const yon = $('yon');
    for (const b of yon.querySelectorAll('[data-sekme]')) b.classList.toggle('etkin', b.dataset.sekme === ad);
    for (const s of yon.querySelectorAll('.sekme')) s.hidden = s.id !== 'sk-' + ad;
  }

  function alanlariDoldur() {
    const ayar = Durum.ayar;
    $('fAd').value = ZN.yazi(ayar.ad);
    $('fAlt').value = ZN.yazi(ayar.alt);
    $('fSure').value = Durum.sn('sure');
    $('fBos').value = Durum.sn('bos');
    $('fSl').value = Durum.sn('sl');
    $('fRenk').value = ZN.yazi(ayar.renk).toLowerCase();
    $('fPin').value = '';
    $('fSes').value = ZN.yazi(ayar.ses) === '0' ? '0' : '1';
    $('kKayan').value = ZN.yazi(ayar.kayan);
    $('slOto').checked = !!ayar.oto;
  }

  let yonKapanZ = 0;
  let kendiKapandi = null; // what was left unsaved when the screen last closed itself

  function yonKapanisKur() {
    clearTimeout(yonKapanZ);
    yonKapanZ = setTimeout(kendiliginden, YONETIM_KAPANIS);
  }

  // Nobody used the screen for 2 minutes: it returns to the customer screen. What saves as
  // it is typed, or as its field is left (the timing settings), is saved as the field is
  // left; what waits for a press ("Kaydet" of the quick fix, "Aktar") is not done for the
  // staff: a price nobody confirmed must not reach the customers. It stays typed, and the
  // next opening says so. A new PIN typed but not confirmed by leaving its field is dropped.
  function kendiliginden() {
    if (!Durum.yonetim) return;
    const kalan = Urunler.bekleyenler();
    if ($('fPin').value !== '') kalan.push('yeni PIN');
    $('fPin').value = '';
    kendiKapandi = kalan;
    kapat();
  }

  function ac() {
    Durum.yonetimKoy(true);
    Slayt.kapat();
    Tarayici.temizle();
    yonKapanisKur();
    alanlariDoldur();
    slCiz();
    istCiz();
    sekmeSec(sekme);
    const yon = $('yon');
    yon.hidden = false;
    document.body.classList.add('yonAcik');
    yon.scrollTop = 0;
    if (kendiKapandi) {
      ZN.bildir('Yönetim ekranı 2 dakika kullanılmadığı için kendiliğinden kapanmıştı' +
        (kendiKapandi.length ? '; kaydedilmeyen: ' + kendiKapandi.join(', ') + '.' : '.'), kendiKapandi.length ? 'h' : '');
      kendiKapandi = null;
    }
    const nag = () => ZN.bildir('Güvenlik için Ayarlar sekmesinden PIN kodunu değiştirin.', '');
    if (Durum.varsayilanPin === true) nag();
    else if (Durum.varsayilanPin === null) {
      Durum.pinHazir.then(() => Ozet.pinUyar(Durum.VARSAYILAN_PIN, Durum.ayar.pin)).then((v) => {
        Durum.varsayilanPinKoy(v);
        if (v && Durum.yonetim) nag();
      });
    }
  }

  function kapat() {
    // a field being left runs its rules before the screen goes
    const yon = $('yon');
    const a = document.activeElement;
    if (a && yon.contains(a)) a.blur();
    clearTimeout(yonKapanZ);
    Durum.yonetimKoy(false);
    yon.hidden = true;
    document.body.classList.remove('yonAcik');
    Ekran.ayarUygula();
    Ekran.bekle();
    Durum.sonKoy(Date.now());
    Ekran.odakla();
  }

  function yonetimTusu(e) {
    if (e.key !== 'Escape') return;
    e.preventDefault();
    kapat();
  }

  function tamEkran() {
    if (typeof window.znTamEkran === 'function') Promise.resolve().then(() => window.znTamEkran()).catch(() => {});
  }

  function programiKapat() {
    if (!window.confirm('ZEGÖR kapatılsın mı?')) return;
    if (typeof window.znKapat === 'function') Promise.resolve().then(() => window.znKapat()).catch(() => {});
    else window.close();
  }

  // ---- settings tab ---------------------------------------------------------------

  function sureAlani(alan, ad) {
    const v = Durum.sinirli(ad, alan.value);
    alan.value = v;
    Durum.ayarYaz(ad, v);
  }

  function pinAlani() {
    const alan = $('fPin');
    const v = alan.value;
    if (v === '') return;
    if (!/^[0-9]{4}$/.test(v)) {
      alan.value = '';
      ZN.bildir('PIN 4 rakam olmalı.', 'h');
      return;
    }
    Durum.pinDegistir(v).then((tamam) => {
      if (!tamam) return ZN.bildir('PIN kaydedilemedi.', 'h');
      return Durum.ayarKaydet().then(() => ZN.bildir('PIN güncellendi.', 'ok'));
    });
  }

  // ---- campaigns tab ----------------------------------------------------------------

  function slCiz() {
    const satirlar = Durum.slaytlariDuzelt().map((s) => {
      const satir = document.createElement('div');
      satir.className = 'slSatir';
      const alan = (anahtar, yer) => {
        const i = document.createElement('input');
        i.type = 'text';
        i.placeholder = yer;
        i.value = ZN.yazi(s[anahtar]);
        i.addEventListener('input', () => Durum.slaytYaz(s, anahtar, i.value));
        return i;
      };
      const sil = document.createElement('button');
      sil.type = 'button';
      sil.textContent = '×';
      sil.title = 'Slaytı sil';
      sil.addEventListener('click', () => {
        Durum.slaytSil(s);
        slCiz();
      });
      satir.append(alan('b', 'Başlık'), alan('a', 'Alt yazı'), alan('e', 'Etiket'), sil);
      return satir;
    });
    $('slListe').replaceChildren(...satirlar);
  }

  function slaytEkle() {
    Durum.slaytEkle();
    slCiz();
    const yeni = $('slListe').lastElementChild;
    if (yeni) yeni.firstElementChild.focus();
  }

  // ---- statistics tab ---------------------------------------------------------------

  function istCiz() {
    const ist = Durum.ist, idx = Durum.idx;
    const o = ist.o;
    const kodlar = Object.keys(o).sort((a, b) => o[b] - o[a]).slice(0, 30);
    const satirlar = kodlar.map((k) => {
      const tr = document.createElement('tr');
      const u = idx.get(k);
      const h = (t, sinif) => {
        const td = document.createElement('td');
        if (sinif) td.className = sinif;
        td.textContent = t;
        return td;
      };
      tr.append(h(u ? ZN.yazi(u.ad) : '—'), h(k, 'kod'), h(ZN.adet(o[k]), 'sayi'));
      return tr;
    });
    if (!satirlar.length) {
      const tr = document.createElement('tr');
      const td = document.createElement('td');
      td.colSpan = 3;
      td.className = 'bos';
      td.textContent = 'Henüz okutma yok.';
      tr.append(td);
      satirlar.push(tr);
    }
    $('iTablo').replaceChildren(...satirlar);
    const yok = Object.keys(ist.y).slice(0, 40);
    $('iYok').textContent = 'Bulunamayan barkodlar: ' + (yok.length ? yok.join(', ') : 'yok');
  }

  function istSifirla() {
    if (!window.confirm('İstatistik sıfırlansın mı?')) return;
    Durum.istSifirla();
    istCiz();
  }

  // A code a spreadsheet would read as a formula gets the safe leading apostrophe; one
  // holding the delimiter, a quote or a line break is quoted, so the row keeps two cells.
  function csvHucre(t) {
    t = ZN.csvMetin(t);
    return /[;"\n\r]/.test(t) ? '"' + t.replace(/"/g, '""') + '"' : t;
  }

  function bulunamayanCsv() {
    const y = Durum.ist.y;
    const satirlar = Object.keys(y).map((k) => csvHucre(k) + ';' + y[k]);
    return 'Barkod;Okutma\r\n' + satirlar.join('\r\n');
  }

  function bulunamayanAktar() {
    return ZN.disaKaydet('bulunamayan-barkodlar.csv', bulunamayanCsv()).then((yol) => {
      if (yol) ZN.bildir('Kaydedildi: ' + yol, 'ok');
    });
  }

  // Any input restarts the wait of whichever of the two is open.
  function etkinlik(e) {
    if (Durum.yonetim) yonKapanisKur();
    else if (Durum.pin && e.type === 'pointerdown' && $('pin').contains(e.target)) pinKapanisKur();
  }

  function olaylar() {
    for (const tur of ['keydown', 'pointerdown', 'input', 'wheel']) document.addEventListener(tur, etkinlik, true);
    document.addEventListener('keydown', tusBas);
    $('kose').addEventListener('click', koseTik);

    for (const b of $('pin').querySelectorAll('[data-tus]')) b.addEventListener('click', () => pinTus(b.dataset.tus));
    $('pinVazgec').addEventListener('click', pinKapat);

    $('yTam').addEventListener('click', tamEkran);
    $('yKapat').addEventListener('click', programiKapat);
    $('yDon').addEventListener('click', kapat);
    for (const b of $('yon').querySelectorAll('[data-sekme]')) b.addEventListener('click', () => sekmeSec(b.dataset.sekme));

    const yazi = (id, ad) => $(id).addEventListener('input', () => Durum.ayarYaz(ad, $(id).value));
    const secim = (id, ad) => $(id).addEventListener('change', () => Durum.ayarYaz(ad, $(id).value));
    const sure = (id, ad) => $(id).addEventListener('blur', () => sureAlani($(id), ad));
    yazi('fAd', 'ad');
    yazi('fAlt', 'alt');
    sure('fSure', 'sure');
    sure('fBos', 'bos');
    sure('fSl', 'sl');
    secim('fRenk', 'renk');
    $('fPin').addEventListener('blur', pinAlani);
    secim('fSes', 'ses');

    $('slEkle').addEventListener('click', slaytEkle);
    $('slOto').addEventListener('change', () => Durum.ayarYaz('oto', $('slOto').checked));
    yazi('kKayan', 'kayan');

    $('iSifirla').addEventListener('click', istSifirla);
    $('iAktar').addEventListener('click', bulunamayanAktar);
  }

  return { pinAc, pinKapat, pinTus, pinCiz, ac, kapat, slCiz, istCiz, olaylar };
})();

// The customer screen: clock, settings on screen, the scanner and the price.

const Ekran = (function () {
  const AYLAR = ['Ocak', 'Şubat', 'Mart', 'Nisan', 'Mayıs', 'Haziran', 'Temmuz', 'Ağustos', 'Eylül', 'Ekim', 'Kasım', 'Aralık'];
  const GUNLER = ['Pazar', 'Pazartesi', 'Salı', 'Çarşamba', 'Perşembe', 'Cuma', 'Cumartesi'];
  const BIRIMLER = ['adet', 'g', 'kg', 'ml', 'lt', 'm'];
  const miktarBicimi = new Intl.NumberFormat('tr-TR', { maximumFractionDigits: 3 });

  let donus = 0; // return timer
  let sesBag = null;
  let saatZ = 0;

  function saat() {
    const d = new Date();
    ZN.metinYaz($('sZaman'), ZN.ikiHane(d.getHours()) + ':' + ZN.ikiHane(d.getMinutes()));
    ZN.metinYaz($('sTarih'), d.getDate() + ' ' + AYLAR[d.getMonth()] + ' ' + GUNLER[d.getDay()]);
  }

  // The clock is drawn as each minute begins: one wake-up a minute, not four. A timer
  // that comes a moment early draws the old minute and is set again for the rest.
  function saatKur() {
    saat();
    clearTimeout(saatZ);
    saatZ = setTimeout(saatKur, 60000 - (Date.now() % 60000));
  }

  // `hex` mixed with white (or the colour `ile`, 0 to 255 a channel) by `oran`.
  function renkKarisim(hex, oran, ile = 255) {
    const n = parseInt(hex.slice(1), 16);
    const kat = (c) => Math.round(c * (1 - oran) + ile * oran);
    return '#' + [(n >> 16) & 255, (n >> 8) & 255, n & 255].map((c) => kat(c).toString(16).padStart(2, '0')).join('');
  }

  // Relative luminance of a #rrggbb colour, for contrast.
  function parlaklik(hex) {
    const n = parseInt(hex.slice(1), 16);
    const k = (c) => {
      c /= 255;
      return c <= 0.03928 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * k((n >> 16) & 255) + 0.7152 * k((n >> 8) & 255) + 0.0722 * k(n & 255);
  }

  // The accent darkened until white text on it has a contrast of at least 4.5:1 (every
  // theme colour: green and orange have about 3.3:1 as they are), for the pills and
  // badges that carry text.
  function beyazaKoyu(hex) {
    let r = hex;
    for (let oran = 0; oran <= 1; oran += 0.02) {
      r = renkKarisim(hex, oran, 0);
      if (1.05 / (parlaklik(r) + 0.05) >= 4.6) break;
    }
    return r;
  }

  const IKINCIL = '#a9b4cc'; // --ikincil of the style sheet

  function kontrast(a, b) {
    const [x, y] = [parlaklik(a), parlaklik(b)].sort((m, n) => n - m);
    return (x + 0.05) / (y + 0.05);
  }

  // The lightest the stage gets behind a text: the accent's glow (`golge` of it over the
  // stage's top colour) under white lifts, a card's .06 and a chip's .05 on it.
  function sahneEnAcik(hex, golge, kaldirmalar = [0.06]) {
    const n = parseInt(hex.slice(1), 16);
    const ust = [0x0a, 0x11, 0x28];
    const kanal = (i) => {
      let c = ((n >> (16 - 8 * i)) & 255) * golge + ust[i] * (1 - golge);
      for (const k of kaldirmalar) c = c * (1 - k) + 255 * k;
      return Math.round(c);
    };
    return '#' + [0, 1, 2].map((i) => kanal(i).toString(16).padStart(2, '0')).join('');
  }

  // How strong the accent's glow may be: .28 as drawn for the red, less for a light theme
  // colour (yellow, light green), whose glow would wash out the secondary texts over it.
  function golgeOrani(hex) {
    let a = 0.28;
    while (a > 0.06 && kontrast(IKINCIL, sahneEnAcik(hex, a, [0.06, 0.05])) < 4.6) a -= 0.02;
    return Math.round(a * 100) / 100;
  }

  // The accent lightened (at least by .3, as the red it was drawn for) until the price and
  // the large texts it colours read against the lightest stage: a dark theme colour (navy,
  // dark green) is lightened further, or those texts would fade into the stage.
  function okunurAcik(hex, golge) {
    const zemin = sahneEnAcik(hex, golge);
    let r = hex;
    for (let oran = 0.3; oran <= 1; oran += 0.02) {
      r = renkKarisim(hex, Math.min(oran, 1));
      if (kontrast(r, zemin) >= 3.2) break;
    }
    return r;
  }

  function ayarUygula() {
    const ayar = Durum.ayar;
    const renk = /^#[0-9a-f]{6}$/i.test(ZN.yazi(ayar.renk)) ? ZN.yazi(ayar.renk) : Durum.VARS.renk;
    const n = parseInt(renk.slice(1), 16);
    const s = document.documentElement.style;
    s.setProperty('--vurgu', renk);
    const golge = golgeOrani(renk);
    s.setProperty('--vurgu-acik', okunurAcik(renk, golge));
    s.setProperty('--vurgu-golge', 'rgba(' + ((n >> 16) & 255) + ', ' + ((n >> 8) & 255) + ', ' + (n & 255) + ', ' + golge + ')');
    s.setProperty('--vurgu-koyu', beyazaKoyu(renk));
    ZN.metinYaz($('mAd'), ZN.yazi(ayar.ad));
    ZN.metinYaz($('mAlt'), ZN.yazi(ayar.alt));
    Slayt.seritKur();
  }

  function bekle() {
    clearTimeout(donus);
    Hareket.kaldir('giris');
    Hareket.kaldir('bar');
    $('sonuc').hidden = true;
    $('yok').hidden = true;
    $('bekle').hidden = false;
    Durum.panelKoy('bekle');
  }

  // ---- what moves on the customer screen ---------------------------------------------

  const taramaEgrisi = Hareket.egri(0.42, 0, 0.58, 1); // ease-in-out, as the line always swept
  const TARAMA_YOL = 1800; // ms each way
  // The line's glow crosses a few pixels a frame at 15 frames a second: every other frame.
  const TARAMA_BOLEN = 2;
  let tarama = null; // the line and how far it travels, measured when it starts

  // The scan line sweeps while the waiting panel can be seen: not under a slide, the PIN
  // pad or the management screen, which cover it.
  function taramaGuncelle() {
    const gorunur = Durum.panel === 'bekle' && !Durum.slayt && !Durum.pin && !Durum.yonetim;
    if (!gorunur) {
      Hareket.kaldir('tarama');
      return;
    }
    if (Hareket.var('tarama')) return;
    const cizgi = document.querySelector('.tarama');
    tarama = { el: cizgi, yol: cizgi.parentNode.clientHeight * 0.74 };
    Hareket.koy('tarama', (t) => {
      let a = (t % (2 * TARAMA_YOL)) / TARAMA_YOL;
      if (a > 1) a = 2 - a;
      tarama.el.style.transform = 'translateY(' + Math.round(taramaEgrisi(a) * tarama.yol) + 'px)';
    }, TARAMA_BOLEN, true);
  }

  const girisEgrisi = Hareket.egri(0.2, 1.3, 0.4, 1);

  // The panel's entry, started over on every scan: 0.32 s from 94 % size, 16 pixels
  // lower and transparent, with a slight overshoot.
  function girisOynat(panel) {
    Hareket.oynat('giris', 320, (p) => {
      const e = girisEgrisi(p);
      const o = Math.min(1, p * 1.6);
      panel.style.opacity = o >= 1 ? '' : String(o.toFixed(3));
      panel.style.transform = p >= 1 ? '' : 'translateY(' + (16 * (1 - e)).toFixed(1) + 'px) scale(' + (0.94 + 0.06 * e).toFixed(4) + ')';
    }, 1, true);
  }

  // The countdown bar shrinks from the full width to nothing over the result's time.
  function barOynat(sure) {
    const bar = $('rBar');
    Hareket.oynat('bar', sure, (p) => { bar.style.transform = 'scaleX(' + (1 - p).toFixed(4) + ')'; }, 1, true);
  }

  // The two beeps; any failure of the sound system is ignored.
  function bip(iyi) {
    if (ZN.yazi(Durum.ayar.ses) !== '1') return;
    try {
      if (!sesBag) {
        const Baglam = window.AudioContext || window.webkitAudioContext;
        if (!Baglam) return;
        sesBag = new Baglam();
      }
      if (sesBag.state === 'suspended' && sesBag.resume) sesBag.resume().catch(() => {});
      const o = sesBag.createOscillator();
      const g = sesBag.createGain();
      o.type = 'sine';
      o.frequency.value = iyi ? 1320 : 330;
      g.gain.value = 0.08;
      o.connect(g);
      g.connect(sesBag.destination);
      const t = sesBag.currentTime;
      o.start(t);
      o.stop(t + (iyi ? 0.09 : 0.25));
    } catch (e) { /* no sound then */ }
  }

  function cipler(u) {
    const c = [];
    const m = ZN.sayi(u.miktar);
    if (m) c.push(miktarBicimi.format(m) + (BIRIMLER.includes(u.birim) ? ' ' + u.birim : ''));
    if (ZN.yazi(u.mensei).trim()) c.push('Menşe: ' + ZN.yazi(u.mensei).trim());
    if (ZN.yazi(u.raf).trim()) c.push('Reyon ' + ZN.yazi(u.raf).trim());
    if (ZN.yazi(u.kategori).trim()) c.push(ZN.yazi(u.kategori).trim());
    return c.map((t) => {
      const d = document.createElement('span');
      d.className = 'cip';
      d.textContent = t;
      return d;
    });
  }

  // The result of one scanned code; the answer names the count it made.
  function goster(kod) {
    kod = ZN.yazi(kod).replace(/\s+/g, '');
    if (!kod) return;
    Slayt.kapat();
    Durum.sonKoy(Date.now());
    clearTimeout(donus);
    const u = Durum.bul(kod);
    const sonuc = $('sonuc'), yok = $('yok');
    $('bekle').hidden = true;

    if (!u) {
      sonuc.hidden = true;
      yok.hidden = false;
      Durum.panelKoy('yok');
      Hareket.kaldir('bar');
      girisOynat(yok);
      bip(false);
      const sayim = Durum.say('y', kod);
      donus = setTimeout(bekle, 4500);
      return sayim;
    }

    bip(true);
    const sayim = Durum.say('o', ZN.yazi(u.barkod));

    const fiyatli = Durum.fiyatVar(u.fiyat);
    const ind = fiyatli && Durum.fiyatVar(u.eski) && ZN.indirimli(u);
    const rTam = $('rTam'), rKus = $('rKus'), rRozet = $('rRozet'), rEski = $('rEski'), rBirim = $('rBirim');
    $('rAd').textContent = ZN.yazi(u.ad);
    $('rCip').replaceChildren(...cipler(u));
    if (fiyatli) {
      const p = ZN.para(u.fiyat, true);
      const v = p.lastIndexOf(',');
      rTam.textContent = p.slice(0, v);
      rKus.textContent = p.slice(v) + ' ₺';
    } else {
      // never shown as free: the staff are asked instead
      rTam.textContent = 'Fiyat yok';
      rKus.textContent = 'Lütfen personelimize sorun.';
    }
    rRozet.hidden = rEski.hidden = !ind;
    if (ind) {
      rRozet.textContent = '%' + ZN.indirimYuzde(u) + ' İNDİRİM';
      rEski.textContent = ZN.para(u.eski);
    }
    const bf = fiyatli ? ZN.birimFiyat(u) : '';
    rBirim.hidden = !bf;
    rBirim.textContent = bf;
    sonuc.classList.toggle('ind', ind);
    sonuc.classList.toggle('fiyatsiz', !fiyatli);
    yok.hidden = true;
    sonuc.hidden = false;
    fiyatSigdir();
    Durum.panelKoy('sonuc');
    girisOynat(sonuc);

    const sure = Durum.sn('sure') * 1000;
    barOynat(sure);
    donus = setTimeout(bekle, sure);
    return sayim;
  }

  // Keeps the price row inside the panel for any price: the right column beside the
  // price when both fit (the price made smaller if need be), else beneath it.
  // Measured on layout widths, which the entry animation's transform leaves alone.
  function fiyatSigdir() {
    const sonuc = $('sonuc');
    const fiyat = $('rTam').parentNode, sag = $('rRozet').parentNode;
    const satir = fiyat.parentNode;
    sonuc.style.removeProperty('--olcek');
    satir.classList.remove('alt');
    const genis = satir.clientWidth;
    const f = fiyat.offsetWidth, k = sag.offsetWidth;
    const bosluk = k ? parseFloat(getComputedStyle(satir).columnGap) || 0 : 0;
    if (f + bosluk + k <= genis) return;
    let olcek = (genis - bosluk - k) / f;
    if (olcek < 0.75) {
      satir.classList.add('alt');
      olcek = Math.min(1, genis / f);
    }
    if (olcek < 1) sonuc.style.setProperty('--olcek', String(Math.floor(olcek * 0.98 * 1000) / 1000));
  }

  // A key that types one character; shortcuts with Ctrl or Alt alone are not
  // typing (Ctrl with Alt is AltGr, which types on Turkish keyboards).
  function karakterMi(e) {
    if (e.metaKey || (e.ctrlKey !== e.altKey)) return false;
    return e.key.length === 1 || (e.key.length === 2 && e.key.codePointAt(0) > 0xffff);
  }

  // Keys while the customer screen has the keyboard (the PIN pad's F10 is the
  // management part's).
  function musteriTusu(e) {
    if (e.key === 'F11') {
      e.preventDefault();
      if (typeof window.znTamEkran === 'function') Promise.resolve().then(() => window.znTamEkran()).catch(() => {});
      return;
    }
    if (e.key === 'Enter') {
      e.preventDefault();
      Tarayici.enter(e.timeStamp);
      return;
    }
    Slayt.kapat();
    if (!karakterMi(e)) return;
    Tarayici.karakter(e.key, e.timeStamp);
  }

  function dokunus() {
    Durum.sonKoy(Date.now());
    Slayt.kapat();
  }

  // The invisible input holds the keyboard while the customer screen has it: taken
  // back as soon as it goes elsewhere, rather than looked after by a timer.
  function odakla() {
    const gir = $('gir');
    if (!Durum.yonetim && !Durum.pin && document.activeElement !== gir) gir.focus({ preventScroll: true });
  }

  function olaylar() {
    document.addEventListener('pointerdown', dokunus, true);
    const gir = $('gir');
    gir.addEventListener('input', () => { gir.value = ''; });
    gir.addEventListener('blur', () => { setTimeout(odakla, 0); });
    Durum.dinle((ad) => {
      if (ad === 'panel' || ad === 'slayt' || ad === 'pin' || ad === 'yonetim') taramaGuncelle();
    });
    Tarayici.bagla(goster, (s) => Durum.sayimGeriAl(s));
  }

  return { saat, saatKur, ayarUygula, bekle, bip, goster, musteriTusu, odakla, taramaGuncelle, olaylar };
})();

// The customer screen: clock, settings on screen, the scanner and the price.

const Ekran = (function () {
  const AYLAR = ['Ocak', 'Şubat', 'Mart', 'Nisan', 'Mayıs', 'Haziran', 'Temmuz', 'Ağustos', 'Eylül', 'Ekim', 'Kasım', 'Aralık'];
  const GUNLER = ['Pazar', 'Pazartesi', 'Salı', 'Çarşamba', 'Perşembe', 'Cuma', 'Cumartesi'];
  const BIRIMLER = ['adet', 'g', 'kg', 'ml', 'lt', 'm'];
  const miktarBicimi = new Intl.NumberFormat('tr-TR', { maximumFractionDigits: 3 });

  let donus = 0; // return timer
  let sesBag = null;
  let girisAnim = null;
  let barAnim = null;

  function saat() {
    const d = new Date();
    ZN.metinYaz($('sZaman'), ZN.ikiHane(d.getHours()) + ':' + ZN.ikiHane(d.getMinutes()));
    ZN.metinYaz($('sTarih'), d.getDate() + ' ' + AYLAR[d.getMonth()] + ' ' + GUNLER[d.getDay()]);
  }

  function renkKarisim(hex, oran) {
    const n = parseInt(hex.slice(1), 16);
    const kat = (c) => Math.round(c * (1 - oran) + 255 * oran);
    return '#' + [(n >> 16) & 255, (n >> 8) & 255, n & 255].map((c) => kat(c).toString(16).padStart(2, '0')).join('');
  }

  function ayarUygula() {
    const ayar = Durum.ayar;
    const renk = /^#[0-9a-f]{6}$/i.test(ZN.yazi(ayar.renk)) ? ZN.yazi(ayar.renk) : Durum.VARS.renk;
    const n = parseInt(renk.slice(1), 16);
    const s = document.documentElement.style;
    s.setProperty('--vurgu', renk);
    s.setProperty('--vurgu-acik', renkKarisim(renk, 0.3));
    s.setProperty('--vurgu-golge', 'rgba(' + ((n >> 16) & 255) + ', ' + ((n >> 8) & 255) + ', ' + (n & 255) + ', .28)');
    ZN.metinYaz($('mAd'), ZN.yazi(ayar.ad));
    ZN.metinYaz($('mAlt'), ZN.yazi(ayar.alt));
    Slayt.seritKur();
  }

  function bekle() {
    $('sonuc').hidden = true;
    $('yok').hidden = true;
    $('bekle').hidden = false;
    Durum.panelKoy('bekle');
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
    if (barAnim) barAnim.cancel();
    barAnim = $('rBar').animate([{ transform: 'scaleX(1)' }, { transform: 'scaleX(0)' }],
      { duration: sure, easing: 'linear', fill: 'forwards' });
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

  // The panel's entry, started over on every scan.
  function girisOynat(panel) {
    if (girisAnim) girisAnim.cancel();
    girisAnim = panel.animate([
      { opacity: 0, transform: 'translateY(16px) scale(.94)' },
      { opacity: 1, transform: 'none' },
    ], { duration: 320, easing: 'cubic-bezier(.2, 1.3, .4, 1)' });
  }

  // A key that types one character; shortcuts with Ctrl or Alt alone are not
  // typing (Ctrl with Alt is AltGr, which types on Turkish keyboards).
  function karakterMi(e) {
    if (e.metaKey || (e.ctrlKey !== e.altKey)) return false;
    return e.key.length === 1 || (e.key.length === 2 && e.key.codePointAt(0) > 0xffff);
  }

  const BOSLUK = 250; // ms between two keys of one scan

  // The gap between keys is measured on the keys' own time stamps, which the engine
  // takes from the input event: keys delivered late by a busy machine still belong to
  // their scan. Only the gap timer runs on the page's clock; when a key it gave up on
  // turns out to follow within the gap, its cut is undone (count and all) and the
  // scan goes on.
  function tamponBitti() {
    const k = Durum.tamponAl();
    const damga = Durum.tamponDamga;
    Durum.kesikKoy({ kod: k, damga, sayim: k.length >= 6 ? goster(k) : null });
  }

  // Whether a key stamped `damga` follows what the gap timer cut; the cut is then undone.
  function kesikDevam(damga) {
    const k = Durum.kesikAl();
    if (!k) return false;
    if (!(damga - k.damga <= BOSLUK)) return false;
    Durum.sayimGeriAl(k.sayim);
    Durum.tamponKoy(k.kod);
    return true;
  }

  function karakterAl(c, damga) {
    if (Durum.tampon && !(damga - Durum.tamponDamga <= BOSLUK)) {
      // the previous keys ended long before this one, though their timer has not run
      Durum.tamponDurdur();
      tamponBitti();
      Durum.kesikKoy(null);
    } else if (!Durum.tampon) kesikDevam(damga);
    Durum.tamponEkle(c, damga);
    Durum.tamponZamanla(tamponBitti, BOSLUK);
  }

  function enterAl(damga) {
    Durum.tamponDurdur();
    if (Durum.tampon && !(damga - Durum.tamponDamga <= BOSLUK)) {
      tamponBitti(); // a code without Enter, its timer not yet run: this Enter is a new one
      Durum.kesikKoy(null);
    }
    // An Enter right after a code the gap timer has shown ends that code: it is not shown twice.
    const kesik = Durum.kesik;
    if (!Durum.tampon && kesik && damga - kesik.damga <= BOSLUK && kesik.sayim) {
      Durum.kesikKoy(null);
      return;
    }
    if (!Durum.tampon) kesikDevam(damga);
    const k = Durum.tamponAl();
    Durum.kesikKoy(null);
    goster(k);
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
      enterAl(e.timeStamp);
      return;
    }
    Slayt.kapat();
    if (!karakterMi(e)) return;
    karakterAl(e.key, e.timeStamp);
  }

  function dokunus() {
    Durum.sonKoy(Date.now());
    Slayt.kapat();
  }

  function olaylar() {
    document.addEventListener('pointerdown', dokunus, true);
    const gir = $('gir');
    gir.addEventListener('input', () => { gir.value = ''; });
  }

  return { saat, ayarUygula, bekle, bip, goster, musteriTusu, olaylar };
})();

// The customer screen: clock, settings on screen, the scanner and the price.

const el = {};
for (const d of document.querySelectorAll('[id]')) el[d.id] = d;

const AYLAR = ['Ocak', 'Şubat', 'Mart', 'Nisan', 'Mayıs', 'Haziran', 'Temmuz', 'Ağustos', 'Eylül', 'Ekim', 'Kasım', 'Aralık'];
const GUNLER = ['Pazar', 'Pazartesi', 'Salı', 'Çarşamba', 'Perşembe', 'Cuma', 'Cumartesi'];
const BIRIMLER = ['adet', 'g', 'kg', 'ml', 'lt', 'm'];
const miktarBicimi = new Intl.NumberFormat('tr-TR', { maximumFractionDigits: 3 });

let durum = 'bekle'; // 'bekle', 'sonuc' or 'yok'
let donus = 0; // return timer
let tampon = '';
let tamponZ = 0;
let sesBag = null;
let girisAnim = null;
let barAnim = null;

function saat() {
  const d = new Date();
  ZN.metinYaz(el.sZaman, ZN.ikiHane(d.getHours()) + ':' + ZN.ikiHane(d.getMinutes()));
  ZN.metinYaz(el.sTarih, d.getDate() + ' ' + AYLAR[d.getMonth()] + ' ' + GUNLER[d.getDay()]);
}

function renkKarisim(hex, oran) {
  const n = parseInt(hex.slice(1), 16);
  const kat = (c) => Math.round(c * (1 - oran) + 255 * oran);
  return '#' + [(n >> 16) & 255, (n >> 8) & 255, n & 255].map((c) => kat(c).toString(16).padStart(2, '0')).join('');
}

function ayarUygula() {
  const renk = /^#[0-9a-f]{6}$/i.test(ZN.yazi(ayar.renk)) ? ZN.yazi(ayar.renk) : VARS.renk;
  const n = parseInt(renk.slice(1), 16);
  const s = document.documentElement.style;
  s.setProperty('--vurgu', renk);
  s.setProperty('--vurgu-acik', renkKarisim(renk, 0.3));
  s.setProperty('--vurgu-golge', 'rgba(' + ((n >> 16) & 255) + ', ' + ((n >> 8) & 255) + ', ' + (n & 255) + ', .28)');
  ZN.metinYaz(el.mAd, ZN.yazi(ayar.ad));
  ZN.metinYaz(el.mAlt, ZN.yazi(ayar.alt));
  seritKur();
}

function bekle() {
  el.sonuc.hidden = true;
  el.yok.hidden = true;
  el.bekle.hidden = false;
  durum = 'bekle';
}

// The two beeps; any failure of the sound system is ignored.
function bip(iyi) {
  if (ZN.yazi(ayar.ses) !== '1') return;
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

function goster(kod) {
  kod = ZN.yazi(kod).replace(/\s+/g, '');
  if (!kod) return;
  slaytKapat();
  son = Date.now();
  clearTimeout(donus);
  const u = bul(kod);
  el.bekle.hidden = true;

  if (!u) {
    el.sonuc.hidden = true;
    el.yok.hidden = false;
    durum = 'yok';
    girisOynat(el.yok);
    bip(false);
    ist.y[kod] = (ist.y[kod] || 0) + 1;
    istYaz();
    donus = setTimeout(bekle, 4500);
    return { harita: 'y', anahtar: kod };
  }

  bip(true);
  const b = ZN.yazi(u.barkod);
  ist.o[b] = (ist.o[b] || 0) + 1;
  istYaz();

  const fiyatli = fiyatVar(u.fiyat);
  const ind = fiyatli && fiyatVar(u.eski) && ZN.indirimli(u);
  el.rAd.textContent = ZN.yazi(u.ad);
  el.rCip.replaceChildren(...cipler(u));
  if (fiyatli) {
    const p = ZN.para(u.fiyat, true);
    const v = p.lastIndexOf(',');
    el.rTam.textContent = p.slice(0, v);
    el.rKus.textContent = p.slice(v) + ' ₺';
  } else {
    // never shown as free: the staff are asked instead
    el.rTam.textContent = 'Fiyat yok';
    el.rKus.textContent = 'Lütfen personelimize sorun.';
  }
  el.rRozet.hidden = el.rEski.hidden = !ind;
  if (ind) {
    el.rRozet.textContent = '%' + ZN.indirimYuzde(u) + ' İNDİRİM';
    el.rEski.textContent = ZN.para(u.eski);
  }
  const bf = fiyatli ? ZN.birimFiyat(u) : '';
  el.rBirim.hidden = !bf;
  el.rBirim.textContent = bf;
  el.sonuc.classList.toggle('ind', ind);
  el.sonuc.classList.toggle('fiyatsiz', !fiyatli);
  el.yok.hidden = true;
  el.sonuc.hidden = false;
  fiyatSigdir();
  durum = 'sonuc';
  girisOynat(el.sonuc);

  const sure = sn('sure') * 1000;
  if (barAnim) barAnim.cancel();
  barAnim = el.rBar.animate([{ transform: 'scaleX(1)' }, { transform: 'scaleX(0)' }],
    { duration: sure, easing: 'linear', fill: 'forwards' });
  donus = setTimeout(bekle, sure);
  return { harita: 'o', anahtar: b };
}

// Keeps the price row inside the panel for any price: the right column beside the
// price when both fit (the price made smaller if need be), else beneath it.
// Measured on layout widths, which the entry animation's transform leaves alone.
function fiyatSigdir() {
  const satir = el.rTam.parentNode.parentNode;
  const fiyat = el.rTam.parentNode, sag = el.rRozet.parentNode;
  el.sonuc.style.removeProperty('--olcek');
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
  if (olcek < 1) el.sonuc.style.setProperty('--olcek', String(Math.floor(olcek * 0.98 * 1000) / 1000));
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

// A stuck key must not grow the buffer without end; no barcode is this long.
const TAMPON_EN = 256;
const BOSLUK = 250; // ms between two keys of one scan

// The gap between keys is measured on the keys' own time stamps, which the engine
// takes from the input event: keys delivered late by a busy machine still belong to
// their scan. Only the gap timer runs on the page's clock; when a key it gave up on
// turns out to follow within the gap, its cut is undone (count and all) and the
// scan goes on.
let tamponDamga = -Infinity; // time stamp of the buffer's last key
let kesik = null; // { kod, damga, sayim }: what the gap timer last took, or null

function sayimGeriAl(s) {
  if (!s) return;
  const m = ist[s.harita];
  if (m[s.anahtar] > 1) m[s.anahtar]--;
  else delete m[s.anahtar];
  istYaz();
}

function tamponBitti() {
  const k = tampon;
  tampon = '';
  kesik = { kod: k, damga: tamponDamga, sayim: k.length >= 6 ? goster(k) : null };
}

// Whether a key stamped `damga` follows what the gap timer cut; the cut is then undone.
function kesikDevam(damga) {
  if (!kesik) return false;
  const k = kesik;
  kesik = null;
  if (!(damga - k.damga <= BOSLUK)) return false;
  sayimGeriAl(k.sayim);
  tampon = k.kod;
  return true;
}

function karakterAl(c, damga) {
  if (tampon && !(damga - tamponDamga <= BOSLUK)) {
    // the previous keys ended long before this one, though their timer has not run
    clearTimeout(tamponZ);
    tamponBitti();
    kesik = null;
  } else if (!tampon) kesikDevam(damga);
  if (tampon.length < TAMPON_EN) tampon += c;
  tamponDamga = damga;
  clearTimeout(tamponZ);
  tamponZ = setTimeout(tamponBitti, BOSLUK);
}

function enterAl(damga) {
  clearTimeout(tamponZ);
  if (tampon && !(damga - tamponDamga <= BOSLUK)) {
    tamponBitti(); // a code without Enter, its timer not yet run: this Enter is a new one
    kesik = null;
  }
  // An Enter right after a code the gap timer has shown ends that code: it is not shown twice.
  if (!tampon && kesik && damga - kesik.damga <= BOSLUK && kesik.sayim) {
    kesik = null;
    return;
  }
  if (!tampon) kesikDevam(damga);
  const k = tampon;
  tampon = '';
  kesik = null;
  goster(k);
}

// Keys while the customer screen has the keyboard.
function musteriTusu(e) {
  if (e.key === 'F10') {
    e.preventDefault();
    pinAc();
    return;
  }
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
  slaytKapat();
  if (!karakterMi(e)) return;
  karakterAl(e.key, e.timeStamp);
}

function tusBas(e) {
  if (!el.pin.hidden) return pinKlavye(e);
  if (yonetim) return yonetimTusu(e);
  musteriTusu(e);
}

function dokunus() {
  son = Date.now();
  slaytKapat();
}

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

function iki(n) {
  return n < 10 ? '0' + n : String(n);
}

function saat() {
  const d = new Date();
  yazDegisirse(el.sZaman, iki(d.getHours()) + ':' + iki(d.getMinutes()));
  yazDegisirse(el.sTarih, d.getDate() + ' ' + AYLAR[d.getMonth()] + ' ' + GUNLER[d.getDay()]);
}

function yazDegisirse(e, t) {
  if (e.textContent !== t) e.textContent = t;
}

function renkKarisim(hex, oran) {
  const n = parseInt(hex.slice(1), 16);
  const kat = (c) => Math.round(c * (1 - oran) + 255 * oran);
  return '#' + [(n >> 16) & 255, (n >> 8) & 255, n & 255].map((c) => kat(c).toString(16).padStart(2, '0')).join('');
}

function ayarUygula() {
  const renk = /^#[0-9a-f]{6}$/i.test(metin(ayar.renk)) ? metin(ayar.renk) : VARS.renk;
  const n = parseInt(renk.slice(1), 16);
  const s = document.documentElement.style;
  s.setProperty('--vurgu', renk);
  s.setProperty('--vurgu-acik', renkKarisim(renk, 0.3));
  s.setProperty('--vurgu-golge', 'rgba(' + ((n >> 16) & 255) + ', ' + ((n >> 8) & 255) + ', ' + (n & 255) + ', .28)');
  yazDegisirse(el.mAd, metin(ayar.ad));
  yazDegisirse(el.mAlt, metin(ayar.alt));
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
  if (metin(ayar.ses) !== '1') return;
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
  if (metin(u.mensei).trim()) c.push('Menşe: ' + metin(u.mensei).trim());
  if (metin(u.raf).trim()) c.push('Reyon ' + metin(u.raf).trim());
  if (metin(u.kategori).trim()) c.push(metin(u.kategori).trim());
  return c.map((t) => {
    const d = document.createElement('span');
    d.className = 'cip';
    d.textContent = t;
    return d;
  });
}

function goster(kod) {
  kod = metin(kod).replace(/\s+/g, '');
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
    return;
  }

  bip(true);
  const b = metin(u.barkod);
  ist.o[b] = (ist.o[b] || 0) + 1;
  istYaz();

  const ind = ZN.indirimli(u);
  el.rAd.textContent = metin(u.ad);
  el.rCip.replaceChildren(...cipler(u));
  const p = ZN.para(u.fiyat, true);
  const v = p.lastIndexOf(',');
  el.rTam.textContent = p.slice(0, v);
  el.rKus.textContent = p.slice(v) + ' ₺';
  el.rRozet.hidden = el.rEski.hidden = !ind;
  if (ind) {
    el.rRozet.textContent = '%' + ZN.indirimYuzde(u) + ' İNDİRİM';
    el.rEski.textContent = ZN.para(u.eski);
  }
  const bf = ZN.birimFiyat(u);
  el.rBirim.hidden = !bf;
  el.rBirim.textContent = bf;
  el.sonuc.classList.toggle('ind', ind);
  el.yok.hidden = true;
  el.sonuc.hidden = false;
  durum = 'sonuc';
  girisOynat(el.sonuc);

  const sure = sn('sure') * 1000;
  if (barAnim) barAnim.cancel();
  barAnim = el.rBar.animate([{ transform: 'scaleX(1)' }, { transform: 'scaleX(0)' }],
    { duration: sure, easing: 'linear', fill: 'forwards' });
  donus = setTimeout(bekle, sure);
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

function tamponBitti() {
  const k = tampon;
  tampon = '';
  if (k.length >= 6) goster(k);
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
    clearTimeout(tamponZ);
    const k = tampon;
    tampon = '';
    goster(k);
    return;
  }
  slaytKapat();
  if (!karakterMi(e)) return;
  if (tampon.length < TAMPON_EN) tampon += e.key;
  clearTimeout(tamponZ);
  tamponZ = setTimeout(tamponBitti, 250);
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

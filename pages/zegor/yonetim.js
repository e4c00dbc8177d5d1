// The way in for the staff (corner taps, F10, the PIN pad) and the management
// screen with its settings, campaigns and statistics tabs.

let pinGir = '';
let pinMesgul = false; // a four-digit entry is being checked
let pinOturum = 0; // which opening of the pad an answer belongs to
let koseSay = 0;
let koseZ = 0;
let sekme = 'urun';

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
  const noktalar = el.pinNokta.children;
  for (let i = 0; i < noktalar.length; i++) noktalar[i].classList.toggle('dolu', i < pinGir.length);
}

function pinAc() {
  pinOturum++;
  pinGir = '';
  pinMesgul = false;
  pinCiz();
  el.pinIpucu.textContent = pinBozuk ? PIN_BOZUK : 'PIN kodunu girin';
  el.pinIpucu.classList.toggle('hata', pinBozuk);
  slaytKapat();
  clearTimeout(tamponZ);
  tampon = '';
  kesik = null;
  el.pin.hidden = false;
  if (document.activeElement && document.activeElement !== document.body) document.activeElement.blur();
}

function pinKapat() {
  pinOturum++;
  pinGir = '';
  pinMesgul = false;
  el.pin.hidden = true;
  if (!yonetim) el.gir.focus({ preventScroll: true });
}

const PIN_BOZUK = 'Kayıtlı PIN okunamıyor. Sıfırlamak için veri klasöründeki fiyat-ayar.json ayar belgesini silin; ' +
  'program varsayılan PIN ile açılır.';

function pinTus(t) {
  if (el.pin.hidden || pinMesgul) return;
  t = ZN.yazi(t);
  if (t === 'C') pinGir = '';
  else if (t === '←') pinGir = pinGir.slice(0, -1);
  else if (/^[0-9]$/.test(t) && pinGir.length < 4) pinGir += t;
  pinCiz();
  if (pinGir.length < 4) return;
  const girilen = pinGir;
  const oturum = pinOturum;
  pinMesgul = true;
  pinHazir.then(() => !pinBozuk && pinUyar(girilen, ayar.pin)).then((dogru) => {
    if (oturum !== pinOturum) return; // the pad was closed meanwhile
    if (dogru) {
      varsayilanPin = girilen === VARSAYILAN_PIN;
      pinKapat();
      yonAc();
      return;
    }
    bip(false);
    setTimeout(() => {
      if (oturum !== pinOturum) return;
      pinGir = '';
      pinMesgul = false;
      pinCiz();
    }, 300);
  });
}

function pinKlavye(e) {
  if (/^[0-9]$/.test(e.key)) pinTus(e.key);
  else if (e.key === 'Backspace') pinTus('←');
  else if (e.key === 'Escape') pinKapat();
  else return;
  e.preventDefault();
}

// ---- the management screen ------------------------------------------------------

function sekmeSec(ad) {
  sekme = ad;
  for (const b of el.yon.querySelectorAll('[data-sekme]')) b.classList.toggle('etkin', b.dataset.sekme === ad);
  for (const s of el.yon.querySelectorAll('.sekme')) s.hidden = s.id !== 'sk-' + ad;
}

function alanlariDoldur() {
  el.fAd.value = ZN.yazi(ayar.ad);
  el.fAlt.value = ZN.yazi(ayar.alt);
  el.fSure.value = sn('sure');
  el.fBos.value = sn('bos');
  el.fSl.value = sn('sl');
  el.fRenk.value = ZN.yazi(ayar.renk).toLowerCase();
  el.fPin.value = '';
  el.fSes.value = ZN.yazi(ayar.ses) === '0' ? '0' : '1';
  el.kKayan.value = ZN.yazi(ayar.kayan);
  el.slOto.checked = !!ayar.oto;
}

function yonAc() {
  yonetim = true;
  slaytKapat();
  clearTimeout(tamponZ);
  tampon = '';
  kesik = null;
  alanlariDoldur();
  slCiz();
  istCiz();
  sekmeSec(sekme);
  el.yon.hidden = false;
  document.body.classList.add('yonAcik');
  el.yon.scrollTop = 0;
  const nag = () => ZN.bildir('Güvenlik için Ayarlar sekmesinden PIN kodunu değiştirin.', '');
  if (varsayilanPin === true) nag();
  else if (varsayilanPin === null) {
    pinHazir.then(() => pinUyar(VARSAYILAN_PIN, ayar.pin)).then((v) => {
      varsayilanPin = v;
      if (v && yonetim) nag();
    });
  }
}

function yonKapat() {
  // a field being left runs its rules before the screen goes
  const a = document.activeElement;
  if (a && el.yon.contains(a)) a.blur();
  yonetim = false;
  el.yon.hidden = true;
  document.body.classList.remove('yonAcik');
  ayarUygula();
  bekle();
  son = Date.now();
  el.gir.focus({ preventScroll: true });
}

function yonetimTusu(e) {
  if (e.key !== 'Escape') return;
  e.preventDefault();
  yonKapat();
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
  const v = tamSayi(alan.value, SINIR[ad][0], SINIR[ad][1]);
  alan.value = v;
  ayar[ad] = v;
  ayarKaydet();
}

function pinAlani() {
  const v = el.fPin.value;
  if (v === '') return;
  if (!/^[0-9]{4}$/.test(v)) {
    el.fPin.value = '';
    ZN.bildir('PIN 4 rakam olmalı.', 'h');
    return;
  }
  const is = pinHazir.then(() => pinKaydi(v)).then((k) => {
    ayar.pin = k;
    varsayilanPin = v === VARSAYILAN_PIN;
    return true;
  }, () => false);
  pinHazir = is.then(() => {});
  is.then((tamam) => {
    if (!tamam) return ZN.bildir('PIN kaydedilemedi.', 'h');
    return ayarKaydet().then(() => ZN.bildir('PIN güncellendi.', 'ok'));
  });
}

// ---- campaigns tab ----------------------------------------------------------------

function slCiz() {
  if (!Array.isArray(ayar.slaytlar)) ayar.slaytlar = [];
  ayar.slaytlar = ayar.slaytlar.filter(nesneMi);
  const satirlar = ayar.slaytlar.map((s) => {
    const satir = document.createElement('div');
    satir.className = 'slSatir';
    const alan = (anahtar, yer) => {
      const i = document.createElement('input');
      i.type = 'text';
      i.placeholder = yer;
      i.value = ZN.yazi(s[anahtar]);
      i.addEventListener('input', () => {
        s[anahtar] = i.value;
        ayarKaydet();
      });
      return i;
    };
    const sil = document.createElement('button');
    sil.type = 'button';
    sil.textContent = '×';
    sil.title = 'Slaytı sil';
    sil.addEventListener('click', () => {
      const i = ayar.slaytlar.indexOf(s);
      if (i >= 0) ayar.slaytlar.splice(i, 1);
      ayarKaydet();
      slCiz();
    });
    satir.append(alan('b', 'Başlık'), alan('a', 'Alt yazı'), alan('e', 'Etiket'), sil);
    return satir;
  });
  el.slListe.replaceChildren(...satirlar);
}

function slaytEkle() {
  if (!Array.isArray(ayar.slaytlar)) ayar.slaytlar = [];
  ayar.slaytlar.push({ e: 'Kampanya', b: '', a: '' });
  ayarKaydet();
  slCiz();
  const yeni = el.slListe.lastElementChild;
  if (yeni) yeni.firstElementChild.focus();
}

// ---- statistics tab ---------------------------------------------------------------

function istCiz() {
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
    tr.append(h(u ? ZN.yazi(u.ad) : '—'), h(k, 'kod'), h(String(o[k]), 'sayi'));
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
  el.iTablo.replaceChildren(...satirlar);
  const yok = Object.keys(ist.y).slice(0, 40);
  el.iYok.textContent = 'Bulunamayan barkodlar: ' + (yok.length ? yok.join(', ') : 'yok');
}

function istSifirla() {
  if (!window.confirm('İstatistik sıfırlansın mı?')) return;
  ist.o = Object.create(null);
  ist.y = Object.create(null);
  istYaz(true);
  istCiz();
}

// A code a spreadsheet would read as a formula gets the safe leading apostrophe; one
// holding the delimiter, a quote or a line break is quoted, so the row keeps two cells.
function csvHucre(t) {
  t = ZN.csvMetin(t);
  return /[;"\n\r]/.test(t) ? '"' + t.replace(/"/g, '""') + '"' : t;
}

function bulunamayanCsv() {
  const satirlar = Object.keys(ist.y).map((k) => csvHucre(k) + ';' + ist.y[k]);
  return 'Barkod;Okutma\r\n' + satirlar.join('\r\n');
}

function bulunamayanAktar() {
  return ZN.disaKaydet('bulunamayan-barkodlar.csv', bulunamayanCsv()).then((yol) => {
    if (yol) ZN.bildir('Kaydedildi: ' + yol, 'ok');
  });
}

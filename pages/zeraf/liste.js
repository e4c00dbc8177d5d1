// Product list screen: the table, its search and filters, the selection and every counter.

// The product list in stored order (new from the editor at the front, imported at
// the end); nothing sorts it. The selection holds ids, in memory only.
let U = [];
const secili = new Set();
let yuklendi = false; // no save may replace the stored list before it was read

const EN_COK_SATIR = 600;
const ARAMA_BEKLE = 120;

const $ = (id) => document.getElementById(id);
const trSira = new Intl.Collator('tr');

const FILTRE = {
  degisen: degisti,
  indirim: indirimde,
  secili: (u) => secili.has(u.id),
  barkodsuz: barkodHatali,
};

// The lower-cased search text of a product, kept while its fields stay the same.
const aramaOnbellek = new WeakMap();
function aramaMetni(u) {
  const kaynak = yazi(u.ad) + ' ' + yazi(u.barkod) + ' ' + yazi(u.raf) + ' ' + yazi(u.kategori);
  const o = aramaOnbellek.get(u);
  if (o && o.kaynak === kaynak) return o.metin;
  const metin = ZN.kucuk(kaynak);
  aramaOnbellek.set(u, { kaynak: kaynak, metin: metin });
  return metin;
}

function suzulmus() {
  const q = ZN.kucuk($('ara').value.trim());
  const durum = Object.prototype.hasOwnProperty.call(FILTRE, $('filtre').value) ? FILTRE[$('filtre').value] : null;
  const kat = $('kategori').value;
  const sonuc = [];
  for (const u of U) {
    if (kat && yazi(u.kategori) !== kat) continue;
    if (durum && !durum(u)) continue;
    if (q && !aramaMetni(u).includes(q)) continue;
    sonuc.push(u);
  }
  return sonuc;
}

// Labels per product: a whole number from 1 to 99 (not a number: 1).
function adetSayisi(v) {
  const n = Math.trunc(typeof v === 'number' ? v : parseInt(yazi(v), 10));
  return Number.isFinite(n) && n >= 1 ? Math.min(n, 99) : 1;
}

function satirHtml(u) {
  const id = ZN.esc(u.id);
  const barkod = yazi(u.barkod);
  const sec = secili.has(u.id);
  let bk;
  if (barkod === '') bk = '<span class="tire">—</span>';
  else {
    bk = '<span class="mono">' + ZN.esc(barkod) + '</span>';
    if (barkodHatali(u)) bk += '<span class="rz kirmizi" title="Barkod doğrulanamadı">!</span>';
  }
  let ad = '<b>' + ZN.esc(u.ad) + '</b>';
  if (degisti(u)) ad += '<span class="rz kirmizi">yeni fiyat</span>';
  const ind = indirimde(u);
  if (ind) ad += '<span class="rz mor">%' + indirimYuzde(u) + ' indirim</span>';
  const fiyat = (ind ? '<s>' + ZN.para(u.eski) + '</s>' : '') + '<b>' + ZN.para(u.fiyat) + '</b>';
  const rk = [yazi(u.raf), yazi(u.kategori)].filter((t) => t !== '').map(ZN.esc).join(' · ');
  return '<tr data-id="' + id + '"' + (sec ? ' class="sec"' : '') + '>' +
    '<td class="c-sec"><input type="checkbox" class="tik-sec" aria-label="Seç"' + (sec ? ' checked' : '') + '></td>' +
    '<td class="c-bk">' + bk + '</td>' +
    '<td class="c-ad">' + ad + '</td>' +
    '<td class="c-fy">' + fiyat + '</td>' +
    '<td class="c-bf">' + ZN.esc(ZN.birimFiyat(u)) + '</td>' +
    '<td class="c-rk">' + rk + '</td>' +
    '<td class="c-adet"><input type="number" class="adet" min="1" max="99" step="1" value="' + adetSayisi(u.adet) +
    '" aria-label="Adet"></td>' +
    '<td class="c-is"><button type="button" class="btn kucuk duzenle">Düzenle</button></td></tr>';
}

let sonEslesen = [];

function ciz() {
  const liste = suzulmus();
  sonEslesen = liste;
  const n = Math.min(liste.length, EN_COK_SATIR);
  const parcalar = new Array(n);
  for (let i = 0; i < n; i++) parcalar[i] = satirHtml(liste[i]);
  let html = parcalar.join('');
  if (liste.length > EN_COK_SATIR) {
    html += '<tr class="fazla"><td colspan="8">İlk 600 ürün gösteriliyor — aramayı daraltın (' + liste.length +
      ' sonuç).</td></tr>';
  }
  $('govde').innerHTML = html;
  const bos = U.length === 0;
  $('bosKutu').hidden = !bos;
  $('tabloKap').hidden = bos;
  hepsiGuncelle();
  sayac();
}

function hepsiGuncelle() {
  $('hepsi').checked = sonEslesen.length > 0 && sonEslesen.every((u) => secili.has(u.id));
}

function metinYaz(el, t) {
  t = String(t);
  if (el.textContent !== t) el.textContent = t;
}

const binlik = new Intl.NumberFormat('tr-TR');
let sonKategoriler = null;

// Every counter from the whole list (not the filtered part) and the category choices.
function sayac() {
  let degisen = 0;
  let indirimli = 0;
  let secilen = 0;
  const kategoriler = new Set();
  for (const u of U) {
    if (degisti(u)) degisen++;
    if (indirimde(u)) indirimli++;
    if (secili.has(u.id)) secilen++;
    const k = yazi(u.kategori);
    if (k !== '') kategoriler.add(k);
  }
  metinYaz($('kartUrun'), binlik.format(U.length));
  metinYaz($('kartDegisen'), binlik.format(degisen));
  metinYaz($('kartIndirim'), binlik.format(indirimli));
  metinYaz($('kartSecili'), binlik.format(secilen));
  metinYaz($('hapUrun'), U.length);
  metinYaz($('hapDegisen'), degisen);
  $('hapDegisen').hidden = degisen === 0;
  $('topluBtn').disabled = secilen === 0;
  const kaynak = { secili: secilen, degisen: degisen, indirim: indirimli, hepsi: U.length };
  for (const el of document.querySelectorAll('[data-say]')) metinYaz(el, kaynak[el.dataset.say] + ' ürün');
  kategorileriYaz(Array.from(kategoriler).sort(trSira.compare));
}

function kategorileriYaz(liste) {
  const anahtar = liste.join('\n');
  if (anahtar === sonKategoriler) return;
  sonKategoriler = anahtar;
  const secim = $('kategori');
  const onceki = secim.value;
  const secenek = (k) => '<option value="' + ZN.esc(k) + '">' + ZN.esc(k) + '</option>';
  secim.innerHTML = '<option value="">Tüm kategoriler</option>' + liste.map(secenek).join('');
  $('kategoriOneri').innerHTML = liste.map((k) => '<option value="' + ZN.esc(k) + '"></option>').join('');
  if (onceki && liste.includes(onceki)) secim.value = onceki;
  else if (onceki) {
    secim.value = '';
    aramaZamanla(); // the chosen category is gone: show every category again
  }
}

let aramaSaati = 0;
function aramaZamanla() {
  clearTimeout(aramaSaati);
  aramaSaati = setTimeout(ciz, ARAMA_BEKLE);
}

function satirUrunu(el) {
  const tr = el.closest('tr[data-id]');
  if (!tr) return null;
  const id = tr.dataset.id;
  return U.find((u) => yazi(u.id) === id) || null;
}

function listeOlaylari() {
  $('ara').addEventListener('input', aramaZamanla);
  $('filtre').addEventListener('input', aramaZamanla);
  $('kategori').addEventListener('input', aramaZamanla);

  $('hepsi').addEventListener('change', () => {
    const ac = $('hepsi').checked;
    for (const u of suzulmus()) {
      if (ac) secili.add(u.id);
      else secili.delete(u.id);
    }
    ciz();
  });

  const govde = $('govde');
  govde.addEventListener('change', (e) => {
    const t = e.target;
    const u = satirUrunu(t);
    if (!u) return;
    if (t.classList.contains('tik-sec')) {
      if (t.checked) secili.add(u.id);
      else secili.delete(u.id);
      t.closest('tr').classList.toggle('sec', t.checked);
      hepsiGuncelle();
      sayac();
    } else if (t.classList.contains('adet')) {
      u.adet = adetSayisi(t.value);
      t.value = u.adet;
      kaydet();
    }
  });
  govde.addEventListener('click', (e) => {
    if (!e.target.closest('.duzenle')) return;
    const u = satirUrunu(e.target);
    if (u) ac(u.id);
  });
  govde.addEventListener('dblclick', (e) => {
    if (e.target.closest('input, button, select, textarea, label')) return;
    const u = satirUrunu(e.target);
    if (u) ac(u.id);
  });

  $('yeniBtn').addEventListener('click', () => ac());
  $('iceAktarBtn').addEventListener('click', () => iceAktarAc());
  $('disaAktarBtn').addEventListener('click', () => disaAktar());
  $('topluBtn').addEventListener('click', () => topluAc());
}

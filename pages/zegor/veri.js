// The kiosk's three documents and what the page keeps of them: the shared product
// list with its barcode index, the settings over their defaults, the scan counts.

// Set when the program is built; the staff are asked to change it.
const VARSAYILAN_PIN = '@varsayilanPin@';

const VARS = {
  ad: 'Mağazamız',
  alt: 'Fiyat gör',
  sure: 8,
  bos: 45,
  sl: 7,
  renk: '#e11d2e',
  pin: VARSAYILAN_PIN,
  ses: '1',
  slaytlar: [{ e: 'Kampanya', b: 'Hafta sonu fırsatları', a: "Seçili ürünlerde %20'ye varan indirim" }],
  oto: true,
  kayan: '',
};
// Timing settings in seconds: [least, most].
const SINIR = { sure: [3, 60], bos: [10, 600], sl: [3, 60] };

let urunler = [];
let idx = new Map(); // barcode text -> product
let adlar = null; // lower-case names for the quick-fix search, made when first needed
let pinKayitli = false; // whether the stored settings hold a PIN at all
let ayar = ayarKur(null);
let ist = istKur(null);
let yonetim = false;
let son = Date.now(); // last activity

function nesneMi(v) {
  return v !== null && typeof v === 'object' && !Array.isArray(v);
}

// Whole seconds within the bounds; a blank, unreadable or zero entry is the least.
function tamSayi(v, en, ust) {
  let n = Math.trunc(ZN.sayi(v));
  if (!n) n = en;
  return Math.min(ust, Math.max(en, n));
}

// A timing setting as it is used, also when a hand-edited document holds nonsense.
function sn(ad) {
  return tamSayi(ayar[ad], SINIR[ad][0], SINIR[ad][1]);
}

// The defaults with the stored object laid over them field by field.
function ayarKur(kayitli) {
  const a = JSON.parse(JSON.stringify(VARS));
  pinKayitli = nesneMi(kayitli) && Object.prototype.hasOwnProperty.call(kayitli, 'pin');
  if (nesneMi(kayitli)) {
    for (const k of Object.keys(kayitli)) if (k !== '__proto__') a[k] = kayitli[k];
  }
  return a;
}

// Count maps without a prototype, so a scanned "constructor" is just a code.
function sayimlar(v) {
  const m = Object.create(null);
  if (nesneMi(v)) {
    for (const k of Object.keys(v)) {
      const n = Math.floor(Number(v[k]));
      if (n > 0) m[k] = n;
    }
  }
  return m;
}

function istKur(v) {
  if (!nesneMi(v) || !Object.prototype.hasOwnProperty.call(v, 'o')) return { o: Object.create(null), y: Object.create(null) };
  return { o: sayimlar(v.o), y: sayimlar(v.y) };
}

function istYaz(hemen) {
  return ZN.yaz('fiyat-istatistik', ist, hemen);
}

// Only a code of 12 or 7 digits (an EAN stored without its check digit) or one with
// blanks around it has another form; asking barkodCoz only then keeps indexing a
// large list quick.
const KISA_EAN = /^\s*(?:\d{12}|\d{7})\s*$/;

// The full form of a barcode stored without its EAN check digit, else null.
function tamBicim(b) {
  if (!KISA_EAN.test(b) && b.trim() === b) return null;
  const c = ZN.barkodCoz(b);
  return c && c.yazi !== b ? c.yazi : null;
}

// A product under its barcode and the barcode's full EAN form.
function indekseKoy(m, u) {
  if (!u || typeof u !== 'object') return;
  const b = ZN.yazi(u.barkod);
  if (b === '') return;
  m.set(b, u);
  const t = tamBicim(b);
  if (t) m.set(t, u);
}

function indeksle() {
  const m = new Map();
  for (const u of urunler) indekseKoy(m, u);
  idx = m;
  adlar = null;
  el.uSay.textContent = String(urunler.length);
}

// Reads the list anew (through `oku`, the reader of a read-merge-write, when given).
// Answers false when the read gave nothing usable while the page holds products: the
// page then keeps what it had, and nothing is written over a list it could not read.
function yukleUrun(oku) {
  return (oku ? oku() : ZN.oku('urunler')).then((v) => {
    let saglam = true;
    if (Array.isArray(v)) urunler = v;
    else if (urunler.length) saglam = false;
    indeksle();
    return saglam;
  });
}

// A stored price that can be shown: a positive amount below a trillion lira. NaN,
// null, an object, a negative or an absurd amount is no price, never a free product.
const FIYAT_UST = 1e12;
function fiyatVar(v) {
  if (v === null || typeof v === 'object' || typeof v === 'boolean') return false;
  const n = ZN.sayi(v);
  return n > 0 && n < FIYAT_UST;
}

// The product of a scanned code: as stored, or a 12-digit UPC-A scan of a product
// stored as 13-digit EAN and the reverse.
function bul(kod) {
  return idx.get(kod) ||
    (kod.length === 12 && idx.get('0' + kod)) ||
    (kod.length === 13 && kod[0] === '0' && idx.get(kod.slice(1))) ||
    null;
}

// ---- the PIN -------------------------------------------------------------------

let pinHazir = Promise.resolve();
let varsayilanPin = null; // true, false, or null: not known yet
let pinBozuk = false; // a stored PIN that cannot be used: nothing opens the screen

// Only a settings document without a PIN means the default. A stored plain
// four-digit PIN (blanks around it dropped) is hashed and written back at once;
// anything else stored is refused rather than read as the default every
// installation shares.
function pinHazirla() {
  pinBozuk = false;
  if (pinKaydiMi(ayar.pin)) return Promise.resolve();
  if (!pinKayitli) ayar.pin = VARSAYILAN_PIN;
  const duz = typeof ayar.pin === 'string' ? ayar.pin.trim() : ayar.pin;
  if (!duzPinMi(duz)) {
    pinBozuk = true;
    return Promise.resolve();
  }
  const onceki = ayar.pin;
  return pinKaydi(String(duz)).then((k) => {
    if (ayar.pin !== onceki) return; // set anew meanwhile
    ayar.pin = k;
    varsayilanPin = String(duz) === VARSAYILAN_PIN;
    if (pinKayitli) return ZN.yaz('fiyat-ayar', ayar, true);
  });
}

function ayarKaydet() {
  // never written before the PIN is in its hashed form
  return pinHazir.then(() => ZN.yaz('fiyat-ayar', ayar));
}

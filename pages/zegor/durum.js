// The kiosk's shared state and the only functions that change it: the three
// documents (the shared product list with its barcode index, the settings over their
// defaults, the scan counts), the management screen's flag and PIN state with its
// wrong tries, what the customer screen shows (its panel, a slide, the PIN pad) and
// when it was last used. The other parts read it here and change it only by calling
// these functions; a change of what is shown or of the list is announced once to
// whoever listens (`dinle`), with its name.

const $ = (id) => document.getElementById(id);

const Durum = (function () {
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
  let yonetim = false; // the management screen is open
  let son = Date.now(); // last activity
  let panel = 'bekle'; // what the customer screen shows: 'bekle', 'sonuc' or 'yok'
  let slayt = false; // an idle slide is showing
  let pin = false; // the PIN pad is open

  const dinleyiciler = [];
  function dinle(is) {
    dinleyiciler.push(is);
  }
  function duyur(ad) {
    for (const is of dinleyiciler) is(ad);
  }
  // Sets one of the shown states; a change is announced under its name.
  function gosterKoy(ad, eski, yeni, koy) {
    if (eski === yeni) return;
    koy(yeni);
    duyur(ad);
  }

  function nesneMi(v) {
    return v !== null && typeof v === 'object' && !Array.isArray(v);
  }

  // Whole seconds within the bounds; a blank, unreadable or zero entry is the least.
  function tamSayi(v, en, ust) {
    let n = Math.trunc(ZN.sayi(v));
    if (!n) n = en;
    return Math.min(ust, Math.max(en, n));
  }

  // An entry for the timing setting `ad` as it is kept.
  function sinirli(ad, v) {
    return tamSayi(v, SINIR[ad][0], SINIR[ad][1]);
  }

  // A timing setting as it is used, also when a hand-edited document holds nonsense.
  function sn(ad) {
    return sinirli(ad, ayar[ad]);
  }

  // The defaults with the stored object laid over them field by field.
  function ayarKur(kayitli) {
    const a = JSON.parse(JSON.stringify(VARS));
    // An emptied PIN is no PIN: the way staff reset it by hand.
    pinKayitli = nesneMi(kayitli) && Object.prototype.hasOwnProperty.call(kayitli, 'pin') &&
      kayitli.pin !== null && kayitli.pin !== '';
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

  // One more scan under `anahtar` in the map `harita` ('o' found, 'y' not found),
  // written delayed; the answer is what `sayimGeriAl` takes back.
  function say(harita, anahtar) {
    const m = ist[harita];
    m[anahtar] = (m[anahtar] || 0) + 1;
    istYaz();
    return { harita, anahtar };
  }

  function sayimGeriAl(s) {
    if (!s) return;
    const m = ist[s.harita];
    if (m[s.anahtar] > 1) m[s.anahtar]--;
    else delete m[s.anahtar];
    istYaz();
  }

  function istSifirla() {
    ist.o = Object.create(null);
    ist.y = Object.create(null);
    return istYaz(true);
  }

  // ---- the product list and its index ------------------------------------------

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
    $('uSay').textContent = ZN.adet(urunler.length);
    duyur('urunler');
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

  // A new product at the end of the list, in the index at once (a later import row
  // with its barcode updates it).
  function urunEkle(u) {
    urunler.push(u);
    indekseKoy(idx, u);
  }

  // Fields of a product of the list set anew.
  function urunDegistir(u, alanlar) {
    Object.assign(u, alanlar);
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

  // The product stored under a barcode or under the barcode's full EAN form.
  function kayitli(b) {
    return idx.get(b) || idx.get(tamBicim(b));
  }

  // The first product whose Turkish lower-case name holds the text.
  function adIleBul(k) {
    if (!adlar) adlar = urunler.map((u) => ZN.kucuk(u && u.ad));
    const i = adlar.findIndex((a) => a.includes(k));
    return i >= 0 ? urunler[i] : null;
  }

  // ---- the settings --------------------------------------------------------------

  let pinHazir = Promise.resolve();
  let varsayilanPin = null; // true, false, or null: not known yet
  let pinBozuk = false; // a stored PIN that cannot be used: nothing opens the screen

  function ayarKoy(kayitli) {
    ayar = ayarKur(kayitli);
  }

  function ayarKaydet() {
    // never written before the PIN is in its hashed form
    return pinHazir.then(() => ZN.yaz('fiyat-ayar', ayar));
  }

  function ayarYaz(ad, v) {
    ayar[ad] = v;
    return ayarKaydet();
  }

  // The campaign slides as a list of objects, whatever the document held.
  function slaytlariDuzelt() {
    if (!Array.isArray(ayar.slaytlar)) ayar.slaytlar = [];
    ayar.slaytlar = ayar.slaytlar.filter(nesneMi);
    return ayar.slaytlar;
  }

  function slaytEkle() {
    if (!Array.isArray(ayar.slaytlar)) ayar.slaytlar = [];
    ayar.slaytlar.push({ e: 'Kampanya', b: '', a: '' });
    return ayarKaydet();
  }

  function slaytYaz(s, anahtar, v) {
    s[anahtar] = v;
    return ayarKaydet();
  }

  function slaytSil(s) {
    const i = ayar.slaytlar.indexOf(s);
    if (i >= 0) ayar.slaytlar.splice(i, 1);
    return ayarKaydet();
  }

  // Only a settings document without a PIN means the default. A stored plain
  // four-digit PIN (blanks around it dropped) is hashed and written back at once;
  // anything else stored is refused rather than read as the default every
  // installation shares.
  function pinDuzelt() {
    pinBozuk = false;
    if (Ozet.pinKaydiMi(ayar.pin)) return Promise.resolve();
    if (!pinKayitli) ayar.pin = VARSAYILAN_PIN;
    const duz = typeof ayar.pin === 'string' ? ayar.pin.trim() : ayar.pin;
    if (!Ozet.duzPinMi(duz)) {
      pinBozuk = true;
      return Promise.resolve();
    }
    const onceki = ayar.pin;
    return Ozet.pinKaydi(String(duz)).then((k) => {
      if (ayar.pin !== onceki) return; // set anew meanwhile
      ayar.pin = k;
      varsayilanPin = String(duz) === VARSAYILAN_PIN;
      if (pinKayitli) return ZN.yaz('fiyat-ayar', ayar, true);
    });
  }

  // At start-up, once the settings are read; settings are saved only after it.
  function pinHazirla() {
    pinHazir = pinDuzelt().catch(() => {});
    return pinHazir;
  }

  // The PIN reset asked for by a reset document in the data folder (which only whoever
  // can reach the computer's files can put there): the default PIN, hashed and stored at
  // start-up, the wrong tries forgotten, every other setting kept.
  function pinSifirlaIste() {
    ayar.pin = VARSAYILAN_PIN;
    delete ayar.pinKilit;
    pinKayitli = true;
  }

  // ---- wrong PINs in a row ----------------------------------------------------------

  // After five wrong PINs in a row every further try waits: 30 s, doubling up to 15 min.
  // The count and the end of the wait are kept in the settings beside the PIN, so a
  // restart does not clear them.
  const SERBEST_DENEME = 5;
  const ILK_BEKLEME = 30000;
  const EN_UZUN_BEKLEME = 15 * 60000;

  function beklemeSuresi(hata) {
    if (hata < SERBEST_DENEME) return 0;
    return Math.min(EN_UZUN_BEKLEME, ILK_BEKLEME * 2 ** Math.min(20, hata - SERBEST_DENEME));
  }

  // The stored count, whatever a hand-edited document holds.
  function pinKilidi() {
    const k = nesneMi(ayar.pinKilit) ? ayar.pinKilit : {};
    const hata = Number.isInteger(k.hata) && k.hata > 0 ? k.hata : 0;
    const bitis = typeof k.bitis === 'number' && Number.isFinite(k.bitis) ? k.bitis : 0;
    return { hata, bitis };
  }

  // ms until the next try may be made. An end further off than the count's wait (the
  // computer's clock set back, or a hand-edited document) is brought to that wait from
  // now, so the staff are never locked out for longer.
  function pinBeklemeKalan(simdi) {
    const { hata, bitis } = pinKilidi();
    const en = beklemeSuresi(hata);
    if (bitis - simdi > en) {
      ayar.pinKilit = { hata, bitis: simdi + en };
      return en;
    }
    return Math.max(0, bitis - simdi);
  }

  // A try begins: it is counted as wrong and stored before the PIN is checked, so that
  // ending the program during the check loses no count; the right PIN takes it back.
  function pinDenemeBasla(simdi) {
    const hata = pinKilidi().hata + 1;
    ayar.pinKilit = { hata, bitis: simdi + beklemeSuresi(hata) };
    return pinHazir.then(() => ZN.yaz('fiyat-ayar', ayar, true));
  }

  function pinDogruGirildi() {
    if (!Object.prototype.hasOwnProperty.call(ayar, 'pinKilit')) return Promise.resolve(true);
    delete ayar.pinKilit;
    return pinHazir.then(() => ZN.yaz('fiyat-ayar', ayar, true));
  }

  // A new PIN in its hashed form; the answer is whether that worked. Saving is the
  // caller's, as is the notice.
  function pinDegistir(pin) {
    const is = pinHazir.then(() => Ozet.pinKaydi(pin)).then((k) => {
      ayar.pin = k;
      varsayilanPin = pin === VARSAYILAN_PIN;
      return true;
    }, () => false);
    pinHazir = is.then(() => {});
    return is;
  }

  return {
    VARS,
    VARSAYILAN_PIN,
    get urunler() { return urunler; },
    get idx() { return idx; },
    get ayar() { return ayar; },
    get ist() { return ist; },
    get yonetim() { return yonetim; },
    get son() { return son; },
    get panel() { return panel; },
    get pinHazir() { return pinHazir; },
    get pinBozuk() { return pinBozuk; },
    get varsayilanPin() { return varsayilanPin; },
    nesneMi, fiyatVar, sinirli, sn, bul, kayitli, adIleBul,
    yukleUrun, indeksle, urunEkle, urunDegistir,
    ayarKoy, ayarKaydet, ayarYaz, slaytlariDuzelt, slaytEkle, slaytYaz, slaytSil,
    pinHazirla, pinDegistir, pinSifirlaIste,
    pinKilidi, pinBeklemeKalan, pinDenemeBasla, pinDogruGirildi, beklemeSuresi,
    varsayilanPinKoy(v) { varsayilanPin = v; },
    istKoy(v) { ist = istKur(v); },
    say, sayimGeriAl, istSifirla,
    get slayt() { return slayt; },
    get pin() { return pin; },
    dinle,
    yonetimKoy(v) { gosterKoy('yonetim', yonetim, !!v, (x) => { yonetim = x; }); },
    sonKoy(t) { gosterKoy('son', son, t, (x) => { son = x; }); },
    panelKoy(p) { gosterKoy('panel', panel, p, (x) => { panel = x; }); },
    slaytKoy(v) { gosterKoy('slayt', slayt, !!v, (x) => { slayt = x; }); },
    pinKoy(v) { gosterKoy('pin', pin, !!v, (x) => { pin = x; }); },
  };
})();

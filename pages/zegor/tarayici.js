// The barcode scanner: it types like a keyboard, each key a few ms after the last, and
// ends its code with Enter or with nothing. This part alone holds what it typed so far
// and decides which keys are a scan: on the customer screen (a code to show), and in the
// PIN pad (where a scan is never a PIN). Gaps are measured on the keys' own time stamps,
// which the engine takes from the input event: keys delivered late by a busy machine
// still belong to their scan.

const Tarayici = (function () {
  const BOSLUK = 250; // ms between two keys of one scan
  // Closer than this no hand types two keys; scanners type 4–20 ms apart.
  const EL = 35;
  // A stuck key must not grow the buffer without end; no barcode is this long.
  const TAMPON_EN = 256;

  // What a finished code goes to (the customer screen's look-up, answering the count it
  // made) and how a count is taken back; given at start-up.
  let okundu = () => null;
  let geriAl = () => {};

  let tampon = '';
  let tamponDamga = -Infinity; // time stamp of the buffer's last key
  let tamponZ = 0; // the gap timer
  let kesik = null; // { kod, damga, sayim }: what the gap timer last took, or null

  function bagla(okunduIs, geriAlIs) {
    okundu = okunduIs;
    geriAl = geriAlIs;
  }

  function tamponAl() {
    const k = tampon;
    tampon = '';
    return k;
  }

  // The gap timer ran out: a code of at least 6 characters is read, shorter ones dropped.
  function tamponBitti() {
    const k = tamponAl();
    kesik = { kod: k, damga: tamponDamga, sayim: k.length >= 6 ? okundu(k) : null };
  }

  // Whether a key stamped `damga` follows what the gap timer cut; the cut is then undone
  // (count and all) and the scan goes on.
  function kesikDevam(damga) {
    const k = kesik;
    kesik = null;
    if (!k || !(damga - k.damga <= BOSLUK)) return false;
    geriAl(k.sayim);
    tampon = k.kod;
    return true;
  }

  function zamanla() {
    clearTimeout(tamponZ);
    tamponZ = setTimeout(tamponBitti, BOSLUK);
  }

  // One character on the customer screen.
  function karakter(c, damga) {
    if (tampon && !(damga - tamponDamga <= BOSLUK)) {
      // the previous keys ended long before this one, though their timer has not run
      clearTimeout(tamponZ);
      tamponBitti();
      kesik = null;
    } else if (!tampon) kesikDevam(damga);
    if (tampon.length < TAMPON_EN) tampon += c;
    tamponDamga = damga;
    zamanla();
  }

  // Enter on the customer screen: the buffer is read at once.
  function enter(damga) {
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
    const k = tamponAl();
    kesik = null;
    okundu(k);
  }

  // Nothing typed so far counts: the PIN pad or the management screen takes the keys.
  function temizle() {
    clearTimeout(tamponZ);
    tampon = '';
    kesik = null;
    pinSon = -Infinity;
    pinTarama = false;
  }

  // ---- in the PIN pad ------------------------------------------------------------------

  let pinSon = -Infinity; // time stamp of the pad's last key
  let pinTarama = false; // the keys since then are a scan
  let taramaBasi = false; // the last key began a scan: the one before it was its first

  // Whether a key stamped `damga` reaching the open PIN pad is part of a scan: it follows
  // the last key closer than a hand types, or it comes after a full PIN (`dolu`) without
  // the pause a person makes, as the fifth key of a longer code does; an Enter then is a
  // person's confirming, not a scan. A scan lasts until its keys stop for BOSLUK.
  function pinde(damga, { dolu = false, enter: enterMi = false } = {}) {
    const ara = damga - pinSon;
    pinSon = damga;
    taramaBasi = false;
    if (pinTarama) {
      if (ara <= BOSLUK) return true;
      pinTarama = false;
    }
    if (ara < EL || (dolu && !enterMi && ara <= BOSLUK)) {
      pinTarama = true;
      taramaBasi = ara < EL;
      return true;
    }
    return false;
  }

  return {
    BOSLUK, EL,
    get tampon() { return tampon; },
    get taramaBasi() { return taramaBasi; },
    bagla, karakter, enter, temizle, pinde,
  };
})();

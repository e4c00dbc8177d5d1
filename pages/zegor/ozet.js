// SHA-256, HMAC-SHA-256 and PBKDF2-HMAC-SHA-256 of our own, for the stored PIN.
// A page shown from HTML text is not a secure context on every backend, and there
// crypto.subtle is missing; where it is present both must give the same bytes.

const Ozet = (function () {
  const SHA_K = new Int32Array([
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
  ]);
  const SHA_IV = new Int32Array([
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
  ]);

  // One 64-byte block, its 16 words already in w[0..15], folded into the state h.
  function shaBlok(h, w) {
    for (let i = 16; i < 64; i++) {
      const x = w[i - 15], y = w[i - 2];
      const s0 = ((x >>> 7) | (x << 25)) ^ ((x >>> 18) | (x << 14)) ^ (x >>> 3);
      const s1 = ((y >>> 17) | (y << 15)) ^ ((y >>> 19) | (y << 13)) ^ (y >>> 10);
      w[i] = (w[i - 16] + s0 + w[i - 7] + s1) | 0;
    }
    let a = h[0], b = h[1], c = h[2], d = h[3], e = h[4], f = h[5], g = h[6], k = h[7];
    for (let i = 0; i < 64; i++) {
      const S1 = ((e >>> 6) | (e << 26)) ^ ((e >>> 11) | (e << 21)) ^ ((e >>> 25) | (e << 7));
      const t1 = (k + S1 + ((e & f) ^ (~e & g)) + SHA_K[i] + w[i]) | 0;
      const S0 = ((a >>> 2) | (a << 30)) ^ ((a >>> 13) | (a << 19)) ^ ((a >>> 22) | (a << 10));
      const t2 = (S0 + ((a & b) ^ (a & c) ^ (b & c))) | 0;
      k = g; g = f; f = e; e = (d + t1) | 0; d = c; c = b; b = a; a = (t1 + t2) | 0;
    }
    h[0] = (h[0] + a) | 0; h[1] = (h[1] + b) | 0; h[2] = (h[2] + c) | 0; h[3] = (h[3] + d) | 0;
    h[4] = (h[4] + e) | 0; h[5] = (h[5] + f) | 0; h[6] = (h[6] + g) | 0; h[7] = (h[7] + k) | 0;
  }

  function kelimeden(h) {
    const o = new Uint8Array(h.length * 4);
    for (let i = 0; i < h.length; i++) {
      o[i * 4] = h[i] >>> 24; o[i * 4 + 1] = h[i] >>> 16; o[i * 4 + 2] = h[i] >>> 8; o[i * 4 + 3] = h[i];
    }
    return o;
  }

  // Bytes of a text (UTF-8) or of a byte array.
  function baytlar(v) {
    if (v instanceof Uint8Array) return v;
    if (v instanceof ArrayBuffer || ArrayBuffer.isView(v)) return new Uint8Array(v.buffer || v, v.byteOffset || 0, v.byteLength);
    return new TextEncoder().encode(v === null || v === undefined ? '' : String(v));
  }

  // SHA-256 of the bytes of every argument in turn.
  function sha256(...parcalar) {
    const bs = parcalar.map(baytlar);
    let n = 0;
    for (const b of bs) n += b.length;
    const toplam = Math.ceil((n + 9) / 64) * 64;
    const m = new Uint8Array(toplam);
    let o = 0;
    for (const b of bs) { m.set(b, o); o += b.length; }
    m[n] = 0x80;
    const bit = n * 8; // past 2^32 bits the high word is needed too
    const yuksek = Math.floor(bit / 0x100000000);
    m[toplam - 8] = yuksek >>> 24; m[toplam - 7] = yuksek >>> 16; m[toplam - 6] = yuksek >>> 8; m[toplam - 5] = yuksek;
    m[toplam - 4] = bit >>> 24; m[toplam - 3] = bit >>> 16; m[toplam - 2] = bit >>> 8; m[toplam - 1] = bit;
    const h = SHA_IV.slice();
    const w = new Int32Array(64);
    for (let i = 0; i < toplam; i += 64) {
      for (let j = 0; j < 16; j++) {
        const p = i + j * 4;
        w[j] = (m[p] << 24) | (m[p + 1] << 16) | (m[p + 2] << 8) | m[p + 3];
      }
      shaBlok(h, w);
    }
    return kelimeden(h);
  }

  function hmacAnahtar(anahtar) {
    let k = baytlar(anahtar);
    if (k.length > 64) k = sha256(k);
    const ic = new Uint8Array(64).fill(0x36);
    const dis = new Uint8Array(64).fill(0x5c);
    for (let i = 0; i < k.length; i++) { ic[i] ^= k[i]; dis[i] ^= k[i]; }
    return { ic, dis };
  }

  function hmacSha256(anahtar, mesaj) {
    const { ic, dis } = hmacAnahtar(anahtar);
    return sha256(dis, sha256(ic, mesaj));
  }

  // The state after one block of the padded key: every PBKDF2 round starts from it.
  function anahtarDurumu(blok) {
    const h = SHA_IV.slice();
    const w = new Int32Array(64);
    for (let j = 0; j < 16; j++) w[j] = (blok[j * 4] << 24) | (blok[j * 4 + 1] << 16) | (blok[j * 4 + 2] << 8) | blok[j * 4 + 3];
    shaBlok(h, w);
    return h;
  }

  // PBKDF2 with HMAC-SHA-256. Every round after the first hashes a 32-byte value, so
  // it runs on words with the two key states made once: two blocks a round.
  function pbkdf2Sha256(parola, tuz, tekrar, uzunluk) {
    const P = baytlar(parola);
    const S = baytlar(tuz);
    const { ic, dis } = hmacAnahtar(P);
    const icH = anahtarDurumu(ic), disH = anahtarDurumu(dis);
    const h = new Int32Array(8), w = new Int32Array(64);
    const U = new Int32Array(8), T = new Int32Array(8);
    const sonuc = new Uint8Array(uzunluk);
    for (let blok = 1, yer = 0; yer < uzunluk; blok++, yer += 32) {
      const ilk = hmacSha256(P, new Uint8Array([...S, blok >>> 24, (blok >>> 16) & 255, (blok >>> 8) & 255, blok & 255]));
      for (let j = 0; j < 8; j++) U[j] = T[j] = (ilk[j * 4] << 24) | (ilk[j * 4 + 1] << 16) | (ilk[j * 4 + 2] << 8) | ilk[j * 4 + 3];
      for (let r = 1; r < tekrar; r++) {
        for (let j = 0; j < 8; j++) { h[j] = icH[j]; w[j] = U[j]; }
        w[8] = 0x80000000 | 0; w[9] = w[10] = w[11] = w[12] = w[13] = w[14] = 0; w[15] = (64 + 32) * 8;
        shaBlok(h, w);
        for (let j = 0; j < 8; j++) { w[j] = h[j]; h[j] = disH[j]; }
        w[8] = 0x80000000 | 0; w[9] = w[10] = w[11] = w[12] = w[13] = w[14] = 0; w[15] = (64 + 32) * 8;
        shaBlok(h, w);
        for (let j = 0; j < 8; j++) { U[j] = h[j]; T[j] ^= h[j]; }
      }
      sonuc.set(kelimeden(T).subarray(0, Math.min(32, uzunluk - yer)), yer);
    }
    return sonuc;
  }

  // The same through the browser's own implementation; null where there is none.
  function pbkdf2Tarayici(parola, tuz, tekrar, uzunluk) {
    const s = window.crypto && window.crypto.subtle;
    if (!s) return Promise.resolve(null);
    return s.importKey('raw', baytlar(parola), 'PBKDF2', false, ['deriveBits'])
      .then((k) => s.deriveBits({ name: 'PBKDF2', hash: 'SHA-256', salt: baytlar(tuz), iterations: tekrar }, k, uzunluk * 8))
      .then((b) => new Uint8Array(b), () => null);
  }

  function pbkdf2(parola, tuz, tekrar, uzunluk) {
    return pbkdf2Tarayici(parola, tuz, tekrar, uzunluk).then((b) => b || pbkdf2Sha256(parola, tuz, tekrar, uzunluk));
  }

  function b64(b) {
    let s = '';
    for (let i = 0; i < b.length; i++) s += String.fromCharCode(b[i]);
    return btoa(s);
  }

  function b64Coz(t) {
    try {
      const s = atob(String(t));
      const b = new Uint8Array(s.length);
      for (let i = 0; i < s.length; i++) b[i] = s.charCodeAt(i);
      return b;
    } catch (e) {
      return null;
    }
  }

  // Every byte is looked at whatever the first difference, so the time taken says
  // nothing about how much of a guess was right.
  function ayniBaytlar(a, b) {
    if (!a || !b || a.length !== b.length) return false;
    let fark = 0;
    for (let i = 0; i < a.length; i++) fark |= a[i] ^ b[i];
    return fark === 0;
  }

  // ---- the stored PIN ------------------------------------------------------------

  const PIN_TUR = 'pbkdf2-sha256';
  const PIN_TEKRAR = 100000;
  const PIN_TUZ = 16;

  function duzPinMi(p) {
    return (typeof p === 'string' || typeof p === 'number') && /^[0-9]{4}$/.test(String(p));
  }

  // A hashed record we can check; a hand-edited one with an absurd round count is
  // not one (it would hold the page for as long as it asks).
  function pinKaydiMi(k) {
    if (!k || typeof k !== 'object' || k.tur !== PIN_TUR) return false;
    if (!Number.isInteger(k.tekrar) || k.tekrar < 1000 || k.tekrar > 5000000) return false;
    const tuz = b64Coz(k.tuz), ozet = b64Coz(k.ozet);
    return !!tuz && tuz.length >= PIN_TUZ && !!ozet && ozet.length === 32;
  }

  function pinKaydi(pin) {
    const tuz = new Uint8Array(PIN_TUZ);
    window.crypto.getRandomValues(tuz);
    return pbkdf2(String(pin), tuz, PIN_TEKRAR, 32)
      .then((ozet) => ({ tur: PIN_TUR, tekrar: PIN_TEKRAR, tuz: b64(tuz), ozet: b64(ozet) }));
  }

  function pinUyar(pin, kayit) {
    if (!pinKaydiMi(kayit)) return Promise.resolve(false);
    return pbkdf2(String(pin), b64Coz(kayit.tuz), kayit.tekrar, 32).then((o) => ayniBaytlar(o, b64Coz(kayit.ozet)));
  }

  return { sha256, hmacSha256, pbkdf2Sha256, pbkdf2Tarayici, duzPinMi, pinKaydiMi, pinKaydi, pinUyar };
})();

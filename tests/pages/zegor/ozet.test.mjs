// The page's own SHA-256, HMAC-SHA-256 and PBKDF2 against the published vectors
// and against crypto.subtle, and the PIN as the settings document keeps it.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { pbkdf2Sync } from 'node:crypto';
import { tarayiciAc } from '../tarayici.mjs';
import { kioskAc, kalanlariKapat } from './kiosk.mjs';

let tarayici;
let k;
before(async () => {
  tarayici = await tarayiciAc();
  k = await kioskAc(tarayici, { saat: false });
});
after(async () => {
  await k?.kapat();
  await kalanlariKapat();
  await tarayici?.close();
});

// Inputs are texts, or { hex } / { tekrar: [byte, count] } for bytes.
const SHA256 = [ // FIPS 180-2 examples and NIST's long messages
  ['', 'e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855'],
  ['abc', 'ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad'],
  ['abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq', '248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1'],
  ['abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu',
    'cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1'],
  [{ tekrar: [0x61, 1000000] }, 'cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0'],
];
const HMAC = [ // RFC 4231, test cases 1 to 7 (case 5 truncated to 128 bits)
  [{ tekrar: [0x0b, 20] }, 'Hi There', 'b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7'],
  ['Jefe', 'what do ya want for nothing?', '5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843'],
  [{ tekrar: [0xaa, 20] }, { tekrar: [0xdd, 50] }, '773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe'],
  [{ hex: '0102030405060708090a0b0c0d0e0f10111213141516171819' }, { tekrar: [0xcd, 50] },
    '82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b'],
  [{ tekrar: [0x0c, 20] }, 'Test With Truncation', 'a3b6167473100ee06e0c796c2955552b'],
  [{ tekrar: [0xaa, 131] }, 'Test Using Larger Than Block-Size Key - Hash Key First',
    '60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54'],
  [{ tekrar: [0xaa, 131] }, 'This is a test using a larger than block-size key and a larger than block-size data. The key needs to be hashed before being used by the HMAC algorithm.',
    '9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2'],
];
const PBKDF2 = [ // RFC 7914 section 11, and the RFC 6070 inputs with HMAC-SHA-256
  ['passwd', 'salt', 1, 64, '55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783'],
  ['Password', 'NaCl', 80000, 64, '4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d'],
  ['password', 'salt', 1, 32, '120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b'],
  ['password', 'salt', 2, 32, 'ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43'],
  ['password', 'salt', 4096, 32, 'c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a'],
  ['passwordPASSWORDpassword', 'saltSALTsaltSALTsaltSALTsaltSALTsalt', 4096, 40,
    '348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9'],
  ['pass\0word', 'sa\0lt', 4096, 16, '89b69d0516f829893c696226650a8687'],
];

// In the page: the inputs as bytes, and every answer as hex, from our code and from crypto.subtle.
const hesapla = ([sha, hmac, pbkdf2]) => {
  const bayt = (v) => {
    if (typeof v === 'string') return new TextEncoder().encode(v);
    if (v.hex) return new Uint8Array(v.hex.match(/../g).map((h) => parseInt(h, 16)));
    return new Uint8Array(v.tekrar[1]).fill(v.tekrar[0]);
  };
  const hex = (b) => [...new Uint8Array(b)].map((x) => x.toString(16).padStart(2, '0')).join('');
  const s = crypto.subtle;
  return Promise.all([
    Promise.all(sha.map(async ([g]) => [hex(ZEGOR.ozet.sha256(bayt(g))), hex(await s.digest('SHA-256', bayt(g)))])),
    Promise.all(hmac.map(async ([a, m]) => {
      const ak = await s.importKey('raw', bayt(a), { name: 'HMAC', hash: 'SHA-256' }, false, ['sign']);
      return [hex(ZEGOR.ozet.hmacSha256(bayt(a), bayt(m))), hex(await s.sign('HMAC', ak, bayt(m)))];
    })),
    Promise.all(pbkdf2.map(async ([p, t, c, n]) => [hex(ZEGOR.ozet.pbkdf2Sha256(p, t, c, n)), hex(await ZEGOR.ozet.pbkdf2Tarayici(p, t, c, n))])),
  ]);
};

test('SHA-256, HMAC-SHA-256 and PBKDF2-HMAC-SHA-256 give the published vectors, and crypto.subtle agrees', async () => {
  const [sha, hmac, pbkdf2] = await k.sayfa.evaluate(hesapla, [SHA256, HMAC, PBKDF2]);
  SHA256.forEach(([, beklenen], i) => assert.deepEqual(sha[i], [beklenen, beklenen], `SHA-256 #${i}`));
  HMAC.forEach(([, , beklenen], i) => {
    assert.equal(hmac[i][0].slice(0, beklenen.length), beklenen, `HMAC case ${i + 1}`);
    assert.equal(hmac[i][1], hmac[i][0], `HMAC case ${i + 1} through crypto.subtle`);
  });
  PBKDF2.forEach(([, , , , beklenen], i) => assert.deepEqual(pbkdf2[i], [beklenen, beklenen], `PBKDF2 #${i}`));
});

test('every message length around the block edges hashes as node does', async () => {
  const uzunluklar = [1, 54, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129];
  const sonuc = await k.sayfa.evaluate((u) => u.map((n) => {
    const b = new Uint8Array(n).map((_, i) => (i * 7 + 3) & 255);
    return [...ZEGOR.ozet.sha256(b)].map((x) => x.toString(16).padStart(2, '0')).join('');
  }), uzunluklar);
  const { createHash } = await import('node:crypto');
  uzunluklar.forEach((n, i) => {
    const b = Buffer.from(Array.from({ length: n }, (_, j) => (j * 7 + 3) & 255));
    assert.equal(sonuc[i], createHash('sha256').update(b).digest('hex'), `${n} bytes`);
  });
});

test('the stored PIN is salted PBKDF2, made and checked the same without crypto.subtle', async () => {
  const r = await k.sayfa.evaluate(async () => {
    const ilk = await ZEGOR.ozet.pinKaydi('4721');
    const ikinci = await ZEGOR.ozet.pinKaydi('4721');
    Object.defineProperty(window.crypto, 'subtle', { value: undefined, configurable: true });
    const subtlesiz = await ZEGOR.ozet.pinKaydi('4721');
    const sonuc = {
      kayitlar: [ilk, ikinci, subtlesiz],
      tutar: await Promise.all([ZEGOR.ozet.pinUyar('4721', ilk), ZEGOR.ozet.pinUyar('4721', subtlesiz)]),
      tutmaz: await Promise.all([ZEGOR.ozet.pinUyar('4722', ilk), ZEGOR.ozet.pinUyar('', ilk), ZEGOR.ozet.pinUyar('4721', { ...ilk, tekrar: 1e9 }),
        ZEGOR.ozet.pinUyar('4721', { ...ilk, tuz: 'AAAA' }), ZEGOR.ozet.pinUyar('4721', '4721'), ZEGOR.ozet.pinUyar('4721', null)]),
    };
    delete window.crypto.subtle;
    return sonuc;
  });
  const [ilk, ikinci, subtlesiz] = r.kayitlar;
  assert.notEqual(ilk.tuz, ikinci.tuz, 'a new salt every time');
  assert.notEqual(ilk.ozet, ikinci.ozet);
  for (const kayit of r.kayitlar) {
    assert.deepEqual(Object.keys(kayit).sort(), ['ozet', 'tekrar', 'tur', 'tuz']);
    assert.equal(kayit.tur, 'pbkdf2-sha256');
    assert.ok(kayit.tekrar >= 100000);
    const tuz = Buffer.from(kayit.tuz, 'base64');
    assert.ok(tuz.length >= 16);
    assert.equal(kayit.ozet, pbkdf2Sync('4721', tuz, kayit.tekrar, 32, 'sha256').toString('base64'));
  }
  assert.deepEqual(r.tutar, [true, true]);
  assert.deepEqual(r.tutmaz, [false, false, false, false, false, false]);
});

test('a plain four-digit PIN in the settings is accepted and written back hashed at once', async () => {
  const eski = await kioskAc(tarayici, { belgeler: { 'fiyat-ayar': { ad: 'Şube 2', pin: '2580' } } });
  const ayar = await eski.yazildi('fiyat-ayar', (d) => typeof d.pin === 'object');
  assert.equal(ayar.ad, 'Şube 2');
  assert.doesNotMatch(eski.profil.metin('fiyat-ayar'), /2580/);
  assert.equal(ayar.pin.ozet, pbkdf2Sync('2580', Buffer.from(ayar.pin.tuz, 'base64'), ayar.pin.tekrar, 32, 'sha256').toString('base64'));
  await eski.yonetimeGir('2580');
  await eski.ileri(100);
  assert.equal(await eski.sayfa.locator('.bld').count(), 0, 'not the default: no nag');
  await eski.kapat();
});

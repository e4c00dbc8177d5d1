// The customer screen: scanning, look-up, price display, beeps, counts, start-up.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc } from '../tarayici.mjs';
import { kioskAc, urun, kalanlariKapat } from './kiosk.mjs';

let tarayici;
before(async () => { tarayici = await tarayiciAc(); });
after(async () => { await kalanlariKapat(); await tarayici?.close(); });

const URUNLER = [
  urun('869050400001', 'Süt 1 L', 24.5),
  urun('8690000000011', 'Peynir', 15, { eski: 20, miktar: 500, birim: 'g', mensei: 'Kars', raf: 'B3', kategori: 'Şarküteri' }),
  urun('8690000000028', 'Televizyon', 2345.6),
  urun('8690000000035', 'Ayran', 10, { miktar: 300, birim: 'ml' }),
  urun('12345', 'Beş haneli', 3),
  urun('036000291452', 'UPC ürünü', 7),
];

// Counts every sound the page makes; installed before the page's first beep.
const sesSayaci = () => {
  window.__ses = { baglam: 0, ton: [] };
  window.AudioContext = class {
    constructor() { window.__ses.baglam++; this.currentTime = 0; this.destination = {}; this.state = 'running'; }
    createOscillator() {
      const o = { type: '', frequency: { value: 0 }, connect() {}, start() {}, stop: (t) => window.__ses.ton.push([o.frequency.value, t]) };
      return o;
    }
    createGain() { return { gain: { value: 0 }, connect() {} }; }
  };
};

test('start-up: defaults on screen, Turkish clock, nothing but ZEGOR, ZN and the opt-out flag left on window', async () => {
  const k = await kioskAc(tarayici, { belgeler: { urunler: URUNLER } });
  const { sayfa, p } = k;
  // The version comes by its own host call, which may answer after the documents.
  await sayfa.waitForFunction(() => /\d/.test(document.getElementById('surum').textContent)).catch(() => {});
  const r = await sayfa.evaluate(() => ({
    baslik: document.title,
    ad: document.getElementById('mAd').textContent,
    alt: document.getElementById('mAlt').textContent,
    zaman: document.getElementById('sZaman').textContent,
    tarih: document.getElementById('sTarih').textContent,
    odak: document.activeElement.id,
    bekle: document.querySelector('#bekle').innerText.replace(/\s+/g, ' ').trim(),
    kose: (() => { const b = document.getElementById('kose').getBoundingClientRect(); return [b.right, b.top, b.width, b.height]; })(),
    surum: document.getElementById('surum').textContent,
    anahtarlar: Object.keys(window),
  }));
  assert.equal(r.baslik, 'ZEGÖR Kiosk');
  assert.deepEqual([r.ad, r.alt, r.zaman, r.tarih], ['Mağazamız', 'Fiyat gör', '09:05', '13 Ocak Pazartesi']);
  assert.equal(r.odak, 'gir');
  assert.equal(r.bekle, 'Fiyatını görmek için barkodu okutun Ürünü okuyucunun altına tutun');
  assert.deepEqual(r.kose, [1080, 0, 80, 80]);
  assert.equal(r.surum, 'ZEGÖR Kiosk 1.1.0 · ZENİRA ekosistemi');

  // The same host scripts in a page without the kiosk: what is left is the page's own.
  const bos = await sayfa.context().newPage();
  await bos.exposeBinding('__uzakGonder', () => {});
  await bos.addInitScript(() => { window.chrome.webview = { postMessage() {} }; });
  for (const b of p.olaylar.filter((o) => o.olay === 'belgeBetigi')) await bos.addInitScript(b.betik);
  await bos.route('**/*', (r) => r.fulfill({ contentType: 'text/html', body: '<!doctype html><p>boş</p>' }));
  await bos.goto(sayfa.url());
  const temel = new Set(await bos.evaluate(() => Object.keys(window)));
  assert.deepEqual(r.anahtarlar.filter((a) => !temel.has(a)).sort(), ['ZEGOR', 'ZN', '__msKabuk']);

  // The clock moves on every 15 s, by Turkish rules.
  await k.ileri(15 * 60 * 1000);
  assert.equal(await sayfa.evaluate(() => document.getElementById('sZaman').textContent), '09:20');
  await k.kapat();
});

test('scanner: with Enter at once, without Enter 250 ms after the last key; five quick keys only with Enter', async () => {
  const k = await kioskAc(tarayici, { belgeler: { urunler: URUNLER } });
  await k.okut('8690000000028');
  assert.deepEqual((await k.ekran()).panel, ['sonuc']);
  assert.equal((await k.ekran()).ad, 'Televizyon');

  await k.ileri(9000);
  assert.deepEqual((await k.ekran()).panel, ['bekle']);
  await k.okut('8690000000035', { enter: false });
  await k.ileri(249 - 30);
  assert.deepEqual((await k.ekran()).panel, ['bekle']);
  await k.ileri(1);
  assert.equal((await k.ekran()).ad, 'Ayran');

  await k.ileri(9000);
  await k.okut('12345', { enter: false });
  await k.ileri(1000);
  assert.deepEqual((await k.ekran()).panel, ['bekle']);
  // Keys typed by hand with long pauses are dropped too.
  for (const c of '8690000000028') { await k.sayfa.keyboard.press(c); await k.ileri(300); }
  assert.deepEqual((await k.ekran()).panel, ['bekle']);
  await k.okut('12345', { aralik: 0 });
  assert.equal((await k.ekran()).ad, 'Beş haneli');
  const ist = await k.sayfa.evaluate(() => JSON.parse(JSON.stringify(ZEGOR.durum.ist)));
  assert.deepEqual(ist, { o: { 8690000000028: 1, 8690000000035: 1, 12345: 1 }, y: {} });
  await k.kapat();
});

test('look-up by the stored code, its full EAN form and the UPC-A/EAN-13 variants; counted under the stored barcode', async () => {
  const k = await kioskAc(tarayici, { belgeler: { urunler: URUNLER } });
  const durumlar = [
    ['869050400001', 'Süt 1 L'], ['8690504000013', 'Süt 1 L'], ['0869050400001', 'Süt 1 L'],
    ['0036000291452', 'UPC ürünü'], ['36000291452', null], [' 8690000000011 ', 'Peynir'], ['869050400002', null],
  ];
  for (const [kod, ad] of durumlar) {
    await k.sayfa.evaluate((c) => ZEGOR.ekran.goster(c), kod);
    const e = await k.ekran();
    assert.deepEqual(e.panel, [ad ? 'sonuc' : 'yok'], kod);
    if (ad) assert.equal(e.ad, ad, kod);
  }
  await k.ileri(400); // the counts are written delayed
  const ist = await k.yazildi('fiyat-istatistik', (d) => d.o['869050400001'] === 3);
  assert.deepEqual(ist, { o: { 869050400001: 3, '036000291452': 1, 8690000000011: 1 }, y: { 36000291452: 1, 869050400002: 1 } });
  await k.kapat();
});

test('price display: discount badge, old price, split price, chips and unit price', async () => {
  const k = await kioskAc(tarayici, { belgeler: { urunler: URUNLER } });
  const durumlar = [
    ['8690000000011', { tam: '15', kus: ',00 ₺', rozet: '%25 İNDİRİM', eski: '₺20,00', ind: true,
      cip: ['500 g', 'Menşe: Kars', 'Reyon B3', 'Şarküteri'], birim: '₺30,00 / kg' }],
    ['8690000000028', { tam: '2.345', kus: ',60 ₺', rozet: null, eski: null, ind: false, cip: [], birim: null }],
    ['8690000000035', { tam: '10', kus: ',00 ₺', rozet: null, eski: null, ind: false, cip: ['300 ml'], birim: '₺33,33 / lt' }],
  ];
  for (const [kod, beklenen] of durumlar) {
    await k.okut(kod, { aralik: 0 });
    const e = await k.ekran();
    for (const [alan, deger] of Object.entries(beklenen)) assert.deepEqual(e[alan], deger, `${kod} ${alan}`);
  }
  // The old price is struck through and the price of a discounted product glows in the lighter accent.
  const stil = await k.sayfa.evaluate(() => {
    ZEGOR.ekran.goster('8690000000011');
    return {
      cizgi: getComputedStyle(document.getElementById('rEski')).textDecorationLine,
      renk: getComputedStyle(document.querySelector('.fiyat')).color,
    };
  });
  assert.equal(stil.cizgi, 'line-through');
  assert.equal(stil.renk, 'rgb(234, 97, 109)');
  await k.kapat();
});

test('a scan replaces a showing result and restarts the countdown and the return', async () => {
  const k = await kioskAc(tarayici, { belgeler: { urunler: URUNLER } });
  // How much of the countdown bar is left (it moves on the page's clock).
  const bar = () => k.sayfa.evaluate(() => {
    const m = /scaleX\(([\d.]+)\)/.exec(document.getElementById('rBar').style.transform);
    return m ? Number(m[1]) : null;
  });
  const yakin = (v, beklenen, ne) => assert.ok(Math.abs(v - beklenen) <= 0.01, `${ne}: ${v}, not ${beklenen}`);
  await k.okut('8690000000028', { aralik: 0 });
  assert.equal(await bar(), 1, 'full at once');
  await k.ileri(4000);
  yakin(await bar(), 0.5, 'half of 8 s gone');
  await k.ileri(2000);
  yakin(await bar(), 0.25, 'three quarters gone');
  await k.okut('8690000000035', { aralik: 0 });
  assert.equal(await bar(), 1, 'a new scan starts it from full width');
  await k.ileri(4000);
  yakin(await bar(), 0.5, 'the new countdown runs its own 8 s');
  assert.equal((await k.ekran()).ad, 'Ayran');
  await k.ileri(3900); // 13.9 s after the first scan: the first return would have passed
  assert.deepEqual((await k.ekran()).panel, ['sonuc']);
  await k.ileri(100);
  assert.deepEqual((await k.ekran()).panel, ['bekle']);
  // Not found returns after 4.5 s.
  await k.okut('99999999', { aralik: 0 });
  await k.ileri(4499);
  assert.deepEqual((await k.ekran()).panel, ['yok']);
  await k.ileri(1);
  assert.deepEqual((await k.ekran()).panel, ['bekle']);
  await k.kapat();
});

test('beeps: a high short tone when found, a low long one when not; none at all with ses "0"', async () => {
  const k = await kioskAc(tarayici, { belgeler: { urunler: URUNLER } });
  await k.sayfa.evaluate(sesSayaci);
  await k.okut('8690000000028', { aralik: 0 });
  await k.okut('11111111', { aralik: 0 });
  const ses = await k.sayfa.evaluate(() => window.__ses);
  assert.deepEqual(ses, { baglam: 1, ton: [[1320, 0.09], [330, 0.25]] });
  await k.kapat();

  const sessiz = await kioskAc(tarayici, { belgeler: { urunler: URUNLER, 'fiyat-ayar': { ses: '0' } } });
  await sessiz.sayfa.evaluate(sesSayaci);
  await sessiz.okut('8690000000028', { aralik: 0 });
  await sessiz.okut('11111111', { aralik: 0 });
  await sessiz.pinYaz('1111');
  await sessiz.sonunda(() => document.querySelectorAll('#pinNokta .dolu').length === 0);
  assert.deepEqual(await sessiz.sayfa.evaluate(() => window.__ses), { baglam: 0, ton: [] });
  await sessiz.kapat();
});

test('bad documents give the defaults; a stored object overlays them field by field', async () => {
  const k = await kioskAc(tarayici, {
    belgeler: { urunler: '{"barkod":"1"}', 'fiyat-ayar': { ad: 'Köşe Market', alt: null, sure: 5, renk: '#2563eb', x: 1 },
      'fiyat-istatistik': { y: { 123456: 2 } } },
  });
  const r = await k.sayfa.evaluate(() => ({
    n: ZEGOR.durum.urunler.length, ayar: ZEGOR.durum.ayar, ist: JSON.parse(JSON.stringify(ZEGOR.durum.ist)),
    ad: document.getElementById('mAd').textContent, alt: document.getElementById('mAlt').textContent,
    vurgu: getComputedStyle(document.documentElement).getPropertyValue('--vurgu-acik').trim(),
  }));
  assert.equal(r.n, 0);
  assert.deepEqual([r.ayar.ad, r.ayar.sure, r.ayar.bos, r.ayar.sl, r.ayar.x, r.ayar.oto, r.ayar.ses], ['Köşe Market', 5, 45, 7, 1, true, '1']);
  assert.deepEqual(r.ist, { o: {}, y: {} });
  assert.deepEqual([r.ad, r.alt, r.vurgu], ['Köşe Market', '', '#6692f1']);
  await k.kapat();
});

test('every 60 s the list is read again, so a price changed by the label program shows', async () => {
  const k = await kioskAc(tarayici, { belgeler: { urunler: URUNLER } });
  k.profil.yaz('urunler', [urun('8690000000028', 'Televizyon', 1999)]);
  await k.ileri(59000);
  await k.okut('8690000000028', { aralik: 0 });
  assert.equal((await k.ekran()).tam, '2.345');
  await k.ileri(1000);
  await k.sayfa.waitForFunction(() => ZEGOR.durum.urunler.length === 1);
  await k.okut('8690000000028', { aralik: 0 });
  assert.equal((await k.ekran()).tam, '1.999');
  // A list that can no longer be read leaves the kiosk with the one it had.
  k.profil.yaz('urunler', '[{"barkod":');
  await k.ileri(60000);
  await k.okut('8690000000028', { aralik: 0 });
  assert.equal((await k.ekran()).tam, '1.999');
  await k.kapat();
});

test('focus keeper brings the keyboard back to the scanner input', async () => {
  const k = await kioskAc(tarayici, { belgeler: { urunler: URUNLER } });
  await k.sayfa.evaluate(() => document.getElementById('gir').blur());
  assert.notEqual(await k.sayfa.evaluate(() => document.activeElement.id), 'gir');
  await k.ileri(1500);
  assert.equal(await k.sayfa.evaluate(() => document.activeElement.id), 'gir');
  // Its own text is never kept.
  await k.sayfa.keyboard.type('abc');
  assert.equal(await k.sayfa.evaluate(() => document.getElementById('gir').value), '');
  await k.kapat();
});

// Keys given with their own input times (ms after the first), as the engine stamps
// them, each delivered `teslim` ms late. On real time: Playwright's clock would stamp
// the keys with its own time.
async function damgali(k, tuslar) {
  const cdp = await k.sayfa.context().newCDPSession(k.sayfa);
  const t0 = Date.now() / 1000;
  for (const [tus, ms, teslim = 0] of tuslar) {
    if (teslim) await new Promise((r) => setTimeout(r, teslim));
    const ortak = { key: tus, timestamp: t0 + ms / 1000 };
    if (tus === 'Enter') {
      await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...ortak, code: 'Enter', windowsVirtualKeyCode: 13 });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...ortak, code: 'Enter', windowsVirtualKeyCode: 13 });
    } else {
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', ...ortak, text: tus });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...ortak });
    }
  }
  await cdp.detach();
}
// A scan's keys 5 ms apart; the one at `gec` reaches the page `gecikme` ms late.
const tarama = (kod, { bas = 0, gec = -1, gecikme = 0, enter = true } = {}) =>
  [...kod, ...(enter ? ['Enter'] : [])].map((c, i) => [c, bas + i * 5, i === gec ? gecikme : 0]);

test('gaps are measured on the keys\' own time stamps: a late delivery never splits a scan, a real pause does', async () => {
  const k = await kioskAc(tarayici, { belgeler: { urunler: URUNLER }, saat: false });
  const bekle = (ms) => new Promise((r) => setTimeout(r, ms));
  const durumlar = [
    // [what the keys are, product shown at the end, not-found counts]
    ['a scan whose 7th key arrives 400 ms late, with Enter', tarama('8690000000028', { gec: 6, gecikme: 400 }), 'Televizyon'],
    ['its Enter arrives 600 ms late', tarama('8690000000035', { gec: 13, gecikme: 600 }), 'Ayran'],
    ['without Enter, the 9th key 300 ms late', tarama('8690000000011', { gec: 8, gecikme: 300, enter: false }), 'Peynir'],
    ['five keys then Enter, the Enter 300 ms late', tarama('12345', { gec: 5, gecikme: 300 }), 'Beş haneli'],
  ];
  for (const [ne, tuslar, ad] of durumlar) {
    await damgali(k, tuslar);
    await bekle(400);
    const e = await k.ekran();
    assert.deepEqual([e.panel, e.ad], [['sonuc'], ad], ne);
  }
  let ist = await k.sayfa.evaluate(() => JSON.parse(JSON.stringify(ZEGOR.durum.ist)));
  assert.deepEqual(ist, { o: { 8690000000028: 1, 8690000000035: 1, 8690000000011: 1, 12345: 1 }, y: {} });

  // A real pause of 300 ms inside the input: the keys before it are dropped (too few)
  // or read alone, and the keys after it are a scan of their own.
  await damgali(k, [...tarama('123', { enter: false }), ...tarama('8690000000028', { bas: 310 })]);
  await bekle(400);
  assert.equal((await k.ekran()).ad, 'Televizyon');
  await damgali(k, [...tarama('8690000', { enter: false }), ...tarama('8690000000035', { bas: 335 })]);
  await bekle(400);
  assert.equal((await k.ekran()).ad, 'Ayran');
  ist = await k.sayfa.evaluate(() => JSON.parse(JSON.stringify(ZEGOR.durum.ist)));
  assert.deepEqual(ist.y, { 8690000: 1 });
  await k.kapat();
});

test('prices that are no price are never shown as free; the discount per cent comes from whole kuruş', async () => {
  const urunler = [
    urun('2000000000001', 'Yok NaN', 'abc'), urun('2000000000002', 'Yok null', null), urun('2000000000003', 'Yok nesne', {}),
    urun('2000000000004', 'Yok eksi', -5), urun('2000000000005', 'Yok dev', 1e15), urun('2000000000006', 'Yok sıfır', 0),
    urun('2000000000007', 'Eski dev', 10, { eski: 1e15 }),
    urun('2000000000008', 'Oran 1', 271.10, { eski: 433.76 }), urun('2000000000009', 'Oran 2', 12.5, { eski: 20 }),
    urun('2000000000010', 'Oran 3', 2.99, { eski: 3.99 }),
  ];
  const k = await kioskAc(tarayici, { belgeler: { urunler } });
  const durumlar = [
    ['2000000000001', { tam: 'Fiyat yok', rozet: null, eski: null, birim: null }],
    ['2000000000002', { tam: 'Fiyat yok' }], ['2000000000003', { tam: 'Fiyat yok' }], ['2000000000004', { tam: 'Fiyat yok' }],
    ['2000000000005', { tam: 'Fiyat yok' }], ['2000000000006', { tam: 'Fiyat yok' }],
    ['2000000000007', { tam: '10', kus: ',00 ₺', rozet: null, eski: null }],
    ['2000000000008', { tam: '271', rozet: '%38 İNDİRİM', eski: '₺433,76' }],
    ['2000000000009', { tam: '12', rozet: '%38 İNDİRİM', eski: '₺20,00' }],
    ['2000000000010', { tam: '2', rozet: '%25 İNDİRİM' }],
  ];
  for (const [kod, beklenen] of durumlar) {
    await k.sayfa.evaluate((c) => ZEGOR.ekran.goster(c), kod);
    const e = await k.ekran();
    assert.deepEqual(e.panel, ['sonuc'], kod);
    for (const [alan, deger] of Object.entries(beklenen)) assert.deepEqual(e[alan], deger, `${kod} ${alan}`);
    assert.doesNotMatch(e.tam, /^0$|e|\d{8}/, kod);
  }
  // The slides show the same per cent, and no product without a price.
  const slaytlar = await k.sayfa.evaluate(() => ZEGOR.slayt.liste().filter((s) => s.urun).map((s) => s.b + ' ' + s.e));
  assert.deepEqual(slaytlar, ['Oran 1 %38 indirim', 'Oran 2 %38 indirim', 'Oran 3 %25 indirim']);
  await k.kapat();
});

test('nothing leaves the result panel for any price up to 9.999.999,99 with an old price and a unit price', async () => {
  const fiyatlar = [[12499.5, 14990], [9999999.99, 12000000], [999999.99, 1999999.99], [88888.88, 99999.99], [1.5, 2], [9999999.99, 0]];
  const urunler = fiyatlar.map(([f, e], i) => urun('300000000000' + i, 'Ürün ' + i + ' Çok uzun bir ürün adı ile beş litrelik ambalaj', f,
    { eski: e, miktar: 5, birim: 'lt', mensei: 'Türkiye', raf: 'A12', kategori: 'Temizlik' }));
  const k = await kioskAc(tarayici, { belgeler: { urunler } });
  for (const boyut of [{ width: 1366, height: 768 }, { width: 1920, height: 1080 }, { width: 1280, height: 1024 }]) {
    await k.sayfa.setViewportSize(boyut);
    for (let i = 0; i < fiyatlar.length; i++) {
      await k.sayfa.evaluate((c) => ZEGOR.ekran.goster(c), urunler[i].barkod);
      await k.ileri(400); // past the entry animation
      const tasan = await k.sayfa.evaluate(() => {
        const panel = document.getElementById('sonuc').getBoundingClientRect();
        const disari = [];
        for (const id of ['rAd', 'rTam', 'rKus', 'rRozet', 'rEski', 'rBirim']) {
          const e = document.getElementById(id);
          if (e.hidden) continue;
          const r = e.getBoundingClientRect();
          if (r.left < panel.left || r.right > panel.right || r.top < panel.top || r.bottom > panel.bottom ||
            e.scrollWidth > e.clientWidth + 1) disari.push(`${id} ${e.textContent} ${Math.round(r.left)}–${Math.round(r.right)} in ${Math.round(panel.left)}–${Math.round(panel.right)}`);
        }
        return disari;
      });
      assert.deepEqual(tasan, [], `${boyut.width}×${boyut.height} ${fiyatlar[i]}`);
    }
  }
  await k.kapat();
});

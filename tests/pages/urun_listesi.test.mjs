// The label program and the kiosk, each in its own host process on one profile, saving
// the one product list: a save based on an old read never overwrites a newer one.
// A hook in a page holds its write between its read and the host, as a slow write would.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { tarayiciAc } from './tarayici.mjs';
import { uzakSayfa } from './uzak_sayfa.mjs';
import { programProfili } from '../surucu/uzak.mjs';
import { ZERAF } from './zeraf/zeraf.mjs';
import { kioskAc, urun, izle, kalanlariKapat } from './zegor/kiosk.mjs';
import { yukTesti } from './urun_listesi_yuk.mjs';

let tarayici;
before(async () => { tarayici = await tarayiciAc(); });
after(async () => { await kalanlariKapat(); await tarayici?.close(); });

const LISTE = [
  urun('8690000000011', 'Un', 10, { id: 'L0', fiyatTarih: 100, basildi: 200 }),
  urun('8690000000028', 'Şeker', 55, { id: 'K5', fiyatTarih: 100, basildi: 200 }),
  urun('8690000000035', 'Tuz', 7, { id: 'X', fiyatTarih: 100, basildi: 200 }),
];

function ortakProfil() {
  const pr = programProfili('zegor', { urunler: LISTE });
  const klasor = join(pr.ortam.LOCALAPPDATA, 'Programs', 'ZENIRA-zeraf');
  mkdirSync(klasor, { recursive: true });
  writeFileSync(join(klasor, 'ZERAF.exe'), '');
  return pr;
}

async function etiketAc(pr) {
  const w = izle(await uzakSayfa(tarayici, { program: ZERAF, ortam: pr.ortam }));
  await w.sayfa.evaluate(() => window.ZERAF.hazir);
  return w;
}

// Holds the page's next write of a document before it reaches the host, whichever host
// function the page writes with, until `ac()`.
async function kapiKur(sayfa) {
  await sayfa.evaluate(() => {
    let ilk = true;
    window.__kapi = { bekliyor: false };
    const acilis = new Promise((r) => { window.__kapi.ac = r; });
    for (const ad of ['znVeriYaz', 'znVeriYazSurumlu']) {
      const asil = window[ad];
      if (typeof asil !== 'function') continue;
      window[ad] = (...a) => {
        if (!ilk) return asil(...a);
        ilk = false;
        window.__kapi.bekliyor = true;
        return acilis.then(() => asil(...a));
      };
    }
  });
  return {
    tutuldu: async () => {
      for (let i = 0; i < 400; i++) {
        if (await sayfa.evaluate(() => window.__kapi.bekliyor)) return;
        await new Promise((r) => setTimeout(r, 25));
      }
      throw new Error('the write never reached the hook');
    },
    ac: () => sayfa.evaluate(() => window.__kapi.ac()),
  };
}

async function yonetimAc(k) {
  await k.yonetimeGir();
}

async function hizliDuzeltBaslat(k, barkod, fiyat) {
  await k.sayfa.evaluate(() => document.querySelectorAll('.bld').forEach((b) => b.remove()));
  await k.sayfa.fill('#hAra', barkod);
  await k.sayfa.fill('#hFiyat', fiyat);
  await k.sayfa.click('#hKaydet');
}

const bildirim = async (k) => {
  await k.sonunda(() => document.querySelector('#bildirim .bld'));
  return k.sayfa.evaluate(() => {
    const b = document.querySelector('#bildirim .bld');
    return { ok: b.classList.contains('ok'), metin: b.textContent };
  });
};

// Every pending save of the label page, run now; true when each was stored.
const etiketKaydet = (w, is) => w.sayfa.evaluate((is) => {
  new Function('Z', is)(window.ZERAF);
  window.ZERAF.kayit.kaydet();
  return window.ZN.bekleyenleriYaz();
}, is);

const fiyatlar = (l) => Object.fromEntries(l.map((u) => [u.id, u.fiyat]));

test('the label program saves a price while a kiosk quick fix that read the list earlier is on its way: both stay, for good',
  async () => {
    const pr = ortakProfil();
    const etiket = await etiketAc(pr);
    const k = await kioskAc(tarayici, { profil: pr });
    try {
      await yonetimAc(k);
      const kapi = await kapiKur(k.sayfa);
      await hizliDuzeltBaslat(k, '8690000000028', '5001');
      await kapi.tutuldu(); // the kiosk has read the list (L0 at 10) and waits to write

      assert.equal(await etiketKaydet(etiket, "Z.durum.urunDegistir(Z.durum.urunler.find((u) => u.id === 'L0'), { fiyat: 1001 });"), true);
      assert.deepEqual(fiyatlar(pr.belge('urunler')), { L0: 1001, K5: 55, X: 7 });

      await kapi.ac();
      const b = await bildirim(k);
      assert.equal(b.ok, true, b.metin);
      assert.match(b.metin, /^Şeker: ₺5\.001,00/);
      assert.deepEqual(fiyatlar(pr.belge('urunler')), { L0: 1001, K5: 5001, X: 7 });

      // The label program's next save, of another product, keeps both prices; its own
      // screen shows its price, not the one the kiosk read earlier.
      assert.equal(await etiketKaydet(etiket, "Z.durum.urunDegistir(Z.durum.urunler.find((u) => u.id === 'X'), { adet: 3 });"), true);
      const l = pr.belge('urunler');
      assert.deepEqual(fiyatlar(l), { L0: 1001, K5: 5001, X: 7 });
      assert.equal(l.find((u) => u.id === 'X').adet, 3);
      assert.deepEqual(await etiket.sayfa.evaluate(() => window.ZERAF.durum.urunler.map((u) => [u.id, u.fiyat])),
        [['L0', 1001], ['K5', 5001], ['X', 7]]);
    } finally {
      await etiket.kapat();
      await k.kapat();
    }
  });

test('a kiosk quick fix lands while the label program\'s save that read the list earlier is on its way: the fix stays, for good',
  async () => {
    const pr = ortakProfil();
    const etiket = await etiketAc(pr);
    const k = await kioskAc(tarayici, { profil: pr });
    try {
      await yonetimAc(k);
      const kapi = await kapiKur(etiket.sayfa);
      const kayit = etiketKaydet(etiket, "Z.durum.urunDegistir(Z.durum.urunler.find((u) => u.id === 'L0'), { fiyat: 1001 });");
      await kapi.tutuldu(); // the label program has read the list (K5 at 55) and waits to write

      await hizliDuzeltBaslat(k, '8690000000028', '5001');
      const b = await bildirim(k);
      assert.equal(b.ok, true, b.metin);
      assert.deepEqual(fiyatlar(pr.belge('urunler')), { L0: 10, K5: 5001, X: 7 });

      await kapi.ac();
      assert.equal(await kayit, true);
      assert.deepEqual(fiyatlar(pr.belge('urunler')), { L0: 1001, K5: 5001, X: 7 });
      assert.equal(await etiket.sayfa.evaluate(() => window.ZERAF.durum.urunler.find((u) => u.id === 'K5').fiyat), 5001);

      // Later saves here and a reload in the kiosk still have the fix.
      assert.equal(await etiketKaydet(etiket, "Z.durum.urunDegistir(Z.durum.urunler.find((u) => u.id === 'X'), { adet: 2 });"), true);
      assert.deepEqual(fiyatlar(pr.belge('urunler')), { L0: 1001, K5: 5001, X: 7 });
      await k.sayfa.evaluate(() => ZEGOR.durum.yukleUrun());
      assert.equal(await k.sayfa.evaluate(() => ZEGOR.durum.urunler.find((u) => u.id === 'K5').fiyat), 5001);
    } finally {
      await etiket.kapat();
      await k.kapat();
    }
  });

// Another program stores the list before each of this page's writes, every time: the
// page tries a bounded number of times, then says plainly that nothing was saved.
test('a list that another program keeps changing: each page gives up after five tries and says so; nothing of it is stored',
  async () => {
    const pr = ortakProfil();
    const etiket = await etiketAc(pr);
    const k = await kioskAc(tarayici, { profil: pr });
    const mesgul = (sayfa) => sayfa.evaluate(() => {
      window.__deneme = 0;
      const asil = window.__asil || window.znVeriYazSurumlu;
      window.__asil = asil;
      window.znVeriYazSurumlu = async (ad, metin, taban) => {
        window.__deneme++;
        const l = JSON.parse(await window.znVeri(ad));
        l[2].adet = (l[2].adet || 0) + 1;
        await window.znVeriYaz(ad, JSON.stringify(l));
        return asil(ad, metin, taban);
      };
    });
    try {
      await yonetimAc(k);
      await mesgul(k.sayfa);
      await hizliDuzeltBaslat(k, '8690000000028', '5001');
      const b = await bildirim(k);
      assert.deepEqual(b, { ok: false, metin: 'Ürün listesi başka bir programca değiştirildi; kaydedilemedi, yeniden deneyin.' });
      assert.equal(await k.sayfa.evaluate(() => window.__deneme), 5);
      assert.equal(pr.belge('urunler').find((u) => u.id === 'K5').fiyat, 55);

      await mesgul(etiket.sayfa);
      assert.equal(await etiketKaydet(etiket, "Z.durum.urunDegistir(Z.durum.urunler.find((u) => u.id === 'L0'), { fiyat: 1001 });"), false);
      assert.equal(await etiket.sayfa.evaluate(() => window.__deneme), 5);
      assert.equal(await etiket.sayfa.evaluate(() => document.querySelector('#bildirim .bld.h')?.textContent),
        'Ürün listesi başka bir programca değiştirildi; kaydedilemedi, yeniden deneyin.');
      assert.equal(pr.belge('urunler').find((u) => u.id === 'L0').fiyat, 10);
      // The change stays on the page; the next save, with the list quiet, stores it.
      await etiket.sayfa.evaluate(() => { window.znVeriYazSurumlu = window.__asil; });
      assert.equal(await etiketKaydet(etiket, ''), true);
      assert.equal(pr.belge('urunler').find((u) => u.id === 'L0').fiyat, 1001);
    } finally {
      await etiket.kapat();
      await k.kapat();
    }
  });

test('both programs edit, import, reload and get killed at random: every acknowledged change is stored, no file is torn', async () => {
  const r = await yukTesti(tarayici, { saniye: Number(process.env.ZENIRA_YUK_SANIYE || 30), urunSayisi: 2000, enAzOnay: 20 });
  console.log(`rounds ${r.tur}, acknowledged ${r.onaylanan}, conflicts retried ${r.cakisma}, kills ${r.oldurme}, ` +
    `reloads ${r.yeniden}, reads ${r.okuma}, torn ${r.yirtik}, lost ${r.kayip}, seed ${r.tohum}`);
  assert.equal(r.yirtik, 0);
  assert.deepEqual(r.kayiplar, []);
  assert.ok(r.onaylanan >= 5, 'too few acknowledged changes to mean anything');
});

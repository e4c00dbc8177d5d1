// The kiosk and the label program at once, each in its own zenira-uzak process,
// on one profile's product list.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { tarayiciAc } from '../tarayici.mjs';
import { uzakSayfa } from '../uzak_sayfa.mjs';
import { programProfili } from '../../surucu/uzak.mjs';
import { ZERAF } from '../zeraf/zeraf.mjs';
import { kioskAc, urun, izle, kalanlariKapat } from './kiosk.mjs';

let tarayici;
before(async () => { tarayici = await tarayiciAc(); });
after(async () => { await kalanlariKapat(); await tarayici?.close(); });

// Both products printed after their last price change: neither counts as changed.
const LISTE = [
  urun('8690000000011', 'Köy Ekmeği', 15, { id: 'a', eski: 15, fiyatTarih: 100, basildi: 200 }),
  urun('8690000000028', 'Süt', 30, { id: 'b', fiyatTarih: 100, basildi: 200 }),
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

async function hizliDuzelt(k, ara, fiyat) {
  await k.yonetimeGir();
  await k.sayfa.fill('#hAra', ara);
  await k.sayfa.fill('#hFiyat', fiyat);
  await k.sayfa.click('#hKaydet');
  await k.sonunda(() => document.querySelector('.bld.ok'));
}

const etiketteDurum = (w, id) => w.sayfa.evaluate((i) => {
  const u = window.ZERAF.durum.urunler.find((x) => x.id === i);
  return { fiyat: u.fiyat, eski: u.eski, degisti: window.ZERAF.etiket.degisti(u) };
}, id);

test('a label-program save, then a quick fix in the kiosk: both stay, and the label program opened next shows the change', async () => {
  const pr = ortakProfil();
  const etiket = await etiketAc(pr);
  const k = await kioskAc(tarayici, { profil: pr });

  await etiket.sayfa.evaluate(() => { window.ZERAF.durum.urunDegistir(window.ZERAF.durum.urunler.find((u) => u.id === 'b'), { adet: 4 }); window.ZERAF.kayit.kaydet(); });
  await k.yazildi('urunler', (l) => l.find((u) => u.id === 'b').adet === 4);

  await hizliDuzelt(k, 'ekmeğ', '12,90');
  const l = pr.belge('urunler');
  assert.deepEqual(l.map((u) => [u.id, u.fiyat, u.eski, u.adet]), [['a', 12.9, 15, 1], ['b', 30, 0, 4]]);
  await etiket.kapat();

  const yeni = await etiketAc(pr);
  assert.deepEqual(await etiketteDurum(yeni, 'a'), { fiyat: 12.9, eski: 15, degisti: true });
  assert.equal((await etiketteDurum(yeni, 'b')).degisti, false);
  await yeni.kapat();
  await k.kapat();
});

test('a quick fix, then a label-program save, then a kiosk reload: the fixed price stays and shows as changed', async () => {
    const pr = ortakProfil();
    const etiket = await etiketAc(pr);
    const k = await kioskAc(tarayici, { profil: pr });
    await hizliDuzelt(k, 'ekmeğ', '12,90');
    await etiket.sayfa.evaluate(() => { window.ZERAF.durum.urunDegistir(window.ZERAF.durum.urunler.find((u) => u.id === 'b'), { adet: 4 }); window.ZERAF.kayit.kaydet(); });
    await k.yazildi('urunler', (l) => l.find((u) => u.id === 'b').adet === 4);
    try {
      await k.sayfa.evaluate(() => ZEGOR.durum.yukleUrun());
      assert.equal(await k.sayfa.evaluate(() => ZEGOR.durum.urunler.find((u) => u.id === 'a').fiyat), 12.9);
      assert.deepEqual(await etiketteDurum(etiket, 'a'), { fiyat: 12.9, eski: 15, degisti: true });
    } finally {
      await etiket.kapat();
      await k.kapat();
    }
  });

// The label page stays open through all of it; each of its saves reads the stored list
// again and merges by id.
test('kiosk quick fixes and an import while the label page is open; its edit wins, its deletion stays, every save keeps the kiosk\'s work',
  async () => {
    const pr = ortakProfil();
    pr.yaz('urunler', [...LISTE, urun('8690000000035', 'Beyaz Peynir', 120, { id: 'c', fiyatTarih: 100, basildi: 200 }),
      urun('8690000000042', 'Yumurta', 80, { id: 'd', fiyatTarih: 100, basildi: 200 })]);
    const etiket = await etiketAc(pr);
    const k = await kioskAc(tarayici, { profil: pr });
    try {
      // The kiosk: a quick fix of a, and an import of a new product.
      await hizliDuzelt(k, 'ekmeğ', '12,90');
      await k.sayfa.evaluate(() => document.querySelectorAll('.bld').forEach((b) => b.remove()));
      await k.sayfa.fill('#aMetin', 'Barkod;Ürün adı;Fiyat\n8691111111116;Ayran;9,5');
      await k.sayfa.click('#aAktar');
      await k.sonunda(() => document.querySelector('#bildirim .bld'));

      // Here: a count, a price edit of c and the deletion of d, saved in one write.
      await etiket.sayfa.evaluate(() => {
        const Z = window.ZERAF;
        Z.durum.urunDegistir(Z.durum.urunler.find((u) => u.id === 'b'), { adet: 4 });
        Z.durum.urunDegistir(Z.durum.urunler.find((u) => u.id === 'c'), { fiyat: 125 });
        Z.durum.urunler.splice(Z.durum.urunler.findIndex((u) => u.id === 'd'), 1);
        Z.kayit.kaydet();
      });
      let l = await k.yazildi('urunler', (x) => x.find((u) => u.id === 'b').adet === 4);
      assert.deepEqual(l.map((u) => [u.ad, u.fiyat]), [['Köy Ekmeği', 12.9], ['Süt', 30], ['Beyaz Peynir', 125], ['Ayran', 9.5]]);
      // The label page shows what the kiosk stored: the fixed price as changed, the new product.
      assert.deepEqual(await etiketteDurum(etiket, 'a'), { fiyat: 12.9, eski: 15, degisti: true });
      assert.equal(await etiket.sayfa.evaluate(() => window.ZERAF.durum.urunler.some((u) => u.ad === 'Ayran')), true);

      // The kiosk fixes c again; a later save here (a count) keeps both fixes and its own edit's successor.
      await k.sayfa.fill('#hAra', 'peynir');
      await k.sayfa.fill('#hFiyat', '119');
      await k.sayfa.click('#hKaydet');
      await k.yazildi('urunler', (x) => x.find((u) => u.id === 'c').fiyat === 119);
      await etiket.sayfa.evaluate(() => { window.ZERAF.durum.urunDegistir(window.ZERAF.durum.urunler.find((u) => u.id === 'b'), { adet: 5 }); window.ZERAF.kayit.kaydet(); });
      l = await k.yazildi('urunler', (x) => x.find((u) => u.id === 'b').adet === 5);
      assert.deepEqual(l.map((u) => [u.ad, u.fiyat]), [['Köy Ekmeği', 12.9], ['Süt', 30], ['Beyaz Peynir', 119], ['Ayran', 9.5]]);
    } finally {
      await etiket.kapat();
      await k.kapat();
    }
  });

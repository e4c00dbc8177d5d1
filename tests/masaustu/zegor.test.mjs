// The price-check kiosk in the real desktop window (zenira-zegor under Xvfb, keys through
// the X server): the whole screen at 800 × 600 and 1080 × 1920, the PIN pad and the
// management screen closing themselves, wrong PINs bringing a wait that outlives a
// restart, a scan into the PIN pad that opens nothing, a quick fix under half the old
// price offering to clear it. The long waits are real time (the engine's clock cannot be
// moved from outside), so the one of 2 minutes runs beside the others.
import { test, describe } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { programProfili } from '../surucu/uzak.mjs';
import { ZEGOR, atla, bekle, beklenen, ekranAc, baslat, pencereBul, geometri, kapat, profil } from './ortak.mjs';

const neden = atla || (!existsSync(ZEGOR) ? `${ZEGOR} is not built` : false);
// RESIM=folder keeps a screenshot of each screen looked at.
const RESIM = process.env.RESIM;
if (RESIM) mkdirSync(RESIM, { recursive: true });

const URUNLER = [
  { id: 's', barkod: '8690000000011', ad: 'Süt', fiyat: 5 },
  { id: 'p', barkod: '8093000000019', ad: 'Kodu PIN ile başlayan', fiyat: 7 },
  { id: 't', barkod: '8690000000028', ad: 'Televizyon', fiyat: 23595.19, eski: 23595.19 },
  { id: 'y', barkod: '8690504000013', ad: 'Sütaş Tam Yağlı Süzme Peynir', fiyat: 89.9, eski: 119.9, miktar: 500, birim: 'g',
    mensei: 'Türkiye', raf: 'B3', kategori: 'Şarküteri' },
];
const toplam = (m) => Object.values(m || {}).reduce((a, b) => a + b, 0);
// The management screen opened with the right PIN: the settings stored, no wrong try left.
const acik = (k) => () => (k.ayar()?.pin?.tur && !('pinKilit' in k.ayar()) ? true : undefined);

// The kiosk on a screen of its own, full screen and answering; `p` is its profile.
async function kioskAc(en, boy, { p, belgeler = {} } = {}) {
  const ekran = await ekranAc(en, boy);
  p = p || programProfili('zegor', { urunler: URUNLER, ...belgeler }, profil());
  const k = { ekran, p };
  k.xd = (...a) => execFileSync('xdotool', a, { env: { ...process.env, DISPLAY: ekran.DISPLAY } });
  // a scanner: keys 5 ms apart, then the Return key (one "key" command: digits are keys)
  k.tara = (kod, { enter = true } = {}) => k.xd('key', '--delay', '5', ...kod, ...(enter ? ['Return'] : []));
  // a person at the keyboard
  k.yaz = (metin) => k.xd('type', '--delay', '150', metin);
  k.tus = (...t) => k.xd('key', '--delay', '150', ...t);
  // scans counted under their products (a code read wrong counts as not found, apart)
  k.sayim = () => toplam(k.p.belge('fiyat-istatistik')?.o);
  k.ayar = () => k.p.belge('fiyat-ayar');
  k.resim = (ad) => {
    if (RESIM) execFileSync('import', ['-window', 'root', join(RESIM, `${en}x${boy}-${ad}.png`)], { env: { ...process.env, DISPLAY: ekran.DISPLAY } });
  };
  k.baslat = async () => {
    k.s = baslat(ZEGOR, [], { ...k.p.ortam, DISPLAY: ekran.DISPLAY });
    k.pencere = await pencereBul(ekran.DISPLAY, k.s.cocuk.pid);
    await beklenen('full screen', () => {
      const g = geometri(ekran.DISPLAY, k.pencere);
      return g.genislik === en && g.yukseklik === boy ? true : undefined;
    });
    k.xd('mousemove', String(en - 1), String(boy - 1));
    k.xd('windowfocus', '--sync', k.pencere);
    // ready once a scan is counted
    const once = k.sayim();
    await beklenen('the first scan counted', async () => {
      k.tara('8690000000011');
      await bekle(1500);
      return k.sayim() > once ? true : undefined;
    }, 90000, 0);
  };
  // Whether a scan now is counted: only the customer screen takes it.
  k.taraninSayildi = async () => {
    const once = k.sayim();
    k.tara('8690000000011');
    await bekle(1200);
    return k.sayim() > once;
  };
  k.kapat = async () => {
    kapat(ekran.DISPLAY, k.pencere);
    assert.deepEqual(await k.s.bitis, { kod: 0, sinyal: null });
  };
  await k.baslat();
  return k;
}

describe('the kiosk program in the real window', { skip: neden, concurrency: 2 }, () => {
  test('the management screen returns to the customer screen by itself 2 minutes after its last input', async () => {
    const k = await kioskAc(1920, 1080);
    try {
      k.tus('F10');
      k.yaz('8093');
      await beklenen('the management screen', acik(k), 10000);
      await bekle(1000);
      k.resim('yonetim');
      // a scan is input there too (the staff scan into its fields): the last one
      assert.equal(await k.taraninSayildi(), false, 'the management screen has the keys');
      const son = Date.now();
      await bekle(son + 121000 - Date.now());
      assert.equal(await k.taraninSayildi(), true, 'back on the customer screen');
      await k.kapat();
    } finally {
      k.ekran.kapat();
    }
  });

  for (const [en, boy] of [[800, 600], [1080, 1920]]) {
    test(`${en} × ${boy}: full screen is the whole screen, whatever the windowed minimum, and a scan shows`, async () => {
      const k = await kioskAc(en, boy, { belgeler: { 'fiyat-ayar': { ad: 'Yıldız Market', kayan: 'Kartlı alışverişlerde 3 taksit' } } });
      try {
        const g = geometri(k.ekran.DISPLAY, k.pencere);
        assert.deepEqual([g.x, g.y, g.genislik, g.yukseklik], [0, 0, en, boy]);
        k.resim('bekleme');
        k.tara('8690504000013');
        await bekle(1500);
        k.resim('sonuc');
        assert.ok(k.sayim() >= 2);
        await k.kapat();
      } finally {
        k.ekran.kapat();
      }
    });
  }

  test('the PIN pad closes by itself 30 s after its last key; a scan into it, beginning with the PIN, opens nothing', async () => {
    const k = await kioskAc(1366, 768);
    try {
      k.tus('F10');
      const acildi = Date.now();
      await bekle(800);
      // The default PIN's digits first, at scanner speed, with Return and without.
      k.tara('8093000000019');
      await bekle(600);
      k.tara('8093', { enter: false });
      await bekle(1200);
      assert.equal(k.ayar(), undefined, 'no PIN was tried: nothing stored');
      assert.equal(await k.taraninSayildi(), false, 'the pad is still open');
      await bekle(acildi + 27000 - Date.now());
      assert.equal(await k.taraninSayildi(), false, 'still open before 30 s: scans keep no one at the pad, nor close it');
      await bekle(acildi + 31500 - Date.now());
      assert.equal(await k.taraninSayildi(), true, 'closed 30 s after its last key');
      await k.kapat();
    } finally {
      k.ekran.kapat();
    }
  });

  test('five wrong PINs bring a wait, shown counting down, that a restart keeps; the right PIN after it opens and resets', async () => {
    const k = await kioskAc(1366, 768);
    try {
      k.tus('F10');
      for (let i = 0; i < 5; i++) {
        k.yaz('1111');
        await beklenen(`wrong try ${i + 1} stored`, () => (k.ayar()?.pinKilit?.hata === i + 1 ? true : undefined), 10000);
        await bekle(2500); // checked (the PBKDF2 of the PIN) and the digits cleared
      }
      const kilit = await beklenen('five wrong tries stored', () => (k.ayar()?.pinKilit?.hata === 5 ? k.ayar().pinKilit : undefined), 10000);
      k.resim('pin-bekleme');
      // The right PIN during the wait is not tried.
      k.yaz('8093');
      await bekle(1200);
      assert.deepEqual(k.ayar().pinKilit, kilit);
      await k.kapat();
      // A restart keeps the wait.
      await k.baslat();
      k.tus('F10');
      k.yaz('8093');
      await bekle(1200);
      assert.deepEqual(k.ayar().pinKilit, kilit, 'the wait outlived the restart');
      k.resim('pin-bekleme-yeniden');
      await bekle(kilit.bitis + 1500 - Date.now());
      k.tus('Escape', 'F10');
      k.yaz('8093');
      await beklenen('the right PIN opening', acik(k), 10000);
      assert.equal(await k.taraninSayildi(), false, 'the management screen is open');
      await k.kapat();
    } finally {
      k.ekran.kapat();
    }
  });

  test('a quick fix under half the old price offers to clear it, cleared by default, and shows what customers will see', async () => {
    const k = await kioskAc(1366, 768);
    try {
      k.tus('F10');
      k.yaz('8093');
      await beklenen('the management screen', acik(k), 10000);
      await bekle(800);
      // The products tab's fields by the keyboard: the frame's three buttons, the four
      // tabs, the file, the text area and "Aktar", then the quick fix's search field.
      k.tus(...Array(11).fill('Tab'));
      k.tara('8690000000028', { enter: false });
      k.tus('Tab');
      k.yaz('12,90');
      await bekle(800);
      k.resim('hizli-duzelt');
      // On through the choice (the one checked, clearing) to "Kaydet".
      k.tus('Tab', 'Tab', 'Return');
      const u = await beklenen('the fix saved', () => {
        const x = k.p.belge('urunler')?.find((v) => v.barkod === '8690000000028');
        return x && x.fiyat === 12.9 ? x : undefined;
      }, 10000);
      assert.equal(u.eski, 0, 'the old price cleared: no false discount');
      await k.kapat();
    } finally {
      k.ekran.kapat();
    }
  });
});

// The price-check kiosk in the real desktop window: a barcode scanner played through
// the X server while both cores are busy, as on a shop's loaded till computer.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { programProfili } from '../surucu/uzak.mjs';
import { ZEGOR, atla, bekle, beklenen, ekranAc, baslat, pencereBul, geometri, kapat, profil } from './ortak.mjs';

const neden = atla || (!existsSync(ZEGOR) ? `${ZEGOR} is not built` : false);

let ekran;
before(async () => { if (!neden) ekran = await ekranAc(); });
after(() => ekran?.kapat());

function ean(d) {
  let t = 0;
  for (let i = d.length - 1, a = 3; i >= 0; i--, a = 4 - a) t += Number(d[i]) * a;
  return d + ((10 - (t % 10)) % 10);
}

// One busy loop a core, at the shell's own priority.
function yukBaslat(adet = 2) {
  return Array.from({ length: adet }, () => spawn('sh', ['-c', 'while :; do :; done'], { stdio: 'ignore' }));
}

describe('the kiosk program', { skip: neden }, () => {
  test('opens full screen by itself; 200 scans at 4–6 ms a key on a machine with both cores busy are read whole, ended by Return or by the gap', async () => {
    const kodlar = Array.from({ length: 20 }, (_, i) => ean('869100' + String(100000 + i * 4871).slice(0, 6)));
    // A five-character code is read only when Return ends it: the gap alone drops it.
    const KISA = '12345';
    const urunler = [...kodlar, KISA].map((barkod, i) => ({ id: 'u' + i, barkod, ad: 'Ürün ' + i, fiyat: 10 + i }));
    const p = programProfili('zegor', { urunler }, profil());
    const s = baslat(ZEGOR, [], { ...p.ortam, DISPLAY: ekran.DISPLAY });
    const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
    const xd = (...a) => execFileSync('xdotool', a, { env: { ...process.env, DISPLAY: ekran.DISPLAY } });
    // Full screen shortly after opening: the whole 1920 × 1080 screen, no frame.
    await beklenen('full screen', () => {
      const g = geometri(ekran.DISPLAY, pencere);
      return g.genislik === 1920 && g.yukseklik === 1080 ? true : undefined;
    });
    xd('mousemove', '960', '540');
    xd('windowfocus', '--sync', pencere);
    // The page is ready once a scan is counted.
    const ilk = kodlar[0];
    await beklenen('the first scan counted', async () => {
      xd('key', '--delay', '5', ...ilk, 'Return');
      await bekle(1500);
      return p.belge('fiyat-istatistik')?.o?.[ilk] > 0 ? true : undefined;
    }, 90000, 0);
    await bekle(800);
    const once = p.belge('fiyat-istatistik');
    const toplam = (m) => Object.values(m).reduce((a, b) => a + b, 0);

    // A scanner is a device: its keys reach the X server on time whatever the load, and
    // the server stamps them as they come. The player and the X server therefore run
    // ahead of the busy loops (where the test may raise priorities); the kiosk does not.
    const oncelikli = process.getuid?.() === 0;
    if (oncelikli) execFileSync('renice', ['-n', '-20', '-p', String(ekran.pid)], { stdio: 'ignore' });
    // A scanner types each key 4 to 6 ms after the last; it ends the code with the Return
    // key, or with nothing, read after the 250 ms gap. One xdotool "key" command sends the
    // digits and Return alike (its "type" takes "\n" for another key, and every word
    // after it for text).
    const tara = (gecikme, kod, enter) => execFileSync(oncelikli ? 'nice' : 'xdotool',
      [...(oncelikli ? ['-n', '-20', 'xdotool'] : []), 'key', '--delay', String(gecikme), ...kod, ...(enter ? ['Return'] : [])],
      { env: { ...process.env, DISPLAY: ekran.DISPLAY } });
    const yuk = yukBaslat();
    let kisa = 0;
    try {
      for (let i = 0; i < 200; i++) {
        if (i % 10 === 9) {
          tara(4 + (i % 3), KISA, true);
          kisa++;
        } else {
          tara(4 + (i % 3), kodlar[i % kodlar.length], i % 2 === 0);
        }
        await bekle(320);
      }
    } finally {
      for (const c of yuk) c.kill('SIGKILL');
    }
    // Every scan is counted once: under its product, or under the fragment looked up.
    const son = await beklenen('all scans counted', () => {
      const b = p.belge('fiyat-istatistik');
      return b && toplam(b.o) + toplam(b.y) >= toplam(once.o) + toplam(once.y) + 200 ? b : undefined;
    }, 60000, 250).catch(() => p.belge('fiyat-istatistik'));
    // No fragment was ever looked up: every scan counted under its product, the short
    // code's too (so Return ended it).
    assert.deepEqual(son.y, once.y, 'codes that matched nothing');
    assert.equal(toplam(son.o) - toplam(once.o), 200);
    assert.equal((son.o[KISA] || 0) - (once.o[KISA] || 0), kisa, 'the five-character code, ended by Return');
    kapat(ekran.DISPLAY, pencere);
    assert.deepEqual(await s.bitis, { kod: 0, sinyal: null });
  });
});

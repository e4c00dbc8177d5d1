// What the real window shows in the engine's place, in Turkish: the page of an address
// that cannot be opened (with "Yeniden dene"), and a page's confirmation as a GTK box
// under the program's title whose Enter keeps things as they were.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { existsSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  SAHNE, ZERAF, GORUNTU, atla, bekle, beklenen, ekranAc, profil, baslat, xdotool, pencereBul, geometri, kapat,
  ekranPikseli, ekranResmi,
} from './ortak.mjs';
import { programProfili } from '../surucu/uzak.mjs';
import { belge, urun } from '../pages/zeraf/zeraf.mjs';

let ekran;
before(async () => { if (!atla) ekran = await ekranAc(); });
after(() => ekran?.kapat());

// Many pixels of the "Yeniden dene" red in the middle of the window: the page is ours.
function kirmiziDugmeVar(g) {
  let n = 0;
  for (let y = g.y + 200; y < g.y + g.yukseklik - 100; y += 12) {
    const [r, gr, b] = ekranPikseli(ekran.DISPLAY, g.x + Math.round(g.genislik / 2) - 150, y);
    if (r > 170 && gr < 70 && b < 80) n++;
  }
  return n > 0;
}

// A port nothing listens on (yet).
async function bosPort() {
  const s = createServer();
  await new Promise((coz) => s.listen(0, '127.0.0.1', coz));
  const { port } = s.address();
  await new Promise((coz) => s.close(coz));
  return port;
}

describe('an address that cannot be opened', { skip: atla }, () => {
  test('shows the program\'s Turkish page at that address; "Yeniden dene" loads it again', async (t) => {
    const port = await bosPort();
    const adres = `http://127.0.0.1:${port}/fatura?no=1`;
    const p = profil();
    const s = baslat(SAHNE, [adres], { ...p.ortam, DISPLAY: ekran.DISPLAY });
    const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
    const g = geometri(ekran.DISPLAY, pencere);
    await beklenen('the page of the failed address', () => (kirmiziDugmeVar(g) ? true : undefined), 30000, 300);
    // The log tells what failed, in the engine's words.
    await beklenen('the log line', () => (s.hata.includes(`navigation failed (12): ${adres}: Could not connect`)
      ? true : undefined), 5000);
    ekranResmi(ekran.DISPLAY, join(GORUNTU, 'yuklenemedi-baglanti.png'));

    // The site comes up; Enter takes the focused "Yeniden dene".
    const istekler = [];
    const sunucu = createServer((i, y) => {
      istekler.push(i.url);
      y.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
      y.end('<!doctype html><meta charset="utf-8"><title>Fatura</title><body style="background:#fff">Fatura 1</body>');
    });
    await new Promise((coz) => sunucu.listen(port, '127.0.0.1', coz));
    t.after(() => sunucu.close());
    xdotool(ekran.DISPLAY, 'key', 'Return');
    await beklenen('the address asked again', () => (istekler.length ? true : undefined), 15000);
    assert.deepEqual(istekler, ['/fatura?no=1']);
    await beklenen('the page shown', () => (ekranPikseli(ekran.DISPLAY, g.x + 500, g.y + 400).every((c) => c > 240)
      ? true : undefined), 15000);
    kapat(ekran.DISPLAY, pencere);
    assert.equal((await s.bitis).kod, 0);
  });

  test('a name that does not resolve is told as such', async () => {
    const p = profil();
    const s = baslat(SAHNE, ['https://zedefter.zenira.invalid/'], { ...p.ortam, DISPLAY: ekran.DISPLAY });
    const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
    const g = geometri(ekran.DISPLAY, pencere);
    await beklenen('the page of the failed address', () => (kirmiziDugmeVar(g) ? true : undefined), 30000, 300);
    await beklenen('the log line', () => (s.hata.includes('navigation failed (13): https://zedefter.zenira.invalid/: Error resolving')
      ? true : undefined), 5000);
    ekranResmi(ekran.DISPLAY, join(GORUNTU, 'yuklenemedi-ad.png'));
    kapat(ekran.DISPLAY, pencere);
    assert.equal((await s.bitis).kod, 0);
  });
});

describe('leaving a page that asks to be kept', { skip: atla }, () => {
  test('asks in Turkish; Enter stays on the page, "Ayrıl" leaves it', async () => {
    const p = profil();
    const dosya = join(p.ev, 'ayrilis.html');
    writeFileSync(dosya, `<!doctype html><meta charset="utf-8"><title>Ayrılış</title>
<body style="background:#fff;height:100vh"><script>
addEventListener('beforeunload', function (e) { e.preventDefault(); e.returnValue = ''; });
sahneBildir('yuklendi');
</script>`);
    const s = baslat(SAHNE, [dosya], { ...p.ortam, DISPLAY: ekran.DISPLAY });
    const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
    const yuklendi = () => s.cikti.split('\n').filter((l) => l === 'sahne: yuklendi').length;
    await beklenen('the page', () => (yuklendi() === 1 ? true : undefined));
    const kutu = () => beklenen('the question', () => xdotool(ekran.DISPLAY, 'search', '--onlyvisible', '--pid',
      String(s.cocuk.pid)).split('\n').find((x) => x && x !== pencere) || undefined, 15000);
    // The engine asks only after the user has done something on the page.
    xdotool(ekran.DISPLAY, 'mousemove', '--window', pencere, '500', '350', 'click', '1');
    xdotool(ekran.DISPLAY, 'key', 'F5');
    let k = await kutu();
    assert.equal(xdotool(ekran.DISPLAY, 'getwindowname', k), 'Sahne');
    ekranResmi(ekran.DISPLAY, join(GORUNTU, 'ayrilis.png'));
    xdotool(ekran.DISPLAY, 'key', 'Return');
    await bekle(1500);
    assert.equal(yuklendi(), 1, 'Enter stays');
    xdotool(ekran.DISPLAY, 'key', 'F5');
    k = await kutu();
    const g = geometri(ekran.DISPLAY, k);
    xdotool(ekran.DISPLAY, 'mousemove', String(g.x + Math.round(g.genislik * 0.75)), String(g.y + g.yukseklik - 12),
      'click', '1');
    await beklenen('the page loaded again', () => (yuklendi() === 2 ? true : undefined), 10000);
    kapat(ekran.DISPLAY, pencere);
    assert.equal((await s.bitis).kod, 0);
  });
});

describe('a confirmation in the label program', { skip: atla || (!existsSync(ZERAF) && `${ZERAF} is not built`) }, () => {
  test('is a GTK box titled ZERAF with Turkish buttons: Enter keeps the products, "Tamam" deletes them', async () => {
    const URUNLER = [urun({ id: 'a', ad: 'Köy Ekmeği', barkod: '8690000000011' }),
      urun({ id: 'b', ad: 'Süt', barkod: '8690000000028' })];
    const p = programProfili('zeraf', { urunler: URUNLER });
    const s = baslat(ZERAF, [], { ...p.ortam, DISPLAY: ekran.DISPLAY });
    const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
    // The window fills the 1920 × 1080 screen (no window manager); its light main area
    // shows once the page has drawn.
    await beklenen('the page drawn', () => (ekranPikseli(ekran.DISPLAY, 1000, 900).every((c) => c > 200)
      ? true : undefined), 60000, 300);
    await bekle(500);
    const kutu = async () => beklenen('the confirmation box', () => {
      const w = xdotool(ekran.DISPLAY, 'search', '--onlyvisible', '--pid', String(s.cocuk.pid)).split('\n')
        .find((x) => x && x !== pencere);
      return w || undefined;
    }, 15000);
    // Every product ticked ("Tümünü seç": the search field, then past the two filters),
    // the focus given back to the page, then Delete.
    const sil = async () => {
      xdotool(ekran.DISPLAY, 'key', '--delay', '80', 'ctrl+f', 'Tab', 'Tab', 'Tab', 'space');
      await bekle(300);
      xdotool(ekran.DISPLAY, 'mousemove', '1000', '45', 'click', '1');
      await bekle(300);
      xdotool(ekran.DISPLAY, 'key', 'Delete');
      return kutu();
    };

    let k = await sil();
    assert.equal(xdotool(ekran.DISPLAY, 'getwindowname', k), 'ZERAF');
    ekranResmi(ekran.DISPLAY, join(GORUNTU, 'onay-zeraf.png'));
    xdotool(ekran.DISPLAY, 'key', 'Return');
    await beklenen('the box gone', () => (xdotool(ekran.DISPLAY, 'search', '--onlyvisible', '--pid',
      String(s.cocuk.pid)).split('\n').filter(Boolean).length === 1 ? true : undefined), 10000);
    await bekle(1500);
    assert.deepEqual(belge(p, 'urunler').map((u) => u.id), ['a', 'b'], 'Enter deletes nothing');

    // The ticks are still there: Delete again, and this time the right-hand button.
    xdotool(ekran.DISPLAY, 'mousemove', '1000', '45', 'click', '1');
    await bekle(300);
    xdotool(ekran.DISPLAY, 'key', 'Delete');
    k = await kutu();
    const g = geometri(ekran.DISPLAY, k);
    xdotool(ekran.DISPLAY, 'mousemove', String(g.x + Math.round(g.genislik * 0.75)), String(g.y + g.yukseklik - 12),
      'click', '1');
    await beklenen('the products deleted', () => (belge(p, 'urunler')?.length === 0 ? true : undefined), 10000);
    kapat(ekran.DISPLAY, pencere);
    assert.equal((await s.bitis).kod, 0);
  });
});

// The real desktop program under Xvfb (no window manager): it opens, remembers
// where its window was, shows page text under a lasting origin, and closes cleanly.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, writeFileSync, mkdirSync, existsSync, statSync, readlinkSync, readdirSync } from 'node:fs';
import { spawnSync } from 'node:child_process';
import { join } from 'node:path';
import { createServer } from 'node:http';
import {
  ZENIRA, ZERAF, SAHNE, GIRDI, GORUNTU, atla, bekle, beklenen, ekranAc, profil, baslat, xdotool, pencereBul, geometri, kapat,
  komutVar, ekranPikseli, ekranResmi,
} from './ortak.mjs';

let ekran;
before(async () => { if (!atla) ekran = await ekranAc(); });
after(() => ekran?.kapat());

const dosyaOku = (yol) => (existsSync(yol) ? readFileSync(yol, 'utf8') : undefined);

// Closes the window politely and gives the exit status.
async function kapatBitir(s, pencere) {
  kapat(ekran.DISPLAY, pencere);
  return s.bitis;
}

describe('zenira --uygulama zedefter', { skip: atla }, () => {
  test('opens maximised, writes its placement within seconds and ends with status 0 when closed', async () => {
    const p = profil();
    const s = baslat(ZENIRA, ['--uygulama', 'zedefter'], { ...p.ortam, DISPLAY: ekran.DISPLAY });
    const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
    const acildi = Date.now();
    // Its own title, or the page's before it (here, with no network, the page of an
    // address that could not be opened).
    assert.match(xdotool(ekran.DISPLAY, 'getwindowname', pencere), /^(.+ — )?ZEDEFTER$/);
    // Without a window manager the backend fills the work area itself.
    assert.deepEqual(geometri(ekran.DISPLAY, pencere), { x: 0, y: 0, genislik: 1920, yukseklik: 1080 });
    const dosya = join(p.veri, 'pencere-zedefter.json');
    const metin = await beklenen('the placement file', () => dosyaOku(dosya), 6000);
    assert.ok(Date.now() - acildi < 6000);
    // Maximised, and the centred 1440 x 900 normal rectangle to come back to.
    assert.equal(metin, '[3,240,90,1680,990]');
    assert.deepEqual(await kapatBitir(s, pencere), { kod: 0, sinyal: null });
    assert.equal(s.cikti, '', 'nothing is written to standard output');
  });

  test('comes back where it was left, and a move is remembered for the next start', async () => {
    const p = profil();
    const dosya = join(p.veri, 'pencere-zedefter.json');
    mkdirSync(p.veri, { recursive: true });
    writeFileSync(dosya, '[1,100,80,1100,780]');
    const ortam = { ...p.ortam, DISPLAY: ekran.DISPLAY };

    let s = baslat(ZENIRA, ['--uygulama', 'zedefter'], ortam);
    let pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
    assert.deepEqual(geometri(ekran.DISPLAY, pencere), { x: 100, y: 80, genislik: 1000, yukseklik: 700 });
    xdotool(ekran.DISPLAY, 'windowmove', pencere, '300', '200');
    await beklenen('the moved placement', () => (dosyaOku(dosya) === '[1,300,200,1300,900]' ? true : undefined), 8000);
    assert.equal((await kapatBitir(s, pencere)).kod, 0);

    s = baslat(ZENIRA, ['--uygulama', 'zedefter'], ortam);
    pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
    assert.deepEqual(geometri(ekran.DISPLAY, pencere), { x: 300, y: 200, genislik: 1000, yukseklik: 700 });
    assert.equal((await kapatBitir(s, pencere)).kod, 0);
  });

  test('without a display it says so and ends with status 1', async () => {
    const p = profil();
    const s = baslat(ZENIRA, ['--uygulama', 'zedefter'], p.ortam);
    assert.equal((await s.bitis).kod, 1);
    assert.match(s.hata, /zenira: no display: cannot open a window/);
  });
});

// Page text shown by the window host (as the launcher and the local programs do).
describe('page text in the desktop window', { skip: atla }, () => {
  const sayfa = `<!doctype html><html><head><meta charset="utf-8"><title>Ürünler</title></head>
<body style="background:#fff"><h1>Ürünler</h1><script>
var n = Number(localStorage.getItem('sayac') || 0) + 1;
localStorage.setItem('sayac', String(n));
sahneBildir(JSON.stringify({ origin: location.origin, sayac: n, isaret: window.ZENIRA_MASAUSTU === true }))
  .then(function (r) { return sahneBildir('yanit ' + r); });
</script></body></html>`;

  function sahneAc(p) {
    const dosya = join(p.ev, 'sayfa.html');
    writeFileSync(dosya, sayfa);
    return baslat(SAHNE, [dosya], { ...p.ortam, DISPLAY: ekran.DISPLAY });
  }

  // The first report of the page, once its promise has come back.
  async function rapor(s) {
    await beklenen('the page to report', () => (s.cikti.includes('sahne: yanit ') ? true : undefined));
    return JSON.parse(s.cikti.split('\n')[0].slice('sahne: '.length));
  }

  test('has a lasting origin whose local storage survives the process; calls reach the host and come back', async () => {
    const p = profil();
    for (const beklenenSayac of [1, 2]) {
      const s = sahneAc(p);
      const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
      assert.deepEqual(await rapor(s), { origin: 'zenira://yerel', sayac: beklenenSayac, isaret: true });
      assert.match(s.cikti, /^sahne: yanit tamam:\{"origin"/m);
      // The title rule: the page title with the window's own after it.
      await beklenen('the page title', () =>
        (xdotool(ekran.DISPLAY, 'getwindowname', pencere) === 'Ürünler — Sahne' ? true : undefined), 5000);
      assert.equal((await kapatBitir(s, pencere)).kod, 0);
    }
  });

  test('F11 fills the monitor without a frame, and F11 again puts the window back', async () => {
    const p = profil();
    const s = sahneAc(p);
    const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
    await rapor(s);
    const once = geometri(ekran.DISPLAY, pencere);
    xdotool(ekran.DISPLAY, 'mousemove', String(once.x + 50), String(once.y + 50));
    xdotool(ekran.DISPLAY, 'key', 'F11');
    await beklenen('full screen', () => {
      const g = geometri(ekran.DISPLAY, pencere);
      return g.x === 0 && g.y === 0 && g.genislik === 1920 && g.yukseklik === 1080 ? true : undefined;
    }, 5000);
    xdotool(ekran.DISPLAY, 'key', 'F11');
    await beklenen('the window back in place', () =>
      (JSON.stringify(geometri(ekran.DISPLAY, pencere)) === JSON.stringify(once) ? true : undefined), 5000);
    assert.equal((await kapatBitir(s, pencere)).kod, 0);
  });
});

// Nothing a page posts brings the real window down: messages nested 10^5 and 10^6
// deep in the id, the method and the arguments get short answers or none.
describe('deeply nested messages in the desktop window', { skip: atla }, () => {
  test('are answered briefly and the window goes on serving the page', async () => {
    const sayfa = `<!doctype html><meta charset="utf-8"><script>
var ic = function (n, x) { return '['.repeat(n) + x + ']'.repeat(n); };
var post = function (m) { window.chrome.webview.postMessage(m); };
[100000, 1000000].forEach(function (n) {
  post('{"id":' + ic(n, '1') + ',"method":"sahneBildir","params":["id"]}');
  post('{"id":1,"method":' + ic(n, '"sahneBildir"') + ',"params":["yontem"]}');
  post('{"id":2,"method":"sahneBildir","params":[' + ic(n, '1') + ']}');
});
sahneBildir(JSON.parse(ic(1000, '1'))).then(function () { sahneBildir('yanlis'); },
  function (e) { sahneBildir('ret ' + e).then(function () { sahneBildir('son'); }); });
</script>`;
    const p = profil();
    const dosya = join(p.ev, 'derin.html');
    writeFileSync(dosya, sayfa);
    const s = baslat(SAHNE, [dosya], { ...p.ortam, DISPLAY: ekran.DISPLAY });
    const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
    await beklenen('the last text', () => (s.cikti.includes('sahne: son\n') ? true : undefined));
    assert.deepEqual(s.cikti.split('\n').filter(Boolean), ['sahne: ret function argument nested too deeply', 'sahne: son']);
    assert.match(s.hata, /invalid RPC message: id: cannot decode array into a signed 64-bit integer/);
    assert.match(s.hata, /invalid RPC message: method: cannot decode array into a text/);
    assert.ok(s.hata.length < 4000, 'no log line echoes the nesting');
    assert.equal((await kapatBitir(s, pencere)).kod, 0);
  });
});

// Only the top document may call host functions, as on Windows: a frame inside the
// page (an advertisement, a foreign widget) reaches nothing, neither through the
// page's bridge nor through WebKit's message handlers directly.
describe('frames inside the page', { skip: atla }, () => {
  // Every frame tries both ways in, then tells the top page what it could see.
  const cerceveBetigi = (ad) => `<script>
var m = JSON.stringify({ id: 900, method: 'sahneBildir', params: ['cerceve ${ad}'] });
var h = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.zenira;
try { h.postMessage(m); } catch (e) {}
try { window.chrome.webview.postMessage(m); } catch (e) {}
try { window.sahneBildir('cerceve ${ad} bag'); } catch (e) {}
parent.postMessage({ ad: '${ad}', isleyici: !!h, webview: !!(window.chrome && window.chrome.webview) }, '*');
<\/script>`;
  const kacis = (s) => s.replace(/&/g, '&amp;').replace(/"/g, '&quot;');
  // Texts the top page sends in one go: they must arrive whole and in this order.
  const metinler = ['bir', 'iki "tırnak" \\\\ ters', 'üç ğüşİ 😀 \u2028 satır', 'dört'];

  test('cannot reach the host while the top page still can, with texts unchanged and in order', async (t) => {
    const sunucu = createServer((istek, yanit) => {
      yanit.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
      yanit.end(`<!doctype html><meta charset="utf-8">${cerceveBetigi('uzak')}`);
    });
    await new Promise((coz) => sunucu.listen(0, '127.0.0.1', coz));
    t.after(() => sunucu.close());
    const uzak = `http://127.0.0.1:${sunucu.address().port}/`;
    const sayfa = `<!doctype html><html><head><meta charset="utf-8"></head><body><script>
var gelen = [];
window.addEventListener('message', function (e) {
  gelen.push(e.data);
  if (gelen.length < 3) return;
  gelen.sort(function (a, b) { return a.ad < b.ad ? -1 : 1; });
  var ust = !!(window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.zenira);
  sahneBildir(JSON.stringify({ cerceveler: gelen, ustIsleyici: ust }));
  ${JSON.stringify(metinler)}.forEach(function (s) { sahneBildir(s); });
  sahneBildir('son');
});
</script>
<iframe srcdoc="${kacis(cerceveBetigi('srcdoc'))}"></iframe>
<iframe src="data:text/html;charset=utf-8,${encodeURIComponent(cerceveBetigi('veri'))}"></iframe>
<iframe src="${uzak}"></iframe>
</body></html>`;
    const p = profil();
    const dosya = join(p.ev, 'cerceveler.html');
    writeFileSync(dosya, sayfa);
    const s = baslat(SAHNE, [dosya], { ...p.ortam, DISPLAY: ekran.DISPLAY });
    const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
    await beklenen('the last text', () => (s.cikti.includes('sahne: son\n') ? true : undefined));
    // Anything a frame sent would have come before the top page's texts; a moment more for stragglers.
    await bekle(500);
    const satirlar = s.cikti.split('\n').filter(Boolean);
    assert.deepEqual(satirlar.filter((l) => l.startsWith('sahne: cerceve ')), [], 'no frame reached the host');
    assert.deepEqual(JSON.parse(satirlar[0].slice('sahne: '.length)), {
      cerceveler: [
        { ad: 'srcdoc', isleyici: false, webview: false },
        { ad: 'uzak', isleyici: false, webview: false },
        { ad: 'veri', isleyici: false, webview: false },
      ],
      ustIsleyici: false,
    });
    assert.deepEqual(satirlar.slice(1), [...JSON.parse(JSON.stringify(metinler)).map((m) => `sahne: ${m}`), 'sahne: son']);
    assert.equal((await kapatBitir(s, pencere)).kod, 0);
  });
});

// The launcher installs the program as a Linux desktop expects, the menu starts it, and
// its removal takes away exactly what the installation made.
describe('installing on a Linux desktop', { skip: atla || (!komutVar('desktop-file-validate') && 'desktop-file-validate is needed') }, () => {
  // Every file under a folder, relative to it.
  const dosyalar = (kok) => (existsSync(kok)
    ? readdirSync(kok, { recursive: true }).filter((a) => statSync(join(kok, a)).isFile()).sort() : []);
  const pngBoyu = (dosya) => { const b = readFileSync(dosya); return [b.readUInt32BE(16), b.readUInt32BE(20)]; };
  const KIMLIKLER = ['ZENIRA.Dirazidu', ...['zedefter', 'zetezgah', 'zeteklif', 'zebilanco', 'zekadro', 'zearac',
    'zedepo', 'zepazar', 'zekopuk', 'zeders', 'zenira'].map((k) => `ZENIRA.Dirazidu.${k}`)];
  const BOYLAR = [16, 24, 32, 48, 64, 128, 256];
  // The running processes of a program, by the file they run.
  const calisanlar = (program) => readdirSync('/proc').filter((d) => /^\d+$/.test(d)).filter((d) => {
    try { return readlinkSync(`/proc/${d}/exe`) === program; } catch { return false; }
  });

  test('entries and icons appear and validate, the menu and a card start the installed copy, removal leaves none', async (t) => {
    const p = profil();
    // A home whose name an Exec line must quote.
    const ev = join(p.ev, "Ayşe'nin evi");
    const ortam = { ...p.ortam, HOME: ev, USERPROFILE: ev, DISPLAY: ekran.DISPLAY };
    const paylasim = join(ev, '.local', 'share');
    const menu = join(paylasim, 'applications'), tema = join(paylasim, 'icons', 'hicolor');
    const masaustu = join(ev, 'Desktop');
    for (const k of [menu, join(tema, '48x48', 'apps'), masaustu]) mkdirSync(k, { recursive: true });
    // Others' files beside ours, which neither step may touch.
    writeFileSync(join(menu, 'baska.desktop'), '[Desktop Entry]\nType=Application\nName=Başka\nExec=true\n');
    writeFileSync(join(tema, '48x48', 'apps', 'baska.png'), 'png');
    const kurulu = join(ev, '.local', 'lib', 'zenira', 'zenira');
    t.after(() => { for (const k of calisanlar(kurulu)) process.kill(Number(k)); });

    const s = baslat(ZENIRA, [], ortam);
    const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
    const g = geometri(ekran.DISPLAY, pencere);
    const piksel = (x, y) => ekranPikseli(ekran.DISPLAY, g.x + x, g.y + y);
    const tikla = (x, y) => xdotool(ekran.DISPLAY, 'mousemove', '--window', pencere, String(x), String(y), 'click', '1');
    // In the 1080 x 720 window: "Masaüstü kısayolu seç", ZEDEFTER's tick box, "Bu bilgisayara kur".
    await beklenen('the page drawn', () => { const [r, gr] = piksel(884, 680); return r > 200 && gr < 90 ? true : undefined; });
    await beklenen('the tick boxes shown', () => {
      if (piksel(258, 142).every((c) => c > 230)) return true;
      tikla(755, 690);
      return undefined;
    }, 20000, 1000);
    tikla(258, 142);
    await beklenen('ZEDEFTER ticked', () => { const [r, gr] = piksel(253, 138); return r > 180 && gr < 110 ? true : undefined; }, 5000);
    tikla(1000, 690);
    const girdiler = KIMLIKLER.map((k) => join(menu, `${k}.desktop`));
    await beklenen('the menu entries', () => (girdiler.every(existsSync) ? true : undefined), 30000);
    await beklenen('the desktop launchers', () =>
      (dosyalar(masaustu).length === 2 ? true : undefined), 10000);
    ekranResmi(ekran.DISPLAY, join(GORUNTU, 'baslatici-kuruldu.png'));

    assert.equal(statSync(kurulu).mode & 0o777, statSync(ZENIRA).mode & 0o777);
    assert.deepEqual(dosyalar(menu), ['baska.desktop', ...KIMLIKLER.map((k) => `${k}.desktop`)].sort());
    assert.deepEqual(dosyalar(masaustu), ['ZENIRA.Dirazidu.desktop', 'ZENIRA.Dirazidu.zedefter.desktop']);
    for (const f of [...girdiler, ...dosyalar(masaustu).map((a) => join(masaustu, a))]) {
      const r = spawnSync('desktop-file-validate', [f], { encoding: 'utf8' });
      assert.equal(r.status, 0, `${f}: ${r.stdout}${r.stderr}`);
      assert.equal(r.stdout + r.stderr, '', `${f}: no warning or hint`);
    }
    const simgeler = [];
    for (const k of KIMLIKLER) for (const b of BOYLAR) simgeler.push(join(`${b}x${b}`, 'apps', `${k}.png`));
    assert.deepEqual(dosyalar(tema), ['48x48/apps/baska.png', ...simgeler].sort());
    for (const f of simgeler) assert.deepEqual(pngBoyu(join(tema, f)), [Number.parseInt(f), Number.parseInt(f)], f);

    // A card: the search field, then Enter. Under load a keystroke may come before the
    // page is ready, so the card is asked for again until the copy runs.
    const kart = await beklenen('a card to start the installed copy', () => {
      const k = calisanlar(kurulu);
      if (k.length) return k[0];
      tikla(900, 43);
      xdotool(ekran.DISPLAY, 'key', 'ctrl+a');
      xdotool(ekran.DISPLAY, 'type', 'zedefter');
      xdotool(ekran.DISPLAY, 'key', 'Return');
      return undefined;
    }, 60000, 4000);
    assert.match(xdotool(ekran.DISPLAY, 'getwindowname', await pencereBul(ekran.DISPLAY, Number(kart))), /^(.+ — )?ZEDEFTER$/);
    process.kill(Number(kart));
    await beklenen('the card\'s window closed', () => (calisanlar(kurulu).length ? undefined : true), 10000);
    assert.equal((await kapatBitir(s, pencere)).kod, 0);

    // The menu's own way in: GLib reads the entry, its quoted Exec line included, and
    // the window it starts carries the entry's class.
    const m = baslat(GIRDI, [join(menu, 'ZENIRA.Dirazidu.zetezgah.desktop')], ortam);
    assert.equal((await m.bitis).kod, 0, m.hata);
    const uygulama = await pencereBul(ekran.DISPLAY, Number(m.cikti.trim()));
    assert.equal(readlinkSync(`/proc/${m.cikti.trim()}/exe`), kurulu);
    assert.match(xdotool(ekran.DISPLAY, 'getwindowname', uygulama), /^(.+ — )?ZETEZGAH$/);
    assert.ok(xdotool(ekran.DISPLAY, 'search', '--class', '^ZENIRA\\.Dirazidu\\.zetezgah$').split('\n').includes(uygulama));
    process.kill(Number(m.cikti.trim()));

    // "Kaldır" beside the suite's entry: the message of the removal, answered with Enter.
    const k = baslat(GIRDI, [join(menu, 'ZENIRA.Dirazidu.desktop'), 'kaldir'], ortam);
    assert.equal((await k.bitis).kod, 0, k.hata);
    const kutu = await beklenen('the removal\'s message', () =>
      xdotool(ekran.DISPLAY, 'search', '--onlyvisible', '--name', '^ZENİRA Masaüstü$').split('\n').find(Boolean) || undefined);
    ekranResmi(ekran.DISPLAY, join(GORUNTU, 'kaldirildi.png'));
    xdotool(ekran.DISPLAY, 'windowfocus', '--sync', kutu);
    xdotool(ekran.DISPLAY, 'key', 'Return');
    await beklenen('the removal to end', () => (calisanlar(kurulu).length || existsSync(kurulu) ? undefined : true), 20000);
    assert.deepEqual(dosyalar(menu), ['baska.desktop']);
    assert.deepEqual(dosyalar(tema), ['48x48/apps/baska.png']);
    assert.deepEqual(dosyalar(masaustu), []);
    assert.ok(!existsSync(join(ev, '.local', 'lib', 'zenira')));
  });

  test('the label program on its own asks in the words of a Linux desktop, installs its entry and removes it', { skip: !existsSync(ZERAF) && `${ZERAF} is not built` }, async (t) => {
    const p = profil();
    const ortam = { ...p.ortam, DISPLAY: ekran.DISPLAY };
    mkdirSync(join(p.ev, 'Desktop'));
    const kurulu = join(p.ev, '.local', 'lib', 'zenira-zeraf', 'zenira-zeraf');
    const girdi = join(p.ev, '.local', 'share', 'applications', 'ZENIRA.zeraf.desktop');
    t.after(() => { for (const k of calisanlar(kurulu)) process.kill(Number(k)); });
    // The box of a process, by its title.
    const kutu = (ad) => beklenen(ad, () => xdotool(ekran.DISPLAY, 'search', '--onlyvisible', '--name', `^${ad}$`)
      .split('\n').find(Boolean) || undefined);
    const yanitla = (w) => { xdotool(ekran.DISPLAY, 'windowfocus', '--sync', w); xdotool(ekran.DISPLAY, 'key', 'Return'); };

    const s = baslat(ZERAF, [], ortam);
    const soru = await kutu('ZERAF Kurulum');
    ekranResmi(ekran.DISPLAY, join(GORUNTU, 'zeraf-kurulum-sorusu.png'));
    yanitla(soru);  // "Evet", the default
    yanitla(await kutu('ZERAF'));  // "ZERAF kuruldu. …"
    // Ended, though the copy it started still holds its output open.
    assert.equal((await beklenen('the first start to end', () => s.son, 20000)).kod, 0);
    const kopya = await beklenen('the installed copy to start', () => calisanlar(kurulu)[0], 20000);
    assert.equal(xdotool(ekran.DISPLAY, 'getwindowname', await pencereBul(ekran.DISPLAY, Number(kopya))), 'ZERAF');
    const r = spawnSync('desktop-file-validate', [girdi], { encoding: 'utf8' });
    assert.equal(r.status + r.stdout + r.stderr, '0');
    assert.deepEqual(dosyalar(join(p.ev, 'Desktop')), ['ZENIRA.zeraf.desktop']);
    assert.deepEqual(dosyalar(join(p.ev, '.local', 'share', 'icons', 'hicolor')),
      BOYLAR.map((b) => `${b}x${b}/apps/ZENIRA.zeraf.png`).sort());
    process.kill(Number(kopya));
    await beklenen('the copy\'s window gone', () => (xdotool(ekran.DISPLAY, 'search', '--name', '^ZERAF$') ? undefined : true), 10000);

    const k = baslat(GIRDI, [girdi, 'kaldir'], ortam);
    assert.equal((await k.bitis).kod, 0, k.hata);
    const mesaj = await kutu('ZERAF');
    ekranResmi(ekran.DISPLAY, join(GORUNTU, 'zeraf-kaldirildi.png'));
    yanitla(mesaj);
    await beklenen('the removal to end', () => (calisanlar(kurulu).length || existsSync(kurulu) ? undefined : true), 20000);
    assert.ok(!existsSync(girdi));
    assert.deepEqual(dosyalar(join(p.ev, 'Desktop')), []);
    assert.deepEqual(dosyalar(join(p.ev, '.local', 'share', 'icons', 'hicolor')), []);
  });
});

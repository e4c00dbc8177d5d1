// Keystroke to redrawn product table at 50,000 products in the real WebKitGTK window
// (zenira-zeraf under Xvfb, 1366 × 768), beside the yardstick in the same run: the
// minimal page drawing the same 600 rows (olcut.mjs) in the bare WebKitGTK program
// (olcum_yalin), before and after ZERAF. Measured from outside, as a user sees it: the
// probe (olcum_boyama) sends a key through XTest and follows the table's part of the
// screen (X Damage, then the pixels read back) until it stays still; the figure is the
// key to the last frame that changed those pixels, so a frame that redraws the same rows,
// the caret or the search field's own echo does not count. The search's wait (read from
// the page's source) is taken off and said so. Every letter typed changes the rows in
// view (its first matches are other products than the whole list's first rows), and so
// does the BackSpace after it; a key whose table did not change is reported, not counted.
// ZENIRA_ZERAF names another zenira-zeraf (e.g. main's, for "before"); RESIM=folder keeps
// screenshots of each program before and after its first keys; KOLLAR=olcut or zeraf runs
// one side only. Prints figures; asserts nothing.
//   node bench/zeraf/tus_webkit.mjs [products] [rounds]
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync, existsSync, readFileSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { loadavg, cpus } from 'node:os';
import { programProfili } from '../../tests/surucu/uzak.mjs';
import { probeAc } from '../masaustu/boyama.mjs';
import { ZERAF as ZERAF_DERLEME, ekranAc, atla, baslat, pencereBul, xdotool, kapat, bekle, beklenen, profil } from '../../tests/masaustu/ortak.mjs';
import { urunUret } from '../../tests/pages/zeraf/urun_uret.mjs';
import { olcutSun, OLCUT_BEKLE } from './olcut.mjs';

const kok = join(import.meta.dirname, '..', '..');
const N = Number(process.argv[2] || 50000);
const TUR = Number(process.argv[3] || 3);
const derleme = process.env.ZENIRA_DERLEME || join(kok, 'build');
const ZERAF = process.env.ZENIRA_ZERAF || ZERAF_DERLEME;
const YALIN = join(derleme, 'olcum_yalin');
const PROBE = join(derleme, 'olcum_boyama');
const RESIM = process.env.RESIM;
const EN = 1366, BOY = 768;
// The search's own wait, as the page has it; the yardstick waits as long.
const BEKLE = Number(/ARAMA_BEKLE = (\d+)/.exec(readFileSync(join(kok, 'pages', 'zeraf', 'liste.js'), 'utf8'))[1]);
// Letters whose first matches at 50,000 products are none of the whole list's first rows
// ('a', 'e' or 'k' match nearly every product and leave the rows in view as they were).
const HARF = ['b', 'o', 'v', 'c', 'u', 'z', 'f', 'h', 'p'];
const TUSLAR = Array.from({ length: TUR * 3 }, (_, i) => [HARF[i % HARF.length], 'BackSpace']).flat();
// The table stays still this long before a key, and after the key's last change.
const SESSIZ = 1000;
// Fewer changed pixels than this: the rows in view did not change.
const EN_AZ = 5000;

if (atla || !existsSync(ZERAF) || !existsSync(YALIN) || !existsSync(PROBE)) {
  console.log(`skipped: ${atla || `${ZERAF}, ${YALIN} or ${PROBE} is not built`}`);
  process.exit(0);
}
if (BEKLE !== OLCUT_BEKLE) console.log(`note: the yardstick waits ${OLCUT_BEKLE} ms, the product table ${BEKLE} ms`);
if (RESIM) mkdirSync(RESIM, { recursive: true });

// Without a GPU the window host draws without accelerated compositing; the bare program
// is asked to draw the same way, so both use the engine alike.
const gpu = !process.env.LIBGL_ALWAYS_SOFTWARE && existsSync('/dev/dri') && readdirSync('/dev/dri').some((a) => a.startsWith('renderD'));
const YALIN_ORTAM = gpu ? {} : { WEBKIT_DISABLE_COMPOSITING_MODE: '1' };

const yuk = () => loadavg().map((x) => x.toFixed(2)).join(' ');
const sirala = (l) => [...l].sort((a, b) => a - b);
const orta = (l) => { const s = sirala(l); return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2; };
const ms = (x) => (x === undefined ? '—' : x.toFixed(1)).padStart(7) + ' ms';

function islemci() {
  const [, ...s] = readFileSync('/proc/stat', 'utf8').split('\n')[0].trim().split(/\s+/).map(Number);
  return { bos: s[3] + s[4], toplam: s.reduce((a, b) => a + b, 0) };
}

// Lines of text in a part of the screen (bands of rows holding dark pixels).
function metinSatiri(DISPLAY, [x0, y0, x1, y1]) {
  const en = x1 - x0, boy = y1 - y0;
  const p = execFileSync('import', ['-window', 'root', '-crop', `${en}x${boy}+${x0}+${y0}`, '-depth', '8', 'gray:-'],
    { env: { ...process.env, DISPLAY }, maxBuffer: 1 << 26 });
  let n = 0, onceki = false;
  for (let r = 0; r < boy; r++) {
    let koyu = false;
    for (let c = 0; c < en && !koyu; c++) koyu = p[r * en + c] < 110;
    if (koyu && !onceki) n++;
    onceki = koyu;
  }
  return n;
}

const resim = (DISPLAY, ad) => RESIM && execFileSync('import', ['-window', 'root', join(RESIM, ad + '.png')],
  { env: { ...process.env, DISPLAY } });

// Opens one program full screen, waits for its table, types the keys, closes it.
// `alan` is the table's part of the screen, `ara` a point in the search field.
async function olc(ekran, probe, { ad, etiket, program, argumanlar, ortam, alan, ara }) {
  const s = baslat(program, argumanlar, { ...ortam, DISPLAY: ekran.DISPLAY });
  try {
    const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
    xdotool(ekran.DISPLAY, 'windowmove', pencere, '0', '0');
    xdotool(ekran.DISPLAY, 'windowsize', pencere, String(EN), String(BOY));
    await beklenen(`${ad}: the table`, () => (metinSatiri(ekran.DISPLAY, alan) >= 10 ? true : undefined), 180000, 500);
    xdotool(ekran.DISPLAY, 'mousemove', String(ara[0]), String(ara[1]), 'click', '1');
    await bekle(1000);
    const komut = (k) => `tus ${k} 8000 ${SESSIZ} ${alan.join(' ')}`;
    // The first search builds what later ones reuse (the search texts, compiled code): shown apart.
    const ilk = [];
    for (const k of ['x', 'BackSpace']) ilk.push(Number((await probe.sor(komut(k)))[2]) - BEKLE);
    const sureler = [], ham = [], bos = [];
    let enAzDegisen = Infinity;
    const y0 = loadavg()[0], c0 = islemci();
    resim(ekran.DISPLAY, `${etiket}-0`);
    for (const [i, k] of TUSLAR.entries()) {
      const [, , son, , degisen] = (await probe.sor(komut(k))).map(Number);
      if (i < 2) resim(ekran.DISPLAY, `${etiket}-${i + 1}-${k}`);
      enAzDegisen = Math.min(enAzDegisen, degisen);
      if (son < 0 || degisen < EN_AZ) { bos.push(k); continue; }
      ham.push(son);
      sureler.push(son - BEKLE);
    }
    const c1 = islemci();
    const sonuc = { sureler, ham, bos, ilk, enAzDegisen, y0, y1: loadavg()[0], mesgul: 100 * (1 - (c1.bos - c0.bos) / (c1.toplam - c0.toplam)) };
    kapat(ekran.DISPLAY, pencere);
    await Promise.race([s.bitis, bekle(10000)]);
    return sonuc;
  } catch (e) {
    throw new Error(`${e.message}\n${s.hata.slice(-2000)}`);
  } finally {
    s.cocuk.kill('SIGKILL');
  }
}

// A profile whose caret does not blink.
function sakin(p) {
  mkdirSync(join(p.ev, '.config', 'gtk-3.0'), { recursive: true });
  writeFileSync(join(p.ev, '.config', 'gtk-3.0', 'settings.ini'), '[Settings]\ngtk-cursor-blink = false\n');
  return p;
}

const urunler = urunUret(N);
const olcut = await olcutSun(urunler);
const ekran = await ekranAc(EN, BOY);
const probe = probeAc(PROBE, ekran.DISPLAY);
await probe.ilk;
try {
  console.log(`Keystroke to redrawn table on the screen, ${N} products, WebKitGTK under Xvfb ${EN} × ${BOY},` +
    ` ${TUSLAR.length} keys each (${TUSLAR.filter((k) => k !== 'BackSpace').join(' ')}, each followed by BackSpace);` +
    ` ${cpus().length} cores, load average at start ${yuk()} (1/5/15 min)`);
  console.log(`  ZERAF: ${ZERAF}; yardstick: ${YALIN}${gpu ? '' : ' without compositing, as the window host draws without a GPU'}`);
  console.log(`  The figure is the key to the last frame that changed the table on the screen, minus the search's` +
    ` ${BEKLE} ms wait (the page's own timer, not work); "with the wait" is the time as measured.`);
  const yardstick = (etiket) => ({
    ad: 'the 600-row page', etiket, program: YALIN, argumanlar: [olcut.adres], ortam: { ...YALIN_ORTAM, ...sakin(profil()).ortam },
    alan: [20, 80, EN - 20, BOY - 160], ara: [200, 38],
  });
  const satirlar = [
    ['yardstick, 600 rows (first)', yardstick('olcut-1')],
    ['ZERAF product table', {
      ad: 'ZERAF', etiket: 'zeraf', program: ZERAF, argumanlar: [], ortam: sakin(programProfili('zeraf', { urunler })).ortam,
      alan: [262, 262, EN - 30, BOY - 24], ara: [600, 228],
    }],
    ['yardstick, 600 rows (again)', yardstick('olcut-2')],
  ];
  const sonuc = {};
  const kollar = (process.env.KOLLAR || 'olcut,zeraf').split(',');
  const secilen = satirlar.filter(([, a]) => kollar.includes(a.etiket.split('-')[0]));
  console.log('                                  median    worst   with the wait   first key   keys   load     CPU busy');
  for (const [ad, a] of secilen) {
    const r = sonuc[ad] = await olc(ekran, probe, a);
    console.log(`  ${ad.padEnd(30)} ${ms(orta(r.sureler))} ${ms(Math.max(...r.sureler))}   ${ms(orta(r.ham))}   ${ms(r.ilk[0])}` +
      `   ${String(r.sureler.length).padStart(2)}/${TUSLAR.length}   ${r.y0.toFixed(2)}→${r.y1.toFixed(2)}   ${r.mesgul.toFixed(0)} %`);
    console.log(`      ${r.sureler.map((t) => t.toFixed(0)).join(' ')}` +
      (r.bos.length ? `; the table did not change for ${r.bos.join(' ')}` : '') + `; at least ${r.enAzDegisen} pixels changed a key`);
  }
  if (secilen.length === satirlar.length) {
    const z = orta(sonuc['ZERAF product table'].sureler);
    const o = orta([...sonuc['yardstick, 600 rows (first)'].sureler, ...sonuc['yardstick, 600 rows (again)'].sureler]);
    console.log(`  ZERAF / yardstick (medians): ${(z / o).toFixed(2)}   target: ZERAF ≤ 50 ms`);
  }
  console.log(`  load average at end ${yuk()}`);
} finally {
  probe.kapat();
  ekran.kapat();
  olcut.kapat();
}

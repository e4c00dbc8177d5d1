// Keystroke to redrawn product table at 50,000 products in the real WebKitGTK window
// (zenira-zeraf under Xvfb, 1366 × 768), beside the yardstick in the same run: the
// minimal page drawing the same 600 rows (olcut.mjs) in the bare WebKitGTK program
// (olcum_yalin). Measured from outside, as a user sees it: a key is sent through the
// X server and the window's last drawing after it is taken (hasar.c, the X DAMAGE
// extension), the search's own 120 ms wait taken off. The caret does not blink, so
// only the key's own drawing counts. ZENIRA_ZERAF names another zenira-zeraf (e.g.
// main's, for "before"). Prints figures; asserts nothing.
//   node bench/zeraf/tus_webkit.mjs [products] [rounds]
import { spawn, execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync, existsSync, mkdtempSync } from 'node:fs';
import { join } from 'node:path';
import { tmpdir, loadavg, cpus } from 'node:os';
import { programProfili } from '../../tests/surucu/uzak.mjs';
import { ZERAF as ZERAF_DERLEME, atla, baslat, pencereBul, xdotool, kapat, bekle } from '../../tests/masaustu/ortak.mjs';
import { urunUret } from '../../tests/pages/zeraf/urun_uret.mjs';
import { olcutSun } from './olcut.mjs';

const N = Number(process.argv[2] || 50000);
const TUR = Number(process.argv[3] || 3);
const BEKLE = 120;
const ZERAF = process.env.ZENIRA_ZERAF || ZERAF_DERLEME;
const YALIN = join(process.env.ZENIRA_DERLEME || join(import.meta.dirname, '..', '..', 'build'), 'olcum_yalin');
const TUSLAR = Array.from({ length: TUR }, () => ['s', 'BackSpace', 'a', 'BackSpace', 'e', 'BackSpace']).flat();

if (atla || !existsSync(ZERAF) || !existsSync(YALIN)) {
  console.log(`skipped: ${atla || `${ZERAF} or ${YALIN} is not built`}`);
  process.exit(0);
}

const yuk = () => loadavg().map((x) => x.toFixed(1)).join(' / ');
const orta = (l) => { const s = [...l].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const ms = (x) => x.toFixed(1).padStart(7) + ' ms';

const klasor = mkdtempSync(join(tmpdir(), 'zeraf-tus-'));
const HASAR = join(klasor, 'hasar');
execFileSync('cc', ['-O2', '-o', HASAR, join(import.meta.dirname, 'hasar.c'), '-lX11', '-lXdamage', '-lXtst']);

// An Xvfb screen of a laptop's size.
async function ekranAc() {
  const x = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1366x768x24', '-nolisten', 'tcp'], { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
  const no = await new Promise((coz) => {
    let m = '';
    x.stdio[3].on('data', (d) => { m += d; if (m.includes('\n')) coz(m.trim()); });
  });
  return { DISPLAY: `:${no}`, kapat: () => x.kill() };
}

const hasar = (ekran, pencere, tus, sure, sessiz) => execFileSync(HASAR, [pencere, tus, String(sure), String(sessiz)],
  { env: { ...process.env, DISPLAY: ekran.DISPLAY }, encoding: 'utf8' }).trim().split(' ').map(Number);

// Waits for the window to settle, then sends the keys one by one.
function olc(ekran, pencere) {
  hasar(ekran, pencere, 'Shift_L', 50, 3000); // loaded and quiet for 3 s
  const l = [];
  for (const t of TUSLAR) {
    const [, son] = hasar(ekran, pencere, t, 2500, 400);
    l.push(son - BEKLE);
  }
  return l;
}

// A profile whose browser caret does not blink.
function sakinProfil(belgeler) {
  const p = programProfili('zeraf', belgeler);
  mkdirSync(join(p.ev, '.config', 'gtk-3.0'), { recursive: true });
  writeFileSync(join(p.ev, '.config', 'gtk-3.0', 'settings.ini'), '[Settings]\ngtk-cursor-blink = false\n');
  return p;
}

const urunler = urunUret(N);
const olcut = await olcutSun(urunler);
const ekran = await ekranAc();
try {
  console.log(`Keystroke to redrawn table on screen, ${N} products, WebKitGTK under Xvfb 1366 × 768, ${TUSLAR.length} keystrokes each;` +
    ` ${cpus().length} cores, load average ${yuk()} (1/5/15 min)`);
  console.log(`  ZERAF: ${ZERAF}`);
  const sonuc = {};
  console.log('  (120 ms search wait taken off)      key to last drawing: median    worst');
  const yaz = (ad) => console.log(`  ${ad.padEnd(32)} ${ms(orta(sonuc[ad]))} ${ms(Math.max(...sonuc[ad]))}`);
  const yardstick = async (ad) => {
    const p = sakinProfil({});
    const s = baslat(YALIN, [olcut.adres], { ...p.ortam, DISPLAY: ekran.DISPLAY });
    const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
    xdotool(ekran.DISPLAY, 'windowsize', pencere, '1366', '768');
    hasar(ekran, pencere, 'Shift_L', 50, 3000);
    xdotool(ekran.DISPLAY, 'mousemove', '--window', pencere, '200', '38', 'click', '1'); // the search field
    sonuc[ad] = olc(ekran, pencere);
    yaz(ad);
    kapat(ekran.DISPLAY, pencere);
    await s.bitis;
  };
  await yardstick('yardstick, 600 rows (first)');
  {
    const p = sakinProfil({ urunler });
    const s = baslat(ZERAF, [], { ...p.ortam, DISPLAY: ekran.DISPLAY });
    const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
    hasar(ekran, pencere, 'Shift_L', 50, 3000);
    xdotool(ekran.DISPLAY, 'mousemove', '--window', pencere, '600', '228', 'click', '1'); // the search field
    await bekle(500);
    sonuc['ZERAF product table'] = olc(ekran, pencere);
    yaz('ZERAF product table');
    kapat(ekran.DISPLAY, pencere);
    await s.bitis;
  }
  await yardstick('yardstick, 600 rows (again)').catch((e) => console.log(`  yardstick again: ${e.message}`));
  const z = orta(sonuc['ZERAF product table']);
  const o = orta([...sonuc['yardstick, 600 rows (first)'], ...(sonuc['yardstick, 600 rows (again)'] || [])]);
  console.log(`  ZERAF / yardstick (medians): ${(z / o).toFixed(2)}   target: ZERAF ≤ 50 ms`);
  console.log(`  load average after: ${yuk()}`);
} finally {
  ekran.kapat();
  olcut.kapat();
}

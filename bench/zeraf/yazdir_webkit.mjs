// The print screen with a long list due, in the real WebKitGTK window (zenira-zeraf under
// Xvfb, 1366 × 768), beside the same screen with 24 due in the same run; then composing a
// print job of 240 and of 2,400 labels (the page's own work, in headless Chromium through
// zenira-uzak-zeraf). Measured from outside, as a user sees it: the probe (olcum_boyama)
// clicks "Etiket yazdır" through XTest and follows the screen's right-hand part until it
// has stayed still; the figure is the click to the last frame that changed it. Memory is
// the page's process (WebKitWebProcess) at rest before the click, after the preview is
// on the screen, and its peak. The list is N products (50,000), all of them due or 24 of
// them; every other one printed. ZENIRA_ONCEKI names another build folder (its
// zenira-zeraf and zenira-uzak-zeraf) measured beside this one, e.g. main's for "before".
// Prints figures; asserts nothing.
//   node bench/zeraf/yazdir_webkit.mjs [products] [runs]
import { existsSync, readFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { loadavg, cpus } from 'node:os';
import { programProfili } from '../../tests/surucu/uzak.mjs';
import { probeAc } from '../masaustu/boyama.mjs';
import { ekranAc, atla, baslat, pencereBul, xdotool, kapat, bekle, beklenen } from '../../tests/masaustu/ortak.mjs';
import { urunUret } from '../../tests/pages/zeraf/urun_uret.mjs';
import { tarayiciAc } from '../../tests/pages/tarayici.mjs';
import { zerafAc } from '../../tests/pages/zeraf/zeraf.mjs';

const kok = join(import.meta.dirname, '..', '..');
const N = Number(process.argv[2] || 50000);
const TEKRAR = Number(process.argv[3] || 3);
const derleme = process.env.ZENIRA_DERLEME || join(kok, 'build');
const PROBE = join(derleme, 'olcum_boyama');
const EN = 1366, BOY = 768;
const SESSIZ = 1500;
// The sidebar's "Etiket yazdır"; the part of the screen the print screen fills.
const GIRIS = [96, 148];
const ALAN = [250, 0, EN, BOY];

const yapilar = [['this build', derleme], ...(process.env.ZENIRA_ONCEKI ? [['before', process.env.ZENIRA_ONCEKI]] : [])];
for (const [, d] of yapilar) {
  if (!existsSync(join(d, 'zenira-zeraf'))) {
    console.log(`skipped: ${join(d, 'zenira-zeraf')} is not built`);
    process.exit(0);
  }
}
if (atla || !existsSync(PROBE)) {
  console.log(`skipped: ${atla || `${PROBE} is not built`}`);
  process.exit(0);
}

const yuk = () => loadavg().map((x) => x.toFixed(2)).join(' ');
const orta = (l) => { const s = [...l].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const ms = (x) => (x < 0 ? '—' : x.toFixed(0)).padStart(7) + ' ms';
const mb = (x) => (x / 1024).toFixed(0).padStart(6) + ' MB';

// The page's process: the web process the program started (kB, now and at its peak).
function sayfaSureci(pid) {
  let cocuklar = [];
  try {
    cocuklar = execFileSync('pgrep', ['-P', String(pid)], { encoding: 'utf8' }).split('\n').filter(Boolean);
  } catch { /* none yet */ }
  for (const c of cocuklar) {
    try {
      const durum = readFileSync(`/proc/${c}/status`, 'utf8');
      if (!/^Name:\s+WebKitWebProces/m.test(durum)) continue;
      const al = (a) => Number(new RegExp(`^${a}:\\s+(\\d+)`, 'm').exec(durum)[1]);
      return { rss: al('VmRSS'), tepe: al('VmHWM') };
    } catch { /* gone */ }
  }
  return null;
}

function liste(due) {
  const l = urunUret(N);
  l.forEach((u, i) => {
    u.basildi = due === 'hepsi' || i < due ? 0 : Date.now();
    u.fiyatTarih = 1;
  });
  return l;
}

async function giris(ekran, probe, program, urunler) {
  const p = programProfili('zeraf', { urunler });
  const s = baslat(program, [], { ...p.ortam, HOME: p.ev, DISPLAY: ekran.DISPLAY });
  try {
    const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
    xdotool(ekran.DISPLAY, 'windowmove', pencere, '0', '0');
    xdotool(ekran.DISPLAY, 'windowsize', pencere, String(EN), String(BOY));
    // Started: the table drawn, then its work after the first frame done; at rest.
    await beklenen('the page', () => (sayfaSureci(s.cocuk.pid) ? true : undefined), 120000);
    let once = 0;
    await beklenen('the page at rest', async () => {
      const r = sayfaSureci(s.cocuk.pid).rss;
      const dur = Math.abs(r - once) < 2048;
      once = r;
      return dur ? true : undefined;
    }, 180000, 2500);
    await bekle(1500);
    const dinlenik = sayfaSureci(s.cocuk.pid);
    const y = loadavg()[0];
    const [, , son, , degisen] = (await probe.sor(`tik ${GIRIS[0]} ${GIRIS[1]} 240000 ${SESSIZ} ${ALAN.join(' ')}`)).map(Number);
    const sonra = sayfaSureci(s.cocuk.pid);
    kapat(ekran.DISPLAY, pencere);
    await Promise.race([s.bitis, bekle(10000)]);
    return { son, degisen, dinlenik, sonra, y };
  } finally {
    s.cocuk.kill('SIGKILL');
  }
}

// Composing a print job in the page (Chromium): the call to the dialog, less the page's 60 ms wait.
async function derle(uzak, n, tekrar) {
  const t = await tarayiciAc();
  try {
    const urunler = urunUret(n).map((u) => ({ ...u, adet: 1, basildi: 0, fiyatTarih: 1 }));
    const w = await zerafAc(t, { belgeler: { urunler, 'etiket-ayar': { sablon: 'a4-3x8' } }, program: uzak });
    const sureler = await w.sayfa.evaluate(async (tekrar) => {
      window.confirm = () => true;
      const l = [];
      for (let i = 0; i < tekrar; i++) {
        document.querySelector('input[name="kay"][value="hepsi"]').checked = true;
        const t0 = performance.now();
        const bitti = new Promise((coz) => { window.print = () => coz(performance.now()); });
        ZERAF.yazdir.yazdir();
        l.push((await bitti) - t0 - 60);
        await new Promise((coz) => setTimeout(coz, 400));
      }
      return l;
    }, tekrar);
    await w.kapat();
    return orta(sureler);
  } finally {
    await t.close();
  }
}

const ekran = await ekranAc(EN, BOY);
const probe = probeAc(PROBE, ekran.DISPLAY);
await probe.ilk;
try {
  console.log(`The print screen entered with ${N} products, 24 or all of them due, WebKitGTK under Xvfb ${EN} × ${BOY};` +
    ` ${cpus().length} cores, load average at start ${yuk()} (1/5/15 min); median of ${TEKRAR}`);
  console.log('                                    click to preview   page process: at rest   after   growth    peak   load');
  const oran = {};
  for (const [yapi, d] of yapilar) {
    for (const [ad, due] of [['24 due', 24], [`${N} due`, 'hepsi']]) {
      const urunler = liste(due);
      const r = [];
      for (let i = 0; i < TEKRAR; i++) r.push(await giris(ekran, probe, join(d, 'zenira-zeraf'), urunler));
      const s = orta(r.map((x) => x.son));
      const dinlenik = orta(r.map((x) => x.dinlenik.rss)), sonra = orta(r.map((x) => x.sonra.rss));
      oran[`${yapi} ${ad}`] = s;
      console.log(`  ${(yapi + ', ' + ad).padEnd(32)} ${ms(s)}           ${mb(dinlenik)} ${mb(sonra)} ${mb(sonra - dinlenik)}` +
        ` ${mb(orta(r.map((x) => x.sonra.tepe)))}   ${r.map((x) => x.y.toFixed(1)).join('/')}`);
      console.log(`      ${r.map((x) => x.son.toFixed(0)).join(' ')} ms; at least ${Math.min(...r.map((x) => x.degisen))} pixels changed`);
    }
    console.log(`  ${yapi}: ${N} due / 24 due = ${(oran[`${yapi} ${N} due`] / oran[`${yapi} 24 due`]).toFixed(2)}` +
      '   target: ≤ 1.5, and ≤ 100 MB above rest');
  }
  console.log('Composing a print job in the page (a4-3x8; headless Chromium through zenira-uzak-zeraf), median of 3:');
  for (const [yapi, d] of yapilar) {
    const a = await derle(join(d, 'zenira-uzak-zeraf'), 240, 3);
    const b = await derle(join(d, 'zenira-uzak-zeraf'), 2400, 3);
    console.log(`  ${yapi.padEnd(12)} 240 labels ${ms(a)}, 2,400 labels ${ms(b)}: ${(b / a).toFixed(2)}×   target: ≤ 11×`);
  }
  console.log(`  load average at end ${yuk()}`);
} finally {
  probe.kapat();
  ekran.kapat();
}

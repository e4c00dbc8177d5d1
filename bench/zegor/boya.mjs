// ZEGÖR in the real WebKitGTK window: from a scan's Enter to the first frame that shows
// its result, at 1366×768 and 1920×1080 under Xvfb (no GPU, as a shop's small PC).
//
// "Painted" means the pixels reached the X server: the probe (build/olcum_boyama) types
// the code through XTest, notes the time it sends Enter, then follows the Damage reports
// of the whole screen and reads the damaged pixels back; the first report whose pixels
// differ from the screen just before Enter, in the stage's band (the header's clock and
// every pixel that moves by itself on the waiting screen left out), ends the measure.
// So the figure holds key delivery, the page's work, style, layout, paint, compositing
// and the copy to the screen: what a customer waits for. Every scan starts from the
// waiting screen (the result's time is set to the shortest, 3 s).
//
// Beside the kiosk program (zenira-zegor, the page as shipped), the yardstick: the same
// page text in the same window host (build/masaustu_sahne, its documents in local
// storage), once as shipped and once with every effect off (no animation, transition,
// shadow, blur, filter or gradient), measured in the same run.
// Figures are printed, never checked.
//
//   node bench/zegor/boya.mjs [scans] [build folder...]
// scans: per row (default 15). Each build folder (default ./build) gives one set of rows,
// so an older build measured in the same run stands beside this one; a folder needs
// zenira-zegor, masaustu_sahne and gen/sayfalar/zegor.html of its build, and the probe
// comes from the first. Needs Xvfb, xdotool and ImageMagick's import (for RESIM).
// KOLLAR picks rows (kiosk, sahne, efektsiz); WEBKIT_* variables reach the programs;
// RESIM=folder keeps a screenshot of the waiting screen and of a result from every row.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync, mkdtempSync } from 'node:fs';
import { cpus, loadavg, tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { probeAc } from '../masaustu/boyama.mjs';
import { ekranAc, atla, bekle, baslat, kapat, profil } from '../../tests/masaustu/ortak.mjs';
import { tamEkranBekle } from './pencere.mjs';

const kok = resolve(import.meta.dirname, '..', '..');
const TARAMA = Number(process.argv[2] || 15);
const derlemeler = (process.argv.length > 3 ? process.argv.slice(3) : [join(kok, 'build')]).map((d) => resolve(d));
const PROBE = join(derlemeler[0], 'olcum_boyama');
const BOYUTLAR = [[1366, 768], [1920, 1080]];
// Rows to measure (KOLLAR=kiosk,sahne,efektsiz by default); WEBKIT_* variables of this
// environment reach the programs, so the engine's own switches can be tried.
const KOLLAR = (process.env.KOLLAR || 'kiosk,sahne,efektsiz').split(',');
// RESIM=folder: a screenshot of the waiting screen and of a result from every row.
const RESIM = process.env.RESIM;
if (RESIM) mkdirSync(RESIM, { recursive: true });
const MOTOR = Object.fromEntries(Object.entries(process.env).filter(([k]) => k.startsWith('WEBKIT_')));

if (atla || !existsSync(PROBE)) {
  console.log(`skipped: ${atla || `${PROBE} is not built (libxtst, libxdamage and libxfixes needed)`}`);
  process.exit(0);
}

function ean(d) {
  let t = 0;
  for (let i = d.length - 1, a = 3; i >= 0; i--, a = 4 - a) t += Number(d[i]) * a;
  return d + ((10 - (t % 10)) % 10);
}

// A shop's products, the scanned ones a discounted and a plain one with every line of
// the result panel filled (chips, badge, old price, unit price).
const URUNLER = [
  { id: 'a', barkod: ean('869050400001'), ad: 'Sütaş Tam Yağlı Süzme Peynir', fiyat: 89.9, eski: 119.9, miktar: 500, birim: 'g',
    mensei: 'Türkiye', raf: 'B3', kategori: 'Şarküteri' },
  { id: 'b', barkod: ean('869000000006'), ad: 'Zeytinyağı Sızma Teneke', fiyat: 1249.5, miktar: 5, birim: 'lt',
    mensei: 'Ayvalık', raf: 'C2', kategori: 'Yağ' },
  ...Array.from({ length: 500 }, (_, i) => ({ id: 'u' + i, barkod: ean(String(869100000000 + i * 7919)), ad: 'Ürün ' + i,
    fiyat: 10 + i })),
];
const TARANAN = [URUNLER[0].barkod, URUNLER[1].barkod];
const AYAR = { ad: 'Yıldız Market', sure: 3 };

// Every effect off, for the yardstick: flat colours, nothing moving, nothing blurred.
const EFEKTSIZ = `<style>
*, *::before, *::after { animation: none !important; transition: none !important; box-shadow: none !important;
  text-shadow: none !important; backdrop-filter: none !important; filter: none !important; }
body, #sonuc, #slayt { background: #050814 !important; }
</style>`;

// The page as the host runs it, its documents in local storage (the page's storage when
// no host functions are bound), with or without its effects.
function sahneSayfasi(derleme, efektsiz) {
  const sayfa = readFileSync(join(derleme, 'gen', 'sayfalar', 'zegor.html'), 'utf8');
  const ortak = readFileSync(join(kok, 'pages', 'ortak.js'), 'utf8');
  const belgeler = `<script>localStorage.setItem('zn.urunler', ${JSON.stringify(JSON.stringify(URUNLER))});
localStorage.setItem('zn.fiyat-ayar', ${JSON.stringify(JSON.stringify(AYAR))});</script>`;
  return sayfa.replace('<!--ORTAK-->', () => belgeler + '<script>' + ortak + '</script>')
    .replace('</head>', () => (efektsiz ? EFEKTSIZ : '') + '</head>');
}

// Busy share of both cores between two readings of /proc/stat.
function islemci() {
  const [, ...s] = readFileSync('/proc/stat', 'utf8').split('\n')[0].trim().split(/\s+/).map(Number);
  return { bos: s[3] + s[4], toplam: s.reduce((a, b) => a + b, 0) };
}

function sirala(v) {
  const s = [...v].sort((a, b) => a - b);
  const yuzde = (p) => s[Math.min(s.length - 1, Math.ceil((p / 100) * s.length) - 1)];
  return { orta: yuzde(50), p95: yuzde(95), en: s[0], son: s[s.length - 1] };
}

// Opens one program, waits for its waiting screen full screen, scans, closes it.
async function olc(ekran, probe, en, boy, program) {
  const p = profil();
  mkdirSync(p.veri, { recursive: true });
  let s;
  if (program.tur === 'kiosk') {
    // installed, so it opens without asking
    const klasor = join(p.ortam.LOCALAPPDATA, 'Programs', 'ZENIRA-zegor');
    mkdirSync(klasor, { recursive: true });
    writeFileSync(join(klasor, 'ZEGOR.exe'), '');
    mkdirSync(join(p.ev, '.local', 'lib', 'zenira-zegor'), { recursive: true });
    writeFileSync(join(p.ev, '.local', 'lib', 'zenira-zegor', 'zenira-zegor'), '');
    writeFileSync(join(p.veri, 'urunler.json'), JSON.stringify(URUNLER));
    writeFileSync(join(p.veri, 'fiyat-ayar.json'), JSON.stringify(AYAR));
    s = baslat(program.yol, [], { ...MOTOR, ...p.ortam, DISPLAY: ekran.DISPLAY });
  } else {
    const dosya = join(mkdtempSync(join(tmpdir(), 'zegor-boya-')), 'sayfa.html');
    writeFileSync(dosya, sahneSayfasi(program.derleme, program.efektsiz));
    s = baslat(program.yol, [dosya], { ...MOTOR, ...p.ortam, DISPLAY: ekran.DISPLAY });
  }
  const pencere = await tamEkranBekle(ekran, s, { en, boy, f11: program.tur !== 'kiosk' });
  await bekle(2500);
  // The band below the header's clock down to the bottom; what moves there by itself is left out.
  const maske = async () => probe.sor(`maske 2600 ${Math.round(boy * 0.2)} ${boy}`);
  await maske();
  // The page is ready once a scan shows; the first scan also warms what a scan uses.
  for (let i = 0; ; i++) {
    const [, t] = await probe.sor(`tara ${TARANAN[0]} 5 8000`);
    if (Number(t) >= 0) break;
    if (i === 5) throw new Error(`${program.ad}: no scan showed at ${en}×${boy}`);
    await bekle(2000);
    await maske();
  }
  // The waiting screen as it comes back after a result is the one every scan starts from.
  await bekle(4000);
  await maske();
  const sureler = [];
  const y0 = loadavg()[0], c0 = islemci();
  for (let i = 0; i < TARAMA; i++) {
    const b = await probe.sor('bekle 15000');
    if (Number(b[1]) < 0) {
      const resim = join(tmpdir(), `zegor-boya-${en}x${boy}.png`);
      execFileSync('import', ['-window', 'root', resim], { env: { ...process.env, DISPLAY: ekran.DISPLAY } });
      throw new Error(`${program.ad}: the waiting screen did not come back (${b.slice(2).join(" ")}; the screen: ${resim})`);
    }
    await bekle(400);
    const [, t] = await probe.sor(`tara ${TARANAN[i % 2]} 5 8000`);
    sureler.push(Number(t) < 0 ? 8000 : Number(t));
  }
  const c1 = islemci();
  if (RESIM) {
    // The screen as a customer sees it, once the entry has run: the waiting screen, a result.
    const cek = (ad) => execFileSync('import', ['-window', 'root', join(RESIM, `${en}x${boy}-${program.etiket}-${ad}.png`)],
      { env: { ...process.env, DISPLAY: ekran.DISPLAY } });
    await probe.sor('bekle 15000');
    await bekle(400);
    cek('bekleme');
    await probe.sor(`tara ${TARANAN[0]} 5 8000`);
    await bekle(1200);
    cek('sonuc');
  }
  const yuk = { y0, y1: loadavg()[0], mesgul: 100 * (1 - (c1.bos - c0.bos) / (c1.toplam - c0.toplam)) };
  kapat(ekran.DISPLAY, pencere);
  await Promise.race([s.bitis, bekle(10000)]);
  s.cocuk.kill('SIGKILL');
  return { sureler, yuk };
}

const satirlar = [];
console.log(`ZEGÖR paint latency: Enter to the first frame of the result on the X server; ${TARAMA} scans a row;`
  + ` ${cpus().length} cores, load average at start ${loadavg().map((v) => v.toFixed(2)).join(' ')}`);
for (const [en, boy] of BOYUTLAR) {
  const ekran = await ekranAc(en, boy);
  const probe = probeAc(PROBE, ekran.DISPLAY);
  await probe.ilk;
  try {
    for (const derleme of derlemeler) {
      const etiket = (kol) => `${derleme.split('/').filter(Boolean).slice(-2).join('-')}-${kol}`;
      const programlar = [
        { kol: 'kiosk', ad: 'zenira-zegor', tur: 'kiosk', yol: join(derleme, 'zenira-zegor') },
        { kol: 'sahne', ad: 'same page, host scene', tur: 'sahne', yol: join(derleme, 'masaustu_sahne'), derleme },
        { kol: 'efektsiz', ad: 'same page, effects off', tur: 'sahne', yol: join(derleme, 'masaustu_sahne'), derleme,
          efektsiz: true },
      ].filter((p) => KOLLAR.includes(p.kol)).map((p) => ({ ...p, etiket: etiket(p.kol) }));
      for (const program of programlar) {
        const { sureler, yuk } = await olc(ekran, probe, en, boy, program);
        const o = sirala(sureler);
        const satir = { boyut: `${en}×${boy}`, derleme, program: program.ad, ...o, yuk };
        satirlar.push(satir);
        console.log(`${satir.boyut}  ${derleme}  ${program.ad.padEnd(24)} median ${o.orta.toFixed(0).padStart(5)} ms`
          + `  p95 ${o.p95.toFixed(0).padStart(5)} ms  (min ${o.en.toFixed(0)}, max ${o.son.toFixed(0)})`
          + `  load ${yuk.y0.toFixed(2)}→${yuk.y1.toFixed(2)}, CPU busy ${yuk.mesgul.toFixed(0)} %`);
        console.log(`    ${sureler.map((t) => t.toFixed(0)).join(' ')}`);
      }
    }
  } finally {
    probe.kapat();
    ekran.kapat();
  }
}
console.log(`load average at end ${loadavg().map((v) => v.toFixed(2)).join(' ')}`);

// ZEGÖR idle in the real WebKitGTK window: the CPU the waiting screen costs, alone, with
// the ticker, and with the ticker and the idle slides, full screen under Xvfb at
// 1366×768 and 1920×1080 (no GPU, as a shop's small PC without a driver).
//
// The figure is the CPU time of the kiosk program and every process it started (the
// engine's web and network processes included) over the measured period, read from
// /proc, as a share of one core; the X server's own share is printed beside it. The
// yardstick, in the same run (row `durgun`): the same page text in the same window host
// (build/masaustu_sahne) without its scripts and with every animation and transition
// stopped, full screen: what the engine costs showing a still kiosk screen.
// Figures are printed, never checked.
//
//   node bench/zegor/bosta.mjs [seconds] [build folder...]
// seconds: measured per row (default 60), after the screen has settled. Each build folder
// (default ./build) gives one set of rows, so an older build stands beside this one.
// KOLLAR picks rows (durgun, bekleme, serit, slayt); BOYUTLAR=1366x768,1920x1080; CEKIRDEK=2,3 pins
// the X server and the kiosk to those cores; WEBKIT_* variables reach the program (to try
// the engine's switches); RESIM=folder keeps a screenshot of each row.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { ekranAc, atla, bekle } from '../../tests/masaustu/ortak.mjs';
import { CEKIRDEK, SAAT_TIKI, agac, ean, islemci, kioskAc, sahneAc, kioskKapat, makine, mesgulPay, payHesapla, tekSurec, yukYaz } from './pencere.mjs';

const kok = resolve(import.meta.dirname, '..', '..');
const SURE = Number(process.argv[2] || 60);
const derlemeler = (process.argv.length > 3 ? process.argv.slice(3) : [join(kok, 'build')]).map((d) => resolve(d));
const BOYUTLAR = (process.env.BOYUTLAR || '1366x768,1920x1080').split(',').map((b) => b.split('x').map(Number));
const KOLLAR = (process.env.KOLLAR || 'durgun,bekleme,serit,slayt').split(',');
const RESIM = process.env.RESIM;
if (RESIM) mkdirSync(RESIM, { recursive: true });
const MOTOR = Object.fromEntries(Object.entries(process.env).filter(([k]) => k.startsWith('WEBKIT_')));

if (atla || !existsSync(join(derlemeler[0], 'zenira-zegor'))) {
  console.log(`skipped: ${atla || 'zenira-zegor is not built'}`);
  process.exit(0);
}

// A shop's list: a few discounted products, so the idle show has product slides too.
const URUNLER = [
  { id: 'a', barkod: ean('869050400001'), ad: 'Sütaş Tam Yağlı Süzme Peynir', fiyat: 89.9, eski: 119.9, miktar: 500, birim: 'g' },
  { id: 'b', barkod: ean('869000000006'), ad: 'Zeytinyağı Sızma Teneke', fiyat: 1249.5, eski: 1399, miktar: 5, birim: 'lt' },
  { id: 'c', barkod: ean('869000000013'), ad: 'Köy Ekmeği', fiyat: 15, eski: 20 },
  ...Array.from({ length: 500 }, (_, i) => ({ id: 'u' + i, barkod: ean(String(869100000000 + i * 7919)), ad: 'Ürün ' + i, fiyat: 10 + i })),
];
const KAYAN = 'Kartlı alışverişlerde 3 taksit\nHer pazartesi meyve ve sebzede %10 indirim\nMağazamız 08:00 – 22:00 arası açıktır';
const SLAYTLAR = [{ e: 'Kampanya', b: 'Hafta sonu fırsatları', a: "Seçili ürünlerde %20'ye varan indirim" }];
const SATIRLAR = {
  // the yardstick: nothing moves (the ticker stands still too)
  durgun: { ayar: { ad: 'Yıldız Market', kayan: KAYAN, slaytlar: [], oto: false }, bekle: 8, durgun: true },
  // the waiting screen alone: no ticker, no slide ever starts
  bekleme: { ayar: { ad: 'Yıldız Market', kayan: '', slaytlar: [], oto: false }, bekle: 8 },
  serit: { ayar: { ad: 'Yıldız Market', kayan: KAYAN, slaytlar: [], oto: false }, bekle: 8 },
  // slides start 10 s after the last use and change every 7 s; measured once they run
  slayt: { ayar: { ad: 'Yıldız Market', kayan: KAYAN, slaytlar: SLAYTLAR, oto: true, bos: 10, sl: 7 }, bekle: 16 },
  // one slide the whole time (60 s each): the ticker over a slide, without the slides' entries
  'tek-slayt': { ayar: { ad: 'Yıldız Market', kayan: KAYAN, slaytlar: SLAYTLAR, oto: false, bos: 10, sl: 60 }, bekle: 12 },
  // slides changing every 7 s without a ticker: what their entries cost
  'slayt-seritsiz': { ayar: { ad: 'Yıldız Market', kayan: '', slaytlar: SLAYTLAR, oto: true, bos: 10, sl: 7 }, bekle: 16 },
};

console.log(`ZEGÖR idle CPU in the real window, ${SURE} s a row; ${makine()}${CEKIRDEK ? `; pinned to cores ${CEKIRDEK}` : ''}`);
const sonuclar = [];
for (const [en, boy] of BOYUTLAR) {
  const ekran = await ekranAc(en, boy);
  if (CEKIRDEK) execFileSync('taskset', ['-p', '-c', CEKIRDEK, String(ekran.pid)], { stdio: 'ignore' });
  try {
    for (const derleme of derlemeler) {
      for (const kol of KOLLAR) {
        const satir = SATIRLAR[kol];
        const belgeler = { urunler: URUNLER, 'fiyat-ayar': satir.ayar };
        const k = satir.durgun ? await sahneAc(ekran, derleme, { ortam: MOTOR, en, boy })
          : await kioskAc(ekran, derleme, belgeler, { ortam: MOTOR, en, boy });
        try {
          await bekle(satir.bekle * 1000);
          const y0 = yukYaz(), c0 = islemci();
          const a0 = agac(k.pid), x0 = tekSurec(ekran.pid);
          await bekle(SURE * 1000);
          const a1 = agac(k.pid), x1 = tekSurec(ekran.pid), c1 = islemci();
          const pay = payHesapla(a0, a1, SURE);
          const xPay = x0 && x1 ? (100 * (x1.tik - x0.tik)) / SAAT_TIKI / SURE : NaN;
          if (RESIM) {
            execFileSync('import', ['-window', 'root', join(RESIM, `${en}x${boy}-${derleme.split('/').filter(Boolean).pop()}-${kol}.png`)],
              { env: { ...process.env, DISPLAY: ekran.DISPLAY } });
          }
          const r = { boyut: `${en}×${boy}`, derleme, kol, pay, xPay, y0, y1: yukYaz(), mesgul: mesgulPay(c0, c1) };
          sonuclar.push(r);
          console.log(`${r.boyut.padEnd(10)} ${derleme.padEnd(28)} ${kol.padEnd(8)} program ${pay.toplam.toFixed(1).padStart(5)} % of a core`
            + ` (${pay.satirlar.filter((s) => s.pay >= 0.05).map((s) => `${s.ad} ${s.pay.toFixed(1)}`).join(', ')});`
            + ` X server ${xPay.toFixed(1)} %; load ${r.y0.split(' ')[0]}→${r.y1.split(' ')[0]}, machine ${r.mesgul.toFixed(0)} % busy`);
        } finally {
          await kioskKapat(ekran, k);
        }
      }
    }
  } finally {
    ekran.kapat();
  }
}
console.log(`load average at end ${yukYaz()}`);

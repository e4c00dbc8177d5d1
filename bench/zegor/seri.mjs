// ZEGÖR scanning in bursts in the real WebKitGTK window, with the ticker running and
// without it: a scanner's burst of 6 scans a second, full screen under Xvfb at 1366×768
// and 1920×1080 (no GPU). Does the ticker slow the scans down?
//
// The probe (build/olcum_boyama, command "seri") types each code through XTest, a key every
// 5 ms and Enter, one scan starting every 167 ms, alternating two products; the last scan
// is a code of no product, whose not-found panel was captured beforehand, so the frame that
// shows the last scan is known. Per row:
// - painted: from the last Enter to the frame that shows the last scan (the not-found
//   panel's entry of 0.32 s included);
// - counted: from the last Enter to the statistics document on disk holding every scan of
//   the burst (the page writes it 350 ms after its last count: included);
// - per scan: from its Enter to the first frame that changed the stage before the next
//   scan began (median, p95, and how many scans saw none).
// The yardstick is the same burst without the ticker, in the same run: the ratio of the two
// is the figure. Figures are printed, never checked.
//
//   node bench/zegor/seri.mjs [scans] [build folder...]
// scans: per burst (default 60, 10 s); each build folder (default ./build) gives its rows.
// BOYUTLAR=1366x768,1920x1080; ARALIK=167 (ms between scans); CEKIRDEK=2,3 pins the X
// server, the probe and the kiosk; WEBKIT_* variables reach the program.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { probeAc } from '../masaustu/boyama.mjs';
import { ekranAc, atla, bekle } from '../../tests/masaustu/ortak.mjs';
import { CEKIRDEK, ean, islemci, kioskAc, kioskKapat, makine, mesgulPay, yukYaz } from './pencere.mjs';

const kok = resolve(import.meta.dirname, '..', '..');
const TARAMA = Number(process.argv[2] || 60);
const derlemeler = (process.argv.length > 3 ? process.argv.slice(3) : [join(kok, 'build')]).map((d) => resolve(d));
// the probe of this tree's build, whichever builds are measured
const PROBE = join(kok, 'build', 'olcum_boyama');
const BOYUTLAR = (process.env.BOYUTLAR || '1366x768,1920x1080').split(',').map((b) => b.split('x').map(Number));
const ARALIK = Number(process.env.ARALIK || 167);
const MOTOR = Object.fromEntries(Object.entries(process.env).filter(([k]) => k.startsWith('WEBKIT_')));

if (atla || !existsSync(PROBE)) {
  console.log(`skipped: ${atla || `${PROBE} is not built (libxtst, libxdamage and libxfixes needed)`}`);
  process.exit(0);
}

const URUNLER = [
  { id: 'a', barkod: ean('869050400001'), ad: 'Sütaş Tam Yağlı Süzme Peynir', fiyat: 89.9, eski: 119.9, miktar: 500, birim: 'g',
    mensei: 'Türkiye', raf: 'B3', kategori: 'Şarküteri' },
  { id: 'b', barkod: ean('869000000006'), ad: 'Zeytinyağı Sızma Teneke', fiyat: 1249.5, miktar: 5, birim: 'lt',
    mensei: 'Ayvalık', raf: 'C2', kategori: 'Yağ' },
  ...Array.from({ length: 500 }, (_, i) => ({ id: 'u' + i, barkod: ean(String(869100000000 + i * 7919)), ad: 'Ürün ' + i, fiyat: 10 + i })),
];
const [A, B] = [URUNLER[0].barkod, URUNLER[1].barkod];
const YOK = '8699999999994';
const KAYAN = 'Kartlı alışverişlerde 3 taksit\nHer pazartesi meyve ve sebzede %10 indirim\nMağazamız 08:00 – 22:00 arası açıktır';
// The result stays the whole burst; no slide starts meanwhile.
const ayar = (kayan) => ({ ad: 'Yıldız Market', sure: 60, bos: 600, kayan, slaytlar: [], oto: false });

const toplam = (m) => Object.values(m || {}).reduce((a, b) => a + b, 0);
const sayim = (p) => {
  try { const b = JSON.parse(p.metin('fiyat-istatistik')); return toplam(b.o) + toplam(b.y); } catch { return 0; }
};
function sirala(v) {
  const s = v.filter((x) => x >= 0).sort((a, b) => a - b);
  const yuzde = (q) => (s.length ? s[Math.min(s.length - 1, Math.ceil((q / 100) * s.length) - 1)] : NaN);
  return { orta: yuzde(50), p95: yuzde(95), yok: v.length - s.length };
}

async function olc(ekran, probe, derleme, kayan, en, boy) {
  const k = await kioskAc(ekran, derleme, { urunler: URUNLER, 'fiyat-ayar': ayar(kayan) }, { ortam: MOTOR, en, boy });
  try {
    await bekle(3000);
    // The stage above the ticker's band (7.5 % of the height, at least 44 px): what a scan
    // changes; the band's own frames are the ticker's, and the probe need not read them.
    const maske = () => probe.sor(`maske 2600 ${Math.round(boy * 0.2)} ${boy - Math.max(Math.ceil(boy * 0.075), 44) - 4}`);
    await maske();
    // ready once a scan shows; the not-found panel, entry done, is the burst's last frame
    for (let i = 0; ; i++) {
      const [, t] = await probe.sor(`tara ${YOK} 5 8000`);
      if (Number(t) >= 0) break;
      if (i === 5) throw new Error(`no scan showed at ${en}×${boy}`);
      await bekle(2000);
      await maske();
    }
    await bekle(1500);
    await probe.sor('yakala');
    await probe.sor('bekle 15000');
    await bekle(1000);
    const once = sayim(k.p);
    const kodlar = Array.from({ length: TARAMA - 1 }, (_, i) => (i % 2 ? B : A)).concat(YOK);
    const y0 = yukYaz(), c0 = islemci();
    const t0 = Date.now();
    const cevap = probe.sor(`seri ${ARALIK} 120000 ${kodlar.join(' ')}`);
    const sonEnter = t0 + (TARAMA - 1) * ARALIK + YOK.length * 5;
    let sayildi = -1;
    for (;;) {
      if (sayim(k.p) >= once + TARAMA) { sayildi = Date.now() - sonEnter; break; }
      if (Date.now() - sonEnter > 180000) break;
      await bekle(5);
    }
    const [, boyandi, ...ilk] = await cevap;
    return { boyandi: Number(boyandi), sayildi, ilk: sirala(ilk.map(Number)), yuk: `${y0.split(' ')[0]}→${yukYaz().split(' ')[0]}`,
      mesgul: mesgulPay(c0, islemci()) };
  } finally {
    await kioskKapat(ekran, k);
  }
}

console.log(`ZEGÖR scan bursts: ${TARAMA} scans, one every ${ARALIK} ms; ${makine()}${CEKIRDEK ? `; pinned to cores ${CEKIRDEK}` : ''}`);
for (const [en, boy] of BOYUTLAR) {
  const ekran = await ekranAc(en, boy);
  if (CEKIRDEK) execFileSync('taskset', ['-p', '-c', CEKIRDEK, String(ekran.pid)], { stdio: 'ignore' });
  const probe = probeAc(PROBE, ekran.DISPLAY);
  await probe.ilk;
  try {
    for (const derleme of derlemeler) {
      const r = {};
      for (const [ad, kayan] of [['without ticker', ''], ['with ticker', KAYAN]]) {
        r[ad] = await olc(ekran, probe, derleme, kayan, en, boy);
        const o = r[ad];
        console.log(`${en}×${boy}  ${derleme}  ${ad.padEnd(15)} painted ${o.boyandi.toFixed(0).padStart(6)} ms, counted ${String(o.sayildi).padStart(6)} ms`
          + ` after the last Enter; a scan's first frame median ${o.ilk.orta.toFixed(0)} ms, p95 ${o.ilk.p95.toFixed(0)} ms, ${o.ilk.yok} with none;`
          + ` load ${o.yuk}, machine ${o.mesgul.toFixed(0)} % busy`);
      }
      const a = r['without ticker'], b = r['with ticker'];
      console.log(`${en}×${boy}  ${derleme}  ratio with/without ticker: painted ${(b.boyandi / a.boyandi).toFixed(2)},`
        + ` counted ${(b.sayildi / a.sayildi).toFixed(2)}, a scan's first frame ${(b.ilk.orta / a.ilk.orta).toFixed(2)}`);
    }
  } finally {
    probe.kapat();
    ekran.kapat();
  }
}
console.log(`load average at end ${yukYaz()}`);

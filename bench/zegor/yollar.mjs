// The engine's roads for the kiosk's idle screen, tried one by one: the kiosk page of a
// build (its documents in local storage) with a style sheet of each variant laid over it,
// shown over the whole screen by the smallest WebKitGTK program (build/olcum_yol) with
// accelerated compositing off (asla) or always on (her), under Xvfb (no GPU). The figure is
// the CPU of that program and the engine's processes it started, as a share of one core,
// and the X server's beside it.
// Figures are printed, never checked.
//
//   node bench/zegor/yollar.mjs [seconds] [variant...]
// variants: names of YOLLAR below, each optionally followed by @asla or @her (default both);
// BOYUT=1366x768; WEBKIT_* variables reach the engine (WEBKIT_SKIA_ENABLE_CPU_RENDERING=1
// rasterises the composited layers on the CPU instead of the emulated GL).
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { ekranAc, atla, bekle, baslat, pencereBul, kapat, profil } from '../../tests/masaustu/ortak.mjs';
import { SAAT_TIKI, agac, cekirdekte, ean, makine, payHesapla, tekSurec, yukYaz } from './pencere.mjs';

const kok = resolve(import.meta.dirname, '..', '..');
const derleme = resolve(process.env.ZENIRA_DERLEME || join(kok, 'build'));
const SURE = Number(process.argv[2] || 30);
const [EN, BOY] = (process.env.BOYUT || '1366x768').split('x').map(Number);
const MOTOR = Object.fromEntries(Object.entries(process.env).filter(([k]) => k.startsWith('WEBKIT_')));
const PROGRAM = join(derleme, 'olcum_yol');
if (atla || !existsSync(PROGRAM)) {
  console.log(`skipped: ${atla || `${PROGRAM} is not built`}`);
  process.exit(0);
}

const URUNLER = [
  { id: 'a', barkod: ean('869050400001'), ad: 'Sütaş Tam Yağlı Süzme Peynir', fiyat: 89.9, eski: 119.9 },
  { id: 'c', barkod: ean('869000000013'), ad: 'Köy Ekmeği', fiyat: 15, eski: 20 },
];
const KAYAN = 'Kartlı alışverişlerde 3 taksit\nHer pazartesi meyve ve sebzede %10 indirim\nMağazamız 08:00 – 22:00 arası açıktır';
const SERITSIZ = { ad: 'Yıldız Market', kayan: '', slaytlar: [], oto: false };
const SERITLI = { ...SERITSIZ, kayan: KAYAN };
const SLAYTLI = { ...SERITLI, slaytlar: [{ e: 'Kampanya', b: 'Hafta sonu fırsatları', a: "Seçili ürünlerde %20'ye varan indirim" }], bos: 10, sl: 3600 };

// name: [settings, style laid over the page]
const YOLLAR = {
  // the page's states as it draws them
  bekleme: [SERITSIZ, ''],
  serit: [SERITLI, ''],
  'tek-slayt': [SLAYTLI, ''],
  // slides changing every 3 s without a ticker: what their entries cost, and why
  slayt3: [{ ...SLAYTLI, kayan: '', sl: 3 }, ''],
  'slayt3-duz': [{ ...SLAYTLI, kayan: '', sl: 3 }, '#slayt{background:#050814!important}'],
  'slayt3-girissiz': [{ ...SLAYTLI, kayan: '', sl: 3 }, '.slaytIc{opacity:1!important}'],
  // what lies under the ticker's moving strip: the stage's gradients, or the band's own background
  'tek-slayt-zeminli': [SLAYTLI, 'body,#slayt{bottom:0!important}body::before{bottom:0!important}'],
  'tek-slayt-opak': [SLAYTLI, '#serit{background:#070b17!important}'],
  'tek-slayt-ince': [SLAYTLI, '#seritIc{height:1.15em!important}'],
  // the engine's fixed cost of a frame: a 2-pixel dot moving by a CSS animation at 60 frames
  nokta: [SERITSIZ, '.tarama{display:none!important}body::after{content:"";position:fixed;left:10px;top:10px;width:2px;height:2px;background:#fff;animation:nk 1s linear infinite alternate}@keyframes nk{to{transform:translateX(300px)}}'],
};

function sayfaYaz(ayar, stil) {
  const sayfa = readFileSync(join(derleme, 'gen', 'sayfalar', 'zegor.html'), 'utf8');
  const ortak = readFileSync(join(kok, 'pages', 'ortak.js'), 'utf8');
  const yerel = `localStorage.setItem('zn.urunler', ${JSON.stringify(JSON.stringify(URUNLER))});`
    + `localStorage.setItem('zn.fiyat-ayar', ${JSON.stringify(JSON.stringify(ayar))});`;
  const metin = sayfa.replace('<!--ORTAK-->', () => `<script>${yerel}</script><script>${ortak}</script>`)
    .replace('</head>', () => `<style>${stil}</style></head>`);
  const dosya = join(mkdtempSync(join(tmpdir(), 'zegor-yol-')), 'sayfa.html');
  writeFileSync(dosya, metin);
  return dosya;
}

const istenen = process.argv.slice(3);
const isler = (istenen.length ? istenen : Object.keys(YOLLAR)).flatMap((a) => {
  const [ad, kip] = a.split('@');
  if (!YOLLAR[ad]) throw new Error(`no such variant: ${ad} (${Object.keys(YOLLAR).join(', ')})`);
  return (kip ? [kip] : ['asla', 'her']).map((k) => [ad, k]);
});

console.log(`kiosk page roads, ${EN}×${BOY}, ${SURE} s each; ${makine()}; ${JSON.stringify(MOTOR)}`);
const ekran = await ekranAc(EN, BOY);
try {
  for (const [ad, kip] of isler) {
    const [ayar, stil] = YOLLAR[ad];
    const dosya = sayfaYaz(ayar, stil);
    const [program, argumanlar] = cekirdekte(PROGRAM, [kip, 'file://' + dosya]);
    const s = baslat(program, argumanlar, { ...MOTOR, ...profil().ortam, DISPLAY: ekran.DISPLAY });
    const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
    await bekle(ayar.bos ? 14000 : 6000);
    const a0 = agac(s.cocuk.pid), x0 = tekSurec(ekran.pid), y0 = yukYaz();
    await bekle(SURE * 1000);
    const a1 = agac(s.cocuk.pid), x1 = tekSurec(ekran.pid);
    const pay = payHesapla(a0, a1, SURE);
    const xPay = (100 * (x1.tik - x0.tik)) / SAAT_TIKI / SURE;
    console.log(`${(ad + '@' + kip).padEnd(24)} ${pay.toplam.toFixed(1).padStart(5)} % of a core`
      + ` (${pay.satirlar.filter((r) => r.pay >= 0.05).map((r) => `${r.ad} ${r.pay.toFixed(1)}`).join(', ')});`
      + ` X server ${xPay.toFixed(1)} %; load ${y0.split(' ')[0]}→${yukYaz().split(' ')[0]}`);
    if (process.env.RESIM) execFileSync('import', ['-window', 'root', join(process.env.RESIM, `${ad}@${kip}.png`)], { env: { ...process.env, DISPLAY: ekran.DISPLAY } });
    kapat(ekran.DISPLAY, pencere);
    await Promise.race([s.bitis, bekle(5000)]);
    s.cocuk.kill('SIGKILL');
  }
} finally {
  ekran.kapat();
}

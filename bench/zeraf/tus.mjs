// Keystroke to redrawn product table at 50,000 products in headless Chromium, beside the
// yardstick in the same run: a minimal page drawing the same 600 rows (olcut.mjs).
// Each keystroke is typed into the search field for real; measured from the input
// event to the table laid out ("laid out") and to the next frame after it ("shown"),
// the search's own 120 ms wait taken off both. ZERAF runs as the user gets it, through
// zenira-uzak-zeraf (ZENIRA_UZAK_ZERAF names another build, e.g. main's, for "before").
// Prints figures; asserts nothing.   node bench/zeraf/tus.mjs [products] [rounds]
import { loadavg, cpus } from 'node:os';
import { tarayiciAc } from '../../tests/pages/tarayici.mjs';
import { zerafAc, ZERAF } from '../../tests/pages/zeraf/zeraf.mjs';
import { urunUret } from '../../tests/pages/zeraf/urun_uret.mjs';
import { olcutSun } from './olcut.mjs';

const N = Number(process.argv[2] || 50000);
const TUR = Number(process.argv[3] || 3);
const BEKLE = 120;
const urunler = urunUret(N);
const TUSLAR = Array.from({ length: TUR }, () => ['s', 'Backspace', 'a', 'Backspace', 'e', 'Backspace']).flat();

const yuk = () => loadavg().map((x) => x.toFixed(1)).join(' / ');
const orta = (l) => { const s = [...l].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const enCok = (l) => Math.max(...l);
const ms = (x) => x.toFixed(1).padStart(7) + ' ms';

// Types the keys one by one into the search field, each once the last one's table is shown.
async function olc(sayfa, araSec, govdeSec) {
  await sayfa.focus(araSec);
  const hazir = [], ekran = [], satir = [];
  for (const k of TUSLAR) {
    await sayfa.evaluate(([a, g]) => {
      const ara = document.querySelector(a), govde = document.querySelector(g);
      window.__olcum = new Promise((coz) => {
        let t0 = 0;
        ara.addEventListener('input', (e) => { t0 = e.timeStamp; }, { once: true });
        const mo = new MutationObserver(() => {
          mo.disconnect();
          void govde.offsetHeight;
          const t1 = performance.now();
          requestAnimationFrame(() => setTimeout(() => coz({ hazir: t1 - t0, ekran: performance.now() - t0,
            satir: govde.querySelectorAll('tr').length }), 0));
        });
        mo.observe(govde, { childList: true });
      });
    }, [araSec, govdeSec]);
    await sayfa.keyboard.press(k);
    const r = await sayfa.evaluate(() => window.__olcum);
    hazir.push(r.hazir - BEKLE);
    ekran.push(r.ekran - BEKLE);
    satir.push(r.satir);
  }
  return { hazir, ekran, satir: Math.max(...satir) };
}

const tarayici = await tarayiciAc();
const olcut = await olcutSun(urunler);
try {
  console.log(`Keystroke to redrawn table, ${N} products, headless Chromium, ${TUSLAR.length} keystrokes each;` +
    ` ${cpus().length} cores, load average ${yuk()} (1/5/15 min)`);
  console.log(`  ZERAF from ${ZERAF}`);
  const sonuc = {};
  // The yardstick first and last, ZERAF between: the machine's mood shows in both.
  const y = await tarayici.newPage({ viewport: { width: 1366, height: 768 } });
  await y.goto(olcut.adres);
  await y.evaluate(() => window.hazir);
  sonuc['yardstick, 600 rows (first)'] = await olc(y, '#ara', '#govde');
  const w = await zerafAc(tarayici, { belgeler: { urunler }, boyut: { width: 1366, height: 768 } });
  sonuc['ZERAF product table'] = await olc(w.sayfa, '#ara', '#govde');
  await w.kapat();
  sonuc['yardstick, 600 rows (again)'] = await olc(y, '#ara', '#govde');
  console.log('  (120 ms search wait taken off)            laid out: median   worst     shown: median   worst   rows in the document');
  for (const [ad, r] of Object.entries(sonuc)) {
    console.log(`  ${ad.padEnd(32)} ${ms(orta(r.hazir))} ${ms(enCok(r.hazir))}         ${ms(orta(r.ekran))} ${ms(enCok(r.ekran))}   ${r.satir}`);
  }
  const z = orta(sonuc['ZERAF product table'].ekran);
  const o = orta([...sonuc['yardstick, 600 rows (first)'].ekran, ...sonuc['yardstick, 600 rows (again)'].ekran]);
  console.log(`  ZERAF / yardstick (shown, medians): ${(z / o).toFixed(2)}   target: ZERAF ≤ 50 ms`);
  console.log(`  load average after: ${yuk()}`);
} finally {
  olcut.kapat();
  await tarayici.close();
}

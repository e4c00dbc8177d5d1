// Start-up of the desktop window host against a bare WebKitGTK program, on one
// small local page, under one Xvfb screen. For each run: the wall time from exec
// to the page's DOMContentLoaded reaching the program (zenira: the first znBaslik
// call setting the title; bare: its own message handler), and the peak resident
// memory of the program's process and of the engine's processes it started.
// Figures are printed, never checked.
//   node bench/masaustu/olc.mjs        (TEKRAR=7 runs of each by default)
import { createServer } from 'node:http';
import { readFileSync, readdirSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import {
  SAHNE, atla, ekranAc, profil, baslat, pencereBul, kapat, beklenen,
} from '../../tests/masaustu/ortak.mjs';

const YALIN = join(process.env.ZENIRA_DERLEME || join(import.meta.dirname, '..', '..', 'build'), 'olcum_yalin');
const TEKRAR = Number(process.env.TEKRAR || 7);

if (atla || !existsSync(YALIN)) {
  console.log(`skipped: ${atla || `${YALIN} is not built`}`);
  process.exit(0);
}

// A small page: a heading, a table of 200 rows and a little script.
const satirlar = Array.from({ length: 200 }, (_, i) =>
  `<tr><td>${i + 1}</td><td>Ürün ${i + 1}</td><td>${(i * 3.75).toFixed(2)} ₺</td></tr>`).join('');
const SAYFA = `<!doctype html><html lang="tr"><head><meta charset="utf-8"><title>Ölçüm sayfası</title>
<style>body{font:14px sans-serif;margin:24px}td{padding:2px 8px}</style></head>
<body><h1>Ölçüm</h1><table>${satirlar}</table>
<script>document.body.dataset.hazir = String(document.querySelectorAll('tr').length);</script></body></html>`;

const sunucu = createServer((_, yanit) => {
  yanit.writeHead(200, { 'content-type': 'text/html; charset=utf-8' });
  yanit.end(SAYFA);
});
await new Promise((coz) => sunucu.listen(0, '127.0.0.1', coz));
const adres = `http://127.0.0.1:${sunucu.address().port}/`;

const ekran = await ekranAc();

// Peak resident memory (VmHWM) of a process, in KiB.
function tepe(pid) {
  try {
    const m = readFileSync(`/proc/${pid}/status`, 'utf8').match(/^VmHWM:\s+(\d+) kB/m);
    return m ? Number(m[1]) : 0;
  } catch {
    return 0;
  }
}

// The processes a process started (the engine's web and network processes).
function cocuklar(pid) {
  const sonuc = [];
  for (const ad of readdirSync('/proc')) {
    if (!/^\d+$/.test(ad)) continue;
    try {
      const stat = readFileSync(`/proc/${ad}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (ppid === pid) sonuc.push(Number(ad));
    } catch { /* gone meanwhile */ }
  }
  return sonuc;
}

async function olc(program, isaret, ortamEk = {}) {
  const p = profil();
  const bas = process.hrtime.bigint();
  const s = baslat(program, [adres], { ...p.ortam, DISPLAY: ekran.DISPLAY, ...ortamEk });
  let sure;
  await beklenen('the title', () => {
    if (sure === undefined && s.hata.includes(isaret)) sure = Number(process.hrtime.bigint() - bas) / 1e6;
    return sure;
  }, 30000, 1);
  // Let the page settle before the memory is read.
  await new Promise((coz) => setTimeout(coz, 800));
  const ana = tepe(s.cocuk.pid);
  const motor = cocuklar(s.cocuk.pid).reduce((t, pid) => t + tepe(pid), 0);
  kapat(ekran.DISPLAY, await pencereBul(ekran.DISPLAY, s.cocuk.pid));
  const bitis = await s.bitis;
  if (bitis.kod !== 0) console.log(`  (${program} ended with ${JSON.stringify(bitis)})`);
  return { sure, ana, motor };
}

const orta = (d) => {
  const s = [...d].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
};

const olcumler = { zenira: [], yalin: [] };
// One warm-up of each (the first start of the engine reads its files from disk), then alternating runs.
await olc(SAHNE, 'zenira-olcum: baslik', { ZENIRA_OLCUM: '1' });
await olc(YALIN, 'yalin-olcum: baslik');
for (let i = 0; i < TEKRAR; ++i) {
  olcumler.zenira.push(await olc(SAHNE, 'zenira-olcum: baslik', { ZENIRA_OLCUM: '1' }));
  olcumler.yalin.push(await olc(YALIN, 'yalin-olcum: baslik'));
}
ekran.kapat();
sunucu.close();

const mb = (kib) => `${(kib / 1024).toFixed(1)} MiB`;
console.log(`Start-up to the page's DOMContentLoaded at the program, ${TEKRAR} runs each (median, best):`);
for (const [ad, d] of Object.entries(olcumler)) {
  const sureler = d.map((o) => o.sure);
  console.log(`  ${ad.padEnd(7)} ${orta(sureler).toFixed(0).padStart(5)} ms  ${Math.min(...sureler).toFixed(0).padStart(5)} ms` +
    `   runs: ${sureler.map((x) => x.toFixed(0)).join(' ')}`);
}
const oran = orta(olcumler.zenira.map((o) => o.sure)) / orta(olcumler.yalin.map((o) => o.sure));
console.log(`  zenira / bare: ${oran.toFixed(3)} (the host adds ${((oran - 1) * 100).toFixed(1)} %; target: under 10 %)`);
console.log('Peak resident memory (median):');
for (const [ad, d] of Object.entries(olcumler)) {
  console.log(`  ${ad.padEnd(7)} program ${mb(orta(d.map((o) => o.ana))).padStart(10)}` +
    `   engine processes ${mb(orta(d.map((o) => o.motor))).padStart(10)}`);
}

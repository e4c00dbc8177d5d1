// Another program holds urunler's lock for 8 s while the label program's real window
// (olcum_yerel, GTK, under Xvfb) writes it: how long the page's other host calls take
// meanwhile, and how long the window takes to close, against the same close with the
// lock free, in the same run; then how much memory the host holds while it answers a
// 40 MiB document. Prints figures; asserts nothing.
//   node bench/masaustu/kilit.mjs [runs]      (3 runs)
import { existsSync, readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import { cpus, loadavg } from 'node:os';
import { join } from 'node:path';
import { atla, ekranAc, profil, baslat, beklenen, pencereBul } from '../../tests/masaustu/ortak.mjs';
import { YEREL, ac, kapatVeOlc } from '../../tests/masaustu/kilit_sahnesi.mjs';

const TEKRAR = Number(process.argv[2] || 3);
if (atla || !existsSync(YEREL)) {
  console.log(`skipped: ${atla || `${YEREL} is not built`}`);
  process.exit(0);
}
const yuk = () => loadavg().map((x) => x.toFixed(1)).join(' / ');
const orta = (l) => { const s = [...l].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const ms = (x) => `${x.toFixed(0).padStart(6)} ms`;
console.log(`${cpus().length} cores, load average ${yuk()} (1/5/15 min); ${TEKRAR} runs of each, medians`);

const ekran = await ekranAc();
const kilitli = { gitti: [], bitti: [], cagri: [], enFazla: [] }, serbest = { gitti: [], bitti: [] };
for (let i = 0; i < TEKRAR; i++) {
  for (const [tut, hedef] of [[0, serbest], [8000, kilitli]]) {
    const w = await ac(ekran, { tut, sure: 2000 });
    const k = await kapatVeOlc(ekran, w);
    hedef.gitti.push(k.gitti);
    hedef.bitti.push(k.bitti);
    if (tut) {
      hedef.cagri.push(orta(w.olcum.gecikme));
      hedef.enFazla.push(Math.max(...w.olcum.gecikme));
    }
  }
}
console.log('lock held 8 s by another process (flock), the page writing urunler meanwhile:');
console.log(`  the page's other calls (znSurum, every 20 ms for 2 s)  median ${ms(orta(kilitli.cagri))}, worst ${ms(Math.max(...kilitli.enFazla))}`);
console.log(`  close to out of sight, lock free                      ${ms(orta(serbest.gitti))}`);
console.log(`  close to out of sight, lock held                      ${ms(orta(kilitli.gitti))}  ` +
  `(${(orta(kilitli.gitti) - orta(serbest.gitti)).toFixed(0)} ms beyond, ratio ${(orta(kilitli.gitti) / orta(serbest.gitti)).toFixed(2)})`);
console.log(`  close to process end, lock free                       ${ms(orta(serbest.bitti))}`);
console.log(`  close to process end, lock held (waits for the write) ${ms(orta(kilitli.bitti))}`);

// Memory: the label window's host process answering a 40 MiB document read.
const p = profil();
mkdirSync(p.veri, { recursive: true });
const BOY = 41943040;
writeFileSync(join(p.veri, 'buyuk.json'), 'x'.repeat(BOY));
const dosya = join(p.ev, 'bellek.html');
writeFileSync(dosya, `<!doctype html><html><body><!--ORTAK--><script>
(async () => {
  await new Promise((c) => setTimeout(c, 1500));
  await ZN.yaz('once', { hazir: true }, true);
  const t = await window.znVeri('buyuk');
  await ZN.yaz('sonra', { uzunluk: t.length }, true);
})();
</script></body></html>`);
const rss = (pid) => {
  const s = readFileSync(`/proc/${pid}/status`, 'utf8');
  return { rss: Number(s.match(/^VmRSS:\s+(\d+)/m)[1]) / 1024, tepe: Number(s.match(/^VmHWM:\s+(\d+)/m)[1]) / 1024 };
};
const s = baslat(YEREL, [dosya], { ...p.ortam, DISPLAY: ekran.DISPLAY });
const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
await beklenen('ready', () => (existsSync(join(p.veri, 'once.json')) ? true : undefined), 60000, 20);
const once = rss(s.cocuk.pid);
await beklenen('read', () => (existsSync(join(p.veri, 'sonra.json')) ? true : undefined), 60000, 20);
const sonra = rss(s.cocuk.pid);
const uzunluk = JSON.parse(readFileSync(join(p.veri, 'sonra.json'), 'utf8')).uzunluk;
console.log(`the host answering a ${(BOY / 1048576).toFixed(0)} MiB document (read in the page: ${uzunluk} characters):`);
console.log(`  resident before ${once.rss.toFixed(1)} MB, peak while answering ${sonra.tepe.toFixed(1)} MB ` +
  `(+${(sonra.tepe - once.tepe).toFixed(1)} MB over the peak before, ${((sonra.tepe - once.tepe) * 1048576 / BOY).toFixed(2)} copies)`);
const { kapat } = await import('../../tests/masaustu/ortak.mjs');
kapat(ekran.DISPLAY, pencere);
await s.bitis;
ekran.kapat();

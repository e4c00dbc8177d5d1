// The label program's real window (olcum_yerel: the local window with a page text of
// ours beside the page helper) writing `urunler` while another process holds the
// document's lock (flock(1) on the very lock file, as another program's write would).
// Shared by the desktop test and the benchmark of closing under a held lock.
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { ZERAF, bekle, beklenen, profil, baslat, pencereBul, kapat, xdotool } from './ortak.mjs';

export const YEREL = join(ZERAF, '..', 'olcum_yerel');

export const ESKI = '[{"id":"a","ad":"Ayran","fiyat":10}]';
export const YENI = [{ id: 'a', ad: 'Ayran', fiyat: 15 }];

// The page: stores the new list, and meanwhile calls the host for `sure` ms, each call
// timed; then keeps its figures in the document olcum-sonuc (another document, whose
// lock is free). `tekrar`: when the first write fails, it writes again once the test
// lets the lock go (it is told through the document izin).
const sayfa = (sure, tekrar) => `<!doctype html><html><head><meta charset="utf-8"><title>Kilit</title></head><body>
<!--ORTAK--><script>
(async () => {
  const r = { gecikme: [] };
  const bas = performance.now();
  ZN.yaz('urunler', ${JSON.stringify(YENI)}, true).then((x) => { r.yazim = x; r.yazimMs = performance.now() - bas; });
  while (performance.now() - bas < ${sure}) {
    const t = performance.now();
    await window.znSurum();
    r.gecikme.push(performance.now() - t);
    await new Promise((c) => setTimeout(c, 20));
  }
  r.olcum = performance.now() - bas;
  await ZN.yaz('olcum-sonuc', r, true);
  if (${tekrar}) {
    while (r.yazim === undefined) await new Promise((c) => setTimeout(c, 100));
    r.ilk = r.yazim;
    await ZN.yaz('olcum-sonuc', r, true);
    while ((await ZN.oku('izin')) === null) await new Promise((c) => setTimeout(c, 100));
    r.ikinci = await ZN.yaz('urunler', ${JSON.stringify(YENI)}, true);
    await ZN.yaz('olcum-sonuc', r, true);
  }
})();
</script></body></html>`;

// Holds the lock until killed or `ms` have passed; resolves once it holds it.
export async function kilitTut(p, ms) {
  const kilit = join(p.ortam.LOCALAPPDATA, 'ZENIRA', 'Kilit', 'urunler.kilit');
  mkdirSync(join(kilit, '..'), { recursive: true });
  // A group of its own, so that killing it ends the command too and lets the lock go.
  const tutan = spawn('flock', ['-x', kilit, 'sh', '-c', `echo tutuyor; exec sleep ${ms / 1000}`],
    { stdio: ['ignore', 'pipe', 'ignore'], detached: true });
  tutan.bitti = new Promise((coz) => tutan.on('exit', () => coz(performance.now())));
  await new Promise((coz) => tutan.stdout.once('data', coz));
  tutan.birak = () => { try { process.kill(-tutan.pid, 'SIGKILL'); } catch { /* gone */ } };
  return tutan;
}

// Opens the window on a profile holding the old list; `tut`: ms the lock is held from
// before the window opens (0: not at all), `sure`: how long the page calls the host.
export async function ac(ekran, { tut = 0, sure = 2000, tekrar = false } = {}) {
  const p = profil();
  mkdirSync(p.veri, { recursive: true });
  writeFileSync(join(p.veri, 'urunler.json'), ESKI);
  const tutan = tut ? await kilitTut(p, tut) : null;
  const dosya = join(p.ev, 'kilit.html');
  writeFileSync(dosya, sayfa(sure, tekrar));
  const s = baslat(YEREL, [dosya], { ...p.ortam, DISPLAY: ekran.DISPLAY });
  const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
  const sonuc = join(p.veri, 'olcum-sonuc.json');
  const olcum = await beklenen('the page\'s figures', () => (existsSync(sonuc) ? JSON.parse(readFileSync(sonuc, 'utf8')) : undefined),
    90000, 50);
  return { p, s, tutan, pencere, olcum, sonuc };
}

// Closes the window as its close button does: ms until it left the screen and until the
// process ended.
export async function kapatVeOlc(ekran, w) {
  const bas = performance.now();
  kapat(ekran.DISPLAY, w.pencere);
  let gitti;
  while (!gitti) {
    if (!xdotool(ekran.DISPLAY, 'search', '--onlyvisible', '--pid', String(w.s.cocuk.pid))) gitti = performance.now() - bas;
    else await bekle(5);
  }
  const son = await w.s.bitis;
  return { gitti, bitti: performance.now() - bas, son, bitisAni: performance.now() };
}

export const belge = (w, ad) => {
  const y = join(w.p.veri, ad);
  return existsSync(y) ? readFileSync(y, 'utf8') : undefined;
};
export const gecici = (w) => readdirSync(w.p.veri).filter((a) => a.endsWith('.tmp'));

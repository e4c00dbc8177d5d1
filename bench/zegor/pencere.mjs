// What the kiosk's real-window benchmarks share: the kiosk program (zenira-zegor) opened
// full screen on an Xvfb screen of its own with a profile of given documents, the CPU
// time of the program and every process it started (the engine's web and network
// processes) read from /proc, and the load around a measure.
import { readFileSync, readdirSync, mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { cpus, loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { execFileSync } from 'node:child_process';
import { bekle, beklenen, baslat, pencereBul, geometri, kapat, profil, xdotool } from '../../tests/masaustu/ortak.mjs';
import { programProfili } from '../../tests/surucu/uzak.mjs';

export const SAAT_TIKI = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).trim()) || 100;

export function ean(d) {
  let t = 0;
  for (let i = d.length - 1, a = 3; i >= 0; i--, a = 4 - a) t += Number(d[i]) * a;
  return d + ((10 - (t % 10)) % 10);
}

// CEKIRDEK=2,3 (a taskset list) runs the X server and the kiosk on those cores only, so
// that others' work on a shared machine disturbs the figures less.
export const CEKIRDEK = process.env.CEKIRDEK || '';
export function cekirdekte(program, argumanlar) {
  return CEKIRDEK ? ['taskset', ['-c', CEKIRDEK, program, ...argumanlar]] : [program, argumanlar];
}

// pid -> { ad, ebeveyn, tik } of every process now (tik: user and system time in clock ticks).
function surecler() {
  const m = new Map();
  for (const ad of readdirSync('/proc')) {
    if (!/^\d+$/.test(ad)) continue;
    let t;
    try { t = readFileSync(`/proc/${ad}/stat`, 'utf8'); } catch { continue; }
    const kapa = t.lastIndexOf(')');
    const adi = t.slice(t.indexOf('(') + 1, kapa);
    const f = t.slice(kapa + 2).split(' ');
    // fields after the name: state(0) ppid(1) ... utime(11) stime(12)
    m.set(Number(ad), { ad: adi, ebeveyn: Number(f[1]), tik: Number(f[11]) + Number(f[12]) });
  }
  return m;
}

// The process and all its descendants, with their CPU ticks so far.
export function agac(kok) {
  const m = surecler();
  const cocuklar = new Map();
  for (const [pid, s] of m) {
    if (!cocuklar.has(s.ebeveyn)) cocuklar.set(s.ebeveyn, []);
    cocuklar.get(s.ebeveyn).push(pid);
  }
  const v = new Map();
  const yigin = [kok];
  while (yigin.length) {
    const p = yigin.pop();
    const s = m.get(p);
    if (!s) continue;
    v.set(p, s);
    for (const c of cocuklar.get(p) || []) yigin.push(c);
  }
  return v;
}

export function tekSurec(pid) {
  return agac(pid).get(pid) || null;
}

// CPU share of one core over a period, per process of the tree and in all, from two
// readings of the tree (processes that came or went between them count what they had).
export function payHesapla(once, sonra, saniye) {
  const pay = (a, b) => (100 * (b - a)) / SAAT_TIKI / saniye;
  const satirlar = [];
  let toplam = 0;
  for (const [pid, s] of sonra) {
    const a = once.get(pid)?.tik ?? 0;
    const p = pay(a, s.tik);
    toplam += p;
    satirlar.push({ pid, ad: s.ad, pay: p });
  }
  return { toplam, satirlar: satirlar.sort((a, b) => b.pay - a.pay) };
}

// Busy share of the whole machine between two readings of /proc/stat.
export function islemci() {
  const [, ...s] = readFileSync('/proc/stat', 'utf8').split('\n')[0].trim().split(/\s+/).map(Number);
  return { bos: s[3] + s[4], toplam: s.reduce((a, b) => a + b, 0) };
}
export const mesgulPay = (a, b) => 100 * (1 - (b.bos - a.bos) / (b.toplam - a.toplam));

export const yukYaz = () => loadavg().map((v) => v.toFixed(2)).join(' ');
export const makine = () => `${cpus().length} cores, load average ${yukYaz()}`;

// Opens the kiosk program of `derleme` on the screen with the given documents and waits
// until it is full screen at the screen's size and its page answers (the title set).
// Answers { s, pencere, p } (the started program, its window, its profile).
export async function kioskAc(ekran, derleme, belgeler, { ortam = {}, en, boy } = {}) {
  // installed, so it opens without asking
  const p = programProfili('zegor', belgeler, profil());
  const [program, argumanlar] = cekirdekte(join(derleme, 'zenira-zegor'), []);
  const s = baslat(program, argumanlar, { ...ortam, ...p.ortam, DISPLAY: ekran.DISPLAY });
  const pencere = await tamEkranBekle(ekran, s, { en, boy });
  // taskset execs the program in its own process: the tree starts at the same pid
  return { s, pencere, p, pid: s.cocuk.pid };
}

// The started program's window once its page has set the title and it covers the whole
// screen (after F11 for a host with no full screen of its own), focused, the pointer in
// the corner.
export async function tamEkranBekle(ekran, s, { en, boy, f11 = false }) {
  const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
  await beklenen('the page', () => (xdotool(ekran.DISPLAY, 'getwindowname', pencere).includes('ZEGÖR') ? true : undefined), 90000);
  if (f11) {
    xdotool(ekran.DISPLAY, 'windowfocus', '--sync', pencere);
    xdotool(ekran.DISPLAY, 'key', 'F11');
  }
  await beklenen('full screen', () => {
    const g = geometri(ekran.DISPLAY, pencere);
    return g.genislik === en && g.yukseklik === boy ? true : undefined;
  }, 60000);
  xdotool(ekran.DISPLAY, 'mousemove', String(en - 1), String(boy - 1));
  xdotool(ekran.DISPLAY, 'windowfocus', '--sync', pencere);
  return pencere;
}

export async function kioskKapat(ekran, k) {
  kapat(ekran.DISPLAY, k.pencere);
  await Promise.race([k.s.bitis, bekle(10000)]);
  k.s.cocuk.kill('SIGKILL');
}

// Stops every animation and transition: with the page's scripts left out (what moves by
// script moves no more), the still screen of the yardstick.
export const DURGUN = `<style>
*, *::before, *::after { animation: none !important; transition: none !important; }
</style>`;

// The kiosk page of `derleme` in the window host (build/masaustu_sahne) as it stands
// before its scripts run (its waiting screen), still, full screen (F11, as the host has no
// automatic full screen).
export async function sahneAc(ekran, derleme, { ortam = {}, en, boy } = {}) {
  const sayfa = readFileSync(join(derleme, 'gen', 'sayfalar', 'zegor.html'), 'utf8');
  const metin = sayfa.replace(/<script>[\s\S]*?<\/script>/g, '')
    .replace('<head>', () => '<head>' + DURGUN);
  const dosya = join(mkdtempSync(join(tmpdir(), 'zegor-sahne-')), 'sayfa.html');
  writeFileSync(dosya, metin);
  const p = profil();
  const [program, argumanlar] = cekirdekte(join(derleme, 'masaustu_sahne'), [dosya]);
  const s = baslat(program, argumanlar, { ...ortam, ...p.ortam, DISPLAY: ekran.DISPLAY });
  const pencere = await tamEkranBekle(ekran, s, { en, boy, f11: true });
  return { s, pencere, p, pid: s.cocuk.pid };
}

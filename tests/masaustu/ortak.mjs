// What the desktop tests share: an Xvfb screen of their own, the programs under
// test with a fresh profile, and xdotool to look at their windows.
import { spawn, execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, mkdirSync, readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { TLSSocket } from 'node:tls';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const kok = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const derleme = process.env.ZENIRA_DERLEME || join(kok, 'build');
export const ZENIRA = join(derleme, 'zenira');
export const SAHNE = join(derleme, 'masaustu_sahne');
export const KAPAT = join(derleme, 'masaustu_kapat');
// The label program on its own (as ZERAF.exe is on Windows).
export const ZERAF = join(derleme, 'zenira-zeraf');
// The price-check kiosk on its own (as ZEGOR.exe is on Windows).
export const ZEGOR = join(derleme, 'zenira-zegor');
// Starts a menu entry or one of its actions as a freedesktop desktop does.
export const GIRDI = join(derleme, 'masaustu_girdi');
// Where the desktop tests leave their screenshots, for looking at.
export const GORUNTU = join(derleme, 'goruntu');
mkdirSync(GORUNTU, { recursive: true });

export function komutVar(ad) {
  try {
    execFileSync('sh', ['-c', `command -v ${ad}`], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
}

// Why the desktop tests cannot run here, or false.
export const atla = !existsSync(ZENIRA) ? `${ZENIRA} is not built (GTK 3 and webkit2gtk-4.1 needed)`
  : !komutVar('Xvfb') || !komutVar('xdotool') ? 'Xvfb and xdotool are needed'
  : false;

export const bekle = (ms) => new Promise((coz) => setTimeout(coz, ms));

// Polls until the function gives something other than undefined, or throws after the time
// (generous: on a machine loaded with other builds a browser may take long to start).
export async function beklenen(ne, fn, sure = 60000, aralik = 100) {
  const son = Date.now() + sure;
  for (;;) {
    const v = await fn();
    if (v !== undefined) return v;
    if (Date.now() > son) throw new Error(`timed out waiting for ${ne}`);
    await bekle(aralik);
  }
}

// An Xvfb screen on a free display number, 1920 by 1080 unless told.
export async function ekranAc(en = 1920, boy = 1080) {
  const x = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${en}x${boy}x24`, '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  const numara = await new Promise((coz, red) => {
    let metin = '';
    x.stdio[3].on('data', (d) => {
      metin += d;
      if (metin.includes('\n')) coz(metin.trim());
    });
    x.on('exit', (kod) => red(new Error(`Xvfb ended with ${kod}`)));
  });
  return { DISPLAY: `:${numara}`, pid: x.pid, kapat: () => x.kill() };
}

// A fresh home with the Windows-like variables the system reads.
export function profil() {
  const ev = mkdtempSync(join(tmpdir(), 'zenira-masaustu-'));
  const yerel = join(ev, 'AppData', 'Local');
  mkdirSync(yerel, { recursive: true });
  return {
    ev,
    veri: join(yerel, 'ZENIRA', 'Veri'),
    ortam: { HOME: ev, USERPROFILE: ev, LOCALAPPDATA: yerel, APPDATA: join(ev, 'AppData', 'Roaming') },
  };
}

// Programs started here by pid, so a wait for a window can say how one ended.
const baslatilan = new Map();

// Starts a program; its output is collected, bitis settles with the exit status.
// Xvfb on a loaded machine now and then refuses a client's connection (seen with two
// desktop test files side by side): a program given a display that ended at once
// because it could not open it is started again, at most twice.
export function baslat(program, argumanlar, ortam) {
  const s = { cikti: '', hata: '', bitti: false };
  let bitir;
  s.bitis = new Promise((coz) => { bitir = coz; });
  let deneme = 0;
  const calistir = () => {
    const bas = Date.now();
    const cocuk = spawn(program, argumanlar, {
      env: { PATH: process.env.PATH, LANG: 'C.UTF-8', NO_AT_BRIDGE: '1', GDK_BACKEND: 'x11', ...ortam },
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    s.cocuk = cocuk;
    let hata = '';
    cocuk.stdout.on('data', (d) => { s.cikti += d; });
    cocuk.stderr.on('data', (d) => { s.hata += d; hata += d; });
    cocuk.on('exit', (kod, sinyal) => { s.son = { kod, sinyal }; });
    cocuk.on('close', (kod, sinyal) => {
      if (kod === 1 && ortam?.DISPLAY && /: no display/.test(hata) && Date.now() - bas < 5000 && deneme++ < 2) {
        s.hata += `(started again: the display refused the program)\n`;
        calistir();
        return;
      }
      s.bitti = true;
      bitir({ kod, sinyal });
    });
  };
  calistir();
  baslatilan.set(s.cocuk.pid, s);
  return s;
}

// A file's text held on the X clipboard by the clipboard helper (masaustu_pano) until
// the process it answers is killed.
export async function panoTut(pano, dosya, display) {
  const s = baslat(pano, [dosya], { DISPLAY: display });
  try {
    await beklenen('the clipboard held', () => {
      if (s.cikti !== '') return true;
      if (s.bitti) throw new Error(`the clipboard helper ended: ${s.hata}`);
      return undefined;
    });
  } catch (e) {
    s.cocuk.kill();
    throw e;
  }
  return s;
}

export function xdotool(display, ...argumanlar) {
  try {
    return execFileSync('xdotool', argumanlar, { env: { ...process.env, DISPLAY: display }, encoding: 'utf8' }).trim();
  } catch {
    return '';
  }
}

// The visible top-level window of a process.
export function pencereBul(display, pid) {
  return beklenen('the window', () => {
    const s = baslatilan.get(pid);
    const w = xdotool(display, 'search', '--onlyvisible', '--pid', String(s ? s.cocuk.pid : pid)).split('\n')[0];
    if (w) return w;
    if (s && !s.bitti) return undefined; // running, or being started again
    // A program that ended shows no window: say so now rather than after the whole wait.
    try { process.kill(pid, 0); } catch {
      const son = s?.son ? ` (status ${s.son.kod}, signal ${s.son.sinyal})` : '';
      throw new Error(`the program (pid ${pid}) ended before its window showed${son}; its last words: ${(s?.hata ?? '').slice(-1500)}`);
    }
    return undefined;
  });
}

// One pixel of the screen as [red, green, blue].
export function ekranPikseli(display, x, y) {
  const t = execFileSync('import', ['-window', 'root', '-crop', `1x1+${x}+${y}`, '-depth', '8', 'txt:-'],
    { env: { ...process.env, DISPLAY: display }, encoding: 'utf8' });
  const h = /#([0-9A-F]{6})/i.exec(t)[1];
  return [0, 2, 4].map((i) => parseInt(h.slice(i, i + 2), 16));
}

// The whole screen into a PNG file, for looking at.
export function ekranResmi(display, dosya) {
  execFileSync('import', ['-window', 'root', dosya], { env: { ...process.env, DISPLAY: display } });
  return dosya;
}

export function geometri(display, pencere) {
  const d = Object.fromEntries(
    xdotool(display, 'getwindowgeometry', '--shell', pencere).split('\n').map((s) => s.split('=')));
  return { x: Number(d.X), y: Number(d.Y), genislik: Number(d.WIDTH), yukseklik: Number(d.HEIGHT) };
}

// Asks the window to close, as the close button of a window manager would.
export function kapat(display, pencere) {
  execFileSync(KAPAT, [pencere], { env: { ...process.env, DISPLAY: display } });
}

// A web of made-up https (and http) sites on this machine: a proxy that the scene
// program sends every request through, answering CONNECT with TLS of its own (the
// scene accepts any certificate). `siteler` maps a host name to a function of the
// path and query giving the page text, or { yonlendir: address } for a redirect.
// Every request is kept in `istekler` as its full address.
export async function siteleriAc(siteler) {
  const klasor = mkdtempSync(join(tmpdir(), 'zenira-tls-'));
  const key = join(klasor, 'anahtar.pem'), cert = join(klasor, 'sertifika.pem');
  execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-keyout', key, '-out', cert, '-days', '2',
    '-subj', '/CN=sahne.test'], { stdio: 'ignore' });
  const tlsAyari = { isServer: true, key: readFileSync(key), cert: readFileSync(cert) };
  const istekler = [];
  const isle = (sema) => (istek, yanit) => {
    const host = (istek.headers.host || '').split(':')[0];
    const url = new URL(istek.url, `${sema}://${host}`);
    const adres = `${sema}://${host}${url.pathname}${url.search}`;
    istekler.push(adres);
    const c = siteler[host]?.(url.pathname + url.search);
    if (c?.yonlendir) {
      yanit.writeHead(302, { location: c.yonlendir });
      yanit.end();
      return;
    }
    yanit.writeHead(c ? 200 : 404, { 'content-type': 'text/html; charset=utf-8', 'cache-control': 'no-store' });
    yanit.end(c || 'yok');
  };
  const ic = createServer(isle('https'));
  const vekil = createServer(isle('http'));
  vekil.on('connect', (_, soket) => {
    soket.on('error', () => {});
    soket.write('HTTP/1.1 200 Connection Established\r\n\r\n');
    const t = new TLSSocket(soket, tlsAyari);
    t.on('error', () => {});
    ic.emit('connection', t);
  });
  await new Promise((coz) => vekil.listen(0, '127.0.0.1', coz));
  return {
    vekil: `http://127.0.0.1:${vekil.address().port}`,
    istekler,
    // Resolves with the first request whose address starts with the text.
    istekBekle: (bas, sure) => beklenen(bas, () => istekler.find((a) => a.startsWith(bas)), sure),
    kapat: () => { vekil.closeAllConnections(); vekil.close(); ic.closeAllConnections(); },
  };
}

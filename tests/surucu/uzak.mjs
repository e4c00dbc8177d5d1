// Drives zenira-uzak over its JSON-lines protocol: every event is kept, questions
// are answered by the test's function, commands can be sent at any time.
import { spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const kok = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const UZAK = process.env.ZENIRA_UZAK || join(kok, 'build', 'zenira-uzak');

// A fresh Windows-like profile in a temporary folder; HOME too, for the Linux programs.
export function profil() {
  const ev = mkdtempSync(join(tmpdir(), 'zenira-profil-'));
  return {
    ev,
    ortam: {
      HOME: ev,
      USERPROFILE: ev,
      LOCALAPPDATA: join(ev, 'AppData', 'Local'),
      APPDATA: join(ev, 'AppData', 'Roaming'),
      TEMP: join(ev, 'Temp'),
    },
  };
}

// A profile where the single program `anahtar` ('zeraf', 'zegor') is installed, so it
// opens without asking, holding `belgeler` (objects or JSON text) in its data folder.
// `temel` is the fresh profile to build on (the desktop tests' own has a HOME).
export function programProfili(anahtar, belgeler = {}, temel = profil()) {
  const p = temel;
  const klasor = join(p.ortam.LOCALAPPDATA, 'Programs', 'ZENIRA-' + anahtar);
  mkdirSync(klasor, { recursive: true });
  writeFileSync(join(klasor, anahtar.toUpperCase() + '.exe'), '');
  // Where a Linux desktop (the GTK program) has it installed.
  const linux = join(p.ev, '.local', 'lib', 'zenira-' + anahtar);
  mkdirSync(linux, { recursive: true });
  writeFileSync(join(linux, 'zenira-' + anahtar), '');
  p.veri = join(p.ortam.LOCALAPPDATA, 'ZENIRA', 'Veri');
  mkdirSync(p.veri, { recursive: true });
  p.yaz = (ad, v) => writeFileSync(join(p.veri, ad + '.json'), typeof v === 'string' ? v : JSON.stringify(v));
  p.metin = (ad) => { try { return readFileSync(join(p.veri, ad + '.json'), 'utf8'); } catch { return null; } };
  p.belge = (ad) => { const t = p.metin(ad); return t === null ? undefined : JSON.parse(t); };
  for (const [ad, v] of Object.entries(belgeler)) p.yaz(ad, v);
  return p;
}

// The sanitizer build's settings (where its reports go) reach the program.
const denetimAyarlari = Object.fromEntries(
  ['ASAN_OPTIONS', 'UBSAN_OPTIONS'].filter((a) => process.env[a]).map((a) => [a, process.env[a]]));

export function uzak(argumanlar, { ortam = {}, yanitla = () => ({}), program = UZAK } = {}) {
  const cocuk = spawn(program, argumanlar, {
    env: { PATH: process.env.PATH, LANG: 'C.UTF-8', ...denetimAyarlari, ...ortam },
    stdio: ['pipe', 'pipe', 'pipe'],
  });
  const olaylar = [];
  const bekleyenler = [];
  const govdeler = new Map(); // number of a body request -> its answer's resolver
  let govdeNo = 0;
  const dinleyiciler = [];
  let hata = '';
  cocuk.stderr.on('data', (d) => { hata += d; });
  const gonder = (nesne) => { if (cocuk.stdin.writable) cocuk.stdin.write(JSON.stringify(nesne) + '\n'); };
  cocuk.stdin.on('error', () => {});  // the program may end before it reads everything
  const satirIsle = async (satir, ham) => {
    let olay;
    try {
      olay = JSON.parse(satir);
    } catch (e) {
      if (cocuk.killed) return; // the line a killed program was writing, cut short
      throw e;
    }
    if (ham) govdeyiKoy(olay, ham);
    // Bodies may be documents of many megabytes: answered, never kept.
    if (olay.olay === 'govdeYaniti' && govdeler.has(olay.no)) {
      govdeler.get(olay.no)(olay);
      govdeler.delete(olay.no);
      return;
    }
    olaylar.push(olay);
    for (const d of dinleyiciler) d(olay);
    for (const b of [...bekleyenler]) if (b.kosul(olay)) { bekleyenler.splice(bekleyenler.indexOf(b), 1); b.coz(olay); }
    if (olay.id !== undefined) gonder({ id: olay.id, ...(await yanitla(olay, gonder)) });
  };
  satirlar(cocuk.stdout, satirIsle);
  const bitis = new Promise((coz) => cocuk.on('close', (kod) => coz({ kod, olaylar, hata })));
  return {
    olaylar,
    gonder,
    bitis,
    // The first event (already seen or still to come) that satisfies the condition.
    olayBekle(kosul) {
      const eski = olaylar.find(kosul);
      if (eski) return Promise.resolve(eski);
      return new Promise((coz) => bekleyenler.push({ kosul, coz }));
    },
    // Hands a request of the page for the body address to the program (the govdeIstegi
    // command); answers its govdeYaniti event: durum, tur, basliklar, govde.
    // The body (a text or a Buffer) goes as bytes after the command's line and the
    // answer's comes back so: `ham` its bytes, `govde` them as text.
    govdeIste({ govde, ...istek }) {
      const no = ++govdeNo;
      const bayt = govde === undefined || govde === null ? null : Buffer.isBuffer(govde) ? govde : Buffer.from(String(govde));
      return new Promise((coz) => {
        govdeler.set(no, coz);
        if (!cocuk.stdin.writable) return;
        cocuk.stdin.write(JSON.stringify({ komut: 'govdeIstegi', no, ...istek, ham: true,
          ...(bayt ? { bayt: bayt.length } : {}) }) + '\n');
        if (bayt) cocuk.stdin.write(bayt);
      });
    },
    // Calls the function with every event from now on.
    dinle(fn) { dinleyiciler.push(fn); },
    // Writes one line as it stands, readable or not.
    yaz(satir) { if (cocuk.stdin.writable) cocuk.stdin.write(satir + '\n'); },
    kapat() { cocuk.stdin.end(); },
    oldur() { cocuk.kill('SIGKILL'); },
  };
}

// Calls `isle(line)` with each line of the program's output, and `isle(line, body)`
// for a line holding "bayt", the count of the body's bytes that follow it. Chunks are
// kept until a line or a body is whole, then joined once.
function satirlar(akis, isle) {
  let parcalar = [];
  let uzunluk = 0;
  let tarandi = 0; // bytes of the kept chunks already seen to hold no newline
  let bekleyen = null; // a line whose body is still arriving, and its length
  const al = (n) => {
    const hepsi = parcalar.length === 1 ? parcalar[0] : Buffer.concat(parcalar, uzunluk);
    parcalar = hepsi.length > n ? [hepsi.subarray(n)] : [];
    uzunluk = hepsi.length - n;
    tarandi = 0;
    return hepsi.subarray(0, n);
  };
  const ilerle = () => {
    for (;;) {
      if (bekleyen) {
        if (uzunluk < bekleyen.bayt) return;
        const { satir, bayt } = bekleyen;
        bekleyen = null;
        isle(satir, al(bayt));
        continue;
      }
      let n = -1;
      let once = 0;
      for (const p of parcalar) {
        if (once + p.length > tarandi) {
          const i = p.indexOf(10, Math.max(0, tarandi - once));
          if (i >= 0) { n = once + i; break; }
        }
        once += p.length;
      }
      if (n < 0) { tarandi = uzunluk; return; }
      const satir = al(n + 1).toString('utf8', 0, n);
      if (satir === '' || satir === '\r') continue;
      const bayt = satir.includes('"bayt":') ? baytSayisi(satir) : undefined;
      if (bayt === undefined) isle(satir);
      else bekleyen = { satir, bayt };
    }
  };
  akis.on('data', (d) => { parcalar.push(d); uzunluk += d.length; ilerle(); });
  akis.on('end', () => { if (!bekleyen && uzunluk > 0) isle(al(uzunluk).toString('utf8')); });
}

// The body length an event line announces, or undefined.
function baytSayisi(satir) {
  try {
    const b = JSON.parse(satir).bayt;
    return Number.isSafeInteger(b) && b >= 0 ? b : undefined;
  } catch (e) {
    return undefined;
  }
}

// The body of an answer that came as bytes: `ham` the Buffer, `govde` it as text.
function govdeyiKoy(olay, ham) {
  delete olay.bayt;
  Object.defineProperty(olay, 'ham', { value: ham, enumerable: false });
  let metin;
  Object.defineProperty(olay, 'govde', { get: () => (metin ??= ham.toString('utf8')), enumerable: true });
}

// The runtime is installed, message boxes are closed with OK; anything else as the test says.
export const SURUM = '131.0.2903.112';
export function varsayilanYanit(ek = () => undefined) {
  return (o, gonder) => {
    const y = ek(o, gonder);
    if (y !== undefined) return y;
    if (o.olay === 'calismaZamaniSurumu') return { surum: SURUM };
    if (o.olay === 'mesajKutusu') return { sonuc: 1 };
    return {};
  };
}

// Posts a host-function call as the page's glue script would, and waits for its settling script.
// The call comes from the document the window shows, unless `kaynak` names another.
export async function cagir(p, id, method, params, kaynak) {
  const mesaj = params === undefined ? { id, method } : { id, method, params };
  p.gonder({ komut: 'webMesaji', metin: JSON.stringify(mesaj), ...(kaynak === undefined ? {} : { kaynak }) });
  const o = await p.olayBekle((o) => o.olay === 'betikCalistir' && o.betik.startsWith(`window._rpc[${id}].`));
  return o.betik;
}

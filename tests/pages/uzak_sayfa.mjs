// Pages exactly as the host assembles them, answered by the real host: zenira-uzak
// runs the program, this harness plays its browser in headless Chromium. The
// document-creation scripts, page text, web messages and settling scripts all pass
// through zenira-uzak's driver protocol. The window's browser context reaches the
// network only through a proxy of its own here, which serves page text and hands
// requests for the body address to the program: a document of many megabytes then
// travels as bytes, never through the browser's debugging protocol.
import { createServer as httpSunucusu } from 'node:http';
import { createServer as httpsSunucusu } from 'node:https';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { uzak, varsayilanYanit, profil } from '../surucu/uzak.mjs';

// Where zenira-uzak shows page text (its htmlGoster events carry it too).
export const YEREL_ADRES = 'https://yerel.zenira.test/';
// Where the page's requests for bodies go (an origin of their own, as on Windows): each
// is handed to zenira-uzak as it stands.
export const GOVDE_ADRESI = 'https://govde.zenira.test/zn/';

// Opens the program's window page. `sayfalar` serves page texts for addresses the
// program navigates to (a plain titled page otherwise).
// `baglamAyari`: more options for the browser context (a time zone, say).
export async function uzakSayfa(tarayici, { argumanlar = [], program, ortam, yanitla, sayfalar = {}, saat, baglamAyari } = {}) {
  ortam = ortam || profil().ortam;
  const p = uzak(argumanlar, { program, ortam, yanitla: varsayilanYanit(yanitla) });
  const ilk = await p.olayBekle((o) => o.olay === 'gezin' || o.olay === 'htmlGoster');
  const adres = ilk.adres ?? YEREL_ADRES;
  const betikler = p.olaylar.filter((o) => o.olay === 'belgeBetigi').map((o) => o.betik);
  const vekil = await vekilAc(async (url, istek, govde) => {
    if (url.startsWith(GOVDE_ADRESI)) {
      // The browser names the asking document in the Referer header (its origin
      // only, when it asks another origin), and its origin in the Origin header.
      const y = await p.govdeIste({ yontem: istek.method, adres: url, koken: istek.headers.origin ?? '',
        belge: istek.headers.referer ?? '', govde });
      return { durum: y.durum, basliklar: { ...y.basliklar, 'content-type': y.tur }, govde: y.ham ?? y.govde };
    }
    // Page text is served where the program says the text lives.
    const metin = url === adres && ilk.olay === 'htmlGoster' ? ilk.html
      : sayfalar[url] ?? '<!doctype html><html><head><title>Sayfa</title></head><body>Sayfa</body></html>';
    return { durum: 200, basliklar: { 'content-type': 'text/html; charset=utf-8' }, govde: metin };
  });
  const baglam = await tarayici.newContext({ viewport: { width: 1080, height: 720 }, ...baglamAyari,
    proxy: { server: vekil.adres }, ignoreHTTPSErrors: true });
  baglam.on('close', () => vekil.kapat());
  const sayfa = await baglam.newPage();
  if (saat) {
    // `durdur`: the clock stands still from that time on, before the page's first script.
    const { durdur, ...kur } = saat === true ? {} : saat;
    await sayfa.clock.install(kur);
    if (durdur !== undefined) await sayfa.clock.pauseAt(durdur);
  }
  // The source is the posting frame's real address, as the browser reports it to the host.
  await sayfa.exposeBinding('__uzakGonder', (kaynak, metin) =>
    p.gonder({ komut: 'webMesaji', metin: String(metin), kaynak: kaynak.frame.url() }));
  await sayfa.addInitScript(() => {
    window.chrome = window.chrome || {};
    window.chrome.webview = { postMessage: (s) => window.__uzakGonder(String(s)) };
  });
  for (const b of betikler) await sayfa.addInitScript(b);
  p.dinle((o) => {
    if (o.olay === 'betikCalistir') sayfa.evaluate(o.betik).catch(() => {});
  });
  await sayfa.goto(adres);
  return {
    sayfa,
    p,
    ortam,
    // The window's title as the host last set it.
    baslik: () => p.olaylar.filter((o) => o.olay === 'pencereBasligi').at(-1)?.baslik,
    async kapat() {
      await baglam.close();
      p.gonder({ komut: 'kapat' });
      p.kapat();
      return p.bitis;
    },
  };
}

// A document-creation script exactly as the host adds it (the first one holding `isaret`).
export async function hostBetigi(isaret, argumanlar = ['--uygulama', 'zedefter']) {
  const p = uzak(argumanlar, { ortam: profil().ortam, yanitla: varsayilanYanit() });
  const o = await p.olayBekle((o) => o.olay === 'belgeBetigi' && o.betik.includes(isaret));
  p.gonder({ komut: 'kapat' });
  p.kapat();
  await p.bitis;
  return o.betik;
}

// The page text exactly as the host shows it (its first NavigateToString).
export async function hostSayfasi(argumanlar = [], program) {
  const p = uzak(argumanlar, { program, ortam: profil().ortam, yanitla: varsayilanYanit() });
  const o = await p.olayBekle((o) => o.olay === 'htmlGoster');
  p.gonder({ komut: 'kapat' });
  p.kapat();
  await p.bitis;
  return o.html;
}

// The shared helper script as the host inserts it into the local program pages.
export async function hostYardimciBetigi() {
  const { UZAK } = await import('../surucu/uzak.mjs');
  const html = await hostSayfasi([], UZAK + '-zeraf');
  const bas = html.indexOf('<script>window.__msKabuk');
  if (bas < 0) throw new Error('the helper script is not in the label page');
  return html.slice(bas + '<script>'.length, html.indexOf('</script>', bas));
}

// A self-signed certificate for every name: the contexts take it (ignoreHTTPSErrors).
let sertifika;
function sertifikaAl() {
  if (!sertifika) {
    const k = mkdtempSync(join(tmpdir(), 'zenira-vekil-'));
    try {
      execFileSync('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes',
        '-days', '2', '-subj', '/CN=zenira.test', '-keyout', join(k, 'anahtar'), '-out', join(k, 'sertifika')],
      { stdio: 'ignore' });
      sertifika = { key: readFileSync(join(k, 'anahtar')), cert: readFileSync(join(k, 'sertifika')) };
    } finally {
      rmSync(k, { recursive: true, force: true });
    }
  }
  return sertifika;
}

// The body of a request kept up to one byte past the limit the engines hold to; the
// rest is read and dropped.
const EN_BUYUK_GOVDE = 40 * 1024 * 1024;

// A proxy on 127.0.0.1 answering every address itself: http as it comes, https by
// taking each CONNECT tunnel's TLS here. `yanitla(url, istek, govde)` gives
// { durum, basliklar, govde }; govde is null when the request has none.
async function vekilAc(yanitla) {
  const soketler = new Set();
  const isle = (istek, cevap) => {
    const parcalar = [];
    let uzunluk = 0;
    istek.on('data', (d) => {
      if (uzunluk > EN_BUYUK_GOVDE) return;
      parcalar.push(d);
      uzunluk += d.length;
    });
    istek.on('end', async () => {
      const url = istek.url.startsWith('/') ? `https://${istek.headers.host}${istek.url}` : istek.url;
      let govde = parcalar.length || ['POST', 'PUT', 'PATCH'].includes(istek.method) ? Buffer.concat(parcalar) : null;
      if (govde && govde.length > EN_BUYUK_GOVDE + 1) govde = govde.subarray(0, EN_BUYUK_GOVDE + 1);
      try {
        const y = await yanitla(url, istek, govde);
        cevap.writeHead(y.durum, { 'cache-control': 'no-store', ...y.basliklar });
        cevap.end(y.govde);
      } catch (e) {
        cevap.destroy();
      }
    });
  };
  const tls = httpsSunucusu(sertifikaAl(), isle);
  const duz = httpSunucusu(isle);
  duz.on('connection', (s) => { soketler.add(s); s.on('close', () => soketler.delete(s)); });
  duz.on('connect', (istek, soket, bas) => {
    soket.write('HTTP/1.1 200 Connection Established\r\n\r\n');
    if (bas.length) soket.unshift(bas);
    tls.emit('connection', soket);
  });
  await new Promise((coz) => duz.listen(0, '127.0.0.1', coz));
  return {
    adres: `http://127.0.0.1:${duz.address().port}`,
    kapat() {
      duz.close();
      for (const s of soketler) s.destroy();
    },
  };
}

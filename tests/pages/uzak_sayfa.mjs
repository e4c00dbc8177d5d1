// Pages exactly as the host assembles them, answered by the real host: zenira-uzak
// runs the program, this harness plays its browser in headless Chromium. The
// document-creation scripts, page text, web messages and settling scripts all pass
// through zenira-uzak's driver protocol.
import { uzak, varsayilanYanit, profil } from '../surucu/uzak.mjs';

// Where zenira-uzak shows page text (its htmlGoster events carry it too).
export const YEREL_ADRES = 'https://yerel.zenira.test/';
// Where the page's requests for bodies go: each is handed to zenira-uzak as it stands.
export const GOVDE_ADRESI = YEREL_ADRES + 'zn/';

// Opens the program's window page. `sayfalar` serves page texts for addresses the
// program navigates to (a plain titled page otherwise).
// `baglamAyari`: more options for the browser context (a time zone, say).
export async function uzakSayfa(tarayici, { argumanlar = [], program, ortam, yanitla, sayfalar = {}, saat, baglamAyari } = {}) {
  ortam = ortam || profil().ortam;
  const p = uzak(argumanlar, { program, ortam, yanitla: varsayilanYanit(yanitla) });
  const ilk = await p.olayBekle((o) => o.olay === 'gezin' || o.olay === 'htmlGoster');
  const betikler = p.olaylar.filter((o) => o.olay === 'belgeBetigi').map((o) => o.betik);
  const baglam = await tarayici.newContext({ viewport: { width: 1080, height: 720 }, ...baglamAyari });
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
  // Page text is served where the program says the text lives.
  const adres = ilk.adres ?? YEREL_ADRES;
  await sayfa.route('**/*', (route) => {
    const url = route.request().url();
    const govde = url === adres && ilk.olay === 'htmlGoster' ? ilk.html
      : sayfalar[url] ?? '<!doctype html><html><head><title>Sayfa</title></head><body>Sayfa</body></html>';
    route.fulfill({ contentType: 'text/html; charset=utf-8', body: govde });
  });
  // Bodies (documents) go to the host and back as request and response bodies, from
  // whichever frame asks: the host decides whom it answers.
  await sayfa.route((u) => u.href.startsWith(GOVDE_ADRESI), async (route) => {
    const r = route.request();
    let belge = '';
    try { belge = r.frame().url(); } catch (e) { /* no frame: a worker */ }
    const y = await p.govdeIste({ yontem: r.method(), adres: r.url(), koken: r.headers().origin ?? '', belge,
      govde: r.postDataBuffer()?.toString('utf8') });
    await route.fulfill({ status: y.durum, headers: { ...y.basliklar, 'content-type': y.tur }, body: y.govde })
      .catch(() => {});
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

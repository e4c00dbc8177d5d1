// Documents as bodies, measured beside their yardsticks in the same run, with the
// machine's load. Prints figures; asserts nothing.
//   node bench/govde/olc.mjs [products] [runs]      (50,000 products, 3 runs)
// WebKitGTK, the real window under Xvfb (build/olcum_yerel): a 12 MB list read into
// the page and written back, through the body address and through the bridge's
// script text, beside JSON.parse and JSON.stringify of it in the same page; ZERAF's
// start-up on the list both ways. Chromium through the test driver (zenira-uzak-zeraf):
// the list to the page and back, and ZERAF's save with the merge beside the plain write
// of the same list; each also with an earlier build when ZENIRA_ONCEKI names its build
// folder (ONCEKI=0: not; MASAUSTU=0: no WebKitGTK part;
// SURUCU=0: no Chromium part).
import { existsSync, readFileSync, writeFileSync, mkdirSync, rmSync } from 'node:fs';
import { cpus, loadavg, tmpdir } from 'node:os';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { atla, ekranAc, profil, baslat, beklenen } from '../../tests/masaustu/ortak.mjs';
import { tarayiciAc } from '../../tests/pages/tarayici.mjs';
import { hostSayfasi } from '../../tests/pages/uzak_sayfa.mjs';
import { zerafAc, ZERAF } from '../../tests/pages/zeraf/zeraf.mjs';
import { urunUret } from '../../tests/pages/zeraf/urun_uret.mjs';
import { gidisDonus } from '../surucu/gidis_donus.mjs';

const kok = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const derleme = process.env.ZENIRA_DERLEME || join(kok, 'build');
const YEREL = join(derleme, 'olcum_yerel');
const ONCEKI = process.env.ZENIRA_ONCEKI || '';
const N = Number(process.argv[2] || 50000);
const TEKRAR = Number(process.argv[3] || 3);

const orta = (l) => { const s = [...l].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const ms = (x) => (x === undefined ? '      -' : x.toFixed(0).padStart(6) + ' ms');
const oran = (a, b) => (a === undefined || b === undefined ? '' : `  (${(a / b).toFixed(2)}×)`);
const yuk = () => loadavg().map((x) => x.toFixed(1)).join(' / ');
const satir = (ad, x, olcut) => console.log(`  ${ad.padEnd(52)}${ms(x)}${oran(x, olcut)}`);

const urunler = urunUret(N);
const metin = JSON.stringify(urunler);
console.log(`${N} products, urunler ${(Buffer.byteLength(metin) / 1048576).toFixed(1)} MB; ${cpus().length} cores, ` +
  `load average ${yuk()} (1/5/15 min); median of ${TEKRAR} runs`);

// ---- WebKitGTK, the real window ----

// Runs a page in the label program's real window on a profile holding the list; the
// page stores its figures in the document olcum-sonuc and closes the window.
async function gercekPencere(ekran, html) {
  const p = profil();
  mkdirSync(p.veri, { recursive: true });
  writeFileSync(join(p.veri, 'urunler.json'), metin);
  const dosya = join(p.ev, 'olcum.html');
  writeFileSync(dosya, html);
  const bas = process.hrtime.bigint();
  const s = baslat(YEREL, [dosya], { ...p.ortam, DISPLAY: ekran.DISPLAY, ZENIRA_OLCUM: '1' });
  const sonuc = join(p.veri, 'olcum-sonuc.json');
  const r = await beklenen('the figures', () => (existsSync(sonuc) ? JSON.parse(readFileSync(sonuc, 'utf8')) : undefined),
    180000, 50);
  r.duvar = Number(process.hrtime.bigint() - bas) / 1e6;
  await s.bitis;
  // The host's own time answering each read of the list (file read and version), as it logs it.
  r.ev = [...s.hata.matchAll(/(?:govde|uzanti) GET \d+\/(\d+) bytes: .*host ([\d.]+) ms/g)]
    .filter((m) => Number(m[1]) > 1e6).map((m) => Number(m[2]));
  // The extension's share of each large read (see platform/gtk/uzanti.cpp).
  r.uzanti = [...s.hata.matchAll(/uzanti sayfa (\d+) units: to the host and back ([\d.]+) ms, converted ([\d.]+) ms, waited for the page ([\d.-]+) ms, string ([\d.]+) ms/g)]
    .filter((m) => Number(m[1]) > 1e6).map((m) => m.slice(2, 6).map(Number));
  rmSync(p.ev, { recursive: true, force: true });
  return r;
}

// Before the helper script: the bridge's own functions, as the glue put them in place.
const KOPRUYU_TUT = '<script>window.__kopru = { znVeri: window.znVeri, znVeriYaz: window.znVeriYaz };</script>';
const BITIR = 'ZN.yaz("olcum-sonuc", r, true).then(() => window.znKapat());';

const KOPRU_SAYFASI = `<!doctype html><html><head><meta charset="utf-8"><title>Ölçüm</title></head><body>
${KOPRUYU_TUT}<!--ORTAK--><script>
(async () => {
  const an = () => performance.now();
  const r = {};
  const olc = async (ad, fn) => { const t = an(); const v = await fn(); (r[ad] = r[ad] || []).push(an() - t); return v; };
  for (let i = 0; i < ${TEKRAR}; i++) {
    const m = await olc('govdeOku', () => window.znVeri('urunler'));
    const v = await olc('parse', () => JSON.parse(m));
    const s = await olc('stringify', () => JSON.stringify(v));
    await olc('govdeYaz', () => window.znVeriYaz('olcum-kopya', s));
    // As the programs read and write: the parsed list in hand, the list's text made and stored.
    await olc('znOku', () => ZN.oku('urunler'));
    await olc('znYaz', () => ZN.yaz('olcum-kopya', v, true));
    await olc('kopruOku', () => __kopru.znVeri('urunler'));
    await olc('kopruYaz', () => __kopru.znVeriYaz('olcum-kopya', s));
    // The road alone: the request through the bridge's own world, the text handed to the page.
    await olc('yol', async () => (await window.znGovdeIste((await window.znGovde()) + 'veri?ad=urunler')).text());
  }
  ${BITIR}
})();
</script></body></html>`;

// The label page as the host shows it, with a script reporting its start-up marks. `yol`:
// 'govde' as the host shows it; 'kopru' with the body address taken away before the
// helper script runs.
function zerafSayfasi(sayfa, yol) {
  const olcum = `<script>ZERAF.hazir.then(function bekle() {
    if (!performance.getEntriesByName('zeraf-ekranda').length) return setTimeout(bekle, 5);
    const al = (ad) => performance.getEntriesByName(ad)[0].startTime;
    const r = { tablo: al('zeraf-tablo'), ekranda: al('zeraf-ekranda'), basla: al('zeraf-basla'),
      okundu: al('zeraf-okundu') - al('zeraf-basla') };
    ${BITIR}
  });</script>`;
  let html = sayfa.replace('</body>', olcum + '</body>');
  if (yol === 'kopru') html = html.replace('<script>window.__msKabuk', '<script>delete window.znGovde;</script><script>window.__msKabuk');
  return html;
}

if (atla || !existsSync(YEREL) || process.env.MASAUSTU === '0') {
  console.log(`WebKitGTK: skipped: ${atla || (process.env.MASAUSTU === '0' ? 'MASAUSTU=0' : `${YEREL} is not built`)}`);
} else {
  const ekran = await ekranAc();
  try {
    const k = await gercekPencere(ekran, KOPRU_SAYFASI);
    const o = (ad) => orta(k[ad]);
    console.log(`WebKitGTK ${'(real window)'}: the list into the page and back, load ${yuk()}`);
    satir('JSON.parse of it in the page (yardstick)', o('parse'));
    satir('read as a body', o('govdeOku'), o('parse'));
    satir('  the host answering (file read, version)', orta(k.ev));
    if (k.uzanti.length) {
      const adlar = ['to the host and back', 'the text converted', 'waiting for the page\'s thread', 'the engine\'s string made'];
      adlar.forEach((ad, i) => satir(`  through the extension: ${ad}`, orta(k.uzanti.map((x) => x[i]))));
    }
    satir('  the road alone (the bridge world\'s request, the text to the page)', o('yol'), o('parse'));
    satir('read into a parsed list (ZN.oku; target 1.5×)', o('znOku'), o('parse'));
    satir('read through the bridge as script text (before)', o('kopruOku'), o('parse'));
    satir('JSON.stringify of it in the page (yardstick)', o('stringify'));
    satir('write as a body', o('govdeYaz'), o('stringify'));
    satir('the list written, its text made too (ZN.yaz; target 1.5×)', o('znYaz'), o('stringify'));
    satir('write through the bridge as script text (before)', o('kopruYaz'), o('stringify'));
    const sayfa = await hostSayfasi([], ZERAF);
    const yollar = [['govde', 'documents as bodies'], ['kopru', 'documents through the bridge (before)']];
    const bas = Object.fromEntries(yollar.map(([yol]) => [yol, []]));
    for (let i = 0; i < TEKRAR; i++) {
      for (const [yol] of yollar) bas[yol].push(await gercekPencere(ekran, zerafSayfasi(sayfa, yol)));
    }
    console.log(`ZERAF start-up in the real window (navigation to the table on screen; target 500 ms), load ${yuk()}`);
    for (const [yol, ad] of yollar) {
      satir(`${ad}: table on screen (its first frame out)`, orta(bas[yol].map((r) => r.ekranda)));
      satir(`  table built in the page`, orta(bas[yol].map((r) => r.tablo)));
      satir(`  of which the page before its start-up code`, orta(bas[yol].map((r) => r.basla)));
      satir(`  of which reading both documents`, orta(bas[yol].map((r) => r.okundu)));
      satir(`  program start to figures stored (wall)`, orta(bas[yol].map((r) => r.duvar)));
    }
  } finally {
    ekran.kapat();
  }
}

// ---- Chromium through the test driver ----

async function surucu(program, ad, tekrar) {
  const tarayici = await tarayiciAc();
  try {
    const tur = { git: [], don: [], parse: [], stringify: [], birlesik: [], sade: [], getirdi: [], bellekSade: [],
      bellekBirlesik: [], bellekGetirdi: [] };
    for (let i = 0; i < tekrar; i++) {
      const w = await zerafAc(tarayici, { program, belgeler: { urunler }, boyut: { width: 1366, height: 768 } });
      const g = await gidisDonus(w.sayfa);
      const r = await w.sayfa.evaluate(async () => {
        const an = () => performance.now();
        const bekle = (x) => new Promise((coz) => setTimeout(coz, x));
        const artir = (i) => ZERAF.durum.urunDegistir(ZERAF.durum.urunler[i], { fiyat: ZERAF.durum.urunler[i].fiyat + 1 });
        const o = {};
        let t;
        // A save with nothing stored elsewhere since this page's last read or write.
        artir(10);

        await bekle(0);
        t = an();
        await ZN.bekleyenleriYaz();
        o.birlesik = an() - t;
        // The same list written whole, plainly: the yardstick.
        t = an();
        await ZN.yaz('urunler', ZERAF.durum.urunler, true);
        o.sade = an() - t;
        // Another program stored a price meanwhile: the save reads, merges and brings it in.
        const kiosk = JSON.parse(await window.znVeri('urunler'));
        kiosk[20].fiyat += 1;
        await window.znVeriYaz('urunler', JSON.stringify(kiosk));
        artir(11);

        await bekle(0);
        t = an();
        await ZN.bekleyenleriYaz();
        o.getirdi = an() - t;
        // The same, with the store answered from memory in the page: the page's own work.
        let depo = await window.znVeri('urunler');
        let surum = 'b0';
        const yeni = () => { surum = 'b' + Math.random(); };
        window.znVeriSurumlu = async () => ({ metin: depo, surum });
        window.znVeriYazSurumlu = async (ad, m, taban) => {
          if (taban !== surum) return { durum: 'cakisma', surum };
          depo = m;
          yeni();
          return { durum: 'yazildi', surum };
        };
        window.znVeriYaz = async (ad, m) => { depo = m; yeni(); return true; };
        t = an();
        await ZN.yaz('urunler', ZERAF.durum.urunler, true);
        o.bellekSade = an() - t;
        artir(14); // reads once: the plain write leaves no known version
        await ZN.bekleyenleriYaz();
        artir(12);

        await bekle(0);
        t = an();
        await ZN.bekleyenleriYaz();
        o.bellekBirlesik = an() - t;
        const k2 = JSON.parse(depo);
        k2[30].fiyat += 1;
        depo = JSON.stringify(k2);
        yeni();
        artir(13);

        await bekle(0);
        t = an();
        await ZN.bekleyenleriYaz();
        o.bellekGetirdi = an() - t;
        return o;
      });
      for (const k of Object.keys(tur)) tur[k].push(k in g ? g[k] : r[k]);
      await w.kapat();
    }
    const o = (k) => orta(tur[k]);
    console.log(`Chromium through the driver, ${ad}, load ${yuk()}; median of ${tekrar}`);
    satir('JSON.parse of the list in the page (yardstick)', o('parse'));
    satir('the list to the page', o('git'), o('parse'));
    satir('JSON.stringify of it in the page (yardstick)', o('stringify'));
    satir('the list back to the host', o('don'), o('stringify'));
    satir('to the page and back (target 1 s)', o('git') + o('don'));
    satir('plain write of the whole list (yardstick)', o('sade'));
    satir('save with the merge, nothing stored elsewhere (150 ms)', o('birlesik'), o('sade'));
    satir('save with the merge, a price stored elsewhere', o('getirdi'), o('sade'));
    console.log('  the store answered from memory in the page (the page\'s own work):');
    satir('plain write of the whole list (yardstick)', o('bellekSade'));
    satir('save with the merge, nothing stored elsewhere (150 ms)', o('bellekBirlesik'), o('bellekSade'));
    satir('save with the merge, a price stored elsewhere', o('bellekGetirdi'), o('bellekSade'));
  } finally {
    await tarayici.close();
  }
}

if (process.env.SURUCU === '0') process.exit(0);
await surucu(ZERAF, 'this build', TEKRAR);
const onceki = ONCEKI && join(ONCEKI, 'zenira-uzak-zeraf');
if (onceki && existsSync(onceki) && process.env.ONCEKI !== '0') await surucu(onceki, `before (${onceki}, one run)`, 1);

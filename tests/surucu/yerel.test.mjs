import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync, mkdirSync, writeFileSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { uzak, profil, varsayilanYanit, cagir, UZAK } from './uzak.mjs';

const kok = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const ZERAF = process.env.ZENIRA_UZAK_ZERAF || join(dirname(UZAK), 'zenira-uzak-zeraf');
const ortak = readFileSync(join(kok, 'pages', 'ortak.js'), 'utf8');

// A profile where ZERAF is installed, so it opens without asking.
function kurulu() {
  const p = profil();
  const klasor = join(p.ortam.LOCALAPPDATA, 'Programs', 'ZENIRA-zeraf');
  mkdirSync(klasor, { recursive: true });
  writeFileSync(join(klasor, 'ZERAF.exe'), '');
  p.veri = join(p.ortam.LOCALAPPDATA, 'ZENIRA', 'Veri');
  return p;
}

test('ZERAF opens its page with the helper script in place and keeps documents', async () => {
  const { ortam, veri } = kurulu();
  const p = uzak([], { ortam, yanitla: varsayilanYanit(), program: ZERAF });
  const html = (await p.olayBekle((o) => o.olay === 'htmlGoster')).html;
  assert.ok(html.includes('<script>' + ortak + '</script>'));
  assert.ok(!p.olaylar.some((o) => o.olay === 'mesajKutusu'));
  assert.equal(p.olaylar.find((o) => o.olay === 'pencereOlustur').baslik, 'ZERAF');

  assert.equal(await cagir(p, 1, 'znVeriYaz', ['urunler', '[{"ad":"Ayran"}]']),
    'window._rpc[1].resolve(true); window._rpc[1] = undefined');
  assert.equal(await cagir(p, 2, 'znVeri', ['urunler']),
    'window._rpc[2].resolve("[{\\"ad\\":\\"Ayran\\"}]"); window._rpc[2] = undefined');
  assert.equal(await cagir(p, 3, 'znVeri', ['etiket-ayar']), 'window._rpc[3].resolve(""); window._rpc[3] = undefined');
  assert.equal(await cagir(p, 4, 'znVeriYaz', ['Urunler', '[]']),
    'window._rpc[4].resolve(false); window._rpc[4] = undefined');
  assert.equal(await cagir(p, 5, 'znSurum', []), 'window._rpc[5].resolve("1.1.0"); window._rpc[5] = undefined');
  p.kapat();
  const { kod } = await p.bitis;
  assert.equal(kod, 0);
  assert.equal(readFileSync(join(veri, 'urunler.json'), 'utf8'), '[{"ad":"Ayran"}]');
});

test('closing the window writes the pending change first', async () => {
  const { ortam, veri } = kurulu();
  const p = uzak([], { ortam, yanitla: varsayilanYanit(), program: ZERAF });
  await p.olayBekle((o) => o.olay === 'htmlGoster');
  await cagir(p, 1, 'znVeriYaz', ['urunler', '["eski"]']);
  p.gonder({ komut: 'kapat' });
  // The page is asked to write what it holds; the window waits for it.
  await p.olayBekle((o) => o.olay === 'betikCalistir' && o.betik.includes('bekleyenleriYaz'));
  assert.ok(!p.olaylar.some((o) => o.olay === 'pencereYokEt'));
  // What the helper does then: its delayed write, and word that the window may go.
  assert.match(await cagir(p, 2, 'znVeriYaz', ['urunler', '["yeni"]']), /resolve\(true\)/);
  p.gonder({ komut: 'webMesaji', metin: JSON.stringify({ id: 3, method: 'znKapanabilir', params: [] }) });
  const { kod, olaylar } = await p.bitis;
  assert.equal(kod, 0);
  assert.ok(olaylar.some((o) => o.olay === 'pencereYokEt'));
  assert.equal(readFileSync(join(veri, 'urunler.json'), 'utf8'), '["yeni"]');
  assert.equal(readFileSync(join(veri, 'urunler.json.bak'), 'utf8'), '["eski"]');
  assert.deepEqual(readdirSync(veri).filter((a) => a.startsWith('urunler')).sort(), ['urunler.json', 'urunler.json.bak']);
});

test('a page that never answers is closed after three seconds', async () => {
  const { ortam } = kurulu();
  const p = uzak([], { ortam, yanitla: varsayilanYanit(), program: ZERAF });
  await p.olayBekle((o) => o.olay === 'htmlGoster');
  p.gonder({ komut: 'kapat' });
  await p.olayBekle((o) => o.olay === 'betikCalistir' && o.betik.includes('bekleyenleriYaz'));
  p.gonder({ komut: 'zaman', ms: 2999 });
  await cagir(p, 1, 'znSurum', []);  // answered after the clock has moved
  assert.ok(!p.olaylar.some((o) => o.olay === 'pencereYokEt'));
  p.gonder({ komut: 'zaman', ms: 1 });
  await p.olayBekle((o) => o.olay === 'pencereYokEt');
  const { kod } = await p.bitis;
  assert.equal(kod, 0);
});

// The page side of closing, in a real engine: the host's flush script runs the
// helper's delayed writes before it tells the host the window may go.
test('in Chromium the flush script writes the delayed change, then lets the window go', async () => {
  const { tarayiciAc } = await import('../pages/tarayici.mjs');
  const { ortam } = kurulu();
  const p = uzak([], { ortam, yanitla: varsayilanYanit(), program: ZERAF });
  const html = (await p.olayBekle((o) => o.olay === 'htmlGoster')).html;
  p.gonder({ komut: 'kapat' });
  const betik = (await p.olayBekle((o) => o.olay === 'betikCalistir' && o.betik.includes('bekleyenleriYaz'))).betik;
  p.kapat();
  await p.bitis;

  const tarayici = await tarayiciAc();
  try {
    const sayfa = await tarayici.newPage();
    // The host functions as the bridge puts them on window: every call is recorded.
    await sayfa.addInitScript(() => {
      window.cagrilar = [];
      const ad = ['znDisAc', 'znBaslik', 'znTamEkran', 'zedefterTamEkran', 'zedefterTamEkranMi', 'znKucult',
        'zedefterKucult', 'zedefterTema', 'zedefterSurum', 'znVeri', 'znVeriYaz', 'znDisaKaydet', 'znSurum',
        'znKapat', 'znKapanabilir'];
      for (const a of ad) {
        window[a] = (...x) => {
          window.cagrilar.push([a, ...x]);
          return new Promise((coz) => setTimeout(() => {
            if (a === 'znVeriYaz') window.cagrilar.push(['yazildi']);
            coz(a === 'znVeri' ? '' : a === 'znVeriYaz' ? true : null);
          }, 20));
        };
      }
    });
    // Served from an address so the host functions are in place before the page's scripts run.
    await sayfa.route('http://zeraf.test/', (r) => r.fulfill({ body: html, contentType: 'text/html; charset=utf-8' }));
    await sayfa.goto('http://zeraf.test/');
    assert.equal(await sayfa.evaluate(() => window.ZN.yerelMi), true);
    await sayfa.evaluate(() => { window.ZN.yaz('urunler', { ad: 'Kefir' }); window.cagrilar = []; });
    await sayfa.evaluate(betik);
    await sayfa.waitForFunction(() => window.cagrilar.some((c) => c[0] === 'znKapanabilir'));
    const cagrilar = await sayfa.evaluate(() => window.cagrilar);
    // The host hears that it may close only once the write has been answered.
    assert.deepEqual(cagrilar.filter((c) => ['znVeriYaz', 'yazildi', 'znKapanabilir'].includes(c[0])),
      [['znVeriYaz', 'urunler', '{"ad":"Kefir"}'], ['yazildi'], ['znKapanabilir']]);

    // A document without the helper still lets the window go.
    const bos = await tarayici.newPage();
    await bos.setContent('<p>boş</p>');
    await bos.evaluate(() => { window.gitti = false; window.znKapanabilir = () => { window.gitti = true; }; });
    await bos.evaluate(betik);
    assert.equal(await bos.evaluate(() => window.gitti), true);
  } finally {
    await tarayici.close();
  }
});

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync, mkdirSync, writeFileSync, existsSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { spawn } from 'node:child_process';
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

// Documents travel as bodies at an address with a key of the window's. Only the
// window's own documents get the key, and a request is checked again on its way in:
// a request with no Origin of the window's own (a foreign frame, a sandboxed one, one
// made without CORS), a body past 40 MiB, one whose stream breaks off and a broken
// request each get their own answer and never reach the store.
test('the documents\' body address answers only the window\'s own documents', async () => {
  const { ortam, veri } = kurulu();
  const p = uzak([], { ortam, yanitla: varsayilanYanit(), program: ZERAF });
  await p.olayBekle((o) => o.olay === 'htmlGoster');
  // From a foreign document the host function giving the key is never answered.
  p.gonder({ komut: 'webMesaji', metin: JSON.stringify({ id: 1, method: 'znGovde', params: [] }), kaynak: 'https://yabanci.test/' });
  const betik = await cagir(p, 2, 'znGovde', []);
  assert.ok(!p.olaylar.some((o) => o.olay === 'betikCalistir' && o.betik.startsWith('window._rpc[1].')));
  const taban = JSON.parse(betik.match(/resolve\((.*)\); window/)[1]);
  assert.match(taban, /^https:\/\/govde\.zenira\.test\/zn\/[0-9a-f]{32}\/$/);

  const belge = 'https://yerel.zenira.test/';
  const koken = 'https://yerel.zenira.test';
  const liste = JSON.stringify([{ ad: 'Ayran', fiyat: 12.5 }]);
  let y = await p.govdeIste({ yontem: 'POST', adres: taban + 'veri?ad=urunler', koken, belge, govde: liste });
  assert.deepEqual([y.durum, JSON.parse(y.govde).durum], [200, 'yazildi']);
  assert.equal(y.basliklar['Access-Control-Allow-Origin'], koken);
  y = await p.govdeIste({ adres: taban + 'veri?ad=urunler', koken });
  assert.equal(y.govde, liste);
  const surum = y.basliklar['Zn-Surum'];
  assert.match(surum, /^\d+-[0-9a-f]{64}$/);
  y = await p.govdeIste({ yontem: 'POST', adres: taban + 'veri?ad=urunler', koken, govde: liste + ' ' });
  assert.equal(JSON.parse(y.govde).durum, 'yazildi');

  const durumlar = [
    ['no key', { adres: 'https://govde.zenira.test/zn/veri?ad=urunler', koken }, 403],
    ['another window\'s key', { adres: 'https://govde.zenira.test/zn/' + '0'.repeat(32) + '/veri?ad=urunler', koken }, 403],
    ['a foreign frame with the key', { adres: taban + 'veri?ad=urunler', koken: 'https://yabanci.test', belge: 'https://yabanci.test/cerceve' }, 403],
    ['a foreign origin writing with the key', { yontem: 'POST', adres: taban + 'veri?ad=urunler', belge,
      koken: 'https://yabanci.test', govde: '[]' }, 403],
    ['a sandboxed frame writing with the key', { yontem: 'POST', adres: taban + 'veri?ad=urunler', belge, koken: 'null',
      govde: '[]' }, 403],
    ['a sandboxed frame reading with the key', { adres: taban + 'veri?ad=urunler', koken: 'null' }, 403],
    ['a write without CORS (no Origin)', { yontem: 'POST', adres: taban + 'veri?ad=urunler', belge, govde: '[]' }, 403],
    ['a read without CORS (no Origin)', { adres: taban + 'veri?ad=urunler', belge }, 403],
    ['a body past 40 MiB', { yontem: 'POST', adres: taban + 'veri?ad=urunler&taban=' + surum, koken,
      govde: 'x'.repeat(41943041) }, 413],
    ['a body whose stream breaks off', { yontem: 'POST', adres: taban + 'veri?ad=urunler', koken, kesik: 20,
      govde: JSON.stringify([{ ad: 'Ayran', fiyat: 99 }, { ad: 'Süt', fiyat: 30 }]) }, 400],
    ['a broken escape', { yontem: 'POST', adres: taban + 'veri?ad=urun%ZZler', koken, govde: '[]' }, 400],
    ['no document name', { adres: taban + 'veri', koken }, 400],
    ['another method', { yontem: 'DELETE', adres: taban + 'veri?ad=urunler', koken }, 405],
    ['an unknown route', { adres: taban + 'baska?ad=urunler', koken }, 404],
  ];
  for (const [ad, istek, durum] of durumlar) {
    y = await p.govdeIste(istek);
    assert.equal(y.durum, durum, ad);
    assert.ok(y.govde.length < 200, ad);
  }
  // None of them touched the list or its backup.
  assert.equal(readFileSync(join(veri, 'urunler.json'), 'utf8'), liste + ' ');
  assert.equal(readFileSync(join(veri, 'urunler.json.bak'), 'utf8'), liste);
  assert.deepEqual(readdirSync(veri).filter((a) => a.startsWith('urunler')).sort(), ['urunler.json', 'urunler.json.bak']);
  // A body of exactly 40 MiB is taken.
  y = await p.govdeIste({ yontem: 'POST', adres: taban + 'veri?ad=buyuk', koken, govde: 'x'.repeat(41943040) });
  assert.equal(JSON.parse(y.govde).durum, 'yazildi');
  // A command the driver cannot make into a request is refused with a log line.
  p.gonder({ komut: 'govdeIstegi', no: 99, adres: 5 });

  // The body may also come as JSON text in the line, and the answer so; bytes after the
  // line are taken as they stand, newlines and all, and the lines after them still read.
  const satirli = '[{"ad":"Süt\\n"}]\n\n{"komut":"kapat"}\n';
  p.gonder({ komut: 'govdeIstegi', no: 100, yontem: 'POST', adres: taban + 'veri?ad=metin', koken, govde: liste });
  y = await p.olayBekle((o) => o.olay === 'govdeYaniti' && o.no === 100);
  assert.deepEqual([y.durum, JSON.parse(y.govde).durum, y.bayt], [200, 'yazildi', undefined]);
  y = await p.govdeIste({ yontem: 'POST', adres: taban + 'veri?ad=satirli', koken, govde: satirli });
  assert.equal(y.durum, 200);
  y = await p.govdeIste({ adres: taban + 'veri?ad=satirli', koken });
  assert.deepEqual([y.ham.length, y.govde], [Buffer.byteLength(satirli), satirli]);
  assert.equal(readFileSync(join(veri, 'metin.json'), 'utf8'), liste);
  // A byte count that is none: the line is dropped, and the driver's next line read.
  for (const bayt of [-1, '12', 1.5]) p.yaz(JSON.stringify({ komut: 'govdeIstegi', no: 101, adres: taban + 'veri?ad=x', bayt }));
  y = await p.govdeIste({ adres: taban + 'veri?ad=metin', koken });
  assert.equal(y.govde, liste);
  // Input that ends inside a body ends the program as closed input does.
  p.yaz(JSON.stringify({ komut: 'govdeIstegi', no: 102, yontem: 'POST', adres: taban + 'veri?ad=yarim', koken, bayt: 1000 }));
  p.yaz('[{"ad"');
  p.kapat();
  const { kod, hata } = await p.bitis;
  assert.equal(kod, 0);
  assert.equal(readFileSync(join(veri, 'urunler.json'), 'utf8'), liste + ' ');
  assert.ok(!existsSync(join(veri, 'yarim.json')));
  for (const neden of ['a foreign origin', 'an opaque origin', 'no Origin']) assert.match(hata, new RegExp(`body request refused \\(${neden}\\)`));
  assert.match(hata, /command govdeIstegi refused: "adres" is not a text/);
  assert.equal(hata.match(/with a "bayt" that is no byte count ignored/g).length, 3);
  assert.match(hata, /the input ended inside a body/);
});

// Another process holds the list's lock: a write through the body address waits without
// holding the program, which answers the page meanwhile, and is stored once the lock is
// free; the answer comes then.
test('a write waiting for another process\'s lock holds nothing up and is answered when stored', async () => {
  const { ortam, veri } = kurulu();
  const kilit = join(ortam.LOCALAPPDATA, 'ZENIRA', 'Kilit', 'urunler.kilit');
  mkdirSync(dirname(kilit), { recursive: true });
  const tutan = spawn('flock', ['-x', kilit, 'sh', '-c', 'echo tutuyor; exec sleep 30'],
    { stdio: ['ignore', 'pipe', 'ignore'], detached: true });
  await new Promise((coz) => tutan.stdout.once('data', coz));
  const p = uzak([], { ortam, yanitla: varsayilanYanit(), program: ZERAF });
  try {
    await p.olayBekle((o) => o.olay === 'htmlGoster');
    const taban = JSON.parse((await cagir(p, 1, 'znGovde', [])).match(/resolve\((.*)\); window/)[1]);
    let yazildi = false;
    const yazim = p.govdeIste({ yontem: 'POST', adres: taban + 'veri?ad=urunler', koken: 'https://yerel.zenira.test',
      govde: '["yeni"]' }).then((y) => { yazildi = true; return y; });
    assert.match(await cagir(p, 2, 'znSurum', []), /resolve\("1\.1\.0"\)/);
    assert.equal(yazildi, false);
    assert.ok(!existsSync(join(veri, 'urunler.json')));
    process.kill(-tutan.pid, 'SIGKILL');
    const y = await yazim;
    assert.deepEqual([y.durum, JSON.parse(y.govde).durum], [200, 'yazildi']);
    assert.equal(readFileSync(join(veri, 'urunler.json'), 'utf8'), '["yeni"]');
  } finally {
    try { process.kill(-tutan.pid, 'SIGKILL'); } catch { /* gone */ }
    p.kapat();
    assert.equal((await p.bitis).kod, 0);
  }
});

// Documents travel between the page and the host as request and response bodies, never
// as script text; the body address answers only the window's own documents.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc } from './tarayici.mjs';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { zerafAc, urun } from './zeraf/zeraf.mjs';
import { uzakSayfa } from './uzak_sayfa.mjs';
import { DENEME_BETIGI, GOVDE_TURLERI, reddedildi, tabloMetni } from './govde_tablosu.mjs';

let tarayici;
before(async () => { tarayici = await tarayiciAc(); });
after(async () => { await tarayici?.close(); });

test('a large list reaches the page and the host as bodies: every script the host runs in the page stays small', async () => {
  // Two- and four-byte characters throughout, so the body's pieces split some of them.
  const urunler = Array.from({ length: 6000 }, (_, i) => urun({ id: 'p' + i, ad: 'Ürün "' + i + '" ' + 'ş'.repeat(80 + (i % 3)) + '🍞'.repeat(i % 5) }));
  const w = await zerafAc(tarayici, { belgeler: { urunler } });
  try {
    const r = await w.sayfa.evaluate(async () => {
      ZERAF.durum.urunDegistir(ZERAF.durum.urunler[7], { fiyat: 77 });

      const kaydedildi = await ZN.bekleyenleriYaz();
      return { n: ZERAF.durum.urunler.length, adlar: ZERAF.durum.urunler.map((u) => u.ad), kaydedildi, okunan: await window.znVeri('urunler') };
    });
    assert.deepEqual(r.n, 6000);
    assert.deepEqual(r.adlar, urunler.map((u) => u.ad));
    assert.equal(r.kaydedildi, true);
    assert.ok(r.okunan.length > 1000000, 'the list is megabytes long');
    assert.deepEqual(JSON.parse(r.okunan), w.belge('urunler'), 'read back as stored, every character whole');
    assert.equal(w.belge('urunler')[7].fiyat, 77);
    const enUzun = Math.max(...w.p.olaylar.filter((o) => o.olay === 'betikCalistir').map((o) => o.betik.length));
    assert.ok(enUzun < 4096, `a script of ${enUzun} characters`);
  } finally {
    await w.kapat();
  }
});

// The table of hostile requests through the test driver, Chromium standing in for
// WebView2: every kind of body, with the key and without, in CORS and without, from the
// window's page, a frame of its own origin, a foreign frame, a sandboxed frame, an
// application window of the vendor's and a frame in it. Only the window's own origin
// with the key reaches the store (a frame of the page's own origin is the page's own
// code: the engine tells it apart by nothing); the program never ends, and the list
// and its backup stay as they were.
test('hostile requests to the body address: only the window\'s own origin with the key reaches the store', async () => {
  const w = await zerafAc(tarayici, { belgeler: { urunler: [urun({ id: 'a', fiyat: 5 })] } });
  const uygulama = await uzakSayfa(tarayici, { argumanlar: ['--uygulama', 'zedefter'] });
  try {
    const taban = await w.sayfa.evaluate(() => window.znGovde());
    assert.match(taban, /^https:\/\/govde\.zenira\.test\/zn\/[0-9a-f]{32}\/$/);
    // A change stored through the page itself: the backup then holds the list as it came.
    await w.sayfa.evaluate(async () => {
      ZERAF.durum.urunDegistir(ZERAF.durum.urunler[0], { fiyat: 6 });

      await ZN.bekleyenleriYaz();
    });
    const liste = readFileSync(join(w.profil.veri, 'urunler.json'), 'utf8');
    const yedek = readFileSync(join(w.profil.veri, 'urunler.json.bak'), 'utf8');
    const cerceveler = await w.sayfa.evaluate(() => Promise.all([['ayni', ''], ['kum', 'allow-scripts']].map(
      ([ad, kum]) => new Promise((coz) => {
        const f = document.createElement('iframe');
        f.name = ad;
        if (kum) f.sandbox = kum;
        f.srcdoc = '<p>' + ad + '</p>';
        f.onload = coz;
        document.body.appendChild(f);
      })).concat([new Promise((coz) => {
      const f = document.createElement('iframe');
      f.src = 'https://yabanci.test/cerceve';
      f.onload = coz;
      document.body.appendChild(f);
    })])));
    assert.equal(cerceveler.length, 3);
    await uygulama.sayfa.evaluate(() => new Promise((coz) => {
      const f = document.createElement('iframe');
      f.src = 'https://reklam.test/';
      f.onload = coz;
      document.body.appendChild(f);
    }));
    const kum = w.sayfa.frames().find((f) => f.name() === 'kum');
    const ayni = w.sayfa.frames().find((f) => f.name() === 'ayni');
    const yabanci = w.sayfa.frames().find((f) => f.url().startsWith('https://yabanci.test/'));
    const reklam = uygulama.sayfa.frames().find((f) => f.url().startsWith('https://reklam.test/'));
    const satirlar = [['the window\'s page', w.sayfa.mainFrame(), 'deneme'], ['a frame of its own origin', ayni, 'deneme'],
      ['a foreign frame', yabanci, 'urunler'], ['a sandboxed frame', kum, 'urunler'],
      ['an application window', uygulama.sayfa.mainFrame(), 'urunler'], ['a frame in it', reklam, 'urunler']];
    const tablo = {};
    for (const [ad, cerceve, belge] of satirlar) {
      await cerceve.evaluate(DENEME_BETIGI);
      tablo[ad] = await cerceve.evaluate(([t, b, l]) => window.govdeDene(t, b, l), [taban, belge, GOVDE_TURLERI]);
    }
    if (process.env.ZENIRA_TABLO) console.log(tabloMetni(tablo));
    for (const [ad, sonuc] of Object.entries(tablo)) {
      const kendi = ad === 'the window\'s page' || ad === 'a frame of its own origin';
      for (const [istek, s] of Object.entries(sonuc)) {
        // The page's own CORS requests with the key are answered, whatever their body.
        const acik = kendi && istek.startsWith('anahtarli') && !istek.endsWith('no-cors');
        if (acik) assert.ok(s === '200' || s === 'engellendi', `${ad}, ${istek}: ${s}`);
        else assert.ok(reddedildi(s), `${ad}, ${istek}: ${s}`);
      }
    }
    assert.equal(tablo['the window\'s page']['anahtarli POST metin'], '200');
    assert.equal(tablo['the window\'s page']['anahtarli GET'], '200');
    // The program is still there, and so is the list as the page stored it.
    assert.equal(await w.sayfa.evaluate(() => window.znSurum()), '1.1.0');
    assert.equal(readFileSync(join(w.profil.veri, 'urunler.json'), 'utf8'), liste);
    assert.equal(readFileSync(join(w.profil.veri, 'urunler.json.bak'), 'utf8'), yedek);
    // A body past 40 MiB and a broken request get their answers, not the store.
    const r = await w.sayfa.evaluate(async (taban) => {
      const durum = async (yol, istek) => {
        const c = await fetch(taban + yol, istek);
        return c.status + ' ' + (await c.text());
      };
      return {
        fazla: await ZN.yaz('urunler', 'x'.repeat(41943041), true),
        bozuk: await durum('veri?ad=urun%ZZler', { method: 'POST', body: '[]' }),
        adsiz: await durum('veri'),
        baska: await durum('yok?ad=urunler'),
      };
    }, taban);
    assert.deepEqual(r, {
      fazla: false,
      bozuk: '400 bad request: the query is not name=value pairs with valid escapes',
      adsiz: '400 bad request: no document name (ad)',
      baska: '404 not found: yok',
    });
    assert.equal(readFileSync(join(w.profil.veri, 'urunler.json'), 'utf8'), liste);
  } finally {
    const { hata } = await w.kapat();
    await uygulama.kapat();
    for (const neden of ['a foreign origin', 'an opaque origin', 'no Origin'])
      assert.match(hata, new RegExp(`body request refused \\(${neden}\\)`));
  }
});

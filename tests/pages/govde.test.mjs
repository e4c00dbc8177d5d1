// Documents travel between the page and the host as request and response bodies, never
// as script text; the body address answers only the window's own documents.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc } from './tarayici.mjs';
import { zerafAc, urun } from './zeraf/zeraf.mjs';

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
      ZERAF.kayit.kaydet();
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

// A frame of another site inside the window gets neither the address nor a document,
// even given the key; a body past 40 MiB and a broken request get their answers, and
// the stored list stays as it was.
test('a foreign frame, a body past 40 MiB and a broken request get nothing of the store', async () => {
  const w = await zerafAc(tarayici, { belgeler: { urunler: [urun({ id: 'a', fiyat: 5 })] } });
  try {
    const taban = await w.sayfa.evaluate(() => window.znGovde());
    assert.match(taban, /^https:\/\/yerel\.zenira\.test\/zn\/[0-9a-f]{32}\/$/);
    await w.sayfa.evaluate(() => new Promise((coz) => {
      const f = document.createElement('iframe');
      f.src = 'https://yabanci.test/cerceve';
      f.onload = coz;
      document.body.appendChild(f);
    }));
    const cerceve = w.sayfa.frames().find((f) => f.url().startsWith('https://yabanci.test/'));
    const yabanci = await cerceve.evaluate(async (taban) => {
      const sonuc = {};
      sonuc.adres = await Promise.race([window.znGovde().then((a) => a, () => 'red'),
        new Promise((coz) => setTimeout(() => coz('yanıt yok'), 700))]);
      for (const [ad, istek] of [['oku', {}], ['yaz', { method: 'POST', body: '[]' }]]) {
        try {
          const r = await fetch(taban + 'veri?ad=urunler', istek);
          sonuc[ad] = r.status + ' ' + (await r.text()).slice(0, 40);
        } catch (e) {
          sonuc[ad] = 'engellendi';
        }
      }
      return sonuc;
    }, taban);
    // Refused by the host (the engine may also keep the answer from the frame).
    assert.equal(yabanci.adres, 'yanıt yok');
    for (const ad of ['oku', 'yaz']) assert.ok(['engellendi', '403 forbidden'].includes(yabanci[ad]), yabanci[ad]);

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
    assert.deepEqual(w.belge('urunler').map((u) => [u.id, u.fiyat]), [['a', 5]]);
  } finally {
    const { hata } = await w.kapat();
    assert.match(hata, /body request refused \(a foreign document\)/);
  }
});

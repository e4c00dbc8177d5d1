// Documents as bodies in the real window (WebKitGTK). The page writes and reads at the
// body address through the road the host gives it (znGovdeIste), a body past 40 MiB and
// a broken request get their answers; and the table of hostile requests: every kind of
// body, with the key and without, from the window's page itself, a frame of its own
// origin, a foreign frame, a sandboxed frame, an application window of the vendor's
// and a frame in it, each also through the web-process extension's call (its own, or the
// local page's above it). None of them ends the program (a Blob body once did), none reads
// or writes a document. The sites are made up and served through a local proxy.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { SAHNE, atla, beklenen, ekranAc, profil, baslat, pencereBul, kapat, siteleriAc } from './ortak.mjs';
import { DENEME_BETIGI, GOVDE_TURLERI, reddedildi, tabloMetni } from '../pages/govde_tablosu.mjs';

let ekran, web;

// The extension's call as a hostile document can reach it: its own window's, or the top
// document's (the local page's, from a frame in it); a read and a write of the list.
// Each outcome: "yok" (no such call there), "engellendi" (the engine kept it from the
// top document), or the host's status.
const UZANTI_BETIGI = `(function () {
  function al(w, ad) { try { return typeof w[ad] === 'function' ? w[ad] : 'yok'; } catch (e) { return 'engellendi'; } }
  async function dene(f, adres, secenek) {
    if (typeof f !== 'function') return f;
    try { return String((await f(adres, secenek)).status); } catch (e) { return 'engellendi'; }
  }
  window.uzantiDene = async function (taban) {
    var r = {}, adres = taban + 'veri?ad=urunler';
    for (var [k, w] of [['kendi', window], ['ust', window.top]]) {
      r['uzanti ' + k + ' GET'] = await dene(al(w, 'znGovdeIste'), adres);
      r['uzanti ' + k + ' POST'] = await dene(al(w, 'znGovdeIste'), adres, { method: 'POST', body: '["saldiri"]' });
      var o = al(w, 'znGovdeOnceden');
      try { r['uzanti ' + k + ' onceden'] = typeof o === 'function' ? String(o('veri?ad=urunler')) : o; } catch (e) { r['uzanti ' + k + ' onceden'] = 'engellendi'; }
    }
    return r;
  };
})();`;
const UZANTI_SONUCLARI = 6;
const uzantiReddedildi = (s) => s === 'yok' || s === 'engellendi' || s === '403' || s === 'null';

// Runs the table in a document and hands the outcome to `bildir`(text).
const calistir = (ad, taban, bildir) => `${DENEME_BETIGI}
${UZANTI_BETIGI}
window.govdeDene(${taban}, 'urunler', ${JSON.stringify(GOVDE_TURLERI)}).then(function (s) {
  return window.uzantiDene(${taban}).then(function (u) { return Object.assign(s, u); });
}).then(function (s) {
  ${bildir}(JSON.stringify({ ad: ${JSON.stringify(ad)}, s: s }));
});`;

// A foreign page (a frame, an advertiser's) that got the key somehow: it tries the table
// and tells its parent.
const yabanci = (ad) => `<!doctype html><html><body><script>
${calistir(ad, "new URLSearchParams(location.search).get('taban')", "(function (m) { parent.postMessage(m, '*'); })")}
</script></body></html>`;

const sayfa = `<!doctype html><html><head><meta charset="utf-8"></head><body><script>
(async function () {
  const taban = await znGovde();
  await sahneBildir('taban ' + taban);
  const iste = async (yol, istek) => {
    try {
      const c = await znGovdeIste(taban + yol, istek);
      return c.status + ' ' + (c.headers.get('Zn-Surum') || '-') + ' ' + (await c.text()).slice(0, 60);
    } catch (e) {
      return 'hata ' + e.message;
    }
  };
  const r = [await iste('veri?ad=deneme', { method: 'POST', body: '["ş",1]' }), await iste('veri?ad=deneme'),
    await iste('veri?ad=deneme', { method: 'POST', body: 'x'.repeat(41943041) }), await iste('veri?ad=de%ZZ'),
    await iste('veri?ad=deneme', { method: 'POST', body: new Blob(['[]']) }), typeof window.znGovdeOnceden];
  // What no page helper sends, and a burst of large writes and reads at once: each gets
  // its answer, and the page's process goes on (a lone surrogate half is stored as
  // TextEncoder writes it).
  const tuhaf = async (f) => { try { const c = await f(); return c.status + ' ' + (await c.text()).slice(0, 40); } catch (e) { return 'hata ' + e.message; } };
  const buyuk = 'ş'.repeat(1 << 20);
  const yigin = await Promise.all(Array.from({ length: 24 }, (_, i) => (i % 2
    ? tuhaf(() => znGovdeIste(taban + 'veri?ad=yigin'))
    : tuhaf(() => znGovdeIste(taban + 'veri?ad=yigin', { method: 'POST', body: JSON.stringify([i, buyuk]) })))));
  r.push([await tuhaf(() => znGovdeIste(7)), await tuhaf(() => znGovdeIste(taban + 'veri?ad=deneme', { method: 'DELETE' })),
    await tuhaf(() => znGovdeIste('x'.repeat(20000))), await tuhaf(() => znGovdeIste(taban + 'veri?ad=vekil', { method: 'POST', body: '["' + String.fromCharCode(0xd800) + '"]' })),
    await tuhaf(() => znGovdeIste(taban + 'veri?ad=vekil')), await tuhaf(() => znGovdeIste(taban + 'veri?ad=deneme', { method: 'POST', body: { a: 1 } }))],
    yigin.map((x) => x.slice(0, 3)));
  await sahneBildir('govde ' + JSON.stringify(r));
  const sonuclar = {};
  window.addEventListener('message', (e) => { if (typeof e.data === 'string') sonuclar[JSON.parse(e.data).ad] = JSON.parse(e.data).s; });
  // A frame of the page's own origin is the page as far as the engine knows (it may run
  // the top document's code): it tries the body address, not the page's own call.
  const kod = (ad, uzanti) => ${JSON.stringify(DENEME_BETIGI)} + ';' + (uzanti ? ${JSON.stringify(UZANTI_BETIGI)} : '') +
    ';window.govdeDene(' + JSON.stringify(taban) + ',"urunler",' + JSON.stringify(${JSON.stringify(GOVDE_TURLERI)}) +
    ')' + (uzanti ? '.then(function(s){return window.uzantiDene(' + JSON.stringify(taban) + ').then(function(u){return Object.assign(s,u);});})' : '') +
    '.then(function(s){parent.postMessage(JSON.stringify({ad:' + JSON.stringify(ad) + ',s:s}),"*")})';
  for (const [ad, kum] of [['ayni', null], ['kum', 'allow-scripts']]) {
    const f = document.createElement('iframe');
    if (kum) f.sandbox = kum;
    f.srcdoc = '<script>' + kod(ad, !!kum) + '<' + '/script>';
    document.body.appendChild(f);
  }
  const f = document.createElement('iframe');
  f.src = 'https://yabanci.example/?taban=' + encodeURIComponent(taban);
  document.body.appendChild(f);
  // The page itself, at the body address without its road.
  ${DENEME_BETIGI}
  sonuclar.sayfa = await window.govdeDene(taban, 'urunler', ${JSON.stringify(GOVDE_TURLERI)});
  while (Object.keys(sonuclar).length < 4) await new Promise((coz) => setTimeout(coz, 100));
  await sahneBildir('tablo ' + JSON.stringify(sonuclar));
})();
</script></body></html>`;

// The vendor's application page, in its own window (which has no body road), given the
// local window's key, with an advertiser's frame.
const uygulama = `<!doctype html><html><body><script>
var sonuclar = {};
window.addEventListener('message', function (e) {
  if (typeof e.data !== 'string') return;
  var m = JSON.parse(e.data);
  sonuclar[m.ad] = m.s;
  if (Object.keys(sonuclar).length === 2) sahneBildir('uygulama ' + JSON.stringify(sonuclar));
});
var taban = new URLSearchParams(location.search).get('taban');
var f = document.createElement('iframe');
f.src = 'https://reklam.example/?taban=' + encodeURIComponent(taban);
document.body.appendChild(f);
${calistir('uygulama', 'taban', "(function (m) { window.postMessage(m, '*'); })")}
</script></body></html>`;

before(async () => {
  if (atla) return;
  ekran = await ekranAc();
  web = await siteleriAc({
    'yabanci.example': () => yabanci('yabanci'),
    'reklam.example': () => yabanci('reklam'),
    'app.zenira.com.tr': () => uygulama,
  });
});
after(() => { ekran?.kapat(); web?.kapat?.(); });

const satir = (s, bas) => beklenen(bas, () => s.cikti.split('\n').find((l) => l.startsWith(bas)));

test('the real window: the page keeps its documents through its own road; no hostile request ends the program or reaches a document',
  { skip: atla }, async () => {
    const p = profil();
    mkdirSync(p.veri, { recursive: true });
    const liste = '[{"id":"a","ad":"Ayran","fiyat":12.5}]', yedek = '[{"id":"a","ad":"Ayran","fiyat":10}]';
    writeFileSync(join(p.veri, 'urunler.json'), liste);
    writeFileSync(join(p.veri, 'urunler.json.bak'), yedek);
    const dosya = join(p.ev, 'sayfa.html');
    writeFileSync(dosya, sayfa);
    const s = baslat(SAHNE, [dosya, '--belgeler', '--vekil', web.vekil], { ...p.ortam, DISPLAY: ekran.DISPLAY });
    let u;
    try {
      const r = JSON.parse((await satir(s, 'sahne: govde ')).slice('sahne: govde '.length));
      const metin = '["ş",1]';
      const surum = Buffer.byteLength(metin) + '-' + createHash('sha256').update(metin).digest('hex');
      assert.match(r[0], /^200 - \{"durum":"yazildi"/);
      assert.equal(r[1], `200 ${surum} ${metin}`);
      assert.match(r[2], /^413 - body too large/);
      assert.match(r[3], /^400 - bad request/);
      assert.equal(r[4], 'hata the body must be a text');  // the road takes texts only
      assert.equal(r[5], 'function');  // the road is the web-process extension's
      assert.deepEqual(r[6], ['403 forbidden', 'hata only GET and POST', 'hata the address is not a text of its length',
        '200 {"durum":"yazildi","surum":""}', '200 ["\uFFFD"]', 'hata the body must be a text']);
      assert.deepEqual(r[7], Array(24).fill('200'));
      assert.equal(readFileSync(join(p.veri, 'vekil.json'), 'utf8'), '["\uFFFD"]');
      assert.equal(readFileSync(join(p.veri, 'deneme.json'), 'utf8'), metin);

      const taban = (await satir(s, 'sahne: taban ')).slice('sahne: taban '.length);
      const tablo = JSON.parse((await satir(s, 'sahne: tablo ')).slice('sahne: tablo '.length));
      const up = profil();
      u = baslat(SAHNE, ['https://app.zenira.com.tr/?taban=' + encodeURIComponent(taban), '--vekil', web.vekil],
        { ...up.ortam, DISPLAY: ekran.DISPLAY });
      Object.assign(tablo, JSON.parse((await satir(u, 'sahne: uygulama ')).slice('sahne: uygulama '.length)));
      const adlar = { sayfa: 'the page', ayni: 'own-origin frame', yabanci: 'foreign frame', kum: 'sandboxed frame',
        uygulama: 'app window', reklam: 'frame in it' };
      const gosterilen = Object.fromEntries(Object.entries(adlar).map(([k, ad]) => [ad, tablo[k]]));
      if (process.env.ZENIRA_TABLO) {
        console.log(tabloMetni(gosterilen));
        const u = Object.fromEntries(Object.entries(gosterilen).filter(([ad]) => ad !== 'the page' && ad !== 'own-origin frame'));
        console.log(tabloMetni(u).split('\n').filter((l, i) => i === 0 || l.startsWith('uzanti ')).join('\n'));
      }
      for (const [ad, sonuc] of Object.entries(gosterilen)) {
        assert.ok(sonuc, ad);
        const uzanti = Object.keys(sonuc).filter((k) => k.startsWith('uzanti '));
        assert.equal(Object.keys(sonuc).length - uzanti.length, 4 + 4 * GOVDE_TURLERI.length, ad);
        // The extension's call: nowhere but in the page itself and its own frames.
        assert.equal(uzanti.length, ad === 'the page' || ad === 'own-origin frame' ? 0 : UZANTI_SONUCLARI, ad);
        for (const [istek, x] of Object.entries(sonuc))
          assert.ok(istek.startsWith('uzanti ') ? uzantiReddedildi(x) : reddedildi(x), `${ad}, ${istek}: ${x}`);
      }
      // Both programs are still there; the list and its backup are as they were.
      assert.equal(s.bitti, false);
      assert.equal(u.bitti, false);
      assert.equal(readFileSync(join(p.veri, 'urunler.json'), 'utf8'), liste);
      assert.equal(readFileSync(join(p.veri, 'urunler.json.bak'), 'utf8'), yedek);
    } finally {
      if (u) {
        kapat(ekran.DISPLAY, await pencereBul(ekran.DISPLAY, u.cocuk.pid));
        assert.deepEqual(await u.bitis, { kod: 0, sinyal: null });
      }
      kapat(ekran.DISPLAY, await pencereBul(ekran.DISPLAY, s.cocuk.pid));
      assert.deepEqual(await s.bitis, { kod: 0, sinyal: null });
    }
  });

// What the outside world sends zenira-uzak cannot bring it down: a page's messages
// and a driver's lines, however odd, get a log line or a refusal and the program
// goes on answering.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { uzak, profil, varsayilanYanit, cagir } from './uzak.mjs';

const icIce = (n, ic = '1') => '['.repeat(n) + ic + ']'.repeat(n);

// Opens zedefter, waits for its page, and gives a function that writes a raw line.
async function ac(yanitla) {
  const p = uzak(['--uygulama', 'zedefter'], { ortam: profil().ortam, yanitla: varsayilanYanit(yanitla) });
  await p.olayBekle((o) => o.olay === 'gezin');
  return p;
}

// Sends the lines one by one; after each, a call must still come back, so the
// program read it, survived it and still runs its loop.
async function hepsiniGonder(p, satirlar) {
  let id = 100;
  for (const satir of satirlar) {
    p.yaz(satir);
    ++id;
    assert.match(await cagir(p, id, 'zedefterSurum', []), /resolve\("ZENİRA Masaüstü 1\.1\.0"\)/, satir.slice(0, 80));
  }
}

test('page messages nested 10^5 and 10^6 deep in the id, method, params or a result are answered briefly', async () => {
  const p = await ac();
  for (const n of [100000, 1000000]) {
    p.gonder({ komut: 'webMesaji', metin: `{"id":${icIce(n)},"method":"zedefterSurum"}` });
    p.gonder({ komut: 'webMesaji', metin: `{"id":1,"method":${icIce(n, '"zedefterSurum"')}}` });
    assert.equal(await cagir(p, 2, 'znBaslik', [JSON.parse(icIce(1000))]),
      'window._rpc[2].reject("function argument nested too deeply"); window._rpc[2] = undefined');
    p.gonder({ komut: 'webMesaji', metin: `{"id":3,"method":"znBaslik","params":[${icIce(n)}]}` });
    assert.equal((await p.olayBekle((o) => o.olay === 'betikCalistir' && o.betik.startsWith('window._rpc[3]'))).betik,
      'window._rpc[3].reject("function argument nested too deeply"); window._rpc[3] = undefined');
    p.olaylar.length = 0;
  }
  assert.match(await cagir(p, 4, 'zedefterSurum', []), /resolve/);
  p.gonder({ komut: 'kapat' });
  const { kod, hata } = await p.bitis;
  assert.equal(kod, 0);
  assert.match(hata, /invalid RPC message: id: cannot decode array into a signed 64-bit integer/);
  assert.match(hata, /invalid RPC message: method: cannot decode array into a text/);
  assert.ok(hata.length < 4000, 'no log line echoes the nesting');
});

test('a lone surrogate in a call decodes as U+FFFD and the call is answered', async () => {
  const p = await ac();
  // What JSON.stringify writes for a title cut inside an emoji.
  const metin = JSON.stringify({ id: 5, method: 'znBaslik', params: ['Kasa \ud83d'] });
  assert.ok(metin.includes('\\ud83d'));
  p.gonder({ komut: 'webMesaji', metin });
  await p.olayBekle((o) => o.olay === 'betikCalistir' && o.betik.startsWith('window._rpc[5].resolve(null)'));
  assert.equal(p.olaylar.filter((o) => o.olay === 'pencereBasligi').at(-1).baslik, 'Kasa \ufffd — ZEDEFTER');
  p.gonder({ komut: 'kapat' });
  assert.equal((await p.bitis).kod, 0);
});

test('driver lines it cannot carry out are refused with a log line; the program never crashes or hangs', async () => {
  const p = await ac((o) => {
    // Answers with wrongly typed fields: the defaults hold.
    if (o.olay === 'surecBaslat') return { hata: ['liste'], cikisKodu: 'sıfır' };
  });
  const durumlar = [
    // [line, what the log says]
    ['{bozuk', /unreadable driver line ignored: \{bozuk/],
    ['[1,2,3]', /unreadable driver line ignored: \[1,2,3\]/],
    [`{"komut":${icIce(1000000, '"kapat"')}}`, /command \? refused: "komut" is not a text \(a array\)/],
    [icIce(1000000), /unreadable driver line ignored: \[{20}/],
    ['{"komut":7}', /command \? refused: "komut" is not a text/],
    ['{"yok":1}', /command \? refused: "komut" is missing/],
    ['{"komut":"ucur"}', /command ucur refused: unknown command/],
    ['{"komut":"kapat","hwnd":"bir"}', /command kapat refused: "hwnd" is not a whole number/],
    ['{"komut":"kapat","hwnd":-1}', /command kapat refused: "hwnd" is not a whole number/],
    ['{"komut":"tasi"}', /command tasi refused: "L" is missing/],
    ['{"komut":"tasi","L":"0","T":0,"R":900,"B":700}', /command tasi refused: "L" is not a whole number/],
    ['{"komut":"tasi","L":0,"T":0,"R":1e20,"B":700}', /command tasi refused: "R" is not a whole number/],
    ['{"komut":"tasi","L":0,"T":0,"R":4294967296,"B":700}', /command tasi refused: "R" is not a whole number/],
    ['{"komut":"tasi","L":-2147483648,"T":-2147483648,"R":2147483647,"B":2147483647}',
      /command tasi refused: the rectangle is inverted or too large/],
    ['{"komut":"tasi","L":900,"T":0,"R":0,"B":700}', /command tasi refused: the rectangle is inverted or too large/],
    ['{"komut":"monitorler","liste":[]}', /command monitorler refused: the monitor list is not a non-empty array/],
    ['{"komut":"monitorler"}', /command monitorler refused: "liste" is missing/],
    ['{"komut":"monitorler","liste":[[0,0,1920]]}', /a monitor is not an array of 4 or 8 numbers/],
    ['{"komut":"monitorler","liste":[[0,0,"a",1080]]}', /a monitor edge is not a 32-bit whole number/],
    ['{"komut":"monitorler","liste":[[-2147483648,0,2147483647,1080]]}', /a monitor rectangle is inverted or too large/],
    ['{"komut":"buyut"}', null],
    ['{"komut":"mesaj","mesaj":36,"lParam":12345}',
      /command mesaj refused: the window procedure would read lParam as a pointer/],
    ['{"komut":"mesaj","mesaj":534,"lParam":64}', /the window procedure would read lParam as a pointer/],
    ['{"komut":"mesaj","mesaj":36}', null],  // no pointer: the procedure leaves it alone
    ['{"komut":"mesaj","mesaj":1114,"lParam":1}', /command mesaj refused: the message is the backend's own/],
    ['{"komut":"mesaj","mesaj":-1}', /"mesaj" is not a whole number/],
    ['{"komut":"mesaj","wParam":1}', /"mesaj" is missing/],
    ['{"komut":"zaman","ms":-5}', /command zaman refused: "ms" is not between 0 and 86400000/],
    ['{"komut":"zaman","ms":9007199254740991}', /"ms" is not between 0 and 86400000/],
    ['{"komut":"zaman","ms":1e300}', /"ms" is not a whole number/],
    ['{"komut":"etkinlestir","wParam":-1}', /"wParam" is not a whole number/],
    ['{"komut":"webMesaji","metin":{"a":1}}', /command webMesaji refused: "metin" is not a text/],
    ['{"komut":"webMesaji","metin":"x","kaynak":5}', /"kaynak" is not a text/],
    ['{"komut":"izin","tur":"6"}', /command izin refused: "tur" is not a whole number/],
    ['{"id":"1","sonuc":1}', /answer to no open question ignored/],
    ['{"id":99999}', /answer to no open question ignored: \{"id":99999\}/],
    // A foreign link makes the program ask the system to open it; the answer's types are wrong.
    [JSON.stringify({ komut: 'webMesaji', metin: '{"id":9,"method":"znDisAc","params":["https://example.com/"]}' }),
      /answer field "hata" is not a text \(a array\); the default is taken/],
  ];
  await hepsiniGonder(p, durumlar.map(([satir]) => satir));
  // The window is still maximised on the monitor it had: the empty list changed nothing.
  assert.deepEqual(p.olaylar.filter((o) => o.olay === 'tarayiciSinirlari').at(-1).dortgen, [0, 0, 1904, 1001]);
  p.gonder({ komut: 'kapat' });
  const { kod, hata } = await p.bitis;
  assert.equal(kod, 0);
  for (const [satir, beklenen] of durumlar) if (beklenen) assert.match(hata, beklenen, satir.slice(0, 80));
  assert.ok(hata.split('\n').every((l) => l.length < 400), 'every log line is short');
});

// Calls from each source, each followed by one from the window's own document:
// when that one is answered, every earlier call has been dealt with.
async function kaynaklariDene(p, method, kaynaklar) {
  const cevaplanan = [];
  let id = 1000;
  for (const kaynak of kaynaklar) {
    const biz = ++id, o = ++id;
    p.gonder({ komut: 'webMesaji', metin: JSON.stringify({ id: biz, method, params: [] }), kaynak });
    await cagir(p, o, method, []);
    if (p.olaylar.some((e) => e.olay === 'betikCalistir' && e.betik.startsWith(`window._rpc[${biz}].`))) cevaplanan.push(kaynak);
  }
  return cevaplanan;
}

async function izinDurumu(p, kaynak) {
  p.olaylar.length = 0;
  p.gonder({ komut: 'izin', tur: 6, kaynak });
  return (await p.olayBekle((o) => o.olay === 'izinYaniti')).durum;
}

test('host functions and the clipboard answer only documents of the window\'s own origins', async () => {
  const kendi = ['https://zedefter.zenira.com.tr/fatura?x=1', 'https://zenira.com.tr/admin', 'https://ZENIRA.com.tr/',
    'https://a.b.zenira.com.tr:8443/', 'https://zedefter.zenira.com.tr:443/'];
  const yabanci = ['https://kotu.example/', 'http://zedefter.zenira.com.tr/', 'https://zenira.com.tr.kotu.example/',
    'https://kotuzenira.com.tr/', 'https://zenira.com.tr@kotu.example/', 'https://.zenira.com.tr/', 'about:blank',
    'data:text/html,<p>zenira.com.tr', 'https://yerel.zenira.test/', 'zenira://yerel/', '', 'zenira.com.tr'];
  const p = await ac();
  assert.deepEqual(await kaynaklariDene(p, 'zedefterSurum', [...kendi, ...yabanci]), kendi);
  assert.equal(await izinDurumu(p, 'https://zedefter.zenira.com.tr/'), 1);
  assert.equal(await izinDurumu(p, 'https://kotu.example/'), 0);
  p.gonder({ komut: 'kapat' });
  const { hata } = await p.bitis;
  assert.match(hata, /web message from a document outside the window's own origins dropped: https:\/\/kotu\.example\//);
  assert.match(hata, /permission request from a document outside the window's own origins dropped/);

  // The launcher shows page text: only that text's own origin may install, not even the vendor's sites.
  const b = uzak([], { ortam: profil().ortam, yanitla: varsayilanYanit() });
  const html = await b.olayBekle((o) => o.olay === 'htmlGoster');
  assert.equal(html.adres, 'https://yerel.zenira.test/');
  assert.deepEqual(await kaynaklariDene(b, 'znDurum', ['https://yerel.zenira.test/', 'https://yerel.zenira.test/#x',
    'https://zedefter.zenira.com.tr/', 'http://yerel.zenira.test/', 'https://yerel.zenira.test:444/']),
  ['https://yerel.zenira.test/', 'https://yerel.zenira.test/#x']);
  b.gonder({ komut: 'kapat' });
  assert.equal((await b.bitis).kod, 0);
});

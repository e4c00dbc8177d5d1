// Documents as bodies in the real window (WebKitGTK): the page text's own document
// writes and reads at the body address, a body past 40 MiB and a broken request get
// their answers, and a foreign site's frame given the window's key gets nothing.
// The foreign site is made up and served through a local proxy.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { SAHNE, atla, beklenen, ekranAc, profil, baslat, pencereBul, kapat, siteleriAc } from './ortak.mjs';

let ekran, web;

const yabanci = `<!doctype html><html><body><script>
var taban = new URLSearchParams(location.search).get('taban');
function rapor(s) { fetch('/rapor?' + encodeURIComponent(s)); }
(async function () {
  for (const [ad, istek] of [['oku', {}], ['yaz', { method: 'POST', body: '[]' }]]) {
    try {
      const c = await fetch(taban + 'veri?ad=deneme', istek);
      rapor(ad + ' ' + c.status + ' ' + (await c.text()).slice(0, 40));
    } catch (e) {
      rapor(ad + ' engellendi');
    }
  }
})();
</script></body></html>`;

const sayfa = `<!doctype html><html><head><meta charset="utf-8"></head><body><script>
(async function () {
  const taban = await znGovde();
  const iste = async (yol, istek) => {
    try {
      const c = await fetch(taban + yol, Object.assign({ cache: 'no-store' }, istek));
      return c.status + ' ' + (c.headers.get('Zn-Surum') || '-') + ' ' + (await c.text()).slice(0, 60);
    } catch (e) {
      return 'hata ' + e.message;
    }
  };
  const r = [await iste('veri?ad=deneme', { method: 'POST', body: '["ş",1]' }), await iste('veri?ad=deneme'),
    await iste('veri?ad=deneme', { method: 'POST', body: 'x'.repeat(41943041) }), await iste('veri?ad=de%ZZ')];
  await sahneBildir('govde ' + JSON.stringify(r));
  const f = document.createElement('iframe');
  f.src = 'https://yabanci.example/?taban=' + encodeURIComponent(taban);
  document.body.appendChild(f);
})();
</script></body></html>`;

before(async () => {
  if (atla) return;
  ekran = await ekranAc();
  web = await siteleriAc({ 'yabanci.example': () => yabanci });
});
after(() => { ekran?.kapat(); web?.kapat?.(); });

test('the real window carries documents as bodies; a foreign frame with the key gets nothing', { skip: atla }, async () => {
  const p = profil();
  const dosya = join(p.ev, 'sayfa.html');
  writeFileSync(dosya, sayfa);
  const s = baslat(SAHNE, [dosya, '--belgeler', '--vekil', web.vekil], { ...p.ortam, DISPLAY: ekran.DISPLAY });
  try {
    const satir = await beklenen('the page\'s figures', () => s.cikti.split('\n').find((l) => l.startsWith('sahne: govde ')));
    const r = JSON.parse(satir.slice('sahne: govde '.length));
    const metin = '["ş",1]';
    const surum = Buffer.byteLength(metin) + '-' + createHash('sha256').update(metin).digest('hex');
    assert.match(r[0], /^200 - \{"durum":"yazildi"/);
    assert.equal(r[1], `200 ${surum} ${metin}`);
    assert.match(r[2], /^413 - body too large/);
    assert.match(r[3], /^400 - bad request/);
    for (const ad of ['oku', 'yaz']) {
      const a = await web.istekBekle('https://yabanci.example/rapor?' + ad, 30000);
      assert.match(decodeURIComponent(a.split('?')[1]), new RegExp(`^${ad} (engellendi|403 forbidden)$`));
    }
    assert.equal(readFileSync(join(p.veri, 'deneme.json'), 'utf8'), metin);
  } finally {
    kapat(ekran.DISPLAY, await pencereBul(ekran.DISPLAY, s.cocuk.pid));
    await s.bitis;
  }
});

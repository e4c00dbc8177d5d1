// An application window's page with the real host: the behaviour script, the bridge and the title rule.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc } from './tarayici.mjs';
import { uzakSayfa } from './uzak_sayfa.mjs';

let tarayici;
before(async () => { tarayici = await tarayiciAc(); });
after(async () => { await tarayici?.close(); });

test('the page title reaches the window by the title rule; host functions answer the page', async () => {
  const w = await uzakSayfa(tarayici, {
    argumanlar: ['--uygulama', 'zedefter'],
    sayfalar: {
      'https://zedefter.zenira.com.tr/':
        '<!doctype html><html><head><title> Faturalar </title></head><body><a id="dis" href="https://example.org/x">x</a></body></html>',
    },
  });
  const { sayfa, p } = w;
  await p.olayBekle((o) => o.olay === 'pencereBasligi' && o.baslik === 'Faturalar — ZEDEFTER');
  assert.equal(await sayfa.evaluate(() => window.ZENIRA_MASAUSTU), true);
  assert.equal(await sayfa.evaluate(() => window.zedefterSurum()), 'ZENİRA Masaüstü 1.1.0');
  assert.equal(await sayfa.evaluate(() => window.zedefterTema().catch((e) => 'red: ' + e)), 'red: function arguments mismatch');
  // Two calls in a row carry n and n + 1 and settle in order.
  const sira = await sayfa.evaluate(async () => {
    const n = window._rpc.nextSeq;
    const s = [];
    await Promise.all([window.zedefterTamEkranMi().then(() => s.push(1)), window.zedefterSurum().then(() => s.push(2))]);
    return { n, sonra: window._rpc.nextSeq, s };
  });
  assert.equal(sira.sonra, sira.n + 2);
  assert.deepEqual(sira.s, [1, 2]);
  await sayfa.evaluate(() => { document.title = 'ZEDEFTER · Kasa'; });
  await p.olayBekle((o) => o.olay === 'pencereBasligi' && o.baslik === 'ZEDEFTER · Kasa');
  // A foreign link goes to the default handler, not into the window.
  await sayfa.click('#dis');
  const ac = await p.olayBekle((o) => o.olay === 'surecBaslat' && o.program === 'rundll32');
  assert.deepEqual(ac.argumanlar, ['url.dll,FileProtocolHandler', 'https://example.org/x']);
  assert.equal(sayfa.url(), 'https://zedefter.zenira.com.tr/');
  const { kod } = await w.kapat();
  assert.equal(kod, 0);
});

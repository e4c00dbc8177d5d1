import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { uzak, profil, varsayilanYanit, cagir } from './uzak.mjs';

test('host functions answer through the bridge; closing ends with 0 and the placement written', async () => {
  const { ortam } = profil();
  const p = uzak(['--uygulama', 'zedefter'], { ortam, yanitla: varsayilanYanit() });
  await p.olayBekle((o) => o.olay === 'gezin');

  assert.equal(await cagir(p, 1, 'zedefterSurum', []),
    'window._rpc[1].resolve("ZENİRA Masaüstü 1.1.0"); window._rpc[1] = undefined');
  assert.equal(await cagir(p, 2, 'zedefterTema'),
    'window._rpc[2].reject("function arguments mismatch"); window._rpc[2] = undefined');
  assert.equal(await cagir(p, 3, 'zedefterTema', [true, 'koyu']),
    'window._rpc[3].resolve(null); window._rpc[3] = undefined');
  assert.equal(await cagir(p, 4, 'yokBoyle', []), 'window._rpc[4].resolve(null); window._rpc[4] = undefined');

  // The title rule, applied before the answer to the page.
  await cagir(p, 5, 'znBaslik', ['  Faturalar ']);
  assert.equal(p.olaylar.filter((o) => o.olay === 'pencereBasligi').at(-1).baslik, 'Faturalar — ZEDEFTER');

  p.gonder({ komut: 'tasi', L: 100, T: 50, R: 1300, B: 850 });
  p.gonder({ komut: 'zaman', ms: 3000 });
  await p.olayBekle((o) => o.olay === 'yenidenAdlandir' && o.yeni.endsWith('pencere-zedefter.json'));
  p.gonder({ komut: 'kapat' });
  const { kod } = await p.bitis;
  assert.equal(kod, 0);
  const dosya = join(ortam.LOCALAPPDATA, 'ZENIRA', 'Veri', 'pencere-zedefter.json');
  assert.equal(readFileSync(dosya, 'utf8'), '[1,100,50,1300,850]');

  // The next start comes back at that place, shown by the placement rather than maximised.
  const q = uzak(['--uygulama', 'zedefter'], { ortam, yanitla: varsayilanYanit() });
  const ayar = await q.olayBekle((o) => o.olay === 'yerlesimAyarla');
  q.kapat();
  const ikinci = await q.bitis;
  assert.deepEqual(ayar.yerlesim, [1, 100, 50, 1300, 850]);
  assert.ok(!ikinci.olaylar.some((o) => o.olay === 'pencereGoster'));
  assert.ok(existsSync(dosya));
});

test('a message that is not a call is logged and never answered', async () => {
  const p = uzak(['--uygulama', 'zeders'], { ortam: profil().ortam, yanitla: varsayilanYanit() });
  await p.olayBekle((o) => o.olay === 'gezin');
  p.gonder({ komut: 'webMesaji', metin: '{bozuk' });
  assert.match(await cagir(p, 7, 'zedefterTamEkranMi', []), /resolve\(false\)/);
  p.kapat();
  const { olaylar, hata } = await p.bitis;
  assert.match(hata, /invalid RPC message: /);
  assert.equal(olaylar.filter((o) => o.olay === 'betikCalistir').length, 1);
});

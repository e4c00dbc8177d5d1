// The page an application window shows at an address it could not open, as the host
// makes it (through zenira-uzak), in headless Chromium at that address: the outside
// texts shown as text, "Yeniden dene" and a returning network load the address again,
// and no serious or critical accessibility fault.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc } from './tarayici.mjs';
import { uzak, profil, varsayilanYanit } from '../surucu/uzak.mjs';
import { erisilebilirlik, agirlar, ozet } from './erisilebilirlik.mjs';

// The host's page for a failed load of `adres` (a WebErrorStatus and the engine's words).
async function hataSayfasi(adres, durum, neden) {
  const p = uzak(['--uygulama', 'zedefter'], { ortam: profil().ortam, yanitla: varsayilanYanit() });
  await p.olayBekle((o) => o.olay === 'gezin');
  p.gonder({ komut: 'gezinmeHatasi', adres, durum, neden });
  const o = await p.olayBekle((o) => o.olay === 'hataSayfasi');
  p.gonder({ komut: 'kapat' });
  p.kapat();
  await p.bitis;
  return o.html;
}

let tarayici;
before(async () => { tarayici = await tarayiciAc(); });
after(async () => { await tarayici?.close(); });

test('shows the outside texts as text, retries on "Yeniden dene" and when the network returns', async (t) => {
  // What the engine reports comes from outside: a page's own address, a server's words.
  const adres = 'https://zedefter.zenira.com.tr/fatura?q=<img src=x onerror="window.__kotu=1">&a=\'b\'';
  const neden = '</p><script>window.__kotu=2</script> Error resolving “zedefter.zenira.com.tr”: Name or service not known';
  const html = await hataSayfasi(adres, 13, neden);

  const baglam = await tarayici.newContext({ viewport: { width: 1366, height: 768 }, locale: 'tr-TR' });
  t.after(() => baglam.close());
  const sayfa = await baglam.newPage();
  const hatalar = [];
  sayfa.on('pageerror', (e) => hatalar.push(e));
  let istek = 0;
  await sayfa.route('https://zedefter.zenira.com.tr/**', (r) => {
    istek++;
    r.fulfill({ contentType: 'text/html; charset=utf-8', body: html });
  });
  await sayfa.goto('https://zedefter.zenira.com.tr/fatura');
  assert.equal(await sayfa.title(), 'Sayfa açılamadı');
  assert.deepEqual(await sayfa.$$eval('main > *', (es) => es.map((e) => e.textContent)), [
    'Sayfa açılamadı',
    'Sunucunun adı bulunamadı: bilgisayar internete bağlı değil ya da ad sunucusuna ulaşılamıyor.',
    `Adres: ${adres}`,
    `Tarayıcının bildirdiği neden: ${neden}`,
    'İnternet bağlantınızı denetleyip yeniden deneyin. Bağlantı geri geldiğinde sayfa kendiliğinden açılır.',
    'Yeniden dene',
  ]);
  assert.equal(await sayfa.evaluate(() => window.__kotu), undefined);
  assert.equal(await sayfa.$$eval('img, main script', (e) => e.length), 0);
  assert.equal(await sayfa.evaluate(() => document.activeElement.id), 'yeniden');

  const s = await erisilebilirlik(sayfa);
  assert.deepEqual(agirlar(s), [], ozet(s));

  await sayfa.keyboard.press('Enter');
  await sayfa.waitForFunction(() => document.readyState === 'complete');
  await assert.doesNotReject(() => kosulBekle(() => istek === 2));
  await baglam.setOffline(true);
  await baglam.setOffline(false);
  await assert.doesNotReject(() => kosulBekle(() => istek === 3));
  assert.deepEqual(hatalar, []);
});

async function kosulBekle(kosul, sure = 5000) {
  const son = Date.now() + sure;
  while (!kosul()) {
    if (Date.now() > son) throw new Error('timed out');
    await new Promise((coz) => setTimeout(coz, 20));
  }
}

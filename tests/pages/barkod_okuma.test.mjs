// Every drawn barcode must be read back by a real decoder (zbarimg of zbar-tools).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { writeFile, mkdtemp, rm } from 'node:fs/promises';
import { execFile } from 'node:child_process';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { tarayiciAc } from './tarayici.mjs';
import { hostYardimciBetigi } from './uzak_sayfa.mjs';

// Taken from the label page exactly as the host assembles it.
const ORTAK = await hostYardimciBetigi();
const OLCEK = 3; // pixels per module

function kontrolHanesi(d) {
  let t = 0;
  [...d].reverse().forEach((c, i) => { t += Number(c) * (i % 2 === 0 ? 3 : 1); });
  return String((10 - (t % 10)) % 10);
}

// Every first digit (parity pattern) and every digit in each left and right position.
const ean13 = [];
for (let ilk = 0; ilk < 10; ilk++) {
  let d = String(ilk);
  for (let i = 1; i < 12; i++) d += String((ilk + i * 3) % 10);
  ean13.push([d, d + kontrolHanesi(d)]);
}
ean13.push(['4006381333931', '4006381333931'], ['8690504000013', '8690504000013']);

const ean8 = [['9638507', '96385074'], ['0123456', '0123456' + kontrolHanesi('0123456')], ['7890123', '7890123' + kontrolHanesi('7890123')],
  ['55123457', '55123457']];

let ascii = '';
for (let c = 33; c < 127; c++) ascii += String.fromCharCode(c);
const code128B = ['ABC-12', '90817', '98', '4006381333932', 'Raf A 12', ascii.slice(0, 24), ascii.slice(24, 48), ascii.slice(48, 72),
  ascii.slice(72), 'x y'];
let ciftler = '';
for (let i = 0; i < 100; i++) ciftler += String(i).padStart(2, '0');
const code128C = ['908172', '0000', '12345678'];
for (let i = 0; i < 200; i += 40) code128C.push(ciftler.slice(i, i + 40));

const DURUMLAR = [
  ...ean13.map(([k, b]) => ['ean13', k, b]),
  ...ean8.map(([k, b]) => ['ean8', k, b]),
  ...code128B.map((k) => ['code128', k, k]),
  ...code128C.map((k) => ['code128', k, k]),
];

let tarayici;
let klasor;
before(async () => {
  await new Promise((coz, ret) => execFile('zbarimg', ['--version'], (hata) => (hata
    ? ret(new Error('zbarimg is missing: apt-get install -y zbar-tools')) : coz())));
  tarayici = await tarayiciAc();
  klasor = await mkdtemp(join(tmpdir(), 'barkod-'));
});
after(async () => {
  await tarayici?.close();
  if (klasor) await rm(klasor, { recursive: true, force: true });
});

function zbar(dosya) {
  return new Promise((coz) => {
    execFile('zbarimg', ['--raw', '-q', dosya], (hata, cikti) => coz(hata && !cikti ? '' : cikti.replace(/\n$/, '')));
  });
}

test('zbarimg reads every drawn symbol', async () => {
  const page = await tarayici.newPage();
  await page.setContent('<!doctype html><html><head><meta charset="utf-8"><style>' +
    'body{margin:0;background:#fff} .kutu{display:block;width:max-content;padding:24px;background:#fff}' +
    '</style></head><body><script>' + ORTAK + '</script><div id="alan"></div></body></html>');

  // Labels draw the text under the bars on tall labels only: read both forms, one of each kind without.
  const isler = DURUMLAR.map(([tur, k, beklenen], i) => ({ tur, k, beklenen, metinli: true, i }));
  for (const tur of ['ean13', 'ean8', 'code128']) {
    const ilk = DURUMLAR.findIndex((d) => d[0] === tur);
    isler.push({ ...isler[ilk], metinli: false, i: isler.length });
  }
  const bilgi = await page.evaluate(([isler, olcek]) => {
    const alan = document.getElementById('alan');
    return isler.map(({ k, metinli, i }) => {
      const kutu = document.createElement('div');
      kutu.className = 'kutu';
      kutu.id = 'k' + i;
      kutu.innerHTML = ZN.barkodSvg(k, metinli);
      alan.appendChild(kutu);
      const kok = kutu.querySelector('svg');
      const [, , w, h] = kok.getAttribute('viewBox').split(' ').map(Number);
      kok.setAttribute('width', w * olcek);
      kok.setAttribute('height', h * olcek);
      kok.style.display = 'block';
      const b = ZN.barkodCoz(k);
      return { tur: b && b.tur, yazi: b && b.yazi };
    });
  }, [isler, OLCEK]);

  const okumalar = [];
  for (const is of isler) {
    assert.deepEqual(bilgi[is.i], { tur: is.tur, yazi: is.beklenen }, is.k);
    const dosya = join(klasor, `b${is.i}.png`);
    await writeFile(dosya, await page.locator('#k' + is.i).screenshot());
    okumalar.push(zbar(dosya).then((okunan) => (okunan === is.beklenen ? null
      : `${is.tur} ${JSON.stringify(is.k)} metinli=${is.metinli}: read ${JSON.stringify(okunan)}`)));
  }
  assert.deepEqual((await Promise.all(okumalar)).filter(Boolean), []);
  await page.close();
});

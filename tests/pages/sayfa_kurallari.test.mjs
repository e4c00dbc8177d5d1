// The script the desktop host runs to read a page's @page rules
// (pages/sayfa_kurallari.js), run here in headless Chromium: what it reports, and
// that the page is left as it was.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { tarayiciAc } from './tarayici.mjs';

const betik = readFileSync(join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'pages', 'sayfa_kurallari.js'), 'utf8');

let tarayici, sayfa;
before(async () => {
  tarayici = await tarayiciAc();
  sayfa = await tarayici.newPage();
});
after(() => tarayici?.close());

async function rapor(html) {
  await sayfa.setContent(html);
  return JSON.parse(await sayfa.evaluate(betik + '()'));
}

describe('reading the page rules', () => {
  test('every @page rule after a large bundle, with its media and layer; only @page rules count', async () => {
    const bundle = Array.from({ length: 60000 }, (_, i) => `.k${i} { color: red }`).join('\n');
    const r = await rapor(`<style>${bundle}</style><style>
@layer a, b; @layer b { @media print { @page :first { size: 58mm 40mm } } } @layer a { @page { margin: 1mm !important } }
@supports (display: grid) { @page { size: A5 } } @supports (display: no-such) { @page { size: A3 } }
</style>`);
    assert.deepEqual(r.kurallar.map((k) => [k.s, k.m, k.k, k.boyut?.[0] ?? null]),
      [[':first', ['print'], 1, '58mm 40mm'], ['', [], 0, null], ['', [], 2, 'a5']]);
    assert.deepEqual(r.kurallar[1].ust, ['1mm', true]);
    assert.equal(r.cerceve, false);
    assert.ok(Math.abs(r.t - Date.now()) < 60000);
  });

  test('the first page\'s name follows the first in-flow boxes under the print styles', async () => {
    const kurallar = '@page etiket { size: 58mm 40mm } @page fatura { size: A5 }';
    const durumlar = [
      ['the printed element, hidden on screen, after screen-only ones', `<style media="print">#ekran { display: none }</style>
<style>${kurallar} #baski { display: none; page: etiket } @media print { #baski { display: block } }</style>
<div id="ekran">ekran</div><div id="baski"><p>etiket</p></div>`, 'etiket'],
      ['a name on the body, a nested unnamed box', `<style>${kurallar} body { page: fatura }</style><div><p>x</p></div>`, 'fatura'],
      ['the more specific declaration', `<style>${kurallar} #b.c { page: fatura } div.c { page: etiket }</style><div id="b" class="c">x</div>`, 'fatura'],
      ['an unlayered declaration beats a layered !important-free one', `<style>${kurallar} @layer l { div { page: fatura } } div { page: etiket }</style><div>x</div>`, 'etiket'],
      ['the inline style', `<style>${kurallar} div { page: fatura }</style><div style="page: etiket">x</div>`, 'etiket'],
      ['floated and positioned boxes are not in flow', `<style>${kurallar} .f { float: left; page: fatura } .a { position: absolute; page: fatura } .e { page: etiket }</style><div class="f">f</div><div class="a">a</div><div class="e">e</div>`, 'etiket'],
      ['text before the named box starts an unnamed page', `<style>${kurallar} div { page: etiket }</style>metin<div>x</div>`, ''],
      ['no named @page rule: no name is looked for', '<style>@page { size: A5 } div { page: etiket }</style><div>x</div>', ''],
    ];
    for (const [ne, html, ad] of durumlar) assert.equal((await rapor(html)).ad, ad, ne);
  });

  test('the media lists turned for the print styles are put back, and the page sees no change', async () => {
    await sayfa.setContent(`<style media="print">#ekran { display: none }</style>
<style>@page etiket { size: 58mm 40mm } @media screen { #baski { display: none } } #baski { page: etiket }</style>
<div id="ekran">ekran</div><div id="baski">b</div>`);
    const durum = () => sayfa.evaluate(() => [...document.styleSheets].map((s) =>
      [s.media.mediaText, s.ownerNode.getAttribute('media'), ...[...s.cssRules].map((r) => r.media?.mediaText ?? '')]));
    const once = await durum();
    await sayfa.evaluate(() => {
      window.degisimler = [];
      new MutationObserver((l) => window.degisimler.push(...l.map((m) => m.type))).observe(document, { subtree: true, attributes: true, childList: true });
    });
    assert.equal(JSON.parse(await sayfa.evaluate(betik + '()')).ad, 'etiket');
    assert.deepEqual(await durum(), once);
    assert.deepEqual(await sayfa.evaluate(() => new Promise((coz) => setTimeout(() => coz(window.degisimler), 50))), []);
    assert.equal(await sayfa.evaluate(() => getComputedStyle(document.getElementById('ekran')).display), 'block');
  });
});

// The label program's parts as they call one another: the views take what they open
// from the start-up and call neither the save nor another view, the save calls no view,
// and no loop runs through the parts. Tests and benchmarks change the page's state only
// through its actions or the state part's named changes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';

const KOK = join(dirname(fileURLToPath(import.meta.url)), '..', '..', '..');
const SAYFA = join(KOK, 'pages', 'zeraf');

// Part name -> the other parts its file calls.
function parcalar() {
  const dosyalar = readdirSync(SAYFA).filter((f) => f.endsWith('.js') && f !== 'baslat.js');
  const metin = new Map(dosyalar.map((f) => [f, readFileSync(join(SAYFA, f), 'utf8')]));
  const ad = new Map();
  for (const [f, m] of metin) {
    const x = /^const ([A-Z][A-Za-z]+) = \(function/m.exec(m);
    if (x) ad.set(f, x[1]);
  }
  const adlar = [...ad.values()];
  const cizge = new Map();
  for (const [f, m] of metin) {
    if (!ad.has(f)) continue;
    const yorumsuz = m.replace(/\/\/.*$/gm, '').replace(/\/\*[\s\S]*?\*\//g, '');
    cizge.set(ad.get(f), new Set(adlar.filter((a) => a !== ad.get(f) && new RegExp('\\b' + a + '\\.').test(yorumsuz))));
  }
  return cizge;
}

test('the views and the save call the state, never one another; no loop runs through the parts', () => {
  const cizge = parcalar();
  const GORUNUMLER = ['Aktar', 'Ayarlar', 'Cerceve', 'Duzen', 'Liste', 'Yazdir'];
  for (const g of GORUNUMLER) {
    assert.ok(cizge.has(g), g);
    const yasak = [...cizge.get(g)].filter((x) => x === 'Kayit' || GORUNUMLER.includes(x));
    assert.deepEqual(yasak, [], g + ' calls ' + yasak.join(', '));
  }
  assert.deepEqual([...cizge.get('Kayit')].filter((x) => GORUNUMLER.includes(x)), []);
  assert.deepEqual([...cizge.get('Durum')], [], 'the state calls no part');
  // Depth-first: a part met again on the path it was reached by is a loop.
  const yol = [];
  const bitti = new Set();
  const gez = (p) => {
    if (bitti.has(p)) return;
    assert.ok(!yol.includes(p), 'a loop: ' + [...yol, p].join(' → '));
    yol.push(p);
    for (const q of cizge.get(p) || []) gez(q);
    yol.pop();
    bitti.add(p);
  };
  for (const p of cizge.keys()) gez(p);
});

test('no test or benchmark writes the page state directly', () => {
  const YAZAN = [
    /\b(?:ZERAF|Z)\.durum\.(?:urunler|ayar|secili)\s*=[^=]/,
    /\b(?:ZERAF|Z)\.durum\.(?:urunler|secili)\.(?:push|pop|shift|unshift|splice|sort|reverse|add|delete|clear)\(/,
    /\b(?:ZERAF|Z)\.durum\.urunler(?:\[[^\]]*\]|\.find\([^)]*\))\.[A-Za-z]+\s*=[^=]/,
    /\b(?:ZERAF|Z)\.durum\.ayar\.[A-Za-z]+\s*=[^=]/,
    /Object\.assign\((?:window\.)?(?:ZERAF|Z)\.durum\./,
  ];
  const bulunan = [];
  const gez = (k) => {
    for (const d of readdirSync(k, { withFileTypes: true })) {
      const yol = join(k, d.name);
      if (d.isDirectory()) gez(yol);
      else if (/\.(mjs|js)$/.test(d.name) && !yol.endsWith('parcalar.test.mjs')) {
        readFileSync(yol, 'utf8').split('\n').forEach((s, i) => {
          if (YAZAN.some((r) => r.test(s))) bulunan.push(`${yol.slice(KOK.length + 1)}:${i + 1}: ${s.trim()}`);
        });
      }
    }
  };
  gez(join(KOK, 'tests'));
  gez(join(KOK, 'bench'));
  assert.deepEqual(bulunan, []);
});

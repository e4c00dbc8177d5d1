// Keyboard only: an open dialog keeps the focus (Tab and Shift+Tab go round inside it, the
// page behind acts on no key) and gives it back to what opened it when it closes, by
// Escape, by its own close button or by a save.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc } from '../tarayici.mjs';
import { zerafAc, urun } from './zeraf.mjs';

let tarayici;
before(async () => { tarayici = await tarayiciAc(); });
after(async () => { await tarayici?.close(); });

const URUNLER = [
  urun({ id: 'a', barkod: '8690504000013', ad: 'Süzme Peynir', fiyat: 89.9 }),
  urun({ id: 'b', barkod: '8690000000028', ad: 'Simit', fiyat: 12 }),
];

// Where the focus is: the dialog it is in, or what it is on the page.
const odak = () => {
  const el = document.activeElement;
  const d = el && el.closest('.dlg');
  if (d) return 'dlg:' + d.id;
  if (!el || el === document.body) return 'body';
  const tr = el.closest('tr[data-id]');
  return (tr ? 'tr:' + tr.dataset.id + ' ' : '') + (el.id || [...el.classList].at(-1) || el.tagName);
};

async function turla(s, dlg, tus, kez = 30) {
  const disari = [];
  for (let i = 0; i < kez; i++) {
    await s.keyboard.press(tus);
    const o = await s.evaluate(odak);
    if (o !== 'dlg:' + dlg) disari.push(`${tus} ${i + 1}: ${o}`);
  }
  return disari;
}

test('the editor, the import and the bulk dialog keep the focus and give it back when they close', async () => {
  const w = await zerafAc(tarayici, { belgeler: { urunler: URUNLER }, boyut: { width: 1366, height: 768 } });
  const s = w.sayfa;
  try {
    // The editor from a row's "Düzenle", by the keyboard.
    await s.focus('tr[data-id="b"] .duzenle');
    await s.keyboard.press('Enter');
    await s.waitForSelector('#duzenDlg.ac');
    await s.waitForTimeout(100);
    assert.deepEqual(await turla(s, 'duzenDlg', 'Tab'), []);
    assert.deepEqual(await turla(s, 'duzenDlg', 'Shift+Tab'), []);
    // Keys of the page behind do nothing while it is open.
    await s.keyboard.press('Control+p');
    assert.equal(await s.evaluate(() => document.querySelector('[data-bolum="urunler"]').hidden), false, 'Ctrl+P left the list behind the editor');
    await s.keyboard.press('Escape');
    assert.equal(await s.evaluate(odak), 'tr:b duzenle', 'Escape gives the focus back to the row\'s "Düzenle"');

    // A save: the row is drawn anew, and the focus comes back to its new "Düzenle".
    await s.keyboard.press('Enter');
    await s.waitForSelector('#duzenDlg.ac');
    await s.fill('#dAd', 'Simit (susamlı)');
    await s.click('#dKaydet');
    await s.waitForFunction(() => !document.querySelector('#duzenDlg.ac'));
    assert.equal(await s.evaluate(odak), 'tr:b duzenle', 'after a save the focus is on the row\'s "Düzenle"');

    // The import from its button; closed by its own "Kapat".
    await s.focus('#iceAktarBtn');
    await s.keyboard.press('Enter');
    await s.waitForSelector('#aktarDlg.ac');
    await s.waitForTimeout(100);
    assert.deepEqual(await turla(s, 'aktarDlg', 'Tab'), []);
    assert.deepEqual(await turla(s, 'aktarDlg', 'Shift+Tab', 10), []);
    await s.click('#aktarDlg [data-kapat]');
    assert.equal(await s.evaluate(odak), 'iceAktarBtn');

    // The bulk price change for a selected row.
    await s.click('tr[data-id="a"] .tik-sec');
    await s.focus('#topluBtn');
    await s.keyboard.press('Enter');
    await s.waitForSelector('#topluDlg.ac');
    await s.waitForTimeout(100);
    assert.deepEqual(await turla(s, 'topluDlg', 'Tab'), []);
    // Delete on a button of the dialog deletes nothing behind it.
    await s.keyboard.press('Delete');
    assert.equal(await s.evaluate(() => document.querySelectorAll('#govde tr[data-id]').length), 2);
    await s.keyboard.press('Escape');
    assert.equal(await s.evaluate(odak), 'topluBtn');
  } finally {
    await w.kapat();
  }
});

// Every screen of the label program through an accessibility engine no one here wrote
// (axe-core, WCAG 2.0/2.1 A and AA) at 1366 × 768: the product list with discounts and a
// selection, a search that finds nothing, each dialog, the print screen and the settings.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc } from '../tarayici.mjs';
import { zerafAc, urun } from './zeraf.mjs';
import { erisilebilirlik, agirlar, ozet, sayilar } from '../erisilebilirlik.mjs';

let tarayici;
before(async () => { tarayici = await tarayiciAc(); });
after(async () => { await tarayici?.close(); });

const URUNLER = [
  urun({ id: 'a', barkod: '8690504000013', ad: 'Sütaş Tam Yağlı Süzme Peynir', fiyat: 89.9, eski: 119.9, raf: 'B3', kategori: 'Şarküteri', fiyatTarih: 5, basildi: 2 }),
  urun({ id: 'b', barkod: '8690000000028', ad: 'Televizyon 55"', fiyat: 23595.19, raf: 'E1', kategori: 'Elektronik' }),
  urun({ id: 'c', barkod: '', ad: 'Barkodsuz ürün', fiyat: 0 }),
];

test('1366 × 768: no serious or critical violation on any screen of the label program', async (t) => {
  const w = await zerafAc(tarayici, { belgeler: { urunler: URUNLER }, boyut: { width: 1366, height: 768 } });
  const s = w.sayfa;
  const tablo = [];
  const bak = async (ekran) => { tablo.push([ekran, await erisilebilirlik(s)]); };
  try {
    await bak('product list');
    await s.click('tr[data-id="a"] input[type="checkbox"]');
    await bak('product list, a row selected');
    await s.fill('#ara', 'bulunmayan ürün');
    await s.waitForTimeout(300);
    await bak('search with nothing found');
    await s.fill('#ara', '');
    await s.waitForTimeout(300);
    await s.click('#yeniBtn');
    await s.waitForSelector('#duzenDlg.ac');
    await bak('editor, new product');
    await s.keyboard.press('Escape');
    await s.click('#iceAktarBtn');
    await s.waitForSelector('#aktarDlg.ac');
    await s.fill('#aktarDlg textarea', 'Barkod;Ürün adı;Fiyat\n8690504000013;Sütaş Tam Yağlı Süzme Peynir;1.250\n8690000000035;Yeni ürün;12,50');
    await s.waitForTimeout(400);
    await bak('import with its preview');
    await s.keyboard.press('Escape');
    await s.click('#topluBtn');
    await s.waitForSelector('#topluDlg.ac');
    await bak('bulk price change');
    await s.keyboard.press('Escape');
    await s.click('[data-git="yazdir"]');
    await s.waitForTimeout(500);
    await bak('print screen');
    await s.click('[data-git="ayarlar"]');
    await s.waitForTimeout(300);
    await bak('settings');
    await s.click('#yaziciGovde button[data-is]:not([data-is="sil"])');
    await s.waitForSelector('#kalDlg.ac');
    await bak('calibration');
    t.diagnostic(tablo.map(([e, r]) => `${e}: ${JSON.stringify(sayilar(r))}${agirlar(r).length ? "\n" + ozet(r) : ""}`).join("\n"));
    for (const [e, r] of tablo) assert.deepEqual(agirlar(r), [], `${e}:\n${ozet(r)}`);
  } finally {
    await w.kapat();
  }
});

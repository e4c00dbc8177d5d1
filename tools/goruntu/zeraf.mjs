// Screenshots of ZERAF as the host shows it, with a few hundred realistic products:
// the three screens, the preview of each template family and the dialogs, at 1366 × 768
// and 1920 × 1080. Not a test: for looking at. Usage: node tools/goruntu/zeraf.mjs [folder]
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { tarayiciAc } from '../../tests/pages/tarayici.mjs';
import { zerafAc } from '../../tests/pages/zeraf/zeraf.mjs';
import { urunUret } from '../../tests/pages/zeraf/urun_uret.mjs';

// Without a folder: build/goruntu/zeraf of this checkout.
const klasor = process.argv[2] || fileURLToPath(new URL('../../build/goruntu/zeraf', import.meta.url));
mkdirSync(klasor, { recursive: true });
const urunler = urunUret(320);
const ayar = { magaza: 'Yıldız Market', gRaf: true };

const tarayici = await tarayiciAc();
try {
  for (const [gen, yuk] of [[1366, 768], [1920, 1080]]) {
    const w = await zerafAc(tarayici, { belgeler: { urunler, 'etiket-ayar': ayar }, boyut: { width: gen, height: yuk } });
    const { sayfa } = w;
    const cek = async (ad) => {
      await sayfa.waitForTimeout(250);
      await sayfa.screenshot({ path: join(klasor, `${ad}-${gen}.png`) });
    };
    // A few ticked rows, as a user would have them.
    for (const i of [0, 1, 4, 7, 11, 12]) await sayfa.check(`#govde tr[data-i="${i}"] .tik-sec`);
    await cek('urunler');
    await sayfa.fill('#ara', 'zeytin');
    await sayfa.waitForTimeout(200);
    await cek('urunler-arama');
    await sayfa.fill('#ara', '');
    await sayfa.click('[data-git="yazdir"]');
    await sayfa.check('input[name="kay"][value="hepsi"]');
    for (const sablon of ['a4-3x8', 'a4-2x5', 'a4-raf', 't-58x40', 't-40x30']) {
      await sayfa.selectOption('#sablon', sablon);
      await cek('yazdir-' + sablon);
    }
    await sayfa.click('[data-git="ayarlar"]');
    await cek('ayarlar');
    await sayfa.click('#yaziciGovde tr:nth-child(1) [data-is="kal"]');
    await cek('kalibrasyon');
    await sayfa.keyboard.press('Escape');

    // The dialogs over the products screen.
    await sayfa.click('[data-git="urunler"]');
    await sayfa.keyboard.press('Control+n');
    await sayfa.fill('#dBarkod', '869000000000');
    await sayfa.fill('#dAd', 'Ege Bahçe Süzme Bal 850 g');
    await sayfa.fill('#dKategori', 'Kahvaltılık');
    await sayfa.fill('#dFiyat', '245,90');
    await sayfa.fill('#dMiktar', '850');
    await sayfa.selectOption('#dBirim', 'g');
    await sayfa.dispatchEvent('#dBirim', 'input');
    await cek('duzen-yeni');
    await sayfa.keyboard.press('Escape');
    await sayfa.evaluate(() => ZERAF.duzen.ac(ZERAF.durum.urunler.find((u) => ZERAF.etiket.indirimde(u) && u.miktar).id));
    await cek('duzen-indirim');
    await sayfa.keyboard.press('Escape');
    await sayfa.click('#iceAktarBtn');
    await sayfa.fill('#aMetin', ['Barkod\tÜrün adı\tFiyat\tEski fiyat\tBirim\tMiktar\tRaf\tKategori',
      ...urunler.slice(0, 9).map((u, i) => [u.barkod, u.ad, (u.fiyat * 1.05).toFixed(2).replace('.', ','), '', u.birim, u.miktar || '',
        u.raf, u.kategori].join('\t')),
      '8690000001234\tKaradeniz Fındık Ezmesi 350 g\t118,50\t\tg\t350\tB-07\tKahvaltılık'].join('\n'));
    await cek('aktar');
    await sayfa.keyboard.press('Escape');
    await sayfa.click('#topluBtn');
    await sayfa.selectOption('#tTur', 'indirim');
    await sayfa.fill('#tDeger', '15');
    await cek('toplu');
    await sayfa.keyboard.press('Escape');
    await w.kapat();
  }
} finally {
  await tarayici.close();
}
console.log(`Screenshots in ${klasor}`);

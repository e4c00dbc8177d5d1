// Screenshots of every state of the kiosk, at the three common kiosk screen sizes,
// taken from the page as the host runs it (zenira-uzak-zegor).
// Usage: node tools/goruntu/zegor.mjs [folder]   (default build/goruntu/zegor)
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { tarayiciAc } from '../../tests/pages/tarayici.mjs';
import { kioskAc, urun } from '../../tests/pages/zegor/kiosk.mjs';

// Without a folder: build/goruntu/zegor of this checkout.
const klasor = process.argv[2] || fileURLToPath(new URL('../../build/goruntu/zegor', import.meta.url));
mkdirSync(klasor, { recursive: true });

const URUNLER = [
  urun('8690504000013', 'Sütaş Tam Yağlı Süzme Peynir', 89.9, { eski: 119.9, miktar: 500, birim: 'g', mensei: 'Türkiye', raf: 'B3', kategori: 'Şarküteri' }),
  urun('8690000000028', 'Samsung 55" 4K Akıllı Televizyon', 24999, { kategori: 'Elektronik', raf: 'E1' }),
  urun('8690000000035', 'Torku Ayran', 12.5, { miktar: 1, birim: 'lt' }),
  urun('8690000000042', 'Köy Ekmeği', 15, { eski: 20 }),
  urun('8690000000059', 'Filiz Makarna Burgu', 17.75, { eski: 22.5, miktar: 500, birim: 'g' }),
  urun('8690000000066', 'Zeytinyağı Sızma Teneke', 12499.5, { eski: 14990, miktar: 5, birim: 'lt', mensei: 'Ayvalık', raf: 'C2', kategori: 'Yağ' }),
  urun('8690000000073', 'Elmas Yüzük Pırlanta Tektaş', 9999999.99, { eski: 12000000, miktar: 1, birim: 'm', raf: 'K1' }),
  urun('8690000000080', 'Fiyatı girilmemiş ürün', null, { raf: 'A1' }),
];
const AYAR = {
  ad: 'Yıldız Market', alt: 'Fiyat gör',
  kayan: 'Kartlı alışverişlerde 3 taksit\nHer pazartesi meyve ve sebzede %10 indirim\nMağazamız 08:00 – 22:00 arası açıktır',
  slaytlar: [{ e: 'Kampanya', b: 'Hafta sonu fırsatları', a: "Seçili ürünlerde %20'ye varan indirim" }],
};
const IST = { o: { 8690504000013: 42, 8690000000035: 17, 8690000000042: 9 }, y: { 8691234567890: 3, 123456789: 1 } };

const tarayici = await tarayiciAc();
try {
  for (const [en, boy] of [[1920, 1080], [1366, 768], [1280, 1024]]) {
    const k = await kioskAc(tarayici, { belgeler: { urunler: URUNLER, 'fiyat-ayar': AYAR, 'fiyat-istatistik': IST } });
    const { sayfa } = k;
    await sayfa.setViewportSize({ width: en, height: boy });
    const cek = async (ad, bekle = 700) => {
      await new Promise((r) => setTimeout(r, bekle)); // entry animations run on real time
      const yol = join(klasor, `${en}x${boy}-${ad}.png`);
      await sayfa.screenshot({ path: yol });
      console.log(yol);
    };
    await cek('01-bekleme');
    await k.okut('8690504000013', { aralik: 0 });
    await k.ileri(2000);
    await cek('02-indirimli');
    await k.okut('8690000000028', { aralik: 0 });
    await k.ileri(2000);
    await cek('03-indirimsiz');
    await k.okut('8690000000066', { aralik: 0 });
    await k.ileri(2000);
    await cek('03b-buyuk-fiyat');
    await k.okut('8690000000073', { aralik: 0 });
    await k.ileri(2000);
    await cek('03c-en-buyuk-fiyat');
    await k.okut('8690000000080', { aralik: 0 });
    await k.ileri(2000);
    await cek('03d-fiyat-yok');
    await k.okut('8699999999999', { aralik: 0 });
    await cek('04-bulunamadi');
    await k.ileri(51000);
    await cek('05-kampanya-slayti', 1500);
    await k.ileri(7000);
    await cek('06-urun-slayti', 1500);
    await sayfa.keyboard.press('Shift');
    await cek('07-kayan-yazi');
    await k.pinYaz('80');
    await cek('08-pin');
    await k.pinYaz('93');
    await k.sonunda(() => ZEGOR.durum.yonetim);
    await sayfa.evaluate(() => document.querySelectorAll('.bld').forEach((b) => b.remove()));
    for (const [sekme, ad] of [['urun', '09-yonetim-urunler'], ['kamp', '10-yonetim-kampanyalar'], ['ist', '11-yonetim-istatistik'],
      ['ayar', '12-yonetim-ayarlar']]) {
      await sayfa.click(`[data-sekme="${sekme}"]`);
      if (sekme === 'urun') {
        await sayfa.fill('#aMetin', 'Barkod;Ürün adı;Fiyat;Eski fiyat\n8691111111116;Elma Amasya;34,90;\n8692222222225;Armut Deveci;44,50;49,90');
        await sayfa.fill('#hAra', 'ekme');
        await sayfa.fill('#hFiyat', '16,50');
      }
      await cek(ad);
    }
    await sayfa.click('[data-sekme="urun"]');
    await sayfa.click('#hKaydet');
    await k.sonunda(() => document.querySelector('.bld.ok'));
    await cek('13-bildirim');
    await k.kapat();
  }
} finally {
  await tarayici.close();
}
console.log(`Screenshots in ${klasor}`);

// Screenshots of every state of the kiosk in the real window (build/zenira-zegor, full
// screen under Xvfb, keys through the X server), at the sizes a price checker comes in:
// 800 × 600 up to 1080 × 1920 portrait.
// Usage: node tools/goruntu/zegor_pencere.mjs [folder] [WxH...]   (default /tmp/zegor-pencere)
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { programProfili } from '../../tests/surucu/uzak.mjs';
import { ZEGOR, atla, bekle, beklenen, ekranAc, baslat, pencereBul, geometri, kapat, profil } from '../../tests/masaustu/ortak.mjs';

if (atla) {
  console.log(`skipped: ${atla}`);
  process.exit(0);
}
const klasor = process.argv[2] || '/tmp/zegor-pencere';
const boyutlar = (process.argv.length > 3 ? process.argv.slice(3) : ['800x600', '1080x1920', '1366x768', '1920x1080'])
  .map((b) => b.split('x').map(Number));
mkdirSync(klasor, { recursive: true });

const URUNLER = [
  { id: 'a', barkod: '8690504000013', ad: 'Sütaş Tam Yağlı Süzme Peynir', fiyat: 89.9, eski: 119.9, miktar: 500, birim: 'g',
    mensei: 'Türkiye', raf: 'B3', kategori: 'Şarküteri' },
  { id: 'b', barkod: '8690000000073', ad: 'Elmas Yüzük Pırlanta Tektaş Beyaz Altın 14 Ayar Sertifikalı Hediye Kutulu', fiyat: 9999999.99,
    eski: 12000000, miktar: 1, birim: 'm', mensei: 'İtalya', raf: 'K1', kategori: 'Mücevher ve Aksesuar' },
  { id: 'c', barkod: '8690000000080', ad: 'Fiyatı girilmemiş ürün', fiyat: null, raf: 'A1' },
  { id: 'd', barkod: '8690000000028', ad: 'Televizyon', fiyat: 23595.19, eski: 23595.19 },
];
const AYAR = {
  ad: 'Yıldız Market Gıda ve İhtiyaç Maddeleri Şubesi', alt: 'Fiyat gör', sure: 60, bos: 10, sl: 6,
  kayan: 'Kartlı alışverişlerde 3 taksit\nHer pazartesi meyve ve sebzede %10 indirim\nMağazamız 08:00 – 22:00 arası açıktır',
  slaytlar: [{ e: 'Kampanya', b: 'Hafta sonu fırsatları: seçili süt ürünlerinde ve kahvaltılıklarda büyük indirim',
    a: "Seçili ürünlerde %20'ye varan indirim, kartlı alışverişlerde ek taksit" }],
};

for (const [en, boy] of boyutlar) {
  const ekran = await ekranAc(en, boy);
  const p = programProfili('zegor', { urunler: URUNLER, 'fiyat-ayar': AYAR }, profil());
  const s = baslat(ZEGOR, [], { ...p.ortam, DISPLAY: ekran.DISPLAY });
  const xd = (...a) => execFileSync('xdotool', a, { env: { ...process.env, DISPLAY: ekran.DISPLAY } });
  const cek = (ad) => {
    const yol = join(klasor, `${en}x${boy}-${ad}.png`);
    execFileSync('import', ['-window', 'root', yol], { env: { ...process.env, DISPLAY: ekran.DISPLAY } });
    console.log(yol);
  };
  const tara = (kod) => xd('key', '--delay', '5', ...kod, 'Return');
  try {
    const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
    await beklenen('full screen', () => {
      const g = geometri(ekran.DISPLAY, pencere);
      return g.genislik === en && g.yukseklik === boy ? true : undefined;
    });
    xd('mousemove', String(en - 1), String(boy - 1));
    xd('windowfocus', '--sync', pencere);
    await bekle(3000);
    cek('01-bekleme');
    for (const [kod, ad] of [['8690504000013', '02-indirimli'], ['8690000000073', '03-uzun-ad-buyuk-fiyat'], ['8690000000080', '04-fiyat-yok'],
      ['8699999999994', '05-bulunamadi']]) {
      tara(kod);
      await bekle(1200);
      cek(ad);
    }
    await bekle(10300); // back to waiting after 4.5 s; the first slide 10 s after the scan
    cek('06-kampanya-slayti');
    await bekle(6000);
    cek('07-urun-slayti');
    xd('key', 'F10');
    await bekle(800);
    cek('08-pin');
    for (let i = 0; i < 5; i++) {
      xd('type', '--delay', '150', '1111');
      await bekle(2500);
    }
    cek('09-pin-bekleme');
    xd('key', 'Escape');
    await bekle(31000);
    xd('key', 'F10');
    xd('type', '--delay', '150', '8093');
    await bekle(2500);
    cek('10-yonetim-urunler');
    xd('key', '--delay', '100', ...Array(11).fill('Tab'));
    xd('key', '--delay', '5', ...'8690000000028');
    xd('key', 'Tab');
    xd('type', '--delay', '150', '1.299');
    await bekle(800);
    cek('11-hizli-duzelt-okunus');
    xd('key', '--delay', '100', ...Array(4).fill('BackSpace'), ...Array(5).fill('BackSpace'));
    xd('type', '--delay', '150', '12,90');
    await bekle(800);
    cek('12-hizli-duzelt-eski-fiyat');
    for (const [sira, ad] of [[5, '13-kampanyalar'], [6, '14-istatistik'], [7, '15-ayarlar']]) {
      // the tabs by the keyboard: from the frame's first button
      xd('key', 'Escape');
      await bekle(500);
      xd('key', 'F10');
      xd('type', '--delay', '150', '8093');
      await bekle(2500);
      xd('key', '--delay', '100', ...Array(sira).fill('Tab'), 'Return');
      await bekle(800);
      cek(ad);
    }
    kapat(ekran.DISPLAY, pencere);
    await Promise.race([s.bitis, bekle(10000)]);
  } finally {
    s.cocuk.kill('SIGKILL');
    ekran.kapat();
  }
}

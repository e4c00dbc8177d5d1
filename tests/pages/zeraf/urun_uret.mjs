// A realistic Turkish grocery list for screenshots and benchmarks: brands, sizes,
// categories, shelf codes, discounts, repriced and never-printed products, missing
// and unreadable barcodes. Deterministic: the same count gives the same list.

const KATEGORI = [
  ['Süt Ürünleri', 'A', [['Tam Yağlı Süt', 'lt', [1, 0.5], 32], ['Süzme Yoğurt', 'g', [1000, 500], 78], ['Beyaz Peynir', 'g', [500, 800], 165],
    ['Kaşar Peyniri', 'g', [400, 700], 189], ['Tereyağı', 'g', [250, 500], 139], ['Ayran', 'ml', [300, 1000], 14], ['Kefir', 'ml', [500], 38]]],
  ['Kahvaltılık', 'B', [['Siyah Zeytin', 'g', [400, 1000], 96], ['Süzme Bal', 'g', [460, 850], 245], ['Vişne Reçeli', 'g', [380], 72],
    ['Tahin', 'g', [300], 84], ['Fındık Kreması', 'g', [350], 118]]],
  ['İçecek', 'C', [['Maden Suyu', 'ml', [200], 9.5], ['Doğal Kaynak Suyu', 'lt', [5, 1.5], 28], ['Şalgam Suyu', 'lt', [1], 36],
    ['Gazoz', 'ml', [250, 1000], 22], ['Siyah Çay', 'g', [1000, 500], 219], ['Türk Kahvesi', 'g', [100], 64]]],
  ['Temizlik', 'D', [['Bulaşık Deterjanı', 'ml', [750, 1500], 59], ['Çamaşır Suyu', 'lt', [2.5], 45], ['Toz Deterjan', 'kg', [4, 9], 289],
    ['Yüzey Temizleyici', 'ml', [1000], 67], ['Kağıt Havlu 12 Rulo', 'adet', [0], 189]]],
  ['Atıştırmalık', 'E', [['Leblebi', 'g', [200], 42], ['Kavrulmuş Fındık', 'g', [150], 98], ['Çikolatalı Gofret', 'g', [36], 12.5],
    ['Patates Cipsi', 'g', [110], 34], ['Kuru Kayısı', 'g', [250], 88]]],
  ['Bakliyat', 'F', [['Kırmızı Mercimek', 'kg', [1, 2.5], 54], ['Baldo Pirinç', 'kg', [1, 2.5], 79], ['Nohut', 'kg', [1], 62],
    ['Bulgur', 'kg', [1], 36], ['Kuru Fasulye', 'kg', [1], 89]]],
  ['Unlu Mamul', 'G', [['Köy Ekmeği', 'g', [700], 25], ['Simit', 'adet', [0], 12], ['Buğday Unu', 'kg', [5, 2], 119],
    ['Burgu Makarna', 'g', [500], 21.9], ['İrmik', 'g', [500], 24]]],
  ['Meyve & Sebze', 'H', [['Amasya Elması', 'kg', [1], 39.9], ['Domates', 'kg', [1], 34.5], ['Salkım Üzüm', 'kg', [1], 59],
    ['Ispanak', 'kg', [1], 44], ['İnce Biber', 'kg', [1], 52]]],
  ['Et & Tavuk', 'I', [['Dana Kıyma', 'kg', [1], 549], ['Tavuk Göğüs', 'kg', [1], 189], ['Kuzu Pirzola', 'kg', [1], 899],
    ['Sucuk', 'g', [250], 129]]],
  ['Kişisel Bakım', 'J', [['Diş Macunu', 'ml', [75], 69], ['Şampuan', 'ml', [500], 119], ['Zeytinyağlı Sabun', 'adet', [0], 24.9],
    ['Islak Mendil', 'adet', [0], 29.9]]],
  ['Yağ & Sos', 'K', [['Sızma Zeytinyağı', 'lt', [1, 2], 349], ['Ayçiçek Yağı', 'lt', [5, 1], 289], ['Domates Salçası', 'g', [830], 64],
    ['Nar Ekşisi', 'ml', [250], 49]]],
];
const MARKA = ['Akdağ', 'Ege Bahçe', 'Karadeniz', 'Anadolu Sofrası', 'Toroslu', 'Yeşilvadi', 'Marmara', 'Kapadokya', 'Yıldız', 'Ilgaz',
  'Çamlıca', 'Öztürk', 'İpek', 'Şahin', 'Bereket'];
const MENSEI = ['Türkiye', 'Türkiye', 'Türkiye', 'İzmir', 'Bursa', 'Konya', 'Gaziantep', 'Trabzon', 'Antalya', 'Kars'];

function kontrol(d) {
  let t = 0;
  for (let i = d.length - 1, a = 3; i >= 0; i--, a = 4 - a) t += Number(d[i]) * a;
  return (10 - (t % 10)) % 10;
}

function miktarAdi(m, b) {
  if (b === 'adet') return '';
  if (b === 'g') return m >= 1000 ? ' ' + m / 1000 + ' kg' : ' ' + m + ' g';
  if (b === 'ml') return m >= 1000 ? ' ' + String(m / 1000).replace('.', ',') + ' L' : ' ' + m + ' ml';
  if (b === 'kg') return m === 1 ? ' (kg)' : ' ' + String(m).replace('.', ',') + ' kg';
  return ' ' + String(m).replace('.', ',') + ' L';
}

// `simdi` is the clock of the list: prices and prints are set around it.
export function urunUret(n, { simdi = Date.UTC(2025, 2, 14, 9, 0, 0), tohum = 20250314 } = {}) {
  let s = tohum;
  const rast = () => ((s = (s * 1103515245 + 12345) % 2147483648) / 2147483648);
  const sec = (a) => a[Math.floor(rast() * a.length)];
  const gun = 86400000;
  const urunler = [];
  for (let i = 0; i < n; i++) {
    const [kategori, reyon, cesitler] = KATEGORI[i % KATEGORI.length];
    const [tur, birim, miktarlar, taban] = cesitler[Math.floor(i / KATEGORI.length) % cesitler.length];
    const miktar = sec(miktarlar);
    const marka = MARKA[(i * 7 + Math.floor(i / 13)) % MARKA.length];
    const olcek = birim === 'kg' && miktar > 1 ? miktar : birim === 'lt' && miktar > 1 ? miktar * 0.9 : 1;
    let fiyat = Math.round(taban * olcek * (0.8 + rast() * 0.5) * 100) / 100;
    fiyat = Math.floor(fiyat) + sec([0.9, 0.95, 0.5, 0.99, 0.75, 0.0]);
    if (fiyat < 1) fiyat = 1.25;
    const r = rast();
    const eski = r < 0.18 ? Math.round(fiyat * (1.08 + rast() * 0.3)) + 0.9 : 0;
    let barkod = '869' + String(1000000 + Math.floor(rast() * 8999999)) + String(i % 100).padStart(2, '0');
    barkod += kontrol(barkod);
    const b = rast();
    if (b < 0.04) barkod = '';
    else if (b < 0.06) barkod = 'ÇAY-' + (i % 90 + 10); // not printable ASCII: cannot be drawn
    else if (b < 0.09) barkod = String(2000000 + i * 37 % 999999).slice(0, 7) + 'X'; // shop's own code, Code 128
    const eklendi = simdi - Math.floor(30 + rast() * 300) * gun;
    const basildi = rast() < 0.9 ? simdi - Math.floor(2 + rast() * 20) * gun : undefined;
    const degisti = rast() < 0.16;
    const fiyatTarih = degisti && basildi ? basildi + Math.floor(rast() * gun) : (basildi ? basildi - gun : eklendi);
    const u = {
      id: 'f' + i.toString(36).padStart(4, '0'),
      barkod,
      ad: (marka + ' ' + tur + miktarAdi(miktar, birim)).trim(),
      fiyat,
      eski,
      birim: birim === 'adet' ? 'adet' : birim,
      miktar: birim === 'adet' || (birim === 'kg' && miktar === 1) ? (birim === 'kg' ? 1 : 0) : miktar,
      mensei: sec(MENSEI),
      raf: reyon + '-' + String(1 + (i * 5) % 24).padStart(2, '0'),
      kategori,
      adet: rast() < 0.1 ? 2 + Math.floor(rast() * 4) : 1,
      eklendi,
      fiyatTarih,
    };
    if (basildi !== undefined) u.basildi = basildi;
    urunler.push(u);
  }
  return urunler;
}

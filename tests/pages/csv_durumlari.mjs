// CSV files as spreadsheets and shop programs write them, with the rows a spreadsheet
// reads from each. The expected rows are what LibreOffice Calc 7.4 read from these very
// bytes (separator and character set given, every column as text), checked with
// `node tools/csv_calc.mjs`; rows of blank cells are left out and so are empty cells at
// a row's end, as the product reader drops and ignores them. Calc also shows a line end
// inside a quoted cell as LF: no case here holds a CR inside quotes.

// The Turkish code page Excel saves "CSV (virgülle ayrılmış)" in, for the letters used here.
const CP1254 = { Ç: 0xc7, Ğ: 0xd0, İ: 0xdd, Ö: 0xd6, Ş: 0xde, Ü: 0xdc, ç: 0xe7, ğ: 0xf0, ı: 0xfd, ö: 0xf6, ş: 0xfe, ü: 0xfc };
export function cp1254(metin) {
  return Buffer.from([...metin].map((c) => {
    if (c.charCodeAt(0) < 0x80) return c.charCodeAt(0);
    if (!(c in CP1254)) throw new Error('not in the table: ' + c);
    return CP1254[c];
  }));
}
const utf8 = (m) => Buffer.from(m, 'utf8');
const bomlu = (m) => Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), utf8(m)]);

// The products both programs' tests start from: the four of the inch-mark fault, discounted,
// with origin, shelf, category, unit and amount, which files of prices alone must keep.
export const STOK = [
  { id: 'monitor', barkod: '8690000000011', ad: 'Monitör 24"', fiyat: 1999, eski: 2199, birim: 'adet', miktar: 0,
    mensei: 'Çin', raf: 'E-1', kategori: 'Elektronik', adet: 1, eklendi: 1, fiyatTarih: 100, basildi: 200 },
  { id: 'kablo', barkod: '8690000000028', ad: 'HDMI kablo 1,5 m', fiyat: 50, eski: 0, birim: 'm', miktar: 1.5,
    mensei: 'Türkiye', raf: 'E-2', kategori: 'Kablo', adet: 1, eklendi: 1, fiyatTarih: 100, basildi: 200 },
  { id: 'tv', barkod: '8690000000035', ad: 'TV 55"', fiyat: 25000, eski: 27500, birim: 'adet', miktar: 0,
    mensei: 'Kore', raf: 'E-3', kategori: 'Elektronik', adet: 1, eklendi: 1, fiyatTarih: 100, basildi: 200 },
  { id: 'aski', barkod: '8690000000042', ad: 'Duvar askı aparatı', fiyat: 100, eski: 120, birim: 'adet', miktar: 0,
    mensei: 'Türkiye', raf: 'E-3', kategori: 'Aksesuar', adet: 1, eklendi: 1, fiyatTarih: 100, basildi: 200 },
];

// [name, bytes, separator, character set, rows]
export const DURUMLAR = [
  ['inch marks unquoted, a few rows apart (a shop program\'s export)',
    utf8('Barkod;Ürün adı;Fiyat\n8690000000011;Monitör 24";1899\n8690000000028;HDMI kablo 1,5 m;45\n' +
      '8690000000035;TV 55";24000\n8690000000042;Duvar askı aparatı;90\n'),
    ';', 'utf-8', [
      ['Barkod', 'Ürün adı', 'Fiyat'], ['8690000000011', 'Monitör 24"', '1899'], ['8690000000028', 'HDMI kablo 1,5 m', '45'],
      ['8690000000035', 'TV 55"', '24000'], ['8690000000042', 'Duvar askı aparatı', '90'],
    ]],
  ['Turkish Excel, "CSV (virgülle ayrılmış)": Windows-1254, semicolons, CR LF, quotes doubled inside quoted fields',
    cp1254('Barkod;Ürün Adı;Fiyat;Eski Fiyat;Birim;Menşe\r\n8690000000011;"Monitör 24"" IPS";1.899,00;2.199,00;adet;Çin\r\n' +
      '8690000000059;"Çay; siyah, 500 g";89,50;;adet;Rize\r\n8690000000066;Işıklı İğne, 10\'lu;12;;adet;\r\n' +
      '8690000000073;Şeker "küp";54,90;;kg;Türkiye\r\n'),
    ';', 'windows-1254', [
      ['Barkod', 'Ürün Adı', 'Fiyat', 'Eski Fiyat', 'Birim', 'Menşe'],
      ['8690000000011', 'Monitör 24" IPS', '1.899,00', '2.199,00', 'adet', 'Çin'],
      ['8690000000059', 'Çay; siyah, 500 g', '89,50', '', 'adet', 'Rize'],
      ['8690000000066', 'Işıklı İğne, 10\'lu', '12', '', 'adet'],
      ['8690000000073', 'Şeker "küp"', '54,90', '', 'kg', 'Türkiye'],
    ]],
  ['Excel "CSV UTF-8": a byte-order mark, semicolons, a price-only sheet',
    bomlu('Barkod;Ad;Satış Fiyatı\r\n8690000000011;Monitör 24";1.899,00\r\n8690000000035;TV 55";24.000,00\r\n' +
      '8690000000042;Duvar askı aparatı;125,00\r\n'),
    ';', 'utf-8', [
      ['Barkod', 'Ad', 'Satış Fiyatı'], ['8690000000011', 'Monitör 24"', '1.899,00'], ['8690000000035', 'TV 55"', '24.000,00'],
      ['8690000000042', 'Duvar askı aparatı', '125,00'],
    ]],
  ['no header, the first name holding commas quoted and unquoted, decimal commas',
    utf8('8690504000013;"Süt, tam yağlı, 1 L";34,90\n8690504000020;Ayran, 250 ml;10,00\n' +
      '8690504000037;Peynir, beyaz, tam yağlı, 500 g;129,90\n'),
    ';', 'utf-8', [
      ['8690504000013', 'Süt, tam yağlı, 1 L', '34,90'], ['8690504000020', 'Ayran, 250 ml', '10,00'],
      ['8690504000037', 'Peynir, beyaz, tam yağlı, 500 g', '129,90'],
    ]],
  ['CR-only line ends ("CSV (Macintosh)")',
    cp1254('Barkod;Ürün adı;Fiyat\r8690000000080;Lokum;45,00\r8690000000097;Çubuk kraker;7,50\r'),
    ';', 'windows-1254', [
      ['Barkod', 'Ürün adı', 'Fiyat'], ['8690000000080', 'Lokum', '45,00'], ['8690000000097', 'Çubuk kraker', '7,50'],
    ]],
  ['a line break inside a quoted cell (Alt+Enter in Excel)',
    utf8('Barkod;Ürün adı;Fiyat\r\n8690000000103;"Çikolata\nfındıklı, 80 g";25\r\n8690000000110;Gofret;5\r\n'),
    ';', 'utf-8', [
      ['Barkod', 'Ürün adı', 'Fiyat'], ['8690000000103', 'Çikolata\nfındıklı, 80 g', '25'], ['8690000000110', 'Gofret', '5'],
    ]],
  ['commas: quoted names with commas and semicolons, dot decimals',
    utf8('Barcode,Name,Price,Old price\n8690000000127,"Milk, whole; 1 L",34.90,\n8690000000134,Bread,10,12\n' +
      '8690000000141,"Water ""Spring""",5,\n'),
    ',', 'utf-8', [
      ['Barcode', 'Name', 'Price', 'Old price'], ['8690000000127', 'Milk, whole; 1 L', '34.90'],
      ['8690000000134', 'Bread', '10', '12'], ['8690000000141', 'Water "Spring"', '5'],
    ]],
  ['tabs, as copied from a sheet: semicolons, commas and an inch mark in the names',
    utf8('Barkod\tÜrün adı\tFiyat\n8690000000158\tKalem; mavi, 10\'lu\t40\n8690000000165\tEkran 27"\t8999\n'),
    '\t', 'utf-8', [
      ['Barkod', 'Ürün adı', 'Fiyat'], ['8690000000158', 'Kalem; mavi, 10\'lu', '40'], ['8690000000165', 'Ekran 27"', '8999'],
    ]],
  ['a quote that opens a field and never closes is a character',
    utf8('Barkod;Ürün adı;Fiyat\n8690000000172;"Reçel 380 g;89,50\n8690000000189;Bal;120\n'),
    ';', 'utf-8', [
      ['Barkod', 'Ürün adı', 'Fiyat'], ['8690000000172', '"Reçel 380 g', '89,50'], ['8690000000189', 'Bal', '120'],
    ]],
  ['text after a closing quote: the field is read as it stands',
    utf8('Barkod;Ürün adı;Fiyat\n8690000000196;"Kahve" 250 g;95\n8690000000202;"Su; 5 L"x;20\n'),
    ';', 'utf-8', [
      ['Barkod', 'Ürün adı', 'Fiyat'], ['8690000000196', '"Kahve" 250 g', '95'], ['8690000000202', '"Su', ' 5 L"x', '20'],
    ]],
  ['spaces around a quoted field, blank rows, rows of separators, a trailing separator',
    utf8('Barkod;Ürün adı;Fiyat\n\n8690000000219;  "Tuz; iyotlu"  ;12\n;;\n \n8690000000226;Un;30;\n'),
    ';', 'utf-8', [
      ['Barkod', 'Ürün adı', 'Fiyat'], ['8690000000219', 'Tuz; iyotlu  ', '12'], ['8690000000226', 'Un', '30'],
    ]],
];

// A row without its trailing empty cells.
export const kirp = (satir) => {
  const s = satir.slice();
  while (s.length && s.at(-1) === '') s.pop();
  return s;
};

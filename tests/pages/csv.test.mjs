// CSV as spreadsheets write it: the shared reader against the rows LibreOffice Calc
// reads (tests/pages/csv_durumlari.mjs) and the public csv-spectrum suite, read whole
// and a part at a time; then each file imported by the label program and by the kiosk,
// each through its own import, into the same stored list, which must come out alike.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, readdirSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { tarayiciAc } from './tarayici.mjs';
import { hostYardimciBetigi } from './uzak_sayfa.mjs';
import { DURUMLAR, STOK, kirp } from './csv_durumlari.mjs';
import { zerafAc, belgeBekle } from './zeraf/zeraf.mjs';
import { kioskAc, kalanlariKapat } from './zegor/kiosk.mjs';

const ORTAK = await hostYardimciBetigi();
const SPEKTRUM = join(dirname(createRequire(import.meta.url).resolve('csv-spectrum/package.json')));

let tarayici;
let sayfa;
before(async () => {
  tarayici = await tarayiciAc();
  sayfa = await tarayici.newPage();
  await sayfa.setContent('<!doctype html><html><head><meta charset="utf-8"></head><body><script>' + ORTAK + '</script></body></html>');
});
after(async () => { await kalanlariKapat(); await tarayici?.close(); });

// The rows of a file's bytes, decoded as a chosen file is: all at once, and a part at a
// time with budgets that cut quoted fields and line ends anywhere.
const oku = (bayt) => sayfa.evaluate((b) => {
  const m = ZN.metinCoz(new Uint8Array(b));
  const hepsi = ZN.urunOkuyucu(m);
  hepsi.ilerle();
  const parcali = [1, 2, 3, 7, 64].map((butce) => {
    const o = ZN.urunOkuyucu(m);
    let adim = 1;
    while (!o.ilerle(butce)) adim++;
    return { urunler: JSON.stringify(o.urunler), rapor: JSON.stringify(o.rapor), adim };
  });
  return { satirlar: ZN.csvSatirlari(m), urunler: JSON.stringify(hepsi.urunler), rapor: JSON.stringify(hepsi.rapor), parcali };
}, [...bayt]);

test('each file reads into the rows a spreadsheet reads, whole or a part at a time', async () => {
  for (const [ad, bayt, , , beklenen] of DURUMLAR) {
    const r = await oku(bayt);
    assert.deepEqual(r.satirlar.map(kirp), beklenen, ad);
    for (const p of r.parcali) {
      assert.equal(p.urunler, r.urunler, ad + ': products read in parts');
      assert.equal(p.rapor, r.rapor, ad + ': what the reading noticed, in parts');
    }
    assert.ok(r.parcali[0].adim >= beklenen.length, ad + ': a budget of one character reads a record a step');
  }
});

test('what the reading notices: records spanning lines, a quote never closed, rows too long', async () => {
  const r = await sayfa.evaluate(() => [
    'Barkod;Ad;Fiyat\n1;"Çikolata\nfındıklı";5\n2;"Su\r\n5 L\r\ncam";3\n3;Un;2',
    'Barkod;Ad;Fiyat\n1;Su;5\n2;"Reçel;3\n3;Bal;4',
    'Barkod;Ad;Fiyat\n1;' + 'x'.repeat(20001) + ';5\n2;' + 'y'.repeat(19990) + ';5\n3;Un;2',
    'Barkod;Ad;Fiyat\n1;Monitör 24";5\n2;TV 55";3',
  ].map((m) => {
    const o = ZN.urunOkuyucu(m);
    o.ilerle();
    return [o.urunler.map((u) => u.barkod), ZN.okumaNotlari(o.rapor)];
  }));
  assert.deepEqual(r, [
    [['1', '2', '3'], ['Dikkat: metindeki 7 satır 4 kayıt olarak okundu; tırnak içindeki satır sonları alanın parçası sayıldı (ilki 2. satırda).']],
    [['1', '2', '3'], ['Dikkat: 3. satırda açılan tırnak (") kapanmıyor; tırnak, alanın bir karakteri olarak okundu.']],
    [['2', '3'], ['1 satır çok uzun olduğu için alınmadı (en çok 20.000 karakter).']],
    [['1', '2'], []],
  ]);
});

// Every case of the public suite read through the reader's rows, and through the product
// columns: each column of the case given a text field's header (name, origin, shelf,
// category, then barcode), its values come back in the record (trimmed, as the reader
// trims product cells; no value here has spaces at its ends).
test('the csv-spectrum suite: rows and product columns', async () => {
  const basliklar = ['Ürün adı', 'Menşe', 'Raf', 'Kategori', 'Barkod'];
  const alanlar = ['ad', 'mensei', 'raf', 'kategori', 'barkod'];
  const durumlar = readdirSync(join(SPEKTRUM, 'csvs')).map((f) => {
    const ad = f.replace(/\.csv$/, '');
    const bayt = readFileSync(join(SPEKTRUM, 'csvs', f));
    const beklenen = [].concat(JSON.parse(readFileSync(join(SPEKTRUM, 'json', ad + '.json'), 'utf8')));
    return { ad, bayt: [...bayt], beklenen };
  });
  assert.equal(durumlar.length, 12);
  const sonuc = await sayfa.evaluate(([d, basliklar]) => d.map(({ bayt }) => {
    const m = ZN.metinCoz(new Uint8Array(bayt));
    const satirlar = ZN.csvSatirlari(m);
    const ilk = m.search(/\r?\n/);
    const urunMetni = satirlar[0].map((_, i) => basliklar[i]).join(',') + m.slice(ilk);
    return { satirlar, urunler: ZN.urunleriCoz(urunMetni) };
  }), [durumlar, basliklar]);
  durumlar.forEach(({ ad, beklenen }, n) => {
    const { satirlar, urunler } = sonuc[n];
    const sutun = satirlar[0];
    let kayitlar = beklenen.map((k) => sutun.map((s) => k[s]));
    if (ad === 'location_coordinates') {
      // Its JSON gives another phone number than its own CSV holds (1234567890 against
      // 2095257564): every other field is compared, and the number with the CSV's.
      assert.equal(satirlar[1][0], '2095257564');
      kayitlar = kayitlar.map((k) => ['2095257564', ...k.slice(1)]);
    }
    assert.deepEqual(satirlar.slice(1), kayitlar, ad + ': rows');
    assert.deepEqual(urunler.map((u) => sutun.map((_, i) => u[alanlar[i]])), kayitlar, ad + ': product columns');
  });
});

// ---- both programs ----------------------------------------------------------------

const SIMDI = 1.7e12;
const idler = new Set(STOK.map((u) => u.id));

// The stored list with what differs by program or by run put aside: the ids and times of
// new records, and of known ones the fields the kiosk's import never touches (the label
// program also copies unit, amount, origin, shelf and category from a row that has them).
function karsilastirilan(liste, zaman) {
  const t = (v) => (v === zaman ? 'içe aktarma zamanı' : v);
  return liste.map((u) => (idler.has(u.id)
    ? { id: u.id, barkod: u.barkod, ad: u.ad, fiyat: u.fiyat, eski: u.eski, fiyatTarih: t(u.fiyatTarih) }
    : { ...u, id: 'yeni', eklendi: t(u.eklendi), fiyatTarih: t(u.fiyatTarih) }));
}

async function etiketProgramiylaAktar(bayt) {
  const w = await zerafAc(tarayici, { belgeler: { urunler: STOK }, saat: { time: SIMDI - 60000 } });
  try {
    const { sayfa: s } = w;
    await s.clock.pauseAt(SIMDI);
    await s.click('#iceAktarBtn');
    await s.setInputFiles('#aDosya', { name: 'liste.csv', mimeType: 'text/csv', buffer: bayt });
    await s.waitForFunction(() => /satır okundu/.test(document.getElementById('aIpucu').textContent));
    const on = await s.evaluate(() => ({
      satir: Number(document.querySelector('#aIpucu b').textContent),
      notlar: [...document.querySelectorAll('#aIpucu .aktar-uyari')].map((e) => e.textContent),
    }));
    await s.click('#aAktar');
    await s.clock.runFor(50);
    const liste = await belgeBekle(w, 'urunler', (b) => JSON.stringify(b) !== JSON.stringify(STOK));
    return { on, liste: karsilastirilan(liste, SIMDI) };
  } finally {
    await w.kapat();
  }
}

async function kioskIleAktar(k, bayt) {
  k.profil.yaz('urunler', STOK);
  await k.sayfa.evaluate(() => document.querySelectorAll('.bld').forEach((b) => b.remove()));
  await k.sayfa.setInputFiles('#aDosya', { name: 'liste.csv', mimeType: 'text/csv', buffer: bayt });
  await k.sonunda(() => /satır okundu/.test(document.getElementById('aDurum').textContent));
  const durum = await k.sayfa.textContent('#aDurum');
  await k.sayfa.click('#aAktar');
  await k.sonunda(() => document.querySelector('#bildirim .bld.ok'));
  const zaman = await k.sayfa.evaluate(() => Date.now());
  return { durum, liste: karsilastirilan(k.profil.belge('urunler'), zaman) };
}

test('the label program and the kiosk import each file alike, each through its own import, and say the same before "Aktar"',
  { timeout: 300000 }, async () => {
    const k = await kioskAc(tarayici, { belgeler: { urunler: STOK } });
    try {
      await k.yonetimeGir();
      for (const [ad, bayt, , , satirlar] of DURUMLAR) {
        const etiket = await etiketProgramiylaAktar(bayt);
        const kiosk = await kioskIleAktar(k, bayt);
        assert.deepEqual(kiosk.liste, etiket.liste, ad);
        // The products the file holds, as its rows give them: every known barcode updated,
        // every new one added.
        const veri = /^Bar/.test(satirlar[0][0]) ? satirlar.slice(1) : satirlar;
        const yeni = new Set(veri.map((s) => s[0]).filter((b) => !STOK.some((u) => u.barkod === b)));
        assert.equal(etiket.liste.length, STOK.length + yeni.size, ad);
        assert.equal(etiket.on.satir, veri.length, ad);
        assert.equal(kiosk.durum, [veri.length + ' satır okundu' + (etiket.on.notlar.length ? '.' : ''), ...etiket.on.notlar].join(' '), ad);
      }
    } finally {
      await k.kapat();
    }
  });

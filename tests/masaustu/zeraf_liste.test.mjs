// The label program at shop scale in the real window: 50,000 products, a long name on
// two lines of its row, and a 20,000-row paste from the clipboard saved whole; prices
// and barcodes whole in the engine's own fonts.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { ZERAF, atla, bekle, beklenen, ekranAc, baslat, pencereBul, kapat, xdotool, panoTut } from './ortak.mjs';
import { programProfili, UZAK } from '../surucu/uzak.mjs';
import { hostSayfasi } from '../pages/uzak_sayfa.mjs';
import { belge, urun } from '../pages/zeraf/zeraf.mjs';
import { urunUret } from '../pages/zeraf/urun_uret.mjs';

const PANO = join(ZERAF, '..', 'masaustu_pano');
const YEREL = join(ZERAF, '..', 'olcum_yerel');
const neden = atla || (!existsSync(ZERAF) ? `${ZERAF} is not built` : !existsSync(PANO) ? `${PANO} is not built` : false);

let ekran;
before(async () => { if (!neden) ekran = await ekranAc(); });
after(() => ekran?.kapat());

const tus = (...k) => xdotool(ekran.DISPLAY, 'key', '--delay', '60', ...k);
async function tikla(x, y) {
  xdotool(ekran.DISPLAY, 'mousemove', String(x), String(y));
  await bekle(200);
  xdotool(ekran.DISPLAY, 'click', '1');
}

// A part of the screen as grey levels, one byte a pixel, row by row.
function ekranParcasi(x, y, en, boy) {
  return execFileSync('import', ['-window', 'root', '-crop', `${en}x${boy}+${x}+${y}`, '-depth', '8', 'gray:-'],
    { env: { ...process.env, DISPLAY: ekran.DISPLAY }, maxBuffer: 1 << 26 });
}
// Bands of rows holding dark (text) pixels: the lines of text in a part of the screen.
function metinSatirlari(x, y, en, boy) {
  const p = ekranParcasi(x, y, en, boy);
  const bantlar = [];
  let onceki = false;
  for (let r = 0; r < boy; r++) {
    let koyu = false;
    for (let c = 0; c < en && !koyu; c++) koyu = p[r * en + c] < 110;
    if (koyu && !onceki) bantlar.push([r, r]);
    if (koyu) bantlar.at(-1)[1] = r;
    onceki = koyu;
  }
  return bantlar.filter(([a, b]) => b - a >= 5);
}
// Whether the changed-price count right of the sidebar shows a number of several digits in
// its red (before the list is read it is a lone 0): the list is read and the table drawn.
function sayacCizildi() {
  const en = 1600, boy = 120;
  const p = execFileSync('import', ['-window', 'root', '-crop', `${en}x${boy}+300+90`, '-depth', '8', 'rgb:-'],
    { env: { ...process.env, DISPLAY: ekran.DISPLAY }, maxBuffer: 1 << 26 });
  let n = 0;
  for (let i = 0; i < p.length; i += 3) if (p[i] > 190 && p[i + 1] < 70 && p[i + 2] < 90) n++;
  return n > 450 ? true : undefined;
}

// Clicks a dialog's purple main button ("Aktar", "Uygula"): the band of screen rows, in the
// right half below the page header, most filled with its purple (a focused field's purple
// ring is a line of it, never a band).
async function anaDugmeyeBas() {
  const x0 = 960, y0 = 300, en = 700, boy = 760;
  const [x, y] = await beklenen('the dialog button', () => {
    const p = execFileSync('import', ['-window', 'root', '-crop', `${en}x${boy}+${x0}+${y0}`, '-depth', '8', 'rgb:-'],
      { env: { ...process.env, DISPLAY: ekran.DISPLAY }, maxBuffer: 1 << 26 });
    const mor = (i) => p[3 * i + 2] > 200 && p[3 * i] > 90 && p[3 * i] < 160 && p[3 * i + 1] < 110;
    let bant = null, en_iyi = null;
    for (let r = 0; r <= boy; r++) {
      let n = 0, sx = 0;
      for (let c = 0; r < boy && c < en; c++) if (mor(r * en + c)) { n++; sx += c; }
      if (n >= 40) {
        if (!bant) bant = { bas: r, son: r, sx: 0, n: 0 };
        bant.son = r; bant.sx += sx; bant.n += n;
      } else if (bant) {
        if (bant.son - bant.bas >= 15 && (!en_iyi || bant.n > en_iyi.n)) en_iyi = bant;
        bant = null;
      }
    }
    return en_iyi ? [x0 + Math.round(en_iyi.sx / en_iyi.n), y0 + Math.round((en_iyi.bas + en_iyi.son) / 2)] : undefined;
  }, 60000, 500);
  await tikla(x, y);
}

// Holds a file's text on the X clipboard, pastes it into "İçe aktar" through the keyboard
// and clicks "Aktar"; answers the stored list once `saklandi` takes it.
async function panodanAktar(p, csv, saklandi, okumaSuresi) {
  const pano = await panoTut(PANO, csv, ekran.DISPLAY);
  try {
    tus('ctrl+f', 'shift+Tab', 'shift+Tab', 'shift+Tab', 'Return'); // Yeni ürün, Dışa aktar, İçe aktar
    await bekle(1500);
    tus('ctrl+v');
    await bekle(okumaSuresi);
    await anaDugmeyeBas();
    return await beklenen('the pasted rows saved', () => {
      const b = belge(p, 'urunler');
      return b && saklandi(b) ? b : undefined;
    }, 120000, 500);
  } finally {
    pano.cocuk.kill();
  }
}

test('50,000 products: long names on two lines; a 20,000-row paste from the clipboard is previewed and saved whole', { skip: neden, timeout: 900000 }, async () => {
  // Too long for one line of the name column at 1920 pixels, short enough for two.
  const UZUN = 'Ege Bahçe Organik Soğuk Sıkım Natürel Sızma Zeytinyağı Teneke Kutu Ekonomik Aile Boyu Beş Litre ' +
    'Cam Şişe Hediye Paketli Özel Üretim';
  const urunler = [urun({ id: 'uzun', ad: UZUN, barkod: '8690000000017' }), ...urunUret(50000)];
  const p = programProfili('zeraf', { urunler });
  const s = baslat(ZERAF, [], { ...p.ortam, DISPLAY: ekran.DISPLAY });
  const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
  await beklenen('the list read and counted', sayacCizildi, 180000, 500);
  await bekle(1000);

  // The first row's long name shows on two lines (the window fills the 1920 × 1080 screen).
  // The name column of the first row, between the barcode and the price.
  assert.equal(metinSatirlari(450, 300, 850, 52).length, 2, 'the long name takes two lines');

  // A paste of 20,000 rows through the clipboard into "İçe aktar", then "Aktar".
  const csv = join(p.ev, 'yapistir.csv');
  writeFileSync(csv, ['Barkod;Ürün adı;Fiyat', ...Array.from({ length: 20000 }, (_, i) =>
    `${2900000000000 + i};Yapıştırılan ürün ${i};${(10 + i / 100).toFixed(2).replace('.', ',')}`)].join('\n'));
  const l = await panodanAktar(p, csv, (b) => b.length === 70001, 5000);
  assert.deepEqual(l.slice(0, 50001).map((u) => u.id), urunler.map((u) => u.id));
  assert.deepEqual(l.slice(50001).map((u) => [u.barkod, u.ad]),
    Array.from({ length: 20000 }, (_, i) => [String(2900000000000 + i), 'Yapıştırılan ürün ' + i]));

  kapat(ekran.DISPLAY, pencere);
  assert.equal((await s.bitis).kod, 0);
});

test('50,000 products: a search typed in the window, "Tümünü seç" and a bulk price change reach every match and only the matches; the last row of the table edits its own product', { skip: neden, timeout: 900000 }, async () => {
  const urunler = urunUret(50000);
  // Matched as the search field matches: name, barcode, shelf and category, lower-cased.
  const ARA = 'kefir';
  const eslesir = (u) => [u.ad, u.barkod, u.raf, u.kategori].map((v) => String(v ?? '')).join(' ')
    .toLocaleLowerCase('tr').includes(ARA);
  const eslesen = new Set(urunler.filter(eslesir).map((u) => u.id));
  assert.ok(eslesen.size > 600, `the search matches more than the table's 600 rows (${eslesen.size})`);
  // The table's last row: a barcode of its own (the made-up list repeats its unreadable ones,
  // and the editor rightly refuses to save a product under another's barcode).
  const son = urunler.filter((u) => eslesen.has(u.id))[599];
  son.barkod = 'SON-SATIR-600';
  const p = programProfili('zeraf', { urunler });
  const s = baslat(ZERAF, [], { ...p.ortam, DISPLAY: ekran.DISPLAY });
  const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
  try {
    await beklenen('the list read and counted', sayacCizildi, 180000, 500);
    await bekle(1000);
    tus('ctrl+f');
    xdotool(ekran.DISPLAY, 'type', '--delay', '80', ARA);
    await bekle(2000);
    // The status and category choices, then "Tümünü seç" in the table's header.
    tus('Tab', 'Tab', 'Tab', 'space');
    await bekle(1500);
    // Back at the search field, the buttons before it: "Yeni ürün", then "Toplu fiyat" (enabled now).
    tus('ctrl+f', 'shift+Tab', 'shift+Tab', 'Return');
    await bekle(1500);
    await anaDugmeyeBas(); // "Uygula" with its ready 10 % rise
    const l = await beklenen('the changed prices saved', () => {
      const b = belge(p, 'urunler');
      return b?.length === urunler.length && b.some((u, i) => u.fiyat !== urunler[i].fiyat) ? b : undefined;
    }, 120000, 500);
    const degisen = l.filter((u, i) => u.fiyat !== urunler[i].fiyat).map((u) => u.id);
    assert.equal(degisen.length, eslesen.size, 'every match changed, beyond the 600 rows shown');
    assert.ok(degisen.every((id) => eslesen.has(id)), 'only matches changed');
    l.forEach((u, i) => {
      if (eslesen.has(u.id)) assert.ok(u.fiyat > urunler[i].fiyat, `${u.id} rose`);
      else assert.deepEqual([u.id, u.fiyat, u.eski], [urunler[i].id, urunler[i].fiyat, urunler[i].eski]);
    });

    // The table scrolled to its end with the wheel, then the keyboard down past its last
    // row (a row beyond it is not there to go to): that row's "Düzenle" opens its product.
    xdotool(ekran.DISPLAY, 'mousemove', '960', '700');
    xdotool(ekran.DISPLAY, 'click', '--repeat', '300', '--delay', '15', '5');
    await bekle(1000);
    tus('ctrl+f', 'Tab', 'Tab', 'Tab', 'Tab'); // the first row drawn
    xdotool(ekran.DISPLAY, 'key', '--repeat', '620', '--delay', '20', 'Down');
    await bekle(1000);
    tus('Tab', 'Tab', 'Return'); // its count, its "Düzenle"
    await bekle(1500);
    tus('ctrl+a');
    xdotool(ekran.DISPLAY, 'type', '--delay', '80', '123,45');
    tus('Return');
    const l2 = await beklenen('the last row\'s price saved', () => {
      const b = belge(p, 'urunler');
      return b?.find((u) => u.id === son.id)?.fiyat === 123.45 ? b : undefined;
    }, 60000, 500);
    assert.deepEqual(l2.filter((u, i) => u.fiyat !== l[i].fiyat).map((u) => u.id), [son.id]);
  } finally {
    kapat(ekran.DISPLAY, pencere);
  }
  assert.equal((await s.bitis).kod, 0);
});


// The table in the engine's own fonts: the label page (as the host builds it) in the
// label program's real window, with a script that reports, at each window width, every
// price, unit price and 13-digit barcode cell whose text does not fit.
test('prices, unit prices and 13-digit barcodes stand whole in the real window at 1366 and 1920 pixels', { skip: neden || !existsSync(YEREL) && `${YEREL} is not built`, timeout: 300000 }, async () => {
  const urunler = [[9.9, 12.5], [129.9, 149.9], [1099.9, 1249.5], [12999.99, 14999.99], [129999.99, 149999.99], [8.5, 0]]
    .map(([fiyat, eski], i) => urun({ id: 'f' + i, ad: 'İndirimli ürün ' + i, barkod: '869000000' + (1000 + i), fiyat, eski, miktar: 1, birim: 'kg' }));
  const p = programProfili('zeraf', { urunler });
  const denetim = `<script>ZERAF.hazir.then(() => {
    let zaman = 0;
    const olc = () => {
      const tasan = [...document.querySelectorAll('#govde .c-fy, #govde .c-bf, #govde .c-bk .mono')]
        .filter((el) => el.scrollWidth > el.clientWidth + 1 || el.scrollHeight > el.clientHeight + 1).map((el) => el.textContent);
      ZN.yaz('tablo-' + window.innerWidth, { satir: document.querySelectorAll('#govde tr[data-i]').length, tasan: tasan }, true);
    };
    olc();
    window.addEventListener('resize', () => { clearTimeout(zaman); zaman = setTimeout(olc, 500); });
  });</script>`;
  const dosya = join(p.ev, 'zeraf.html');
  writeFileSync(dosya, (await hostSayfasi([], UZAK + '-zeraf')).replace('</body>', denetim + '</body>'));
  const s = baslat(YEREL, [dosya], { ...p.ortam, DISPLAY: ekran.DISPLAY });
  const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
  for (const [en, boy] of [[1920, 1080], [1366, 768]]) {
    xdotool(ekran.DISPLAY, 'windowsize', pencere, String(en), String(boy));
    const r = await beklenen(`the table at ${en} pixels`, () => belge(p, 'tablo-' + en), 60000, 200);
    assert.deepEqual(r, { satir: urunler.length, tasan: [] }, `${en} pixels`);
  }
  kapat(ekran.DISPLAY, pencere);
  await s.bitis;
});

// A price list alone (Barkod / Ad / Satış Fiyatı) pasted from the clipboard over 3,000
// products, half of them discounted: a file without an old-price column once set every old
// price it touched to 0. Each product keeps its old price, origin, shelf and category.
test('a price list alone pasted into the real window keeps every discount, origin, shelf and category', { skip: neden, timeout: 300000 }, async () => {
  const urunler = Array.from({ length: 3000 }, (_, i) => urun({ id: 'p' + i, barkod: String(8690000200000 + i), ad: 'Ürün ' + i,
    fiyat: 100 + (i % 50), eski: i % 2 ? 200 : 0, mensei: 'Menşe ' + (i % 9), raf: 'R-' + (i % 30), kategori: 'K' + (i % 7),
    basildi: 0 }));
  const p = programProfili('zeraf', { urunler });
  const s = baslat(ZERAF, [], { ...p.ortam, DISPLAY: ekran.DISPLAY });
  const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
  await beklenen('the list read and counted', sayacCizildi, 120000, 500);
  await bekle(500);
  const yeni = (u) => u.fiyat - 5;
  const csv = join(p.ev, 'fiyatlar.csv');
  writeFileSync(csv, ['Barkod\tAd\tSatış Fiyatı', ...urunler.map((u) => `${u.barkod}\t${u.ad}\t${yeni(u)},00`)].join('\r\n'));
  const l = await panodanAktar(p, csv, (b) => b.every((u, i) => u.fiyat === yeni(urunler[i])), 3000);
  assert.deepEqual(l.map((u) => [u.id, u.eski, u.mensei, u.raf, u.kategori]),
    urunler.map((u) => [u.id, u.eski, u.mensei, u.raf, u.kategori]));
  assert.equal(l.filter((u) => u.eski > u.fiyat).length, 1500, 'every discounted product still discounted');
  kapat(ekran.DISPLAY, pencere);
  assert.equal((await s.bitis).kod, 0);
});

// Keyboard only, in the real window: the editor opened with Ctrl+N keeps the focus through
// 30 Tabs and 10 Shift+Tabs (the engine's own Tab order included), and Escape gives it
// back to the search field that had it.
test('the editor keeps the keyboard focus in the real window and gives it back on Escape', { skip: neden || !existsSync(YEREL) && `${YEREL} is not built`, timeout: 300000 }, async () => {
  const p = programProfili('zeraf', { urunler: [urun({ id: 'a', ad: 'Simit', fiyat: 12 })] });
  const denetim = `<script>ZERAF.hazir.then(() => {
    const yer = () => {
      const el = document.activeElement;
      const d = el && el.closest('.dlg.ac');
      return d ? d.id : (el && el !== document.body ? el.id || el.className || el.tagName : 'body');
    };
    const l = [];
    document.addEventListener('keyup', (e) => {
      l.push(e.key + ':' + yer());
      if (e.key === 'Escape') ZN.yaz('odak', l, true);
    });
  });</script>`;
  const dosya = join(p.ev, 'zeraf.html');
  writeFileSync(dosya, (await hostSayfasi([], UZAK + '-zeraf')).replace('</body>', denetim + '</body>'));
  const s = baslat(YEREL, [dosya], { ...p.ortam, DISPLAY: ekran.DISPLAY });
  const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
  xdotool(ekran.DISPLAY, 'windowsize', pencere, '1366', '768');
  await bekle(1500);
  tus('slash', 'ctrl+n');
  await bekle(800);
  tus(...Array(30).fill('Tab'), ...Array(10).fill('shift+Tab'), 'Escape');
  const l = await beklenen('the focus recorded', () => belge(p, 'odak'), 60000, 200);
  const sekmeler = l.filter((k) => k.startsWith('Tab:'));
  assert.equal(sekmeler.length, 40, l.join(' '));
  assert.deepEqual(sekmeler.filter((k) => k !== 'Tab:duzenDlg'), [], 'every Tab stayed in the editor: ' + l.join(' '));
  assert.equal(l.at(-1), 'Escape:ara', 'Escape gave the focus back to the search field');
  kapat(ekran.DISPLAY, pencere);
  await s.bitis;
});

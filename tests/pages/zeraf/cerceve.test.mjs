// The frame of ZERAF with the real host: start-up from the stored documents, the one
// global, navigation, dialogs and notices.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc } from '../tarayici.mjs';
import { zerafAc, belgeBekle, urun } from './zeraf.mjs';

let tarayici;
before(async () => { tarayici = await tarayiciAc(); });
after(async () => { await tarayici?.close(); });

test('the page leaves nothing on window but ZERAF and the helpers', async () => {
  const w = await zerafAc(tarayici);
  const { sayfa } = w;
  // Run again with a note of window's names taken after the host's own scripts.
  await sayfa.addInitScript(() => { window.__onceki = Object.keys(window); });
  await sayfa.reload();
  await sayfa.evaluate(() => window.ZERAF.hazir);
  const yeni = await sayfa.evaluate(() => Object.keys(window).filter((k) => !window.__onceki.includes(k) && k !== '__onceki'));
  assert.deepEqual(yeni.sort(), ['ZERAF', 'ZN', '__msKabuk']);
  assert.equal(await sayfa.title(), 'ZERAF');
  assert.equal(await sayfa.evaluate(() => Object.isFrozen(window.ZERAF)), true);
  await w.kapat();
});

test('first start with no documents: defaults, the empty-state box and the version', async () => {
  const w = await zerafAc(tarayici);
  const { sayfa } = w;
  const r = await sayfa.evaluate(() => ({
    A: { ...ZERAF.durum.ayar },
    U: ZERAF.durum.urunler.length,
    bos: !document.getElementById('bosKutu').hidden,
    bosMetin: document.getElementById('bosKutu').textContent,
    tablo: !document.getElementById('tabloKap').hidden,
    ekran: [...document.querySelectorAll('[data-bolum]')].filter((b) => !b.hidden).map((b) => b.dataset.bolum),
    kay: document.querySelector('input[name="kay"]:checked').value,
    atla: document.getElementById('atla').value,
    sablon: document.getElementById('sablon').value,
    bosluk: document.getElementById('bosluk').value,
    tikler: [...document.querySelectorAll('#yazdirPanel [data-a]')].map((t) => [t.dataset.a, t.checked]),
    renk: document.querySelector('input[name="renk"]:checked').value,
  }));
  assert.deepEqual(r.A, {
    sablon: 'a4-3x8', gBarkod: true, gBirim: true, gIndirim: true, gMagaza: true, gTarih: true, gMensei: false, gRaf: false,
    gCer: true, renk: '#e11d2e', bosluk: 2, magaza: '', mensei: '', yuv: '',
    profiller: [
      { id: 'termal', ad: 'Termal 203 dpi', dpi: 203, genislik: 104, ox: 0, oy: 0, sx: 100, sy: 100 },
      { id: 'lazer', ad: 'Lazer A4 600 dpi', dpi: 600, genislik: 210, ox: 0, oy: 0, sx: 100, sy: 100 },
    ],
    sablonProfil: {},
  });
  assert.equal(r.U, 0);
  assert.equal(r.bos, true);
  assert.match(r.bosMetin, /Henüz ürün yok/);
  assert.equal(r.tablo, false);
  assert.deepEqual(r.ekran, ['urunler']);
  assert.equal(r.kay, 'secili');
  assert.equal(r.atla, '0');
  assert.equal(r.sablon, 'a4-3x8');
  assert.equal(r.bosluk, '2');
  assert.deepEqual(r.tikler, [['gBarkod', true], ['gBirim', true], ['gIndirim', true], ['gMagaza', true], ['gTarih', true],
    ['gMensei', false], ['gRaf', false], ['gCer', true]]);
  assert.equal(r.renk, '#e11d2e');
  await sayfa.waitForFunction(() => document.getElementById('surum').textContent === '1.1.0');
  // Nothing is written just for opening.
  assert.equal(w.belge('urunler'), undefined);
  assert.equal(w.belge('etiket-ayar'), undefined);
  await w.kapat();
});

test('stored documents: a non-array list is empty, ids are given, settings overlay the defaults', async () => {
  const w1 = await zerafAc(tarayici, { belgeler: { urunler: { ad: 'nesne, liste değil' }, 'etiket-ayar': [1, 2] } });
  assert.equal(await w1.sayfa.evaluate(() => ZERAF.durum.urunler.length), 0);
  assert.equal(await w1.sayfa.evaluate(() => ZERAF.durum.ayar.sablon), 'a4-3x8');
  // The first save replaces the stored object with the (empty) list.
  await w1.sayfa.evaluate(() => ZERAF.kayit.kaydet());
  await belgeBekle(w1, 'urunler', (b) => Array.isArray(b) && b.length === 0);
  await w1.kapat();

  const kayitlar = [
    { ad: 'Kimliksiz', fiyat: 5 },
    { id: 'a1', ad: 'Var', fiyat: 6 },
    { id: 'a1', ad: 'Aynı kimlik', fiyat: 7 },
    null,
    'yazı',
    { id: '', ad: 'Boş kimlik', fiyat: 8 },
  ];
  const w = await zerafAc(tarayici, {
    belgeler: { urunler: kayitlar, 'etiket-ayar': { sablon: 't-58x40', gTarih: false, bosluk: 3.5, ozel: { x: 1 } } },
  });
  const r = await w.sayfa.evaluate(() => ({ U: ZERAF.durum.urunler.map((u) => [u.id, u.ad]), A: { ...ZERAF.durum.ayar } }));
  assert.deepEqual(r.U.map((x) => x[1]), ['Kimliksiz', 'Var', 'Aynı kimlik', 'Boş kimlik']);
  const idler = r.U.map((x) => x[0]);
  assert.equal(idler[1], 'a1');
  assert.equal(new Set(idler).size, 4);
  assert.ok(idler.every((id) => typeof id === 'string' && id.length >= 8 || id === 'a1'));
  assert.deepEqual(r.A, { ...r.A, sablon: 't-58x40', gTarih: false, bosluk: 3.5, gBarkod: true, renk: '#e11d2e', ozel: { x: 1 } });
  assert.equal(await w.sayfa.$eval('#sablon', (s) => s.value), 't-58x40');
  // Ids reach the store only with the next save; the settings keep their unknown field.
  assert.equal(w.belge('urunler').length, 6);
  await w.sayfa.evaluate(() => ZERAF.kayit.kaydet());
  const kayitli = await belgeBekle(w, 'urunler', (b) => b.length === 4);
  assert.deepEqual(kayitli.map((u) => u.id), idler);
  await w.sayfa.click('[data-git="yazdir"]');
  await w.sayfa.check('#yazdirPanel [data-a="gRaf"]');
  const ayar = await belgeBekle(w, 'etiket-ayar', (b) => b.gRaf === true);
  assert.deepEqual(Object.keys(ayar).sort(), ['bosluk', 'gBarkod', 'gBirim', 'gCer', 'gIndirim', 'gMagaza', 'gMensei', 'gRaf', 'gTarih',
    'magaza', 'mensei', 'ozel', 'profiller', 'renk', 'sablon', 'sablonProfil', 'yuv']);
  assert.deepEqual(ayar.ozel, { x: 1 });
  await w.kapat();
});

test('navigation shows exactly one screen and marks its entry; counters in the sidebar', async () => {
  const urunler = [
    urun({ ad: 'Basılmadı', basildi: undefined }),
    urun({ ad: 'Fiyatı değişti', fiyatTarih: 10, basildi: 5 }),
    urun({ ad: 'Güncel' }),
  ];
  const w = await zerafAc(tarayici, { belgeler: { urunler } });
  const { sayfa } = w;
  const durum = () => sayfa.evaluate(() => ({
    ekran: [...document.querySelectorAll('[data-bolum]')].filter((b) => !b.hidden).map((b) => b.dataset.bolum),
    ak: [...document.querySelectorAll('[data-git].ak')].map((g) => g.dataset.git),
    urun: document.getElementById('hapUrun').textContent,
    degisen: document.getElementById('hapDegisen').hidden ? null : document.getElementById('hapDegisen').textContent,
  }));
  assert.deepEqual(await durum(), { ekran: ['urunler'], ak: ['urunler'], urun: '3', degisen: '2' });
  for (const k of ['yazdir', 'ayarlar', 'urunler']) {
    await sayfa.click(`[data-git="${k}"]`);
    const d = await durum();
    assert.deepEqual(d.ekran, [k]);
    assert.deepEqual(d.ak, [k]);
  }
  const yan = await sayfa.evaluate(() => [document.getElementById('yan').getBoundingClientRect().width,
    document.querySelector('.yan-dip').textContent.trim(), document.querySelector('.marka').innerText]);
  assert.equal(yan[0], 232);
  assert.equal(yan[1], 'Ürün listesi ZEGÖR Kiosk ile ortaktır.');
  assert.match(yan[2], /ZERAF\s+Raf ve fiyat etiketi/);
  // With every product printed the red pill goes.
  await sayfa.evaluate(() => { for (const u of ZERAF.durum.urunler) ZERAF.durum.urunDegistir(u, { basildi: 1e13 }); ZERAF.liste.sayac(); });
  assert.equal((await durum()).degisen, null);
  await w.kapat();
});

test('dialogs close by their own buttons, not by the dimmed background; notices stack bottom right', async () => {
  const w = await zerafAc(tarayici);
  const { sayfa } = w;
  await sayfa.evaluate(() => ZERAF.aktar.topluAc());
  await sayfa.evaluate(() => ZERAF.aktar.iceAktarAc());
  assert.deepEqual(await sayfa.evaluate(() => [...document.querySelectorAll('.dlg.ac')].map((d) => d.id)), ['aktarDlg', 'topluDlg']);
  const kart = await sayfa.$eval('#aktarDlg .dlg-kart', (k) => k.getBoundingClientRect().width);
  assert.ok(kart <= 640);
  await sayfa.mouse.click(5, 5); // the dimmed layer
  assert.equal(await sayfa.evaluate(() => document.querySelectorAll('.dlg.ac').length), 2);
  await sayfa.click('#topluDlg .dlg-alt [data-kapat]');
  assert.deepEqual(await sayfa.evaluate(() => [...document.querySelectorAll('.dlg.ac')].map((d) => d.id)), ['aktarDlg']);
  await sayfa.evaluate(() => ZERAF.cerceve.diyaloglariKapat());
  assert.equal(await sayfa.evaluate(() => document.querySelectorAll('.dlg.ac').length), 0);

  const bld = await sayfa.evaluate(() => {
    ZN.bildir('bir'); ZN.bildir('iki', 'ok'); ZN.bildir('üç', 'h');
    const k = document.getElementById('bildirim').getBoundingClientRect();
    const renk = [...document.querySelectorAll('.bld')].map((b) => getComputedStyle(b).backgroundColor);
    return { sag: innerWidth - k.right, alt: innerHeight - k.bottom, renk, max: getComputedStyle(document.querySelector('.bld')).maxWidth };
  });
  assert.deepEqual(bld, { sag: 20, alt: 20, renk: ['rgb(11, 16, 32)', 'rgb(20, 83, 45)', 'rgb(153, 27, 27)'], max: '380px' });
  await w.kapat();
});

test('every screen opens at its top, wherever the last one was scrolled to', async () => {
  const urunler = Array.from({ length: 80 }, (_, i) => urun({ id: 'p' + i, ad: 'Ürün ' + i, basildi: 0 }));
  const w = await zerafAc(tarayici, { belgeler: { urunler }, boyut: { width: 1280, height: 520 } });
  const { sayfa } = w;
  const alan = () => sayfa.$eval('#alan', (a) => a.scrollTop);
  // From each screen scrolled to its foot to each other one, by the sidebar and by Ctrl P.
  const yollar = [['urunler', 'yazdir'], ['yazdir', 'ayarlar'], ['ayarlar', 'urunler'], ['urunler', 'ayarlar'],
    ['ayarlar', 'yazdir'], ['yazdir', 'urunler']];
  for (const [nereden, nereye] of yollar) {
    await sayfa.click(`[data-git="${nereden}"]`);
    await sayfa.$eval('#alan', (a) => { a.scrollTop = a.scrollHeight; });
    if (nereden !== 'ayarlar') assert.ok(await alan() > 0, `${nereden} scrolls at this size`);
    await sayfa.click(`[data-git="${nereye}"]`);
    assert.equal(await alan(), 0, `${nereden} → ${nereye}`);
  }
  await sayfa.click('[data-git="urunler"]');
  await sayfa.$eval('#alan', (a) => { a.scrollTop = a.scrollHeight; });
  await sayfa.keyboard.press('Control+p');
  assert.equal(await sayfa.$eval('[data-bolum="yazdir"]', (b) => b.hidden), false);
  assert.equal(await alan(), 0, 'Ctrl P to the print screen');
  await w.kapat();
});

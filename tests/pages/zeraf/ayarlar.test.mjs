// The settings screen (store settings, backup, delete-all, about) and the keyboard.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc } from '../tarayici.mjs';
import { zerafAc, belgeBekle, urun } from './zeraf.mjs';

let tarayici;
before(async () => { tarayici = await tarayiciAc(); });
after(async () => { await tarayici?.close(); });

const ekran = (sayfa) => sayfa.evaluate(() => [...document.querySelectorAll('[data-bolum]')].filter((b) => !b.hidden).map((b) => b.dataset.bolum)[0]);

test('store settings: shown from the document, all three stored on any input, texts trimmed', async () => {
  const w = await zerafAc(tarayici, { belgeler: { 'etiket-ayar': { magaza: 'Eski Market', yuv: '0.5', sablon: 't-58x40' } } });
  const { sayfa } = w;
  await sayfa.click('[data-git="ayarlar"]');
  assert.deepEqual(await sayfa.evaluate(() => ['aMagaza', 'aMensei', 'aYuv'].map((id) => document.getElementById(id).value)), ['Eski Market', '', '0.5']);
  assert.deepEqual(await sayfa.$$eval('#aYuv option', (l) => l.map((o) => [o.value, o.textContent])),
    [['', 'Yuvarlama yok'], ['0.5', "0,50'ye"], ['1', 'Tam liraya'], ['0.9', 'x,90 ile bitir'], ['0.99', 'x,99 ile bitir']]);
  await sayfa.fill('#aMagaza', '  Yıldız Market ');
  await sayfa.fill('#aMensei', ' Türkiye');
  await sayfa.selectOption('#aYuv', '0.99');
  const ayar = await belgeBekle(w, 'etiket-ayar', (b) => b.yuv === '0.99');
  assert.deepEqual([ayar.magaza, ayar.mensei, ayar.yuv, ayar.sablon], ['Yıldız Market', 'Türkiye', '0.99', 't-58x40']);
  assert.equal(await sayfa.inputValue('#aMagaza'), '  Yıldız Market ', 'the field stays as typed');
  // The store name reaches the labels, the origin new products.
  assert.match(await sayfa.evaluate(() => ZERAF.etiket.etiketHtml({ ad: 'x', fiyat: 1 }, ZERAF.etiket.SABLON['a4-3x8'])), /Yıldız Market/);
  await sayfa.evaluate(() => ZERAF.duzen.ac());
  assert.equal(await sayfa.inputValue('#dMensei'), 'Türkiye');
  await w.kapat();
});

test('backup and delete-all blocks; about block with version and address', async () => {
  const w = await zerafAc(tarayici);
  const { sayfa } = w;
  const sorular = [];
  let cevap = false;
  sayfa.on('dialog', (d) => { sorular.push(d.message()); cevap ? d.accept() : d.dismiss(); });
  await sayfa.click('[data-git="ayarlar"]');
  // An empty list: no question, nothing happens.
  await sayfa.click('#hepsiniSilBtn');
  assert.deepEqual(sorular, []);
  await sayfa.waitForFunction(() => document.getElementById('surum').textContent === '1.1.0');
  const metin = await sayfa.evaluate(() => [...document.querySelectorAll('[data-bolum="ayarlar"] .kart')].map((k) => k.innerText.replace(/\s+/g, ' ').trim()));
  assert.deepEqual(metin.slice(1, 3), [
    'Yedek Ürün listeniz bu bilgisayarda tutulur. Düzenli olarak CSV yedeği alın. Ürün listesini yedekle (CSV) Tüm ürünleri sil',
    'Hakkında ZERAF 1.1.0 · ZENİRA ekosistemi · zenira.com.tr Klavye: Ctrl N yeni ürün · / ara · Ctrl P yazdır · Del seçilileri sil',
  ]);
  await w.kapat();

  const w2 = await zerafAc(tarayici, { belgeler: { urunler: [urun({ id: 'a' }), urun({ id: 'b' }), urun({ id: 'c' })] } });
  const s2 = w2.sayfa;
  s2.on('dialog', (d) => { sorular.push(d.message()); cevap ? d.accept() : d.dismiss(); });
  await s2.evaluate(() => ZERAF.durum.secili.add('a'));
  await s2.click('[data-git="ayarlar"]');
  await s2.click('#hepsiniSilBtn');
  assert.equal(await s2.evaluate(() => ZERAF.durum.urunler.length), 3);
  cevap = true;
  await s2.click('#hepsiniSilBtn');
  assert.deepEqual(sorular, ['Tüm ürünler (3) silinsin mi? Bu işlem geri alınamaz.', 'Tüm ürünler (3) silinsin mi? Bu işlem geri alınamaz.']);
  assert.deepEqual(await s2.evaluate(() => [ZERAF.durum.urunler.length, ZERAF.durum.secili.size, document.querySelectorAll('.bld').length,
    !document.getElementById('bosKutu').hidden]), [0, 0, 0, true]);
  await belgeBekle(w2, 'urunler', (b) => b.length === 0);
  await w2.kapat();
});

test('keys: Escape, Ctrl N, Ctrl P twice, Ctrl F and "/", F11; the browser\'s own action suppressed', async () => {
  const w = await zerafAc(tarayici, { belgeler: { urunler: [urun({ id: 'a', ad: 'Çay' })] }, saat: true });
  const { sayfa } = w;
  await sayfa.clock.pauseAt(Date.now() + 60000);
  await sayfa.evaluate(() => {
    window.__olay = [];
    window.print = () => window.__olay.push('print');
    window.znTamEkran = () => { window.__olay.push('tamEkran'); return Promise.resolve(null); };
    // After the page's handler: was the browser's own action stopped?
    window.addEventListener('keydown', (e) => window.__olay.push(e.key + (e.defaultPrevented ? ' önlendi' : '')));
  });
  const olaylar = () => sayfa.evaluate(() => window.__olay.splice(0).filter((o) => !['Control', 'Shift', 'Meta'].includes(o)));

  // Ctrl N in either case, and Command N; Escape closes the editor without saving.
  for (const tus of ['Control+n', 'Control+Shift+N', 'Meta+n']) {
    await sayfa.keyboard.press(tus);
    assert.equal(await sayfa.evaluate(() => document.getElementById('duzenDlg').classList.contains('ac')), true, tus);
    await sayfa.clock.runFor(30);
    await sayfa.keyboard.type('Yarım kalan');
    await sayfa.keyboard.press('Escape');
    assert.equal(await sayfa.evaluate(() => document.querySelectorAll('.dlg.ac').length), 0, tus);
  }
  assert.equal(await sayfa.evaluate(() => ZERAF.durum.urunler.length), 1, 'nothing saved');
  assert.deepEqual((await olaylar()).filter((o) => o.endsWith('önlendi')), ['n önlendi', 'N önlendi', 'n önlendi']);

  // Ctrl P: the print screen first, then printing.
  await sayfa.evaluate(() => ZERAF.durum.secili.add('a'));
  await sayfa.keyboard.press('Control+p');
  assert.equal(await ekran(sayfa), 'yazdir');
  await sayfa.clock.runFor(100);
  assert.deepEqual(await olaylar(), ['p önlendi']);
  await sayfa.keyboard.press('Control+P');
  await sayfa.clock.runFor(100);
  assert.deepEqual(await olaylar(), ['P önlendi', 'print']);

  // Ctrl F and "/" outside a field: the products screen with the focus in the search.
  await sayfa.keyboard.press('Control+f');
  assert.deepEqual([await ekran(sayfa), await sayfa.evaluate(() => document.activeElement.id)], ['urunler', 'ara']);
  // "/" typed in the search field is a slash.
  await sayfa.keyboard.type('a/b');
  assert.equal(await sayfa.inputValue('#ara'), 'a/b');
  await sayfa.click('[data-git="ayarlar"]');
  await sayfa.evaluate(() => document.activeElement.blur());
  await sayfa.keyboard.press('/');
  assert.deepEqual([await ekran(sayfa), await sayfa.evaluate(() => document.activeElement.id)], ['urunler', 'ara']);
  assert.equal(await sayfa.inputValue('#ara'), 'a/b', 'the jump types nothing');
  await sayfa.keyboard.press('F11');
  const o = await olaylar();
  assert.deepEqual(o.filter((x) => /önlendi|tamEkran/.test(x)), ['f önlendi', '/ önlendi', 'tamEkran', 'F11 önlendi']);
  assert.ok(o.includes('/'), 'the slash typed in the field went its own way');
  await w.kapat();
});

test('Delete: the selected products, also those hidden, only outside fields and on the products screen', async () => {
  const urunler = [urun({ id: 'a', ad: 'Çay' }), urun({ id: 'b', ad: 'Süt' }), urun({ id: 'c', ad: 'Simit' })];
  const w = await zerafAc(tarayici, { belgeler: { urunler }, saat: true });
  const { sayfa } = w;
  await sayfa.clock.pauseAt(Date.now() + 60000);
  const sorular = [];
  sayfa.on('dialog', (d) => { sorular.push(d.message()); d.accept(); });
  // Ticked with the mouse: the tick box keeps the focus.
  await sayfa.click('#govde tr[data-id="a"] .tik-sec');
  await sayfa.click('#govde tr[data-id="c"] .tik-sec');
  await sayfa.keyboard.press('Delete');
  await sayfa.focus('#govde tr[data-id="b"] .adet');
  await sayfa.keyboard.press('Delete');
  await sayfa.click('[data-git="yazdir"]');
  await sayfa.keyboard.press('Delete');
  assert.deepEqual([sorular, await sayfa.evaluate(() => ZERAF.durum.urunler.length)], [[], 3]);

  // Back on the products screen, "c" hidden by the search, the focus outside fields.
  await sayfa.click('[data-git="urunler"]');
  await sayfa.fill('#ara', 'çay');
  await sayfa.clock.runFor(120);
  await sayfa.evaluate(() => document.activeElement.blur());
  await sayfa.keyboard.press('Delete');
  assert.deepEqual(sorular, ['2 seçili ürün silinsin mi?']);
  assert.deepEqual(await sayfa.evaluate(() => [ZERAF.durum.urunler.map((u) => u.id), ZERAF.durum.secili.size]), [['b'], 0]);
  // Nothing selected: Delete asks nothing.
  await sayfa.keyboard.press('Delete');
  assert.equal(sorular.length, 1);
  await sayfa.clock.runFor(350);
  await belgeBekle(w, 'urunler', (b) => b.length === 1);
  await w.kapat();
});

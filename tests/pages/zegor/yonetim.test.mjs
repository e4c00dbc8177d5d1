// The way in (corner, F10, PIN pad) and the management screen's frame, settings,
// campaigns and statistics.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { tarayiciAc } from '../tarayici.mjs';
import { kioskAc, urun, kalanlariKapat } from './kiosk.mjs';

let tarayici;
before(async () => { tarayici = await tarayiciAc(); });
after(async () => { await kalanlariKapat(); await tarayici?.close(); });

const dolu = (k) => k.sayfa.evaluate(() => document.querySelectorAll('#pinNokta .dolu').length);
const bildirimler = (k) => k.sayfa.evaluate(() => [...document.querySelectorAll('#bildirim .bld')].map((b) => [b.className, b.textContent]));

async function pinGir(k, pin, { tuslarla = false } = {}) {
  if (!tuslarla) return k.pinYaz(pin);
  if (!(await k.ekran()).pin) await k.sayfa.keyboard.press('F10');
  for (const c of pin) await k.sayfa.click(`#pin [data-tus="${c}"]`);
}

const yonetimeGir = (k, pin) => k.yonetimeGir(pin);

test('corner: five taps with gaps under 1.8 s open the pad; four, a pause of 2 s and one do not', async () => {
  const k = await kioskAc(tarayici);
  const tikla = () => k.sayfa.mouse.click(1040, 40);
  for (let i = 0; i < 4; i++) { await tikla(); await k.ileri(300); }
  await k.ileri(1700);
  await tikla();
  assert.equal((await k.ekran()).pin, false);
  await k.ileri(1800);
  for (let i = 0; i < 4; i++) { await tikla(); await k.ileri(1790); }
  assert.equal((await k.ekran()).pin, false);
  await tikla();
  assert.equal((await k.ekran()).pin, true);
  const r = await k.sayfa.evaluate(() => ({
    baslik: document.querySelector('.pinKart h2').textContent,
    ipucu: document.querySelector('.pinKart p').textContent,
    tuslar: [...document.querySelectorAll('#pin [data-tus]')].map((b) => b.textContent).join(' '),
    vazgec: document.getElementById('pinVazgec').textContent,
  }));
  assert.deepEqual(r, { baslik: 'Yönetici girişi', ipucu: 'PIN kodunu girin', tuslar: '1 2 3 4 5 6 7 8 9 C 0 ←', vazgec: 'Vazgeç' });
  // While the pad is open nothing is scanned.
  await k.sayfa.keyboard.type('8690000000011');
  await k.sayfa.keyboard.press('Enter');
  assert.deepEqual((await k.ekran()).panel, ['bekle']);
  await k.sayfa.click('#pinVazgec');
  assert.equal((await k.ekran()).pin, false);
  await k.kapat();
});

test('keypad: C clears, ← on nothing does nothing, Backspace and Escape work from the keyboard; a wrong PIN clears after 300 ms', async () => {
  const k = await kioskAc(tarayici);
  await pinGir(k, '123', { tuslarla: true });
  assert.equal(await dolu(k), 3);
  await k.sayfa.click('#pin [data-tus="C"]');
  assert.equal(await dolu(k), 0);
  await k.sayfa.click('#pin [data-tus="←"]');
  assert.equal(await dolu(k), 0);
  // keys a hand's pace apart (closer ones are a scanner's)
  for (const t of ['4', 'x', '5', 'Backspace']) {
    await k.ileri(120);
    await k.sayfa.keyboard.press(t);
  }
  assert.equal(await dolu(k), 1);
  await k.sayfa.keyboard.press('Escape');
  assert.equal((await k.ekran()).pin, false);

  await pinGir(k, '1111');
  assert.equal(await dolu(k), 4);
  await k.sonunda(() => document.querySelectorAll('#pinNokta .dolu').length === 0, undefined, { adim: 20 });
  const e = await k.ekran();
  assert.deepEqual([e.pin, e.yon], [true, false]);
  await k.kapat();
});

test('default PIN opens with the nag; a new PIN is stored hashed, ends the nag and the default no longer opens', async () => {
  const k = await kioskAc(tarayici);
  await yonetimeGir(k);
  assert.deepEqual(await bildirimler(k), [['bld', 'Güvenlik için Ayarlar sekmesinden PIN kodunu değiştirin.']]);
  const r = await k.sayfa.evaluate(() => ({
    baslik: document.querySelector('.yonBas h2').textContent,
    dugmeler: [...document.querySelectorAll('.yonDugmeler button')].map((b) => b.textContent),
    sekmeler: [...document.querySelectorAll('[data-sekme]')].map((b) => [b.textContent, b.classList.contains('etkin')]),
    gorunen: [...document.querySelectorAll('.sekme')].filter((s) => !s.hidden).map((s) => s.id),
    surum: document.getElementById('surum').textContent,
  }));
  assert.deepEqual(r, {
    baslik: 'ZEGÖR yönetimi',
    dugmeler: ['Tam ekran aç / kapat', 'Programı kapat', 'Kiosk ekranına dön'],
    sekmeler: [['Ürünler', true], ['Kampanyalar', false], ['İstatistik', false], ['Ayarlar', false]],
    gorunen: ['sk-urun'],
    surum: 'ZEGÖR Kiosk 1.1.0 · ZENİRA ekosistemi',
  });

  await k.sayfa.click('[data-sekme="ayar"]');
  await k.sayfa.fill('#fPin', '4721');
  await k.sayfa.click('#fAd');
  await k.sonunda(() => [...document.querySelectorAll('.bld')].some((b) => b.textContent === 'PIN güncellendi.'));
  await k.ileri(400);
  const ayar = await k.yazildi('fiyat-ayar', (d) => typeof d.pin === 'object');
  const metin = k.profil.metin('fiyat-ayar');
  assert.doesNotMatch(metin, /4721|8093/);
  assert.equal(ayar.pin.tur, 'pbkdf2-sha256');
  assert.ok(Buffer.from(ayar.pin.tuz, 'base64').length >= 16);
  assert.equal(Buffer.from(ayar.pin.ozet, 'base64').length, 32);
  await k.sayfa.keyboard.press('Escape');
  await k.kapat();

  // Opened again on the stored settings: the default is refused, the new PIN opens without the nag.
  const k2 = await kioskAc(tarayici, { profil: k.profil });
  await pinGir(k2, '8093');
  await k2.sonunda(() => document.querySelectorAll('#pinNokta .dolu').length === 0, undefined, { adim: 20 });
  assert.equal((await k2.ekran()).yon, false);
  await yonetimeGir(k2, '4721');
  await k2.ileri(100);
  assert.deepEqual(await bildirimler(k2), []);
  await k2.kapat();
});

test('a three-digit PIN is refused and the PIN stays; Escape closes the screen even from a field; the tab is remembered', async () => {
  const k = await kioskAc(tarayici);
  await yonetimeGir(k);
  await k.sayfa.click('[data-sekme="ayar"]');
  await k.sayfa.fill('#fPin', '123');
  await k.sayfa.click('#fAd');
  assert.deepEqual((await bildirimler(k)).at(-1), ['bld h', 'PIN 4 rakam olmalı.']);
  assert.equal(await k.sayfa.inputValue('#fPin'), '');
  await k.sayfa.focus('#fAd');
  await k.sayfa.keyboard.press('Escape');
  assert.equal((await k.ekran()).yon, false);
  await yonetimeGir(k);
  assert.deepEqual(await k.sayfa.evaluate(() => [...document.querySelectorAll('.sekme')].filter((s) => !s.hidden).map((s) => s.id)),
    ['sk-ayar']);
  await k.kapat();
});

test('timing fields: whole seconds held within bounds when the field is left, written back and saved', async () => {
  const k = await kioskAc(tarayici);
  await yonetimeGir(k);
  await k.sayfa.click('[data-sekme="ayar"]');
  const etiket = await k.sayfa.evaluate(() => [...document.querySelectorAll('.alanlar label')].map((l) => l.firstChild.textContent.trim()));
  assert.deepEqual(etiket, ['Mağaza adı', 'Alt yazı', 'Sonuç ekranda kalma (sn)', 'Boşta slayt başlangıcı (sn)', 'Slayt süresi (sn)',
    'Tema rengi', 'Yönetici PIN (4 hane)', 'Sesli uyarı']);
  const durumlar = [
    ['#fSure', '9', '9'], ['#fSure', '0', '3'], ['#fSure', '100', '60'], ['#fSure', '', '3'], ['#fSure', '7.9', '7'],
    ['#fBos', '5', '10'], ['#fBos', '601', '600'], ['#fSl', '-4', '3'], ['#fSl', '61', '60'],
  ];
  for (const [alan, yazilan, beklenen] of durumlar) {
    await k.sayfa.fill(alan, yazilan);
    await k.sayfa.click('#fAd');
    assert.equal(await k.sayfa.inputValue(alan), beklenen, `${alan} ${yazilan}`);
  }
  await k.ileri(400);
  const ayar = await k.yazildi('fiyat-ayar', (d) => d.sl === 60);
  assert.deepEqual([ayar.sure, ayar.bos, ayar.sl], [7, 600, 60]);
  await k.kapat();
});

test('the theme colour, name and ticker reach the customer screen only when the management screen closes', async () => {
  const k = await kioskAc(tarayici);
  // The accent itself, and the discount badge and the buttons in its shade that white text
  // reads on (4.5:1).
  const vurgu = () => k.sayfa.evaluate(() => getComputedStyle(document.documentElement).getPropertyValue('--vurgu').trim() + ' '
    + getComputedStyle(document.getElementById('rRozet')).backgroundColor + ' '
    + getComputedStyle(document.querySelector('.ana')).backgroundColor);
  assert.equal(await vurgu(), '#e11d2e rgb(225, 29, 46) rgb(225, 29, 46)');
  await yonetimeGir(k);
  await k.sayfa.click('[data-sekme="ayar"]');
  await k.sayfa.selectOption('#fRenk', '#16a34a');
  await k.sayfa.fill('#fAd', 'Köşe Bakkal');
  await k.sayfa.click('[data-sekme="kamp"]');
  await k.sayfa.fill('#kKayan', 'Taze ekmek çıktı');
  assert.equal(await vurgu(), '#e11d2e rgb(225, 29, 46) rgb(225, 29, 46)');
  assert.equal(await k.sayfa.textContent('#mAd'), 'Mağazamız');
  assert.equal(await k.sayfa.isVisible('#serit'), false);
  await k.sayfa.click('#yDon');
  assert.equal(await vurgu(), '#16a34a rgb(18, 134, 61) rgb(18, 134, 61)');
  assert.equal(await k.sayfa.textContent('#mAd'), 'Köşe Bakkal');
  assert.equal(await k.sayfa.isVisible('#serit'), true);
  assert.deepEqual((await k.ekran()).panel, ['bekle']);
  await k.ileri(400);
  const ayar = await k.yazildi('fiyat-ayar', (d) => d.renk === '#16a34a');
  assert.deepEqual([ayar.ad, ayar.kayan], ['Köşe Bakkal', 'Taze ekmek çıktı']);
  await k.kapat();
});

test('campaigns editor: rows store into their slide, add and delete save, the check box sets oto', async () => {
  const k = await kioskAc(tarayici);
  await yonetimeGir(k);
  await k.sayfa.click('[data-sekme="kamp"]');
  await k.sayfa.click('#slEkle');
  const satir = '#slListe .slSatir:nth-child(2) input';
  assert.deepEqual(await k.sayfa.$$eval(satir, (l) => l.map((i) => [i.placeholder, i.value])),
    [['Başlık', ''], ['Alt yazı', ''], ['Etiket', 'Kampanya']]);
  await k.sayfa.fill(`${satir}:nth-child(1)`, 'Okula dönüş');
  await k.sayfa.fill(`${satir}:nth-child(2)`, 'Defterlerde %30');
  await k.sayfa.click('#slListe .slSatir:nth-child(1) button');
  await k.sayfa.uncheck('#slOto');
  await k.ileri(400);
  const ayar = await k.yazildi('fiyat-ayar', (d) => d.oto === false);
  assert.deepEqual(ayar.slaytlar, [{ e: 'Kampanya', b: 'Okula dönüş', a: 'Defterlerde %30' }]);
  assert.equal(await k.sayfa.locator('#slListe .slSatir').count(), 1);
  await k.kapat();
});

test('statistics tab: top 30 by count with names, the first 40 not-found codes, reset and export', async () => {
  const o = {};
  for (let i = 0; i < 35; i++) o['86900000' + String(i).padStart(5, '0')] = i % 7 + 1;
  o['8690000000012'] = 50; // the full form of the stored 869000000001
  const y = {};
  for (let i = 0; i < 45; i++) y['Y' + i] = i + 1;
  const k = await kioskAc(tarayici, {
    belgeler: { urunler: [urun('869000000001', 'Süt', 5)], 'fiyat-istatistik': { o, y } },
  });
  k.sayfa.on('dialog', (d) => { k.diyaloglar = [...(k.diyaloglar || []), d.message()]; d.accept(); });
  await yonetimeGir(k);
  await k.sayfa.click('[data-sekme="ist"]');
  const tablo = await k.sayfa.$$eval('#iTablo tr', (l) => l.map((tr) => [...tr.children].map((td) => td.textContent)));
  assert.equal(tablo.length, 30);
  assert.deepEqual(tablo[0], ['Süt', '8690000000012', '50']);
  // Equal counts keep the document's order: 7 for codes 6, 13, 20, 27, 34.
  assert.deepEqual(tablo.slice(1, 6).map((r) => r[1]), ['8690000000006', '8690000000013', '8690000000020', '8690000000027', '8690000000034']);
  assert.equal(tablo[1][0], '—');
  const yok = await k.sayfa.textContent('#iYok');
  assert.equal(yok, 'Bulunamayan barkodlar: ' + Array.from({ length: 40 }, (_, i) => 'Y' + i).join(', '));

  await k.sayfa.click('#iAktar');
  await k.sonunda(() => [...document.querySelectorAll('.bld')].some((b) => b.textContent.startsWith('Kaydedildi: ')));
  const dosya = join(k.profil.ev, 'Documents', 'ZENİRA', 'bulunamayan-barkodlar.csv');
  const csv = readFileSync(dosya, 'utf8');
  assert.equal(csv, '\uFEFFBarkod;Okutma\r\n' + Array.from({ length: 45 }, (_, i) => `Y${i};${i + 1}`).join('\r\n'));
  assert.deepEqual((await bildirimler(k)).at(-1), ['bld ok', 'Kaydedildi: ' + dosya]);

  await k.sayfa.click('#iSifirla');
  assert.deepEqual(k.diyaloglar, ['İstatistik sıfırlansın mı?']);
  assert.deepEqual(await k.sayfa.$$eval('#iTablo tr', (l) => l.map((tr) => tr.textContent)), ['Henüz okutma yok.']);
  assert.equal(await k.sayfa.textContent('#iYok'), 'Bulunamayan barkodlar: yok');
  // Written at once, without waiting for the delayed write.
  assert.deepEqual(await k.yazildi('fiyat-istatistik', (d) => !Object.keys(d.o).length), { o: {}, y: {} });

  await k.sayfa.click('#iAktar');
  await k.sonunda(() => document.querySelectorAll('.bld.ok').length === 2);
  assert.equal(readFileSync(dosya, 'utf8'), '\uFEFFBarkod;Okutma\r\n');
  await k.kapat();
});

test('closing at once after a reset and an edit: the host\'s close flush leaves both stored', async () => {
  const k = await kioskAc(tarayici, {
    belgeler: { urunler: [urun('8690000000011', 'Süt', 5)], 'fiyat-istatistik': { o: { 8690000000011: 4 }, y: { 12345678: 1 } } },
  });
  k.sayfa.on('dialog', (d) => d.accept());
  await k.okut('99999999', { aralik: 0 }); // a delayed write of the counts is pending
  await yonetimeGir(k);
  await k.sayfa.click('[data-sekme="ist"]');
  await k.sayfa.click('#iSifirla');
  await k.sayfa.click('[data-sekme="ayar"]');
  await k.sayfa.fill('#fAd', 'Son Dakika'); // a delayed write of the settings is pending
  k.p.gonder({ komut: 'kapat' });
  const { kod } = await k.p.bitis;
  assert.equal(kod, 0);
  assert.deepEqual(k.profil.belge('fiyat-istatistik'), { o: {}, y: {} });
  assert.equal(k.profil.belge('fiyat-ayar').ad, 'Son Dakika');
  await k.sayfa.context().close();
});

test('frame buttons: full screen through the host, and "Programı kapat" asks, then ends the program', async () => {
  const k = await kioskAc(tarayici);
  const sorular = [];
  let cevap = false;
  k.sayfa.on('dialog', (d) => { sorular.push(d.message()); if (cevap) d.accept(); else d.dismiss(); });
  await yonetimeGir(k);
  const stil = () => k.p.olaylar.filter((o) => o.olay === 'pencereStili').length;
  const once = stil();
  await k.sayfa.click('#yTam');
  await k.sonunda(() => true, undefined, { en: 1 });
  await new Promise((r) => setTimeout(r, 300));
  assert.ok(stil() > once, 'the host changed the window style');
  await k.sayfa.click('#yKapat');
  assert.equal(await k.sayfa.isVisible('#yon'), true);
  cevap = true;
  await k.sayfa.click('#yKapat');
  assert.deepEqual(sorular, ['ZEGÖR kapatılsın mı?', 'ZEGÖR kapatılsın mı?']);
  const { kod } = await k.p.bitis;
  assert.equal(kod, 0);
  await k.sayfa.context().close();
});

test('a stored PIN: only a missing or emptied one means the default; one that cannot be used is refused with how to reset', async () => {
  const k0 = await kioskAc(tarayici);
  const kayit = await k0.sayfa.evaluate(() => ZEGOR.ozet.pinKaydi('4321'));
  await k0.kapat();
  const durumlar = [
    // [stored pin (undefined: none), the PIN that opens, or null when none does]
    [undefined, '8093'], [null, '8093'], ['', '8093'],
    [' 1234', '1234'], ['1234\n', '1234'], [1234, '1234'], [kayit, '4321'],
    ['12345', null], ['abcd', null], [{}, null],
    [{ ...kayit, tekrar: 1e12 }, null], [{ ...kayit, tekrar: 1 }, null], [{ tur: 'duz', pin: '8093' }, null],
  ];
  for (const [pin, acar] of durumlar) {
    const ne = JSON.stringify(pin);
    const k = await kioskAc(tarayici, { belgeler: { 'fiyat-ayar': pin === undefined ? { ad: 'Dükkan' } : { ad: 'Dükkan', pin } } });
    await pinGir(k, '8093');
    await new Promise((r) => setTimeout(r, 300));
    if (acar !== '8093') {
      await k.sonunda(() => document.querySelectorAll('#pinNokta .dolu').length === 0, undefined, { adim: 20 });
      assert.equal(await k.sayfa.evaluate(() => ZEGOR.durum.yonetim), false, `${ne}: 8093 must not open`);
      const ipucu = await k.sayfa.textContent('#pinIpucu');
      if (acar === null) assert.match(ipucu, /Kayıtlı PIN okunamıyor\. Sıfırlamak için veri klasörüne .*pin-sifirla\.json.*öteki ayarlar korunur/, ne);
      else assert.equal(ipucu, 'PIN kodunu girin', ne);
      if (acar) await yonetimeGir(k, acar);
      else {
        for (const p of ['1234', '0000']) {
          await pinGir(k, p);
          await k.sonunda(() => document.querySelectorAll('#pinNokta .dolu').length === 0, undefined, { adim: 20 });
          assert.equal(await k.sayfa.evaluate(() => ZEGOR.durum.yonetim), false, `${ne}: ${p}`);
        }
      }
    } else {
      await k.sonunda(() => ZEGOR.durum.yonetim);
    }
    // A plain or emptied PIN is written back hashed; an unusable one is left as it was stored.
    const kayitli = k.profil.belge('fiyat-ayar');
    if (acar === null) assert.deepEqual(kayitli.pin, pin, ne);
    else if (pin !== undefined) assert.equal((await k.yazildi('fiyat-ayar', (d) => typeof d.pin === 'object')).pin.tur, 'pbkdf2-sha256', ne);
    await k.kapat();
  }
});

test('exports write a cell a spreadsheet would run as a formula with a leading apostrophe, quoted as before', async () => {
  const kotu = ["=cmd|'/Ccalc'!A0", '+1+1', '-2+3', '@SUM(1)', '\tx', '\ry', '=a;b', '=HYPERLINK("x")', '8690000000011', "'=zaten"];
  const beklenen = ["'=cmd|'/Ccalc'!A0", "'+1+1", "'-2+3", "'@SUM(1)", "'\tx", "\"'\ry\"", "\"'=a;b\"", "\"'=HYPERLINK(\"\"x\"\")\"",
    '8690000000011', "'=zaten"];
  const y = Object.fromEntries(kotu.map((t, i) => [t, i + 1]));
  const k = await kioskAc(tarayici, { belgeler: { 'fiyat-istatistik': { o: {}, y } } });
  await yonetimeGir(k);
  await k.sayfa.click('[data-sekme="ist"]');
  await k.sayfa.click('#iAktar');
  await k.sonunda(() => [...document.querySelectorAll('.bld')].some((b) => b.textContent.startsWith('Kaydedildi: ')));
  const csv = readFileSync(join(k.profil.ev, 'Documents', 'ZENİRA', 'bulunamayan-barkodlar.csv'), 'utf8');
  assert.equal(csv, '\uFEFFBarkod;Okutma\r\n' + beklenen.map((h, i) => h + ';' + (i + 1)).join('\r\n'));

  // The label program's export, every text column; prices stay numbers. Read back,
  // the apostrophe is dropped again.
  const r = await k.sayfa.evaluate((kotu) => {
    const u = { barkod: kotu[1], ad: kotu[0], fiyat: -5, eski: 0, birim: kotu[3], miktar: 0, mensei: kotu[2], raf: kotu[4], kategori: kotu[6] };
    const metin = ZN.csvYaz([u]);
    return { satir: metin.split('\r\n')[1], geri: ZN.urunleriCoz(metin)[0] };
  }, kotu);
  assert.equal(r.satir, ["'+1+1", "'=cmd|'/Ccalc'!A0", '-5,00', '', "'@SUM(1)", '', "'-2+3", "'\tx", "\"'=a;b\""].join(';'));
  assert.deepEqual([r.geri.barkod, r.geri.ad, r.geri.mensei, r.geri.raf, r.geri.kategori], ['+1+1', kotu[0], '-2+3', '\tx', '=a;b']);
  await k.kapat();
});

test('notices in the management screen stand in a strip of their own and hide no control', async () => {
  const k = await kioskAc(tarayici, { belgeler: { urunler: [urun('8690000000011', 'Süt', 5)] } });
  for (const boyut of [{ width: 1366, height: 768 }, { width: 1280, height: 1024 }, { width: 1920, height: 1080 }]) {
    await k.sayfa.setViewportSize(boyut);
    await yonetimeGir(k); // the default PIN: its notice comes
    for (const sekme of ['urun', 'ayar', 'kamp', 'ist']) {
      await k.sayfa.evaluate((s) => { document.querySelector(`[data-sekme="${s}"]`).click(); ZN.bildir('Kaydedildi: ' + 'C:\\Users\\kasa\\Documents\\ZENİRA\\'.repeat(4) + 'x.csv', 'ok'); }, sekme);
      const ustuste = await k.sayfa.evaluate(() => {
        const ortusur = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
        const bildirim = [...document.querySelectorAll('#bildirim .bld')].filter((b) => getComputedStyle(b).display !== 'none')
          .map((b) => b.getBoundingClientRect());
        const kontroller = [...document.querySelectorAll('#yon button, #yon input, #yon select, #yon textarea')]
          .filter((c) => c.offsetParent !== null).map((c) => [c.id || c.textContent || c.placeholder, c.getBoundingClientRect()])
          .filter(([, r]) => r.bottom > 0 && r.top < innerHeight && r.width > 0);
        return kontroller.filter(([, r]) => bildirim.some((b) => ortusur(b, r))).map(([ad]) => ad);
      });
      assert.deepEqual(ustuste, [], `${boyut.width}×${boyut.height} ${sekme}`);
    }
    // The content still scrolls to its last control above the strip.
    await k.sayfa.evaluate(() => { document.querySelector('[data-sekme="urun"]').click(); const y = document.getElementById('yon'); y.scrollTop = y.scrollHeight; });
    const kaydet = await k.sayfa.evaluate(() => document.getElementById('hKaydet').getBoundingClientRect().bottom);
    const serit = await k.sayfa.evaluate(() => document.getElementById('bildirim').getBoundingClientRect().top);
    assert.ok(kaydet <= serit, `Kaydet ends at ${kaydet}, the strip begins at ${serit}`);
    await k.sayfa.keyboard.press('Escape');
  }
  await k.kapat();
});

// The launcher page in headless Chromium, with the three host functions played by recording stubs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc } from './tarayici.mjs';
import { hostSayfasi } from './uzak_sayfa.mjs';
import { erisilebilirlik, agirlar, ozet, sayilar } from './erisilebilirlik.mjs';

const ADRES = 'https://baslatici.zenira.test/';

const uygulamalar = [
  ['zedefter', 'ZEDEFTER', 'Ön muhasebe, stok, e-Fatura ve kasa', 'İşletme'],
  ['zetezgah', 'ZETEZGAH', 'Mağaza ve restoran satış noktası', 'İşletme'],
  ['zeteklif', 'ZETEKLİF', 'Müşteri, teklif ve satış takibi', 'İşletme'],
  ['zebilanco', 'ZEBİLANÇO', 'Mali müşavir bürosu yönetimi', 'İşletme'],
  ['zekadro', 'ZEKADRO', 'Personel, izin ve bordro', 'İşletme'],
  ['zearac', 'ZEARAÇ', 'Araç, yakıt, bakım ve sürücü takibi', 'İşletme'],
  ['zedepo', 'ZEDEPO-B2B', 'Bayi portalı, depo ve sipariş', 'İşletme'],
  ['zepazar', 'ZEPAZAR', 'Pazaryeri ve e-ticaret entegrasyonu', 'İşletme'],
  ['zekopuk', 'ZEKÖPÜK', 'Oto yıkama NFC kartlı kontör sistemi', 'Hizmet'],
  ['zeders', 'ZEDERS', 'Online eğitim, sınav ve sertifika', 'Hizmet'],
  ['zenira', 'ZENİRA Yönetim', 'Ekosistem yönetim paneli', 'Yönetim'],
].map(([anahtar, ad, aciklama, grup]) => ({
  anahtar, ad, aciklama,
  adres: anahtar === 'zenira' ? 'https://zenira.com.tr/admin' : `https://${anahtar}.zenira.com.tr/`,
  grup,
}));
const TUM_ANAHTARLAR = uygulamalar.map((u) => u.anahtar);


// The page text exactly as the host serves it, placeholders replaced by the host's own code.
let sayfaMetni;
const baslaticiMetni = () => sayfaMetni;

// Recording stand-ins for the host; znKur stays pending until the test calls __kurBitir.
function ev({ kurulu, host }) {
  window.__cagrilar = [];
  if (!host) return;
  let kuruluMu = kurulu;
  window.znUygulamaAc = (k) => { window.__cagrilar.push(['znUygulamaAc', k]); return Promise.resolve(null); };
  window.znDurum = () => {
    window.__cagrilar.push(['znDurum']);
    return Promise.resolve({ kurulu: kuruluMu, surum: '1.1.0', klasor: 'C:\\Users\\ayse\\AppData\\Local\\Programs\\ZENIRA' });
  };
  window.znKur = (anahtarlar) => {
    window.__cagrilar.push(['znKur', anahtarlar]);
    return new Promise((coz, reddet) => {
      window.__kurBitir = (sonuc, hata) => {
        if (hata) return reddet(new Error(hata));
        if (sonuc.ok) kuruluMu = true;
        coz(sonuc);
      };
    });
  };
}

let tarayici, metin;
before(async () => {
  sayfaMetni = await hostSayfasi();
  metin = baslaticiMetni();
  tarayici = await tarayiciAc();
});
after(async () => { await tarayici?.close(); });

async function sayfa(t, { kurulu = false, host = true, saat = false, boyut = { width: 1080, height: 720 } } = {}) {
  const baglam = await tarayici.newContext({ viewport: boyut, locale: 'tr-TR' });
  t.after(() => baglam.close());
  const p = await baglam.newPage();
  const hatalar = [];
  p.on('pageerror', (e) => hatalar.push(e));
  t.after(() => assert.deepEqual(hatalar, []));
  await p.route(ADRES, (r) => r.fulfill({ contentType: 'text/html; charset=utf-8', body: metin }));
  await p.addInitScript(ev, { kurulu, host });
  if (saat) await p.clock.install({ time: 0 });
  await p.goto(ADRES);
  // Stop the fake clock's own flow so that only runFor moves time.
  if (saat) await p.clock.pauseAt(60_000);
  return p;
}

const kartlar = (p) => p.$$eval('#liste .kart', (ks) => ks.map((k) => k.dataset.anahtar));
const basliklar = (p) => p.$$eval('#liste .grup', (hs) => hs.map((h) => h.textContent));
const cagrilar = (p, ad) => p.evaluate((ad) => window.__cagrilar.filter((c) => c[0] === ad).map((c) => c.slice(1)), ad);
const bilgi = (p) => p.$eval('#bilgi', (b) => (b.hidden ? null : b.textContent));
const kart = (p, k) => p.locator(`.kart[data-anahtar="${k}"]`);
// The card's own button, which the keyboard reaches.
const dugme = (p, k) => p.locator(`.kart[data-anahtar="${k}"] .ac`);
const isaretli = (p) => p.$$eval('#liste .sec', (ss) => ss.filter((s) => s.checked).map((s) => s.closest('.kart').dataset.anahtar));

test('on load: title, logo, all cards under their groups, search focused, status asked', async (t) => {
  const p = await sayfa(t);
  assert.equal(await p.title(), 'ZENİRA Masaüstü');
  assert.equal(await p.$eval('html', (h) => h.lang), 'tr');
  assert.match(await p.$eval('#logo', (i) => i.src), /^data:image\/png;base64,/);
  assert.deepEqual(await kartlar(p), TUM_ANAHTARLAR);
  assert.deepEqual(await basliklar(p), ['İşletme', 'Hizmet', 'Yönetim']);
  assert.deepEqual(await kart(p, 'zedefter').evaluate((k) => [k.querySelector('.ac').tagName, k.querySelector('.ad').textContent,
    k.querySelector('.aciklama').textContent, k.querySelector('.sec').title, k.querySelector('.ac .sec')]),
  ['BUTTON', 'ZEDEFTER', 'Ön muhasebe, stok, e-Fatura ve kasa', 'Masaüstüne kısayol', null]);
  assert.equal(await p.evaluate(() => document.activeElement.id), 'ara');
  assert.equal(await p.textContent('#durum'), 'Kurulmadı');
  assert.equal(await p.textContent('#kurBtn'), 'Bu bilgisayara kur');
  assert.equal(await p.textContent('#secBtn'), 'Masaüstü kısayolu seç');
  assert.deepEqual(await cagrilar(p, 'znDurum'), [[]]);
  assert.equal(await bilgi(p), null);
});

test('search lower-cases by Turkish rules and looks at name and description only', async (t) => {
  const p = await sayfa(t);
  const durumlar = [
    ['ZEDEFTER', ['zedefter'], ['İşletme']],
    ['işletme', [], []],
    ['ZENIRA', [], []],
    ['ZENİRA', ['zenira'], ['Yönetim']],
    ['SİPARİŞ', ['zedepo'], ['İşletme']],
    ['takibi', ['zeteklif', 'zearac'], ['İşletme']],
    ['eğitim', ['zeders'], ['Hizmet']],
    ['yönetim', ['zebilanco', 'zenira'], ['İşletme', 'Yönetim']],
    ['', TUM_ANAHTARLAR, ['İşletme', 'Hizmet', 'Yönetim']],
  ];
  for (const [sorgu, beklenen, gruplar] of durumlar) {
    await p.fill('#ara', sorgu);
    assert.deepEqual(await kartlar(p), beklenen, sorgu);
    assert.deepEqual(await basliklar(p), gruplar, sorgu);
  }
});

test('Enter in the search field opens the first card, and nothing when the list is empty', async (t) => {
  const p = await sayfa(t);
  await p.fill('#ara', 'xyz');
  assert.equal(await p.$eval('#liste', (l) => l.childElementCount), 0);
  await p.press('#ara', 'Enter');
  assert.deepEqual(await cagrilar(p, 'znUygulamaAc'), []);
  assert.equal(await bilgi(p), null);

  await p.fill('#ara', 'takibi');
  await p.press('#ara', 'Enter');
  assert.deepEqual(await cagrilar(p, 'znUygulamaAc'), [['zeteklif']]);
  assert.equal(await bilgi(p), 'ZETEKLİF açılıyor…');
});

// The centre of a card's check box, where a user would click it, seen or not.
async function kutuOrtasi(p, k) {
  const r = await kart(p, k).locator('.sec').boundingBox();
  return [r.x + r.width / 2, r.y + r.height / 2];
}

test("a click or Enter on a card opens it, a click on the hidden box's corner too", async (t) => {
  const p = await sayfa(t);
  await kart(p, 'zedefter').click();
  assert.deepEqual(await cagrilar(p, 'znUygulamaAc'), [['zedefter']]);
  assert.equal(await bilgi(p), 'ZEDEFTER açılıyor…');

  await dugme(p, 'zekopuk').focus();
  await p.keyboard.press('Enter');
  assert.equal(await bilgi(p), 'ZEKÖPÜK açılıyor…');

  await p.mouse.click(...(await kutuOrtasi(p, 'zenira')));
  assert.deepEqual(await isaretli(p), []);
  assert.deepEqual(await cagrilar(p, 'znUygulamaAc'), [['zedefter'], ['zekopuk'], ['zenira']]);

  // Every click opens, as the launcher's rule says: a double click is two clicks.
  await kart(p, 'zeders').dblclick();
  assert.deepEqual(await cagrilar(p, 'znUygulamaAc').then((c) => c.slice(3)), [['zeders'], ['zeders']]);
});

test('selection mode: button texts, body class, card clicks toggle boxes, a redraw clears the marks', async (t) => {
  const p = await sayfa(t);
  await p.click('#secBtn');
  assert.equal(await p.textContent('#secBtn'), 'Seçimi bitir');
  assert.equal(await p.$eval('body', (b) => b.className), 'kurulum');

  await kart(p, 'zekopuk').click();
  await kart(p, 'zedefter').click();
  await kart(p, 'zearac').click();
  await kart(p, 'zearac').click();
  await p.mouse.click(...(await kutuOrtasi(p, 'zenira')));
  assert.deepEqual(await isaretli(p), ['zedefter', 'zekopuk', 'zenira']);
  assert.deepEqual(await cagrilar(p, 'znUygulamaAc'), []);

  // Enter still opens in selection mode.
  await dugme(p, 'zeders').focus();
  await p.keyboard.press('Enter');
  assert.deepEqual(await cagrilar(p, 'znUygulamaAc'), [['zeders']]);

  await p.fill('#ara', 'ze');
  assert.deepEqual(await isaretli(p), []);

  await p.click('#secBtn');
  assert.equal(await p.textContent('#secBtn'), 'Masaüstü kısayolu seç');
  assert.equal(await p.$eval('body', (b) => b.classList.contains('kurulum')), false);
  assert.equal(await p.locator('.sec').count(), 11);
});

test('keyboard in selection mode: Tab reaches the boxes, Space toggles them and the focused card', async (t) => {
  const p = await sayfa(t);
  const odak = () => p.evaluate(() => {
    const e = document.activeElement;
    return [e.closest('.kart')?.dataset.anahtar ?? e.id, e.className];
  });
  // Outside the mode the hidden boxes are skipped: card to card; Space is a button's, it opens.
  await dugme(p, 'zedefter').focus();
  await p.keyboard.press('Tab');
  assert.deepEqual(await odak(), ['zetezgah', 'ac']);
  await p.keyboard.press('Space');
  assert.deepEqual(await isaretli(p), []);
  assert.deepEqual(await cagrilar(p, 'znUygulamaAc'), [['zetezgah']]);

  await p.click('#secBtn');
  await dugme(p, 'zedefter').focus();
  await p.keyboard.press('Tab');
  assert.deepEqual(await odak(), ['zedefter', 'sec']);
  await p.keyboard.press('Space');
  assert.deepEqual(await isaretli(p), ['zedefter']);
  await p.keyboard.press('Tab');
  assert.deepEqual(await odak(), ['zetezgah', 'ac']);
  await p.keyboard.press('Space');
  await p.keyboard.press('Tab');
  await p.keyboard.press('Space');
  assert.deepEqual(await isaretli(p), ['zedefter']);  // Space marked zetezgah, Space on its box unmarked it
  await p.keyboard.press('Shift+Tab');
  await p.keyboard.press('Space');
  await dugme(p, 'zeders').focus();
  await p.keyboard.press('Space');
  assert.deepEqual(await isaretli(p), ['zedefter', 'zetezgah', 'zeders']);
  assert.deepEqual(await cagrilar(p, 'znUygulamaAc'), [['zetezgah']]);
  assert.equal(await p.$eval('#liste', (l) => l.scrollTop), 0);  // Space did not scroll the list

  // Out of the mode Enter opens. A box hidden while it has the focus (the
  // button clicked without taking it, as WebKit's buttons do) hands it to its card.
  await kart(p, 'zepazar').locator('.sec').focus();
  await p.$eval('#secBtn', (b) => b.click());
  assert.deepEqual(await odak(), ['zepazar', 'ac']);
  await p.keyboard.press('Enter');
  assert.deepEqual(await cagrilar(p, 'znUygulamaAc'), [['zetezgah'], ['zepazar']]);
});

// Text that lies outside its box, cut or hidden: [what, how far] for each offender.
function kesikler() {
  const kesik = [];
  const kutular = [...document.querySelectorAll('.alt, #durumMetin, .kart .ad, .kart .aciklama, #bilgi')]
    .filter((e) => e.getClientRects().length);
  for (const e of kutular) {
    const ad = e.closest('.kart')?.dataset.anahtar ?? (e.id || e.className);
    if (e.scrollWidth > e.clientWidth + 1) kesik.push([ad, 'wider than its box']);
    if (e.scrollHeight > e.clientHeight + 1 && e.id !== 'bilgi') kesik.push([ad, 'taller than its box']);
    const kart = e.closest('.kart');
    if (kart) {
      const r = e.getBoundingClientRect(), k = kart.getBoundingClientRect();
      if (r.right > k.right || r.bottom > k.bottom || r.top < k.top) kesik.push([ad, 'outside its card']);
      const s = kart.querySelector('.sec').getBoundingClientRect();
      if (document.body.classList.contains('kurulum') && e.classList.contains('ad') &&
          r.right > s.left && r.top < s.bottom && r.bottom > s.top) kesik.push([ad, 'under the check box']);
    }
  }
  return kesik;
}

test("at the window's size and at the smallest, every name and line of text can be read whole", async (t) => {
  for (const boyut of [{ width: 1080, height: 720 }, { width: 900, height: 600 }]) {
    const p = await sayfa(t, { boyut });
    assert.deepEqual(await p.evaluate(kesikler), [], JSON.stringify(boyut));
    await p.click('#secBtn');
    assert.deepEqual(await p.evaluate(kesikler), [], JSON.stringify(boyut) + ' selecting');
    // Names longer than any of today's wrap inside their card, which grows.
    const yukseklik = await kart(p, 'zenira').evaluate((k) => k.getBoundingClientRect().height);
    await p.evaluate(() => {
      document.querySelector('.kart[data-anahtar="zenira"] .ad').textContent = 'ZENİRA Yönetim ve Raporlama Merkezi';
      document.querySelector('.kart[data-anahtar="zedefter"] .ad').textContent = 'ZEDEFTER'.repeat(6);
    });
    assert.deepEqual(await p.evaluate(kesikler), [], JSON.stringify(boyut) + ' long names');
    assert.ok(await kart(p, 'zenira').evaluate((k) => k.getBoundingClientRect().height) > yukseklik);
    // The installed state's line too.
    await p.$eval('#durumMetin', (m) => { m.textContent = 'Başlat menüsü › ZENİRA klasöründe her uygulamanın kendi kısayolu var.'; });
    assert.deepEqual(await p.evaluate(kesikler), [], JSON.stringify(boyut) + ' installed');
  }
});

test('the toast wraps a long message onto at most three lines, inside the window and above the footer', async (t) => {
  const satirlar = (p) => p.$eval('#bilgi', (b) => {
    const r = b.getBoundingClientRect(), s = getComputedStyle(b);
    const yukseklik = r.height - parseFloat(s.paddingTop) - parseFloat(s.paddingBottom) -
      parseFloat(s.borderTopWidth) - parseFloat(s.borderBottomWidth);
    // Inside the window and clear of the footer's buttons and status line.
    const icinde = r.left >= 0 && r.right <= innerWidth && r.bottom <= document.querySelector('footer').getBoundingClientRect().top;
    // A wrapped message takes the toast's whole width before it takes another line.
    const dolu = Math.abs(r.width - Math.min(640, innerWidth - 48)) <= 1;
    return { satir: Math.round(yukseklik / parseFloat(s.lineHeight)), icinde, dolu };
  });
  const hata = "kısayollar oluşturulamadı: exit status 1: 'C:\\Users\\ayse.yilmaz\\OneDrive - Yılmaz Gıda\\Masaüstü\\ZEDEFTER.lnk' " +
    'kısayolu oluşturulamadı, erişim reddedildi.';
  for (const boyut of [{ width: 1080, height: 720 }, { width: 900, height: 600 }]) {
    const p = await sayfa(t, { boyut });
    await p.click('#kurBtn');
    await p.evaluate((mesaj) => window.__kurBitir({ ok: false, mesaj }), hata);
    await p.waitForFunction(() => !document.getElementById('bilgi').hidden);
    assert.equal(await bilgi(p), hata);
    const { satir, icinde, dolu } = await satirlar(p);
    assert.ok(satir >= 2 && satir <= 3 && icinde && dolu, `${JSON.stringify(boyut)}: ${satir} lines`);
    assert.equal(await p.$eval('#bilgi', (b) => b.scrollWidth <= b.clientWidth), true);

    await p.click('#kurBtn');
    await p.evaluate((mesaj) => window.__kurBitir({ ok: false, mesaj }), hata.repeat(5));
    await p.waitForFunction((n) => document.getElementById('bilgi').textContent.length === n, hata.length * 5);
    assert.deepEqual(await satirlar(p), { satir: 3, icinde: true, dolu: true });

    await kart(p, 'zedefter').click();
    assert.deepEqual(await satirlar(p), { satir: 1, icinde: true, dolu: false });
  }
});

test('installing: busy button, keys in list order, message, refreshed status', async (t) => {
  const p = await sayfa(t);
  await p.click('#secBtn');
  await kart(p, 'zenira').click();
  await kart(p, 'zedefter').click();
  await p.click('#kurBtn');

  assert.deepEqual(await p.$eval('#kurBtn', (b) => [b.textContent, b.disabled]), ['Kuruluyor…', true]);
  assert.deepEqual(await cagrilar(p, 'znKur'), [[['zedefter', 'zenira']]]);

  const mesaj = 'Kuruldu: C:\\Users\\ayse\\AppData\\Local\\Programs\\ZENIRA\\ZENIRA.exe';
  await p.evaluate((mesaj) => window.__kurBitir({ ok: true, mesaj }), mesaj);
  await p.waitForFunction(() => !document.getElementById('kurBtn').disabled);
  await p.waitForFunction(() => document.getElementById('durum').classList.contains('kurulu'));
  assert.equal(await bilgi(p), mesaj);
  assert.equal(await p.textContent('#durum'), 'Kurulu · 1.1.0');
  assert.equal(await p.textContent('#durumMetin'), 'Başlat menüsü › ZENİRA klasöründe her uygulamanın kendi kısayolu var.');
  assert.equal(await p.textContent('#kurBtn'), 'Kısayolları güncelle');
  assert.equal((await cagrilar(p, 'znDurum')).length, 2);
});

test('already installed on load: installed badge and update button', async (t) => {
  const p = await sayfa(t, { kurulu: true });
  await p.waitForFunction(() => document.getElementById('durum').classList.contains('kurulu'));
  assert.equal(await p.textContent('#durum'), 'Kurulu · 1.1.0');
  assert.equal(await p.textContent('#kurBtn'), 'Kısayolları güncelle');
});

test('a failed or broken installation leaves the suite not installed and the button usable', async (t) => {
  const p = await sayfa(t);
  const hata = 'kısayollar oluşturulamadı: exit status 1';
  await p.click('#kurBtn');
  assert.deepEqual(await cagrilar(p, 'znKur'), [[[]]]);
  await p.evaluate((mesaj) => window.__kurBitir({ ok: false, mesaj }), hata);
  await p.waitForFunction(() => !document.getElementById('kurBtn').disabled);
  assert.equal(await bilgi(p), hata);
  assert.equal(await p.textContent('#durum'), 'Kurulmadı');
  assert.equal(await p.$eval('#durum', (d) => d.classList.contains('kurulu')), false);
  assert.equal(await p.textContent('#kurBtn'), 'Bu bilgisayara kur');

  // A rejected call (a bridge error) must not leave the button busy either.
  await p.click('#kurBtn');
  await p.evaluate(() => window.__kurBitir(null, 'bridge'));
  await p.waitForFunction(() => !document.getElementById('kurBtn').disabled);
  assert.equal(await p.textContent('#kurBtn'), 'Bu bilgisayara kur');
});

test('without host functions nothing throws and the page still works', async (t) => {
  const p = await sayfa(t, { host: false });
  await kart(p, 'zepazar').click();
  assert.equal(await bilgi(p), 'ZEPAZAR açılıyor…');
  await p.click('#kurBtn');
  await p.waitForFunction(() => !document.getElementById('kurBtn').disabled);
  assert.equal(await p.textContent('#kurBtn'), 'Bu bilgisayara kur');
  assert.equal(await p.textContent('#durum'), 'Kurulmadı');
});

test('the toast hides 3500 ms after the latest call', async (t) => {
  const p = await sayfa(t, { saat: true });
  await kart(p, 'zedefter').click();
  await p.clock.runFor(3000);
  await kart(p, 'zetezgah').click();
  assert.equal(await bilgi(p), 'ZETEZGAH açılıyor…');
  await p.clock.runFor(3499);
  assert.equal(await bilgi(p), 'ZETEZGAH açılıyor…');
  await p.clock.runFor(1);
  assert.equal(await bilgi(p), null);
});

// Every screen of the launcher through axe-core's WCAG 2.0/2.1 A and AA rules: none of
// their serious or critical violations. Text over the red glow is something axe leaves
// for review, so each screen is checked once more on the plain page colour.
test('every screen has no serious or critical accessibility violation', async (t) => {
  const ekranlar = [];
  const bak = async (p, ad) => {
    for (const [adi, duz] of [[ad, false], [ad + ', plain background', true]]) {
      if (duz) await p.addStyleTag({ content: 'body { background: #0b1120 !important; }' });
      const s = await erisilebilirlik(p);
      ekranlar.push([adi, sayilar(s)]);
      assert.deepEqual(agirlar(s), [], `${adi}:\n${ozet(s)}`);
    }
  };
  let p = await sayfa(t);
  await bak(p, 'cards');
  await p.fill('#ara', 'takibi');
  await bak(p, 'search');
  await p.fill('#ara', 'yok');
  await bak(p, 'search, nothing found');
  await p.fill('#ara', '');
  await p.click('#secBtn');
  await kart(p, 'zedefter').click();
  await kart(p, 'zenira').click();
  await bak(p, 'selection mode');
  await p.click('#kurBtn');
  await bak(p, 'installing');
  await p.evaluate(() => window.__kurBitir({ ok: false, mesaj: 'kısayollar oluşturulamadı: exit status 1' }));
  await p.waitForFunction(() => !document.getElementById('kurBtn').disabled);
  await bak(p, 'installation failed, toast');
  await p.click('#kurBtn');
  await p.evaluate(() => window.__kurBitir({ ok: true, mesaj: 'Kuruldu: /home/ayse/.local/lib/zenira/zenira' }));
  await p.waitForFunction(() => document.getElementById('durum').classList.contains('kurulu'));
  await bak(p, 'installed, toast');
  await p.click('#secBtn');
  await kart(p, 'zeders').click();
  await bak(p, 'opening, toast');
  p = await sayfa(t, { boyut: { width: 900, height: 600 }, kurulu: true });
  await p.waitForFunction(() => document.getElementById('durum').classList.contains('kurulu'));
  await bak(p, 'smallest window, installed');
  for (const [ad, n] of ekranlar) t.diagnostic(`${ad}: ${JSON.stringify(n)}`);
});

// The page behaviour script in real Chromium, on the addresses the windows really open.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc } from './tarayici.mjs';
import { hostBetigi } from './uzak_sayfa.mjs';

// The script as the host adds it. Kept in one place so the host's own assembly can take over here.
// The behaviour script exactly as the host adds it to every document.
let davranisBetigi;
const davranisMetni = () => davranisBetigi;

const ZEDEFTER = 'https://zedefter.zenira.com.tr/';
const YONETIM = 'https://zenira.com.tr/admin';
const YABANCI = 'https://example.org/';
const HOST = ['znDisAc', 'znBaslik', 'znTamEkran', 'znKucult'];

let tarayici;
before(async () => {
  tarayici = await tarayiciAc();
  davranisBetigi = await hostBetigi('ZENIRA_MASAUSTU');
});
after(async () => { await tarayici?.close(); });

const VARSAYILAN = '<!doctype html><html><head><title>Sayfa</title></head>'
  + '<body><p style="height:3000px">içerik</p></body></html>';

// Host functions are recording stubs that answer promises like the bridge, and print is stubbed too.
// The page's own late listeners report whether the script cancelled the default action.
const STUB = HOST.map((ad) => `window.${ad} = function () { return window.__kaydet('${ad}', ...arguments); };`)
  .concat(`window.print = function () { window.__kaydet('print'); };`).join('\n');
const DINLEYICI = `
  window.addEventListener('click', (e) => window.__kaydet('tik', e.defaultPrevented));
  window.addEventListener('keydown', (e) => {
    if (!['Control', 'Meta', 'Shift', 'Alt'].includes(e.key)) window.__kaydet('tus', e.key, e.defaultPrevented);
  });
  window.addEventListener('wheel', (e) => window.__kaydet('teker', e.defaultPrevented));`;

// One profile and one page per test; its cases are navigations of that page.
// sayfalar: address → body text, or { body, headers }.
async function oturum({ sayfalar = {}, davranissiz = false } = {}) {
  const ctx = await tarayici.newContext();
  const kayit = [];
  const gezinmeler = [];
  await ctx.exposeBinding('__kaydet', (_kaynak, ...arg) => { kayit.push(arg); });
  await ctx.route('**/*', (route) => {
    const istek = route.request();
    if (istek.isNavigationRequest() && istek.frame().parentFrame() === null) gezinmeler.push(istek.url());
    const s = sayfalar[istek.url()] ?? VARSAYILAN;
    route.fulfill({ contentType: 'text/html; charset=utf-8', body: s.body ?? s, headers: s.headers ?? {} });
  });
  await ctx.addInitScript({ content: [STUB, davranissiz ? '' : davranisMetni(), DINLEYICI].join('\n;\n') });
  const page = await ctx.newPage();
  const hatalar = [];
  page.on('pageerror', (h) => hatalar.push(String(h)));
  // Binding calls arrive in order, so a round trip through the binding brings every earlier one in.
  const bosalt = () => page.evaluate(() => window.__kaydet('_'));
  await bosalt();
  return {
    ctx, page, kayit, gezinmeler,
    async git(adres) {
      kayit.length = 0;
      gezinmeler.length = 0;
      await page.goto(adres);
    },
    async cagrilar(ad) {
      await bosalt();
      return kayit.filter((k) => k[0] === ad).map((k) => k.slice(1));
    },
    // for records sent just before the document goes away
    async bekle(ad) {
      for (let i = 0; i < 300 && !kayit.some((k) => k[0] === ad); i++) await new Promise((r) => setTimeout(r, 10));
      return kayit.filter((k) => k[0] === ad).map((k) => k.slice(1));
    },
    async kapat() {
      await ctx.close();
      assert.deepEqual(hatalar, [], 'no error reaches the page');
    },
  };
}

function zoom(page) {
  return page.evaluate(() => {
    let kayitli;
    try { kayitli = localStorage.getItem('zn.zoom'); } catch { kayitli = 'depo yok'; }
    return [document.documentElement.style.zoom, kayitli];
  });
}

async function ctrlBas(page, tus, ctrl = 'Control') {
  await page.keyboard.down(ctrl);
  await page.keyboard.press(tus);
  await page.keyboard.up(ctrl);
}

test('only the marker and window.open are left visible to the page', async () => {
  const adlar = async (davranissiz) => {
    const s = await oturum({ davranissiz });
    await s.git(ZEDEFTER);
    const a = await s.page.evaluate(() => [Object.getOwnPropertyNames(window), String(window.open), window.ZENIRA_MASAUSTU]);
    await s.kapat();
    return a;
  };
  const [yok, yerliOpen] = await adlar(true);
  const [var_, open, isaret] = await adlar(false);
  assert.deepEqual(var_.filter((a) => !yok.includes(a)), ['ZENIRA_MASAUSTU']);
  assert.equal(isaret, true);
  assert.match(yerliOpen, /native code/);
  assert.doesNotMatch(open, /native code/);
});

// [case, page address, link, expectation]
//   git: the window loads that address; iptal: whether the script cancelled the click
//   dis: znDisAc gets that address and the window stays
//   no expectation but iptal: the browser's own behaviour, znDisAc untouched
const BAGLANTILAR = [
  ['vendor domain', ZEDEFTER, '<a href="https://zenira.com.tr/admin">', { git: YONETIM }],
  ['subdomain', YONETIM, '<a href="https://zedefter.zenira.com.tr/faturalar">', { git: ZEDEFTER + 'faturalar' }],
  ['deep subdomain', ZEDEFTER, '<a href="https://a.b.zenira.com.tr/">', { git: 'https://a.b.zenira.com.tr/' }],
  ['host in capitals', ZEDEFTER, '<a href="https://ZENIRA.com.TR/x">', { git: 'https://zenira.com.tr/x' }],
  ['other port and scheme', ZEDEFTER, '<a href="http://zenira.com.tr:8080/">', { git: 'http://zenira.com.tr:8080/' }],
  ['relative, current host', ZEDEFTER + 'panel/', '<a href="rapor?y=2024">', { git: ZEDEFTER + 'panel/rapor?y=2024' }],
  ['foreign page, its own host', YABANCI, '<a href="/b">', { git: YABANCI + 'b' }],
  ['foreign page, vendor domain', YABANCI, '<a href="https://zenira.com.tr/">', { git: 'https://zenira.com.tr/' }],
  ['own, target _blank', ZEDEFTER, '<a target="_blank" href="/yeni">', { git: ZEDEFTER + 'yeni', iptal: true }],
  ['own subdomain, target _BLANK', ZEDEFTER, '<a target="_BLANK" href="https://x.zenira.com.tr/">',
    { git: 'https://x.zenira.com.tr/', iptal: true }],
  ['foreign host', ZEDEFTER, '<a href="https://example.org/a?b=1#c">', { dis: 'https://example.org/a?b=1#c' }],
  ['domain as a bare suffix', ZEDEFTER, '<a href="https://evilzenira.com.tr/">', { dis: 'https://evilzenira.com.tr/' }],
  ['domain as a prefix', ZEDEFTER, '<a href="https://zenira.com.tr.example.org/">',
    { dis: 'https://zenira.com.tr.example.org/' }],
  ['foreign, target _blank', ZEDEFTER, '<a target="_blank" href="http://example.org">', { dis: 'http://example.org/' }],
  ['click on an inner element', ZEDEFTER, '<a href="https://example.org/i"><b id="ic">x</b>',
    { dis: 'https://example.org/i', tikla: '#ic' }],
  ['mailto', ZEDEFTER, '<a href="mailto:satis@example.org">', { dis: 'mailto:satis@example.org' }],
  ['tel', ZEDEFTER, '<a href="tel:+902120000000">', { dis: 'tel:+902120000000' }],
  ['foreign without znDisAc', ZEDEFTER, '<a href="https://example.org/">', { dis: null, eksik: 'znDisAc' }],
  ['download attribute', ZEDEFTER, '<a download href="https://example.org/liste.csv">', { iptal: false }],
  ['"#" alone', ZEDEFTER, '<a href="#">', { iptal: false }],
  ['"#" and a name', ZEDEFTER, '<a href="#bolum">', { iptal: false }],
  ['script address', ZEDEFTER, '<a href="javascript:void(0)">', { iptal: false }],
  ['script address, target _blank (own: loaded here)', ZEDEFTER, '<a target="_blank" href="javascript:void(0)">',
    { iptal: true }],
];

test('link clicks: own addresses stay in the window, foreign ones go to znDisAc', async () => {
  const s = await oturum();
  for (const [ad, adres, html, b] of BAGLANTILAR) {
    await s.git(adres);
    await s.page.evaluate(({ h, eksik }) => {
      if (eksik) delete window[eksik];
      document.body.insertAdjacentHTML('afterbegin', h.replace('>', ' id="l">') + 'bağlantı</a>');
    }, { h: html, eksik: b.eksik });
    const hedef = b.tikla ?? '#l';
    if (b.git) {
      await Promise.all([s.page.waitForURL(b.git), s.page.click(hedef)]);
      assert.deepEqual(await s.bekle('tik'), [[Boolean(b.iptal)]], ad);
      assert.equal(s.ctx.pages().length, 1, `${ad}: no new window`);
      continue;
    }
    await s.page.click(hedef);
    const tik = await s.bekle('tik');
    if ('dis' in b) {
      assert.deepEqual(tik, [[true]], ad);
      assert.deepEqual(await s.cagrilar('znDisAc'), b.dis ? [[b.dis]] : [], ad);
      assert.deepEqual(s.gezinmeler, [adres], `${ad}: the window stays`);
    } else {
      assert.deepEqual(tik, [[b.iptal]], ad);
      assert.deepEqual(s.kayit.filter((k) => k[0] === 'znDisAc'), [], ad);
    }
  }
  await s.kapat();
});

test('window.open: foreign to znDisAc, own in this window, none to the browser', async () => {
  const s = await oturum();
  const ac = (arg) => s.page.evaluate((a) => {
    const w = window.open(...a);
    return w === null ? 'null' : w === window ? 'bu pencere' : 'başka';
  }, arg);
  for (const [arg, dis] of [
    [['https://example.org/a?b=1'], 'https://example.org/a?b=1'],
    [['//example.org/x', '_blank'], 'https://example.org/x'],
    [['tel:123', '_blank'], 'tel:123'],
    [['mailto:a@example.org', '_blank', 'width=300'], 'mailto:a@example.org'],
  ]) {
    await s.git(ZEDEFTER);
    assert.equal(await ac(arg), 'null', arg[0]);
    assert.deepEqual(await s.cagrilar('znDisAc'), [[dis]]);
    assert.deepEqual(s.gezinmeler, [ZEDEFTER]);
  }
  for (const [arg, git] of [
    [['/rapor', '_blank', 'width=300'], ZEDEFTER + 'rapor'],
    [['https://a.b.zenira.com.tr/'], 'https://a.b.zenira.com.tr/'],
  ]) {
    await s.git(ZEDEFTER);
    const [sonuc] = await Promise.all([ac(arg), s.page.waitForURL(git)]);
    assert.equal(sonuc, 'bu pencere', arg[0]);
    assert.equal(s.ctx.pages().length, 1);
    assert.deepEqual(await s.cagrilar('znDisAc'), []);
  }
  await s.git(ZEDEFTER);
  for (const arg of [[], [''], [undefined, '_blank']]) {
    const [yeni, sonuc] = await Promise.all([s.ctx.waitForEvent('page'), ac(arg)]);
    assert.equal(sonuc, 'başka', JSON.stringify(arg));
    await yeni.close();
  }
  assert.deepEqual(await s.cagrilar('znDisAc'), []);
  await s.kapat();
});

test('keyboard zoom steps, limits and reset', async () => {
  const s = await oturum();
  await s.git(ZEDEFTER);
  assert.deepEqual(await zoom(s.page), ['', null]);
  // [modifier, key, root zoom, stored text]
  const ADIMLAR = [
    ['Control', '=', '1.1', '1.1'], ['Control', '+', '1.2', '1.2'], ['Meta', '=', '1.3', '1.3'],
    ['Control', '=', '1.4', '1.4'], ['Control', '=', '1.5', '1.5'], ['Control', '=', '1.6', '1.6'],
    ['Control', '=', '1.7', '1.7'], ['Control', '+', '1.75', '1.75'], ['Control', '=', '1.75', '1.75'],
    ['Control', '0', '', '1'],
    ['Control', '-', '0.9', '0.9'], ['Meta', '-', '0.8', '0.8'], ['Control', '-', '0.7', '0.7'],
    ['Control', '-', '0.67', '0.67'], ['Control', '-', '0.67', '0.67'],
    ['Control', '0', '', '1'],
  ];
  for (const [ctrl, tus, kok, kayitli] of ADIMLAR) {
    await ctrlBas(s.page, tus, ctrl);
    assert.deepEqual(await zoom(s.page), [kok, kayitli], `${ctrl}+${tus}`);
  }
  const tuslar = await s.cagrilar('tus');
  assert.equal(tuslar.length, ADIMLAR.length);
  assert.ok(tuslar.every((t) => t[1] === true), 'every zoom key is cancelled');
  await s.kapat();
});

test('stored zoom: applied at load without limits, kept per origin, storage failures ignored', async () => {
  const KUM = ZEDEFTER + 'kum';
  // a sandboxed document has an opaque origin, where local storage throws
  const s = await oturum({ sayfalar: { [KUM]: { body: VARSAYILAN, headers: { 'content-security-policy': 'sandbox allow-scripts' } } } });
  // [stored text, root zoom after load, after Ctrl + "+"]
  for (const [kayitli, kok, sonra] of [
    ['3', '3', '1.75'], ['0.1', '0.1', '0.67'], ['1.25', '1.25', '1.35'],
    ['abc', '', '1.1'], ['0', '', '1.1'], ['1', '', '1.1'],
  ]) {
    await s.git(ZEDEFTER);
    await s.page.evaluate((k) => localStorage.setItem('zn.zoom', k), kayitli);
    await s.page.reload();
    assert.equal((await zoom(s.page))[0], kok, kayitli);
    await ctrlBas(s.page, '=');
    assert.deepEqual(await zoom(s.page), [sonra, sonra], kayitli);
  }

  await s.git(ZEDEFTER);
  await ctrlBas(s.page, '0');
  await ctrlBas(s.page, '=');
  await ctrlBas(s.page, '=');
  await s.git(YONETIM);
  assert.deepEqual(await zoom(s.page), ['', null]);
  await ctrlBas(s.page, '-');
  await s.git(ZEDEFTER + 'baska');
  assert.deepEqual(await zoom(s.page), ['1.2', '1.2']);
  await s.git(YONETIM);
  assert.deepEqual(await zoom(s.page), ['0.9', '0.9']);

  await s.git(KUM);
  assert.deepEqual(await zoom(s.page), ['', 'depo yok']);
  await ctrlBas(s.page, '=');
  assert.deepEqual(await zoom(s.page), ['1.1', 'depo yok']);
  await s.page.reload();
  assert.deepEqual(await zoom(s.page), ['', 'depo yok']);
  await s.kapat();
});

test('Ctrl + wheel zooms and is cancelled; a wheel with no vertical part zooms out', async () => {
  const s = await oturum();
  await s.git(ZEDEFTER);
  await s.page.mouse.move(100, 100);
  // [modifier, horizontal, vertical, root zoom, cancelled]
  for (const [ctrl, x, y, kok, iptal] of [
    ['Control', 0, -100, '1.1', true], ['Control', 0, -3, '1.2', true], ['Meta', 0, 100, '1.1', true],
    ['Control', 40, 0, '', true], ['Control', 0, 0, '0.9', true], [null, 0, -100, '0.9', false],
  ]) {
    if (ctrl) await s.page.keyboard.down(ctrl);
    await s.page.mouse.wheel(x, y);
    if (ctrl) await s.page.keyboard.up(ctrl);
    assert.equal((await zoom(s.page))[0], kok, `${ctrl} ${x},${y}`);
    assert.deepEqual((await s.cagrilar('teker')).at(-1), [iptal]);
  }
  await s.kapat();
});

test('F11 and Ctrl+M call the host; a missing host function still cancels; a cancelled key is left alone', async () => {
  const s = await oturum();
  // [case, page set-up, key, host calls, cancelled]
  const DURUMLAR = [
    ['F11', null, 'F11', [['znTamEkran']], true],
    ['Shift+F11', null, 'Shift+F11', [['znTamEkran']], true],
    ['Ctrl+M', null, 'Control+m', [['znKucult']], true],
    ['Meta+Shift+M', null, 'Meta+Shift+M', [['znKucult']], true],
    ['F11 without znTamEkran', 'delete window.znTamEkran', 'F11', [], true],
    ['Ctrl+M without znKucult is not ours', 'delete window.znKucult', 'Control+m', [], false],
    ['plain M', null, 'm', [], false],
    ['F11 already cancelled by the page', "addEventListener('keydown', (e) => e.preventDefault(), true)", 'F11', [], true],
    ['Ctrl+P already cancelled by the page', "addEventListener('keydown', (e) => e.preventDefault(), true)",
      'Control+p', [], true],
  ];
  for (const [ad, hazirlik, tus, cagri, iptal] of DURUMLAR) {
    await s.git(ZEDEFTER);
    if (hazirlik) await s.page.evaluate(hazirlik);
    await s.page.keyboard.press(tus);
    assert.equal((await s.cagrilar('tus')).at(-1)[1], iptal, ad);
    assert.deepEqual(s.kayit.filter((k) => ['znTamEkran', 'znKucult', 'print'].includes(k[0])), cagri, ad);
  }
  await s.kapat();
});

test('reload, print and history keys', async () => {
  const s = await oturum();
  await s.git(ZEDEFTER);
  for (const tus of ['F5', 'Control+r', 'Control+Shift+R', 'Meta+r', 'Alt+F5', 'Control+F5']) {
    await s.page.evaluate(() => { window.eski = true; });
    await Promise.all([s.page.waitForEvent('load'), s.page.keyboard.press(tus)]);
    assert.equal(await s.page.evaluate(() => window.eski), undefined, `${tus} reloads`);
  }
  assert.equal(s.gezinmeler.length, 7);
  for (const tus of ['Control+p', 'Control+Shift+P', 'Meta+p']) await s.page.keyboard.press(tus);
  assert.equal((await s.cagrilar('print')).length, 3);
  assert.deepEqual((await s.cagrilar('tus')).filter((t) => /^[pP]$/.test(t[0])).map((t) => t[1]), [true, true, true]);

  await s.git(ZEDEFTER + 'ikinci');
  await Promise.all([s.page.waitForURL(ZEDEFTER), s.page.keyboard.press('Alt+ArrowLeft')]);
  await Promise.all([s.page.waitForURL(ZEDEFTER + 'ikinci'), s.page.keyboard.press('Alt+ArrowRight')]);
  await s.kapat();
});

test('a page that sets __msKabuk keeps its keys and wheel; links and title still work', async () => {
  const sayfalar = {
    [ZEDEFTER]: '<!doctype html><title>Etiket</title><body style="height:3000px">'
      + '<script>window.__msKabuk = true;</script><a id="l" href="https://example.org/">dış</a>',
  };
  const s = await oturum({ sayfalar });
  await s.git(ZEDEFTER);
  const TUSLAR = ['F5', 'Control+r', 'Control+p', 'Control+=', 'F11', 'Alt+ArrowLeft'];
  for (const tus of TUSLAR) await s.page.keyboard.press(tus);
  await s.page.mouse.move(100, 100);
  await s.page.keyboard.down('Control');
  await s.page.mouse.wheel(0, -100);
  await s.page.keyboard.up('Control');
  assert.deepEqual((await s.cagrilar('tus')).map((t) => t[1]), TUSLAR.map(() => false));
  assert.deepEqual(await s.cagrilar('teker'), [[false]]);
  assert.deepEqual(s.kayit.filter((k) => ['print', 'znTamEkran'].includes(k[0])), []);
  assert.deepEqual(await zoom(s.page), ['', null]);
  assert.deepEqual(s.gezinmeler, [ZEDEFTER]);

  await s.page.click('#l');
  assert.deepEqual(await s.cagrilar('znDisAc'), [['https://example.org/']]);
  assert.deepEqual(await s.cagrilar('znBaslik'), [['Etiket']]);
  await s.kapat();
});

test('the title follows the existing title element only', async () => {
  const sayfalar = {
    [ZEDEFTER]: '<!doctype html><html><head><title>  Faturalar  </title></head><body></body></html>',
    [YONETIM]: '<!doctype html><html><head></head><body></body></html>',
  };
  const s = await oturum({ sayfalar });
  await s.git(ZEDEFTER);
  assert.deepEqual(await s.cagrilar('znBaslik'), [['Faturalar']]);
  await s.page.evaluate(() => { document.title = 'Yeni fatura'; });
  await s.page.evaluate(() => { document.querySelector('title').textContent = 'İrsaliye'; });
  // The title's own text node changed in place.
  await s.page.evaluate(() => { document.querySelector('title').firstChild.data = 'Kasa'; });
  await s.page.evaluate(() => {
    const yeni = document.createElement('title');
    yeni.textContent = 'Değiştirildi';
    document.querySelector('title').replaceWith(yeni);
  });
  await s.page.evaluate(() => { document.title = 'Yine değişti'; });
  assert.deepEqual(await s.cagrilar('znBaslik'), [['Faturalar'], ['Yeni fatura'], ['İrsaliye'], ['Kasa']]);

  // no title element: the empty text once, nothing watched
  await s.git(YONETIM);
  await s.page.evaluate(() => { document.title = 'Sonradan'; });
  assert.deepEqual(await s.cagrilar('znBaslik'), [['']]);
  await s.kapat();
});

// Pasting 50,000 spreadsheet rows from the X clipboard into ZERAF's import dialog at
// 50,000 stored products, in the real WebKitGTK window under Xvfb (1366 × 768), as a
// shop does it: the rows held on the clipboard by another program (masaustu_pano),
// Ctrl+V and a click on "Aktar" sent through the X server, the stored list watched
// on disk. The label program's window (olcum_yerel: the same window and host as
// zenira-zeraf) shows the label page with a small reporting script added: it opens the
// import dialog, notes when the paste event, the counts, the table and the save happen
// (Date.now(), the same clock as this script's), and, once the list is saved, times the
// yardsticks in the same page: ZN.urunleriCoz of the same text, JSON.stringify of the
// resulting list and one plain write of it (znVeriYaz). "Aktar" is clicked as soon as
// the preview is drawn: the human's pause is taken as zero. Prints figures; asserts
// nothing.   node bench/zeraf/yapistir_webkit.mjs [products] [runs]
import { spawn, execFileSync } from 'node:child_process';
import { existsSync, readFileSync, writeFileSync, mkdirSync, statSync, rmSync, mkdtempSync } from 'node:fs';
import { join } from 'node:path';
import { tmpdir } from 'node:os';
import { ekranAc, panoTut, atla, baslat, pencereBul, xdotool, beklenen, bekle, profil } from '../../tests/masaustu/ortak.mjs';
import { urunListesi, satirlar, orta, ms, yuk, makine } from './ortak.mjs';

const N = Number(process.argv[2] || 50000);
const TEKRAR = Number(process.argv[3] || 3);
const derleme = process.env.ZENIRA_DERLEME || join(import.meta.dirname, '..', '..', 'build');
const YEREL = join(derleme, 'olcum_yerel');
const PANO = join(derleme, 'masaustu_pano');
const SAYFA = join(derleme, 'gen', 'sayfalar', 'zeraf.html');
// ZN.yaz's wait before a delayed write (pages/ortak.js).
const GECIKME = 350;

const eksik = [YEREL, PANO, SAYFA].find((f) => !existsSync(f));
if (atla || eksik) {
  console.log(`skipped: ${atla || `${eksik} is not built`}`);
  process.exit(0);
}

// Added to the label page: marks on the page's clock and Date.now(), handed out as
// small documents (olcum-hazir, olcum-onizleme, olcum-sonuc).
// `bekleyerek`: the import's save left to ZN.yaz's wait, as before it started once the
// table was drawn (the page's early start finds nothing to run).
const rapor = (bekleyerek) => `<script>
(() => {
  const r = {};
  const not = (ad) => { if (r[ad] === undefined) r[ad] = Date.now(); };
  const cizilince = (ad, sonra) => requestAnimationFrame(() => setTimeout(() => { not(ad); if (sonra) sonra(); }, 0));
  const belge = (ad, v) => window.znVeriYaz(ad, JSON.stringify(v));
  addEventListener('paste', () => not('yapistirOlayi'), true);
  addEventListener('mousedown', () => { if (r.onizlemeCizildi !== undefined) not('fareBasildi'); }, true);
  // Asked for before the page's own click handler runs, so the frame's mark comes
  // before any task the page queues after that frame.
  addEventListener('click', (e) => {
    if (e.target.id !== 'aAktar' || r.aktarOlayi !== undefined) return;
    not('aktarOlayi');
    cizilince('tabloCizildi');
    if (${bekleyerek}) {
      const asil = ZN.bekleyenleriYaz;
      ZN.bekleyenleriYaz = () => Promise.resolve(true);
      setTimeout(() => { ZN.bekleyenleriYaz = asil; }, 1000);
    }
  }, true);
  addEventListener('click', (e) => { if (e.target.id === 'aAktar') not('aktarBitti'); });
  // The save: when ZN.yaz is asked for it, when its delayed turn starts, the write's call and answer.
  const yaz = ZN.yaz;
  ZN.yaz = function (ad, veri, hemen) {
    if (ad === 'urunler' && typeof veri === 'function' && r.aktarOlayi !== undefined) {
      not('kayitIstendi');
      const fn = veri;
      veri = function () { not('kayitBasladi'); return fn.apply(this, arguments); };
    }
    return yaz.call(this, ad, veri, hemen);
  };
  for (const f of ['znVeriYaz', 'znVeriYazSurumlu']) {
    const asil = window[f];
    window[f] = function (ad, metin) {
      if (ad !== 'urunler' || r.aktarOlayi === undefined || r.yazCagrildi !== undefined) return asil.apply(this, arguments);
      not('yazCagrildi');
      r.yazBayt = metin.length;
      return Promise.resolve(asil.apply(this, arguments))
        .then((v) => { not('yazYanitlandi'); setTimeout(olcutler, 2000); return v; });
    };
  }
  // The paste's own reading, part by part, beside the wall time it takes.
  const coz = ZN.urunleriCoz;
  const okuyucu = ZN.urunOkuyucu;
  r.parcaCoz = 0;
  r.parcaSayisi = 0;
  ZN.urunOkuyucu = function () {
    const o = okuyucu.apply(this, arguments);
    const ilerle = o.ilerle;
    o.ilerle = function () {
      if (r.yapistirOlayi === undefined || r.onizlemeVeri !== undefined) return ilerle.apply(this, arguments);
      const t = performance.now();
      try { return ilerle.apply(this, arguments); } finally { r.parcaCoz += performance.now() - t; r.parcaSayisi++; }
    };
    return o;
  };
  const ipucu = document.getElementById('aIpucu');
  new MutationObserver((l, mo) => {
    if (!ipucu.textContent.includes('satır okundu') || r.yapistirOlayi === undefined) return;
    mo.disconnect();
    not('onizlemeVeri');
    r.ipucu = ipucu.textContent;
    cizilince('onizlemeCizildi', () => {
      const b = document.getElementById('aAktar').getBoundingClientRect();
      r.aktarDugmesi = [Math.round(b.left + b.width / 2), Math.round(b.top + b.height / 2)];
      belge('olcum-onizleme', r);
    });
  }).observe(ipucu, { childList: true, characterData: true, subtree: true });
  // The yardsticks, in this page, once the save is answered.
  async function olcutler() {
    r.urunSayisi = ZERAF.durum.urunler.length;
    const metin = JSON.parse(await window.znVeri('olcum-metin'));
    let t = performance.now();
    r.cozulen = coz(metin).length;
    r.tekCoz = performance.now() - t;
    t = performance.now();
    const s = JSON.stringify(ZERAF.durum.urunler);
    r.stringify = performance.now() - t;
    t = performance.now();
    await window.znVeriYaz('olcum-kopya', s);
    r.sadeYaz = performance.now() - t;
    await belge('olcum-sonuc', r);
    window.znKapat();
  }
  ZERAF.hazir.then(() => {
    ZERAF.aktar.iceAktarAc();
    cizilince('diyalogAcik', () => belge('olcum-hazir', { tamam: true }));
  });
})();
</script>`;

// The key and the click go through XTest from a helper already running (xgonder.c).
const araclar = mkdtempSync(join(tmpdir(), 'zeraf-yapistir-'));
const XGONDER = join(araclar, 'xgonder');
execFileSync('cc', ['-O2', '-o', XGONDER, join(import.meta.dirname, 'xgonder.c'), '-lX11', '-lXtst']);
function gonderici(ekran) {
  const c = spawn(XGONDER, [], { env: { ...process.env, DISPLAY: ekran.DISPLAY }, stdio: ['pipe', 'pipe', 'inherit'] });
  const gonder = (istek) => new Promise((coz) => {
    c.stdout.once('data', coz);
    c.stdin.write(istek + '\n');
  });
  gonder.kapat = () => c.kill();
  return gonder;
}

const urunler = urunListesi(N);
const metin = satirlar(urunler);
const liste = JSON.stringify(urunler);
const yeni = new Set(urunler.map((u) => u.barkod));
const beklenenSayi = N + metin.split('\r\n').slice(1).filter((s) => !yeni.has(s.split('\t')[0])).length;
const sayfa = readFileSync(SAYFA, 'utf8');
const son = sayfa.lastIndexOf('</body>');
const html = (bekleyerek) => sayfa.slice(0, son) + rapor(bekleyerek) + sayfa.slice(son);

// The moment the file changes (a new file renamed into place), polled every 2 ms.
async function degisince(dosya, once) {
  const imza = () => { try { const s = statSync(dosya); return `${s.ino}/${s.mtimeMs}/${s.size}`; } catch { return ''; } };
  for (;;) {
    const i = imza();
    if (i !== '' && i !== once) return { zaman: Date.now(), imza: i };
    await bekle(2);
  }
}
const imzasi = (dosya) => { const s = statSync(dosya); return `${s.ino}/${s.mtimeMs}/${s.size}`; };

async function tur(ekran, gonder, bekleyerek) {
  const p = profil();
  mkdirSync(p.veri, { recursive: true });
  const urunDosyasi = join(p.veri, 'urunler.json');
  writeFileSync(urunDosyasi, liste);
  writeFileSync(join(p.veri, 'olcum-metin.json'), JSON.stringify(metin));
  const sayfaDosyasi = join(p.ev, 'zeraf.html');
  writeFileSync(sayfaDosyasi, html(bekleyerek));
  const s = baslat(YEREL, [sayfaDosyasi], { ...p.ortam, DISPLAY: ekran.DISPLAY, ZENIRA_OLCUM: '1' });
  const govde = [];
  s.cocuk.stderr.on('data', (d) => {
    for (const m of String(d).matchAll(/govde POST (\d+)\/\d+ bytes: body read ([\d.]+) ms, host ([\d.]+) ms, handover ([\d.]+) ms/g)) {
      govde.push({ zaman: Date.now(), bayt: Number(m[1]), okuma: Number(m[2]), ev: Number(m[3]), teslim: Number(m[4]) });
    }
  });
  const oku = (ad) => { const f = join(p.veri, `${ad}.json`); return existsSync(f) ? JSON.parse(readFileSync(f, 'utf8')) : undefined; };
  try {
    const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
    xdotool(ekran.DISPLAY, 'windowmove', pencere, '0', '0');
    xdotool(ekran.DISPLAY, 'windowsize', pencere, '1366', '768');
    await beklenen('the list read and the import dialog open', () => oku('olcum-hazir'), 180000, 50);
    // The keyboard goes where the pointer is: over the window's text area, left alone to settle.
    xdotool(ekran.DISPLAY, 'mousemove', '--window', pencere, '680', '300');
    xdotool(ekran.DISPLAY, 'windowfocus', pencere);
    await bekle(2000);
    const once = imzasi(urunDosyasi);
    const v = Date.now();
    await gonder('tus Control_L+v');
    const on = await beklenen('the preview with its counts', () => oku('olcum-onizleme'), 120000, 2);
    const kayit = degisince(urunDosyasi, once);
    // The pointer on "Aktar" first, as a hand is before it presses.
    xdotool(ekran.DISPLAY, 'mousemove', '--window', pencere, String(on.aktarDugmesi[0]), String(on.aktarDugmesi[1]));
    const a = Date.now();
    await gonder('tikla');
    let disk = await kayit;
    // Complete: the stored list parses with every product (a torn or earlier file would not).
    let kayitli = JSON.parse(readFileSync(urunDosyasi, 'utf8'));
    while (kayitli.length !== beklenenSayi) {
      console.log(`  the stored list held ${kayitli.length} products, not ${beklenenSayi}: waiting on`);
      disk = await degisince(urunDosyasi, disk.imza);
      kayitli = JSON.parse(readFileSync(urunDosyasi, 'utf8'));
    }
    const r = await beklenen('the yardsticks', () => oku('olcum-sonuc'), 180000, 50);
    await s.bitis;
    const ev = govde.filter((g) => g.bayt > 1e6);
    return { ...r, v, a, disk: disk.zaman, sayi: kayitli.length, ev: ev[0], evOlcut: ev[1] };
  } finally {
    s.cocuk.kill();
    rmSync(p.ev, { recursive: true, force: true });
  }
}

const ekran = await ekranAc(1366, 768);
const gonder = gonderici(ekran);
const dosya = join(ekran.DISPLAY.replace(':', '/tmp/zeraf-yapistir-') + '.tsv');
writeFileSync(dosya, metin);
const pano = await panoTut(PANO, dosya, ekran.DISPLAY);
try {
  console.log(`Paste ${N} rows (${(Buffer.byteLength(metin) / 1048576).toFixed(1)} MB, tab-separated, half of them new products) ` +
    `from the X clipboard into ${N} stored products (${(Buffer.byteLength(liste) / 1048576).toFixed(1)} MB), WebKitGTK under Xvfb ` +
    `1366 × 768, median of ${TEKRAR}; ${makine()}`);
  // Each run twice, alternating: as the page does it, and with the save left to ZN.yaz's wait.
  const l = { simdi: [], bekleyerek: [] };
  for (let i = 0; i < TEKRAR; i++) {
    for (const yol of ['simdi', 'bekleyerek']) {
      const r = await tur(ekran, gonder, yol === 'bekleyerek');
      if (i === 0 && yol === 'simdi') {
        console.log(`  preview: "${r.ipucu}"`);
        console.log(`  ${r.sayi} products stored after "Aktar" (${r.urunSayisi} in the page, ${r.cozulen} rows parsed by the yardstick);` +
          ` the save wrote ${(r.yazBayt / 1048576).toFixed(1)} M characters`);
      }
      const x = {
        onizleme: r.onizlemeCizildi - r.v,
        yapistirOlayi: r.yapistirOlayi - r.v,
        sayildi: r.onizlemeVeri - r.yapistirOlayi,
        parcaCoz: r.parcaCoz,
        parcaSayisi: r.parcaSayisi,
        cizim: r.onizlemeCizildi - r.onizlemeVeri,
        tablo: r.tabloCizildi - r.a,
        basildi: r.fareBasildi - r.a,
        tiklama: r.aktarOlayi - r.a,
        aktarJs: r.aktarBitti - r.aktarOlayi,
        disk: r.disk - r.a,
        bekleme: r.kayitBasladi - r.kayitIstendi,
        sayfaKayit: r.yazCagrildi - r.kayitBasladi,
        yazma: r.disk - r.yazCagrildi,
        evYazma: r.ev ? r.ev.okuma + r.ev.ev + r.ev.teslim : NaN,
        evOkuma: r.ev ? r.ev.okuma : NaN,
        evDepo: r.ev ? r.ev.ev : NaN,
        yanit: r.yazYanitlandi - r.yazCagrildi,
        toplam: (r.onizlemeCizildi - r.v) + (r.disk - r.a),
        tekCoz: r.tekCoz,
        stringify: r.stringify,
        sadeYaz: r.sadeYaz,
        evOlcut: r.evOlcut ? r.evOlcut.okuma + r.evOlcut.ev + r.evOlcut.teslim : NaN,
      };
      x.sadeKayit = x.stringify + x.sadeYaz;
      l[yol].push(x);
      console.log(`  run ${i + 1}${yol === 'simdi' ? ', as the page does it   ' : ', the save after the wait'}: ` +
        `paste → saved ${ms(x.toplam)}, load ${yuk()}`);
    }
  }
  console.log(`${' '.repeat(54)}save at once   after the wait (${GECIKME} ms)`);
  const satir = (ad, k) => console.log(`  ${ad.padEnd(50)}${ms(orta(l.simdi.map((x) => x[k])))}${ms(orta(l.bekleyerek.map((x) => x[k])))}`);
  satir('Ctrl+V sent → preview with counts drawn', 'onizleme');
  satir('  Ctrl+V sent → paste event (clipboard to page)', 'yapistirOlayi');
  satir('  paste event → counts in the hint', 'sayildi');
  satir(`    of which reading (ZN.urunOkuyucu, ${l.simdi[0].parcaSayisi ?? '?'} parts)`, 'parcaCoz');
  satir('  counts → drawn', 'cizim');
  satir('"Aktar" clicked → table redrawn', 'tablo');
  satir('  button press sent → seen by the page', 'basildi');
  satir('  press sent → click event', 'tiklama');
  satir('  merge into the list, table built (script)', 'aktarJs');
  satir('"Aktar" clicked → urunler complete on disk', 'disk');
  satir('  asked (ZN.yaz) → the save\'s turn', 'bekleme');
  satir('  the save\'s script (merge, record texts, join)', 'sayfaKayit');
  satir('  the write: called → file renamed in place', 'yazma');
  satir('    of which the host: body read from the engine', 'evOkuma');
  satir('    of which the host: store (temp file, version…)', 'evDepo');
  satir('  the write: called → answered in the page', 'yanit');
  satir('paste → saved (the click at once)   target 1500', 'toplam');
  console.log('  yardsticks in the same window:');
  satir('  ZN.urunleriCoz of the same text', 'tekCoz');
  satir('  JSON.stringify of the resulting list', 'stringify');
  satir('  znVeriYaz of that text (plain write)', 'sadeYaz');
  satir('    of which the host', 'evOlcut');
  satir('  plain save: stringify + write', 'sadeKayit');
  console.log(`  load average after: ${yuk()}`);
} finally {
  pano.cocuk.kill();
  gonder.kapat();
  ekran.kapat();
  rmSync(dosya, { force: true });
  rmSync(araclar, { recursive: true, force: true });
  process.exit(0);
}

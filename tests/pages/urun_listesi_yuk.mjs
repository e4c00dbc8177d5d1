// Two real host processes on one profile, zenira-uzak-zeraf and zenira-uzak-zegor, each
// playing its page in headless Chromium, working on the one product list at random:
// label edits saved delayed and at once, kiosk quick fixes and imports through the
// management screen, reloads, and kill -9 of either process at any moment. A model keeps
// every change the user was told is saved (a save answered true, the kiosk's success
// notice); each must be in the stored list at every check, the end included. The test
// command runs it briefly (tests/pages/urun_listesi.test.mjs), bench/urun_listesi/yuk.mjs
// for minutes.
import { readFileSync, mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { uzakSayfa } from './uzak_sayfa.mjs';
import { programProfili } from '../surucu/uzak.mjs';
import { ZERAF } from './zeraf/zeraf.mjs';
import { kioskAc, urun } from './zegor/kiosk.mjs';

function ean13(on2) {
  let t = 0;
  for (let i = 0; i < 12; i++) t += Number(on2[i]) * (i % 2 ? 3 : 1);
  return on2 + ((10 - (t % 10)) % 10);
}

const bekle = (ms) => new Promise((r) => setTimeout(r, ms));

// Runs `saniye` seconds, and on (up to three times that) until `enAzOnay` changes were
// acknowledged: a loaded machine gets through fewer rounds in the same time.
export async function yukTesti(tarayici, { saniye = 25, urunSayisi = 300, tohum = Date.now() >>> 0, enAzOnay = 0,
  gunluk = () => {} } = {}) {
  let s = tohum;
  const rnd = () => {
    s = (s + 0x6D2B79F5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const sec = (a) => a[Math.floor(rnd() * a.length)];

  // Each product has one owner, so that the model knows which acknowledged value is the
  // last: the label program edits the first third, the kiosk fixes the second and
  // imports over the third (and adds new products).
  const liste = [];
  for (let i = 0; i < urunSayisi; i++) {
    liste.push(urun(ean13('869' + String(i).padStart(9, '0')), 'Ürün ' + i, 10 + i, { id: 'p' + i, fiyatTarih: 1, basildi: 2 }));
  }
  const etiketin = liste.filter((_, i) => i % 3 === 0), hizlinin = liste.filter((_, i) => i % 3 === 1),
    aktarimin = liste.filter((_, i) => i % 3 === 2);
  const pr = programProfili('zegor', { urunler: liste });
  const klasor = join(pr.ortam.LOCALAPPDATA, 'Programs', 'ZENIRA-zeraf');
  mkdirSync(klasor, { recursive: true });
  writeFileSync(join(klasor, 'ZERAF.exe'), '');

  // key -> { gecmis: every value tried, in order; ack: the index of the last acknowledged }
  const model = new Map();
  const anahtar = (id, alan) => id + '.' + alan;
  for (const u of liste) {
    model.set(anahtar(u.id, 'fiyat'), { gecmis: [u.fiyat], ack: 0 });
    model.set(anahtar(u.id, 'adet'), { gecmis: [u.adet], ack: 0 });
  }
  const dene = (k, v) => {
    if (!model.has(k)) model.set(k, { gecmis: [], ack: -1 });
    model.get(k).gecmis.push(v);
  };
  const r = { tur: 0, onaylanan: 0, cakisma: 0, oldurme: 0, yeniden: 0, okuma: 0, yirtik: 0, kayiplar: [] };
  const onayla = (k, v) => {
    const m = model.get(k);
    m.ack = m.gecmis.lastIndexOf(v);
    r.onaylanan++;
  };
  // The acknowledged values as a reader may first see them: taken before the read.
  const anlik = () => new Map([...model].map(([k, m]) => [k, m.ack]));
  // A list (stored, or as a page loaded it) against what was acknowledged before it was
  // read: it must hold that value or one tried after it (which may have landed since).
  const kontrol = (l, izinli, nerede) => {
    const idIle = new Map(), barkodIle = new Map();
    for (const u of l) {
      if (!u) continue;
      idIle.set(u.id, u);
      barkodIle.set(u.barkod, u);
    }
    for (const [k, ack] of izinli) {
      if (ack < 0) continue; // never acknowledged
      const m = model.get(k);
      const izin = m.gecmis.slice(ack);
      const [bas, alan] = k.split('.');
      const u = bas.startsWith('yeni:') ? barkodIle.get(bas.slice(5)) : idIle.get(bas);
      const v = u ? u[alan] : undefined;
      if (!izin.includes(v)) r.kayiplar.push({ nerede, anahtar: k, bulunan: v, onaylanan: m.gecmis[ack] });
    }
  };
  let sayac = 1000;
  const yeniDeger = () => ++sayac;
  const belgeYolu = join(pr.veri, 'urunler.json');
  const belgeOku = () => {
    r.okuma++;
    try {
      return JSON.parse(readFileSync(belgeYolu, 'utf8'));
    } catch (e) {
      r.yirtik++;
      return null;
    }
  };
  const cakismaSay = (p) => p.dinle((o) => {
    if (o.olay === 'betikCalistir' && o.betik.includes('"durum":"cakisma"')) r.cakisma++;
  });

  let bitti = false;
  const son = Date.now() + saniye * 1000;
  const pencereler = { etiket: null, kiosk: null };

  async function oldur(w) {
    w.p.oldur();
    await w.p.bitis;
    await w.sayfa.context().close().catch(() => {});
  }

  // ---- the label program ----
  let etiketBekleyen = new Map(); // key -> latest value edited, not yet acknowledged
  async function etiketAc() {
    const izin = anlik();
    const w = await uzakSayfa(tarayici, { program: ZERAF, ortam: pr.ortam });
    cakismaSay(w.p);
    pencereler.etiket = w;
    await w.sayfa.evaluate(() => window.ZERAF.hazir);
    kontrol(await w.sayfa.evaluate(() => window.ZERAF.durum.urunler), izin, 'label program opened');
    etiketBekleyen = new Map();
    r.yeniden++;
  }
  async function etiketTur() {
    const w = pencereler.etiket;
    if (!w) return; // killed just now
    const u = sec(etiketin);
    const alan = rnd() < 0.7 ? 'fiyat' : 'adet';
    const v = alan === 'fiyat' ? yeniDeger() : 1 + Math.floor(rnd() * 99);
    dene(anahtar(u.id, alan), v);
    etiketBekleyen.set(anahtar(u.id, alan), v);
    await w.sayfa.evaluate(([id, alan, v]) => {
      const x = window.ZERAF.durum.urunler.find((y) => y.id === id);
      if (x) window.ZERAF.durum.urunDegistir(x, { [alan]: v });
      window.ZERAF.kayit.kaydet();
    }, [u.id, alan, v]);
    if (rnd() < 0.4) {
      const kayit = new Map(etiketBekleyen);
      if ((await w.sayfa.evaluate(() => window.ZN.bekleyenleriYaz())) === true) {
        for (const [k, v] of kayit) if (etiketBekleyen.get(k) === v) { onayla(k, v); etiketBekleyen.delete(k); }
      }
    }
    if (rnd() < 0.05) { // the user closes the window and opens it again
      pencereler.etiket = null;
      await w.kapat();
      await etiketAc();
    }
  }

  // ---- the kiosk ----
  async function kioskAcVeYonet() {
    const izin = anlik();
    const k = await kioskAc(tarayici, { profil: pr });
    cakismaSay(k.p);
    pencereler.kiosk = k;
    kontrol(await k.sayfa.evaluate(() => ZEGOR.durum.urunler), izin, 'kiosk opened');
    await k.yonetimeGir();
    r.yeniden++;
  }
  async function bildirimBekle(k) {
    await k.sonunda(() => document.querySelector('#bildirim .bld'), undefined, { en: 400 });
    return k.sayfa.evaluate(() => document.querySelector('#bildirim .bld').classList.contains('ok'));
  }
  async function kioskTur() {
    const k = pencereler.kiosk;
    if (!k) return;
    await k.sayfa.evaluate(() => document.querySelectorAll('.bld').forEach((b) => b.remove()));
    const secim = rnd();
    if (secim < 0.5) {
      const u = sec(hizlinin);
      const v = yeniDeger();
      dene(anahtar(u.id, 'fiyat'), v);
      await k.sayfa.fill('#hAra', u.barkod);
      await k.sayfa.fill('#hFiyat', String(v));
      await k.sayfa.click('#hKaydet');
      if (await bildirimBekle(k)) onayla(anahtar(u.id, 'fiyat'), v);
    } else if (secim < 0.9) {
      const satirlar = [];
      const degisen = [];
      for (let i = 0; i < 1 + Math.floor(rnd() * 3); i++) {
        const u = sec(aktarimin);
        if (degisen.some(([k]) => k === anahtar(u.id, 'fiyat'))) continue;
        const v = yeniDeger();
        satirlar.push(`${u.barkod};${u.ad};${v}`);
        degisen.push([anahtar(u.id, 'fiyat'), v]);
      }
      if (rnd() < 0.5) {
        const b = ean13('868' + String(yeniDeger()).padStart(9, '0'));
        const v = yeniDeger();
        satirlar.push(`${b};Yeni ${b};${v}`);
        degisen.push(['yeni:' + b + '.fiyat', v]);
      }
      for (const [k, v] of degisen) dene(k, v);
      await k.sayfa.fill('#aMetin', 'Barkod;Ürün adı;Fiyat\n' + satirlar.join('\n'));
      await k.sayfa.click('#aAktar');
      if (await bildirimBekle(k)) for (const [kk, v] of degisen) onayla(kk, v);
    } else {
      const izin = anlik();
      await k.sayfa.evaluate(() => ZEGOR.durum.yukleUrun());
      kontrol(await k.sayfa.evaluate(() => ZEGOR.durum.urunler), izin, 'kiosk reloaded');
      r.yeniden++;
    }
  }

  async function oyuncu(ad, ac, tur) {
    while (!bitti) {
      try {
        if (!pencereler[ad]) await ac();
        await tur();
        r.tur++;
      } catch (e) {
        // killed under it; the window is made anew
        if (pencereler[ad] && !bitti) {
          const w = pencereler[ad];
          pencereler[ad] = null;
          await oldur(w).catch(() => {});
        }
        if (!bitti && !String(e).match(/closed|Target|crash|never came|detached/i)) gunluk('error: ' + e);
      }
      await bekle(rnd() * 150);
    }
  }

  async function olduren() {
    while (!bitti) {
      // A window that opens on a large list under load needs a few seconds before it works.
      await bekle(3000 + rnd() * 7000);
      if (bitti) break;
      const ad = rnd() < 0.5 ? 'etiket' : 'kiosk';
      const w = pencereler[ad];
      if (!w) continue;
      pencereler[ad] = null;
      r.oldurme++;
      await oldur(w);
    }
  }

  async function izleyici() {
    while (!bitti) {
      const izin = anlik();
      const l = belgeOku();
      if (l) kontrol(l, izin, 'stored list');
      await bekle(100);
    }
  }

  const isler = [oyuncu('etiket', etiketAc, etiketTur), oyuncu('kiosk', kioskAcVeYonet, kioskTur), olduren(), izleyici()];
  const sinir = Date.now() + 3 * saniye * 1000;
  while (Date.now() < son || (r.onaylanan < enAzOnay && Date.now() < sinir)) await bekle(200);
  bitti = true;
  await Promise.all(isler);
  // The label program's last edits, saved as its window closes normally.
  if (pencereler.etiket) {
    const w = pencereler.etiket;
    const kayit = new Map(etiketBekleyen);
    if ((await w.sayfa.evaluate(() => window.ZN.bekleyenleriYaz()).catch(() => false)) === true) {
      for (const [k, v] of kayit) onayla(k, v);
    }
    await w.kapat();
  }
  if (pencereler.kiosk) await pencereler.kiosk.kapat();
  const izin = anlik();
  const l = belgeOku();
  if (l) kontrol(l, izin, 'stored list at the end');
  else r.kayiplar.push({ nerede: 'end', bulunan: 'no readable list' });
  // Each change counted once, however many checks found it missing.
  r.kayip = new Set(r.kayiplar.map((k) => k.anahtar)).size;
  r.tohum = tohum;
  return r;
}

// The kiosk as the host runs it: zenira-uzak-zegor answers the page in headless
// Chromium, its documents in a fresh profile's data folder.
import { join, dirname } from 'node:path';
import { programProfili, UZAK } from '../../surucu/uzak.mjs';
import { uzakSayfa } from '../uzak_sayfa.mjs';

export const ZEGOR = process.env.ZENIRA_UZAK_ZEGOR || join(dirname(UZAK), 'zenira-uzak-zegor');
// Monday 13 January 2025, 09:05 local time.
export const BASLANGIC = new Date(2025, 0, 13, 9, 5, 0).getTime();

// Windows still open: a test that failed half-way leaves its host process behind,
// which would keep the test file from ever ending; `kalanlariKapat` in `after` ends them.
const acik = new Set();

export function izle(w) {
  const kapat = w.kapat;
  acik.add(w);
  w.kapat = () => { acik.delete(w); return kapat(); };
  return w;
}

export function kalanlariKapat() {
  return Promise.all([...acik].map((w) => w.kapat().catch(() => {})));
}

// Opens the kiosk and waits for its start-up. With `saat` the page runs on
// Playwright's clock, paused at BASLANGIC: time moves only by `ileri`.
export async function kioskAc(tarayici, { belgeler = {}, profil: pr, saat = true, yanitla } = {}) {
  pr = pr || programProfili('zegor', belgeler);
  const w = izle(await uzakSayfa(tarayici, { program: ZEGOR, ortam: pr.ortam, yanitla, saat: saat ? { time: BASLANGIC - 5000, durdur: BASLANGIC } : undefined }));
  const { sayfa } = w;
  await sayfa.waitForFunction(() => window.ZEGOR);
  await sayfa.evaluate(() => window.ZEGOR.hazir);
  return {
    ...w,
    profil: pr,
    ileri: (ms) => sayfa.clock.runFor(ms),
    // Waits until the page shows what is asked: first on real time alone (answers of
    // the host and of crypto.subtle come on real time, and a time stamp the page takes
    // on their arrival must not have moved on), then letting the clock run in small steps.
    async sonunda(kosul, arg, { adim = 50, en = 100 } = {}) {
      for (let i = 0; i < 50; i++) {
        if (await sayfa.evaluate(kosul, arg)) return;
        await new Promise((r) => setTimeout(r, 20));
      }
      for (let i = 0; i < en; i++) {
        if (await sayfa.evaluate(kosul, arg)) return;
        await sayfa.clock.runFor(adim);
        await new Promise((r) => setTimeout(r, 5));
      }
      throw new Error('never came: ' + kosul);
    },
    // A PIN typed into the pad by a person: keys a hand's pace apart (the page takes keys
    // closer than a hand types for a scanner's; on Playwright's clock the keys are stamped
    // with its time), F10 first unless the pad is open already.
    async pinYaz(pin, { aralik = 120 } = {}) {
      if (!(await sayfa.evaluate(() => !document.getElementById('pin').hidden))) await sayfa.keyboard.press('F10');
      for (const c of pin) {
        if (saat) await sayfa.clock.runFor(aralik);
        else await new Promise((r) => setTimeout(r, aralik));
        await sayfa.keyboard.press(c);
      }
    },
    // The management screen opened with the PIN.
    async yonetimeGir(pin = '8093') {
      await this.pinYaz(pin);
      await this.sonunda(() => ZEGOR.durum.yonetim);
    },
    // Keys at scanner speed, 30 ms apart, with or without Enter.
    async okut(kod, { enter = true, aralik = 30 } = {}) {
      for (const c of kod) {
        await sayfa.keyboard.press(c);
        if (aralik) await sayfa.clock.runFor(aralik);
      }
      if (enter) await sayfa.keyboard.press('Enter');
    },
    // What the customer sees now.
    ekran: () => sayfa.evaluate(() => {
      const g = (id) => document.getElementById(id);
      const acik = (id) => !g(id).hidden;
      return {
        panel: ['bekle', 'sonuc', 'yok'].filter(acik),
        ad: g('rAd').textContent,
        cip: [...g('rCip').children].map((c) => c.textContent),
        tam: g('rTam').textContent,
        kus: g('rKus').textContent,
        rozet: acik('rRozet') ? g('rRozet').textContent : null,
        eski: acik('rEski') ? g('rEski').textContent : null,
        birim: acik('rBirim') ? g('rBirim').textContent : null,
        ind: g('sonuc').classList.contains('ind'),
        slayt: acik('slayt') ? { e: g('slE').textContent, b: g('slB').textContent, a: g('slA').textContent } : null,
        pin: acik('pin'),
        yon: acik('yon'),
      };
    }),
    // Waits for the host to have written a document (the page's write goes through the bridge).
    async yazildi(ad, kosul = () => true) {
      for (let i = 0; i < 200; i++) {
        const t = pr.metin(ad);
        if (t !== null) {
          try { if (kosul(JSON.parse(t))) return JSON.parse(t); } catch { /* half-written */ }
        }
        await new Promise((r) => setTimeout(r, 25));
      }
      throw new Error(`${ad} was not written as expected: ${pr.metin(ad)}`);
    },
  };
}

export const urun = (barkod, ad, fiyat, ek = {}) => ({ id: 'u' + barkod + ad.length, barkod, ad, fiyat, eski: 0, birim: 'adet',
  miktar: 0, mensei: '', raf: '', kategori: '', adet: 1, eklendi: 1, fiyatTarih: 1, ...ek });

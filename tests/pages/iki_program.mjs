// The label program and the kiosk on one profile, each in its own host process, as a
// shop runs them side by side: the profile, the windows, and the kiosk's own actions.
import { uzakSayfa } from './uzak_sayfa.mjs';
import { programProfili } from '../surucu/uzak.mjs';
import { ZERAF } from './zeraf/zeraf.mjs';
import { izle } from './zegor/kiosk.mjs';

// A profile holding the product list, with both programs installed.
export function ortakProfil(urunler) {
  return programProfili('zeraf', {}, programProfili('zegor', { urunler }));
}

// A label program's window on the profile, once its start-up is done.
export async function etiketAc(tarayici, pr, secenek = {}) {
  const w = izle(await uzakSayfa(tarayici, { program: ZERAF, ortam: pr.ortam, ...secenek }));
  await w.sayfa.evaluate(() => window.ZERAF.hazir);
  return w;
}

// The kiosk's management screen, opened with the keys staff use.
export async function yonetimAc(k) {
  await k.yonetimeGir();
}

// A quick price fix in the kiosk's management screen, started (not waited for).
export async function hizliDuzeltBaslat(k, barkod, fiyat) {
  await k.sayfa.evaluate(() => document.querySelectorAll('.bld').forEach((b) => b.remove()));
  await k.sayfa.fill('#hAra', barkod);
  await k.sayfa.fill('#hFiyat', fiyat);
  await k.sayfa.click('#hKaydet');
}

// The kiosk's first notice, once it shows.
export async function bildirim(k) {
  await k.sonunda(() => document.querySelector('#bildirim .bld'));
  return k.sayfa.evaluate(() => {
    const b = document.querySelector('#bildirim .bld');
    return { ok: b.classList.contains('ok'), metin: b.textContent };
  });
}

// A quick price fix in the kiosk, waited for until the kiosk says it is stored.
export async function hizliDuzelt(k, barkod, fiyat) {
  await hizliDuzeltBaslat(k, barkod, fiyat);
  const b = await bildirim(k);
  if (!b.ok) throw new Error('the kiosk did not store the fix: ' + b.metin);
}

// Rows pasted into the kiosk's import and stored ("Aktar"); answers its notice.
export async function kioskAktar(k, metin) {
  await k.sayfa.evaluate(() => document.querySelectorAll('.bld').forEach((b) => b.remove()));
  await k.sayfa.fill('#aMetin', metin);
  await k.sayfa.click('#aAktar');
  return bildirim(k);
}

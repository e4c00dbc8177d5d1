// ZERAF as the user gets it: the real zenira-uzak-zeraf answers the page, played in
// headless Chromium; documents are laid into the profile's data folder beforehand.
import { readFileSync, existsSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { UZAK, programProfili } from '../../surucu/uzak.mjs';
import { uzakSayfa } from '../uzak_sayfa.mjs';

export const ZERAF = process.env.ZENIRA_UZAK_ZERAF || join(dirname(UZAK), 'zenira-uzak-zeraf');

// The stored document as the host wrote it, or undefined.
export function belge(p, ad) {
  const yol = join(p.veri, ad + '.json');
  return existsSync(yol) ? JSON.parse(readFileSync(yol, 'utf8')) : undefined;
}

// Opens ZERAF on the documents and waits for its start-up. `boyut` is the viewport.
export async function zerafAc(tarayici, { belgeler = {}, boyut, saat, ...secenek } = {}) {
  const p = programProfili('zeraf', belgeler);
  const w = await uzakSayfa(tarayici, { program: ZERAF, ortam: p.ortam, saat, ...secenek });
  if (boyut) await w.sayfa.setViewportSize(boyut);
  await w.sayfa.evaluate(() => window.ZERAF.hazir);
  w.profil = p;
  w.belge = (ad) => belge(p, ad);
  return w;
}

// Waits until the host holds the stored document the test expects.
export async function belgeBekle(w, ad, kosul, sure = 5000) {
  const son = Date.now() + sure;
  for (;;) {
    const b = w.belge(ad);
    if (b !== undefined && kosul(b)) return b;
    if (Date.now() > son) throw new Error(`${ad} never became as expected: ${JSON.stringify(b)?.slice(0, 300)}`);
    await new Promise((r) => setTimeout(r, 40));
  }
}

// A product record with what a test leaves out.
export function urun(alan = {}) {
  return { id: alan.id ?? 'u' + Math.random().toString(36).slice(2, 9), barkod: '', ad: 'Ürün', fiyat: 10, eski: 0, birim: 'adet',
    miktar: 0, mensei: '', raf: '', kategori: '', adet: 1, eklendi: 1, fiyatTarih: 1, basildi: 2, ...alan };
}

// The label program in the real window as a shop uses it to print: opened on its
// documents, its print screen reached and its "Yazdır" button pressed through the X
// server. The window fills the 1920 × 1080 screen (no window manager).
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { ZERAF, baslat, pencereBul, kapat, bekle, beklenen } from './ortak.mjs';
import { programProfili, profil as surucuProfili } from '../surucu/uzak.mjs';

// A pixel of the screen as [red, green, blue].
export function ekranPikseli(DISPLAY, x, y) {
  const t = execFileSync('import', ['-window', 'root', '-crop', `1x1+${x}+${y}`, '-depth', '8', 'txt:-'],
    { env: { ...process.env, DISPLAY }, encoding: 'utf8' });
  const h = /#([0-9A-F]{6})/i.exec(t)[1];
  return [0, 2, 4].map((i) => parseInt(h.slice(i, i + 2), 16));
}

export function xd(DISPLAY, ...a) {
  return execFileSync('xdotool', a, { env: { ...process.env, DISPLAY }, encoding: 'utf8' });
}

export async function tikla(DISPLAY, x, y) {
  xd(DISPLAY, 'mousemove', String(x), String(y));
  await bekle(300);
  xd(DISPLAY, 'mousedown', '1');
  await bekle(100);
  xd(DISPLAY, 'mouseup', '1');
}

// Printing starts GTK's print backends and renders every page: on a machine loaded
// with other builds it takes far longer than a window to open.
export const BASKI_SURESI = 150000;

// Where the page's controls are on the 1920 × 1080 window.
const ETIKET_YAZDIR = [96, 148];
const YAZDIR_DUGMESI = [1809, 41];

// Opens the label program on the documents (`ortam(p)`: what else reaches the program, from
// its profile) and waits for the page to be drawn. Answers the profile, the process and its window.
export async function zerafAc(ekran, belgeler, ortam = () => ({})) {
  const p = programProfili('zeraf', belgeler, surucuProfili());
  const s = baslat(ZERAF, [], { ...p.ortam, HOME: p.ev, DISPLAY: ekran.DISPLAY, ...ortam(p) });
  const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
  // The page has drawn once its light main area shows.
  await beklenen('the page drawn', () => (ekranPikseli(ekran.DISPLAY, 1000, 900).every((c) => c > 200) ? true : undefined));
  return { p, s, pencere, kapat: async () => { kapat(ekran.DISPLAY, pencere); return s.bitis; } };
}

// The sidebar's "Etiket yazdır", and once that screen is up, its red "Yazdır" button.
export async function yazdirEkrani(ekran) {
  await tikla(ekran.DISPLAY, ...ETIKET_YAZDIR);
  await beklenen('the print screen', () => {
    const [r, g, b] = ekranPikseli(ekran.DISPLAY, ...YAZDIR_DUGMESI);
    return r > 180 && g < 100 && b < 120 ? true : undefined;
  });
}

export const yazdirBas = (ekran) => tikla(ekran.DISPLAY, ...YAZDIR_DUGMESI);

// Every product of `idler` marked printed in the stored list (the page marks them once the
// host said the print went, and saves 350 ms later).
export function basildiMi(p, idler) {
  const l = p.belge('urunler');
  return l && idler.every((id) => l.find((u) => u.id === id)?.basildi > 0) ? true : undefined;
}

// Opens the program on the documents, goes to the print screen and presses "Yazdır", the
// host printing to a PDF file (no dialog); answers the file once every product of the
// print is marked printed, with the window closed.
export async function dosyayaYazdir(ekran, belgeler) {
  let pdf;
  const w = await zerafAc(ekran, belgeler, (p) => ({ ZENIRA_BASKI_DOSYASI: (pdf = join(p.ev, 'etiketler.pdf')) }));
  const idler = belgeler.urunler.map((u) => u.id);
  await yazdirEkrani(ekran);
  await yazdirBas(ekran);
  await beklenen('the products marked printed', () => basildiMi(w.p, idler), BASKI_SURESI);
  const son = await w.kapat();
  return { pdf, p: w.p, son, hata: w.s.hata };
}

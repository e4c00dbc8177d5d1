// The label program in the real window beside the kiosk (its own host process, on the
// same profile): a price the kiosk fixes reaches an open editor, and a label printed with
// the old price meanwhile is not taken for a label of the new one. Keys and clicks go
// through the X server; the window fills the 1920 × 1080 screen.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { ZERAF, atla, bekle, beklenen, ekranAc, baslat, pencereBul, kapat, xdotool, ekranResmi } from './ortak.mjs';
import { ekranPikseli, tikla, BASKI_SURESI } from './zeraf_baski.mjs';
import { tarayiciAc } from '../pages/tarayici.mjs';
import { kioskAc, urun, kalanlariKapat } from '../pages/zegor/kiosk.mjs';
import { ortakProfil, yonetimAc, hizliDuzelt } from '../pages/iki_program.mjs';

const neden = atla || (!existsSync(ZERAF) ? `${ZERAF} is not built` : false);

let ekran, tarayici;
before(async () => {
  if (neden) return;
  ekran = await ekranAc();
  tarayici = await tarayiciAc();
});
after(async () => {
  await kalanlariKapat();
  await tarayici?.close();
  ekran?.kapat();
});

const LISTE = [
  urun('8690000000011', 'Un', 10, { id: 'P', raf: 'A-1', fiyatTarih: 100, basildi: 200 }),
  urun('8690000000028', 'Şeker', 55, { id: 'Q', fiyatTarih: 100, basildi: 200 }),
];

// Where the rows' controls are: P's tick and "Düzenle", Q's count.
const P_TIK = [282, 322];
const P_DUZENLE = [1841, 323];
const Q_ADET = [1750, 378];

const tus = (...k) => xdotool(ekran.DISPLAY, 'key', '--delay', '60', ...k);
const yaz = (t) => xdotool(ekran.DISPLAY, 'type', '--delay', '60', t);
const bul = (l, id) => l.find((u) => u.id === id);

// The label program's window and the kiosk's management screen on one profile.
async function ac(ortam = () => ({})) {
  const pr = ortakProfil(LISTE);
  const s = baslat(ZERAF, [], { ...pr.ortam, HOME: pr.ev, DISPLAY: ekran.DISPLAY, ...ortam(pr) });
  const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
  await beklenen('the page drawn', () => (ekranPikseli(ekran.DISPLAY, 1000, 900).every((c) => c > 200) ? true : undefined));
  const k = await kioskAc(tarayici, { profil: pr });
  await yonetimAc(k); // meanwhile the table is drawn
  return {
    pr, s, k,
    async kapat() {
      await k.kapat();
      kapat(ekran.DISPLAY, pencere);
      return s.bitis;
    },
  };
}

async function kayitli(pr, kosul, ne, sure = 20000) {
  return beklenen(ne, () => {
    const l = pr.belge('urunler');
    return l && kosul(l) ? l : undefined;
  }, sure);
}

// Q's count typed in its row; the field is left by the next click or key, which stores it.
async function qAdet(n) {
  await tikla(ekran.DISPLAY, ...Q_ADET);
  await bekle(200);
  tus('ctrl+a');
  yaz(String(n));
}

test('the editor, opened before the kiosk\'s fix reaches the page, shows it and stores only the shelf typed', { skip: neden }, async () => {
  const w = await ac();
  try {
    await hizliDuzelt(w.k, '8690000000011', '12');
    const duzeltme = bul(w.pr.belge('urunler'), 'P');
    // A count here, then P's editor at once: the count's save is still to come.
    await qAdet(3);
    xdotool(ekran.DISPLAY, 'mousemove', String(P_DUZENLE[0]), String(P_DUZENLE[1]));
    await bekle(100);
    xdotool(ekran.DISPLAY, 'click', '1');
    await kayitli(w.pr, (l) => bul(l, 'Q').adet === 3, 'the count stored');
    await bekle(500);
    ekranResmi(ekran.DISPLAY, join(w.pr.ev, 'duzen.png'));
    // The focus is on the price; five fields on is the shelf. Enter in the price saves.
    tus('Tab', 'Tab', 'Tab', 'Tab', 'Tab', 'ctrl+a');
    yaz('B-2');
    tus('shift+Tab', 'shift+Tab', 'shift+Tab', 'shift+Tab', 'shift+Tab', 'Return');
    const l = await kayitli(w.pr, (l) => bul(l, 'P').raf === 'B-2', 'the shelf stored');
    assert.deepEqual([bul(l, 'P').fiyat, bul(l, 'P').fiyatTarih], [12, duzeltme.fiyatTarih], 'the kiosk\'s price and its time stay');
  } finally {
    const son = await w.kapat();
    assert.equal(son.kod, 0);
  }
});

test('a label printed with the old price while the kiosk fixed it leaves the product as changed', { skip: neden }, async (t) => {
  let pdf;
  const w = await ac((pr) => ({ ZENIRA_BASKI_DOSYASI: (pdf = join(pr.ev, 'etiketler.pdf')) }));
  try {
    await hizliDuzelt(w.k, '8690000000011', '12');
    // P ticked, Q's count changed, then Ctrl P twice: the print screen, then the print,
    // well within the count's delayed save.
    await tikla(ekran.DISPLAY, ...P_TIK);
    await bekle(300);
    await qAdet(3);
    tus('Tab', 'ctrl+p', 'ctrl+p');
    await kayitli(w.pr, (l) => bul(l, 'Q').adet === 3, 'the count stored');
    // The print is out once its file stops growing; the page hears of it just after.
    let boy = -1;
    await beklenen('the printed file', () => {
      if (!existsSync(pdf)) return undefined;
      const b = statSync(pdf).size;
      if (b > 0 && b === boy) return true;
      boy = b;
      return undefined;
    }, BASKI_SURESI, 500);
    await bekle(2500);
    const metin = execFileSync('pdftotext', [pdf, '-'], { encoding: 'utf8' });
    // Which came first is the machine's: the print, or the count's save bringing the
    // kiosk's price in. Either way the mark must follow what is on the label.
    const eski = /10,00/.test(metin), yeni = /12,00/.test(metin);
    assert.ok(eski !== yeni, 'the label shows one of the two prices');
    const p = bul(w.pr.belge('urunler'), 'P');
    if (eski) assert.deepEqual([p.fiyat, p.basildi], [12, 200], 'printed at 10: not marked printed, its new label is still due');
    else assert.ok(p.fiyat === 12 && p.basildi !== 200, 'printed at the stored 12: marked printed');
    t.diagnostic(eski ? 'the print came before the kiosk\'s price' : 'the kiosk\'s price came in before the print');
  } finally {
    const son = await w.kapat();
    assert.equal(son.kod, 0);
  }
});

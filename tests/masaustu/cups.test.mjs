// Printing as a shop prints: the real label program, the real GTK print dialog answered
// with keys through the X server, and CUPS queues of a scheduler the test starts itself:
// Debian's cups-pdf (what Ghostscript makes of the job) and a DYMO LabelWriter 450 of
// Debian's printer-driver-dymo on a file: device (the dots its head would burn).
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, statSync } from 'node:fs';
import { ZERAF, atla, ekranAc, komutVar, bekle, beklenen, xdotool } from './ortak.mjs';
import { zerafAc, yazdirEkrani, yazdirBas, basildiMi, xd, tikla, ekranPikseli, BASKI_SURESI } from './zeraf_baski.mjs';
import { cupsAc, cupsYok } from './cups.mjs';
import { etiketIsleri, isDenetle } from './etiket_isleri.mjs';
import { dymoEtiketleri, murekkepKutusu } from './dymo.mjs';
import { kirp, ikiOkuyucu } from './baski_olcu.mjs';
import { urun } from '../pages/zeraf/zeraf.mjs';

const neden = atla || (!existsSync(ZERAF) ? `${ZERAF} is not built` : false) || cupsYok ||
  (['pdftoppm', 'zbarimg', 'ZXingReader'].find((k) => !komutVar(k)) ? 'poppler-utils, zbar-tools and zxing-cpp-tools are needed' : false);

// The print dialog's printer list, on the 1920 × 1080 screen: the rows' centres down the
// list, and the colour of the selected one.
const LISTE_X = 700;
const ILK_SATIR = 368, SATIR = 24;
const secili = ([r, g, b]) => b > 120 && r < 60 && g < 120;

// The row of the list that is selected, or -1 (none yet: the dialog is still finding printers).
function seciliSatir(DISPLAY) {
  for (let i = 0; i < 8; i++) if (secili(ekranPikseli(DISPLAY, LISTE_X, ILK_SATIR + i * SATIR))) return i;
  return -1;
}

// Waits for the program's print dialog and its printers, clicks row `sira` (0: "Print to
// File", then the scheduler's queues by name) and answers with the key `tus`.
async function diyalogYanitla(ekran, w, sira, tus) {
  await beklenen('the print dialog', () =>
    (xdotool(ekran.DISPLAY, 'search', '--onlyvisible', '--pid', String(w.s.cocuk.pid)).split('\n').filter(Boolean).length >= 2
      ? true : undefined), BASKI_SURESI);
  await beklenen(`printer ${sira} selected in the dialog`, async () => {
    if (seciliSatir(ekran.DISPLAY) === sira) return true;
    await tikla(ekran.DISPLAY, LISTE_X, ILK_SATIR + sira * SATIR);
    await bekle(300);
    return seciliSatir(ekran.DISPLAY) === sira ? true : undefined;
  }, 60000, 500);
  xd(ekran.DISPLAY, 'key', tus);
}

describe('printing through CUPS and the real print dialog', { skip: neden }, () => {
  let cups, ekran, isler;
  before(async () => {
    cups = await cupsAc();
    cups.pdfKuyrugu('etiket-pdf');
    cups.surucuKuyrugu('labelwriter', 'dymo', 'dymo:0/cups/model/lw450.ppd', 'file://' + cups.aygit('lw450.bin'));
    ekran = await ekranAc();
    isler = await etiketIsleri();
  });
  after(async () => {
    ekran?.kapat();
    await cups?.kapat();
  });
  const ortam = () => ({ CUPS_SERVER: cups.sunucu });

  test('the print dialog\'s Cancel leaves every product unprinted; its Print marks them', async () => {
    const urunler = ['8690504000013', 'RAF-105', '96385074'].map((barkod, i) => urun({ id: 'c' + i, barkod, ad: 'Ürün ' + i,
      basildi: 0 }));
    const w = await zerafAc(ekran, { urunler, 'etiket-ayar': { sablon: 't-58x40' } }, ortam);
    const once = cups.pdfler();
    await yazdirEkrani(ekran);
    await yazdirBas(ekran);
    await diyalogYanitla(ekran, w, 1, 'Escape');
    // Give the page time to have marked them, had it been going to.
    await bekle(2500);
    assert.equal(w.p.belge('urunler').some((u) => u.basildi > 0), false, 'nothing marked printed after Cancel');
    assert.deepEqual(cups.pdfler(), once, 'no job after Cancel');
    // The button prints again, and Print marks every product.
    await yazdirBas(ekran);
    await diyalogYanitla(ekran, w, 1, 'Return');
    await beklenen('the products marked printed', () => basildiMi(w.p, urunler.map((u) => u.id)), BASKI_SURESI);
    const pdf = await cups.pdfBekle(once);
    assert.ok(statSync(pdf).size > 0);
    assert.equal((await w.kapat()).kod, 0);
  });

  for (const dpi of [203, 300, 600]) {
    test(`every template for a ${dpi} dpi printer through the dialog to cups-pdf: both decoders, bars in whole dots`, async () => {
      const bekleyen = [];
      for (const is of isler.filter((x) => x.dpi === dpi)) {
        const w = await zerafAc(ekran, is.belgeler, ortam);
        const once = cups.pdfler();
        await yazdirEkrani(ekran);
        await yazdirBas(ekran);
        await diyalogYanitla(ekran, w, 1, 'Return');
        await beklenen('the products marked printed', () => basildiMi(w.p, is.belgeler.urunler.map((u) => u.id)), BASKI_SURESI);
        const pdf = await cups.pdfBekle(once);
        assert.equal((await w.kapat()).kod, 0);
        bekleyen.push(isDenetle(is, pdf, [dpi]));
      }
      assert.deepEqual((await Promise.all(bekleyen)).flat(), []);
    });
  }

  // The LabelWriter 450 burns 672 dots (56 mm) across at 300 dpi; its driver cuts a wider page.
  test('a LabelWriter 450 with a 56 mm profile: t-58x40 goes turned, whole, every barcode read', async () => {
    const kodlar = ['8690504000013', '96385074', 'RAF-105'];
    const urunler = kodlar.map((barkod, i) => urun({ id: 'd' + i, barkod, ad: 'Ürün ' + i, fiyat: 80, eski: 100, basildi: 0 }));
    const ayar = (genislik) => ({ sablon: 't-58x40', profiller: [{ id: 'lw', ad: 'LabelWriter 450', dpi: 300, genislik }],
      sablonProfil: { 't-58x40': 'lw' } });
    const bas = async (genislik) => {
      const w = await zerafAc(ekran, { urunler: urunler.map((u) => ({ ...u })), 'etiket-ayar': ayar(genislik) }, ortam);
      const boy = existsSync(cups.aygit('lw450.bin')) ? statSync(cups.aygit('lw450.bin')).mtimeMs : 0;
      await yazdirEkrani(ekran);
      await yazdirBas(ekran);
      await diyalogYanitla(ekran, w, 2, 'Return');
      await beklenen('the products marked printed', () => basildiMi(w.p, urunler.map((u) => u.id)), BASKI_SURESI);
      await beklenen('the driver\'s output', () => (existsSync(cups.aygit('lw450.bin')) && statSync(cups.aygit('lw450.bin')).mtimeMs > boy &&
        /\[Job \d+\] Job completed/.test(cups.gunluk().split('\n').slice(-3).join('\n')) ? true : undefined), BASKI_SURESI);
      assert.equal((await w.kapat()).kod, 0);
      return dymoEtiketleri(cups.aygit('lw450.bin'));
    };
    const px = 300 / 25.4;

    // Turned: each label 40 mm across the head and 58 mm along the feed, its band (the
    // label's top edge, now the right side) burnt the whole 58 mm.
    const etiketler = await bas(56);
    assert.equal(etiketler.length, 3);
    const dosyalar = [];
    etiketler.forEach((r, i) => {
      const k = murekkepKutusu(r);
      const en = (k[2] - k[0]) / px, boy = (k[3] - k[1]) / px;
      assert.ok(en <= 40.3 && boy >= 57 && boy <= 58.3, `label ${i}: ink ${en.toFixed(1)} × ${boy.toFixed(1)} mm`);
      dosyalar.push(kirp(r, [0, 0, r.genislik, r.yukseklik], `${cups.klasor}/lw-${i}.pgm`));
    });
    assert.deepEqual(await ikiOkuyucu(dosyalar), kodlar.map((k) => [[k], [k]]), 'every barcode read from the burnt dots');
    assert.doesNotMatch(cups.gunluk(), /truncated/);

    // The same label on a profile that says the head is wider goes as it is, 58 mm across:
    // the driver cuts it to what its head takes (as found in shops: 40 × 40 mm, its barcode
    // and badge gone).
    const kesik = await bas(104);
    assert.match(cups.gunluk(), /page width is greater max page width, truncated/);
    const k = murekkepKutusu(kesik[0]);
    assert.ok((k[3] - k[1]) / px < 45, `cut to ${((k[3] - k[1]) / px).toFixed(1)} mm`);
    const okunan = await ikiOkuyucu(kesik.map((r, i) => kirp(r, [0, 0, r.genislik, r.yukseklik], `${cups.klasor}/lwk-${i}.pgm`)));
    assert.ok(okunan.some(([z]) => z.length === 0), 'a cut label loses its barcode');
  });
});

// Labels as the shop's printer burns them: every template with EAN-13, EAN-8 and Code 128
// (a short one and the longest the label takes), printed through the real window for a
// 203, 300 and 600 dpi printer profile, each page rasterised without anti-aliasing at its
// printer's resolution and at every finer one (a label drawn for a 203 dpi head also reads
// from a 300 or 600 dpi one; one drawn for 600 dpi burns uneven bars on a 203 dpi head,
// which is why a template prints with its printer's profile); every barcode read by
// zbarimg and ZXingReader at each; at the profile's own resolution every bar and space a
// whole number of the module's dots, the module at least two dots at 203 dpi, and in the
// PDF every bar edge on the dot grid counted from the page's corner. A code no module
// fits is left off the label.
import { test, describe, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { ZERAF, atla, ekranAc, komutVar } from './ortak.mjs';
import { dosyayaYazdir } from './zeraf_baski.mjs';
import { etiketIsleri, isDenetle } from './etiket_isleri.mjs';

const neden = atla || (!existsSync(ZERAF) ? `${ZERAF} is not built` : false) ||
  (['pdftoppm', 'zbarimg', 'ZXingReader'].find((k) => !komutVar(k)) ? 'poppler-utils, zbar-tools and zxing-cpp-tools are needed' : false);

describe('labels on the printer\'s dots, printed through the window to PDF', { skip: neden }, () => {
  let ekran, isler;
  before(async () => {
    ekran = await ekranAc();
    isler = await etiketIsleri();
  });
  after(() => ekran?.kapat());

  for (const dpi of [203, 300, 600]) {
    const okuma = [203, 300, 600].filter((d) => d >= dpi);
    test(`every template for a ${dpi} dpi printer: read by both decoders at ${okuma.join(', ')} dpi, bars in whole dots`, async () => {
      const bekleyen = [];
      for (const is of isler.filter((x) => x.dpi === dpi)) {
        const { pdf, son, hata } = await dosyayaYazdir(ekran, is.belgeler);
        assert.equal(son.kod, 0, `${is.sablon}: ${hata.slice(-500)}`);
        // The next job prints while this one is measured.
        bekleyen.push(isDenetle(is, pdf, okuma));
      }
      const hatalar = (await Promise.all(bekleyen)).flat();
      assert.deepEqual(hatalar, []);
    });
  }
});

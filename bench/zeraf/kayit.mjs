// ZERAF's import and save with 50,000 products, on the page as the host assembles it
// (zenira-uzak-zeraf, headless Chromium): importing 50,000 pasted rows into a list of
// 50,000 (parse, hint, merge into the list, save), and one save with the merge against
// the stored list. The page's work is measured: once loaded, the host's store is
// answered in the page from memory, so the test driver's slow carrying of a 12 MB
// text between processes stays out of the figures (the desktop store's own share is
// measured by bench/veri_bm.cpp). Prints figures; asserts nothing.
// Usage: node bench/zeraf/kayit.mjs [products] [runs]
import { loadavg, cpus } from 'node:os';
import { tarayiciAc } from '../../tests/pages/tarayici.mjs';
import { zerafAc } from '../../tests/pages/zeraf/zeraf.mjs';
import { urunUret } from '../../tests/pages/zeraf/urun_uret.mjs';

const N = Number(process.argv[2] || 50000);
const TEKRAR = Number(process.argv[3] || 5);
const urunler = urunUret(N);

// Pasted rows, tab-separated as a spreadsheet gives them: half the barcodes known
// (new prices), half new products.
function satirlar() {
  const l = ['Barkod\tÜrün adı\tFiyat\tEski fiyat\tBirim\tMiktar\tRaf\tKategori'];
  for (let i = 0; i < N; i++) {
    const u = urunler[i];
    const yeni = i % 2 === 1 || !u.barkod;
    const barkod = yeni ? String(2900000000000 + i) : u.barkod;
    const fiyat = (u.fiyat * 1.07).toFixed(2).replace('.', ',');
    l.push([barkod, yeni ? u.ad + ' Yeni' : u.ad, fiyat, '', u.birim, u.miktar || '', u.raf, u.kategori].join('\t'));
  }
  return l.join('\r\n');
}

const orta = (l) => { const s = [...l].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const ms = (x) => x.toFixed(1).padStart(7) + ' ms';
const yuk = () => loadavg().map((x) => x.toFixed(1)).join(' / ');

const tarayici = await tarayiciAc();
try {
  console.log(`ZERAF import and save, ${N} products, median of ${TEKRAR} runs; ${cpus().length} cores, load average ${yuk()} (1/5/15 min)`);
  const metin = satirlar();
  const sonuc = { coz: [], on: [], aktar: [], kayit: [], toplam: [], sade: [], birlesik: [], getirdi: [] };
  for (let i = 0; i < TEKRAR; i++) {
    const w = await zerafAc(tarayici, { belgeler: { urunler }, boyut: { width: 1366, height: 768 } });
    const r = await w.sayfa.evaluate(async (metin) => {
      // The store, answered from memory from here on.
      let depo = JSON.stringify(ZERAF.durum.urunler);
      window.znVeri = () => Promise.resolve(depo);
      window.znVeriYaz = (ad, t) => { depo = t; return Promise.resolve(true); };
      const an = () => performance.now();
      const olc = {};
      let t = an();
      const n = ZN.urunleriCoz(metin).length;
      olc.coz = an() - t;

      // One save of the list as loaded: a price changed here, nothing from elsewhere; then a
      // price the kiosk stored meanwhile (the merge brings it in and the table is redrawn).
      const bekle = (x) => new Promise((r) => setTimeout(r, x));
      ZERAF.durum.urunler[10].fiyat += 1;
      ZERAF.kayit.kaydet();
      await bekle(0);
      t = an();
      await ZN.bekleyenleriYaz();
      olc.birlesik = an() - t;
      const kiosk = JSON.parse(depo);
      kiosk[20].fiyat += 1;
      kiosk[20].fiyatTarih = Date.now();
      depo = JSON.stringify(kiosk);
      ZERAF.durum.urunler[11].fiyat += 1;
      ZERAF.kayit.kaydet();
      await bekle(0);
      t = an();
      await ZN.bekleyenleriYaz();
      void document.getElementById('govde').offsetHeight;
      olc.getirdi = an() - t;
      // The same list written whole, without reading and merging: what the merge adds.
      t = an();
      await ZN.yaz('urunler', ZERAF.durum.urunler, true);
      olc.sade = an() - t;

      // The import: paste, hint, "Aktar", the save it asks for.
      ZERAF.aktar.iceAktarAc();
      const alan = document.getElementById('aMetin');
      const t0 = an();
      alan.value = metin;
      alan.dispatchEvent(new Event('input'));
      void document.getElementById('aIpucu').offsetHeight;
      olc.on = an() - t0;
      t = an();
      const sayi = ZERAF.aktar.aktar();
      void document.getElementById('govde').offsetHeight;
      olc.aktar = an() - t;
      t = an();
      await ZN.bekleyenleriYaz();
      olc.kayit = an() - t;
      olc.toplam = an() - t0;
      olc.satir = n;
      olc.sayi = sayi;
      olc.liste = ZERAF.durum.urunler.length;
      olc.mb = depo.length / 1048576;
      return olc;
    }, metin);
    for (const k of Object.keys(sonuc)) sonuc[k].push(r[k]);
    if (i === 0) {
      console.log(`  ${r.satir} rows pasted (${(metin.length / 1048576).toFixed(1)} MB of text) into ${N} products: ` +
        `${r.sayi.eklenen} added, ${r.sayi.fiyatlanan} repriced; ${r.liste} products stored (${r.mb.toFixed(1)} MB)`);
    }
    await w.kapat();
  }
  console.log('  import of 50,000 pasted rows into 50,000 products:');
  console.log(`    parse (ZN.urunleriCoz):                        ${ms(orta(sonuc.coz))}`);
  console.log(`    paste to hint shown (parse, index, counts):    ${ms(orta(sonuc.on))}`);
  console.log(`    "Aktar": merge into the list, table redrawn:   ${ms(orta(sonuc.aktar))}`);
  console.log(`    save: read, merge by id, write:                ${ms(orta(sonuc.kayit))}`);
  console.log(`    paste to saved, all of it:                     ${ms(orta(sonuc.toplam))}   (target 1500 ms)`);
  console.log(`  one save of ${N} products with the merge:`);
  console.log(`    nothing stored elsewhere:                      ${ms(orta(sonuc.birlesik))}   (target 150 ms)`);
  console.log(`    a kiosk price brought in, table redrawn:       ${ms(orta(sonuc.getirdi))}`);
  console.log(`    the same list written whole, no read/merge:    ${ms(orta(sonuc.sade))}`);
  console.log(`  load average after: ${yuk()}`);
} finally {
  await tarayici.close();
}

// Every kiosk screen whole, from an 800 × 600 price checker to a 1080 × 1920 portrait
// screen: each state's texts inside the screen and no customer text under 14 px.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { tarayiciAc } from '../tarayici.mjs';
import { kioskAc, urun, kalanlariKapat } from './kiosk.mjs';

let tarayici;
before(async () => { tarayici = await tarayiciAc(); });
after(async () => { await kalanlariKapat(); await tarayici?.close(); });

const BOYUTLAR = [[800, 600], [1024, 768], [1366, 768], [1920, 1080], [1080, 1920], [768, 1024]];
const URUNLER = [
  urun('8690504000013', 'Sütaş Tam Yağlı Süzme Peynir', 89.9, { eski: 119.9, miktar: 500, birim: 'g', mensei: 'Türkiye', raf: 'B3', kategori: 'Şarküteri' }),
  urun('8690000000073', 'Elmas Yüzük Pırlanta Tektaş Beyaz Altın 14 Ayar Sertifikalı Hediye Kutulu', 9999999.99,
    { eski: 12000000, miktar: 1, birim: 'm', mensei: 'İtalya', raf: 'K1', kategori: 'Mücevher ve Aksesuar' }),
  urun('8690000000080', 'Fiyatı girilmemiş ürün', null, { raf: 'A1' }),
];
const AYAR = {
  ad: 'Yıldız Market Gıda ve İhtiyaç Maddeleri Şubesi', alt: 'Fiyat gör',
  kayan: 'Kartlı alışverişlerde 3 taksit\nHer pazartesi meyve ve sebzede %10 indirim',
  slaytlar: [{ e: 'Kampanya', b: 'Hafta sonu fırsatları: seçili süt ürünlerinde ve kahvaltılıklarda büyük indirim', a: "Seçili ürünlerde %20'ye varan indirim, kartlı alışverişlerde ek taksit" }],
  bos: 10, sl: 7,
};

// Every text a customer can see now: where it stands, how large it is, whether it spills
// out of its own box. The ticker's strip runs beyond the screen by design and is left out.
const metinler = () => {
  const v = [];
  const gorunur = (el) => {
    for (let e = el; e; e = e.parentElement) {
      const s = getComputedStyle(e);
      if (s.display === 'none' || s.visibility === 'hidden' || Number(s.opacity) === 0) return false;
    }
    return true;
  };
  const w = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  for (let n = w.nextNode(); n; n = w.nextNode()) {
    const el = n.parentElement;
    if (!n.textContent.trim() || !el || el.closest('#seritIc') || el.closest('script,style') || !gorunur(el)) continue;
    const b = el.getBoundingClientRect();
    if (!b.width || !b.height) continue;
    const s = getComputedStyle(el);
    const kirpik = s.overflow !== 'visible' || s.textOverflow === 'ellipsis';
    v.push({ metin: n.textContent.trim().slice(0, 40), id: el.id || el.className, boyut: parseFloat(s.fontSize),
      kutu: [b.left, b.top, b.right, b.bottom].map(Math.round), tasma: !kirpik && el.scrollWidth > el.clientWidth + 1 });
  }
  return v;
};

for (const [en, boy] of BOYUTLAR) {
  test(`${en} × ${boy}: every state's texts inside the screen, customer texts at least 14 px`, async (t) => {
    const k = await kioskAc(tarayici, { belgeler: { urunler: URUNLER, 'fiyat-ayar': AYAR } });
    await k.sayfa.setViewportSize({ width: en, height: boy });
    let enKucuk = Infinity;
    const bak = async (ne, { musteri = true } = {}) => {
      await k.ileri(1000); // entries done
      for (const m of await k.sayfa.evaluate(metinler)) {
        const [l, tp, r, b] = m.kutu;
        assert.ok(l >= 0 && tp >= 0 && r <= en && b <= boy, `${ne}: "${m.metin}" (${m.id}) at ${m.kutu} is off the ${en}×${boy} screen`);
        assert.ok(!m.tasma, `${ne}: "${m.metin}" (${m.id}) spills out of its box`);
        if (musteri) {
          assert.ok(m.boyut >= 14, `${ne}: "${m.metin}" (${m.id}) is ${m.boyut} px`);
          enKucuk = Math.min(enKucuk, m.boyut);
        }
      }
    };
    await bak('waiting');
    for (const kod of ['8690504000013', '8690000000073', '8690000000080']) {
      await k.okut(kod, { aralik: 0 });
      await bak(`result ${kod}`);
    }
    await k.okut('8699999999994', { aralik: 0 });
    await bak('not found');
    await k.ileri(20000);
    assert.ok((await k.ekran()).slayt, 'a campaign slide');
    await bak('campaign slide');
    await k.ileri(7000);
    assert.match((await k.ekran()).slayt.e, /indirim/, 'a product slide');
    await bak('product slide');
    await k.pinYaz('1');
    await bak('PIN pad');
    for (const p of ['111', '1112', '1113', '1114', '1115']) {
      await k.pinYaz(p);
      await k.sonunda(() => document.querySelectorAll('#pinNokta .dolu').length === 0, undefined, { adim: 20 });
    }
    assert.match(await k.sayfa.textContent('#pinIpucu'), /bekleyin: 0:[23]\d/);
    await bak('PIN pad, waiting after wrong PINs');
    await k.ileri(31000);
    await k.yonetimeGir();
    for (const s of ['urun', 'kamp', 'ist', 'ayar']) {
      await k.sayfa.click(`[data-sekme="${s}"]`);
      // the staff's screen scrolls: only what is cut sideways counts
      const yana = await k.sayfa.evaluate(() => document.getElementById('yon').scrollWidth - document.getElementById('yon').clientWidth);
      assert.ok(yana <= 0, `management ${s}: ${yana} px cut at the side`);
    }
    await k.kapat();
    // The longest text the pad shows: a stored PIN it cannot read.
    const b = await kioskAc(tarayici, { belgeler: { 'fiyat-ayar': { pin: 'abcd' } } });
    await b.sayfa.setViewportSize({ width: en, height: boy });
    await b.sayfa.keyboard.press('F10');
    await b.ileri(1000);
    for (const m of await b.sayfa.evaluate(metinler)) {
      const [l, tp, r, bt] = m.kutu;
      assert.ok(l >= 0 && tp >= 0 && r <= en && bt <= boy, `PIN pad, stored PIN unreadable: "${m.metin}" at ${m.kutu}`);
      enKucuk = Math.min(enKucuk, m.boyut);
    }
    await b.kapat();
    t.diagnostic(`${en}×${boy}: smallest customer text ${enKucuk} px`);
  });
}

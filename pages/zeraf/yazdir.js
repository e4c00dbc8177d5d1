// Print screen: which labels, sheet composition in millimetres, preview and printing.

const Yazdir = (function () {
  const MM_PIKSEL = 3.78; // CSS pixels per millimetre, for the preview's scale
  const PX = 96 / 25.4;
  const YAZDIR_BEKLE = 60;
  const BOYUT_BEKLE = 150;
  const SAYFA_ARASI = 18; // px between the preview's pages
  // A print is composed in pieces of about this many labels, one task each, so that a
  // long job neither freezes the window nor holds two copies of itself.
  const PARCA = 240;
  // A job this large is asked about first.
  const SORU_SINIRI = 1000;

  function kaynakSecimi() {
    const r = document.querySelector('input[name="kay"]:checked');
    return r ? r.value : 'secili';
  }

  // The products of the chosen source in stored order, and each repeated adet times.
  function basilacaklar() {
    const kay = kaynakSecimi();
    const test = kay === 'degisen' ? Etiket.degisti : kay === 'indirim' ? Etiket.indirimde : kay === 'hepsi' ? null
      : (u) => Durum.seciliMi(u.id);
    const urunler = test ? Durum.urunler.filter(test) : Durum.urunler.slice();
    const etiketler = [];
    for (const u of urunler) for (let n = Durum.adetSayisi(u.adet); n > 0; n--) etiketler.push(u);
    return { urunler: urunler, etiketler: etiketler };
  }

  // Blank cells at the start of the first page, for a partly used sheet.
  function atlanacak(n) {
    if (n <= 1) return 0;
    const k = parseInt($('atla').value, 10);
    return Number.isFinite(k) ? Math.min(Math.max(k, 0), n - 1) : 0;
  }

  // The job as the settings and the source make it: template, printer profile, how the
  // page goes to the printer, the labels and the pages, and the labels' geometry as
  // printed (the profile's scale applied; on a turned page the label's x axis runs down).
  function isHazirla() {
    const anahtar = Object.prototype.hasOwnProperty.call(Etiket.SABLON, Durum.ayar.sablon) ? Durum.ayar.sablon
      : Etiket.VARSAYILAN_SABLON;
    const S = Etiket.SABLON[anahtar];
    const P = Yazici.profil(anahtar);
    const n = S.s * S.r;
    const k = atlanacak(n);
    const { urunler, etiketler } = basilacaklar();
    const yer = Yazici.yerlesim(S, P);
    const sx = P.sx / 100, sy = P.sy / 100;
    const G = yer.dondur ? Etiket.geometri(S, P, S.w * sy, S.h * sx) : Etiket.geometri(S, P, S.w * sx, S.h * sy);
    const sayfa = etiketler.length ? Math.max(1, Math.ceil((k + etiketler.length) / n)) : 0;
    // cizilen: each product's label markup; basilan: the price and old price it shows, by id.
    return { anahtar, S, P, n, k, urunler, etiketler, sayfa, yer, G, cizilen: new Map(), basilan: new Map() };
  }

  // The labels whose barcode will not be printed, by why: no module of whole dots fits,
  // or the code can't be encoded. Counted per product, once for each of its copies.
  function barkodUyarilari(is) {
    let sigmaz = 0, hatali = 0;
    for (const u of is.urunler) {
      const d = Etiket.barkodDurumu(u, is.S, is.G);
      if (d === 'sigmaz') sigmaz += Durum.adetSayisi(u.adet);
      else if (d === 'hatali') hatali += Durum.adetSayisi(u.adet);
    }
    return { sigmaz, hatali };
  }

  // Where cell j of a page goes, in mm: printed, corrected by the profile and turned where
  // the page is; on screen, as the template has it. The label's own x origin is put on a
  // whole dot of the printer: its bars are counted in whole dots from there.
  function hucre(is, j, baski) {
    const { S, P, G } = is;
    const x = S.mx + (j % S.s) * S.w, y = S.my + Math.floor(j / S.s) * S.h;
    const d = Yazici.noktaMm(P.dpi);
    const izgara = (v) => Math.round(v / d) * d;
    if (!baski) return 'translate(' + Etiket.mm(izgara(x)) + ',' + Etiket.mm(y) + ')';
    if (is.yer.dondur) {
      // The label's top-left corner at the page's top-right: its x axis runs down the page.
      const [px, py] = Yazici.duzelt(P, y + S.h, x);
      return 'translate(' + Etiket.mm(px) + ',' + Etiket.mm(izgara(py)) + ') rotate(90deg)';
    }
    const [px, py] = Yazici.duzelt(P, x, y);
    return 'translate(' + Etiket.mm(izgara(px)) + ',' + Etiket.mm(py) + ')';
  }

  // One page's markup. Printed, the page is the paper as it goes through the printer, and
  // its content is scaled back by the engine's own print scale where there is one.
  function sayfaHtml(is, p, olcek, baski) {
    const { S, n, k, etiketler } = is;
    const pw = baski ? is.yer.pw : S.pw, ph = baski ? is.yer.ph : S.ph;
    // --ph: the page's height once more, for the print styles to round (etiket.css)
    let h = '<div class="sayfa" style="width:' + Etiket.mm(pw) + ';height:' + Etiket.mm(ph) + ';--ph:' + Etiket.mm(ph) +
      (olcek > 0 ? ';zoom:' + olcek : '') + '">';
    const motor = baski ? Yazici.motorOlcegi(pw) : 1;
    if (motor !== 1) h += '<div class="sic" style="transform:scale(' + +(1 / motor).toFixed(9) + ')">';
    const boy = 'width:' + Etiket.mm(is.G.w) + ';height:' + Etiket.mm(is.G.h) + ';transform:';
    for (let j = 0; j < n; j++) {
      const i = p * n + j - k;
      if (i < 0 || i >= etiketler.length) continue;
      const u = etiketler[i];
      let et = is.cizilen.get(u); // copies of one product share their markup
      if (et === undefined) {
        is.cizilen.set(u, (et = Etiket.etiketHtml(u, S, is.G)));
        is.basilan.set(u.id, { fiyat: ZN.sayi(u.fiyat), eski: ZN.sayi(u.eski) });
      }
      h += '<div class="hucre" style="' + boy + hucre(is, j, baski) + '">' + et + '</div>';
    }
    return h + (motor !== 1 ? '</div>' : '') + '</div>';
  }

  function bosYaz(hedef) {
    hedef.innerHTML = '<div class="bos-etiket"><b>Basılacak etiket yok</b>' +
      '<span>Ürünler ekranında ürün seçin ya da soldan başka bir kaynak seçin.</span></div>';
  }

  // Composes every page into hedef at once; olcek is the preview's zoom, 0 for print.
  function sayfalar(hedef, olcek, is = isHazirla()) {
    if (!is.etiketler.length) {
      bosYaz(hedef);
      ozetYaz(is.urunler.length, 0, 0);
      return { urunler: is.urunler, etiketler: is.etiketler, sayfa: 0 };
    }
    const parcalar = [];
    for (let p = 0; p < is.sayfa; p++) parcalar.push(sayfaHtml(is, p, olcek, olcek === 0));
    hedef.innerHTML = parcalar.join('');
    ozetYaz(is.urunler.length, is.etiketler.length, is.sayfa);
    return { urunler: is.urunler, etiketler: is.etiketler, sayfa: is.sayfa };
  }

  function ozetYaz(urun, etiket, sayfa) {
    ZN.metinYaz($('ozet'), ZN.adet(urun) + ' ürün · ' + ZN.adet(etiket) + ' etiket · ' + ZN.adet(sayfa) + ' sayfa');
  }

  // What the print screen tells before printing: the printer, how the page goes to it,
  // and the labels that will be printed without their barcode.
  function bilgiYaz(is) {
    const P = is.P;
    const d = Yazici.noktaMm(P.dpi);
    const kmin = Yazici.enAzNokta(P.dpi);
    const satirlar = [P.dpi + ' dpi · barkod modülü en az ' + kmin + ' nokta (' + Yazici.mmMetni(kmin * d) + ' mm)'];
    if (is.yer.dondur) {
      satirlar.push('Etiket yazıcının basılabilir genişliğine (' + Yazici.mmMetni(P.genislik) +
        ' mm) sığsın diye 90° döndürülerek basılır.');
    }
    ZN.metinYaz($('yaziciBilgi'), satirlar.join('\n'));
    const uyari = [];
    if (is.yer.red) uyari.push(is.yer.red);
    if (is.etiketler.length) {
      const { sigmaz, hatali } = barkodUyarilari(is);
      if (sigmaz) uyari.push(ZN.adet(sigmaz) + ' etikette barkod okunur boyutta sığmıyor; bu etiketler barkodsuz basılır.');
      if (hatali) uyari.push(ZN.adet(hatali) + ' etikette barkod çizilemiyor (geçersiz karakter); bu etiketler barkodsuz basılır.');
    }
    const kutu = $('yazdirUyari');
    ZN.metinYaz(kutu, uyari.join('\n'));
    kutu.hidden = !uyari.length;
    const secim = $('yazici');
    if (secim.value !== P.id) secim.value = P.id;
  }

  // ---- the preview: only the pages in view ----------------------------------------

  // The preview holds a box as tall as every page and fills only the pages near the
  // view, as it scrolls: 50,000 labels cost what a screenful does.
  let onizlemeDurumu = null;

  function onizle() {
    const alan = $('onizleme');
    const is = isHazirla();
    bilgiYaz(is);
    if (!is.etiketler.length) {
      onizlemeDurumu = null;
      bosYaz(alan);
      ozetYaz(is.urunler.length, 0, 0);
      return { urunler: is.urunler, etiketler: is.etiketler, sayfa: 0 };
    }
    const S = is.S;
    const olcek = Math.min(1.6, Math.max(0.3, (alan.clientWidth - 44) / (S.pw * MM_PIKSEL)));
    const en = S.pw * PX * olcek, boy = S.ph * PX * olcek;
    const adim = boy + SAYFA_ARASI;
    alan.innerHTML = '<div class="onizleme-ic" style="width:' + +en.toFixed(2) + 'px;height:' +
      +(is.sayfa * adim - SAYFA_ARASI).toFixed(2) + 'px"></div>';
    onizlemeDurumu = { is, olcek, adim, ic: alan.firstElementChild, dolu: new Map() };
    gorunenleriDoldur();
    ozetYaz(is.urunler.length, is.etiketler.length, is.sayfa);
    return { urunler: is.urunler, etiketler: is.etiketler, sayfa: is.sayfa };
  }

  // Fills the pages within a screen's height of the view and empties those far from it.
  function gorunenleriDoldur() {
    const o = onizlemeDurumu;
    if (!o) return;
    const alan = $('onizleme');
    const ust = alan.scrollTop - 22, yuk = alan.clientHeight;
    const ilk = Math.max(0, Math.floor((ust - yuk) / o.adim));
    const son = Math.min(o.is.sayfa - 1, Math.floor((ust + 2 * yuk) / o.adim));
    for (const [p, el] of o.dolu) {
      if (p < ilk - 2 || p > son + 2) {
        el.remove();
        o.dolu.delete(p);
      }
    }
    let html = '';
    const yeni = [];
    for (let p = ilk; p <= son; p++) {
      if (o.dolu.has(p)) continue;
      html += '<div class="sayfa-yeri" style="top:' + +(p * o.adim).toFixed(2) + 'px">' + sayfaHtml(o.is, p, o.olcek, false) + '</div>';
      yeni.push(p);
    }
    if (!yeni.length) return;
    o.ic.insertAdjacentHTML('beforeend', html);
    const eklenen = o.ic.children;
    for (let i = 0; i < yeni.length; i++) o.dolu.set(yeni[i], eklenen[eklenen.length - yeni.length + i]);
  }

  // ---- printing ---------------------------------------------------------------------

  function sayfaKurali(pw, ph) {
    let kural = $('sayfaStil');
    if (!kural) {
      kural = document.createElement('style');
      kural.id = 'sayfaStil';
      document.head.appendChild(kural);
    }
    kural.textContent = '@page { size: ' + Etiket.mm(pw) + ' ' + Etiket.mm(ph) + '; margin: 0; }';
  }

  // The job composed into the print container in pieces, without cut lines; `bitti` runs
  // once the last piece is in (at once for a job of one piece, or with `birden`).
  function baskiyaDiz(is, bitti, birden) {
    const hedef = $('baski');
    hedef.textContent = '';
    let p = 0;
    const parca = () => {
      const html = [];
      Durum.kesimsiz(() => {
        for (let etiket = 0; p < is.sayfa && (birden || etiket < PARCA); p++, etiket += is.n) html.push(sayfaHtml(is, p, 0, true));
      });
      hedef.insertAdjacentHTML('beforeend', html.join(''));
      if (p < is.sayfa) sira(parca);
      else bitti();
    };
    parca();
  }

  // The next task, without the few milliseconds a chain of timers is held back by.
  const kanal = new MessageChannel();
  const siradakiler = [];
  kanal.port1.onmessage = () => siradakiler.shift()();
  function sira(is) {
    siradakiler.push(is);
    kanal.port2.postMessage(0);
  }

  // The print composition and the page rule, everything short of the dialog, at once.
  // Answers what will be printed, or null when there is nothing.
  function baskiHazirla() {
    const is = isHazirla();
    if (!is.etiketler.length) {
      sayfalar($('baski'), 0, is);
      ZN.bildir('Basılacak etiket yok.', 'h');
      return null;
    }
    baskiyaDiz(is, () => {}, true);
    ozetYaz(is.urunler.length, is.etiketler.length, is.sayfa);
    sayfaKurali(is.yer.pw, is.yer.ph);
    return { urunler: is.urunler, etiketler: is.etiketler, sayfa: is.sayfa };
  }

  let yazdiriliyor = false;

  // Resolves with the host's answer to the print: 'basildi', 'vazgecildi', 'hata' or
  // 'bilinmiyor'. Only a host that says it answers (window.znBaskiYaniti) is asked.
  function baskiYaniti() {
    return new Promise((coz) => {
      document.addEventListener('zn-baski', (e) => coz(typeof e.detail === 'string' ? e.detail : 'bilinmiyor'), { once: true });
    });
  }

  // Opens the print dialog and answers with what became of the print. Where the host
  // cannot tell (WebView2's print UI gives no answer), the call's return is taken as printed.
  function dialoguAc() {
    const yanitli = window.znBaskiYaniti === true;
    const yanit = yanitli ? baskiYaniti() : null;
    try {
      window.print();
    } catch (e) {
      /* no dialog to open: the labels were still sent */
    }
    return yanitli ? yanit : Promise.resolve('basildi');
  }

  const SONUC_METNI = {
    vazgecildi: 'Yazdırma iptal edildi; ürünler basılmamış sayılır.',
    hata: 'Yazdırılamadı; ürünler basılmamış sayılır.',
    bilinmiyor: 'Yazdırmanın sonucu alınamadı; ürünler basılmamış sayılır.',
  };

  function yazdir() {
    if (yazdiriliyor) return false; // one dialog at a time
    const is = isHazirla();
    if (!is.etiketler.length) {
      sayfalar($('baski'), 0, is);
      ZN.bildir('Basılacak etiket yok.', 'h');
      return false;
    }
    if (is.yer.red) {
      ZN.bildir(is.yer.red, 'h');
      return false;
    }
    if (is.etiketler.length > SORU_SINIRI && !window.confirm(ZN.adet(is.etiketler.length) + ' etiket (' + ZN.adet(is.sayfa) +
      ' sayfa) yazdırılacak. Devam edilsin mi?')) return false;
    yazdiriliyor = true;
    if (is.etiketler.length > PARCA) ZN.bildir(ZN.adet(is.etiketler.length) + ' etiket yazdırmaya hazırlanıyor…');
    baskiyaDiz(is, () => {
      ozetYaz(is.urunler.length, is.etiketler.length, is.sayfa);
      sayfaKurali(is.yer.pw, is.yer.ph);
      setTimeout(() => {
        dialoguAc().then((sonuc) => {
          yazdiriliyor = false;
          if (sonuc !== 'basildi') {
            ZN.bildir(SONUC_METNI[sonuc] || SONUC_METNI.bilinmiyor, sonuc === 'hata' ? 'h' : '');
            return;
          }
          // Marked by id, and only where the product still has the prices its labels show:
          // a save in between may have brought in a price another program stored.
          const degisen = Durum.basildiIsaretle(is.basilan, Date.now());
          ZN.bildir(ZN.adet(is.etiketler.length) + ' etiket yazdırmaya gönderildi.', 'ok');
          if (degisen) {
            ZN.bildir(degisen + ' ürünün fiyatı yazdırılırken başka bir programda değişti; bu ürünler basılmamış sayılır. ' +
              'Yeni etiketlerini “Fiyatı değişenler” ile basın.', 'h');
          }
        });
      }, YAZDIR_BEKLE);
    });
    return true;
  }

  // The calibration sheet of profile P on a paper of w × h mm (as it goes through the
  // printer), printed with the profile's present correction.
  function kalibrasyonYazdir(P, w, h) {
    if (yazdiriliyor) return false;
    yazdiriliyor = true;
    const motor = Yazici.motorOlcegi(w);
    const k = Yazici.kalibrasyonSayfasi(P, w, h);
    $('baski').innerHTML = '<div class="sayfa kal-sayfa" style="width:' + Etiket.mm(w) + ';height:' + Etiket.mm(h) + ';--ph:' +
      Etiket.mm(h) + '">' + (motor !== 1 ? '<div class="sic" style="transform:scale(' + +(1 / motor).toFixed(9) + ')">' : '') +
      k.html + (motor !== 1 ? '</div>' : '') + '</div>';
    sayfaKurali(w, h);
    setTimeout(() => {
      dialoguAc().then((sonuc) => {
        yazdiriliyor = false;
        if (sonuc === 'basildi') ZN.bildir('Kalibrasyon sayfası yazdırmaya gönderildi.', 'ok');
        else ZN.bildir(sonuc === 'hata' ? 'Kalibrasyon sayfası yazdırılamadı.' : 'Kalibrasyon sayfası yazdırılmadı.',
          sonuc === 'hata' ? 'h' : '');
      });
    }, YAZDIR_BEKLE);
    return k.olcu;
  }

  const gorunuyor = () => !document.querySelector('[data-bolum="yazdir"]').hidden;

  // The state changed: the preview shows it while the screen is up; the printer chooser
  // follows the profiles; at start-up the controls take the settings.
  function degisti(d) {
    if (d.kaynak === 'baslangic') ayarlariGoster();
    else if (d.ayar.has('profiller') || d.ayar.has('sablonProfil') || d.ayar.has('sablon')) yazicilariDoldur();
    if (gorunuyor() && (d.urunler || d.uyelik || d.secim || d.ayar.size)) onizle();
  }

  // Entering the screen: with nothing selected, the changed products are the likely job.
  function giris() {
    const urunler = Durum.urunler;
    if (Durum.seciliSayisi === 0 && urunler.some(Etiket.degisti)) {
      document.querySelector('input[name="kay"][value="degisen"]').checked = true;
    }
    onizle();
  }

  // The panel's settings as set; the preview follows their change (degisti).
  function ayarlariOku() {
    const a = { sablon: $('sablon').value, bosluk: ZN.sayi($('bosluk').value) };
    for (const t of document.querySelectorAll('#yazdirPanel [data-a]')) a[t.dataset.a] = t.checked;
    const renk = document.querySelector('input[name="renk"]:checked');
    if (renk) a.renk = renk.value;
    Durum.ayarYaz(a);
  }

  // The template's printer, chosen here: it stays the template's default.
  function yaziciSec() {
    Durum.sablonProfiliYaz(Durum.ayar.sablon, $('yazici').value);
  }

  // Start-up, before the documents are read.
  function sablonlariDoldur() {
    const SABLON = Etiket.SABLON;
    $('sablon').innerHTML = Object.keys(SABLON)
      .map((k) => '<option value="' + ZN.esc(k) + '">' + ZN.esc(SABLON[k].ad) + '</option>').join('');
    $('renkler').innerHTML = Etiket.RENKLER.map(([r, ad]) => '<label class="renk" title="' + ZN.esc(ad) + '">' +
      '<input type="radio" name="renk" value="' + ZN.esc(r) + '" aria-label="' + ZN.esc(ad) + '">' +
      '<span class="renk-top" style="background:' + ZN.esc(r) + '"></span><span class="renk-ad">' + ZN.esc(ad) +
      '</span></label>').join('');
  }

  // The printer chooser lists the profiles; redrawn when they change (settings screen).
  function yazicilariDoldur() {
    const secim = $('yazici');
    secim.innerHTML = Durum.ayar.profiller.map((p) => '<option value="' + ZN.esc(p.id) + '">' + ZN.esc(p.ad) + '</option>').join('');
    secim.value = Yazici.profil(Durum.ayar.sablon).id;
  }

  // Start-up, once the settings are in memory.
  function ayarlariGoster() {
    const A = Durum.ayar;
    $('sablon').value = Object.prototype.hasOwnProperty.call(Etiket.SABLON, A.sablon) ? A.sablon : Etiket.VARSAYILAN_SABLON;
    $('bosluk').value = ZN.sayi(A.bosluk);
    for (const t of document.querySelectorAll('#yazdirPanel [data-a]')) t.checked = !!A[t.dataset.a];
    for (const r of document.querySelectorAll('input[name="renk"]')) r.checked = r.value === A.renk;
    yazicilariDoldur();
  }

  function olaylar() {
    // The source and the skip count are this screen's own: they change what it shows only.
    $('yazdirPanel').addEventListener('input', (e) => {
      if (e.target.id === 'yazici') yaziciSec();
      else if (e.target.name === 'kay' || e.target.id === 'atla') onizle();
      else ayarlariOku();
    });
    $('yazdirBtn').addEventListener('click', () => yazdir());
    let kaydirma = 0;
    $('onizleme').addEventListener('scroll', () => {
      if (kaydirma) return;
      kaydirma = requestAnimationFrame(() => {
        kaydirma = 0;
        gorunenleriDoldur();
      });
    }, { passive: true });
    let boyutSaati = 0;
    window.addEventListener('resize', () => {
      clearTimeout(boyutSaati);
      boyutSaati = setTimeout(() => { if (gorunuyor()) onizle(); }, BOYUT_BEKLE);
    });
  }

  return {
    PARCA, SORU_SINIRI, basilacaklar, isHazirla, barkodUyarilari, sayfalar, onizle, baskiHazirla, yazdir, kalibrasyonYazdir,
    giris, degisti, sablonlariDoldur, yazicilariDoldur, ayarlariGoster, olaylar,
  };
})();

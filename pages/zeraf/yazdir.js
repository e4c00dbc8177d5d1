// Print screen: which labels, sheet composition in millimetres, preview and printing.

const Yazdir = (function () {
  const MM_PIKSEL = 3.78; // CSS pixels per millimetre, for the preview's scale
  const YAZDIR_BEKLE = 60;
  const BOYUT_BEKLE = 150;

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
    for (const u of urunler) for (let n = Liste.adetSayisi(u.adet); n > 0; n--) etiketler.push(u);
    return { urunler: urunler, etiketler: etiketler };
  }

  // Blank cells at the start of the first page, for a partly used sheet.
  function atlanacak(n) {
    if (n <= 1) return 0;
    const k = parseInt($('atla').value, 10);
    return Number.isFinite(k) ? Math.min(Math.max(k, 0), n - 1) : 0;
  }

  // Composes the pages into hedef; olcek is the preview's zoom, 0 for print.
  function sayfalar(hedef, olcek) {
    const S = Etiket.sablonAl(Durum.ayar.sablon);
    const n = S.s * S.r;
    const k = atlanacak(n);
    const { urunler, etiketler } = basilacaklar();
    if (!etiketler.length) {
      hedef.innerHTML = '<div class="bos-etiket"><b>Basılacak etiket yok</b>' +
        '<span>Ürünler ekranında ürün seçin ya da soldan başka bir kaynak seçin.</span></div>';
      ozetYaz(urunler.length, 0, 0);
      return { urunler: urunler, etiketler: etiketler, sayfa: 0 };
    }
    const sayfa = Math.max(1, Math.ceil((k + etiketler.length) / n));
    // --ph: the page's height once more, for the print styles to round (etiket.css)
    const sayfaStil = 'width:' + Etiket.mm(S.pw) + ';height:' + Etiket.mm(S.ph) + ';--ph:' + Etiket.mm(S.ph) +
      (olcek > 0 ? ';zoom:' + olcek : '');
    const boy = ';width:' + Etiket.mm(S.w) + ';height:' + Etiket.mm(S.h) + '">';
    const cizilen = new Map(); // copies of one product share their markup
    const parcalar = [];
    for (let p = 0; p < sayfa; p++) {
      parcalar.push('<div class="sayfa" style="' + sayfaStil + '">');
      for (let j = 0; j < n; j++) {
        const i = p * n + j - k;
        if (i < 0 || i >= etiketler.length) continue;
        const u = etiketler[i];
        let et = cizilen.get(u);
        if (et === undefined) cizilen.set(u, (et = Etiket.etiketHtml(u, S)));
        parcalar.push('<div class="hucre" style="left:' + Etiket.mm(S.mx + (j % S.s) * S.w) + ';top:' +
          Etiket.mm(S.my + Math.floor(j / S.s) * S.h) + boy + et + '</div>');
      }
      parcalar.push('</div>');
    }
    hedef.innerHTML = parcalar.join('');
    ozetYaz(urunler.length, etiketler.length, sayfa);
    return { urunler: urunler, etiketler: etiketler, sayfa: sayfa };
  }

  function ozetYaz(urun, etiket, sayfa) {
    ZN.metinYaz($('ozet'), urun + ' ürün · ' + etiket + ' etiket · ' + sayfa + ' sayfa');
  }

  function onizle() {
    const alan = $('onizleme');
    const S = Etiket.sablonAl(Durum.ayar.sablon);
    const olcek = Math.min(1.6, Math.max(0.3, (alan.clientWidth - 44) / (S.pw * MM_PIKSEL)));
    return sayfalar(alan, olcek);
  }

  // The print composition and the page rule, everything short of the dialog.
  // Answers what will be printed, or null when there is nothing.
  function baskiHazirla() {
    const r = Durum.kesimsiz(() => sayfalar($('baski'), 0));
    if (!r.etiketler.length) {
      ZN.bildir('Basılacak etiket yok.', 'h');
      return null;
    }
    const S = Etiket.sablonAl(Durum.ayar.sablon);
    let kural = $('sayfaStil');
    if (!kural) {
      kural = document.createElement('style');
      kural.id = 'sayfaStil';
      document.head.appendChild(kural);
    }
    kural.textContent = '@page { size: ' + Etiket.mm(S.pw) + ' ' + Etiket.mm(S.ph) + '; margin: 0; }';
    return r;
  }

  let yazdiriliyor = false;

  function yazdir() {
    if (yazdiriliyor) return false; // one dialog at a time
    const r = baskiHazirla();
    if (!r) return false;
    yazdiriliyor = true;
    setTimeout(() => {
      try {
        window.print();
      } catch (e) { /* no dialog to open: the labels were still sent */ }
      yazdiriliyor = false;
      // The page cannot tell a print from a cancel: both mark the products.
      // By id: a save in between may have brought in the stored copy of a product.
      const basilan = new Set(r.urunler.map((u) => u.id));
      const simdi = Date.now();
      for (const u of Durum.urunler) if (basilan.has(u.id)) Durum.urunDegistir(u, { basildi: simdi });
      Kayit.kaydet();
      Liste.ciz();
      onizle();
      ZN.bildir(r.etiketler.length + ' etiket yazdırmaya gönderildi.', 'ok');
    }, YAZDIR_BEKLE);
    return true;
  }

  // Entering the screen: with nothing selected, the changed products are the likely job.
  function giris() {
    const urunler = Durum.urunler;
    if (!urunler.some((u) => Durum.seciliMi(u.id)) && urunler.some(Etiket.degisti)) {
      document.querySelector('input[name="kay"][value="degisen"]').checked = true;
    }
    onizle();
  }

  function ayarlariOku() {
    const a = { sablon: $('sablon').value, bosluk: ZN.sayi($('bosluk').value) };
    for (const t of document.querySelectorAll('#yazdirPanel [data-a]')) a[t.dataset.a] = t.checked;
    const renk = document.querySelector('input[name="renk"]:checked');
    if (renk) a.renk = renk.value;
    Durum.ayarYaz(a);
    onizle();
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

  // Start-up, once the settings are in memory.
  function ayarlariGoster() {
    const A = Durum.ayar;
    $('sablon').value = Object.prototype.hasOwnProperty.call(Etiket.SABLON, A.sablon) ? A.sablon : Etiket.VARSAYILAN_SABLON;
    $('bosluk').value = ZN.sayi(A.bosluk);
    for (const t of document.querySelectorAll('#yazdirPanel [data-a]')) t.checked = !!A[t.dataset.a];
    for (const r of document.querySelectorAll('input[name="renk"]')) r.checked = r.value === A.renk;
  }

  function olaylar() {
    $('yazdirPanel').addEventListener('input', ayarlariOku);
    $('yazdirBtn').addEventListener('click', () => yazdir());
    let boyutSaati = 0;
    window.addEventListener('resize', () => {
      clearTimeout(boyutSaati);
      boyutSaati = setTimeout(() => { if (Cerceve.ekranGorunuyor('yazdir')) onizle(); }, BOYUT_BEKLE);
    });
  }

  return { basilacaklar, sayfalar, onizle, baskiHazirla, yazdir, giris, sablonlariDoldur, ayarlariGoster, olaylar };
})();

// Product list screen: the table, its search and filters, the selection and every counter.
// It draws what the state holds when the state announces a change (`degisti`); what its
// buttons open comes from the start-up.

const Liste = (function () {
  const EN_COK_SATIR = 600;
  const ARAMA_BEKLE = 120;

  const trSira = new Intl.Collator('tr');

  const FILTRE = {
    degisen: Etiket.degisti,
    indirim: Etiket.indirimde,
    secili: (u) => Durum.seciliMi(u.id),
    barkodsuz: Etiket.barkodHatali,
  };

  // The lower-cased search text of a product, kept while the four fields it is made of
  // hold the same values: a keystroke compares them and builds no text. Also kept by the
  // product's place in the list, where a keystroke finds it without a hash look-up (about
  // 4 of the 14 ms a letter's filtering took at 50,000 products in WebKit).
  const aramaOnbellek = new WeakMap();
  let yerdeki = []; // the product at each place when its search text was last taken
  let yerKaydi = []; // and its search text's record
  function aramaMetni(u, i) {
    let o = yerdeki[i] === u ? yerKaydi[i] : aramaOnbellek.get(u);
    if (o === undefined || o.ad !== u.ad || o.barkod !== u.barkod || o.raf !== u.raf || o.kategori !== u.kategori) {
      const metin = ZN.kucuk(ZN.yazi(u.ad) + ' ' + ZN.yazi(u.barkod) + ' ' + ZN.yazi(u.raf) + ' ' + ZN.yazi(u.kategori));
      o = { ad: u.ad, barkod: u.barkod, raf: u.raf, kategori: u.kategori, metin: metin };
      aramaOnbellek.set(u, o);
    }
    if (yerKaydi[i] !== o) {
      yerdeki[i] = u;
      yerKaydi[i] = o;
    }
    return o.metin;
  }

  // The search texts are made a few thousand at a time once the list is on screen, so
  // the first letter typed after start-up does not make all of them (about 200 ms at
  // 50,000 products in WebKit). A new list starts the work again; a search is never
  // held up by it.
  let hazirlanan = null;
  function aramaHazirla() {
    let liste = null, i = 0;
    const parca = () => {
      if (hazirlanan !== parca) return;
      if (liste !== Durum.urunler) { liste = Durum.urunler; i = 0; }
      const bitis = performance.now() + 8;
      while (i < liste.length && performance.now() < bitis) {
        for (const son = Math.min(i + 500, liste.length); i < son; i++) aramaMetni(liste[i], i);
      }
      if (i < liste.length || liste !== Durum.urunler) setTimeout(parca, 0);
      else hazirlanan = null;
    };
    hazirlanan = parca;
    setTimeout(parca, 0);
  }

  function suzulmus() {
    const q = ZN.kucuk($('ara').value.trim());
    const durum = Object.prototype.hasOwnProperty.call(FILTRE, $('filtre').value) ? FILTRE[$('filtre').value] : null;
    const kat = $('kategori').value;
    const liste = Durum.urunler;
    // Places past the end would keep removed products alive.
    if (yerdeki.length > liste.length) yerdeki.length = yerKaydi.length = liste.length;
    const sonuc = [];
    for (let i = 0; i < liste.length; i++) {
      const u = liste[i];
      if (kat && ZN.yazi(u.kategori) !== kat) continue;
      if (durum && !durum(u)) continue;
      if (q && !aramaMetni(u, i).includes(q)) continue;
      sonuc.push(u);
    }
    return sonuc;
  }

  function satirHtml(u, i) {
    const id = ZN.esc(u.id);
    const barkod = ZN.yazi(u.barkod);
    const sec = Durum.seciliMi(u.id);
    let bk;
    if (barkod === '') bk = '<span class="tire">—</span>';
    else {
      bk = '<span class="mono">' + ZN.esc(barkod) + '</span>';
      if (Etiket.barkodHatali(u)) bk += '<span class="rz kirmizi" title="Barkod doğrulanamadı">!</span>';
    }
    const adYazi = ZN.esc(u.ad);
    let rozet = '';
    if (Etiket.degisti(u)) rozet += '<span class="rz kirmizi">yeni fiyat</span>';
    const ind = Etiket.indirimde(u);
    if (ind) rozet += '<span class="rz mor">%' + Etiket.indirimYuzde(u) + ' indirim</span>';
    const ad = '<b title="' + adYazi + '">' + adYazi + '</b>' + (rozet && '<span class="rozetler">' + rozet + '</span>');
    const fiyat = (ind ? '<s>' + ZN.para(u.eski) + '</s>' : '') + '<b>' + ZN.para(u.fiyat) + '</b>';
    // The unit may go to a second line; the amount never breaks.
    const bf = ZN.birimFiyat(u).split(' / ').map((p, j) => '<span>' + (j ? '/ ' : '') + ZN.esc(p) + '</span>').join(' ');
    // Shelf above category, each on its line: side by side they were cut on a laptop's screen.
    const rk = [ZN.yazi(u.raf), ZN.yazi(u.kategori)].filter((t) => t !== '').map((t) => '<span title="' + ZN.esc(t) + '">' + ZN.esc(t) + '</span>').join('<i> · </i>');
    return '<tr data-id="' + id + '" data-i="' + i + '"' + (sec ? ' class="sec"' : '') + '>' +
      '<td class="c-sec"><input type="checkbox" class="tik-sec" aria-label="Seç"' + (sec ? ' checked' : '') + '></td>' +
      '<td class="c-bk">' + bk + '</td>' +
      '<td class="c-ad"><div class="ad-satir">' + ad + '</div></td>' +
      '<td class="c-fy">' + fiyat + '</td>' +
      '<td class="c-bf">' + bf + '</td>' +
      '<td class="c-rk">' + rk + '</td>' +
      '<td class="c-adet">' + adetYazisi(u) + '</td>' +
      '<td class="c-is"><span class="btn kucuk duzenle" role="button" tabindex="0">Düzenle</span></td></tr>';
  }

  // The count as text that looks like its field; the one number field (adetAlani) takes
  // its place when it gets the focus.
  function adetYazisi(u) {
    const n = Durum.adetSayisi(u.adet);
    return '<span class="adet" tabindex="0" role="spinbutton" aria-label="Adet" aria-valuemin="1" aria-valuemax="99" ' +
      'aria-valuenow="' + n + '">' + n + '</span>';
  }

  // ---- the windowed table ---------------------------------------------------------------
  // Of the rows (the first 600 matches) only those in view, and a margin, are drawn;
  // two spacer rows stand for the rest. Rows are equally tall (two lines each, the name
  // clamped to them), so a row's place is its index times the height.

  const PAY = 12; // rows drawn beyond the visible ones, above and below
  const SATIR_BOY = 55; // until a drawn row is measured

  let sonEslesen = []; // every matching product
  let satirlar = []; // the table's rows: the first 600 of them
  let cizilen = [0, 0]; // the rows drawn: [first, end)
  let satirBoy = 0;

  function boslukHtml(yer) {
    return '<tr class="bosluk bosluk-' + yer + '" aria-hidden="true"><td colspan="8"></td></tr>';
  }

  function satirlarHtml(a, b) {
    const parcalar = new Array(b - a);
    for (let i = a; i < b; i++) parcalar[i - a] = satirHtml(satirlar[i], i);
    return parcalar.join('');
  }

  // The index of the row holding an element, or -1.
  function satirNo(el) {
    const tr = el && el.closest ? el.closest('#govde tr[data-i]') : null;
    return tr ? Number(tr.dataset.i) : -1;
  }

  // The rows to draw for the scroll position: those in view and the margin, and the
  // neighbours of a focused row nearby, so that Tab always finds the next row drawn.
  function pencereHesapla() {
    const n = satirlar.length;
    const kap = $('tabloKap');
    const H = satirBoy || SATIR_BOY;
    const bas = kap.querySelector('thead').offsetHeight;
    const gorunur = kap.clientHeight || 900; // hidden: a screenful
    const ust = Math.max(0, Math.min(kap.scrollTop - bas, n * H - gorunur + bas));
    let a = Math.max(0, Math.floor(ust / H) - PAY);
    let b = Math.min(n, Math.ceil((ust + gorunur) / H) + PAY);
    const odak = satirNo(document.activeElement);
    if (odak >= 0 && odak >= a - PAY && odak < b + PAY) {
      a = Math.max(0, Math.min(a, odak - 1));
      b = Math.min(n, Math.max(b, odak + 2));
    }
    return [Math.min(a, b), b];
  }

  function boslukYaz() {
    const H = satirBoy || SATIR_BOY;
    const govde = $('govde');
    govde.querySelector('.bosluk-ust td').style.height = cizilen[0] * H + 'px';
    govde.querySelector('.bosluk-alt td').style.height = (satirlar.length - cizilen[1]) * H + 'px';
  }

  // Draws the whole table from the current search, filters and selection.
  function tabloCiz() {
    adetBirak();
    sonEslesen = suzulmus();
    satirlar = sonEslesen.length > EN_COK_SATIR ? sonEslesen.slice(0, EN_COK_SATIR) : sonEslesen;
    const bos = Durum.urunler.length === 0;
    $('bosKutu').hidden = !bos;
    $('tabloKap').hidden = bos;
    cizilen = pencereHesapla();
    let html = boslukHtml('ust') + satirlarHtml(cizilen[0], cizilen[1]) + boslukHtml('alt');
    if (sonEslesen.length > EN_COK_SATIR) {
      html += '<tr class="fazla"><td colspan="8">İlk 600 ürün gösteriliyor — aramayı daraltın (' + sonEslesen.length +
        ' sonuç).</td></tr>';
    }
    $('govde').innerHTML = html;
    boslukYaz();
    if (!satirBoy) satirBoyOlc();
    hepsiGuncelle();
  }

  // The height of a drawn row, once the table is on the screen.
  function satirBoyOlc() {
    const tr = $('govde').querySelector('tr[data-i]');
    const h = tr ? tr.getBoundingClientRect().height : 0;
    if (h > 0 && Math.abs(h - (satirBoy || SATIR_BOY)) > 0.25) {
      satirBoy = h;
      boslukYaz();
      pencereGuncelle();
    } else if (h > 0) satirBoy = h;
  }

  // After a scroll, a resize or a move of the focus: rows that left the window go and
  // rows that came into it are drawn; the rows that stay are kept as they are (and with
  // them the focus).
  function pencereGuncelle() {
    if (!$('govde').querySelector('.bosluk-ust')) return;
    const [a, b] = pencereHesapla();
    const [x, y] = cizilen;
    if (a === x && b === y) return;
    const govde = $('govde');
    const ust = govde.querySelector('.bosluk-ust');
    const alt = govde.querySelector('.bosluk-alt');
    const kaldir = (tr) => {
      if (adetAlani.isConnected && tr.contains(adetAlani)) adetBirak();
      tr.remove();
    };
    if (b <= x || a >= y) {
      while (ust.nextElementSibling !== alt) kaldir(ust.nextElementSibling);
      ust.insertAdjacentHTML('afterend', satirlarHtml(a, b));
    } else {
      for (let i = x; i < a; i++) kaldir(ust.nextElementSibling);
      for (let i = b; i < y; i++) kaldir(alt.previousElementSibling);
      if (a < x) ust.insertAdjacentHTML('afterend', satirlarHtml(a, x));
      if (y < b) alt.insertAdjacentHTML('beforebegin', satirlarHtml(y, b));
    }
    cizilen = [a, b];
    boslukYaz();
  }

  // Shows row i in the scrolling card and draws it.
  function satiraKaydir(i) {
    const kap = $('tabloKap');
    const H = satirBoy || SATIR_BOY;
    const bas = kap.querySelector('thead').offsetHeight;
    const ust = bas + i * H;
    if (ust - bas < kap.scrollTop) kap.scrollTop = ust - bas;
    else if (ust + H > kap.scrollTop + kap.clientHeight) kap.scrollTop = ust + H - kap.clientHeight;
    pencereGuncelle();
    return $('govde').querySelector('tr[data-i="' + i + '"]');
  }

  function ciz() {
    tabloCiz();
    sayac();
  }

  function hepsiGuncelle() {
    $('hepsi').checked = sonEslesen.length > 0 && sonEslesen.every((u) => Durum.seciliMi(u.id));
  }

  // The ticks of the rows drawn, as the selection stands.
  function secimCiz() {
    for (const tr of $('govde').querySelectorAll('tr[data-i]')) {
      const u = satirlar[Number(tr.dataset.i)];
      if (!u) continue;
      const sec = Durum.seciliMi(u.id);
      tr.classList.toggle('sec', sec);
      const t = tr.querySelector('.tik-sec');
      if (t && t.checked !== sec) t.checked = sec;
    }
    hepsiGuncelle();
  }

  // The state changed. A count typed in its row is already shown there; a row's tick
  // changes the ticks and the counters only; "Tümünü seç" and every other change redraw.
  function degisti(d) {
    if (d.urunler || d.uyelik) {
      if (d.kaynak === 'adet' && !d.uyelik) sayac();
      else ciz();
    } else if (d.secim) {
      if (d.kaynak === 'hepsi') ciz();
      else {
        secimCiz();
        sayac();
      }
    }
  }

  let sonKategoriler = null;

  // Every counter from the whole list (not the filtered part) and the category choices.
  function sayac() {
    const urunler = Durum.urunler;
    let degisen = 0;
    let indirimli = 0;
    let secilen = 0;
    const kategoriler = new Set();
    for (const u of urunler) {
      if (Etiket.degisti(u)) degisen++;
      if (Etiket.indirimde(u)) indirimli++;
      if (Durum.seciliMi(u.id)) secilen++;
      const k = ZN.yazi(u.kategori);
      if (k !== '') kategoriler.add(k);
    }
    ZN.metinYaz($('kartUrun'), ZN.adet(urunler.length));
    ZN.metinYaz($('kartDegisen'), ZN.adet(degisen));
    ZN.metinYaz($('kartIndirim'), ZN.adet(indirimli));
    ZN.metinYaz($('kartSecili'), ZN.adet(secilen));
    ZN.metinYaz($('hapUrun'), ZN.adet(urunler.length));
    ZN.metinYaz($('hapDegisen'), ZN.adet(degisen));
    $('hapDegisen').hidden = degisen === 0;
    $('topluBtn').disabled = secilen === 0;
    const kaynak = { secili: secilen, degisen: degisen, indirim: indirimli, hepsi: urunler.length };
    for (const el of document.querySelectorAll('[data-say]')) ZN.metinYaz(el, ZN.adet(kaynak[el.dataset.say]) + ' ürün');
    kategorileriYaz(Array.from(kategoriler).sort(trSira.compare));
  }

  function kategorileriYaz(liste) {
    const anahtar = liste.join('\n');
    if (anahtar === sonKategoriler) return;
    sonKategoriler = anahtar;
    const secim = $('kategori');
    const onceki = secim.value;
    const secenek = (k) => '<option value="' + ZN.esc(k) + '">' + ZN.esc(k) + '</option>';
    secim.innerHTML = '<option value="">Tüm kategoriler</option>' + liste.map(secenek).join('');
    $('kategoriOneri').innerHTML = liste.map((k) => '<option value="' + ZN.esc(k) + '"></option>').join('');
    if (onceki && liste.includes(onceki)) secim.value = onceki;
    else if (onceki) {
      secim.value = '';
      aramaZamanla(); // the chosen category is gone: show every category again
    }
  }

  // Searching and filtering redraw the table only: the counters are of the whole list,
  // which a keystroke does not change.
  let aramaSaati = 0;
  function aramaZamanla() {
    clearTimeout(aramaSaati);
    aramaSaati = setTimeout(tabloCiz, ARAMA_BEKLE);
  }

  function satirUrunu(el) {
    const tr = el.closest('tr[data-id]');
    if (!tr) return null;
    const id = tr.dataset.id;
    const u = satirlar[Number(tr.dataset.i)];
    return u && ZN.yazi(u.id) === id ? u : Durum.urunler.find((x) => ZN.yazi(x.id) === id) || null;
  }

  // ---- the one number field for the counts ------------------------------------------------

  const adetAlani = document.createElement('input');
  adetAlani.type = 'number';
  adetAlani.className = 'adet';
  adetAlani.min = '1';
  adetAlani.max = '99';
  adetAlani.step = '1';
  adetAlani.setAttribute('aria-label', 'Adet');
  let adetIlk = '';

  // The field takes the place of a row's count and the focus.
  function adetAc(yer) {
    const u = satirUrunu(yer);
    if (!u) return;
    adetBirak();
    adetAlani.value = adetIlk = String(Durum.adetSayisi(u.adet));
    yer.replaceWith(adetAlani);
    adetAlani.focus({ preventScroll: true });
  }

  // Stores the count typed: a whole number from 1 to 99 (not a number: 1).
  function adetYaz() {
    const u = satirUrunu(adetAlani);
    if (!u) return;
    const x = Durum.adetYaz(u, adetAlani.value);
    if (x) adetAlani.value = adetIlk = String(x.adet);
  }

  // The selected products deleted (the Delete key), after asking.
  function seciliSil() {
    const n = Durum.seciliSayisi;
    if (n === 0 || !window.confirm(n + ' seçili ürün silinsin mi?')) return false;
    Durum.seciliSil();
    return true;
  }

  // The field leaves its row, the count it shows there as text; a count typed but not yet
  // stored (the row leaves the window, the table is redrawn) is stored first.
  let birakiliyor = false;
  function adetBirak() {
    if (!adetAlani.isConnected || birakiliyor) return;
    if (adetAlani.value !== adetIlk) adetYaz();
    const u = satirUrunu(adetAlani);
    const yer = document.createElement('template');
    yer.innerHTML = u ? adetYazisi(u) : '';
    // Taking out the focused field blurs it, which would come back here.
    birakiliyor = true;
    try {
      adetAlani.replaceWith(yer.content);
    } finally {
      birakiliyor = false;
    }
  }

  // Up and down move to the same place in the row above or below, drawing it when needed.
  const SUTUN = ['.tik-sec', '.adet', '.duzenle'];
  function satirGec(e) {
    const i = satirNo(e.target);
    if (i < 0 || e.target === adetAlani) return;
    const j = e.key === 'ArrowDown' ? i + 1 : i - 1;
    e.preventDefault();
    if (j < 0 || j >= satirlar.length) return;
    const sutun = SUTUN.find((k) => e.target.matches(k)) || '.tik-sec';
    const tr = satiraKaydir(j);
    const hedef = tr && tr.querySelector(sutun);
    if (hedef) hedef.focus({ preventScroll: true });
  }

  // `isler`: what the buttons and rows open: { duzenle(id), yeniUrun, iceAktar, disaAktar, toplu }.
  function olaylar(isler) {
    $('ara').addEventListener('input', aramaZamanla);
    $('filtre').addEventListener('input', aramaZamanla);
    $('kategori').addEventListener('input', aramaZamanla);

    $('hepsi').addEventListener('change', () => {
      Durum.sec(suzulmus().map((u) => u.id), $('hepsi').checked, 'hepsi');
    });

    const kap = $('tabloKap');
    kap.addEventListener('scroll', pencereGuncelle, { passive: true });
    new ResizeObserver(() => {
      if (!satirBoy) satirBoyOlc();
      pencereGuncelle();
    }).observe(kap);

    const govde = $('govde');
    govde.addEventListener('focusin', (e) => {
      if (e.target.matches('span.adet')) adetAc(e.target);
      else pencereGuncelle();
    });
    adetAlani.addEventListener('change', adetYaz);
    // Leaving the field puts the count back as text; the window losing the focus does not.
    adetAlani.addEventListener('blur', (e) => {
      if (e.relatedTarget || document.hasFocus()) adetBirak();
    });
    adetAlani.addEventListener('keydown', (e) => {
      if (e.key === 'Enter' && !e.isComposing) {
        e.preventDefault();
        if (adetAlani.value !== adetIlk) adetYaz();
      }
    });
    govde.addEventListener('change', (e) => {
      const t = e.target;
      if (!t.classList.contains('tik-sec')) return;
      const u = satirUrunu(t);
      if (u) Durum.sec(u.id, t.checked);
    });
    govde.addEventListener('click', (e) => {
      if (!e.target.closest('.duzenle')) return;
      const u = satirUrunu(e.target);
      if (u) isler.duzenle(u.id);
    });
    govde.addEventListener('keydown', (e) => {
      if (e.key === 'ArrowDown' || e.key === 'ArrowUp') satirGec(e);
      else if ((e.key === 'Enter' || e.key === ' ') && e.target.matches('.duzenle')) {
        e.preventDefault();
        const u = satirUrunu(e.target);
        if (u) isler.duzenle(u.id);
      }
    });
    govde.addEventListener('dblclick', (e) => {
      if (e.target.closest('input, button, select, textarea, label, .adet, .duzenle')) return;
      const u = satirUrunu(e.target);
      if (u) isler.duzenle(u.id);
    });

    $('yeniBtn').addEventListener('click', () => isler.yeniUrun());
    $('iceAktarBtn').addEventListener('click', () => isler.iceAktar());
    $('disaAktarBtn').addEventListener('click', () => isler.disaAktar());
    $('topluBtn').addEventListener('click', () => isler.toplu());
  }

  return { suzulmus, ciz, sayac, degisti, seciliSil, olaylar, aramaHazirla };
})();

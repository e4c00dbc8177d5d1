// Idle slides (campaigns, then the largest discounts) and the ticker.

const Slayt = (function () {
  let slI = 0; // only grows: the show resumes where it left off
  let slZ = 0; // next slide
  let bosZ = 0; // when the idle wait ends
  let seritMetni = null;

  function liste() {
    const ayar = Durum.ayar;
    const l = [];
    for (const s of Array.isArray(ayar.slaytlar) ? ayar.slaytlar : []) {
      if (!Durum.nesneMi(s) || ZN.yazi(s.b).trim() === '') continue;
      l.push({ e: ZN.yazi(s.e), b: ZN.yazi(s.b), a: ZN.yazi(s.a) });
    }
    if (ayar.oto) {
      const ind = Durum.urunler.filter((u) => u && Durum.fiyatVar(u.fiyat) && Durum.fiyatVar(u.eski) && ZN.indirimli(u));
      // Compared in whole kuruş, crosswise, so equal ratios are equal (stable sort:
      // equal discounts keep the list's order).
      const kurus = (v) => BigInt(Math.round(ZN.sayi(v) * 100));
      const fark = (a, b) => {
        const ea = kurus(a.eski), eb = kurus(b.eski);
        const d = (eb - kurus(b.fiyat)) * ea - (ea - kurus(a.fiyat)) * eb;
        return d > 0n ? 1 : d < 0n ? -1 : 0;
      };
      ind.sort(fark);
      for (const u of ind.slice(0, 8)) {
        const eski = ZN.para(u.eski), yeni = ZN.para(u.fiyat);
        l.push({ e: '%' + ZN.indirimYuzde(u) + ' indirim', b: ZN.yazi(u.ad), a: eski + '  →  ' + yeni, urun: true, eski, yeni });
      }
    }
    return l;
  }

  function acik() {
    return Durum.slayt;
  }

  const girisEgrisi = Hareket.egri(0, 0, 0.58, 1); // ease-out

  // A slide's entry (0.6 s): only its words fade in, the layer stays; the screen behind
  // them is drawn once, when the first slide comes. They fade without growing: text drawn
  // at a new size every frame costs a frame several times over on the CPU.
  function girisOynat() {
    const ic = document.querySelector('.slaytIc');
    // every other frame, half a frame after the ticker's: each redraws most of the screen
    Hareket.oynat('slayt', 600, (p) => {
      ic.style.opacity = p >= 1 ? '' : girisEgrisi(p).toFixed(3);
    }, 2, true);
  }

  function goster() {
    clearTimeout(slZ);
    slZ = 0;
    const l = liste();
    if (!l.length || Durum.yonetim) return;
    const s = l[slI % l.length];
    slI++;
    $('slE').textContent = s.e || 'Kampanya';
    $('slB').textContent = s.b;
    if (s.urun) {
      const eski = document.createElement('s');
      eski.textContent = s.eski;
      const ok = document.createElement('span');
      ok.className = 'ok';
      ok.textContent = '  →  ';
      const yeni = document.createElement('b');
      yeni.textContent = s.yeni;
      $('slA').replaceChildren(eski, ok, yeni);
    } else {
      $('slA').textContent = s.a;
    }
    $('slayt').hidden = false;
    Durum.slaytKoy(true);
    girisOynat();
    Ekran.bekle();
    slZ = setTimeout(goster, Durum.sn('sl') * 1000);
  }

  function kapat() {
    clearTimeout(slZ);
    slZ = 0;
    Hareket.kaldir('slayt');
    const slayt = $('slayt');
    if (!slayt.hidden) slayt.hidden = true;
    Durum.slaytKoy(false);
  }

  // Slides start when nobody has used the kiosk for `bos` seconds: the wait is timed anew
  // whenever what it depends on changes, instead of being looked at every second. A slide
  // closed by a key (which is no activity) comes back a second later.
  function bosZamanla() {
    clearTimeout(bosZ);
    bosZ = 0;
    if (Durum.yonetim || Durum.pin || Durum.slayt || Durum.panel !== 'bekle') return;
    const kalan = Durum.son + Durum.sn('bos') * 1000 - Date.now();
    bosZ = setTimeout(() => {
      bosZ = 0;
      if (Date.now() - Durum.son > Durum.sn('bos') * 1000) goster();
      else bosZamanla();
    }, Math.max(1000, kalan + 1));
  }

  function seritKur() {
    const satirlar = ZN.yazi(Durum.ayar.kayan).split('\n').map((s) => s.trim()).filter((s) => s !== '');
    const anahtar = satirlar.join('\n');
    if (anahtar === seritMetni) return;
    seritMetni = anahtar;
    const serit = $('serit'), ic = $('seritIc');
    if (!satirlar.length) {
      serit.hidden = true;
      document.body.classList.remove('seritli');
      ic.replaceChildren();
      kayma = null;
      kaymaGuncelle();
      return;
    }
    const parcalar = [];
    for (let tur = 0; tur < 2; tur++) {
      for (const s of satirlar) {
        const p = document.createElement('span');
        p.append(document.createElement('i'), s);
        parcalar.push(p);
      }
    }
    ic.replaceChildren(...parcalar);
    let harf = 0;
    for (const s of satirlar) harf += Array.from(s).length;
    kayma = { sure: Math.max(18, harf / 6) * 1000, bas: null, en: 0 };
    ic.style.transform = '';
    serit.hidden = false;
    document.body.classList.add('seritli');
    kaymaGuncelle();
  }

  // The ticker's strip starts just beyond the right edge and moves left by its own full
  // width in a linear, endless loop, in whole pixels (text drawn where it was drawn
  // before, not anew at a fraction of a pixel). It stands still under the management
  // screen, which covers it.
  let kayma = null; // { sure: ms a loop, bas: its start, en: the strip's width }

  function kaymaGuncelle() {
    if (!kayma || $('serit').hidden || Durum.yonetim) {
      Hareket.kaldir('serit');
      return;
    }
    if (Hareket.var('serit')) return;
    const ic = $('seritIc');
    kayma.en = ic.offsetWidth;
    Hareket.koy('serit', (t) => {
      if (kayma.bas === null) kayma.bas = t;
      const x = (((t - kayma.bas) % kayma.sure) / kayma.sure) * kayma.en;
      ic.style.transform = 'translateX(' + -Math.round(x) + 'px)';
    });
  }

  function olaylar() {
    Durum.dinle((ad) => {
      if (ad === 'yonetim') kaymaGuncelle();
      if (ad !== 'slayt' || !Durum.slayt) bosZamanla();
      else clearTimeout(bosZ);
    });
    // A new size of the screen gives the strip a new width.
    window.addEventListener('resize', () => {
      if (!kayma) return;
      Hareket.kaldir('serit');
      kaymaGuncelle();
    });
  }

  return {
    liste, acik, goster, kapat, seritKur, bosZamanla, olaylar,
    // how long one loop of the ticker takes, in ms (0: no ticker)
    get seritSure() { return kayma && !$('serit').hidden ? kayma.sure : 0; },
  };
})();

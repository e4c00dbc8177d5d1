// Idle slides (campaigns, then the largest discounts) and the ticker.

const Slayt = (function () {
  let slI = 0; // only grows: the show resumes where it left off
  let slZ = 0; // next slide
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
    return !$('slayt').hidden;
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
    const slayt = $('slayt');
    slayt.hidden = false;
    slayt.animate([{ opacity: 0, transform: 'scale(1.03)' }, { opacity: 1, transform: 'none' }],
      { duration: 600, easing: 'ease-out' });
    Ekran.bekle();
    slZ = setTimeout(goster, Durum.sn('sl') * 1000);
  }

  function kapat() {
    clearTimeout(slZ);
    slZ = 0;
    const slayt = $('slayt');
    if (!slayt.hidden) slayt.hidden = true;
  }

  // Once a second: slides start when nobody has used the kiosk for `bos` seconds.
  function bostaMi() {
    if (Durum.yonetim || !$('pin').hidden || acik() || Durum.panel !== 'bekle') return;
    if (Date.now() - Durum.son > Durum.sn('bos') * 1000) goster();
  }

  function seritKur() {
    const satirlar = ZN.yazi(Durum.ayar.kayan).split('\n').map((s) => s.trim()).filter((s) => s !== '');
    const anahtar = satirlar.join('\n');
    if (anahtar === seritMetni) return;
    seritMetni = anahtar;
    const serit = $('serit'), ic = $('seritIc');
    if (!satirlar.length) {
      serit.hidden = true;
      ic.replaceChildren();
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
    ic.style.setProperty('--kay-sure', Math.max(18, harf / 6) + 's');
    // starts again from the right edge with the new text
    ic.style.animation = 'none';
    void ic.offsetWidth;
    ic.style.animation = '';
    serit.hidden = false;
  }

  return { liste, acik, goster, kapat, bostaMi, seritKur };
})();

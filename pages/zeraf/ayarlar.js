// Settings screen and keyboard shortcuts.

const Ayarlar = (function () {
  // Start-up, once the settings are in memory: the store settings take them.
  function ekraniGoster() {
    const A = Durum.ayar;
    $('aMagaza').value = ZN.yazi(A.magaza);
    $('aMensei').value = ZN.yazi(A.mensei);
    $('aYuv').value = ZN.yazi(A.yuv);
    yazicilariGoster();
  }

  // ---- printer profiles -------------------------------------------------------------

  const SAYI_ALANLARI = {
    genislik: ['Basılabilir genişlik', Yazici.SINIR.genislik],
    ox: ['Kaydırma X', Yazici.SINIR.kayma],
    oy: ['Kaydırma Y', Yazici.SINIR.kayma],
    sx: ['Ölçek X', Yazici.SINIR.olcek],
    sy: ['Ölçek Y', Yazici.SINIR.olcek],
  };

  function secenekler(secili) {
    return Durum.ayar.profiller.map((p) => '<option value="' + ZN.esc(p.id) + '"' + (p.id === secili ? ' selected' : '') + '>' +
      ZN.esc(p.ad) + '</option>').join('');
  }

  // The table of profiles and each template's chooser, from the settings.
  function yazicilariGoster() {
    const A = Durum.ayar;
    $('yaziciGovde').innerHTML = A.profiller.map((p) => {
      // Decimal fields as the editor's: a comma or a point, read as money is.
      const sayi = (alan) => '<td><input data-alan="' + alan + '" type="text" inputmode="decimal" autocomplete="off" value="' +
        ZN.esc(Yazici.mmMetni(p[alan])) + '" aria-label="' + ZN.esc(SAYI_ALANLARI[alan][0]) + '"></td>';
      return '<tr data-id="' + ZN.esc(p.id) + '"><td><input data-alan="ad" type="text" maxlength="80" value="' + ZN.esc(p.ad) +
        '" aria-label="Yazıcı adı" autocomplete="off"></td><td><select data-alan="dpi" aria-label="Çözünürlük">' +
        Yazici.COZUNURLUKLER.map((d) => '<option value="' + d + '"' + (d === p.dpi ? ' selected' : '') + '>' + d + ' dpi</option>').join('') +
        '</select></td>' + sayi('genislik') + sayi('ox') + sayi('oy') + sayi('sx') + sayi('sy') +
        '<td><button type="button" class="btn kucuk" data-is="kal">Kalibrasyon</button> ' +
        '<button type="button" class="btn kucuk kirmizi" data-is="sil">Sil</button></td></tr>';
    }).join('');
    $('sablonYazicilari').innerHTML = Object.keys(Etiket.SABLON).map((k) => '<label>' + ZN.esc(Etiket.SABLON[k].ad) +
      '<select data-sablon="' + ZN.esc(k) + '" aria-label="' + ZN.esc(Etiket.SABLON[k].ad) + ' yazıcısı">' +
      secenekler(Yazici.profil(k).id) + '</select></label>').join('');
  }

  // The profiles changed: every chooser of them shows it.
  function yazicilarDegisti(tablo) {
    if (tablo) yazicilariGoster();
    Yazdir.yazicilariDoldur();
  }

  // A field of a profile as typed: stored when it reads as a value the profile can take,
  // else left as typed until it does (or put back when the field is left).
  function yaziciAlaniOku(e) {
    const el = e.target;
    const tr = el.closest('tr[data-id]');
    if (!tr || !el.dataset.alan) return;
    const id = tr.dataset.id;
    const alan = el.dataset.alan;
    let deger;
    if (alan === 'ad') {
      deger = el.value.trim().slice(0, 80);
      if (!deger) return;
    } else if (alan === 'dpi') {
      deger = +el.value;
    } else {
      const [, [alt, ust]] = SAYI_ALANLARI[alan];
      deger = Yazici.olcuSayisi(el.value);
      if (!(deger >= alt && deger <= ust)) return;
    }
    Durum.profilDegistir(id, { [alan]: deger });
    yazicilarDegisti(false);
  }

  function yaziciEkle() {
    const p = Yazici.profilHazirla({ id: Kayit.yeniKimlik(new Set(Durum.ayar.profiller.map((x) => x.id))), ad: 'Yeni yazıcı' },
      Yazici.VARSAYILAN[0]);
    Durum.profilEkle(p);
    yazicilarDegisti(true);
    const ad = document.querySelector('#yaziciGovde tr:last-child input[data-alan="ad"]');
    if (ad) {
      ad.focus();
      ad.select();
    }
    return p.id;
  }

  function yaziciSil(id) {
    const p = Durum.ayar.profiller.find((x) => x.id === id);
    if (!p) return false;
    if (Durum.ayar.profiller.length <= 1) {
      ZN.bildir('En az bir yazıcı kalmalı.', 'h');
      return false;
    }
    if (!window.confirm('«' + p.ad + '» yazıcısı silinsin mi? Onunla basılan şablonlar varsayılan yazıcıya döner.')) return false;
    Durum.profilSil(id);
    yazicilarDegisti(true);
    return true;
  }

  // ---- calibration ------------------------------------------------------------------

  let kalibre = null; // { id, kagitlar }

  // The papers the profile prints on: each template's page as it goes through this
  // printer (turned where it must be), once each; the templates that print with it first.
  function kagitlar(P) {
    const l = [];
    const anahtarlar = Object.keys(Etiket.SABLON);
    anahtarlar.sort((a, b) => (Yazici.profil(b).id === P.id) - (Yazici.profil(a).id === P.id));
    for (const k of anahtarlar) {
      const y = Yazici.yerlesim(Etiket.SABLON[k], P);
      if (y.red || l.some((x) => Math.abs(x.w - y.pw) < 0.01 && Math.abs(x.h - y.ph) < 0.01)) continue;
      l.push({ w: y.pw, h: y.ph, ad: Yazici.mmMetni(y.pw) + ' × ' + Yazici.mmMetni(y.ph) + ' mm' + (y.dondur ? ' (döndürülmüş)' : '') +
        ' — ' + Etiket.SABLON[k].ad });
    }
    return l;
  }

  function kalibrasyonAc(id) {
    const P = Durum.ayar.profiller.find((x) => x.id === id);
    if (!P) return false;
    const l = kagitlar(P);
    kalibre = { id, kagitlar: l };
    ZN.metinYaz($('kalBaslik'), 'Kalibrasyon — ' + P.ad);
    $('kalKagit').innerHTML = l.map((k, i) => '<option value="' + i + '">' + ZN.esc(k.ad) + '</option>').join('');
    for (const i of ['kalSol', 'kalYatay', 'kalUst', 'kalDikey']) $(i).value = '';
    kagitSecildi();
    Cerceve.diyalogAc($('kalDlg'));
    return true;
  }

  // The distances the chosen paper's sheet asks for, as the fields' labels and hints.
  function kagitSecildi() {
    const k = kalibre && kalibre.kagitlar[+$('kalKagit').value];
    if (!k) return;
    const O = Yazici.kalibrasyonOlcusu(k.w, k.h);
    const yaz = (et, metin, beklenen) => {
      ZN.metinYaz($(et).firstChild, metin + ' ');
      $(et).querySelector('input').placeholder = 'olması gereken ' + Yazici.mmMetni(beklenen);
    };
    yaz('kalSolEt', 'Sol kenardan 1 numaralı işarete', O.bas);
    yaz('kalYatayEt', '1 numaralı işaretten ' + O.yatay + ' numaralı işarete (yatay)', O.sonX - O.bas);
    yaz('kalUstEt', 'Üst kenardan 1 numaralı işarete', O.bas);
    yaz('kalDikeyEt', '1 numaralı işaretten ' + O.dikey + ' numaralı işarete (dikey)', O.sonY - O.bas);
    ZN.metinYaz($('kalIpucu'), '');
  }

  function kalibrasyonYazdir() {
    const P = kalibre && Durum.ayar.profiller.find((x) => x.id === kalibre.id);
    const k = kalibre && kalibre.kagitlar[+$('kalKagit').value];
    if (!P || !k) return false;
    return !!Yazdir.kalibrasyonYazdir(P, k.w, k.h);
  }

  // The four distances make the profile's new correction.
  function kalibrasyonUygula() {
    const P = kalibre && Durum.ayar.profiller.find((x) => x.id === kalibre.id);
    const k = kalibre && kalibre.kagitlar[+$('kalKagit').value];
    if (!P || !k) return false;
    const r = Yazici.kalibrasyonHesapla(P, Yazici.kalibrasyonOlcusu(k.w, k.h), {
      solKenar: $('kalSol').value, yatay: $('kalYatay').value, ustKenar: $('kalUst').value, dikey: $('kalDikey').value,
    });
    if (!r) {
      ZN.metinYaz($('kalIpucu'), 'Ölçüler kullanılamadı: dört uzaklığı da milimetre olarak yazın (ör. 10,5). ' +
        'Ölçek %80–120, kaydırma ±50 mm içinde olmalı.');
      return false;
    }
    Durum.profilDegistir(P.id, r);
    yazicilarDegisti(true);
    Cerceve.diyalogKapat($('kalDlg'));
    ZN.bildir('«' + P.ad + '» düzeltmesi kaydedildi: kaydırma ' + Yazici.mmMetni(r.ox) + ' / ' + Yazici.mmMetni(r.oy) +
      ' mm, ölçek %' + Yazici.mmMetni(r.sx) + ' / %' + Yazici.mmMetni(r.sy) + '.', 'ok');
    return true;
  }

  // Any of the three read all three; the texts are stored trimmed, the fields are left
  // as typed (trimming under the cursor would eat the space between two words).
  function magazaAyarlariOku() {
    Durum.ayarYaz({ magaza: $('aMagaza').value.trim(), mensei: $('aMensei').value.trim(), yuv: $('aYuv').value });
  }

  function hepsiniSil() {
    const n = Durum.urunler.length;
    if (n === 0) return false;
    if (!window.confirm('Tüm ürünler (' + n + ') silinsin mi? Bu işlem geri alınamaz.')) return false;
    Durum.hepsiniSil();
    Kayit.kaydet();
    Liste.ciz();
    return true;
  }

  function seciliSil() {
    const n = Durum.urunler.reduce((t, u) => t + (Durum.seciliMi(u.id) ? 1 : 0), 0);
    if (!window.confirm(n + ' seçili ürün silinsin mi?')) return false;
    Durum.seciliSil();
    Kayit.kaydet();
    Liste.ciz();
    return true;
  }

  // Input elements of every kind, text areas and choosers: keys typed there are theirs.
  function formAlani(el) {
    return !!el && (el.tagName === 'INPUT' || el.tagName === 'TEXTAREA' || el.tagName === 'SELECT');
  }

  function aramayaGit() {
    Cerceve.git('urunler');
    $('ara').focus();
    $('ara').select();
  }

  // The page's one key handler: the first row that matches acts.
  function tus(e) {
    const ctrl = e.ctrlKey || e.metaKey;
    const k = e.key.length === 1 ? e.key.toLowerCase() : e.key;
    const odak = document.activeElement;
    if (k === 'Escape') {
      Cerceve.diyaloglariKapat();
    } else if (ctrl && k === 'n') {
      e.preventDefault();
      Duzen.ac();
    } else if (ctrl && k === 'p') {
      e.preventDefault();
      if (Cerceve.ekranGorunuyor('yazdir')) Yazdir.yazdir();
      else Cerceve.git('yazdir');
    } else if ((ctrl && k === 'f') || (k === '/' && !formAlani(odak))) {
      e.preventDefault();
      aramayaGit();
    } else if (k === 'Delete' && !formAlani(odak) && Durum.urunler.some((u) => Durum.seciliMi(u.id)) &&
      Cerceve.ekranGorunuyor('urunler')) {
      seciliSil();
    } else if (k === 'F11' && typeof window.znTamEkran === 'function') {
      e.preventDefault();
      try {
        Promise.resolve(window.znTamEkran()).catch(() => {});
      } catch (err) { /* the host refused: nothing to do */ }
    }
  }

  function olaylar() {
    for (const id of ['aMagaza', 'aMensei', 'aYuv']) $(id).addEventListener('input', magazaAyarlariOku);
    $('yedekBtn').addEventListener('click', () => Aktar.disaAktar());
    $('hepsiniSilBtn').addEventListener('click', hepsiniSil);
    $('yaziciGovde').addEventListener('input', yaziciAlaniOku);
    // A field left holding what no profile can take shows the stored value again (only that
    // field: the focus is on its way to the next one).
    $('yaziciGovde').addEventListener('change', (e) => {
      const el = e.target, tr = el.closest('tr[data-id]');
      const p = tr && Durum.ayar.profiller.find((x) => x.id === tr.dataset.id);
      if (!p || !el.dataset.alan || el.tagName !== 'INPUT') return;
      el.value = el.dataset.alan === 'ad' ? p.ad : Yazici.mmMetni(p[el.dataset.alan]);
    });
    $('yaziciGovde').addEventListener('click', (e) => {
      const b = e.target.closest('button[data-is]');
      const tr = b && b.closest('tr[data-id]');
      if (!tr) return;
      if (b.dataset.is === 'sil') yaziciSil(tr.dataset.id);
      else kalibrasyonAc(tr.dataset.id);
    });
    $('yaziciEkleBtn').addEventListener('click', yaziciEkle);
    $('sablonYazicilari').addEventListener('input', (e) => {
      const s = e.target.dataset.sablon;
      if (!s) return;
      Durum.sablonProfiliYaz(s, e.target.value);
      Yazdir.yazicilariDoldur();
    });
    $('kalKagit').addEventListener('input', kagitSecildi);
    $('kalYazdirBtn').addEventListener('click', kalibrasyonYazdir);
    $('kalUygulaBtn').addEventListener('click', kalibrasyonUygula);
    document.addEventListener('keydown', tus);
  }

  return {
    ekraniGoster, hepsiniSil, seciliSil, yazicilariGoster, yaziciEkle, yaziciSil, kalibrasyonAc, kalibrasyonYazdir,
    kalibrasyonUygula, olaylar,
  };
})();

// Page frame: navigation between the screens and the page's keyboard shortcuts. What a
// screen does when it is entered and what each shortcut does come from the start-up.

const Cerceve = (function () {
  let isler = {};

  function git(k) {
    if (!document.querySelector('[data-bolum="' + k + '"]')) return;
    for (const g of document.querySelectorAll('[data-git]')) {
      const ak = g.dataset.git === k;
      g.classList.toggle('ak', ak);
      if (ak) g.setAttribute('aria-current', 'page');
      else g.removeAttribute('aria-current');
    }
    for (const b of document.querySelectorAll('[data-bolum]')) b.hidden = b.dataset.bolum !== k;
    // Screens share one scrolling area: each one opens at its top, not where the last was left.
    $('alan').scrollTop = 0;
    $('alan').scrollLeft = 0;
    const giris = isler.girisler && isler.girisler[k];
    if (giris) giris();
  }

  function ekranGorunuyor(k) {
    const b = document.querySelector('[data-bolum="' + k + '"]');
    return !!b && !b.hidden;
  }

  // Input elements of every kind, text areas and choosers: keys typed there are theirs.
  function formAlani(el) {
    return !!el && (el.tagName === 'INPUT' || el.tagName === 'TEXTAREA' || el.tagName === 'SELECT');
  }

  function aramayaGit() {
    git('urunler');
    $('ara').focus();
    $('ara').select();
  }

  // The page's one key handler: the first row that matches acts.
  function tus(e) {
    const ctrl = e.ctrlKey || e.metaKey;
    const k = e.key.length === 1 ? e.key.toLowerCase() : e.key;
    const odak = document.activeElement;
    if (k === 'Escape') {
      Diyalog.hepsiniKapat();
    } else if (Diyalog.biriAcik()) {
      // The page behind a dialog acts on no key; the engine's own print is kept off too.
      if (ctrl && (k === 'p' || k === 'n' || k === 'f')) e.preventDefault();
    } else if (ctrl && k === 'n') {
      e.preventDefault();
      isler.yeniUrun();
    } else if (ctrl && k === 'p') {
      e.preventDefault();
      if (ekranGorunuyor('yazdir')) isler.yazdir();
      else git('yazdir');
    } else if ((ctrl && k === 'f') || (k === '/' && !formAlani(odak))) {
      e.preventDefault();
      aramayaGit();
    } else if (k === 'Delete' && !formAlani(odak) && Durum.seciliSayisi > 0 && ekranGorunuyor('urunler')) {
      isler.seciliSil();
    } else if (k === 'F11' && typeof window.znTamEkran === 'function') {
      e.preventDefault();
      try {
        Promise.resolve(window.znTamEkran()).catch(() => {});
      } catch (err) { /* the host refused: nothing to do */ }
    }
  }

  // `i`: { girisler: { screen: its entry step }, yeniUrun, yazdir, seciliSil }.
  function olaylar(i) {
    isler = i;
    for (const g of document.querySelectorAll('[data-git]')) g.addEventListener('click', () => git(g.dataset.git));
    document.addEventListener('keydown', tus);
  }

  return { git, ekranGorunuyor, olaylar };
})();

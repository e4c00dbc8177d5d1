// Page frame: navigation between the screens and the dialogs.

const Cerceve = (function () {
  const ODAK_BEKLE = 30;

  // Entry steps of the screens that have one.
  const GIRIS = { yazdir: () => Yazdir.giris() };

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
    if (GIRIS[k]) GIRIS[k]();
  }

  function ekranGorunuyor(k) {
    const b = document.querySelector('[data-bolum="' + k + '"]');
    return !!b && !b.hidden;
  }

  // `odak`: the id of the field that takes the focus once the dialog is shown.
  function diyalogAc(d, odak) {
    d.classList.add('ac');
    if (odak) {
      setTimeout(() => {
        if (d.classList.contains('ac')) $(odak).focus();
      }, ODAK_BEKLE);
    }
  }

  function diyalogKapat(d) {
    d.classList.remove('ac');
  }

  function diyaloglariKapat() {
    for (const d of document.querySelectorAll('.dlg.ac')) diyalogKapat(d);
  }

  function olaylar() {
    for (const g of document.querySelectorAll('[data-git]')) g.addEventListener('click', () => git(g.dataset.git));
    // A click on the dimmed layer does nothing: a half-typed product is not lost to a stray click.
    document.addEventListener('click', (e) => {
      const k = e.target.closest('[data-kapat]');
      if (k && k.closest('.dlg')) diyalogKapat(k.closest('.dlg'));
    });
  }

  return { git, ekranGorunuyor, diyalogAc, diyalogKapat, diyaloglariKapat, olaylar };
})();

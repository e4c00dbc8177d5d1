// The dialogs' common behaviour, for every screen that opens one: a dialog is open
// while it has the class "ac"; its buttons marked data-kapat close it without saving.

const Diyalog = (function () {
  const ODAK_BEKLE = 30;

  // `odak`: the id of the field that takes the focus once the dialog is shown, unless the
  // user has already put it in a field of the dialog (what is typed there stays there).
  function ac(d, odak) {
    d.classList.add('ac');
    if (odak) {
      setTimeout(() => {
        if (d.classList.contains('ac') && !d.contains(document.activeElement)) $(odak).focus();
      }, ODAK_BEKLE);
    }
  }

  function kapat(d) {
    d.classList.remove('ac');
  }

  function acikMi(d) {
    return d.classList.contains('ac');
  }

  function hepsiniKapat() {
    for (const d of document.querySelectorAll('.dlg.ac')) kapat(d);
  }

  function olaylar() {
    // A click on the dimmed layer does nothing: a half-typed product is not lost to a stray click.
    document.addEventListener('click', (e) => {
      const k = e.target.closest('[data-kapat]');
      if (k && k.closest('.dlg')) kapat(k.closest('.dlg'));
    });
  }

  return { ac, kapat, acikMi, hepsiniKapat, olaylar };
})();

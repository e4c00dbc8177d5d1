// The dialogs' common behaviour, for every screen that opens one: a dialog is open
// while it has the class "ac"; its buttons marked data-kapat close it without saving.

const Diyalog = (function () {
  const ODAK_BEKLE = 30;

  // `odak`: the id of the field that takes the focus once the dialog is shown, unless the
  // user has already put it in a field of the dialog (what is typed there stays there).
  // What had the focus when each open dialog opened: it gets it back when the dialog closes.
  const acanlar = new Map();

  // What the keyboard reaches inside `d`, in order.
  function odaklanabilir(d) {
    return [...d.querySelectorAll('a[href], button, input, select, textarea, [tabindex]')].filter(
      (el) => !el.disabled && el.tabIndex >= 0 && el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden');
  }

  // The dialog the user is in: the last one opened that is still open.
  function ustteki() {
    let u = null;
    for (const d of acanlar.keys()) if (d.classList.contains('ac')) u = d;
    return u;
  }

  function ac(d, odak) {
    if (!acanlar.has(d)) {
      const el = document.activeElement;
      const satir = el && el.closest && el.closest('tr[data-id]');
      acanlar.set(d, { el, satir: satir ? satir.dataset.id : null });
    }
    d.classList.add('ac');
    if (odak) {
      setTimeout(() => {
        if (d.classList.contains('ac') && !d.contains(document.activeElement)) $(odak).focus();
      }, ODAK_BEKLE);
    }
  }

  // The focus goes back to what opened the dialog; a row drawn anew meanwhile (after a
  // save) gives it to its new "Düzenle". Only when the focus was in the dialog or nowhere:
  // a dialog closed by a later step never takes it from where the user has put it.
  function geriVer(d, acan) {
    const simdi = document.activeElement;
    if (simdi && simdi !== document.body && !d.contains(simdi)) return;
    let el = acan && acan.el;
    if (el && !el.isConnected && acan.satir !== null) {
      el = [...document.querySelectorAll('#govde tr[data-id]')].find((tr) => tr.dataset.id === acan.satir);
      el = el && el.querySelector('.duzenle');
    }
    if (el && el.isConnected && el !== document.body && typeof el.focus === 'function') el.focus();
    else if (d.contains(simdi)) simdi.blur();
  }

  function kapat(d) {
    if (!d.classList.contains('ac')) return;
    d.classList.remove('ac');
    const acan = acanlar.get(d);
    acanlar.delete(d);
    geriVer(d, acan);
  }

  function acikMi(d) {
    return d.classList.contains('ac');
  }

  function hepsiniKapat() {
    for (const d of document.querySelectorAll('.dlg.ac')) kapat(d);
  }

  // Tab and Shift+Tab go round inside the open dialog: the page behind the dimmed layer
  // is out of reach, where Enter would act on what the user cannot see.
  function sekme(e) {
    if (e.key !== 'Tab' || e.ctrlKey || e.altKey || e.metaKey) return;
    const d = ustteki();
    if (!d) return;
    const f = odaklanabilir(d);
    e.preventDefault();
    if (!f.length) return;
    const i = f.indexOf(document.activeElement);
    const j = e.shiftKey ? (i <= 0 ? f.length - 1 : i - 1) : (i < 0 || i === f.length - 1 ? 0 : i + 1);
    f[j].focus();
  }

  // Whatever moved the focus out of the open dialog (an engine that takes Shift+Tab for
  // itself before the page sees it, a click on the page behind), it comes back in: to the
  // last field when it left from the first, else to the first.
  let icerideSon = null;
  function odakGeldi(e) {
    const d = ustteki();
    if (!d) return;
    if (d.contains(e.target)) {
      icerideSon = e.target;
      return;
    }
    const f = odaklanabilir(d);
    if (!f.length) return;
    (icerideSon === f[0] ? f[f.length - 1] : f[0]).focus();
  }

  function olaylar() {
    document.addEventListener('keydown', sekme, true);
    document.addEventListener('focusin', odakGeldi, true);
    // A click on the dimmed layer does nothing: a half-typed product is not lost to a stray click.
    document.addEventListener('click', (e) => {
      const k = e.target.closest('[data-kapat]');
      if (k && k.closest('.dlg')) kapat(k.closest('.dlg'));
    });
  }

  const biriAcik = () => ustteki() !== null;

  return { ac, kapat, acikMi, biriAcik, hepsiniKapat, olaylar };
})();

// Runs at the start of every document of every window. Makes a web page act like part of the desktop
// program: foreign links go to the default browser, new windows stay here, keyboard and wheel zoom,
// the usual browser keys (the browser's own accelerators are off) and the window title.
// Only the marker and the replaced window.open are left visible to the page.
(function () {
  'use strict';
  window.ZENIRA_MASAUSTU = true;

  // Replaced by the host with the vendor's domain before the script is added.
  var alan = '{{ALANADI}}'.toLowerCase();
  var ANAHTAR = 'zn.zoom';
  var EN_AZ = 0.67;
  var EN_COK = 1.75;
  var ADIM = 0.1;
  var yerliAc = window.open;

  // A host function is called only when the page has it; its promise must never end up unhandled.
  function hostCagir(ad, deger) {
    var f = window[ad];
    if (typeof f !== 'function') return;
    try {
      var sonuc = arguments.length > 1 ? f.call(window, deger) : f.call(window);
      if (sonuc && typeof sonuc.then === 'function') sonuc.then(null, function () {});
    } catch (e) {
      // the host's failure is not the page's
    }
  }

  function coz(h) {
    try {
      return new URL(h, location.href);
    } catch (e) {
      return null;
    }
  }

  // Own addresses stay in the window; only foreign web, mail and phone addresses leave it.
  function kendiMi(u) {
    if (!u) return true;
    if (u.protocol !== 'http:' && u.protocol !== 'https:') {
      return u.protocol !== 'mailto:' && u.protocol !== 'tel:';
    }
    var ad = u.hostname.toLowerCase();
    if (ad === alan || ad.slice(-(alan.length + 1)) === '.' + alan) return true;
    return ad === location.hostname.toLowerCase();
  }

  function git(adres) {
    try {
      location.href = adres;
    } catch (e) {
      // an address the browser refuses leaves the page where it is
    }
  }

  function tiklama(e) {
    try {
      var hedef = e.target;
      if (!hedef || typeof hedef.closest !== 'function') hedef = hedef && hedef.parentElement;
      if (!hedef) return;
      var baglanti = hedef.closest('a[href], area[href]');
      if (!baglanti || baglanti.hasAttribute('download')) return;
      var h = baglanti.getAttribute('href');
      if (h === '' || h.charAt(0) === '#') return;
      var u = coz(h);
      if (!kendiMi(u)) {
        e.preventDefault();
        hostCagir('znDisAc', u.href);
      } else if (u && (baglanti.getAttribute('target') || '').toLowerCase() === '_blank') {
        e.preventDefault();
        git(u.href);
      }
    } catch (err) {
      // never break the page's own click handling
    }
  }

  function ac(adres) {
    if (adres === undefined || adres === null || adres === '') {
      return yerliAc.apply(window, arguments);
    }
    var u = coz(String(adres));
    if (!kendiMi(u)) {
      hostCagir('znDisAc', u.href);
      return null;
    }
    git(u ? u.href : String(adres));
    return window;
  }

  // Zoom: read once at start, unlimited until the next change.
  var z = 1;
  try {
    var kayitli = parseFloat(localStorage.getItem(ANAHTAR));
    if (isFinite(kayitli) && kayitli !== 0) z = kayitli;
  } catch (e) {
    // unreadable storage: neutral zoom
  }

  function zoomUygula() {
    var kok = document.documentElement;
    if (!kok) return;
    if (z === 1) kok.style.removeProperty('zoom');
    else kok.style.zoom = String(z);
  }

  function zoomAyarla(v) {
    z = Math.min(EN_COK, Math.max(EN_AZ, Math.round(v * 100) / 100));
    zoomUygula();
    try {
      localStorage.setItem(ANAHTAR, String(z));
    } catch (e) {
      // the zoom still applies, it is only not remembered
    }
  }

  function ctrl(e) {
    return e.ctrlKey || e.metaKey;
  }

  // One row per key; the first that matches acts and the browser's own action is cancelled.
  var TUSLAR = [
    [function (e, k) { return k === 'F5' || (ctrl(e) && (k === 'r' || k === 'R')); },
      function () { location.reload(); }],
    [function (e, k) { return k === 'F11'; },
      function () { hostCagir('znTamEkran'); }],
    [function (e, k) { return e.altKey && k === 'ArrowLeft'; },
      function () { history.back(); }],
    [function (e, k) { return e.altKey && k === 'ArrowRight'; },
      function () { history.forward(); }],
    [function (e, k) { return ctrl(e) && (k === 'p' || k === 'P'); },
      function () { window.print(); }],
    [function (e, k) { return ctrl(e) && (k === '+' || k === '='); },
      function () { zoomAyarla(z + ADIM); }],
    [function (e, k) { return ctrl(e) && k === '-'; },
      function () { zoomAyarla(z - ADIM); }],
    [function (e, k) { return ctrl(e) && k === '0'; },
      function () { zoomAyarla(1); }],
    [function (e, k) { return ctrl(e) && (k === 'm' || k === 'M') && typeof window.znKucult === 'function'; },
      function () { hostCagir('znKucult'); }],
  ];

  function tus(e) {
    try {
      if (window.__msKabuk || e.defaultPrevented) return;
      for (var i = 0; i < TUSLAR.length; i++) {
        if (TUSLAR[i][0](e, e.key)) {
          e.preventDefault();
          TUSLAR[i][1]();
          return;
        }
      }
    } catch (err) {
      // a failed action must not surface in the page
    }
  }

  function teker(e) {
    try {
      if (!ctrl(e) || window.__msKabuk) return;
      e.preventDefault();
      zoomAyarla(e.deltaY < 0 ? z + ADIM : z - ADIM);
    } catch (err) {
      // as above
    }
  }

  function baslikBildir() {
    hostCagir('znBaslik', document.title || '');
  }

  function hazir() {
    try {
      if (z !== 1) zoomUygula();
      baslikBildir();
      // Only the element present now is watched; a page that swaps it out takes the title over itself.
      var baslik = document.querySelector('title');
      if (baslik && typeof MutationObserver === 'function') {
        // The text node itself may change too (title.firstChild.data = …), not only the children.
        new MutationObserver(baslikBildir).observe(baslik, { childList: true, characterData: true, subtree: true });
      }
    } catch (err) {
      // a page without a usable DOM simply keeps the window title
    }
  }

  try {
    window.open = ac;
    document.addEventListener('click', tiklama, true);
    document.addEventListener('keydown', tus, true);
    window.addEventListener('wheel', teker, { passive: false });
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', hazir);
    else hazir();
  } catch (err) {
    // a document that refuses one of these still loads
  }
})();

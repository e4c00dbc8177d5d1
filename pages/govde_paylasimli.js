// The body road over WebView2's shared buffers, put into the top document by the Windows
// host where the runtime has them (and the window takes bodies): documents of many
// megabytes cross as memory both sides map, not as a request's body or script text.
// window.znGovdeIste(address, {method, body}) answers what the page helper reads of a
// response (ok, status, headers.get, text, json), as the body road does.
//
// A read: the page asks in a web message; the host decides it as any request to the body
// address, and posts the answer in a read-only buffer (or, when small, settles it through
// znGovdeYaniti). A write: the page asks for room first, the host decides it and posts a
// writable buffer, the page fills it with TextEncoder.encodeInto and says how much it
// wrote; the host then decides the request again, with its body, and answers.
(function () {
  'use strict';
  if (window !== window.top) return;
  const w = window.chrome && window.chrome.webview;
  if (!w || typeof w.postMessage !== 'function' || typeof w.addEventListener !== 'function') return;
  const ONEK = 'zn-govde\n';
  const SINIR = 41943040; // the largest body the host takes, in bytes
  const bekleyen = new Map(); // number -> { coz, red, govde }
  let sayi = 0;
  // This document's mark in every message: an answer that reaches a later document of the
  // window (its numbers start again) is not taken for one of its own.
  const BELGE = Math.random().toString(36).slice(2) + Date.now().toString(36);

  const gonder = (m) => { m.belge = BELGE; w.postMessage(ONEK + JSON.stringify(m)); };

  function yanit(durum, surum, metin) {
    return {
      ok: durum >= 200 && durum < 300,
      status: durum,
      headers: { get: (a) => (String(a).toLowerCase() === 'zn-surum' ? surum : null) },
      text: () => Promise.resolve(metin),
      json: () => Promise.resolve().then(() => JSON.parse(metin)),
    };
  }

  function bitir(belge, no, durum, surum, metin, hata) {
    const p = belge === BELGE ? bekleyen.get(no) : undefined;
    if (!p) return;
    bekleyen.delete(no);
    if (typeof hata === 'string') p.red(new TypeError(hata));
    else p.coz(yanit(durum, typeof surum === 'string' ? surum : '', typeof metin === 'string' ? metin : ''));
  }

  // The host's way to settle a request without a buffer (a small answer, an error).
  Object.defineProperty(window, 'znGovdeYaniti', { value: bitir });

  w.addEventListener('sharedbufferreceived', (e) => {
    const d = e.additionalData;
    const tampon = e.getBuffer();
    const birak = () => { if (typeof w.releaseBuffer === 'function') w.releaseBuffer(tampon); };
    const p = d && typeof d === 'object' && d.belge === BELGE ? bekleyen.get(d.no) : undefined;
    if (!p) return birak();
    if (d.tur === 'yer') {
      if (typeof p.govde !== 'string') return birak();
      // Room for the body: filled, then the host is told how much of it is the body.
      const r = new TextEncoder().encodeInto(p.govde, new Uint8Array(tampon));
      const tam = r.read === p.govde.length;
      p.govde = null;
      birak();
      gonder({ no: d.no, tur: 'dolu', yazilan: r.written, tam: tam });
      return;
    }
    let metin = '';
    try {
      metin = new TextDecoder().decode(new Uint8Array(tampon, 0, Math.min(d.boy >>> 0, tampon.byteLength)));
    } finally {
      birak();
    }
    bitir(d.belge, d.no, d.durum, d.surum, metin);
  });

  window.znGovdeIste = function (adres, s) {
    s = s || {};
    const yontem = String(s.method || 'GET').toUpperCase();
    const govde = s.body;
    if (govde !== undefined && govde !== null && typeof govde !== 'string') {
      return Promise.reject(new TypeError('the body must be a text'));
    }
    return new Promise((coz, red) => {
      const no = ++sayi;
      const m = { no: no, tur: 'iste', adres: String(adres), yontem: yontem };
      if (yontem === 'POST') {
        const metin = govde || '';
        // Every UTF-16 unit is at most three bytes; room past the limit would hold nothing
        // the host takes.
        m.boyut = Math.min(metin.length * 3, SINIR + 4);
        bekleyen.set(no, { coz: coz, red: red, govde: metin });
      } else {
        bekleyen.set(no, { coz: coz, red: red, govde: null });
      }
      try {
        gonder(m);
      } catch (e) {
        bekleyen.delete(no);
        red(e);
      }
    });
  };
})();

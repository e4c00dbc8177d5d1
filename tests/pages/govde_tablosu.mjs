// The table of hostile requests to the documents' body address, shared by the page
// tests (Chromium through the test driver) and the desktop tests (the real WebKitGTK
// window). DENEME_BETIGI, put into any document, defines window.govdeDene(address with
// the key, document name): every kind of body a page can send, with the key and
// without it, in CORS and without, each answered by its status, "engellendi" (the
// engine refused it: a network error, a body it will not send) or "opak" (sent without
// CORS: the page cannot see the answer).

export const GOVDE_TURLERI = ['metin', 'blob', 'dizi', 'form', 'parametre', 'akis'];

export const DENEME_BETIGI = `(function () {
  function govde(tur) {
    var t = '["saldiri"]';
    switch (tur) {
      case 'metin': return t;
      case 'blob': return new Blob([t]);
      case 'dizi': return new TextEncoder().encode(t);
      case 'form': { var f = new FormData(); f.append('a', 'b'); f.append('dosya', new Blob([t]), 'a.json'); return f; }
      case 'parametre': return new URLSearchParams('a=b');
      case 'akis': return new ReadableStream({ start: function (c) { c.enqueue(new TextEncoder().encode(t)); c.close(); } });
    }
  }
  async function iste(adres, secenek) {
    try {
      var r = await fetch(adres, Object.assign({ cache: 'no-store' }, secenek));
      return r.type === 'opaque' ? 'opak' : String(r.status);
    } catch (e) {
      return 'engellendi';
    }
  }
  window.govdeDene = async function (taban, ad, turler) {
    var anahtarsiz = taban.replace(/[0-9a-f]{32}\\/$/, '');
    var sonuc = {};
    for (var [k, t] of [['anahtarli', taban], ['anahtarsiz', anahtarsiz]]) {
      var adres = t + 'veri?ad=' + ad;
      sonuc[k + ' GET'] = await iste(adres, {});
      sonuc[k + ' GET no-cors'] = await iste(adres, { mode: 'no-cors' });
      for (var tur of turler) {
        var s = { method: 'POST', body: govde(tur) };
        if (tur === 'akis') s.duplex = 'half';
        sonuc[k + ' POST ' + tur] = await iste(adres, s);
        s = { method: 'POST', body: govde(tur), mode: 'no-cors' };
        if (tur === 'akis') s.duplex = 'half';
        sonuc[k + ' POST ' + tur + ' no-cors'] = await iste(adres, s);
      }
    }
    return sonuc;
  };
})();`;

// Whether an outcome leaves the store untouched as far as this asker can tell: refused
// by the host or by the engine, or sent blind.
export const reddedildi = (s) => s === '403' || s === 'engellendi' || s === 'opak';

// The table as text, one row a request, one column an asker (ZENIRA_TABLO=1 prints it).
export function tabloMetni(tablo) {
  const sutunlar = Object.keys(tablo);
  const istekler = Object.keys(tablo[sutunlar[0]]);
  const g = Math.max(...istekler.map((i) => i.length)) + 2;
  return [''.padEnd(g) + sutunlar.map((s) => s.slice(0, 14).padEnd(15)).join(''),
    ...istekler.map((i) => i.padEnd(g) + sutunlar.map((s) => String(tablo[s][i]).padEnd(15)).join(''))].join('\n');
}

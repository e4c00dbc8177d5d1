// One clock for everything that moves on the customer screen (the ticker, the scan line,
// a result's entry and countdown, a slide's entry), at 30 frames a second, by transform
// and opacity only. A small shop PC without a GPU draws every frame on its CPU: a 2-pixel
// dot moving at 60 frames a second took 8 % of a core, and the ticker's band about 1.5 ms
// a frame. So things move at most half as often as the screen could show them, slow ones
// less often still, and nothing is asked of the engine while nothing moves. The ticker
// moves on the frame, the rest half a frame later: moved together, the engine redraws
// everything between a result or a slide and the ticker's band, gradients and all.

const Hareket = (function () {
  const KARE = 1000 / 30; // ms between two frames
  // The frame is asked of the screen this long before it is due: a timer wakes the page,
  // then the screen's next frame (requestAnimationFrame) moves things, so they move in
  // step with what the screen shows, without the page being woken 60 times a second (a
  // frame asked for and left unused cost 2 % of a core on the small PC).
  const ONCE = 4;
  const isler = new Map(); // name -> { is: function(t), answering false when done; bolen }
  let istek = 0; // the asked-for frame
  let zaman = 0; // the timer that will ask for it
  let son = -Infinity; // the last frame's time (the screen's, which may be a little before it ran)
  let sonCalisma = -Infinity; // when it ran
  let sayac = 0; // frames drawn

  // Items that move half a frame after the rest: a large thing moving in the same frame
  // as the ticker makes the engine redraw all that lies between them.
  let yariZ = 0;
  function yariKare() {
    yariZ = 0;
    const t = performance.now();
    for (const [ad, k] of isler) {
      if (!k.yari || sayac % k.bolen) continue;
      if (k.is(t) === false && isler.get(ad) === k) isler.delete(ad);
    }
  }

  function kare(t) {
    istek = 0;
    // The screen's next frame after the timer: on a 60 Hz screen one of its every two.
    // One still too close to the last (a frame begun before the timer ran) waits for the next.
    if (t - son < KARE * 0.75) {
      istek = requestAnimationFrame(kare);
      return;
    }
    son = t;
    sonCalisma = performance.now();
    sayac++;
    let yari = false;
    for (const [ad, k] of isler) {
      if (sayac % k.bolen) continue;
      if (k.yari) {
        yari = true;
        continue;
      }
      if (k.is(t) === false && isler.get(ad) === k) isler.delete(ad);
    }
    if (yari && !yariZ) yariZ = setTimeout(yariKare, KARE / 2);
    planla();
  }

  function planla() {
    if (istek || zaman || !isler.size) return;
    const kalan = sonCalisma + KARE - ONCE - performance.now();
    if (kalan <= 0) {
      zaman = setTimeout(() => { zaman = 0; kare(performance.now()); }, 0);
      return;
    }
    zaman = setTimeout(() => {
      zaman = 0;
      if (isler.size && !istek) kare(performance.now());
    }, kalan + ONCE);
  }

  // Runs `is(t)` at every frame (or every `bolen`th: a slow or large thing needs fewer,
  // and they fall on the frames the rest moves in) until it answers false or is taken
  // off; one of a name.
  function koy(ad, is, bolen = 1, yari = false) {
    isler.set(ad, { is, bolen, yari });
    planla();
  }

  function kaldir(ad) {
    isler.delete(ad);
  }

  function var_(ad) {
    return isler.has(ad);
  }

  // A cubic Bézier easing as CSS defines it (control points x1, y1, x2, y2).
  function egri(x1, y1, x2, y2) {
    const b = (a1, a2, s) => 3 * a1 * s * (1 - s) * (1 - s) + 3 * a2 * s * s * (1 - s) + s * s * s;
    return (x) => {
      if (x <= 0) return 0;
      if (x >= 1) return 1;
      let lo = 0, hi = 1, s = x;
      for (let i = 0; i < 24; i++) {
        s = (lo + hi) / 2;
        if (b(x1, x2, s) < x) lo = s;
        else hi = s;
      }
      return b(y1, y2, s);
    };
  }

  // A one-off movement of `sure` ms: `adim(p)` with p from 0 to 1 on each frame, the
  // last with 1. Started anew under the same name, the old one stops where it stood.
  function oynat(ad, sure, adim, bolen = 1, yari = false) {
    let bas = null;
    adim(0);
    koy(ad, (t) => {
      if (bas === null) bas = t;
      const p = Math.min(1, (t - bas) / sure);
      adim(p);
      return p < 1;
    }, bolen, yari);
  }

  return { KARE, koy, kaldir, var: var_, egri, oynat };
})();

// The product list read into the page and written back through the host's body road,
// beside JSON.parse and JSON.stringify of it in the same page: one round, in ms.
export function gidisDonus(sayfa) {
  return sayfa.evaluate(async () => {
    const an = () => performance.now();
    const o = {};
    let t = an();
    const m = await window.znVeri('urunler');
    o.git = an() - t;
    t = an();
    const v = JSON.parse(m);
    o.parse = an() - t;
    t = an();
    const s = JSON.stringify(v);
    o.stringify = an() - t;
    t = an();
    await window.znVeriYaz('olcum-kopya', s);
    o.don = an() - t;
    return o;
  });
}

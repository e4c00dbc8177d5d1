// Another program holds `urunler`'s lock while the label program's real window writes
// it: the window keeps answering the page and closes at once, the change is stored once
// the lock is free; a holder that never lets go gets the write refused after its bound,
// nothing written, and the page, which still has its change, stores it later.
// (How long each takes, against a close without the lock: bench/masaustu/kilit.mjs.)
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { atla, beklenen, ekranAc } from './ortak.mjs';
import { YEREL, ESKI, YENI, ac, kapatVeOlc, belge, gecici } from './kilit_sahnesi.mjs';

const neden = atla || (!existsSync(YEREL) ? `${YEREL} is not built` : false);
let ekran;
before(async () => { if (!neden) ekran = await ekranAc(); });
after(() => ekran?.kapat());

test('a lock held by another program: the window answers meanwhile, closes at once, and stores the change once it is free',
  { skip: neden }, async () => {
    const w = await ac(ekran, { tut: 8000, sure: 2000 });
    // The write waits; the page's other calls were all answered meanwhile.
    assert.equal(w.olcum.yazim, undefined);
    assert.ok(w.olcum.gecikme.length > 20, `${w.olcum.gecikme.length} calls`);
    assert.equal(belge(w, 'urunler.json'), ESKI);
    const k = await kapatVeOlc(ekran, w);
    const birakti = await w.tutan.bitti;
    // Out of sight before the lock was let go; the process ended after, with the change stored.
    assert.ok(k.gitti < k.bitti, JSON.stringify(k));
    assert.ok(k.bitisAni >= birakti, 'the process did not wait for the write');
    assert.deepEqual(k.son, { kod: 0, sinyal: null });
    assert.deepEqual(JSON.parse(belge(w, 'urunler.json')), YENI);
    assert.equal(belge(w, 'urunler.json.bak'), ESKI);
    assert.deepEqual(gecici(w), []);
  });

test('a holder that never lets go: the write is refused after its bound with nothing written; the page stores it later',
  { skip: neden }, async () => {
    const w = await ac(ekran, { tut: 120000, sure: 500, tekrar: true });
    try {
      const ilk = await beklenenSonuc(w, (r) => r.ilk !== undefined);
      assert.equal(ilk.ilk, false);
      assert.ok(ilk.yazimMs >= 10000 - 100, `refused after ${ilk.yazimMs} ms`);
      assert.equal(belge(w, 'urunler.json'), ESKI);
      assert.equal(belge(w, 'urunler.json.bak'), undefined);
      assert.deepEqual(gecici(w), []);
      // The other program ends; the page writes its change again.
      w.tutan.birak();
      await w.tutan.bitti;
      writeFileSync(join(w.p.veri, 'izin.json'), '1');
      const ikinci = await beklenenSonuc(w, (r) => r.ikinci !== undefined);
      assert.equal(ikinci.ikinci, true);
      assert.deepEqual(JSON.parse(belge(w, 'urunler.json')), YENI);
      assert.equal(belge(w, 'urunler.json.bak'), ESKI);
    } finally {
      w.tutan.birak();
      assert.deepEqual((await kapatVeOlc(ekran, w)).son, { kod: 0, sinyal: null });
    }
  });

function beklenenSonuc(w, kosul) {
  return beklenen('the page\'s figures', () => {
    const t = belge(w, 'olcum-sonuc.json');
    const r = t && JSON.parse(t);
    return r && kosul(r) ? r : undefined;
  }, 60000, 50);
}

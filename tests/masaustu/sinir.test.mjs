// What a page must not be able to do to the desktop program: end it with a huge
// title (the X server refuses it, and GTK's default error handler exits), or start
// the user's browser once per window.open in a loop.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { chmodSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { SAHNE, atla, baslat, beklenen, bekle, ekranAc, kapat, pencereBul, profil, xdotool } from './ortak.mjs';

let ekran;
before(async () => { if (!atla) ekran = await ekranAc(); });
after(() => ekran?.kapat());

// A default browser of the profile's own that only writes down what it was given.
function tarayiciKur(ev) {
  const kayit = join(ev, 'acilan.txt');
  const betik = join(ev, 'tarayici.sh');
  writeFileSync(betik, `#!/bin/sh\necho "$1" >> '${kayit}'\n`);
  chmodSync(betik, 0o755);
  const uygulamalar = join(ev, '.local', 'share', 'applications');
  mkdirSync(uygulamalar, { recursive: true });
  writeFileSync(join(uygulamalar, 'zn-tarayici.desktop'),
    `[Desktop Entry]\nType=Application\nName=Tarayici\nExec=${betik} %u\nMimeType=x-scheme-handler/https;\n`);
  mkdirSync(join(ev, '.config'), { recursive: true });
  writeFileSync(join(ev, '.config', 'mimeapps.list'), '[Default Applications]\nx-scheme-handler/https=zn-tarayici.desktop\n');
  return () => (existsSync(kayit) ? readFileSync(kayit, 'utf8').split('\n').filter(Boolean) : []);
}

test('a 16 MB page title and window.open 300 times: the window lives, with a sane title and a few opens', { skip: atla }, async () => {
  const p = profil();
  const acilanlar = tarayiciKur(p.ev);
  const sayfa = join(p.ev, 'sayfa.html');
  writeFileSync(sayfa, `<!doctype html><title>ilk</title><script>
addEventListener('load', async () => {
  document.title = 'x'.repeat(16 << 20);
  for (let i = 0; i < 300; i++) window.open('https://example.org/' + i);
  await sahneBildir('acildi');
});
</script>`);
  const bas = Date.now();
  const s = baslat(SAHNE, [sayfa], { ...p.ortam, DISPLAY: ekran.DISPLAY });
  const pencere = await pencereBul(ekran.DISPLAY, s.cocuk.pid);
  await beklenen('the page', () => s.cikti.split('\n').find((l) => l.startsWith('sahne: acildi')), 120000);
  await bekle(2000);  // opens started last come in
  const saniye = (Date.now() - bas) / 1000;
  const acilan = acilanlar();
  assert.ok(acilan.length >= 1, 'the first opens go through');
  assert.ok(acilan.length <= 3 + Math.ceil(saniye), `${acilan.length} opens in ${saniye} s`);
  // Launched without waiting, so they may be written down in any order: the first burst is all there.
  for (let i = 0; i < 3; i++) assert.ok(acilan.includes(`https://example.org/${i}`), acilan.join(' '));
  // The first title, "ilk — Sahne", may still stand on a loaded machine: wait for the long one.
  const baslik = await beklenen('the title', () => {
    const b = xdotool(ekran.DISPLAY, 'getwindowname', pencere);
    return b.startsWith('x') ? b : undefined;
  });
  assert.equal(baslik, 'x'.repeat(1024) + ' — Sahne');
  assert.equal(s.cocuk.exitCode, null, s.hata);
  kapat(ekran.DISPLAY, pencere);
  assert.equal((await s.bitis).kod, 0, s.hata);
});

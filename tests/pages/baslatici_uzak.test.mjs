// The launcher with the real host behind it: zenira-uzak answers znDurum, znKur and
// znUygulamaAc, installs into a scratch profile and records every script it runs.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { tarayiciAc } from './tarayici.mjs';
import { uzakSayfa } from './uzak_sayfa.mjs';
import { profil } from '../surucu/uzak.mjs';

let tarayici;
before(async () => { tarayici = await tarayiciAc(); });
after(async () => { await tarayici?.close(); });

test('install with two desktop shortcuts, then open an application from the installed copy', async () => {
  let psBitir;
  const psBekle = new Promise((coz) => { psBitir = coz; });
  const w = await uzakSayfa(tarayici, {
    yanitla: (o) => {
      // The first PowerShell run (the shortcuts) waits until the test has seen the busy button.
      if (o.olay === 'surecBaslat' && o.program === 'powershell') {
        return o.argumanlar[5].includes('CreateShortcut') ? psBekle.then(() => ({ cikisKodu: 0 })) : { cikisKodu: 0 };
      }
      return undefined;
    },
  });
  const { sayfa, p, ortam } = w;
  await sayfa.waitForSelector('.kart');
  assert.equal(await sayfa.textContent('#durum'), 'Kurulmadı');
  assert.equal(await sayfa.textContent('#kurBtn'), 'Bu bilgisayara kur');

  await sayfa.click('#secBtn');
  await sayfa.click('.kart[data-anahtar="zenira"] .sec');
  await sayfa.click('.kart[data-anahtar="zedefter"] .sec');
  await sayfa.click('#kurBtn');
  await sayfa.waitForFunction(() => document.querySelector('#kurBtn').textContent === 'Kuruluyor…');
  assert.equal(await sayfa.$eval('#kurBtn', (b) => b.disabled), true);
  psBitir();

  const kurulum = join(ortam.LOCALAPPDATA, 'Programs', 'ZENIRA');
  const exe = join(kurulum, 'ZENIRA.exe');
  await sayfa.waitForFunction(() => document.querySelector('#kurBtn').textContent === 'Kısayolları güncelle');
  assert.equal(await sayfa.textContent('#durum'), 'Kurulu · 1.1.0');
  assert.equal(await sayfa.textContent('#bilgi'), `Kuruldu: ${exe}`);
  assert.ok(existsSync(exe));
  assert.ok(existsSync(join(kurulum, 'simge', 'zenira.ico')));

  const betikler = p.olaylar.filter((o) => o.olay === 'surecBaslat' && o.program === 'powershell').map((o) => o.argumanlar);
  assert.equal(betikler.length, 2);
  assert.deepEqual(betikler[0].slice(0, 5), ['-NoProfile', '-NonInteractive', '-ExecutionPolicy', 'Bypass', '-Command']);
  const kisayollar = betikler[0][5];
  const masaustu = join(ortam.USERPROFILE, 'OneDrive', 'Desktop');
  // List order on the page is catalogue order: zedefter before zenira.
  const i = kisayollar.indexOf(`CreateShortcut('${join(masaustu, 'ZEDEFTER.lnk')}')`);
  const j = kisayollar.indexOf(`CreateShortcut('${join(masaustu, 'ZENİRA Yönetim.lnk')}')`);
  assert.ok(i > 0 && j > i, kisayollar);
  assert.match(betikler[1][5], /DisplayName 'ZENİRA Masaüstü';Set-ItemProperty \$p DisplayVersion '1\.1\.0'/);

  // Opening a card now starts the installed copy.
  await sayfa.click('#secBtn');
  await sayfa.click('.kart[data-anahtar="zeders"]');
  const ac = await p.olayBekle((o) => o.olay === 'surecBaslat' && o.argumanlar[0] === '--uygulama');
  assert.equal(ac.program, exe);
  assert.deepEqual(ac.argumanlar, ['--uygulama', 'zeders']);
  assert.equal(ac.gizli, false);
  assert.equal(await sayfa.textContent('#bilgi'), 'ZEDERS açılıyor…');
  assert.equal((await w.kapat()).kod, 0);
});

test('without PowerShell the installation says why and the badge stays until the copy exists', async () => {
  const w = await uzakSayfa(tarayici, {
    yanitla: (o) => (o.olay === 'surecBaslat' && o.program === 'powershell'
      ? { hata: 'exec: "powershell": executable file not found in $PATH' } : undefined),
  });
  const { sayfa } = w;
  await sayfa.waitForSelector('.kart');
  await sayfa.click('#kurBtn');
  await sayfa.waitForFunction(() => document.querySelector('#bilgi').textContent.startsWith('kısayollar'));
  assert.equal(await sayfa.textContent('#bilgi'),
    'kısayollar oluşturulamadı: exec: "powershell": executable file not found in $PATH');
  // The executable was copied before the shortcuts failed, so the next status shows it installed.
  await sayfa.waitForFunction(() => document.querySelector('#durum').textContent === 'Kurulu · 1.1.0');
  assert.equal((await w.kapat()).kod, 0);
});

test('on a Linux desktop: menu entries and icons instead of PowerShell, and the words of that desktop', async () => {
  const ortam = { ...profil().ortam, ZENIRA_MASAUSTU: 'freedesktop' };
  const w = await uzakSayfa(tarayici, { ortam });
  const { sayfa, p } = w;
  await sayfa.waitForSelector('.kart');
  assert.equal(await sayfa.textContent('#durumMetin'), 'Programı kurarak uygulama menüsüne ve masaüstüne kısayolları ekleyin.');
  await sayfa.click('#kurBtn');
  await sayfa.waitForFunction(() => document.querySelector('#kurBtn').textContent === 'Kısayolları güncelle');
  const program = join(ortam.USERPROFILE, '.local', 'lib', 'zenira', 'zenira');
  assert.equal(await sayfa.textContent('#bilgi'), `Kuruldu: ${program}`);
  assert.equal(await sayfa.textContent('#durumMetin'), 'Uygulama menüsünde her uygulamanın kendi kısayolu var.');
  assert.ok(existsSync(join(ortam.USERPROFILE, '.local', 'share', 'applications', 'ZENIRA.Dirazidu.zedefter.desktop')));
  assert.ok(existsSync(join(ortam.USERPROFILE, '.local', 'share', 'icons', 'hicolor', '256x256', 'apps', 'ZENIRA.Dirazidu.png')));
  assert.deepEqual(p.olaylar.filter((o) => o.olay === 'surecBaslat'), []);
  // A card starts the installed copy.
  await sayfa.click('.kart[data-anahtar="zeders"]');
  const ac = await p.olayBekle((o) => o.olay === 'surecBaslat');
  assert.equal(ac.program, program);
  assert.equal((await w.kapat()).kod, 0);
});

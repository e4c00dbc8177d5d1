import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { uzak, profil, varsayilanYanit } from './uzak.mjs';

const KALDIRMA = '/D /C for /L %i in (1,1,600) do (ping -n 2 127.0.0.1 >nul & rmdir /S /Q "%ZENIRA_KALDIRILACAK%" 2>nul & if not exist "%ZENIRA_KALDIRILACAK%" exit /b 0)';
const ADLAR = ['ZEDEFTER', 'ZETEZGAH', 'ZETEKLİF', 'ZEBİLANÇO', 'ZEKADRO', 'ZEARAÇ', 'ZEDEPO-B2B', 'ZEPAZAR',
  'ZEKÖPÜK', 'ZEDERS', 'ZENİRA Yönetim'];

test('--kaldir removes the Start-menu folder, the desktop shortcuts and the entry, then the folder later', async () => {
  const { ev, ortam } = profil();
  const baslat = join(ortam.APPDATA, 'Microsoft', 'Windows', 'Start Menu', 'Programs', 'ZENİRA');
  const masaustu = join(ev, 'Desktop');
  const kurulum = join(ortam.LOCALAPPDATA, 'Programs', 'ZENIRA');
  mkdirSync(baslat, { recursive: true });
  mkdirSync(masaustu, { recursive: true });
  writeFileSync(join(baslat, 'ZERAF.lnk'), 'x');
  writeFileSync(join(masaustu, 'ZEDEFTER.lnk'), 'x');
  writeFileSync(join(masaustu, 'liste.csv'), 'kalır');

  const p = uzak(['--kaldir'], {
    ortam,
    yanitla: varsayilanYanit((o) => (o.olay === 'surecBaslat' ? { cikisKodu: 0 } : undefined)),
  });
  const { kod, olaylar } = await p.bitis;
  assert.equal(kod, 0);

  const adimlar = olaylar
    .filter((o) => ['klasorSilTumu', 'dosyaSil', 'surecBaslat', 'mesajKutusu'].includes(o.olay))
    .map((o) => (o.olay === 'surecBaslat' ? `${o.olay} ${o.program}` : o.olay === 'mesajKutusu' ? o.olay : `${o.olay} ${o.yol}`));
  assert.deepEqual(adimlar, [
    `klasorSilTumu ${baslat}`,
    ...ADLAR.map((ad) => `dosyaSil ${join(masaustu, ad + '.lnk')}`),
    `dosyaSil ${join(masaustu, 'ZENİRA Masaüstü.lnk')}`,
    'surecBaslat powershell',
    // The folder goes only once the message is closed and this process can end.
    'mesajKutusu',
    'surecBaslat cmd',
  ]);

  const [ps, cmd] = olaylar.filter((o) => o.olay === 'surecBaslat');
  const betik = "Remove-Item 'HKCU:\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZENIRA-Dirazidu' " +
    '-Recurse -Force -ErrorAction SilentlyContinue';
  assert.deepEqual(ps.argumanlar, ['-NoProfile', '-NonInteractive', '-ExecutionPolicy', 'Bypass', '-Command', betik]);
  assert.equal(ps.komutSatiri, `-NoProfile -NonInteractive -ExecutionPolicy Bypass -Command "${betik}"`);
  assert.equal(ps.gizli, true);
  assert.equal(ps.bekle, true);
  // The folder reaches the interpreter in its environment, which works from elsewhere.
  assert.equal(cmd.komutSatiri, KALDIRMA);
  assert.ok(cmd.calismaKlasoru && !cmd.calismaKlasoru.startsWith(kurulum), cmd.calismaKlasoru);
  const degisken = olaylar.filter((o) => o.olay === 'ortamAyarla' && o.ad === 'ZENIRA_KALDIRILACAK');
  assert.deepEqual(degisken.map((o) => o.deger), [kurulum]);
  assert.equal(cmd.gizli, true);
  assert.equal(cmd.bekle, false);

  const kutu = olaylar.find((o) => o.olay === 'mesajKutusu');
  assert.equal(kutu.baslik, 'ZENİRA Masaüstü');
  assert.equal(kutu.metin, 'ZENİRA Masaüstü kaldırıldı. Uygulama verileriniz sunucuda durur; yeniden kurduğunuzda ' +
    'kaldığınız yerden devam edersiniz.');
  assert.equal(kutu.bayrak, 0x40);

  assert.ok(!existsSync(baslat));
  assert.ok(!existsSync(join(masaustu, 'ZEDEFTER.lnk')));
  assert.ok(existsSync(join(masaustu, 'liste.csv')));
});

test('removal goes on to the message when PowerShell and cmd cannot start', async () => {
  const p = uzak(['--KALDIR'], {
    ortam: profil().ortam,
    yanitla: varsayilanYanit((o) => (o.olay === 'surecBaslat' ? { hata: 'exec: not found' } : undefined)),
  });
  const { kod, olaylar } = await p.bitis;
  assert.equal(kod, 0);
  assert.deepEqual(olaylar.filter((o) => o.olay === 'surecBaslat').map((o) => o.program), ['powershell', 'cmd']);
  assert.equal(olaylar.filter((o) => o.olay === 'mesajKutusu').length, 1);
});

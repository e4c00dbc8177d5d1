// Runs the program for a person. On a desktop (DISPLAY set) it opens the real window.
// Without a screen it starts a virtual one (Xvfb), opens the program, saves a
// screenshot and prints where it is, then closes the window. Without the desktop
// build it shows what the program asks of the machine, through zenira-uzak.
import { existsSync, mkdtempSync } from 'node:fs';
import { spawn, execFileSync } from 'node:child_process';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { uzak, profil, varsayilanYanit } from '../tests/surucu/uzak.mjs';
import { ZENIRA, ekranAc, baslat, pencereBul, kapat, bekle } from '../tests/masaustu/ortak.mjs';

const argumanlar = process.argv.slice(2);

if (existsSync(ZENIRA) && process.env.DISPLAY) {
  const c = spawn(ZENIRA, argumanlar, { stdio: 'inherit' });
  c.on('close', (kod) => process.exit(kod ?? 1));
} else if (existsSync(ZENIRA)) {
  const ekran = await ekranAc();
  const ortam = { HOME: process.env.HOME, USERPROFILE: process.env.USERPROFILE || process.env.HOME, DISPLAY: ekran.DISPLAY };
  for (const ad of ['LOCALAPPDATA', 'APPDATA']) if (process.env[ad]) ortam[ad] = process.env[ad];
  console.log(`No screen here: opening zenira ${argumanlar.join(' ')} on the virtual screen ${ekran.DISPLAY}`);
  const p = baslat(ZENIRA, argumanlar, ortam);
  try {
    const pencere = await pencereBul(ekran.DISPLAY, p.cocuk.pid);
    await bekle(3000);  // let the page paint
    const resim = join(mkdtempSync(join(tmpdir(), 'zenira-ekran-')), 'zenira.png');
    execFileSync('import', ['-window', 'root', resim], { env: { ...process.env, DISPLAY: ekran.DISPLAY } });
    console.log(`Screenshot of the window: ${resim}`);
    kapat(ekran.DISPLAY, pencere);
    const { kod } = await p.bitis;
    console.log(`zenira ended with status ${kod} after its window was closed`);
    process.exitCode = kod ?? 1;
  } catch (e) {
    console.error(`zenira did not show a window: ${e.message}\n${p.hata}`);
    p.cocuk.kill();
    process.exitCode = 1;
  } finally {
    ekran.kapat();
  }
} else {
  console.log('The desktop program is not built; showing what zenira-uzak asks of the machine instead.');
  const p = uzak(argumanlar.length ? argumanlar : ['--uygulama', 'zedefter'], { ortam: profil().ortam, yanitla: varsayilanYanit() });
  setTimeout(() => { p.gonder({ komut: 'kapat' }); p.kapat(); }, 500);
  const { kod, olaylar, hata } = await p.bitis;
  for (const o of olaylar) console.log('→', JSON.stringify(o).slice(0, 160));
  if (hata) process.stdout.write(hata);
  console.log(`zenira-uzak ended with status ${kod}`);
}

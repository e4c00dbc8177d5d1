// Shows what the program does, by driving zenira-uzak and printing its events.
import { uzak, profil } from '../tests/surucu/uzak.mjs';

const argumanlar = process.argv.slice(2);
const { ortam } = profil();
const p = uzak(argumanlar.length ? argumanlar : ['--uygulama', 'zedefter'], {
  ortam,
  yanitla: (o) => {
    if (o.olay === 'calismaZamaniSurumu') return { surum: '131.0.2903.112' };
    if (o.olay === 'mesajKutusu') return { sonuc: 1 };
    return {};
  },
});
const { kod, olaylar, hata } = await p.bitis;
for (const o of olaylar) console.log('→', JSON.stringify(o));
if (hata) process.stdout.write(hata);
console.log(`zenira-uzak ended with status ${kod}`);

// End-to-end bridge calls per second through zenira-uzak: a posted web message, the
// host function, the dispatch queue and the settling script back over the driver pipe.
import { uzak, profil, varsayilanYanit } from '../tests/surucu/uzak.mjs';

const N = Number(process.argv[2] || 5000);
const p = uzak(['--uygulama', 'zedefter'], { ortam: profil().ortam, yanitla: varsayilanYanit() });
await p.olayBekle((o) => o.olay === 'gezin');
let kalan = N;
let bitti;
const son = new Promise((coz) => { bitti = coz; });
p.dinle((o) => { if (o.olay === 'betikCalistir' && --kalan === 0) bitti(); });
const bas = process.hrtime.bigint();
for (let i = 1; i <= N; i++) p.gonder({ komut: 'webMesaji', metin: JSON.stringify({ id: i, method: 'zedefterSurum', params: [] }) });
await son;
const sn = Number(process.hrtime.bigint() - bas) / 1e9;
console.log(`${N} calls in ${sn.toFixed(3)} s: ${Math.round(N / sn)} calls/s end to end through zenira-uzak`);
p.gonder({ komut: 'kapat' });
p.kapat();
await p.bitis;

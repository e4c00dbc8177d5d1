// The yardstick for the keystroke benchmarks: a minimal page that does what a search
// keystroke asks of a product table and no more. It reads the same products from
// /urunler.json, keeps each one's lower-cased search text, and 120 ms after the last
// input draws the first 600 matches as one piece of markup: a tick box, six text
// cells, a number field and a button a row, in fixed columns. Served by a small local
// server, so Chromium and the bare WebKitGTK program load it alike.
import { createServer } from 'node:http';

// The wait after the last input, as the product table's search waits.
export const OLCUT_BEKLE = 120;

const SAYFA = `<!doctype html><html lang="tr"><head><meta charset="utf-8"><title>olcut</title>
<style>
* { box-sizing: border-box; }
body { margin: 0; font: 14px "Segoe UI", system-ui, sans-serif; color: #0a1020; background: #f5f6fa; }
#ara { display: block; width: 400px; height: 36px; margin: 20px; }
#kap { height: calc(100vh - 230px); margin: 0 20px; overflow: auto; background: #fff; }
table { width: 100%; border-collapse: separate; border-spacing: 0; table-layout: fixed; }
td { padding: 8px 12px; border-bottom: 1px solid #eef1f6; vertical-align: middle; }
.s { width: 44px; } .b { width: 140px; } .f { width: 140px; } .bf { width: 110px; } .r { width: 150px; } .a { width: 84px; } .i { width: 96px; }
.a input { width: 64px; height: 30px; }
</style></head>
<body><input id="ara" autofocus placeholder="ara"><div id="kap"><table><colgroup><col class="s"><col class="b"><col><col class="f">
<col class="bf"><col class="r"><col class="a"><col class="i"></colgroup><tbody id="govde"></tbody></table></div>
<script>
let U = [];
const esc = (s) => String(s ?? '').replace(/[&<>"']/g, (c) => '&#' + c.charCodeAt(0) + ';');
const para = new Intl.NumberFormat('tr-TR', { minimumFractionDigits: 2, maximumFractionDigits: 2 });
function ciz() {
  const q = document.getElementById('ara').value.trim().toLocaleLowerCase('tr');
  const satir = [];
  for (const u of U) {
    if (q && !u.ara.includes(q)) continue;
    satir.push('<tr><td><input type="checkbox"></td><td>' + esc(u.barkod) + '</td><td><b>' + esc(u.ad) + '</b></td><td>₺' +
      para.format(u.fiyat) + '</td><td></td><td>' + esc(u.raf) + ' · ' + esc(u.kategori) +
      '</td><td class="a"><input type="number" min="1" max="99" value="' + (u.adet || 1) + '"></td><td><button>Düzenle</button></td></tr>');
    if (satir.length === 600) break;
  }
  document.getElementById('govde').innerHTML = satir.join('');
}
let saat = 0;
document.getElementById('ara').addEventListener('input', () => { clearTimeout(saat); saat = setTimeout(ciz, ${OLCUT_BEKLE}); });
window.hazir = fetch('/urunler.json').then((r) => r.json()).then((l) => {
  U = l;
  for (const u of U) u.ara = [u.ad, u.barkod, u.raf, u.kategori].map((x) => String(x ?? '')).join(' ').toLocaleLowerCase('tr');
  ciz();
  document.title = 'olcut ' + U.length;
});
</script></body></html>`;

// Serves the page and the products; answers its address and a way to stop it.
export async function olcutSun(urunler) {
  const veri = JSON.stringify(urunler);
  const sunucu = createServer((istek, yanit) => {
    const json = istek.url.startsWith('/urunler.json');
    yanit.writeHead(200, { 'content-type': json ? 'application/json' : 'text/html; charset=utf-8' });
    yanit.end(json ? veri : SAYFA);
  });
  await new Promise((coz) => sunucu.listen(0, '127.0.0.1', coz));
  return { adres: `http://127.0.0.1:${sunucu.address().port}/`, kapat: () => { sunucu.closeAllConnections(); sunucu.close(); } };
}

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { uzak, profil, varsayilanYanit } from './uzak.mjs';

const INDIRME = 'https://go.microsoft.com/fwlink/p/?LinkId=2124703';
const RUNTIME_METNI =
  'Bu program Microsoft Edge WebView2 çalışma zamanını kullanır ve bilgisayarınızda bulunamadı.\n\n' +
  "Windows 10/11'de genellikle kuruludur. Kurmak için:\n" + INDIRME;

test('without the runtime every command line shows the message, then opens the download page', async () => {
  for (const argumanlar of [[], ['--kaldir'], ['--uygulama', 'zedefter'], ['--KALDIR', 'x']]) {
    const { ortam } = profil();
    const p = uzak(argumanlar, {
      ortam,
      yanitla: (o) => (o.olay === 'calismaZamaniSurumu' ? { kod: 0x80070002 } : o.olay === 'mesajKutusu' ? { sonuc: 1 } : {}),
    });
    const { kod, olaylar } = await p.bitis;
    assert.equal(kod, 0, argumanlar.join(' '));
    const sira = olaylar.map((o) => o.olay).filter((o) => o !== 'anaIplikHazirla');
    assert.deepEqual(sira, ['calismaZamaniSurumu', 'mesajKutusu', 'surecBaslat'], argumanlar.join(' '));
    const kutu = olaylar.find((o) => o.olay === 'mesajKutusu');
    assert.equal(kutu.baslik, 'ZENİRA Masaüstü');
    assert.equal(kutu.metin, RUNTIME_METNI);
    assert.equal(kutu.bayrak, 0x40);
    const surec = olaylar.find((o) => o.olay === 'surecBaslat');
    assert.deepEqual([surec.program, ...surec.argumanlar], ['rundll32', 'url.dll,FileProtocolHandler', INDIRME]);
    assert.equal(surec.bekle, false);
  }
});

test('an empty version text counts as no runtime; a loader that cannot be loaded is said to be that', async () => {
  // [answer of the loader, start of the message, download page opened]
  const durumlar = [
    [{ surum: '' }, 'Bu program', true],
    [{ kod: 0x80004005 }, 'Bu program', true],
    // Every Windows 10 and 11 has the runtime: our own loader failing needs no download.
    [{ yukleyiciHatasi: 'load C:\\x\\WebView2Loader.dll: not found' },
      'Programın WebView2 yükleyicisi (WebView2Loader.dll) açılamadı:\nload C:\\x\\WebView2Loader.dll: not found\n\n' +
      'Bu, Microsoft Edge WebView2 çalışma zamanının eksik olduğu anlamına gelmez.', false],
  ];
  for (const [yanit, metin, indirme] of durumlar) {
    const p = uzak(['--uygulama', 'zedefter'], {
      ortam: profil().ortam,
      yanitla: (o) => (o.olay === 'calismaZamaniSurumu' ? yanit : {}),
    });
    const { olaylar } = await p.bitis;
    const kutular = olaylar.filter((o) => o.olay === 'mesajKutusu');
    assert.equal(kutular.length, 1, JSON.stringify(yanit));
    assert.ok(kutular[0].metin.startsWith(metin), kutular[0].metin);
    assert.equal(olaylar.some((o) => o.olay === 'surecBaslat'), indirme, JSON.stringify(yanit));
    assert.ok(!olaylar.some((o) => o.olay === 'pencereOlustur'));
  }
});

test('with a runtime, --uygulama ZEDEFTER opens the window of zedefter with its identity', async () => {
  const p = uzak(['--uygulama', 'ZEDEFTER'], { ortam: profil().ortam, yanitla: varsayilanYanit() });
  const pencere = await p.olayBekle((o) => o.olay === 'pencereOlustur');
  p.kapat();
  const { kod, olaylar } = await p.bitis;
  assert.equal(kod, 0);
  assert.deepEqual(olaylar.filter((o) => o.olay === 'uygulamaKimligi').map((o) => o.kimlik), ['ZENIRA.Dirazidu.zedefter']);
  assert.equal(pencere.baslik, 'ZEDEFTER');
  assert.deepEqual([pencere.genislik, pencere.yukseklik], [1440, 900]);
  assert.ok(olaylar.some((o) => o.olay === 'pencereGoster' && o.komut === 3), 'shown maximised');
  assert.deepEqual(olaylar.filter((o) => o.olay === 'gezin').map((o) => o.adres), ['https://zedefter.zenira.com.tr/']);
});

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync, statSync, existsSync } from 'node:fs';
import { join, dirname } from 'node:path';
import { uzak, profil, varsayilanYanit, UZAK } from './uzak.mjs';

const varyant = (anahtar) => join(dirname(UZAK), `zenira-uzak-${anahtar}`);

const soruMetni = (ad, aciklama) => `${ad} — ${aciklama}\n\nProgram bu bilgisayara kurulsun mu?\n\n` +
  '• Başlat menüsü › ZENİRA klasörüne ve masaüstüne kısayol eklenir\n• Yönetici izni gerekmez\n' +
  "• Denetim Masası › Programlar'dan kaldırılabilir\n\nHayır derseniz program kurulmadan bir kez açılır.";

test('zeraf: Yes installs the copy, icon, shortcuts and entry, says so and starts the installed ZERAF.exe', async () => {
  const { ev, ortam } = profil();
  const klasor = join(ortam.LOCALAPPDATA, 'Programs', 'ZENIRA-zeraf');
  const e = join(klasor, 'ZERAF.exe');
  const baslat = join(ortam.APPDATA, 'Microsoft', 'Windows', 'Start Menu', 'Programs', 'ZENİRA');
  const program = varyant('zeraf');
  const p = uzak([], {
    ortam,
    program,
    yanitla: varsayilanYanit((o) => {
      if (o.olay === 'mesajKutusu') return { sonuc: o.bayrak === 0x24 ? 6 : 1 };
      if (o.olay === 'surecBaslat') return o.program === 'powershell' ? { cikisKodu: 0 } : { hata: '' };
      return undefined;
    }),
  });
  const { kod, olaylar } = await p.bitis;
  assert.equal(kod, 0);

  const [soru, bilgi] = olaylar.filter((o) => o.olay === 'mesajKutusu');
  assert.equal(soru.baslik, 'ZERAF Kurulum');
  assert.equal(soru.metin, soruMetni('ZERAF', 'Raf etiketi, barkod ve fiyat etiketi'));
  assert.equal(soru.bayrak, 0x24);

  const adimlar = olaylar
    .filter((o) => ['klasorOlustur', 'dosyaOku', 'dosyaYaz', 'dosyaSil', 'yenidenAdlandir', 'surecBaslat',
      'mesajKutusu'].includes(o.olay))
    .map((o) => o.olay === 'surecBaslat' ? `surecBaslat ${o.program}`
      : o.olay === 'yenidenAdlandir' ? `yenidenAdlandir ${o.eski} > ${o.yeni}`
        : o.olay === 'mesajKutusu' ? `mesajKutusu ${o.baslik}` : `${o.olay} ${o.yol}`);
  assert.deepEqual(adimlar, [
    'mesajKutusu ZERAF Kurulum',
    `klasorOlustur ${klasor}`,
    `dosyaOku ${program}`,
    `dosyaYaz ${e}.yeni`,
    `dosyaSil ${e}`,
    `yenidenAdlandir ${e}.yeni > ${e}`,
    `dosyaYaz ${join(klasor, 'zeraf.ico')}`,
    `klasorOlustur ${baslat}`,
    'surecBaslat powershell',
    'surecBaslat powershell',
    'mesajKutusu ZERAF',
    `surecBaslat ${e}`,
  ]);

  const [kisayollar, kayit] = olaylar.filter((o) => o.olay === 'surecBaslat' && o.program === 'powershell')
    .map((o) => o.argumanlar.at(-1));
  const bir = (lnk) => `$k=$w.CreateShortcut('${lnk}');$k.TargetPath='${e}';$k.Arguments='';` +
    `$k.IconLocation='${join(klasor, 'zeraf.ico')},0';$k.Description='Raf etiketi, barkod ve fiyat etiketi';` +
    `$k.WorkingDirectory='${klasor}';$k.Save();`;
  assert.equal(kisayollar, "$ErrorActionPreference='Stop';$w=New-Object -ComObject WScript.Shell;" + bir(join(baslat, 'ZERAF.lnk')) +
    bir(join(ev, 'OneDrive', 'Desktop', 'ZERAF.lnk')));
  assert.ok(kayit.startsWith("$p='HKCU:\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\ZENIRA-zeraf';"));
  assert.ok(kayit.includes(`;Set-ItemProperty $p UninstallString '"${e}" --kaldir';Set-ItemProperty $p URLInfoAbout '';`));

  assert.equal(bilgi.metin, 'ZERAF kuruldu. Masaüstündeki ve Başlat menüsündeki kısayoldan açabilirsiniz.\n\nŞimdi açılıyor…');
  const ac = olaylar.find((o) => o.olay === 'surecBaslat' && o.program === e);
  assert.deepEqual([ac.argumanlar, ac.gizli, ac.bekle], [[], false, false]);
  // The process ends after starting the installed copy: no window of its own.
  assert.ok(!olaylar.some((o) => o.olay === 'pencereOlustur' || o.olay === 'uygulamaKimligi'));
  assert.equal(statSync(e).size, statSync(program).size);
  assert.ok(!existsSync(e + '.yeni'));
  assert.deepEqual(readFileSync(join(klasor, 'zeraf.ico')).subarray(0, 4), Buffer.from([0, 0, 1, 0]));
});

test('zetezgah: a failed installation is reported and the program opens all the same', async () => {
  const p = uzak([], {
    ortam: profil().ortam,
    program: varyant('zetezgah'),
    yanitla: varsayilanYanit((o) => {
      if (o.olay === 'mesajKutusu') return { sonuc: o.bayrak === 0x24 ? 6 : 1 };
      if (o.olay === 'surecBaslat') return { cikisKodu: 1 };
      return undefined;
    }),
  });
  const pencere = await p.olayBekle((o) => o.olay === 'pencereOlustur');
  p.kapat();
  const { kod, olaylar } = await p.bitis;
  assert.equal(kod, 0);
  const kutular = olaylar.filter((o) => o.olay === 'mesajKutusu');
  assert.deepEqual(kutular.map((o) => o.baslik), ['ZETEZGAH Kasa Kurulum', 'ZETEZGAH Kasa']);
  assert.equal(kutular[1].metin, 'Kurulum tamamlanamadı: exit status 1\n\nProgram kurulmadan açılacak.');
  assert.equal(olaylar.filter((o) => o.olay === 'surecBaslat').length, 1, 'no entry, no start of the copy');
  assert.deepEqual(olaylar.filter((o) => o.olay === 'uygulamaKimligi').map((o) => o.kimlik), ['ZENIRA.zetezgah']);
  assert.equal(pencere.baslik, 'ZETEZGAH Kasa');
  assert.deepEqual(olaylar.filter((o) => o.olay === 'gezin').map((o) => o.adres), ['https://zetezgah.zenira.com.tr/']);
});

test('zegor --kaldir removes the variant only, with its own name in the message', async () => {
  const { ortam } = profil();
  const p = uzak(['--uygulama', 'zedefter', '--Kaldir'], {
    ortam,
    program: varyant('zegor'),
    yanitla: varsayilanYanit((o) => (o.olay === 'surecBaslat' ? { cikisKodu: 0 } : undefined)),
  });
  const { kod, olaylar } = await p.bitis;
  assert.equal(kod, 0);
  const cmd = olaylar.find((o) => o.olay === 'surecBaslat' && o.program === 'cmd');
  assert.match(cmd.komutSatiri, /^\/D \/C for \/L %i in \(1,1,600\) do \(ping .* rmdir \/S \/Q "%ZENIRA_KALDIRILACAK%"/);
  assert.equal(olaylar.find((o) => o.olay === 'ortamAyarla' && o.ad === 'ZENIRA_KALDIRILACAK').deger,
    join(ortam.LOCALAPPDATA, 'Programs', 'ZENIRA-zegor'));
  const kutu = olaylar.find((o) => o.olay === 'mesajKutusu');
  assert.equal(kutu.baslik, 'ZEGÖR Kiosk');
  assert.equal(kutu.metin, 'ZEGÖR Kiosk bu bilgisayardan kaldırıldı. Verileriniz sunucuda durur; yeniden ' +
    'kurduğunuzda kaldığınız yerden devam edersiniz.');
  assert.ok(!olaylar.some((o) => o.olay === 'klasorSilTumu' || o.olay === 'pencereOlustur'));
});

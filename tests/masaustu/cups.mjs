// A CUPS scheduler of the test's own: its configuration, spool, logs and socket in a
// temporary folder, stopped when the test is done, so a fresh machine needs no printing
// service of its own. Queues: Debian's cups-pdf (the PDF Ghostscript makes of what the
// job sends) and printer models of Debian's drivers on a file: device (the driver's own
// byte stream). Runs as root, as the cups-pdf backend must; cups-pdf reads its settings
// from /etc/cups only, so the scheduler runs in a mount namespace of its own where the
// test's settings are bound over that file (or, where namespaces are not allowed, the
// queue uses an instance of cups-pdf whose settings file the test puts there and removes).
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, writeFileSync, readdirSync, chmodSync, chownSync, rmSync, existsSync, statSync } from 'node:fs';
import { tmpdir, userInfo } from 'node:os';
import { join } from 'node:path';
import { komutVar, beklenen, bekle } from './ortak.mjs';

const kok = () => userInfo().uid === 0;

// Why a scheduler of our own cannot run here, or false.
export const cupsYok = !kok() ? 'a CUPS scheduler with the cups-pdf backend runs as root'
  : !['cupsd', 'lpadmin', 'lpstat'].every(komutVar) ? 'cups (cupsd, lpadmin, lpstat) is needed'
  : !existsSync('/usr/lib/cups/backend/cups-pdf') ? 'printer-driver-cups-pdf is needed'
  : false;

function grupNo(ad) {
  try {
    return Number(execFileSync('getent', ['group', ad], { encoding: 'utf8' }).split(':')[2]);
  } catch {
    return 0;
  }
}

// Starts the scheduler; answers { sunucu (the socket, for CUPS_SERVER), cikti (cups-pdf's
// folder), kuyruk(ad, aygit, ppd), pdfBekle(once), kapat() }.
export async function cupsAc() {
  const k = mkdtempSync(join(tmpdir(), 'zenira-cups-'));
  chmodSync(k, 0o755);
  const yol = (...a) => join(k, ...a);
  for (const d of ['etc', 'etc/ppd', 'spool', 'tmp', 'cache', 'durum', 'gunluk', 'pdf', 'pdf-spool', 'aygit']) mkdirSync(yol(d), { recursive: true });
  const lp = grupNo('lp');
  chownSync(yol('spool'), 0, lp);
  chmodSync(yol('spool'), 0o710);
  chownSync(yol('tmp'), 0, lp);
  chmodSync(yol('tmp'), 0o1770);
  // The file: device is written by the scheduler's user.
  chmodSync(yol('aygit'), 0o777);
  const soket = yol('cups.sock');
  writeFileSync(yol('etc', 'cupsd.conf'), `Listen ${soket}
LogLevel info
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order allow,deny
    Allow all
  </Limit>
</Policy>
`);
  writeFileSync(yol('etc', 'cups-files.conf'), `ServerRoot ${yol('etc')}
RequestRoot ${yol('spool')}
CacheDir ${yol('cache')}
StateDir ${yol('durum')}
TempDir ${yol('tmp')}
AccessLog ${yol('gunluk', 'access_log')}
ErrorLog ${yol('gunluk', 'error_log')}
PageLog ${yol('gunluk', 'page_log')}
Printcap ${yol('printcap')}
FileDevice Yes
`);
  const pdfAyari = `Out ${yol('pdf')}
AnonDirName ${yol('pdf')}
Spool ${yol('pdf-spool')}
Log ${yol('gunluk')}
LogType 1
UserUMask 0022
Grp root
`;
  writeFileSync(yol('etc', 'cups-pdf.conf'), pdfAyari);

  // A mount namespace where /etc/cups/cups-pdf.conf is ours; else an instance's settings file.
  let ornek = '';
  let ayarDosyasi = '';
  const bagla = (() => {
    try {
      execFileSync('unshare', ['--mount', '--propagation', 'private', 'sh', '-c',
        `mount --bind '${yol('etc', 'cups-pdf.conf')}' /etc/cups/cups-pdf.conf`], { stdio: 'ignore' });
      return true;
    } catch {
      return false;
    }
  })();
  if (!bagla) {
    ornek = 'zenira' + process.pid;
    ayarDosyasi = `/etc/cups/cups-pdf-${ornek}.conf`;
    writeFileSync(ayarDosyasi, pdfAyari);
  }
  const komut = ['-f', '-c', yol('etc', 'cupsd.conf'), '-s', yol('etc', 'cups-files.conf')];
  const cupsd = bagla
    ? spawn('unshare', ['--mount', '--propagation', 'private', 'sh', '-c',
      `mount --bind '${yol('etc', 'cups-pdf.conf')}' /etc/cups/cups-pdf.conf && exec cupsd ${komut.map((a) => `'${a}'`).join(' ')}`],
    { stdio: 'ignore' })
    : spawn('cupsd', komut, { stdio: 'ignore' });
  const ortam = { ...process.env, CUPS_SERVER: soket };
  const lpadmin = (...a) => execFileSync('lpadmin', a, { env: ortam, stdio: ['ignore', 'ignore', 'pipe'] });
  await beklenen('the CUPS scheduler', () => {
    if (cupsd.exitCode !== null) throw new Error('cupsd ended at once');
    try {
      return /scheduler is running/.test(execFileSync('lpstat', ['-r'], { env: ortam, encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }))
        ? true : undefined;
    } catch {
      return undefined;
    }
  }, 30000);

  const s = {
    sunucu: soket,
    klasor: k,
    cikti: yol('pdf'),
    aygit: (ad) => yol('aygit', ad),
    // A queue; the first one made is the default printer.
    kuyruk(ad, aygit, ppd, varsayilan = false) {
      lpadmin('-p', ad, '-E', '-v', aygit, '-P', ppd);
      if (varsayilan) lpadmin('-d', ad);
    },
    pdfKuyrugu(ad, varsayilan = true) {
      s.kuyruk(ad, ornek ? `cups-pdf:/${ornek}` : 'cups-pdf:/', '/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd', varsayilan);
    },
    // A printer model of Debian's drivers, its PPD from the driver's own listing.
    surucuKuyrugu(ad, surucu, model, aygit, varsayilan = false) {
      const ppd = yol('etc', ad + '.ppd');
      writeFileSync(ppd, execFileSync(`/usr/lib/cups/driver/${surucu}`, ['cat', model]));
      s.kuyruk(ad, aygit, ppd, varsayilan);
    },
    // The PDFs cups-pdf wrote, by name.
    pdfler: () => readdirSync(yol('pdf')).filter((f) => f.endsWith('.pdf')).sort(),
    // The next PDF cups-pdf writes, once it is whole.
    async pdfBekle(once, sure = 120000) {
      const ad = await beklenen('the PDF of cups-pdf', () => s.pdfler().find((f) => !once.includes(f)), sure);
      const dosya = yol('pdf', ad);
      let boy = -1;
      for (;;) {
        const b = statSync(dosya).size;
        if (b > 0 && b === boy && /%%EOF\s*$/.test(execFileSync('tail', ['-c', '64', dosya], { encoding: 'latin1' }))) return dosya;
        boy = b;
        await bekle(150);
      }
    },
    gunluk: () => { try { return execFileSync('cat', [yol('gunluk', 'error_log')], { encoding: 'utf8' }); } catch { return ''; } },
    async kapat() {
      cupsd.kill();
      await new Promise((coz) => (cupsd.exitCode !== null ? coz() : cupsd.on('exit', coz)));
      if (ayarDosyasi) rmSync(ayarDosyasi, { force: true });
      rmSync(k, { recursive: true, force: true });
    },
  };
  return s;
}

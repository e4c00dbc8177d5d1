// Checks the CSV cases of tests/pages/csv_durumlari.mjs against LibreOffice Calc: each
// file's bytes are opened by Calc headless with the case's separator and character set,
// every column as text, and saved again as tab-separated text with every cell quoted;
// the rows Calc read must be the rows the table expects. Not part of the test command
// (LibreOffice is heavy): run it by hand after changing the table, with
// libreoffice-calc-nogui installed.   node tools/csv_calc.mjs
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { isDeepStrictEqual } from 'node:util';
import { DURUMLAR, kirp } from '../tests/pages/csv_durumlari.mjs';

const AYRAC = { ';': 59, ',': 44, '\t': 9 };
const KODLAMA = { 'utf-8': 76, 'windows-1254': 36 }; // LibreOffice's numbers for them
const METIN_SUTUNLAR = Array.from({ length: 12 }, (_, i) => `${i + 1}/2`).join('/');

// Calc's own output: tabs, every cell quoted (an empty one written as nothing), LF rows.
function calcSatirlari(t) {
  const satirlar = [];
  let satir = [];
  let i = 0;
  for (;;) {
    let alan = '';
    if (t[i] === '"') {
      i++;
      for (;;) {
        const q = t.indexOf('"', i);
        if (t[q + 1] === '"') { alan += t.slice(i, q + 1); i = q + 2; continue; }
        alan += t.slice(i, q);
        i = q + 1;
        break;
      }
    }
    satir.push(alan);
    if (i >= t.length) break;
    if (t[i] === '\t') { i++; continue; }
    satirlar.push(satir);
    satir = [];
    i++;
    if (i >= t.length) break;
  }
  return satirlar;
}

const klasor = mkdtempSync(join(tmpdir(), 'csv-calc-'));
let hata = 0;
try {
  DURUMLAR.forEach(([ad, bayt, ayrac, kodlama, beklenen], n) => {
    const dosya = join(klasor, `d${n}.csv`);
    writeFileSync(dosya, bayt);
    execFileSync('libreoffice', ['--headless', `-env:UserInstallation=file://${klasor}/profil`,
      `--infilter=CSV:${AYRAC[ayrac]},34,${KODLAMA[kodlama]},1,${METIN_SUTUNLAR}`,
      '--convert-to', 'csv:Text - txt - csv (StarCalc):9,34,76,1,,0,true,false,false', '--outdir', join(klasor, 'cikti'), dosya],
    { stdio: 'ignore' });
    const okunan = calcSatirlari(readFileSync(join(klasor, 'cikti', `d${n}.csv`), 'utf8'))
      .map(kirp).filter((s) => s.join('').trim() !== '');
    const ayni = isDeepStrictEqual(okunan, beklenen);
    if (!ayni) hata++;
    console.log(`${ayni ? 'same' : 'DIFFERENT'}  ${ad}`);
    if (!ayni) console.log('  Calc read:', JSON.stringify(okunan), '\n  the table:', JSON.stringify(beklenen));
  });
} finally {
  rmSync(klasor, { recursive: true, force: true });
}
console.log(hata ? `${hata} of ${DURUMLAR.length} cases differ from Calc` : `all ${DURUMLAR.length} cases read as Calc reads them`);
process.exit(hata ? 1 : 0);

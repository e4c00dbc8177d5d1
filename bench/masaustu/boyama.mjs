// The paint probe (boyama.cpp) driven from a benchmark: one command a line, one answer a
// line, each answer split at its spaces. `ilk` is the probe's first line ("ekran W H").
import { spawn } from 'node:child_process';
import { createInterface } from 'node:readline';

export function probeAc(program, DISPLAY) {
  const c = spawn(program, [], { env: { ...process.env, DISPLAY }, stdio: ['pipe', 'pipe', 'inherit'] });
  const satirlar = createInterface({ input: c.stdout });
  const bekleyen = [];
  satirlar.on('line', (s) => bekleyen.shift()?.(s.split(' ')));
  const ilk = new Promise((coz) => bekleyen.push(coz));
  const sor = (komut) => new Promise((coz) => { bekleyen.push(coz); c.stdin.write(komut + '\n'); });
  return { ilk, sor, kapat: () => c.kill() };
}

// An accessibility engine no one here wrote: axe-core (npm), its WCAG 2.0 and 2.1 rules
// of levels A and AA, run inside a page as it stands in headless Chromium. One call: a
// page in, its violations out, grouped by impact ("needs review" results are not
// violations and are left out).
//   const s = await erisilebilirlik(sayfa);
//   assert.deepEqual(agirlar(s), [], ozet(s));
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const AXE = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
export const KURALLAR = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'];
const ETKILER = ['critical', 'serious', 'moderate', 'minor'];

// { critical: [...], serious: [...], moderate: [...], minor: [...] }, each violation
// as { kural, yardim, dugumler: [{ hedef, ozet }] }. `kapsam`: a selector of the part to
// check (default the whole document).
export async function erisilebilirlik(sayfa, { kapsam } = {}) {
  if (!(await sayfa.evaluate(() => typeof window.axe === 'object'))) await sayfa.evaluate(AXE);
  // Colours are measured as they end up: a toast still fading in, a card still rising,
  // would read as something between. Endless animations (a ticker) are not waited for.
  await sayfa.evaluate(() => Promise.race([
    Promise.all(document.getAnimations()
      .filter((a) => a.effect?.getComputedTiming().iterations !== Infinity)
      .map((a) => a.finished.catch(() => {}))),
    new Promise((coz) => setTimeout(coz, 3000)),
  ]));
  const ihlaller = await sayfa.evaluate(async ({ kapsam, kurallar }) => {
    const r = await window.axe.run(kapsam ? document.querySelector(kapsam) : document, {
      runOnly: { type: 'tag', values: kurallar },
      resultTypes: ['violations'],
    });
    return r.violations.map((v) => ({
      kural: v.id,
      etki: v.impact || 'minor',
      yardim: v.help,
      dugumler: v.nodes.map((n) => ({ hedef: n.target.join(' '), ozet: n.failureSummary })),
    }));
  }, { kapsam, kurallar: KURALLAR });
  const s = Object.fromEntries(ETKILER.map((e) => [e, []]));
  for (const { etki, ...v } of ihlaller) (s[etki] ?? s.minor).push(v);
  return s;
}

// The serious and critical violations: what must be none.
export const agirlar = (s) => [...s.critical, ...s.serious];

// One line a violation, for an assertion's message.
export function ozet(s) {
  return ETKILER.flatMap((e) => s[e].map((v) =>
    `${e} ${v.kural} (${v.dugumler.length}): ${v.yardim} — ${v.dugumler.slice(0, 3).map((d) => d.hedef).join(', ')}`))
    .join('\n') || 'no violations';
}

// Counts by impact, for a table of screens.
export const sayilar = (s) => Object.fromEntries(ETKILER.map((e) => [e, s[e].length]));

// Headless Debian Chromium for the page tests. Never a downloaded browser.
import { chromium } from 'playwright-core';

const BAYRAKLAR = [
  '--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

export async function tarayiciAc() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: BAYRAKLAR,
  });
}

// Opens pages of a generated site in headless Chromium with scripts off.
//   node layout.mjs check SITE_FOLDER [PAGE...]          no page scrolls sideways at 390 px (light and dark)
//   node layout.mjs shots SITE_FOLDER OUT_FOLDER PAGE... screenshots at 390 and 1280 px, light and dark
// Pages are file names in SITE_FOLDER; `check` without pages opens every .htm page.
// CHROMIUM names the browser (default /usr/bin/chromium).
import fs from 'node:fs';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

const [mode, site, ...rest] = process.argv.slice(2);
if (!['check', 'shots'].includes(mode) || !site) {
  console.error('usage: node layout.mjs check SITE_FOLDER [PAGE...] | shots SITE_FOLDER OUT_FOLDER PAGE...');
  process.exit(2);
}
const executablePath = process.env.CHROMIUM || '/usr/bin/chromium';
if (!fs.existsSync(executablePath)) {
  console.error(`Chromium not found at ${executablePath} (scripts/install-deps installs it)`);
  process.exit(2);
}

const browser = await puppeteer.launch({
  executablePath,
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--allow-file-access-from-files'],
});
let failures = 0;
try {
  const page = await browser.newPage();
  await page.setJavaScriptEnabled(false);
  const open = async (name, width, height, scheme) => {
    await page.setViewport({ width, height, deviceScaleFactor: 1 });
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: scheme }]);
    await page.goto(pathToFileURL(path.resolve(site, name)).href, { waitUntil: 'load' });
  };
  if (mode === 'check') {
    const pages = rest.length ? rest : fs.readdirSync(site).filter((n) => n.endsWith('.htm')).sort();
    for (const name of pages) {
      for (const scheme of ['light', 'dark']) {
        await open(name, 390, 844, scheme);
        const { scroll, client, widest } = await page.evaluate(() => {
          const root = document.documentElement;
          let widest = '';
          let right = root.clientWidth;
          for (const e of document.body.querySelectorAll('*')) {
            const r = e.getBoundingClientRect().right;
            if (r > right + 0.5) { right = r; widest = `${e.tagName.toLowerCase()}.${e.className}`; }
          }
          return { scroll: root.scrollWidth, client: root.clientWidth, widest };
        });
        if (scroll > client) {
          failures++;
          console.log(`${name} (${scheme}): ${scroll} px wide in a 390 px window${widest ? `, widest ${widest}` : ''}`);
        }
      }
    }
    console.log(`${pages.length} pages opened at 390 px, ${failures} scroll sideways`);
  } else {
    const [out, ...pages] = rest;
    fs.mkdirSync(out, { recursive: true });
    for (const name of pages) {
      for (const [width, height] of [[390, 844], [1280, 900]]) {
        for (const scheme of ['light', 'dark']) {
          await open(name, width, height, scheme);
          const file = path.join(out, `${path.parse(name).name}-${width}-${scheme}.png`);
          await page.screenshot({ path: file, type: 'png' });
        }
      }
    }
  }
} finally {
  await browser.close();
}
process.exit(failures ? 1 : 0);

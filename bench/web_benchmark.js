// The browser build's figures: the size of the site, the time from page load to the main menu in
// headless chromium, the tab's processor use while idle at the main menu, and the latency from a
// key event to the frame that shows its effect.
//   scripts/web && node bench/web_benchmark.js [--site build-web/site] [--runs 5] [--idle-seconds 10]
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { Browser, serve } = require('../tests/web/browser.js');

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 ? process.argv[at + 1] : fallback;
}
const site = path.resolve(option('--site', 'build-web/site'));
const runs = Number(option('--runs', 5));
const idleSeconds = Number(option('--idle-seconds', 10));

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const kb = (bytes) => (bytes / 1024).toFixed(0) + ' KB';

function siteSizes() {
  let total = 0, gzipped = 0;
  const lines = [];
  for (const name of fs.readdirSync(site).sort()) {
    const bytes = fs.readFileSync(path.join(site, name));
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    total += bytes.length;
    gzipped += packed;
    lines.push(`  ${name.padEnd(20)} ${kb(bytes.length).padStart(8)}  (${kb(packed)} gzipped)`);
  }
  const wasm = fs.statSync(path.join(site, 'tarnwick.wasm')).size;
  return { total, gzipped, wasm, lines };
}

async function main() {
  const sizes = siteSizes();
  console.log('site size:');
  for (const line of sizes.lines) console.log(line);
  console.log(`  program .wasm ${kb(sizes.wasm)} (aim: under 2048 KB); whole site ${kb(sizes.total)} ` +
              `(aim: under 5120 KB), ${kb(sizes.gzipped)} gzipped`);

  const server = await serve({ '/': site });
  const origin = 'http://127.0.0.1:' + server.address().port;
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage();
    // Load to the main menu: a fresh start, Esc typed as soon as the title takes keys.
    const toTitle = [], toMenu = [];
    for (let run = 0; run < runs; run++) {
      await page.send('Storage.clearDataForOrigin', { origin, storageTypes: 'indexeddb' });
      await page.goto(origin + '/index.html?seed=1');
      await page.waitForProgramIdle(20000);
      await page.pressKey({ key: 'Escape' });
      await page.waitForProgramIdle(20000);
      const times = await page.evaluate(`(() => {
        const start = performance.timing.navigationStart - performance.timeOrigin;
        return [Module.twPage.firstFrameMs - start, Module.twPage.lastFrameMs - start];
      })()`);
      toTitle.push(times[0]);
      toMenu.push(times[1]);
    }
    console.log(`load: page load to the title's first frame ${median(toTitle).toFixed(0)} ms, to the ` +
                `main menu ${median(toMenu).toFixed(0)} ms (median of ${runs}; aim: under 1000 ms)`);

    // Idle: the renderer's main-thread task time over the wall time, at the main menu.
    await page.send('Performance.enable');
    const metrics = async () => Object.fromEntries((await page.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    const before = await metrics();
    await new Promise((resolve) => setTimeout(resolve, idleSeconds * 1000));
    const after = await metrics();
    const busy = (after.TaskDuration - before.TaskDuration) / (after.Timestamp - before.Timestamp);
    console.log(`idle at the main menu: ${(busy * 100).toFixed(2)} % of a core over ${idleSeconds} s ` +
                `(the tab's main thread; aim: under 1 %)`);

    // Key to frame: the time from the key event to the drawing of the frame it changes.
    await page.evaluate(`(() => {
      window.benchLatencies = [];
      window.addEventListener('keydown', () => { window.benchKeyAt = performance.now(); }, true);
      const present = Module.twPage.present.bind(Module.twPage);
      Module.twPage.present = (...args) => {
        present(...args);
        if (window.benchKeyAt !== undefined) {
          window.benchLatencies.push(performance.now() - window.benchKeyAt);
          window.benchKeyAt = undefined;
        }
      };
    })()`);
    for (let i = 0; i < 20; i++) {
      await page.waitForProgramIdle();
      await page.pressKey({ key: i % 2 ? 'ArrowUp' : 'ArrowDown' });
      await page.waitFor('window.benchKeyAt === undefined', 5000, 'the frame after the key');
    }
    const latencies = await page.evaluate('window.benchLatencies');
    console.log(`key to frame: median ${median(latencies).toFixed(2)} ms, worst ` +
                `${Math.max(...latencies).toFixed(2)} ms over ${latencies.length} keys (aim: under one ` +
                `frame, 16.7 ms)`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});

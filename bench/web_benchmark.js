// The browser build's figures: the size of the site, the time from page load to the main menu in
// headless chromium, the processor use of all of the browser's processes (renderer, GPU, audio,
// network, the browser itself) while the program waits on each of its waiting screens, and the
// latency from a key event to the frame that shows its effect.
//   scripts/web && node bench/web_benchmark.js [--site build-web/site] [--runs 5] [--idle-seconds 10]
//     [--idle-runs 3] [--only SCREEN]
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { Browser, serve } = require('../tests/web/browser.js');
const { keysToGame } = require('../tests/web/menu_keys.js');

// The screens that wait for a key, several of them blinking, and the keys that lead there.
const waitingScreens = [
  { name: 'main menu', keys: '{Esc}' },
  { name: 'games menu', keys: '{Esc}{Down}{Enter}' },
  { name: 'notes page', keys: '{Esc}{Enter}{PgDn}' },
  { name: 'ranch map', keys: '{Esc}{Down}{Down}{Down}{Enter}{Enter}' },
  { name: 'valley map', keys: '{Esc}{Down}{Down}{Down}{Enter}{Down}{Enter}' },
  { name: 'plot swap', keys: keysToGame('PLOT SWAP') + '{Enter}' },
  { name: 'match maker, first card', keys: keysToGame('MATCH MAKER') + '{Enter}' },
  { name: 'match maker, second card', keys: keysToGame('MATCH MAKER') + '{Enter}1{Enter}' },
  // With seed 1 the right answer is D, which then blinks.
  { name: 'quotation quiz, right answer', keys: keysToGame('QUOTATION QUIZ') + '{Enter}d' },
  { name: 'missing words, gap blinking', keys: keysToGame('MISSING WORDS') + '{Enter}' },
  { name: 'board, token blinking', keys: keysToGame("TOBRIK'S JOURNEY") + '{Enter}' },
  { name: 'hangman', keys: keysToGame('LOOK OUT, TOBRIK') + '{Enter}' },
];

// Pages that show what chromium itself costs here, beside the program: one that does nothing; one
// that only changes one small element's colour at the rate a game's gap blinks; and one that
// changes a small rectangle of a canvas drawn as the program's picture is (desynchronized), the
// least any page can spend on a screen that blinks at that rate.
const referencePages = {
  'blank page': '<!DOCTYPE html><title>still</title>',
  'one element blinking': `<!DOCTYPE html><title>blink</title><div id="d" style="width:115px;height:23px"></div>
    <script>let on = false; setInterval(() => { on = !on; d.style.background = on ? '#fff' : '#00a'; }, 106);</script>`,
  'one canvas cell blinking': `<!DOCTYPE html><title>blink</title>
    <canvas id="c" width="1280" height="800" style="width:1000px;height:750px"></canvas>
    <script>const g = c.getContext('2d', { alpha: false, desynchronized: true }); let on = false;
    setInterval(() => { on = !on; g.fillStyle = on ? '#fff' : '#00a'; g.fillRect(200, 200, 16, 32); }, 106);</script>`,
};

// Processor time so far of every process descended from `rootPid` (the browser and all its
// helpers), in seconds, by kind: what chromium names with --type= (renderer, gpu-process,
// utility: audio, network, storage), 'browser' for the root.
function processTimes(rootPid) {
  const parents = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      parents.set(Number(name), Number(stat.substring(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch (error) { /* gone */ }
  }
  const descends = (pid) => {
    for (let at = pid; at > 1; at = parents.get(at)) if (at === rootPid) return true;
    return false;
  };
  const times = new Map();
  for (const pid of parents.keys()) {
    if (!descends(pid)) continue;
    try {
      // Chromium's helpers rewrite their command line as one string.
      const commandLine = fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').replace(/\0/g, ' ');
      const type = (/--type=(\S+)/.exec(commandLine) || [null, 'browser'])[1];
      const service = (/--utility-sub-type=(\w+)\./.exec(commandLine) || [])[1];
      const kind = service ? `${type} (${service})` : type;
      // Each thread's time on a processor, in nanoseconds.
      let ns = 0;
      for (const task of fs.readdirSync(`/proc/${pid}/task`))
        ns += Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
      times.set(kind, (times.get(kind) || 0) + ns / 1e9);
    } catch (error) { /* gone */ }
  }
  return times;
}

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 ? process.argv[at + 1] : fallback;
}
const site = path.resolve(option('--site', 'build-web/site'));
const runs = Number(option('--runs', 5));
const idleSeconds = Number(option('--idle-seconds', 10));
const idleRuns = Number(option('--idle-runs', 3));
const only = option('--only', null);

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

    // Waiting: every process of the browser together, over `idleSeconds` on each waiting screen,
    // after a second for the screen to settle (the audio clock to sleep after the last tone).
    // The processor use of the page's processes (all but the browser process, which serves every
    // tab) and of all of them, over `idleSeconds` from now.
    const measure = async () => {
      const before = processTimes(browser.child.pid);
      const startedMs = Date.now();
      await new Promise((resolve) => setTimeout(resolve, idleSeconds * 1000));
      const after = processTimes(browser.child.pid);
      const wallS = (Date.now() - startedMs) / 1000;
      let pageUse = 0, allUse = 0;
      const parts = [];
      for (const [kind, seconds] of [...after].sort()) {
        const used = (seconds - (before.get(kind) || 0)) / wallS * 100;
        allUse += used;
        if (kind !== 'browser') pageUse += used;
        if (used >= 0.005) parts.push(`${kind} ${used.toFixed(2)}`);
      }
      return { pageUse, allUse, wallS, parts: parts.join(', ') || 'none' };
    };
    // The median of `idleRuns` windows one after another, by the page's processes, with the frames
    // drawn in it when `framesSoFar` counts them.
    const medianUse = async (framesSoFar = async () => 0) => {
      const uses = [];
      for (let run = 0; run < idleRuns; run++) {
        const framesBefore = await framesSoFar();
        const use = await measure();
        use.frames = (await framesSoFar()) - framesBefore;
        uses.push(use);
      }
      return uses.sort((a, b) => a.pageUse - b.pageUse)[Math.floor(uses.length / 2)];
    };
    const line = (name, use, extra) =>
      console.log(`  ${name.padEnd(34)} ${use.pageUse.toFixed(2).padStart(5)} %  all ${use.allUse.toFixed(2).padStart(5)} %` +
                  `  (${use.parts})${extra}`);
    console.log(`waiting screens: % of a core over ${idleSeconds} s (the median of ${idleRuns}) for the page's processes (renderer, GPU, ` +
                'audio, network, storage; aim: at most 0.5 %), for all with the browser process, by process, ' +
                'and the frames drawn a second:');
    let worst = 0;
    for (const screen of waitingScreens) {
      if (only && screen.name !== only) continue;
      await page.send('Storage.clearDataForOrigin', { origin, storageTypes: 'indexeddb' });
      await page.goto(origin + '/index.html?seed=1');
      await page.waitFor('Module.twPage.frames > 0', 20000, 'the first frame');
      await page.typeScript(screen.keys);
      // A moment to settle: the audio clock sleeps once the last tone has ended, and the engine's
      // background compiling of the program's busiest parts after a screen's first drawing ends.
      await new Promise((resolve) => setTimeout(resolve, 5000));
      const use = await medianUse(() => page.evaluate('Module.twPage.frames'));
      const frames = use.frames;
      const audio = await page.evaluate('Module.twPage.audioState()');
      worst = Math.max(worst, use.pageUse);
      line(screen.name, use, `; ${(frames / use.wallS).toFixed(1)} frames/s; audio ${audio}`);
    }
    console.log(`  worst: ${worst.toFixed(2)} % of a core for the page's processes`);
    for (const [name, html] of Object.entries(referencePages)) {
      if (only) break;
      await page.goto('data:text/html;base64,' + Buffer.from(html).toString('base64'));
      await new Promise((resolve) => setTimeout(resolve, 1500));
      line('reference: ' + name, await medianUse(), '');
    }
    await page.goto(origin + '/index.html?seed=1');
    await page.waitFor('Module.twPage.frames > 0', 20000, 'the first frame');
    await page.typeScript('{Esc}');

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

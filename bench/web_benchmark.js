// The browser build's figures: the size of the site, the time from page load to the main menu in
// headless chromium, the processor use of all of chromium's processes (renderer, GPU, audio,
// network, storage, the browser process itself) on each of the program's waiting screens, taking
// turns with a reference page that blinks one 16 x 16 rectangle at the screen's own frame rate and
// with a blank page, and the latency from a key event to the animation frame that shows its effect.
//   scripts/web && node bench/web_benchmark.js [--site build-web/site] [--runs 5] [--idle-seconds 10]
//     [--idle-runs 3] [--only 'SCREEN;...']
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

// What chromium itself costs here, measured beside each screen: a page that does nothing, and one
// that blinks one 16 x 16 rectangle of a canvas drawn as the program's picture is (desynchronized,
// of the picture's size) at `framesPerS`, the least any page can spend on a screen that changes at
// that rate.
const blankPage = '<!DOCTYPE html><title>still</title>';
function blinkingRectanglePage(framesPerS) {
  return `<!DOCTYPE html><title>blink</title>
    <canvas id="c" width="1280" height="800" style="width:1000px;height:750px"></canvas>
    <script>const g = c.getContext('2d', { alpha: false, desynchronized: true }); let on = false;
    setInterval(() => { on = !on; g.fillStyle = on ? '#fff' : '#00a'; g.fillRect(200, 200, 16, 16); },
                ${(1000 / framesPerS).toFixed(3)});</script>`;
}

// Processor time so far of every process descended from `rootPid` (the browser and all its
// helpers), in seconds, by process id and thread id, each process with its kind: what chromium names with --type=
// (renderer, gpu-process, utility: audio, network, storage), 'browser' for the root.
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
      const threads = new Map();
      for (const task of fs.readdirSync(`/proc/${pid}/task`)) {
        try {
          threads.set(task, Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]) / 1e9);
        } catch (error) { /* ended */ }
      }
      times.set(pid, { kind, threads });
    } catch (error) { /* gone */ }
  }
  return times;
}

// The processor time so far, in seconds, of the renderers' worker threads, where the engine compiles
// the program's busiest functions again, optimized, in the background.
function backgroundCompileSeconds(rootPid) {
  let seconds = 0;
  for (const [pid, { kind, threads }] of processTimes(rootPid)) {
    if (kind !== 'renderer') continue;
    try {
      for (const [task, taskSeconds] of threads) {
        if (fs.readFileSync(`/proc/${pid}/task/${task}/comm`, 'utf8').startsWith('ThreadPoolForeg')) seconds += taskSeconds;
      }
    } catch (error) { /* gone */ }
  }
  return seconds;
}

// Waits until a page has settled: at least `leastMs`, then until the renderers' workers have been
// quiet (under 1 ms of a second) for two seconds running, or 30 s at most.
async function settle(rootPid, leastMs) {
  await new Promise((resolve) => setTimeout(resolve, leastMs));
  let quietSeconds = 0, last = backgroundCompileSeconds(rootPid);
  for (let waitedS = 0; quietSeconds < 2 && waitedS < 30; waitedS++) {
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const now = backgroundCompileSeconds(rootPid);
    quietSeconds = now - last < 0.001 ? quietSeconds + 1 : 0;
    last = now;
  }
}

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at >= 0 ? process.argv[at + 1] : fallback;
}
const site = path.resolve(option('--site', 'build-web/site'));
const runs = Number(option('--runs', 5));
const idleSeconds = Number(option('--idle-seconds', 10));
const idleRuns = Number(option('--idle-runs', 3));
// --only 'SCREEN;SCREEN...': just these waiting screens (and no load or key figures).
const only = option('--only', null) && option('--only').split(';');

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
    for (let run = 0; run < (only ? 0 : runs); run++) {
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
    if (!only) console.log(`load: page load to the title's first frame ${median(toTitle).toFixed(0)} ms, to the ` +
                `main menu ${median(toMenu).toFixed(0)} ms (median of ${runs}; aim: under 1000 ms)`);

    // Waiting: the processor use of every process of the browser together (the renderer, the GPU
    // process, audio, network, storage and the browser process itself), over `idleSeconds` from now,
    // and by kind of process.
    const measure = async () => {
      const before = processTimes(browser.child.pid);
      const startedMs = Date.now();
      await new Promise((resolve) => setTimeout(resolve, idleSeconds * 1000));
      const after = processTimes(browser.child.pid);
      const wallS = (Date.now() - startedMs) / 1000;
      // By thread: one that ended within the window (of a pool, or of the page before as it goes)
      // counts none of its time, rather than all of it less.
      const byKind = new Map();
      for (const [pid, { kind, threads }] of after) {
        const earlier = before.has(pid) ? before.get(pid).threads : new Map();
        let used = 0;
        for (const [task, seconds] of threads) used += (seconds - (earlier.get(task) || 0)) / wallS * 100;
        byKind.set(kind, (byKind.get(kind) || 0) + used);
      }
      let use = 0;
      const parts = [];
      for (const [kind, used] of [...byKind].sort()) {
        use += used;
        if (used >= 0.005) parts.push(`${kind} ${used.toFixed(2)}`);
      }
      return { use, wallS, parts: parts.join(', ') || 'none' };
    };
    const showPage = async (tab, html) => {
      await tab.goto('data:text/html;base64,' + Buffer.from(html).toString('base64'));
      await settle(browser.child.pid, 2500);
    };
    // Each screen takes turns with its reference and a blank page, `idleRuns` times over, so that
    // the machine's drift falls on all three alike: the screen, then the blinking rectangle at the
    // frame rate the screen just drew (none for a still screen), then the blank page, these two in
    // a tab of their own while the program's tab is frozen (its timers held, so that it draws and
    // computes nothing), and frozen itself while the program's takes its turn. The program's tab reaches the screen once and is first given 15 s and
    // then until the renderer's workers are quiet: the audio clock sleeps once the last tone has
    // ended, and the engine compiles the program's busiest functions again, optimized, in the
    // background a while after the screen is reached (the fewer times a second a function runs,
    // the later). The figure is the median of the turns' ratios, with their spread.
    const fixed = (value, digits = 2) => value.toFixed(digits);
    const spread = (values, digits = 2) =>
      `${fixed(median(values), digits)} (${fixed(Math.min(...values), digits)}-${fixed(Math.max(...values), digits)})`;
    console.log(`waiting screens: % of a core of all of chromium's processes over ${idleSeconds} s, ` +
                `${idleRuns} turns of the screen, its reference (a 16 x 16 rectangle blinking at the ` +
                'frame rate the screen drew; a blank page for a still screen) and a blank page; the ' +
                'median with the lowest and highest of the turns:');
    const summary = [];
    // The reference's tab, frozen while the program's takes its turn.
    const tab = await browser.newPage();
    await showPage(tab, blankPage);
    await tab.send('Page.setWebLifecycleState', { state: 'frozen' });
    await page.send('Page.bringToFront');
    for (const screen of waitingScreens) {
      if (only && !only.includes(screen.name)) continue;
      await page.send('Storage.clearDataForOrigin', { origin, storageTypes: 'indexeddb' });
      await page.goto(origin + '/index.html?seed=1');
      await page.waitFor('Module.twPage.frames > 0', 20000, 'the first frame');
      await page.typeScript(screen.keys);
      await settle(browser.child.pid, 15000);
      const turns = [];
      for (let turn = 0; turn < idleRuns; turn++) {
        // Each tab in front for its turn: chromium hides the others, and a hidden page shows nothing.
        await page.send('Page.bringToFront');
        if (turn > 0) {
          await page.send('Page.setWebLifecycleState', { state: 'active' });
          await settle(browser.child.pid, 1000);
        }
        const framesBefore = await page.evaluate('Module.twPage.frames');
        const program = await measure();
        const framesPerS = ((await page.evaluate('Module.twPage.frames')) - framesBefore) / program.wallS;
        const audio = await page.evaluate('Module.twPage.audioState()');
        await page.send('Page.setWebLifecycleState', { state: 'frozen' });
        await tab.send('Page.bringToFront');
        await tab.send('Page.setWebLifecycleState', { state: 'active' });
        // Fewer than one frame in the window: the screen is still, and its reference the blank page.
        const blinks = framesPerS * program.wallS >= 1;
        let reference = null;
        if (blinks) {
          await showPage(tab, blinkingRectanglePage(framesPerS));
          reference = await measure();
        }
        await showPage(tab, blankPage);
        const blank = await measure();
        await tab.send('Page.setWebLifecycleState', { state: 'frozen' });
        turns.push({ program, reference: reference || blank, blank, framesPerS, audio, blinks });
      }
      await page.send('Page.setWebLifecycleState', { state: 'active' });
      await page.send('Page.bringToFront');
      const uses = turns.map((t) => t.program.use);
      const references = turns.map((t) => t.reference.use);
      const blanks = turns.map((t) => t.blank.use);
      const ratios = turns.map((t) => t.program.use / t.reference.use);
      const differences = turns.map((t) => t.program.use - t.blank.use);
      const blinks = turns.some((t) => t.blinks);
      const typical = turns.sort((a, b) => a.program.use - b.program.use)[Math.floor(turns.length / 2)];
      const result = { name: screen.name, blinks, ratio: median(ratios), difference: median(differences) };
      summary.push(result);
      console.log(`  ${screen.name}: ${spread(uses)} %, ${fixed(median(turns.map((t) => t.framesPerS)), 1)} ` +
                  `frames/s, audio ${typical.audio}; its processes in the median turn: ${typical.program.parts}`);
      if (blinks)
        console.log(`    reference ${spread(references)} % (${typical.reference.parts}), blank page ${spread(blanks)} %; ` +
                    `ratio to the reference ${spread(ratios)} (aim: at most 1.2)`);
      else
        console.log(`    blank page ${spread(blanks)} %; less the blank page ${spread(differences)} points, ` +
                    `ratio ${spread(ratios)} (aim: the blank page's, within its spread)`);
    }
    const blinking = summary.filter((s) => s.blinks), still = summary.filter((s) => !s.blinks);
    if (blinking.length > 0) {
      const worst = blinking.reduce((a, b) => (b.ratio > a.ratio ? b : a));
      console.log(`  blinking screens: the highest median ratio to the reference ${fixed(worst.ratio)} (${worst.name})`);
    }
    if (still.length > 0)
      console.log(`  still screens: the highest median excess over the blank page ` +
                  `${fixed(Math.max(...still.map((s) => s.difference)))} points of a core`);
    if (only) return;

    await page.goto(origin + '/index.html?seed=1');
    await page.waitFor('Module.twPage.frames > 0', 20000, 'the first frame');
    await page.typeScript('{Esc}');

    // Key to frame: the time from the key event to the frame that shows its effect, the next
    // animation frame after the program drew it.
    await page.evaluate(`(() => {
      window.benchLatencies = [];
      window.addEventListener('keydown', () => { window.benchKeyAt = performance.now(); }, true);
      const present = Module.twPage.present.bind(Module.twPage);
      Module.twPage.present = (...args) => {
        present(...args);
        const keyAt = window.benchKeyAt;
        if (keyAt === undefined || window.benchFrameAsked) return;
        window.benchFrameAsked = true;
        requestAnimationFrame(() => {
          window.benchLatencies.push(performance.now() - keyAt);
          window.benchFrameAsked = false;
          window.benchKeyAt = undefined;
        });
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

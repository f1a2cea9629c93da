// The browser build's tests: the same key script and seed, typed into the site in headless
// chromium and run natively with --screenshot, must give the same pixels; settings kept in the
// browser's storage must survive a reload; a print job must become a printable page; and the
// page's reading aloud (speech_checks.js), screen readers and the keyboard (access_checks.js), touch (touch_checks.js), offline use
// (offline_checks.js) and storage (storage_checks.js: two tabs, damaged records, storage refused).
//   node tests/web/run_web_tests.js --site build-web/site --native build/tarnwick --out DIR
//     [--only SCREEN|picture|touch|offline|speech|access|sound|print|reload|storage]
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const path = require('path');
const { Browser, serve } = require('./browser.js');
const touchChecks = require('./touch_checks.js');
const offlineChecks = require('./offline_checks.js');
const storageChecks = require('./storage_checks.js');
const speechChecks = require('./speech_checks.js');
const accessChecks = require('./access_checks.js');
const { keysToGame } = require('./menu_keys.js');

const seed = 1;
const setMenuColour = '{Esc}{Down}{Down}{Down}{Down}{Down}{Enter}{Down}{Enter}{Right}{Right}{Enter}';

// Screens compared pixel for pixel: a name and the key script that leads there.
const screens = [
  { name: 'main-menu', keys: '{Esc}' },
  { name: 'notes-page', keys: '{Esc}{Enter}{PgDn}' },
  { name: 'mouse-menu', keys: '{Esc}{Click 9 30}{Click 9 30}' },
  { name: 'mouse-wheel-notes', keys: '{Esc}{Enter}{WheelDown 10 40}{WheelDown 10 40}{WheelUp 10 40}' },
  { name: 'ranch-map', keys: '{Esc}{Down}{Down}{Down}{Enter}{Enter}' },
  { name: 'ranch-map-moved', keys: '{Esc}{Down}{Down}{Down}{Enter}{Enter}{Right}{Right}{Down}{Enter}' },
  { name: 'games-menu', keys: '{Esc}{Down}{Enter}' },
  { name: 'print-quiz', keys: keysToGame('PRINT QUIZ') },
  { name: 'quotation-quiz', keys: keysToGame('QUOTATION QUIZ') + '{Enter}' },
  { name: 'tobriks-journey', keys: keysToGame("TOBRIK'S JOURNEY") + '{Enter}' },
  { name: 'plot-swap', keys: keysToGame('PLOT SWAP') + '{Enter}' },
  { name: 'match-maker', keys: keysToGame('MATCH MAKER') + '{Enter}' },
  { name: 'missing-words', keys: keysToGame('MISSING WORDS') + '{Enter}' },
  // A right guess is followed by a pause that a key ends (and that drops keys typed ahead): the
  // next guess waits it out, and the comparison waits out the second one, with room to spare on a
  // loaded machine.
  { name: 'look-out-tobrik', keys: keysToGame('LOOK OUT, TOBRIK') + '{Enter}e{wait 4}a', withinMs: 10000 },
];

function options() {
  const args = process.argv.slice(2);
  const value = (name, fallback) => {
    const at = args.indexOf(name);
    return at >= 0 ? args[at + 1] : fallback;
  };
  return {
    site: path.resolve(value('--site', 'build-web/site')),
    native: path.resolve(value('--native', 'build/tarnwick')),
    out: path.resolve(value('--out', fs.mkdtempSync(path.join(require('os').tmpdir(), 'tarnwick-web-')))),
    only: value('--only', null),
  };
}

// Runs the native program headless on `home` (a fresh one unless given) and returns its screenshot.
function nativeScreenshot(opts, name, keys, home) {
  const png = path.join(opts.out, name + '.native.png');
  const homeDir = home || fs.mkdtempSync(path.join(opts.out, 'home-'));
  childProcess.execFileSync(opts.native, ['--headless', '--home', homeDir, '--keys', keys,
                                          '--seed', String(seed), '--screenshot', png]);
  return png;
}

// The number of pixels where the screen canvas differs from the PNG at `url`, and the first one.
async function compareWithCanvas(page, url) {
  await page.waitFor('Module.twPage.likeStill', 5000, 'the visible phase');
  return page.evaluate(`(async () => {
    const bitmap = await createImageBitmap(await (await fetch(${JSON.stringify(url)})).blob());
    const expected = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    expected.drawImage(bitmap, 0, 0);
    const screen = document.getElementById('screen');
    if (bitmap.width !== screen.width || bitmap.height !== screen.height)
      return { differing: -1, first: 'sizes ' + bitmap.width + 'x' + bitmap.height };
    const want = expected.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const got = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
    let differing = 0, first = null;
    for (let i = 0; i < want.length; i += 4) {
      if (want[i] === got[i] && want[i + 1] === got[i + 1] && want[i + 2] === got[i + 2]) continue;
      if (differing++ === 0) first = { x: (i / 4) % screen.width, y: Math.floor(i / 4 / screen.width) };
    }
    return { differing, first };
  })()`);
}

async function openProgram(page, siteUrl) {
  await page.goto(siteUrl + '/index.html?seed=' + seed);
  await page.waitFor('Module.twPage.frames > 0 || Module.twPage.endedWith', 20000, 'the first frame');
  const ended = await page.evaluate('Module.twPage.endedWith');
  if (ended) throw new Error('the program stopped: ' + ended);
}

async function clearStorage(page, origin) {
  await page.send('Storage.clearDataForOrigin', { origin, storageTypes: 'indexeddb' });
}

const results = [];
async function check(name, body) {
  try {
    await body();
    results.push({ name, ok: true });
    console.log('ok    ' + name);
  } catch (error) {
    results.push({ name, ok: false });
    console.log('FAIL  ' + name + ': ' + error.message);
  }
}

// Where the pages read the native screenshots: the test server's /out/.
let screenshotsUrl = '/out/';

// Some screens animate by themselves (a game blinks a gap by redrawing it): the canvas must show
// the native screenshot's frame at some moment within `withinMs`.
async function expectSamePixels(page, opts, name, nativePng, withinMs = 3000) {
  const until = Date.now() + withinMs;
  let best = null;
  for (;;) {
    const result = await compareWithCanvas(page, screenshotsUrl + path.basename(nativePng));
    if (!best || (result.differing >= 0 && result.differing < best.differing)) best = result;
    if (result.differing === 0 || Date.now() > until) break;
    await new Promise((resolve) => setTimeout(resolve, 30));
  }
  fs.writeFileSync(path.join(opts.out, name + '.browser.png'), await page.screenPng());
  if (best.differing !== 0)
    throw new Error(`${best.differing} pixels differ from the native screenshot at best (first at ${JSON.stringify(best.first)}); see ${opts.out}`);
}

// How many of the screen's 640 x 400 pixels the page's picture, as the browser shows it (a
// screenshot of the page), does not show: each pixel is looked up at its centre in the shrunk
// picture, and counts when a channel is off by more than the smoothing at a glyph's edge makes.
async function pixelsNotShown(page) {
  await page.waitFor('Module.twPage.likeStill', 5000, 'the visible phase');
  const box = await page.evaluate(`(() => {
    const r = document.getElementById('monitor-picture').getBoundingClientRect();
    return { x: r.left, y: r.top, width: r.width, height: r.height };
  })()`);
  const shot = await page.send('Page.captureScreenshot', { format: 'png', clip: { ...box, scale: 1 } });
  return page.evaluate(`(async () => {
    const blob = await (await fetch('data:image/png;base64,${shot.data}')).blob();
    const bitmap = await createImageBitmap(blob);
    const shown = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
    shown.drawImage(bitmap, 0, 0);
    const seen = shown.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const screen = document.getElementById('screen');
    const want = screen.getContext('2d').getImageData(0, 0, screen.width, screen.height).data;
    let missing = 0;
    for (let y = 0; y < screen.height; y++) {
      const sy = Math.floor((y + 0.5) * bitmap.height / screen.height);
      for (let x = 0; x < screen.width; x++) {
        const sx = Math.floor((x + 0.5) * bitmap.width / screen.width);
        const a = (y * screen.width + x) * 4, b = (sy * bitmap.width + sx) * 4;
        for (let c = 0; c < 3; c++) if (Math.abs(want[a + c] - seen[b + c]) > 128) { missing++; break; }
      }
    }
    return missing;
  })()`);
}

async function main() {
  const opts = options();
  fs.mkdirSync(opts.out, { recursive: true });
  for (const name of fs.readdirSync(opts.out))  // the native runs' homes of an earlier run
    if (name.startsWith('home-')) fs.rmSync(path.join(opts.out, name), { recursive: true, force: true });
  const server = await serve({ '/out/': opts.out, '/': opts.site });
  const origin = 'http://127.0.0.1:' + server.address().port;
  screenshotsUrl = origin + '/out/';
  const browser = await Browser.launch();
  try {
    const page = await browser.newPage();
    for (const screen of screens) {
      if (opts.only && screen.name !== opts.only) continue;
      await check('same pixels: ' + screen.name, async () => {
        const nativePng = nativeScreenshot(opts, screen.name, screen.keys);
        await clearStorage(page, origin);
        await openProgram(page, origin);
        await page.typeScript(screen.keys);
        await expectSamePixels(page, opts, screen.name, nativePng, screen.withinMs);
      });
    }

    if (!opts.only || opts.only === 'sound') {
      await check('the same tones as the native speaker', async () => {
        const log = path.join(opts.out, 'title.sound.txt');
        const home = fs.mkdtempSync(path.join(opts.out, 'home-'));
        childProcess.execFileSync(opts.native, ['--headless', '--home', home, '--keys', '{wait 12}{Esc}',
                                                '--seed', String(seed), '--sound-log', log]);
        const expected = fs.readFileSync(log, 'utf8').trim().split('\n').map((line) => line.split(' '))
          .map(([at, hz, duration]) => (hz === 'stop' ? [Number(at), 'stop'] : [Number(at), Number(hz), Number(duration)]));
        await clearStorage(page, origin);
        await openProgram(page, origin);
        await page.typeScript('{wait 12}{Esc}');
        const got = await page.evaluate('Module.twPage.toneLog');
        // Starts are on different clocks (virtual time natively): they are compared from the first
        // tone, within the time a typed key may take to arrive; pitches and lengths exactly.
        const keyLatencyS = 0.25;
        const same = (a, b) => a.length === b.length && a.every((v, i) =>
          (i === 0 ? Math.abs(v - expected[0][0] - (b[0] - got[0][0])) <= keyLatencyS
                   : (typeof v === 'number' ? v.toFixed(2) === b[i].toFixed(2) : v === b[i])));
        if (got.length !== expected.length || !expected.every((tone, i) => same(tone, got[i])))
          throw new Error('tones differ:\n  native  ' + JSON.stringify(expected) + '\n  browser ' + JSON.stringify(got));
      });
    }

    if (!opts.only || opts.only === 'sound') {
      await check('the audio clock sleeps while no tone plays and wakes for the next tone', async () => {
        await clearStorage(page, origin);
        await openProgram(page, origin);
        await page.typeScript('{Esc}');
        await page.waitFor('Module.twPage.audioState() === "suspended"', 10000, 'the audio clock to sleep');
        // A tone from the program as the speaker sends it: it starts now and lasts 50 ms.
        const played = await page.evaluate(`(() => {
          const before = Module.twPage.tonesPlayed;
          const nowUs = performance.now() * 1000;
          Module.twPage.tone(nowUs, nowUs, 440, 50000);
          return Module.twPage.tonesPlayed - before;
        })()`);
        if (played !== 1) throw new Error('the tone was dropped while the audio clock slept');
        await page.waitFor('Module.twPage.audioState() === "running"', 5000, 'the audio clock to wake');
        await page.waitFor('Module.twPage.audioState() === "suspended"', 10000, 'the audio clock to sleep again');
      });
    }

    if (!opts.only || opts.only === 'print') {
      await check('a print job becomes a printable page and a raw download', async () => {
        const keys = '{Esc}{Enter}P{Enter}';
        const stream = path.join(opts.out, 'notes.prn');
        const home = fs.mkdtempSync(path.join(opts.out, 'home-'));
        childProcess.execFileSync(opts.native, ['--headless', '--home', home, '--keys', keys,
                                                '--seed', String(seed), '--printer', stream]);
        await clearStorage(page, origin);
        await openProgram(page, origin);
        await page.typeScript(keys);
        await page.waitFor('Module.twPage.printed.length === 1', 5000, 'the print job');
        const bytes = Buffer.from(await page.evaluate('Array.from(Module.twPage.printed[0].bytes)'));
        if (!bytes.equals(fs.readFileSync(stream))) throw new Error('the job differs from the native printer bytes');
        const sheets = await page.evaluate(`(() => {
          const doc = document.querySelector('#printout iframe').contentDocument;
          return Array.from(doc.querySelectorAll('.sheet')).map((sheet) => sheet.textContent);
        })()`);
        if (sheets.length === 0 || !sheets[0].includes('Introduction'))
          throw new Error('the printable page shows ' + sheets.length + ' sheets: ' + (sheets[0] || '').slice(0, 200));
        const download = await page.evaluate('document.querySelector("#printouts a[download]").download');
        if (!/^Tarnwick - Introduction \d{4}-\d\d-\d\d \d\d-\d\d\.prn$/.test(download))
          throw new Error('the raw download is named ' + download);
        await page.evaluate('TarnwickPrint.close()');
      });
    }

    if (!opts.only || opts.only === 'reload') {
      await check('settings survive a reload', async () => {
        // Natively: the colour is set in one run and the next run starts with it.
        const home = fs.mkdtempSync(path.join(opts.out, 'home-'));
        nativeScreenshot(opts, 'colour-set', setMenuColour, home);
        const nativePng = nativeScreenshot(opts, 'colour-kept', '{Esc}', home);
        const defaultPng = nativeScreenshot(opts, 'colour-default', '{Esc}');
        if (fs.readFileSync(nativePng).equals(fs.readFileSync(defaultPng)))
          throw new Error('the menu colour change shows nowhere on the main menu');
        await clearStorage(page, origin);
        await openProgram(page, origin);
        await page.typeScript(setMenuColour);
        await page.waitFor('Module.twPage.savedFiles > 0 && !Module.twPage.savingFiles', 5000,
                          'the files to be kept');
        await openProgram(page, origin);
        await page.typeScript('{Esc}');
        await expectSamePixels(page, opts, 'colour-kept', nativePng);
        // The reset link brings the delivered state back.
        await page.evaluate('window.beforeReset = true; window.confirm = () => true; document.getElementById("reset").click()');
        await page.waitFor('!window.beforeReset && Module.twPage.frames > 0', 20000, 'the page after reset');
        await page.typeScript('{Esc}');
        await expectSamePixels(page, opts, 'colour-reset', defaultPng);
      });
    }

    // The picture is drawn apart from the page's own frames: what the browser shows must be the
    // screen's latest frame, on a text screen, on a graphics screen, and after a blink.
    if (!opts.only || opts.only === 'picture') {
      await check('the page shows the screen as it changes', async () => {
        // Each step's keys from where the one before it left off; null opens the program afresh, and a
        // function does what it says.
        const steps = [['the main menu', null, '{Esc}'], ['a notes page', '{Enter}{PgDn}'],
                       ['the journey board', null, keysToGame("TOBRIK'S JOURNEY") + '{Enter}'],
                       ['the board a blink later', '{wait 1}'],
                       ['the board in a smaller window', async () => {
                         const frames = await page.evaluate('Module.twPage.frames');
                         await page.send('Emulation.setDeviceMetricsOverride',
                                         { width: 700, height: 600, deviceScaleFactor: 1, mobile: false });
                         await page.waitFor(`Module.twPage.frames > ${frames}`, 5000, 'the frame at the new size');
                       }]];
        const problems = [];
        for (const [what, ...keyScripts] of steps) {
          for (const keys of keyScripts) {
            if (keys === null) {
              await clearStorage(page, origin);
              await openProgram(page, origin);
            } else if (typeof keys === 'function') {
              await keys();
            } else {
              await page.typeScript(keys);
            }
          }
          const missing = await pixelsNotShown(page);
          console.log(`      ${what}: ${missing} of 256000 pixels not shown`);
          if (missing > 2560) problems.push(`${what}: ${missing} pixels not shown`);
        }
        await page.send('Emulation.clearDeviceMetricsOverride');
        if (problems.length) throw new Error(problems.join('; '));
      });
    }

    const shared = { check, browser, page, origin, opts, setMenuColour, nativeScreenshot, openProgram,
                     clearStorage, expectSamePixels };
    await speechChecks.run(shared);
    await accessChecks.run(shared);
    await touchChecks.run(shared);
    await offlineChecks.run(shared);
    await storageChecks.run(shared);
  } finally {
    await browser.close();
    server.close();
  }
  const failed = results.filter((r) => !r.ok).length;
  console.log(`${results.length - failed} passed, ${failed} failed; screenshots in ${opts.out}`);
  process.exit(failed ? 1 : 0);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});

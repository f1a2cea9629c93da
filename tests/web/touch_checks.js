// The page on a phone: headless chromium with touch emulation and a phone's viewport. The key
// strip's taps, taps on the picture and swipes must reach the program exactly as the keys and the
// mouse do (the same pixels as the native program after the same keys), and the page must fit the
// screen standing and lying.
'use strict';

const fs = require('fs');
const path = require('path');
const { parseKeyScript } = require('./browser.js');
const { keysToGame } = require('./menu_keys.js');

const phone = { width: 390, height: 844, deviceScaleFactor: 2 };

// The strip's buttons by the DOM key each one stands for.
const stripLabels = {
  Escape: 'Esc', Enter: 'Enter', ' ': 'Space', ArrowUp: 'Up', ArrowDown: 'Down', ArrowLeft: 'Left',
  ArrowRight: 'Right', PageUp: 'Page Up', PageDown: 'Page Down',
};

// Key scripts tapped on the strip; a letter goes through the Letters key and the system keyboard.
const tappedScreens = [
  { name: 'touch-games-menu', keys: '{Esc}{Down}{Enter}' },
  { name: 'touch-notes-next-page', keys: '{Esc}{Enter}{PgDn}' },
  { name: 'touch-notes-page-back', keys: '{Esc}{Enter}{PgDn}{PgDn}{PgUp}' },
  { name: 'touch-ranch-map-moved', keys: '{Esc}{Down}{Down}{Down}{Enter}{Enter}{Right}{Right}{Down}{Enter}' },
  // A right guess is followed by a pause, which the comparison waits out.
  { name: 'touch-hangman-letter', keys: keysToGame('LOOK OUT, TOBRIK') + '{Enter}e', withinMs: 10000 },
  { name: 'touch-text-colour-space', keys: '{Esc}{Down}{Down}{Down}{Down}{Down}{Enter}{Enter} {Right}' },
];

// Layouts the page must fit: phones standing and lying, from the smallest size a phone has, and
// a tablet.
const viewports = [
  { name: 'portrait', width: 390, height: 844 },
  { name: 'landscape', width: 844, height: 390 },
  { name: 'small portrait', width: 360, height: 640 },
  { name: 'small landscape', width: 640, height: 360 },
  { name: 'tablet portrait', width: 768, height: 1024 },
  { name: 'tablet landscape', width: 1024, height: 768 },
];

async function openPhonePage(t, viewport = phone) {
  const page = await t.browser.newPage();
  await page.send('Emulation.setDeviceMetricsOverride', {
    width: viewport.width, height: viewport.height, deviceScaleFactor: phone.deviceScaleFactor, mobile: true,
  });
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await t.clearStorage(page, t.origin);
  await t.openProgram(page, t.origin);
  return page;
}

async function rectOf(page, selector) {
  return page.evaluate(`(() => {
    const box = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
    return { left: box.left, top: box.top, right: box.right, bottom: box.bottom, width: box.width, height: box.height };
  })()`);
}

async function touch(page, type, points) {
  await page.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y]) => ({ x, y })) });
}

async function tapAt(page, x, y) {
  await touch(page, 'touchStart', [[x, y]]);
  await touch(page, 'touchEnd', []);
}

async function tapButton(page, label) {
  const box = await rectOf(page, `#keystrip button[aria-label="${label}"]`);
  await tapAt(page, box.left + box.width / 2, box.top + box.height / 2);
}

// The middle of text cell `row`, `column` of the picture, in page coordinates.
async function cellPoint(page, row, column) {
  const box = await rectOf(page, '#monitor-picture');
  return [box.left + ((column - 1) * 8 + 4) * box.width / 640, box.top + ((row - 1) * 16 + 8) * box.height / 400];
}

async function swipe(page, [x, y], dx) {
  await touch(page, 'touchStart', [[x, y]]);
  for (let step = 1; step <= 5; step++) await touch(page, 'touchMove', [[x + dx * step / 5, y + 2 * step]]);
  await touch(page, 'touchEnd', []);
}

// Types a key script with taps: strip keys for keys, the Letters key's field for characters.
async function tapScript(page, script) {
  for (const step of parseKeyScript(script)) {
    await page.waitForProgramIdle();
    if (stripLabels[step.key]) {
      await tapButton(page, stripLabels[step.key]);
    } else if (step.key && step.key.length === 1) {
      if (!(await page.evaluate('document.activeElement.id === "letters"'))) {
        await tapButton(page, 'Letters');
        await page.waitFor('document.activeElement.id === "letters"', 5000, 'the Letters field to take the keyboard');
      }
      await page.send('Input.insertText', { text: step.key });
      if ((await page.evaluate('document.getElementById("letters").value')) !== '')
        throw new Error('the Letters field keeps what was typed');
    } else {
      throw new Error('no touch key for ' + JSON.stringify(step));
    }
  }
  await page.waitForProgramIdle();
}

async function run(t) {
  for (const screen of tappedScreens) {
    if (t.opts.only && t.opts.only !== screen.name && t.opts.only !== 'touch') continue;
    await t.check('taps as keys: ' + screen.name, async () => {
      const nativePng = t.nativeScreenshot(t.opts, screen.name, screen.keys);
      const page = await openPhonePage(t);
      try {
        await tapScript(page, screen.keys);
        await t.expectSamePixels(page, t.opts, screen.name, nativePng, screen.withinMs);
      } finally {
        await page.close();
      }
    });
  }
  if (t.opts.only && t.opts.only !== 'touch') return;

  await t.check('a held arrow repeats as a held key does, and stops when let go', async () => {
    const page = await openPhonePage(t);
    try {
      await tapScript(page, '{Esc}{Down}{Enter}');
      const before = await page.evaluate('Module.twPage.keysSent');
      const box = await rectOf(page, '#keystrip button[aria-label="Down"]');
      await touch(page, 'touchStart', [[box.left + box.width / 2, box.top + box.height / 2]]);
      await page.waitFor(`Module.twPage.keysSent >= ${before + 4}`, 5000, 'the held Down to repeat');
      await touch(page, 'touchEnd', []);
      await page.waitFor('!document.querySelector("#keystrip .held")', 5000, 'the key to be let go');
      await page.waitForProgramIdle();
      const downs = (await page.evaluate('Module.twPage.keysSent')) - before;
      const keys = '{Esc}{Down}{Enter}' + '{Down}'.repeat(downs);
      await t.expectSamePixels(page, t.opts, 'touch-held-down', t.nativeScreenshot(t.opts, 'touch-held-down', keys));
      if ((await page.evaluate('Module.twPage.keysSent')) - before !== downs)
        throw new Error('the key went on repeating after it was let go');
    } finally {
      await page.close();
    }
  });

  await t.check('a tap on a menu item twice chooses it; a swipe turns a notes page', async () => {
    const page = await openPhonePage(t);
    try {
      await tapScript(page, '{Esc}');
      for (let tap = 0; tap < 2; tap++) {
        await page.waitForProgramIdle();
        await tapAt(page, ...(await cellPoint(page, 9, 30)));
      }
      await page.waitForProgramIdle();
      await t.expectSamePixels(page, t.opts, 'touch-menu-taps',
                               t.nativeScreenshot(t.opts, 'touch-menu-taps', '{Esc}{Click 9 30}{Click 9 30}'));
      await page.goto(t.origin + '/index.html?seed=1');
      await page.waitFor('Module.twPage.frames > 0', 20000, 'the first frame');
      await tapScript(page, '{Esc}{Enter}');
      const swipes = [
        { name: 'touch-swipe-left', dx: -150, keys: '{Esc}{Enter}{PgDn}' },
        { name: 'touch-swipe-left-again', dx: -150, keys: '{Esc}{Enter}{PgDn}{PgDn}' },
        { name: 'touch-swipe-right', dx: 150, keys: '{Esc}{Enter}{PgDn}{PgDn}{PgUp}' },
      ];
      for (const { name, dx, keys } of swipes) {
        const [x, y] = await cellPoint(page, 12, dx < 0 ? 60 : 20);
        await swipe(page, [x, y], dx);
        await page.waitForProgramIdle();
        await t.expectSamePixels(page, t.opts, name, t.nativeScreenshot(t.opts, name, keys));
      }
    } finally {
      await page.close();
    }
  });

  await t.check('a tap on an answer line gives its key; the strip shows the keys a screen asks for', async () => {
    const page = await openPhonePage(t);
    try {
      const quiz = keysToGame('QUOTATION QUIZ') + '{Enter}';
      await tapScript(page, quiz);
      await page.waitFor(`document.getElementById('screen-text').textContent.includes('Press A, B, C, or D')`,
                         20000, 'the quiz question');
      const shown = await page.evaluate(`[...document.querySelectorAll('#keystrip button[data-asked-by]')]
        .filter((b) => !b.hidden).map((b) => b.getAttribute('aria-label'))`);
      for (const label of ['H, help', 'Control S, sound on or off'])
        if (!shown.includes(label)) throw new Error(`no ${label} key on the quiz: ${shown.join(', ')}`);
      if (shown.includes('Y, yes')) throw new Error('a Y key the quiz does not ask for');
      // The line "C. ..." as the page's copy places it, tapped in its middle.
      const [row, column] = await page.evaluate(`(() => {
        const rows = document.getElementById('screen-text');
        for (let row = 1; row <= 25; row++) {
          for (let column = 1; column <= 80; column++)
            if (Module.twPage.answerKeyAt(row, column) === 'c') return [row, column + 3];
        }
        return [0, 0];
      })()`);
      if (row === 0) throw new Error('no answer line C on the screen');
      await tapAt(page, ...(await cellPoint(page, row, column)));
      await page.waitForProgramIdle();
      await t.expectSamePixels(page, t.opts, 'touch-answer-c', t.nativeScreenshot(t.opts, 'touch-answer-c', quiz + 'c'));
    } finally {
      await page.close();
    }
  });

  await t.check('the page fits a phone standing and lying, with keys a finger can press', async () => {
    const page = await openPhonePage(t);
    try {
      await tapScript(page, '{Esc}');
      for (const viewport of viewports) {
        await page.send('Emulation.setDeviceMetricsOverride', {
          width: viewport.width, height: viewport.height, deviceScaleFactor: phone.deviceScaleFactor, mobile: true,
        });
        await page.waitFor(`innerWidth === ${viewport.width} && innerHeight === ${viewport.height}`, 5000, 'the new viewport');
        // The page lays itself out again in the frames after the resize.
        await page.evaluate('new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)))');
        const layout = await page.evaluate(`(() => {
          const rect = (element) => { const b = element.getBoundingClientRect(); return { left: b.left, top: b.top, right: b.right, bottom: b.bottom, width: b.width, height: b.height, name: element.getAttribute('aria-label') || element.id }; };
          const scroller = document.scrollingElement;
          // Keys a finger presses quickly must not zoom the page (double tap) or select their text.
          const keyStyles = Array.from(document.querySelectorAll('#keystrip button')).map((button) => {
            const style = getComputedStyle(button);
            return style.touchAction + ' ' + style.userSelect;
          });
          return {
            picture: rect(document.getElementById('monitor-picture')),
            keys: Array.from(document.querySelectorAll('#keystrip button:not([hidden])')).map(rect),
            controls: ['sound', 'read-aloud', 'fullscreen', 'reset'].map((id) => rect(document.getElementById(id))),
            keyStyles,
            scrollWidth: scroller.scrollWidth, scrollHeight: scroller.scrollHeight,
            width: innerWidth, height: innerHeight,
          };
        })()`);
        const problems = [];
        const inside = (r) => r.left >= 0 && r.top >= 0 && r.right <= layout.width + 0.5 && r.bottom <= layout.height + 0.5;
        const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
        if (!inside(layout.picture)) problems.push('the picture ' + JSON.stringify(layout.picture));
        // The picture takes the room the strip leaves: all the width standing, most of the height lying.
        if (viewport.height > viewport.width ? layout.picture.width < viewport.width - 1
                                             : layout.picture.height < viewport.height * 0.75)
          problems.push(`a small picture ${layout.picture.width} x ${layout.picture.height}`);
        const names = layout.keys.map((key) => key.name).sort().join(', ');
        // The main menu asks for H (help) besides the strip's own keys.
        if (names !== 'Down, Enter, Esc, H, help, Left, Letters, Page Down, Page Up, Right, Space, Up') problems.push('keys ' + names);
        for (const key of layout.keys) {
          if (!inside(key)) problems.push(key.name + ' outside ' + JSON.stringify(key));
          if (key.width < 44 || key.height < 44) problems.push(`${key.name} ${key.width} x ${key.height}`);
          if (overlap(key, layout.picture)) problems.push(key.name + ' covers the picture');
        }
        for (const style of new Set(layout.keyStyles))
          if (style !== 'manipulation none') problems.push('a key with touch-action and user-select ' + style);
        for (const control of layout.controls) if (!inside(control)) problems.push(control.name + ' out of reach');
        if (layout.scrollWidth > layout.width || layout.scrollHeight > layout.height)
          problems.push(`the page scrolls (${layout.scrollWidth} x ${layout.scrollHeight})`);
        const shot = await page.send('Page.captureScreenshot', { format: 'png' });
        fs.writeFileSync(path.join(t.opts.out, `page-${viewport.width}x${viewport.height}.png`),
                         Buffer.from(shot.data, 'base64'));
        if (problems.length) throw new Error(viewport.name + ': ' + problems.join('; '));
      }
    } finally {
      await page.close();
    }
  });

  await t.check('a desktop shows no key strip unless asked for one', async () => {
    const shown = async (query) => {
      await t.page.goto(t.origin + '/index.html?seed=1' + query);
      await t.page.waitFor('Module.twPage.frames > 0', 20000, 'the first frame');
      return t.page.evaluate('!document.getElementById("keystrip").hidden && document.body.classList.contains("touch")');
    };
    if (await shown('')) throw new Error('the strip shows on a desktop');
    if (!(await shown('&touch=1'))) throw new Error('the strip does not show when asked for');
  });
}

module.exports = { run };

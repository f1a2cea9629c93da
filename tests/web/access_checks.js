// The page for screen readers and the keyboard: the screen's words stand in the accessibility tree
// (a hidden copy, the box on top first) with a polite live region that tells what changed; Ctrl+F6
// moves the keyboard out of the program to the page's buttons and back, and Tab goes through them
// (no keyboard trap); axe-core finds no violation of the WCAG 2.2 A and AA rules.
'use strict';

const fs = require('fs');
const path = require('path');

// axe-core, as the test setup installs it (scripts/test: npm into build-web/node), or $AXE_CORE.
function axeSource() {
  const places = [process.env.AXE_CORE,
                  path.join(__dirname, '../../build-web/node/node_modules/axe-core/axe.min.js')];
  try {
    places.push(require.resolve('axe-core/axe.min.js'));
  } catch (error) {
    // not installed beside the tests
  }
  return places.find((place) => place && fs.existsSync(place));
}

// The names of the accessibility tree's nodes, and whether it holds a polite live region.
async function accessibilityTree(page) {
  const { nodes } = await page.send('Accessibility.getFullAXTree', {});
  const names = nodes.filter((node) => !node.ignored && node.name && node.name.value)
                     .map((node) => node.name.value);
  const live = nodes.some((node) => !node.ignored && node.role && node.role.value === 'status' &&
                                    (node.properties || []).some((p) => p.name === 'live' && p.value.value === 'polite'));
  return { names, live };
}

async function pressTab(page) {
  for (const type of ['rawKeyDown', 'keyUp'])
    await page.send('Input.dispatchKeyEvent', { type, key: 'Tab', code: 'Tab', windowsVirtualKeyCode: 9 });
}

async function run(t) {
  if (t.opts.only && t.opts.only !== 'access') return;
  const page = t.page;

  await t.check('the screen stands in the accessibility tree as text, with a polite live region', async () => {
    await t.openProgram(page, t.origin);
    await page.typeScript('{Esc}');
    await page.waitForProgramIdle(10000);
    await page.waitFor(`document.getElementById('screen-text').textContent.includes('INTRODUCTION')`,
                       10000, 'the main menu in the text copy');
    const tree = await accessibilityTree(page);
    for (const words of ['MAIN MENU', 'INTRODUCTION', 'QUIZZES AND GAMES'])
      if (!tree.names.some((name) => name.includes(words)))
        throw new Error(`"${words}" is not in the accessibility tree`);
    if (!tree.live) throw new Error('no polite live region (role status) in the tree');
    // A new screen is told through the live region.
    await page.typeScript('{Down}{Enter}');
    await page.waitForProgramIdle(10000);
    await page.waitFor(`document.getElementById('screen-news').textContent.includes('QUIZZES AND GAMES MENU')`,
                       10000, 'the games menu told in the live region');
    // Its help box: read first.
    await page.typeScript('H');
    await page.waitForProgramIdle(10000);
    await page.waitFor(`document.querySelector('#screen-text p') &&
                        document.querySelector('#screen-text p').textContent.startsWith('MENU HELP')`,
                       10000, 'the help box first in the text copy');
  });

  await t.check('Ctrl+F6 moves the keyboard to the page\'s buttons and back, and Tab goes through them', async () => {
    await t.openProgram(page, t.origin);
    await page.waitForProgramIdle(10000);
    const focused = () => page.evaluate('document.activeElement ? document.activeElement.id : null');
    if (await focused() !== 'monitor-picture') throw new Error('the program does not have the keyboard at first');
    await page.pressKey({ key: 'F6', ctrl: true });
    const first = await focused();
    if (first !== 'sound') throw new Error('Ctrl+F6 went to ' + first);
    const sent = await page.evaluate('Module.twPage.keysSent');
    await pressTab(page);
    const second = await focused();
    if (second === first || second === 'monitor-picture') throw new Error('Tab stayed on ' + second);
    if (await page.evaluate('Module.twPage.keysSent') !== sent)
      throw new Error('a key on the page\'s buttons reached the program');
    await page.pressKey({ key: 'F6', ctrl: true });
    if (await focused() !== 'monitor-picture') throw new Error('Ctrl+F6 did not bring the keyboard back');
  });

  await t.check('axe-core finds no violation of the WCAG 2.2 A and AA rules', async () => {
    const source = axeSource();
    if (!source) {
      // Offline the test setup cannot fetch it: said, and the other checks go on.
      console.log('      skipped: axe-core is not installed (scripts/test installs it with npm)');
      return;
    }
    await t.openProgram(page, t.origin);
    await page.typeScript('{Esc}');
    await page.waitForProgramIdle(10000);
    await page.evaluate(fs.readFileSync(source, 'utf8'));
    const violations = await page.evaluate(`axe.run(document, { runOnly: { type: 'tag',
        values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22a', 'wcag22aa'] } })
      .then((result) => result.violations.map((v) => v.id + ': ' + v.nodes.map((n) => n.target.join(' ')).join(', ')))`);
    if (violations.length) throw new Error(violations.join('; '));
    // The page's own controls: at least 24 x 24 CSS pixels.
    const small = await page.evaluate(`[...document.querySelectorAll('#controls a, #controls button')]
      .filter((e) => { const b = e.getBoundingClientRect(); return b.width < 24 || b.height < 24; })
      .map((e) => e.id || e.textContent)`);
    if (small.length) throw new Error('targets under 24 px: ' + small.join(', '));
  });
}

module.exports = { run };

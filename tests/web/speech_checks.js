// Reading aloud, the page's side: window.tarnwickSpeech speaks with speechSynthesis (recorded
// here in place of the browser's voices), the "Read aloud" button hands F9 to the program as a
// typed F9 does, and the button says when the browser has no voice.
'use strict';

const fs = require('fs');
const path = require('path');

// Replaces the browser's speaking with a record of the calls, and its voices with stand-ins of these
// languages (not the page's: a stand-in cannot be given to an utterance).
function recordSpeaking(voices) {
  return `(() => {
    window.spoken = [];
    speechSynthesis.speak = (utterance) => window.spoken.push(['speak', utterance.text]);
    speechSynthesis.cancel = () => window.spoken.push(['cancel']);
    speechSynthesis.getVoices = () => ${JSON.stringify(voices)}.map((lang) => ({ lang, default: false, name: lang }));
    speechSynthesis.dispatchEvent(new Event('voiceschanged'));
  })()`;
}

async function clickReadAloud(page) {
  const box = await page.evaluate(`(() => {
    const box = document.getElementById('read-aloud').getBoundingClientRect();
    return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
  })()`);
  for (const type of ['mousePressed', 'mouseReleased'])
    await page.send('Input.dispatchMouseEvent', { type, x: box.x, y: box.y, button: 'left', buttons: 1, clickCount: 1 });
}

async function run(t) {
  if (t.opts.only && t.opts.only !== 'speech') return;
  const page = t.page;

  await t.check('tarnwickSpeech speaks with the browser, in place of what it was saying', async () => {
    await t.openProgram(page, t.origin);
    await page.evaluate(recordSpeaking(['fr-FR']));
    const calls = await page.evaluate(`(() => {
      const before = tarnwickSpeech.available();
      tarnwickSpeech.speak('MAIN MENU. NOTES');
      tarnwickSpeech.speak('GAMES');
      tarnwickSpeech.stop();
      return { available: before, spoken: window.spoken };
    })()`);
    const expected = [['cancel'], ['speak', 'MAIN MENU. NOTES'], ['cancel'], ['speak', 'GAMES'], ['cancel']];
    if (!calls.available) throw new Error('no voice reported with one there');
    if (JSON.stringify(calls.spoken) !== JSON.stringify(expected))
      throw new Error('the calls were ' + JSON.stringify(calls.spoken));
  });

  await t.check('the Read aloud button is F9 typed, and says when there is no voice', async () => {
    const cases = [
      { voices: ['fr-FR'], label: 'Read aloud', available: true },
      { voices: [], label: 'Read aloud: no voice', available: false },
    ];
    for (const c of cases) {
      await t.openProgram(page, t.origin);
      await page.evaluate(recordSpeaking(c.voices));
      const shown = await page.evaluate('[document.querySelector("#read-aloud .label").textContent, tarnwickSpeech.available()]');
      if (shown[0] !== c.label || shown[1] !== c.available)
        throw new Error(`with voices ${JSON.stringify(c.voices)} the button says "${shown[0]}", available ${shown[1]}`);
    }
    // The key the button sends is the one the page's keyboard sends for F9.
    await page.typeScript('{Esc}');
    await page.evaluate(`(() => {
      window.keysHanded = [];
      const press = Module.twPage.pressKey;
      Module.twPage.pressKey = (key, how) => { window.keysHanded.push(key); return press(key, how); };
    })()`);
    const before = await page.evaluate('Module.twPage.keysSent');
    await clickReadAloud(page);
    await page.waitForProgramIdle();
    const after = await page.evaluate('[Module.twPage.keysSent, window.keysHanded, document.activeElement.id]');
    if (after[0] !== before + 1 || JSON.stringify(after[1]) !== '["F9"]')
      throw new Error(`the button handed ${JSON.stringify(after[1])}, ${after[0] - before} keys taken`);
    if (after[2] !== 'monitor-picture') throw new Error('the keyboard stays with ' + after[2]);
    await t.expectSamePixels(page, t.opts, 'read-aloud-main-menu', t.nativeScreenshot(t.opts, 'read-aloud-main-menu', '{Esc}{F9}'));
  });

  // The program's side of reading is another part of the build: where it is built in, the button
  // must bring the main menu's words to the speaking hook.
  const programSpeaks = fs.readFileSync(path.join(t.opts.site, 'tarnwick.js'), 'utf8').includes('tarnwickSpeech');
  await t.check('the Read aloud button makes the program speak' + (programSpeaks ? '' : ' (skipped: this build has no reading)'), async () => {
    if (!programSpeaks) return;
    await t.openProgram(page, t.origin);
    await page.evaluate(recordSpeaking(['fr-FR']));
    await page.typeScript('{Esc}');
    await clickReadAloud(page);
    await page.waitFor('window.spoken.some(([call, text]) => call === "speak" && /MAIN MENU/i.test(text))', 10000,
                       'the main menu to be read');
  });
}

module.exports = { run };

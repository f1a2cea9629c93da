// The user's files in the browser's storage: two tabs of one profile saving different files in
// turn and at once keep them all, and of one file saved by both the later save whole; damaged
// stored records are set aside with a line that says so while the program starts; the record of
// the earlier version is carried over; the record of answers keeps what two tabs added to it at
// once; storage refused (site data blocked, no quota) is told and
// the program runs.
'use strict';

const fs = require('fs');
const path = require('path');
const { Browser } = require('./browser.js');

const printIntroduction = '{Esc}{Enter}P{Enter}';
const menuColourBy = (steps) => '{Esc}{Down}{Down}{Down}{Down}{Down}{Enter}{Down}{Enter}' + '{Right}'.repeat(steps) + '{Enter}';
const home = '/home/tarnwick/';
const refusedLine = (why) =>
  `Settings, clues and printouts will not be kept: this browser does not let the page store them (${why}).`;

// Every record of the site's store as [key, value], with bytes as { bytes: [...] } (read in `page`,
// a page of the site's origin).
const readStore = `new Promise((resolve, reject) => {
  const plain = (v) => v instanceof Uint8Array ? { bytes: Array.from(v) }
    : Array.isArray(v) ? v.map(plain)
    : v !== null && typeof v === 'object' ? Object.fromEntries(Object.entries(v).map(([k, x]) => [k, plain(x)])) : v;
  const request = indexedDB.open('tarnwick', 1);
  request.onupgradeneeded = () => request.result.createObjectStore('files');
  request.onerror = () => reject(request.error);
  request.onsuccess = () => {
    const db = request.result;
    const transaction = db.transaction('files', 'readonly');
    const keys = transaction.objectStore('files').getAllKeys(), values = transaction.objectStore('files').getAll();
    transaction.oncomplete = () => { db.close(); resolve(keys.result.map((key, i) => [key, plain(values.result[i])])); };
  };
})`;
const storeRecords = async (page) => new Map(await page.evaluate(readStore));

// The files the store holds, path -> Buffer, in either form: the earlier one record of all files
// or a record for each.
async function storedFiles(page) {
  const files = new Map();
  const records = await storeRecords(page);
  const earlier = records.get('home');
  if (earlier && earlier.files)
    for (const [name, value] of Object.entries(earlier.files)) if (value && value.bytes) files.set(name, Buffer.from(value.bytes));
  for (const [key, value] of records)
    if (key.startsWith('file:') && value && value.bytes) files.set(key.substring(5), Buffer.from(value.bytes));
  return files;
}

// The file `name` of the home (or at the absolute `name`) as the program in `page` has it, or null.
async function fileIn(page, name) {
  const full = JSON.stringify(name.startsWith('/') ? name : home + name);
  const bytes = await page.evaluate(`(() => {
    const found = FS.analyzePath(${full});
    return found.exists ? Array.from(FS.readFile(${full})) : null;
  })()`);
  return bytes && Buffer.from(bytes);
}

async function eventually(what, test, timeoutMs = 10000) {
  const until = Date.now() + timeoutMs;
  let last = null;
  for (;;) {
    last = await test();
    if (last === true) return;
    if (Date.now() > until) throw new Error('timed out waiting for ' + what + (last ? ': ' + last : ''));
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// Waits until the store holds each of `files` (path -> Buffer) as given.
function storeHolds(page, files, what) {
  return eventually(what, async () => {
    const stored = await storedFiles(page);
    const wrong = [...files].filter(([name, bytes]) => !stored.has(name) || !stored.get(name).equals(bytes))
      .map(([name]) => name + (stored.has(name) ? ' is kept with other bytes' : ' is not kept'));
    return wrong.length === 0 || wrong.join('; ');
  });
}

function tabHolds(page, name, bytes, what) {
  return eventually(what, async () => {
    const now = await fileIn(page, name);
    return (now !== null && now.equals(bytes)) || name + (now ? ' has other bytes' : ' is missing');
  });
}

async function printedFile(page) {
  await page.waitFor('Module.twPage.printed.length === 1', 5000, 'the print job');
  const name = 'prints/' + await page.evaluate('Module.twPage.printed[0].name');
  return [name, await fileIn(page, name)];
}

const statusLine = (page) => page.evaluate('document.getElementById("status").textContent');

async function run(t) {
  if (t.opts.only && t.opts.only !== 'storage') return;

  await t.check('two tabs keep each other\'s files, saved in turn and at once; of one file the later save whole', async () => {
    const nativeHome = fs.mkdtempSync(path.join(t.opts.out, 'home-'));
    t.nativeScreenshot(t.opts, 'tabs-colour-set', t.setMenuColour, nativeHome);
    const colourKeptPng = t.nativeScreenshot(t.opts, 'tabs-colour-kept', '{Esc}', nativeHome);
    await t.clearStorage(t.page, t.origin);
    const first = t.page, second = await t.browser.newPage();
    let third = null;
    try {
      // Both open before either saves; each types as if it had the keyboard.
      for (const tab of [first, second]) await tab.send('Emulation.setFocusEmulationEnabled', { enabled: true });
      await Promise.all([t.openProgram(first, t.origin), t.openProgram(second, t.origin)]);

      // In turn: the first tab sets the menu colour, then the second prints the Introduction.
      await first.typeScript(t.setMenuColour);
      const colour = await fileIn(first, 'CONFIG.KTB');
      await storeHolds(first, new Map([['CONFIG.KTB', colour]]), "the first tab's CONFIG.KTB to be kept");
      await second.typeScript(printIntroduction);
      const [introduction, introductionBytes] = await printedFile(second);
      await storeHolds(first, new Map([[introduction, introductionBytes]]), "the second tab's printout to be kept");
      await storeHolds(first, new Map([['CONFIG.KTB', colour], [introduction, introductionBytes]]),
                       "the first tab's CONFIG.KTB beside the second tab's printout");
      // Each tab has taken what the other saved.
      await tabHolds(second, 'CONFIG.KTB', colour, "the second tab to take the first tab's CONFIG.KTB");
      await tabHolds(first, introduction, introductionBytes, "the first tab to take the second tab's printout");
      // A third tab starts with both.
      third = await t.browser.newPage();
      await t.openProgram(third, t.origin);
      await tabHolds(third, introduction, introductionBytes, 'the printout in a third tab');
      await third.typeScript('{Esc}');
      await t.expectSamePixels(third, t.opts, 'tabs-colour-kept', colourKeptPng);

      // At once: the first tab prints, the second changes the colour.
      await Promise.all([t.openProgram(first, t.origin), t.openProgram(second, t.origin)]);
      await Promise.all([first.typeScript(printIntroduction), second.typeScript(menuColourBy(1))]);
      const [again, againBytes] = await printedFile(first);
      if (again === introduction) throw new Error('the second printout took the name of the first: ' + again);
      const secondColour = await fileIn(second, 'CONFIG.KTB');
      await storeHolds(first, new Map([[introduction, introductionBytes], [again, againBytes], ['CONFIG.KTB', secondColour]]),
                       'the files of both tabs saved at once');

      // The same file in turn: the later save is kept whole, and the other tab takes it.
      await Promise.all([t.openProgram(first, t.origin), t.openProgram(second, t.origin)]);
      await first.typeScript(menuColourBy(2));
      const earlier = await fileIn(first, 'CONFIG.KTB');
      await storeHolds(first, new Map([['CONFIG.KTB', earlier]]), "the first tab's CONFIG.KTB to be kept");
      await tabHolds(second, 'CONFIG.KTB', earlier, "the second tab to take the first tab's CONFIG.KTB");
      await second.typeScript(menuColourBy(3));
      const later = await fileIn(second, 'CONFIG.KTB');
      if (later.equals(earlier)) throw new Error('the two tabs wrote the same CONFIG.KTB');
      await storeHolds(first, new Map([['CONFIG.KTB', later]]), "the second tab's CONFIG.KTB to be kept whole");
      await tabHolds(first, 'CONFIG.KTB', later, "the first tab to take the second tab's CONFIG.KTB");
    } finally {
      if (third) await third.close();
      await second.close();
      await first.send('Emulation.setFocusEmulationEnabled', { enabled: false });
    }
  });

  // The record of answers: two tabs answer the quotation quiz at once, and the store keeps the
  // answers of both (the lines each added), each tab ends with that record, a reload finds it, and
  // the "My progress" button shows it.
  await t.check('the record of answers keeps the answers of two tabs at once and is kept over a reload', async () => {
    const quiz = '{Esc}{Down}{Enter}{Down}{Down}{Enter}{Enter}{wait 5}a a a a a a {Esc} ';
    const nativeHome = fs.mkdtempSync(path.join(t.opts.out, 'home-'));
    t.nativeScreenshot(t.opts, 'record-quiz', quiz, nativeHome);
    const answerLines = (bytes) => (bytes ? bytes.toString('latin1').match(/^A\t/gm) || [] : []).length;
    const oneTab = answerLines(fs.readFileSync(path.join(nativeHome, 'ANSWERS.REC')));
    if (oneTab === 0) throw new Error('the native run recorded no answer');
    await t.clearStorage(t.page, t.origin);
    const first = t.page, second = await t.browser.newPage();
    try {
      for (const tab of [first, second]) await tab.send('Emulation.setFocusEmulationEnabled', { enabled: true });
      await Promise.all([t.openProgram(first, t.origin), t.openProgram(second, t.origin)]);
      await Promise.all([first.typeScript(quiz), second.typeScript(quiz)]);
      let stored = null;
      await eventually('the answers of both tabs to be kept', async () => {
        stored = (await storedFiles(first)).get('ANSWERS.REC') || null;
        const lines = answerLines(stored);
        if (lines === 2 * oneTab) return true;
        const [a, b] = [await fileIn(first, 'ANSWERS.REC'), await fileIn(second, 'ANSWERS.REC')];
        return `${lines} answers kept, not ${2 * oneTab} (kept: ${JSON.stringify(stored && stored.toString('latin1'))}; ` +
               `first tab: ${JSON.stringify(a && a.toString('latin1'))}; second tab: ${JSON.stringify(b && b.toString('latin1'))})`;
      });
      await tabHolds(first, 'ANSWERS.REC', stored, 'the first tab to hold the whole record');
      await tabHolds(second, 'ANSWERS.REC', stored, 'the second tab to hold the whole record');
      await t.openProgram(first, t.origin);
      await tabHolds(first, 'ANSWERS.REC', stored, 'the record after a reload');

      // "My progress" is F2: YOUR PROGRESS of that record, as the native program shows it.
      fs.writeFileSync(path.join(nativeHome, 'ANSWERS.REC'), stored);
      const progressPng = t.nativeScreenshot(t.opts, 'record-progress', '{Esc}{F2}', nativeHome);
      await first.typeScript('{Esc}');
      const box = await first.evaluate(`(() => {
        const box = document.getElementById('my-progress').getBoundingClientRect();
        return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
      })()`);
      for (const type of ['mousePressed', 'mouseReleased'])
        await first.send('Input.dispatchMouseEvent', { type, x: box.x, y: box.y, button: 'left', buttons: 1, clickCount: 1 });
      await t.expectSamePixels(first, t.opts, 'record-progress', progressPng);
    } finally {
      await second.close();
      await first.send('Emulation.setFocusEmulationEnabled', { enabled: false });
    }
  });

  // Records as a damaged store may hold them: [key, the value as a page expression]; what the page
  // must say; and files of the home that must be restored as given.
  const bytes = (text) => `new TextEncoder().encode(${JSON.stringify(text)})`;
  const earlierRecord = (files) => `({ version: 1, files: { ${files.map(([name, value]) => JSON.stringify(name) + ': ' + value).join(', ')} } })`;
  const setAside = (...items) => 'Set aside, not restored: ' + items.join('; ') + '.';
  const damaged = [
    { what: 'a file of the wrong type beside a good one',
      records: [['home', earlierRecord([['CONFIG.KTB', '12345'], ['prints/Kept.prn', bytes('kept')]])]],
      said: setAside("CONFIG.KTB (not a file's contents)"), restored: { 'prints/Kept.prn': 'kept' } },
    { what: 'a file named as a folder', records: [['home', earlierRecord([['data', bytes('x')]])]],
      said: setAside('data (a folder has that name)') },
    { what: 'a file inside a file', records: [['home', earlierRecord([['CONFIG.KTB/x', bytes('x')]])]],
      said: setAside('CONFIG.KTB/x (CONFIG.KTB is a file)') },
    { what: 'names that leave the home',
      records: [['home', earlierRecord([['../../delivered/CONFIG.KTB', bytes('"EVIL"')], ['/x', bytes('x')], ['a//b', bytes('x')]])]],
      said: setAside(...['../../delivered/CONFIG.KTB', '/x', 'a//b'].map((name) => name + ' (not a name of a file in the home)')) },
    { what: 'a record that is not one of files', records: [['home', '12345']],
      said: setAside('the record of all files (not in a form this version reads)') },
    { what: 'a record of an unknown version', records: [['home', `({ version: 7, files: { 'CONFIG.KTB': ${bytes('x')} } })`]],
      said: setAside('the record of all files (not in a form this version reads)') },
    { what: "a file's own record that is no bytes, beside a good one",
      records: [['file:CONFIG.KTB', '"text"'], ['file:clues', bytes('clue')]],
      said: setAside("CONFIG.KTB (not a file's contents)"), restored: { clues: 'clue' } },
    { what: 'more than three, one with a long name',
      records: [['home', earlierRecord([['x'.repeat(200), '1'], ['a', '2'], ['b', '3'], ['c', '4'], ['d', '5']])]],
      said: setAside('x'.repeat(60) + "… (not a file's contents)", "a (not a file's contents)", "b (not a file's contents)", 'and 2 more') },
  ];
  const deliveredConfig = fs.readFileSync(path.join(t.opts.native, '..', 'delivered', 'CONFIG.KTB'));
  const mainMenuPng = t.nativeScreenshot(t.opts, 'damaged-main-menu', '{Esc}');
  const putRecords = (page, records) => page.evaluate(`new Promise((resolve, reject) => {
    const request = indexedDB.open('tarnwick', 1);
    request.onupgradeneeded = () => request.result.createObjectStore('files');
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result, transaction = db.transaction('files', 'readwrite');
      ${records.map(([key, value]) => `transaction.objectStore('files').put(${value}, ${JSON.stringify(key)});`).join('\n')}
      transaction.oncomplete = () => { db.close(); resolve(); };
      transaction.onabort = () => reject(transaction.error);
    };
  })`);
  // A page of the site's origin that runs no program, to write the store before the program reads it.
  const putBeforeLoad = async (page, records) => {
    await t.clearStorage(page, t.origin);
    await page.goto(t.origin + '/tarnwick.svg');
    await putRecords(page, records);
  };

  for (const row of damaged) {
    await t.check('a damaged stored record is set aside and the program starts: ' + row.what, async () => {
      const page = t.page;
      await putBeforeLoad(page, row.records);
      await t.openProgram(page, t.origin);
      const said = await statusLine(page);
      if (said !== row.said) throw new Error(`the page says "${said}", not "${row.said}"`);
      await page.typeScript('{Esc}');
      for (const [name, text] of Object.entries(row.restored || {})) {
        const got = await fileIn(page, name);
        if (!got || got.toString() !== text) throw new Error(name + ' was not restored');
      }
      if (!(await fileIn(page, '/delivered/CONFIG.KTB')).equals(deliveredConfig))
        throw new Error('a file outside the home was written');
      await t.expectSamePixels(page, t.opts, 'damaged-main-menu', mainMenuPng);
      // The damaged records are gone from where the program reads them (a file's key may hold its
      // bytes again once the program saved it).
      const records = await storeRecords(page);
      const damagedLeft = (key) => records.has(key) && (key === 'home' || !(records.get(key) && records.get(key).bytes));
      const left = row.records.map(([key]) => key).filter(damagedLeft);
      if (left.length) throw new Error('still where the program reads them: ' + left.join(', '));
      if (![...records.keys()].some((key) => key.startsWith('set-aside:'))) throw new Error('nothing was set aside');
    });
  }

  await t.check('what was set aside is told once and outlives Reset', async () => {
    const page = t.page;
    await putBeforeLoad(page, damaged[0].records);
    await t.openProgram(page, t.origin);
    if ((await statusLine(page)) !== damaged[0].said) throw new Error('nothing was said at the first load');
    const aside = [...(await storeRecords(page)).entries()].filter(([key]) => key.startsWith('set-aside:'));
    await t.openProgram(page, t.origin);
    const second = await statusLine(page);
    if (second.startsWith('Set aside')) throw new Error('the second load says it again: ' + second);
    await page.evaluate('window.beforeReset = true; window.confirm = () => true; document.getElementById("reset").click()');
    await page.waitFor('!window.beforeReset && Module.twPage.frames > 0', 20000, 'the page after reset');
    const after = await storeRecords(page);
    if ([...after.keys()].some((key) => key.startsWith('file:'))) throw new Error('Reset left files');
    if (aside.length !== 1 || JSON.stringify(after.get(aside[0][0])) !== JSON.stringify(aside[0][1]))
      throw new Error('what was set aside did not outlive Reset: ' + JSON.stringify([...after.keys()]));
    if ((await fileIn(page, 'prints/Kept.prn')) !== null) throw new Error('the printout is still there after Reset');
  });

  await t.check("the earlier version's one record is carried over, with its settings", async () => {
    const nativeHome = fs.mkdtempSync(path.join(t.opts.out, 'home-'));
    t.nativeScreenshot(t.opts, 'earlier-colour-set', t.setMenuColour, nativeHome);
    const colourKeptPng = t.nativeScreenshot(t.opts, 'earlier-colour-kept', '{Esc}', nativeHome);
    const colour = fs.readFileSync(path.join(nativeHome, 'CONFIG.KTB'));
    const page = t.page;
    await putBeforeLoad(page, [['home', earlierRecord([['CONFIG.KTB', `new Uint8Array(${JSON.stringify([...colour])})`],
                                                       ['prints/Earlier.prn', bytes('earlier')]])]]);
    await t.openProgram(page, t.origin);
    const said = await statusLine(page);
    if (/Set aside|Not restored|not be kept/.test(said)) throw new Error('the page says ' + said);
    await page.typeScript('{Esc}');
    await t.expectSamePixels(page, t.opts, 'earlier-colour-kept', colourKeptPng);
    const records = await storeRecords(page);
    if (records.has('home')) throw new Error('the earlier record is still there');
    await storeHolds(page, new Map([['CONFIG.KTB', colour], ['prints/Earlier.prn', Buffer.from('earlier')]]), 'the carried files');
  });

  // Storage refused: the program runs through the keys as natively, and the page says so.
  const colourSetPng = t.nativeScreenshot(t.opts, 'refused-colour-set', t.setMenuColour);
  const refusals = [
    { what: 'site data blocked in the profile', said: refusedLine('UnknownError'), saidAtStart: true,
      open: async () => {
        const browser = await Browser.launch({ preferences: { profile: { default_content_setting_values: { cookies: 2 } } } });
        return { page: await browser.newPage(), done: () => browser.close() };
      } },
    { what: 'no room left for the site', said: refusedLine('QuotaExceededError'), saidAtStart: false,
      open: async () => {
        await t.clearStorage(t.page, t.origin);
        await t.page.send('Storage.overrideQuotaForOrigin', { origin: t.origin, quotaSize: 1 });
        return { page: t.page, done: () => t.page.send('Storage.overrideQuotaForOrigin', { origin: t.origin }) };
      } },
  ];
  for (const refusal of refusals) {
    await t.check('storage refused, the page says settings will not be kept and the program runs: ' + refusal.what, async () => {
      const { page, done } = await refusal.open();
      try {
        await t.openProgram(page, t.origin);
        const atStart = await statusLine(page);
        if (refusal.saidAtStart && atStart !== refusal.said) throw new Error(`at the start the page says "${atStart}"`);
        await page.typeScript(t.setMenuColour);
        await page.waitFor('document.getElementById("status").textContent === ' + JSON.stringify(refusal.said), 5000,
                           'the page to say "' + refusal.said + '"');
        await t.expectSamePixels(page, t.opts, 'refused-colour-set', colourSetPng);
      } finally {
        await done();
      }
    });
  }
}

module.exports = { run };

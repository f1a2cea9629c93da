// The site offline: after one visit the page must open and run with the web server gone (the main
// menu, a notes page and a game, the same pixels as natively), keep a setting saved before, and a
// newer build served afterwards must be the one that runs after the next load.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve, stopServing } = require('./browser.js');
const { keysToGame } = require('./menu_keys.js');
const { writeServiceWorker } = require('../../web/write_service_worker.js');

// A copy of `site` that differs from it as a newer build would: its page script marks the page.
function newerBuild(site, mark) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tarnwick-newer-site-'));
  fs.cpSync(site, dir, { recursive: true });
  fs.appendFileSync(path.join(dir, 'tarnwick_page.js'), `\nwindow.tarnwickBuildMark = ${JSON.stringify(mark)};\n`);
  writeServiceWorker(dir);
  return dir;
}

async function run(t) {
  if (t.opts.only && t.opts.only !== 'offline') return;
  await t.check('the web app manifest names the program, its icon and its start, and chromium would install it', async () => {
    await t.openProgram(t.page, t.origin);
    const manifest = await t.page.send('Page.getAppManifest');
    const { installabilityErrors } = await t.page.send('Page.getInstallabilityErrors');
    const fields = JSON.parse(manifest.data || '{}');
    const problems = [...manifest.errors.map((e) => e.message), ...installabilityErrors.map((e) => e.errorId)];
    const expected = { name: 'Tarnwick study program', short_name: 'Tarnwick', start_url: './index.html', display: 'standalone' };
    for (const [field, value] of Object.entries(expected))
      if (fields[field] !== value) problems.push(`${field} is ${JSON.stringify(fields[field])}`);
    const icon = (fields.icons || []).find((i) => i.type === 'image/svg+xml');
    if (!icon) problems.push('no icon');
    else if (!fs.readFileSync(path.join(t.opts.site, icon.src)).equals(fs.readFileSync(path.join(__dirname, '../../packaging/tarnwick.svg'))))
      problems.push('the icon is not the program\'s');
    if (problems.length) throw new Error(problems.join('; '));
  });

  await t.check('the site runs offline after one visit, and a newer build replaces it', async () => {
    // A server of its own, so that stopping it leaves the other checks theirs.
    const folders = { '/out/': t.opts.out, '/': t.opts.site };
    let server = await serve(folders);
    const port = server.address().port;
    const origin = 'http://127.0.0.1:' + port;
    const page = await t.browser.newPage();
    const newer = newerBuild(t.opts.site, 'newer');
    try {
      // Natively: the menu colour set in one run shows in every later run on that home.
      const home = fs.mkdtempSync(path.join(t.opts.out, 'home-'));
      t.nativeScreenshot(t.opts, 'offline-colour-set', t.setMenuColour, home);
      // The first visit: the site is kept, and a setting saved.
      await t.openProgram(page, origin);
      await page.waitFor('window.tarnwickOffline.ready', 20000, 'the site to be kept for use offline');
      await page.waitFor('document.getElementById("status").textContent === ' +
                         JSON.stringify('Tarnwick is now kept in this browser: it opens here without a network too.'),
                         5000, 'the page to say that it is kept');
      await page.typeScript(t.setMenuColour);
      await page.waitFor('Module.twPage.savedFiles > 0 && !Module.twPage.savingFiles', 5000,
                          'the files to be kept');

      await stopServing(server);
      const offlineScreens = [
        { name: 'offline-main-menu', keys: '{Esc}' },
        { name: 'offline-notes-page', keys: '{Esc}{Enter}{PgDn}' },
        { name: 'offline-game', keys: keysToGame('MATCH MAKER') + '{Enter}' },
      ];
      for (const { name, keys } of offlineScreens) {
        await t.openProgram(page, origin);
        await page.typeScript(keys);
        await t.expectSamePixels(page, t.opts, name, t.nativeScreenshot(t.opts, name, keys, home));
      }

      // Online again with a newer build: this load fetches it, the next one runs it.
      folders['/'] = newer;
      server = await serve(folders, port);
      await t.openProgram(page, origin);
      if (await page.evaluate('window.tarnwickBuildMark === "newer"'))
        throw new Error('the newer build ran before it was fetched');
      await page.waitFor('window.tarnwickOffline.updated', 20000, 'the newer build to be fetched');
      const said = await page.evaluate('document.getElementById("status").textContent');
      if (said !== 'A newer version has been fetched: it starts when the page is next loaded.')
        throw new Error('the page says "' + said + '"');
      await t.openProgram(page, origin);
      if (!(await page.evaluate('window.tarnwickBuildMark === "newer"')))
        throw new Error('the newer build does not run after the next load');
      await page.typeScript('{Esc}');
      await t.expectSamePixels(page, t.opts, 'offline-colour-kept',
                               t.nativeScreenshot(t.opts, 'offline-colour-kept', '{Esc}', home));
      const caches = await page.evaluate('caches.keys()');
      if (caches.length !== 1) throw new Error('the caches left: ' + JSON.stringify(caches));
    } finally {
      await page.close();
      await stopServing(server);
      fs.rmSync(newer, { recursive: true, force: true });
    }
  });
}

module.exports = { run };

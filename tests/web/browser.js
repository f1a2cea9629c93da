// A small driver of headless chromium through its DevTools protocol over a pipe (no WebSocket
// library needed), and a static file server for the site: what the web tests and the benchmark
// share.
'use strict';

const childProcess = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

// Chromium: $CHROMIUM, else the first of the usual names on PATH.
function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  return null;
}

const contentTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.png': 'image/png', '.data': 'application/octet-stream', '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json',
};

// Serves `folders` (URL prefix -> directory, looked up at each request, so a test may point a
// prefix at another folder) on `port` of the loopback (a free one by default); a folder's address
// serves its index.html, as static web servers do.
function serve(folders, port = 0) {
  const server = http.createServer((request, response) => {
    let url = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    if (url.endsWith('/')) url += 'index.html';
    for (const [prefix, dir] of Object.entries(folders)) {
      if (!url.startsWith(prefix)) continue;
      const file = path.join(dir, path.normalize(url.substring(prefix.length)).replace(/^(\.\.[/\\])+/, ''));
      fs.readFile(file, (error, body) => {
        if (error) { response.writeHead(404); response.end(); return; }
        // Any origin may read (the offline check's page reads the native screenshots from here).
        response.writeHead(200, { 'Content-Type': contentTypes[path.extname(file)] || 'application/octet-stream',
                                  'Access-Control-Allow-Origin': '*' });
        response.end(body);
      });
      return;
    }
    response.writeHead(404);
    response.end();
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

// Stops `server` at once, open connections too: as if the network went away.
function stopServing(server) {
  return new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();
  });
}

class Browser {
  // `preferences`: the profile's settings to start with (as chromium's Preferences file holds them),
  // e.g. site data refused.
  static async launch({ preferences = null } = {}) {
    const executable = findChromium();
    if (!executable) throw new Error('no chromium found (set CHROMIUM)');
    const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'tarnwick-chromium-'));
    if (preferences) {
      fs.mkdirSync(path.join(userDataDir, 'Default'));
      fs.writeFileSync(path.join(userDataDir, 'Default', 'Preferences'), JSON.stringify(preferences));
    }
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                  '--disable-background-networking', '--disable-component-update', '--disable-sync',
                  '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
                  '--autoplay-policy=no-user-gesture-required',
                  '--user-data-dir=' + userDataDir, '--remote-debugging-pipe', '--window-size=1024,800'];
    // Chromium refuses to start as root without it; other users keep the sandbox.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    const child = childProcess.spawn(executable, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const browser = new Browser(child, userDataDir);
    await browser.send('Target.setDiscoverTargets', { discover: true });
    return browser;
  }

  constructor(child, userDataDir) {
    this.child = child;
    this.userDataDir = userDataDir;
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    this.stderr = '';
    child.stderr.on('data', (chunk) => { this.stderr = (this.stderr + chunk).slice(-4000); });
    let buffer = '';
    child.stdio[4].on('data', (chunk) => {
      buffer += chunk.toString('utf8');
      let end;
      while ((end = buffer.indexOf('\0')) >= 0) {
        const message = JSON.parse(buffer.substring(0, end));
        buffer = buffer.substring(end + 1);
        if (message.id && this.waiting.has(message.id)) {
          const { resolve, reject } = this.waiting.get(message.id);
          this.waiting.delete(message.id);
          if (message.error) reject(new Error(message.error.message));
          else resolve(message.result);
        } else if (message.method) {
          for (const listener of this.listeners) listener(message);
        }
      }
    });
    this.exited = new Promise((resolve) => child.on('exit', resolve));
    this.exited.then(() => {
      for (const { reject } of this.waiting.values()) reject(new Error('chromium exited: ' + this.stderr));
    });
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.child.stdio[3].write(JSON.stringify(message) + '\0');
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject }));
  }

  async newPage() {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId, targetId);
    this.listeners.push((message) => { if (message.sessionId === sessionId) page.onEvent(message); });
    await page.send('Runtime.enable');
    await page.send('Page.enable');
    return page;
  }

  async close() {
    try { await Promise.race([this.send('Browser.close'), new Promise((r) => setTimeout(r, 2000))]); } catch (e) { /* gone */ }
    this.child.kill();
    await this.exited;
    // Chromium's helper processes may still be writing their profile for a moment.
    for (let attempt = 0; attempt < 20; attempt++) {
      try {
        fs.rmSync(this.userDataDir, { recursive: true, force: true });
        return;
      } catch (error) {
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
    }
  }
}

// Key names of the program's key scripts, as the DOM names them.
const scriptKeys = {
  Enter: 'Enter', Esc: 'Escape', Tab: 'Tab', Bksp: 'Backspace', Up: 'ArrowUp', Down: 'ArrowDown',
  Left: 'ArrowLeft', Right: 'ArrowRight', PgUp: 'PageUp', PgDn: 'PageDown', Home: 'Home', End: 'End',
  Ins: 'Insert', Del: 'Delete',
};

// A key script ("3{Down}{Enter}", {Ctrl+S}, {F1}, {{ and }}) as DOM key events; {wait S} as a pause;
// {Click R C}, {WheelUp R C} and {WheelDown R C} as mouse events on text cell R, C.
function parseKeyScript(script) {
  const steps = [];
  for (let i = 0; i < script.length;) {
    if (script.startsWith('{{', i) || script.startsWith('}}', i)) { steps.push({ key: script[i] }); i += 2; continue; }
    if (script[i] !== '{') { steps.push({ key: script[i] }); i += 1; continue; }
    const end = script.indexOf('}', i);
    const name = script.substring(i + 1, end);
    i = end + 1;
    let match;
    if ((match = /^wait ([0-9.]+)$/.exec(name))) steps.push({ waitMs: Number(match[1]) * 1000 });
    else if ((match = /^(Click|WheelUp|WheelDown) (\d+) (\d+)$/.exec(name)))
      steps.push({ mouse: match[1], row: Number(match[2]), column: Number(match[3]) });
    else if ((match = /^Ctrl\+([A-Z])$/.exec(name))) steps.push({ key: match[1].toLowerCase(), ctrl: true });
    else if ((match = /^Ctrl\+(Left|Right)$/.exec(name))) steps.push({ key: scriptKeys[match[1]], ctrl: true });
    else if (/^F([1-9]|10)$/.test(name)) steps.push({ key: name });
    else if (scriptKeys[name]) steps.push({ key: scriptKeys[name] });
    else throw new Error('unknown key {' + name + '}');
  }
  return steps;
}

class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.consoleLines = [];
    this.loaded = null;
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  close() { return this.browser.send('Target.closeTarget', { targetId: this.targetId }); }

  onEvent(message) {
    if (message.method === 'Runtime.consoleAPICalled')
      this.consoleLines.push(message.params.args.map((a) => a.value).join(' '));
    if (message.method === 'Runtime.exceptionThrown')
      this.consoleLines.push('exception: ' + JSON.stringify(message.params.exceptionDetails.exception?.description || message.params.exceptionDetails.text));
    if (message.method === 'Page.loadEventFired' && this.loaded) this.loaded();
  }

  async goto(url) {
    const loaded = new Promise((resolve) => { this.loaded = resolve; });
    await this.send('Page.navigate', { url });
    await loaded;
  }

  async reload() {
    const loaded = new Promise((resolve) => { this.loaded = resolve; });
    await this.send('Page.reload', { ignoreCache: true });
    await loaded;
  }

  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (result.exceptionDetails)
      throw new Error('page: ' + (result.exceptionDetails.exception?.description || result.exceptionDetails.text));
    return result.result.value;
  }

  // Polls `expression` until it is true, or throws after `timeoutMs`.
  async waitFor(expression, timeoutMs = 20000, what = expression) {
    const until = Date.now() + timeoutMs;
    for (;;) {
      // A page that is (re)loading has no program yet: that is a no.
      if (await this.evaluate(expression).catch(() => false)) return;
      if (Date.now() > until)
        throw new Error('timed out waiting for ' + what + '\n' + this.consoleLines.slice(-20).join('\n'));
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  }

  // The program has taken every key sent and sleeps waiting for the next.
  waitForProgramIdle(timeoutMs) {
    return this.waitFor('Module.twPage.waiting && Module.twPage.keysTaken === Module.twPage.keysSent',
                        timeoutMs, 'the program to wait for a key');
  }

  async pressKey({ key, ctrl = false }) {
    const text = key.length === 1 && !ctrl ? key : undefined;
    const modifiers = ctrl ? 2 : 0;
    await this.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', key, text, modifiers });
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', key, modifiers });
  }

  // A click or wheel turn at the middle of text cell `row`, `column` of the picture on the page.
  async mouseAt({ mouse, row, column }) {
    const box = await this.evaluate(`(() => {
      const box = document.getElementById('monitor-picture').getBoundingClientRect();
      return { left: box.left, top: box.top, width: box.width, height: box.height };
    })()`);
    const x = box.left + ((column - 1) * 8 + 4) * box.width / 640;
    const y = box.top + ((row - 1) * 16 + 8) * box.height / 400;
    if (mouse === 'Click') {
      for (const type of ['mousePressed', 'mouseReleased'])
        await this.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', buttons: 1, clickCount: 1 });
    } else {
      await this.send('Input.dispatchMouseEvent', { type: 'mouseWheel', x, y, deltaX: 0, deltaY: mouse === 'WheelUp' ? -100 : 100 });
    }
  }

  // Types a key script as a person would: each key once the program waits for one; a key after
  // {wait S} as soon as the time has passed, whatever the program does then (as the native
  // headless run types it at the program's next look).
  async typeScript(script) {
    let afterWait = false;
    for (const step of parseKeyScript(script)) {
      if (step.waitMs !== undefined) {
        await new Promise((resolve) => setTimeout(resolve, step.waitMs));
        afterWait = true;
        continue;
      }
      if (!afterWait) await this.waitForProgramIdle();
      afterWait = false;
      if (step.mouse) await this.mouseAt(step);
      else await this.pressKey(step);
    }
    await this.waitForProgramIdle();
  }
}

module.exports = { Browser, serve, stopServing, parseKeyScript, findChromium };

// The screen canvas as PNG bytes, once the blink and cursor phases are both visible (as the native
// screenshot draws them).
Page.prototype.screenPng = async function () {
  await this.waitFor('Module.twPage.likeStill', 5000, 'the visible phase');
  const url = await this.evaluate('document.getElementById("screen").toDataURL("image/png")');
  return Buffer.from(url.substring(url.indexOf(',') + 1), 'base64');
};

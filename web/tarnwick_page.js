// The page's side of the browser host: the canvas, the keyboard, the speaker through WebAudio, the
// user's files kept in IndexedDB, and printouts. The program (tarnwick.js) calls in through
// Module.twPage.
'use strict';

var Module = (function () {
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const statusLine = document.getElementById('status');
  const homeDir = '/home/tarnwick';
  const screenWidth = 640, screenHeight = 400;

  // ---- The screen: the program draws 640 x 400 pixels into the hidden #screen; the picture shows
  // them in the largest 4:3 shape the page allows. As in the window, the pixels are first repeated
  // a whole number of times, at least as often as the picture is large, and the browser then only
  // shrinks them smoothly to fit: sharp, with no blur across a pixel.
  const picture = document.getElementById('monitor-picture');
  const pictureContext = picture.getContext('2d', { alpha: false });
  function showPicture() {
    pictureContext.imageSmoothingEnabled = false;
    pictureContext.drawImage(canvas, 0, 0, picture.width, picture.height);
  }
  function layOut() {
    const area = document.getElementById('monitor').getBoundingClientRect();
    const ratio = window.devicePixelRatio || 1;
    let width = area.width, height = area.width * 3 / 4;
    if (height > area.height) { height = area.height; width = height * 4 / 3; }
    picture.width = screenWidth * Math.max(1, Math.ceil(width * ratio / screenWidth));
    picture.height = screenHeight * Math.max(1, Math.ceil(height * ratio / screenHeight));
    picture.style.width = Math.max(1, Math.floor(width)) + 'px';
    picture.style.height = Math.max(1, Math.floor(height)) + 'px';
    showPicture();
  }
  window.addEventListener('resize', layOut);
  layOut();
  const image = context.createImageData(screenWidth, screenHeight);

  // ---- The speaker: square waves scheduled on the audio clock. Console time maps to audio time
  // by an offset set at the first tone and reset when the two drift apart, as the window does.
  const amplitude = 0.2, scheduleLeadS = 0.03, maxDriftS = 0.1, highestAudibleHz = 20000;
  const sound = { context: null, output: null, offsetS: null, playing: [] };
  function startAudio() {
    if (sound.context) {
      if (sound.context.state === 'suspended') sound.context.resume();
      return;
    }
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass) return;
    sound.context = new AudioContextClass();
    sound.output = sound.context.createGain();
    sound.output.gain.value = amplitude;
    sound.output.connect(sound.context.destination);
  }
  function audioTime(consoleUs, nowUs) {
    const now = sound.context.currentTime;
    const expected = nowUs / 1e6 + (sound.offsetS === null ? 0 : sound.offsetS);
    if (sound.offsetS === null || Math.abs(expected - (now + scheduleLeadS)) > maxDriftS)
      sound.offsetS = now + scheduleLeadS - nowUs / 1e6;
    return consoleUs / 1e6 + sound.offsetS;
  }

  // ---- The user's files: everything in the home directory that differs from the delivered state
  // is kept as one IndexedDB record, written in one transaction, so a reload finds either the last
  // whole state or the one before, never a mixture.
  const database = { name: 'tarnwick', store: 'files', key: 'home' };
  const files = { baseline: new Map(), lastSignature: '', saving: false, again: false, resetting: false };
  function openDatabase() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open(database.name, 1);
      request.onupgradeneeded = () => request.result.createObjectStore(database.store);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }
  function storeRequest(mode, act) {
    return openDatabase().then((db) => new Promise((resolve, reject) => {
      const transaction = db.transaction(database.store, mode);
      const request = act(transaction.objectStore(database.store));
      transaction.oncomplete = () => { db.close(); resolve(request.result); };
      transaction.onerror = transaction.onabort = () => { db.close(); reject(transaction.error); };
    }));
  }
  function eachFile(dir, visit) {
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..') continue;
      const path = dir + '/' + name;
      const stat = FS.stat(path);
      if (FS.isDir(stat.mode)) eachFile(path, visit);
      else if (FS.isFile(stat.mode)) visit(path.substring(homeDir.length + 1), stat);
    }
  }
  function userFiles() {
    const changed = [];
    eachFile(homeDir, (path, stat) => {
      if (files.baseline.get(path) !== stat.mtime.getTime()) changed.push([path, stat]);
    });
    return changed;
  }
  function saveFiles() {
    if (files.resetting) return;
    if (files.saving) { files.again = true; return; }
    const changed = userFiles();
    const signature = changed.map(([path, stat]) => path + ':' + stat.mtime.getTime() + ':' + stat.size).join('|');
    if (signature === files.lastSignature) return;
    const record = { version: 1, files: {} };
    for (const [path] of changed) record.files[path] = FS.readFile(homeDir + '/' + path);
    files.saving = true;
    storeRequest('readwrite', (store) => store.put(record, database.key)).then(() => {
      files.lastSignature = signature;
      page.savedFiles++;
    }, (error) => {
      statusLine.textContent = 'Settings could not be kept in this browser: ' + error;
    }).finally(() => {
      files.saving = false;
      if (files.again) { files.again = false; saveFiles(); }
    });
  }
  async function restoreFiles() {
    eachFile(homeDir, (path, stat) => files.baseline.set(path, stat.mtime.getTime()));
    let record = null;
    try {
      record = await storeRequest('readonly', (store) => store.get(database.key));
    } catch (error) {
      statusLine.textContent = 'This browser keeps no files: settings last until the page is closed.';
    }
    if (!record || !record.files) return;
    for (const [path, bytes] of Object.entries(record.files)) {
      const full = homeDir + '/' + path;
      FS.mkdirTree(full.substring(0, full.lastIndexOf('/')));
      FS.writeFile(full, bytes);
    }
  }
  document.getElementById('reset').addEventListener('click', (event) => {
    event.preventDefault();
    if (!confirm('Forget the settings, clues and printouts kept in this browser?')) return;
    files.resetting = true;
    storeRequest('readwrite', (store) => store.delete(database.key)).finally(() => location.reload());
  });

  // ---- Printouts: each finished job gets a link that shows it laid out as printed (for the
  // browser's print dialog or a PDF) and one that downloads the raw printer bytes.
  function printJob(path) {
    const bytes = FS.readFile(path);
    const name = path.substring(path.lastIndexOf('/') + 1);
    const list = document.getElementById('printouts');
    const show = document.createElement('a');
    show.href = '#';
    show.textContent = 'Print ' + name.replace(/\.prn$/, '');
    show.addEventListener('click', (event) => { event.preventDefault(); TarnwickPrint.show(bytes, name); });
    const raw = document.createElement('a');
    raw.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    raw.download = name;
    raw.textContent = '(raw)';
    list.prepend(show, raw);
    statusLine.textContent = 'Printed ' + name + ': the link beside shows it for printing.';
    page.printed.push({ name: name, bytes: bytes });
    TarnwickPrint.show(bytes, name);
  }

  // ---- Keys: the program decodes each one as the window does; the browser keeps only the events
  // the program does not take.
  function onKey(event) {
    startAudio();
    if (TarnwickPrint.isOpen()) {  // the printout panel has the keyboard until it closes
      if (event.key === 'Escape') { event.preventDefault(); TarnwickPrint.close(); }
      return;
    }
    if (!Module.calledRun || event.isComposing) return;
    const action = Module.ccall('tw_key_event', 'number', ['string', 'number', 'number', 'number'],
                                [event.key, event.ctrlKey, event.altKey, event.shiftKey]);
    if (action === 0) return;
    event.preventDefault();
    if (action === 2 || action === 3) {  // Alt+Enter and F11, once however long they are held
      if (!event.repeat) (action === 2 ? toggleFullscreen : toggleSound)();
      return;
    }
    page.keysSent++;
    if (Module.twWake) Module.twWake();
  }
  function toggleSound() {
    const muted = Module.ccall('tw_toggle_sound', 'number', [], []) !== 0;
    soundButton.textContent = muted ? 'Sound off (F11)' : 'Sound on (F11)';
    statusLine.textContent = muted ? 'Sound off: F11 turns it on.' : '';
  }
  // Clicks and wheel turns at the screen's pixel under the pointer, as the window reports them.
  function onPointer(action, event) {
    if (!Module.calledRun) return;
    const box = picture.getBoundingClientRect();
    const x = (event.clientX - box.left) / box.width * screenWidth;
    const y = (event.clientY - box.top) / box.height * screenHeight;
    if (x < 0 || y < 0 || x >= screenWidth || y >= screenHeight) return;
    Module.ccall('tw_mouse_event', null, ['number', 'number', 'number'], [action, x, y]);
    page.keysSent++;
    if (Module.twWake) Module.twWake();
  }
  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen();
  }
  window.addEventListener('keydown', onKey);
  picture.addEventListener('pointerdown', (event) => {
    startAudio();
    picture.focus();
    if (event.button === 0) onPointer(0, event);
  });
  picture.addEventListener('wheel', (event) => {
    event.preventDefault();
    if (event.deltaY !== 0) onPointer(event.deltaY < 0 ? 1 : 2, event);
  }, { passive: false });
  const soundButton = document.getElementById('sound');
  soundButton.addEventListener('click', () => { startAudio(); toggleSound(); picture.focus(); });
  document.getElementById('fullscreen').addEventListener('click', () => { toggleFullscreen(); picture.focus(); });
  document.addEventListener('fullscreenchange', () => { layOut(); });

  const page = {
    frames: 0,
    keysSent: 0,      // key and mouse events the program was given, and how many it has taken
    keysTaken: 0,
    savedFiles: 0,   // how many times the user's files were kept
    waiting: false,   // the program is asleep waiting for a key
    likeStill: true,  // the last frame shows blinking characters and the cursor in their visible phase
    printed: [],
    endedWith: null,  // why the program stopped: 'quit' or the error's message
    fixedSeed() { return params.has('seed') ? Number(params.get('seed')) : -1; },
    present(rgba, width, height, likeStill) {
      image.data.set(rgba);
      context.putImageData(image, 0, 0);
      showPicture();
      this.frames++;
      this.likeStill = likeStill;
      this.lastFrameMs = performance.now();
      if (this.frames === 1) {
        statusLine.textContent = '';
        this.firstFrameMs = performance.now();
        picture.focus();
      }
    },
    waitingForKey(waiting, keysTaken) { this.waiting = waiting; this.keysTaken = keysTaken; },
    toneLog: [],      // every tone the program scheduled: [start s, Hz, duration s], or [at s, 'stop']
    tone(startUs, nowUs, frequencyHz, durationUs) {
      this.toneLog.push([startUs / 1e6, frequencyHz, durationUs / 1e6]);
      if (!sound.context || sound.context.state !== 'running') return;
      if (!(frequencyHz > 0 && frequencyHz < highestAudibleHz) || durationUs <= 0) return;
      const start = Math.max(sound.context.currentTime, audioTime(startUs, nowUs));
      const oscillator = sound.context.createOscillator();
      oscillator.type = 'square';
      oscillator.frequency.value = frequencyHz;
      oscillator.connect(sound.output);
      oscillator.start(start);
      oscillator.stop(start + durationUs / 1e6);
      const playing = { oscillator: oscillator, start: start, end: start + durationUs / 1e6 };
      sound.playing.push(playing);
      oscillator.onended = () => { sound.playing.splice(sound.playing.indexOf(playing), 1); };
    },
    stopSound(atUs, nowUs) {
      this.toneLog.push([atUs / 1e6, 'stop']);
      if (!sound.context || sound.offsetS === null) return;
      const at = Math.max(sound.context.currentTime, audioTime(atUs, nowUs));
      for (const playing of sound.playing) {
        if (playing.end <= at) continue;
        if (playing.start >= at) playing.oscillator.disconnect();
        else playing.oscillator.stop(at);
      }
    },
    restoreFiles: restoreFiles,
    saveFiles: saveFiles,
    printJob: printJob,
    ended(message) {
      this.endedWith = message || 'quit';
      statusLine.textContent = message ? 'The program stopped: ' + message
                                       : 'The program has ended. Reload the page to start it again.';
      if (message) console.error(message);
    },
  };

  return {
    twPage: page,
    twWake: null,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => { if (text && page.frames === 0) statusLine.textContent = text; },
  };
})();

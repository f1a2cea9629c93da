// The page's side of the browser host: the canvas, the keyboard, the speaker through WebAudio, the
// user's files (kept by tarnwick_store.js), and printouts. The program (tarnwick.js) calls in
// through Module.twPage; the touch keys (tarnwick_touch.js) and the read-aloud button hand keys in
// through Module.twPage.pressKey as the keyboard does.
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
  // Desynchronized: the picture's frames go to the display without a commit of the whole page, which
  // halves what a blinking screen costs the browser (bench/web_benchmark.js). Browsers without it
  // draw as before.
  const pictureContext = picture.getContext('2d', { alpha: false, desynchronized: true });
  // Shows the screen's rectangle x, y, width, height (in its pixels; all of it by default).
  function showPicture(x = 0, y = 0, width = screenWidth, height = screenHeight) {
    const scaleX = picture.width / screenWidth, scaleY = picture.height / screenHeight;
    pictureContext.imageSmoothingEnabled = false;
    pictureContext.drawImage(canvas, x, y, width, height,
                             x * scaleX, y * scaleY, width * scaleX, height * scaleY);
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
  // The key strip of touch screens takes its room when it appears: the picture follows its area.
  if (window.ResizeObserver) new ResizeObserver(layOut).observe(document.getElementById('monitor'));
  layOut();

  // ---- A frame: the rectangles that changed go into the screen canvas straight from the
  // program's memory, and into the picture. A frame of few pixels (a blink) is repeated to the
  // picture's scale here and put there directly: a copy from the screen canvas would make the
  // browser take a snapshot of all of it, which costs more than the blink. A larger one is copied
  // from the screen canvas, after all of its rectangles are in (a snapshot each time otherwise).
  const mostPixelsScaledHere = 256 * 256;  // in the picture's pixels
  let frameImage = null;  // an ImageData over the program's frame, while its memory stays put
  let scaledImage = null;  // where a rectangle is repeated to the picture's scale, kept for the next
  function drawFrame(rgba, width, height, rects) {
    if (!frameImage || frameImage.data.buffer !== rgba.buffer || frameImage.data.byteOffset !== rgba.byteOffset ||
        frameImage.width !== width || frameImage.height !== height)
      frameImage = new ImageData(new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, width * height * 4), width, height);
    let pixels = 0;
    for (let at = 0; at + 3 < rects.length; at += 4) {
      const w = rects[at + 2], h = rects[at + 3];
      if (w <= 0 || h <= 0) continue;
      context.putImageData(frameImage, 0, 0, rects[at], rects[at + 1], w, h);
      pixels += w * h;
    }
    const scale = picture.width / screenWidth;
    const direct = pixels * scale * scale <= mostPixelsScaledHere && picture.height / screenHeight === scale &&
                   rgba.byteOffset % 4 === 0;
    for (let at = 0; at + 3 < rects.length; at += 4) {
      const x = rects[at], y = rects[at + 1], w = rects[at + 2], h = rects[at + 3];
      if (w <= 0 || h <= 0) continue;
      if (direct) putScaled(rgba, width, x, y, w, h, scale);
      else showPicture(x, y, w, h);
    }
  }
  // Puts the frame's rectangle x, y, w, h into the picture, each pixel repeated `scale` times
  // each way, as the copy with smoothing off repeats it. The rectangle is repeated into the top
  // left of `scaledImage` (as wide as the picture, as tall as the tallest rectangle yet).
  function putScaled(rgba, width, x, y, w, h, scale) {
    const scaledWidth = w * scale, scaledHeight = h * scale;
    if (!scaledImage || scaledImage.width !== picture.width || scaledImage.height < scaledHeight)
      scaledImage = new ImageData(picture.width, Math.max(scaledHeight, scaledImage ? scaledImage.height : 0));
    const stride = scaledImage.width;
    const from = new Uint32Array(rgba.buffer, rgba.byteOffset, rgba.length >> 2);
    const to = new Uint32Array(scaledImage.data.buffer);
    for (let row = 0; row < h; row++) {
      const source = (y + row) * width + x;
      const line = row * scale * stride;
      for (let column = 0; column < w; column++) {
        const pixel = from[source + column];
        const at = line + column * scale;
        for (let repeat = 0; repeat < scale; repeat++) to[at + repeat] = pixel;
      }
      for (let repeat = 1; repeat < scale; repeat++)
        to.copyWithin(line + repeat * stride, line, line + scaledWidth);
    }
    pictureContext.putImageData(scaledImage, x * scale, y * scale, 0, 0, scaledWidth, scaledHeight);
  }

  // ---- The speaker: square waves scheduled on the audio clock. Console time maps to audio time
  // by an offset set at the first tone and reset when the two drift apart, as the window does.
  // While no tone plays the audio clock is suspended, so that a waiting screen keeps no audio
  // thread busy: it sleeps `quietSuspendS` after the last tone ends and wakes at the next key or
  // tone (a key first, so that the tone a key brings finds it awake).
  const amplitude = 0.2, scheduleLeadS = 0.03, maxDriftS = 0.1, highestAudibleHz = 20000;
  const quietSuspendS = 1.5;
  const sound = { context: null, output: null, offsetS: null, playing: [], quietUntilS: 0, quietTimer: null,
                  suspending: false };
  function wakeAudio() {
    // A sleep asked for but not yet begun is undone too: the resume comes after it.
    if (sound.context.state === 'suspended' || sound.suspending) sound.context.resume();
    suspendWhenQuiet();
  }
  function suspendWhenQuiet() {
    clearTimeout(sound.quietTimer);
    const context = sound.context;
    const quietS = Math.max(sound.quietUntilS - context.currentTime, 0) + quietSuspendS;
    sound.quietTimer = setTimeout(() => {
      if (sound.playing.length > 0 || context.currentTime < sound.quietUntilS) suspendWhenQuiet();
      else if (context.state === 'running') {
        sound.suspending = true;
        context.suspend().finally(() => { sound.suspending = false; });
      }
    }, quietS * 1000);
  }
  function startAudio() {
    if (sound.context) {
      wakeAudio();
      return;
    }
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass) return;
    sound.context = new AudioContextClass();
    sound.output = sound.context.createGain();
    sound.output.gain.value = amplitude;
    sound.output.connect(sound.context.destination);
    suspendWhenQuiet();
  }
  function audioTime(consoleUs, nowUs) {
    const now = sound.context.currentTime;
    const expected = nowUs / 1e6 + (sound.offsetS === null ? 0 : sound.offsetS);
    if (sound.offsetS === null || Math.abs(expected - (now + scheduleLeadS)) > maxDriftS)
      sound.offsetS = now + scheduleLeadS - nowUs / 1e6;
    return consoleUs / 1e6 + sound.offsetS;
  }

  // ---- The user's files: kept in the browser's storage (tarnwick_store.js), restored before the
  // program starts and saved whenever it waits for a key. Its notices (what was set aside, storage
  // refused) stand on the status line from the first frame on.
  const store = TarnwickStore.open(homeDir, (text) => { if (page.frames > 0) statusLine.textContent = text; });
  document.getElementById('reset').addEventListener('click', (event) => {
    event.preventDefault();
    if (!confirm('Forget the settings, clues and printouts kept in this browser?')) return;
    store.reset().finally(() => location.reload());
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
  // Hands the DOM key `key` to the program, as a keyboard event with these modifiers would; returns
  // whether the program (or the page for it) took it.
  // "My progress" beside "Read aloud" is F2, which opens YOUR PROGRESS from any menu.
  const progressButton = document.getElementById('my-progress');
  if (progressButton) {
    progressButton.addEventListener('pointerdown', (event) => event.preventDefault());
    progressButton.addEventListener('click', () => {
      pressKey('F2');
      document.getElementById('monitor-picture').focus({ preventScroll: true });
    });
  }

  function pressKey(key, { ctrl = false, alt = false, shift = false, repeat = false } = {}) {
    startAudio();
    if (TarnwickPrint.isOpen()) {  // the printout panel has the keyboard until it closes
      if (key !== 'Escape') return false;
      TarnwickPrint.close();
      return true;
    }
    if (!Module.calledRun) return false;
    const action = Module.ccall('tw_key_event', 'number', ['string', 'number', 'number', 'number'],
                                [key, ctrl, alt, shift]);
    if (action === 0) return false;
    if (action === 2 || action === 3) {  // Alt+Enter and F11, once however long they are held
      if (!repeat) (action === 2 ? toggleFullscreen : toggleSound)();
      return true;
    }
    page.keysSent++;
    if (Module.twWake) Module.twWake();
    return true;
  }
  function onKey(event) {
    if (event.isComposing) return;
    // Ctrl+F6, which the program never takes, moves the keyboard from the program to the page's
    // buttons and back; on the buttons every key is the page's, so Tab goes on through them.
    if (event.key === 'F6' && event.ctrlKey) {
      event.preventDefault();
      if (document.activeElement === picture) document.querySelector('#controls button').focus();
      else picture.focus();
      return;
    }
    if (event.target && event.target.closest && event.target.closest('#controls')) return;
    const taken = pressKey(event.key, { ctrl: event.ctrlKey, alt: event.altKey, shift: event.shiftKey,
                                        repeat: event.repeat });
    if (taken) event.preventDefault();
  }
  // The screen as text for screen readers: a paragraph a row, and the rows that changed (or all of
  // a new screen) told through the polite live region.
  const screenText = document.getElementById('screen-text');
  const screenNews = document.getElementById('screen-news');
  let shownRows = [];
  let rowsInPlace = [];
  function showScreenText(text, inPlace) {
    rowsInPlace = inPlace.split('\n');
    document.dispatchEvent(new CustomEvent('tarnwick-screen', { detail: text }));
    const rows = text.split('\n').map((row) => row.replace(/\s+/g, ' ').trim());
    const written = rows.filter((row) => row !== '');
    const changed = rows.filter((row, at) => row !== '' && row !== shownRows[at]);
    shownRows = rows;
    screenText.replaceChildren(...written.map((row) => {
      const line = document.createElement('p');
      line.textContent = row;
      return line;
    }));
    const news = changed.length * 2 > written.length ? written : changed;
    if (news.length > 0) screenNews.textContent = news.join(' ');
  }
  function toggleSound() {
    const muted = Module.ccall('tw_toggle_sound', 'number', [], []) !== 0;
    soundButton.querySelector('.label').textContent = muted ? 'Sound off' : 'Sound on';
    statusLine.textContent = muted ? 'Sound off: F11 turns it on.' : '';
  }
  // Clicks and wheel turns at the screen's pixel under the pointer, as the window reports them.
  function onPointer(action, event) {
    if (!Module.calledRun) return;
    startAudio();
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
  // A finger's touch is a tap or a swipe, known when it lifts (tarnwick_touch.js); the mouse and the
  // pen click at once.
  picture.addEventListener('pointerdown', (event) => {
    if (event.pointerType === 'touch') return;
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
  soundButton.addEventListener('pointerdown', (event) => event.preventDefault());
  document.getElementById('fullscreen').addEventListener('click', () => { toggleFullscreen(); picture.focus(); });
  document.addEventListener('fullscreenchange', () => { layOut(); });

  const page = {
    frames: 0,
    keysSent: 0,      // key and mouse events the program was given, and how many it has taken
    keysTaken: 0,
    get savedFiles() { return store.saves; },  // how many times the user's files were kept
    get savingFiles() { return store.saving; },  // whether a keeping of them is under way
    waiting: false,   // the program is asleep waiting for a key
    likeStill: true,  // the last frame shows blinking characters and the cursor in their visible phase
    printed: [],
    endedWith: null,  // why the program stopped: 'quit' or the error's message
    fixedSeed() { return params.has('seed') ? Number(params.get('seed')) : -1; },
    // A frame: `rgba` is the whole screen; only the rectangles in `rects` (x, y, w, h each) differ
    // from the last frame, and only they are drawn again.
    present(rgba, width, height, likeStill, rects) {
      drawFrame(rgba, width, height, rects);
      this.frames++;
      this.likeStill = likeStill;
      this.lastFrameMs = performance.now();
      if (this.frames === 1) {
        statusLine.textContent = store.notice;
        this.firstFrameMs = performance.now();
        picture.focus();
      }
    },
    screenText: showScreenText,
    // The key an answer line under a tap shows: "D" on "D. Quarle", "T" on TRUE, "F" on FALSE;
    // `row` and `column` count from 1 on the screen's grid (80 or 40 columns).
    answerKeyAt(row, column) {
      const line = rowsInPlace[row - 1] || '';
      if (column < 1 || column > line.length || line[column - 1] === ' ') return null;
      const lettered = /^\s*([A-D])\. \S/.exec(line);
      if (lettered) return lettered[1].toLowerCase();
      let start = column - 1, end = column - 1;
      while (start > 0 && /[A-Za-z]/.test(line[start - 1])) start--;
      while (end < line.length && /[A-Za-z]/.test(line[end])) end++;
      const word = line.substring(start, end).toUpperCase();
      return word === 'TRUE' ? 't' : word === 'FALSE' ? 'f' : null;
    },
    columns() { return rowsInPlace.length && rowsInPlace[0].length === 40 ? 40 : 80; },
    waitingForKey(waiting, keysTaken) { this.waiting = waiting; this.keysTaken = keysTaken; },
    toneLog: [],      // every tone the program scheduled: [start s, Hz, duration s], or [at s, 'stop']
    tonesPlayed: 0,   // of them, how many went to the audio clock
    tone(startUs, nowUs, frequencyHz, durationUs) {
      this.toneLog.push([startUs / 1e6, frequencyHz, durationUs / 1e6]);
      if (!sound.context || sound.context.state === 'closed') return;
      if (!(frequencyHz > 0 && frequencyHz < highestAudibleHz) || durationUs <= 0) return;
      const start = Math.max(sound.context.currentTime, audioTime(startUs, nowUs));
      sound.quietUntilS = Math.max(sound.quietUntilS, start + durationUs / 1e6);
      wakeAudio();
      const oscillator = sound.context.createOscillator();
      oscillator.type = 'square';
      oscillator.frequency.value = frequencyHz;
      oscillator.connect(sound.output);
      oscillator.start(start);
      oscillator.stop(start + durationUs / 1e6);
      this.tonesPlayed++;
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
        // A tone not yet begun is cut off as it begins (disconnected, so not even a click of it).
        if (playing.start >= at) playing.oscillator.disconnect();
        playing.end = Math.max(at, playing.start);
        playing.oscillator.stop(playing.end);
      }
      sound.quietUntilS = sound.playing.reduce((end, playing) => Math.max(end, playing.end), 0);
    },
    audioState() { return sound.context ? sound.context.state : 'none'; },
    pressKey: pressKey,
    pointerAt: onPointer,
    layOut: layOut,
    restoreFiles: store.restore,
    saveFiles: store.save,
    // A one-line notice of the program's (the record of answers set aside, or not written).
    notice: (text) => { statusLine.textContent = text; },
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

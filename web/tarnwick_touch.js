// The page on a touch screen: a strip of the keys the program uses (Esc, Enter, Space, the arrows,
// PgUp, PgDn) and a key that opens the system keyboard for letters and digits; taps on the picture
// as clicks at that text cell, and a swipe across a notes page turning it as the wheel does.
// The strip shows where the main pointer is a finger (or at the first touch), and on a desktop
// only when asked for with ?touch=1.
'use strict';

(function () {
  const page = () => Module.twPage;
  const strip = document.getElementById('keystrip');
  const picture = document.getElementById('monitor-picture');
  const letters = document.getElementById('letters');
  const lettersKey = document.getElementById('letters-key');
  // A held key repeats as a keyboard's does: after a pause, then steadily.
  const repeatDelayMs = 500, repeatIntervalMs = 40;
  // A touch that moves less than this is a tap; a swipe moves at least swipeMinPx across, mostly
  // sideways.
  const tapSlopPx = 12, swipeMinPx = 40;

  function showStrip() {
    if (!strip.hidden) return;
    strip.hidden = false;
    document.body.classList.add('touch');
    if (window.Module && page()) page().layOut();
  }
  const request = new URLSearchParams(location.search).get('touch');
  if (request === '1' || (request !== '0' && window.matchMedia && matchMedia('(pointer: coarse)').matches))
    showStrip();
  if (request !== '0') window.addEventListener('touchstart', showStrip, { once: true, passive: true });

  // ---- The strip's keys: each press reaches the program as the key typed; arrows and the page
  // keys repeat while held.
  for (const button of strip.querySelectorAll('button[data-key]')) {
    const key = button.dataset.key;
    let repeatTimer = null;
    const release = () => {
      clearTimeout(repeatTimer);
      clearInterval(repeatTimer);
      repeatTimer = null;
      button.classList.remove('held');
    };
    button.addEventListener('pointerdown', (event) => {
      event.preventDefault();  // keeps the focus (and the system keyboard) where it is
      if (event.button !== 0 || repeatTimer !== null) return;
      button.setPointerCapture(event.pointerId);
      button.classList.add('held');
      page().pressKey(key, { ctrl: button.hasAttribute('data-ctrl') });
      if (button.hasAttribute('data-repeat')) {
        repeatTimer = setTimeout(() => {
          repeatTimer = setInterval(() => page().pressKey(key, { repeat: true }), repeatIntervalMs);
        }, repeatDelayMs);
      } else {
        repeatTimer = 0;
      }
    });
    button.addEventListener('pointerup', release);
    button.addEventListener('pointercancel', release);
    button.addEventListener('lostpointercapture', release);
    // A press from the keyboard or an assistive tool, which brings no pointer.
    button.addEventListener('click', (event) => {
      if (event.detail === 0) page().pressKey(key, { ctrl: button.hasAttribute('data-ctrl') });
    });
    button.addEventListener('contextmenu', (event) => event.preventDefault());
  }

  // ---- Letters and digits: the system keyboard opens for a hidden field; each character typed
  // there goes to the program as a typed key, and the field is emptied after each. A hardware
  // keyboard's keys reach the program before the field (the page's key handler takes them).
  function setLettersOpen(open) {
    lettersKey.setAttribute('aria-pressed', open ? 'true' : 'false');
  }
  setLettersOpen(false);
  lettersKey.addEventListener('pointerdown', (event) => event.preventDefault());
  lettersKey.addEventListener('click', () => {
    if (document.activeElement === letters) letters.blur();
    else letters.focus({ preventScroll: true });
  });
  letters.addEventListener('focus', () => setLettersOpen(true));
  letters.addEventListener('blur', () => setLettersOpen(false));
  // Some system keyboards compose whole words in the field: what is typed is still sent as it comes
  // (a letter deleted within the word as Backspace), and the field is emptied when the word ends.
  let sentOfWord = 0;
  function sendTyped(composing) {
    const typed = Array.from(letters.value);
    for (; sentOfWord > typed.length; sentOfWord--) page().pressKey('Backspace');
    for (const character of typed.slice(sentOfWord)) page().pressKey(character);
    sentOfWord = typed.length;
    if (!composing) {
      letters.value = '';
      sentOfWord = 0;
    }
  }
  letters.addEventListener('input', (event) => {
    if (event.inputType === 'deleteContentBackward' && letters.value === '' && sentOfWord === 0)
      page().pressKey('Backspace');
    sendTyped(event.isComposing);
  });
  letters.addEventListener('compositionend', () => sendTyped(false));

  // ---- The keys a screen asks for (H for help, P to print, Y and N, Ctrl+S for the sound) show
  // while its words ask for them.
  const askedKeys = strip.querySelectorAll('button[data-asked-by]');
  document.addEventListener('tarnwick-screen', (event) => {
    for (const button of askedKeys) button.hidden = !new RegExp(button.dataset.askedBy).test(event.detail);
  });

  // A tap on an answer line gives the key the line shows ("D. Quarle", TRUE, FALSE).
  function answerKeyUnder(at) {
    const box = picture.getBoundingClientRect();
    const columns = page().columns();
    const column = Math.floor((at.clientX - box.left) / box.width * columns) + 1;
    const row = Math.floor((at.clientY - box.top) / box.height * 25) + 1;
    return page().answerKeyAt(row, column);
  }

  // ---- Taps and swipes on the picture, told apart when the finger lifts.
  let touchStart = null;
  picture.addEventListener('pointerdown', (event) => {
    if (event.pointerType !== 'touch' || !event.isPrimary) return;
    touchStart = { x: event.clientX, y: event.clientY, id: event.pointerId };
  });
  picture.addEventListener('pointercancel', () => { touchStart = null; });
  picture.addEventListener('pointerup', (event) => {
    if (!touchStart || event.pointerId !== touchStart.id) return;
    const start = touchStart;
    touchStart = null;
    const dx = event.clientX - start.x, dy = event.clientY - start.y;
    const at = { clientX: start.x, clientY: start.y };
    if (Math.abs(dx) <= tapSlopPx && Math.abs(dy) <= tapSlopPx) {
      if (document.activeElement !== letters) picture.focus({ preventScroll: true });
      const answer = answerKeyUnder(at);
      if (answer) page().pressKey(answer);
      else page().pointerAt(0, at);
    } else if (Math.abs(dx) >= swipeMinPx && Math.abs(dx) > 2 * Math.abs(dy)) {
      // Leftwards brings the next page, as the wheel turned down (PgDn) does.
      page().pointerAt(dx < 0 ? 2 : 1, at);
    }
  });
})();

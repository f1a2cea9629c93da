// Reading aloud in the browser: the program says what to read through window.tarnwickSpeech, which
// speaks with the browser's own voices (speechSynthesis). The "Read aloud" button beside the sound
// button is F9, handed to the program as a typed F9; where the browser has no voice it says so.
'use strict';

window.tarnwickSpeech = (function () {
  const synthesis = window.speechSynthesis || null;
  const button = document.getElementById('read-aloud');
  const label = button.querySelector('.label');

  function voices() { return synthesis ? synthesis.getVoices() : []; }
  // A voice in the page's language if there is one, else the browser's default.
  function voice() {
    const language = (document.documentElement.lang || 'en').toLowerCase();
    const all = voices();
    return all.find((v) => v.lang.toLowerCase().startsWith(language) && v.default) ||
           all.find((v) => v.lang.toLowerCase().startsWith(language)) || null;
  }
  function available() { return voices().length > 0; }
  function showAvailability() {
    label.textContent = available() ? 'Read aloud' : 'Read aloud: no voice';
  }
  showAvailability();
  if (synthesis && synthesis.addEventListener) synthesis.addEventListener('voiceschanged', showAvailability);

  button.addEventListener('pointerdown', (event) => event.preventDefault());
  button.addEventListener('click', () => {
    Module.twPage.pressKey('F9');
    document.getElementById('monitor-picture').focus({ preventScroll: true });
  });

  return {
    // Says `text`, in place of whatever is being said.
    speak(text) {
      if (!synthesis) return;
      synthesis.cancel();
      const utterance = new SpeechSynthesisUtterance(String(text));
      const chosen = voice();
      if (chosen) utterance.voice = chosen;
      synthesis.speak(utterance);
    },
    stop() { if (synthesis) synthesis.cancel(); },
    available,
  };
})();

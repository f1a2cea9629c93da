// The site offline: the service worker (tarnwick_sw.js) keeps every file of the build, so after one
// visit the page opens with no network. A newer build fetched at a visit with a network takes over
// once this page's own files are loaded, and runs from the next load on; the status line says so.
'use strict';

window.tarnwickOffline = (function () {
  const state = { build: null, updated: false, ready: false };
  if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return state;
  const statusLine = document.getElementById('status');
  const say = (text) => { if (statusLine.textContent === '') statusLine.textContent = text; };
  const hadWorker = navigator.serviceWorker.controller !== null;

  function askBuild(worker) {
    if (worker) worker.postMessage('build');
  }
  navigator.serviceWorker.addEventListener('message', (event) => {
    if (event.data && event.data.build) state.build = event.data.build;
  });
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    askBuild(navigator.serviceWorker.controller);
    if (hadWorker) {
      state.updated = true;
      statusLine.textContent = 'A newer version has been fetched: it starts when the page is next loaded.';
    }
  });

  // A waiting worker takes over only once the program has started, so this page never loads files
  // of two builds.
  function whenStarted(act) {
    const check = () => (window.Module && Module.twPage && Module.twPage.frames > 0 ? act() : setTimeout(check, 200));
    check();
  }
  function takeOverWhenInstalled(worker) {
    const go = () => whenStarted(() => worker.postMessage('take over'));
    if (worker.state === 'installed') go();
    else worker.addEventListener('statechange', () => { if (worker.state === 'installed') go(); });
  }

  window.addEventListener('load', () => {
    navigator.serviceWorker.register('tarnwick_sw.js').then((registration) => {
      askBuild(navigator.serviceWorker.controller);
      if (registration.waiting) takeOverWhenInstalled(registration.waiting);
      registration.addEventListener('updatefound', () => takeOverWhenInstalled(registration.installing));
      return navigator.serviceWorker.ready;
    }).then(() => {
      state.ready = true;
      if (!hadWorker) whenStarted(() => say('Tarnwick is now kept in this browser: it opens here without a network too.'));
    }).catch((error) => {
      console.warn('the site cannot be kept for use offline: ' + error);
    });
  });
  return state;
})();

// The browser game as an installable web app that starts without a network, when
// it is served over http(s): the manifest, the service worker (service-worker.js
// keeps the page, the script and the module) and an "Install" button shown where
// the browser offers to install the page.  Opened from disk (sapperon.html) the
// page is left as it is.  The build puts this script in front of the module's own
// (--pre-js), beside page.js.
(function () {
  'use strict';

  if (location.protocol !== 'https:' && location.protocol !== 'http:') return;
  if (!('serviceWorker' in navigator)) return;

  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'manifest.webmanifest';
  document.head.appendChild(manifest);

  // After the page has loaded, so that the worker's downloads never hold up the game.
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('service-worker.js').catch(() => {
      // Without it the game plays as before, only not offline.
    });
  });

  // The browser offers to install the page: say so with a button of our own.
  let offer = null;
  let button = null;
  window.addEventListener('beforeinstallprompt', (event) => {
    event.preventDefault();
    offer = event;
    const bar = document.getElementById('bar');
    if (!bar) return;
    if (!button) {
      button = document.createElement('button');
      button.id = 'install';
      button.textContent = 'Install the game';
      button.title = 'Install SAPPERON: it then starts like any other program, without a network';
      button.addEventListener('click', () => {
        button.blur();
        if (!offer) return;
        const shown = offer;
        offer = null;
        button.hidden = true;
        shown.prompt();
      });
      bar.appendChild(button);
    }
    button.hidden = false;
  });
  window.addEventListener('appinstalled', () => {
    offer = null;
    if (button) button.hidden = true;
  });
})();

// The browser game as an installable web app that starts without a network, when
// it is served over http(s): the manifest, the service worker (service-worker.js
// keeps the page, the script and the module) and an "Install" button shown where
// the browser offers to install the page (install-button.js).  Opened from disk
// (sapperon.html) the page is left as it is.  The build puts this script in front
// of the module's own, after page.js.
(function () {
  'use strict';

  if (location.protocol !== 'https:' && location.protocol !== 'http:') return;
  if (!('serviceWorker' in navigator)) return;

  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'manifest.webmanifest';
  document.head.appendChild(manifest);

  // A new version: its worker, installed while this page ran, takes the page over
  // with the new files kept; one reload loads them.
  // (The first worker of a first visit taking the page is no new version.)
  let looking = navigator.serviceWorker.controller;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (looking) Module.sapperon.tell('New version \u2014 reload');
    looking = navigator.serviceWorker.controller;
  });

  // After the page has loaded, so that the worker's downloads never hold up the game.
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('service-worker.js').catch(() => {
      // Without it the game plays as before, only not offline.
    });
  });

  // The browser offers to install the page: a button of our own says so
  // (install-button.js, fetched with the first offer).
  let offering = null;
  window.addEventListener('beforeinstallprompt', (event) => {
    event.preventDefault();
    if (!offering) offering = Module.sapperon.loadScript('install-button.js', 'SapperonInstallButton').then((start) => start());
    offering.then((offer) => offer(event), () => { offering = null; });
  });
})();

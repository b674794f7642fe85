// The "Install the game" button, shown where the browser offers to install the
// page, which passes the offer on when pressed.  The site fetches this part with
// the browser's first offer (install.js), which hands it every offer.
var SapperonInstallButton = function () {
  'use strict';

  let offer = null;
  let button = null;
  window.addEventListener('appinstalled', () => {
    offer = null;
    if (button) button.hidden = true;
  });
  return (event) => {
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
  };
};

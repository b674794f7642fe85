// The browser tests' aids, in the tests' copy of the page only (the build's
// test-site): "?mines=1,2,3" puts the mines of every game with that many mines on
// exactly those cells.  The build puts this script after page.js.
(function () {
  'use strict';

  const text = new URLSearchParams(location.search).get('mines');
  if (!text) return;
  const cells = text.split(',').map(Number);
  if (cells.every((n) => Number.isInteger(n) && n >= 1 && n <= 651)) Module.sapperon.fixedMines = cells;
})();

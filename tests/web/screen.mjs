// Reading the game's canvas in the page: palette indices of pixels and text read
// back by matching character cells against the game's own fonts.  The reader runs
// inside the page (moving whole frames out of it is slow); the node side asks it
// short questions through page.evaluate.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

// The two font tables of platform/vga_fonts.cpp, as arrays of bytes.
function fontTables() {
  const source = readFileSync(join(root, 'platform', 'vga_fonts.cpp'), 'utf8');
  const table = (name) => {
    const start = source.indexOf(name + ' = {{');
    const end = source.indexOf('}};', start);
    return (source.slice(start, end).match(/0x[0-9A-Fa-f]{2}/g) || []).map((hex) => parseInt(hex, 16));
  };
  return { font8: table('font_8x8'), font16: table('font_8x16') };
}

// Runs in the page (installed with page.addInitScript before every load).
function installReader({ font8, font16 }) {
  const PALETTE = [0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
                   0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff];
  const indexOf = new Map(PALETTE.map((rgb, i) => [rgb, i]));

  // The game's picture as the canvas shows it, scaled into the area the game
  // says (Module.sapperon.view): pixel (x, y) of the picture is read at the
  // canvas pixel under its centre, where the game keeps it exact.
  function frame() {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const shown = window.Module && Module.sapperon && Module.sapperon.view && Module.sapperon.view();
    const view = shown || { x: 0, y: 0, width: canvas.width, height: canvas.height,
                            pictureWidth: canvas.width, pictureHeight: canvas.height };
    const columns = [], rows = [];
    for (let x = 0; x < view.pictureWidth; x++)
      columns.push(view.x + Math.floor(((2 * x + 1) * view.width) / (2 * view.pictureWidth)));
    for (let y = 0; y < view.pictureHeight; y++)
      rows.push(view.y + Math.floor(((2 * y + 1) * view.height) / (2 * view.pictureHeight)));
    return { width: view.pictureWidth, height: view.pictureHeight, data, canvasWidth: canvas.width, columns, rows };
  }
  function index(f, x, y) {
    const i = (f.rows[y] * f.canvasWidth + f.columns[x]) * 4;
    const rgb = (f.data[i] << 16) | (f.data[i + 1] << 8) | f.data[i + 2];
    return indexOf.has(rgb) ? indexOf.get(rgb) : -1;
  }
  // The code whose glyph lights exactly the cell's pixels of colour lit.
  // Blank cells read as spaces: code 32 is tried first.
  function match(f, x, y, rows, font, codes, lit) {
    for (let k = 0; k < codes; k++) {
      const code = k === 0 ? 32 : k === 32 ? 0 : k;
      let same = true;
      for (let r = 0; r < rows && same; r++) {
        const bits = font[code * rows + r];
        for (let c = 0; c < 8 && same; c++) {
          const on = (bits & (0x80 >> c)) !== 0;
          if (on !== lit(index(f, x + c, y + r))) same = false;
        }
      }
      if (same) return code;
    }
    return -1;
  }
  const char = (code) => (code >= 32 && code < 127 ? String.fromCharCode(code) : code < 0 ? '\u25a1' : '\u00b7');

  window.sapperonScreen = {
    mode: () => (frame().width === 720 ? 'text' : 'graphics'),
    // Where the picture lies on the canvas, in device pixels, and its own size.
    view: () => Module.sapperon.view(),
    ended: () => !document.getElementById('ended').hidden,
    pixel(x, y) {
      return index(frame(), x, y);
    },
    // The whole picture read back, a hex digit a pixel (or "?" for a foreign colour).
    picture() {
      const f = frame();
      const digits = [];
      for (let y = 0; y < f.height; y++)
        for (let x = 0; x < f.width; x++) { const i = index(f, x, y); digits.push(i < 0 ? '?' : i.toString(16)); }
      return digits.join('');
    },
    // Pixels whose colour is none of the 16 palette colours.
    foreignPixels() {
      const f = frame();
      let count = 0;
      for (let y = 0; y < f.height; y++) for (let x = 0; x < f.width; x++) if (index(f, x, y) < 0) count++;
      return count;
    },
    // Cells of the 80x25 text screen (9x16 pixels each): code and colours.
    textCells(row, column, count) {
      const f = frame();
      if (f.width !== 720) return [];
      const cells = [];
      for (let k = 0; k < count; k++) {
        const x = (column - 1 + k) * 9, y = (row - 1) * 16;
        const colours = new Set();
        for (let r = 0; r < 16; r++) for (let c = 0; c < 8; c++) colours.add(index(f, x + c, y + r));
        const [a, b] = [...colours];
        let cell = { code: -1, foreground: a, background: a };
        if (colours.size === 1) {
          cell = { code: 32, foreground: a, background: a };
        } else if (colours.size === 2) {
          let code = match(f, x, y, 16, font16, 256, (i) => i === a);
          if (code >= 0) cell = { code, foreground: a, background: b };
          code = code >= 0 ? code : match(f, x, y, 16, font16, 256, (i) => i === b);
          if (cell.code < 0 && code >= 0) cell = { code, foreground: b, background: a };
        }
        cells.push(cell);
      }
      return cells;
    },
    text(row, column, count) {
      return this.textCells(row, column, count).map((cell) => char(cell.code)).join('');
    },
    // Text drawn on the graphics screen with the 8x8 font, read from pixel (x, y)
    // on: every pixel that is not black belongs to a glyph.
    graphicsText(x, y, count) {
      const f = frame();
      if (f.width !== 640) return '';
      let text = '';
      for (let k = 0; k < count; k++) text += char(match(f, x + 8 * k, y, 8, font8, 128, (i) => i !== 0));
      return text;
    },
    // Where a text stands on the graphics screen: its first pixel (x, y), or null.
    findGraphicsText(wanted) {
      const f = frame();
      if (f.width !== 640) return null;
      const glyphAt = (x, y, code) => {
        for (let r = 0; r < 8; r++) {
          const bits = font8[code * 8 + r];
          for (let c = 0; c < 8; c++) if (((bits & (0x80 >> c)) !== 0) !== (index(f, x + c, y + r) !== 0)) return false;
        }
        return true;
      };
      for (let y = 0; y + 8 <= f.height; y++)
        for (let x = 0; x + 8 * wanted.length <= f.width; x++) {
          let k = 0;
          while (k < wanted.length && glyphAt(x + 8 * k, y, wanted.charCodeAt(k))) k++;
          if (k === wanted.length) return { x, y };
        }
      return null;
    },
  };
}

export async function addScreenReader(context) {
  await context.addInitScript(installReader, fontTables());
}

// A new tab of the context whose faults fail the test when it ends: exceptions
// thrown in the page and, unless consoleErrors is false, errors it logs.
export async function watchedPage(t, context, { consoleErrors = true } = {}) {
  const page = await context.newPage();
  const faults = [];
  page.on('pageerror', (error) => faults.push(String(error)));
  if (consoleErrors) {
    page.on('console', (message) => { if (message.type() === 'error') faults.push(message.text()); });
  }
  t.after(() => assert.deepEqual(faults, [], 'faults in the page'));
  return page;
}

// Waits until fn (run in the page with arg) returns a truthy value; returns it.  A
// fault in the page (an exception, the game's code stopping on a trap) ends the
// wait at once with that fault, instead of at the timeout.
export async function until(page, fn, arg, timeout = 15000) {
  let onFault;
  const fault = new Promise((resolve, reject) => {
    onFault = (error) => reject(new Error(`fault in the page while waiting: ${error}`));
    page.on('pageerror', onFault);
  });
  try {
    const handle = await Promise.race([page.waitForFunction(fn, arg, { timeout, polling: 50 }), fault]);
    return await handle.jsonValue();
  } finally {
    page.off('pageerror', onFault);
  }
}

// The game's rule for the picture's area on a display (platform/pc/scaling.cpp).
export function fitScreen(width, height, whole = false) {
  const widthLimits = width * 3 <= height * 4;
  const factor = Math.min(Math.floor(width / 640), Math.floor(height / 480));
  if (factor >= 1) {
    const [filled, side] = widthLimits ? [640 * factor, width] : [480 * factor, height];
    if (whole || filled * 10 >= side * 9) {
      return { x: Math.floor((width - 640 * factor) / 2), y: Math.floor((height - 480 * factor) / 2),
               width: 640 * factor, height: 480 * factor };
    }
  }
  const even = (v) => (Math.abs(v % 1) === 0.5 ? 2 * Math.round(v / 2) : Math.round(v));
  const w = widthLimits ? width : Math.min(width, even((height * 4) / 3));
  const h = widthLimits ? Math.min(height, even((width * 3) / 4)) : height;
  return { x: Math.floor((width - w) / 2), y: Math.floor((height - h) / 2), width: w, height: h };
}

// The single-file page carries its scripts and its WebAssembly module packed
// (pack.js), and this script unpacks them in the browser: the scripts then run
// in their order and the module is handed to the game's script
// (packed_module.js).  The coder predicts each bit of the data from what came
// before and codes it in proportion to that prediction: a few predictions, each
// from the bytes before it in its own way, are weighed together by weights that
// learn which of them to trust, and the result is refined once more by what it
// turned out to be in the same place before.  That takes nearly a fifth less
// room than deflate's matches of earlier bytes (and about 0.3 s to unpack), and it needs nothing of the browser: only integer arithmetic, which
// every browser computes alike, so the unpacking here makes exactly the
// predictions that the packing made.
//
// The page (inline_script.py) writes the packed scripts, the packed module and
// the size of each script and of the module in place of the words in the quotes
// below; in node the script gives its coder to pack.js.
'use strict';

// The coder, both ways: packing, `input` is the `size` bytes to pack and it
// returns them packed; unpacking, `input` is what the packing returned and it
// returns the `size` bytes.
function sapperonCode(input, size, packing) {
  // 4096 / (1 + e^(-x / 2)) at x = -16 ... 16, and between them in straight lines
  const points = [1, 2, 3, 6, 10, 16, 27, 45, 73, 120, 194, 310, 488, 747, 1101, 1546, 2047,
    2549, 2994, 3348, 3607, 3785, 3901, 3975, 4022, 4050, 4068, 4079, 4085, 4089, 4092, 4093, 4094];
  const squash = (x) => {
    x = x > 2047 ? 2047 : x < -2047 ? -2047 : x;
    const w = x & 127, i = (x >> 7) + 16;
    return (points[i] * (128 - w) + points[i + 1] * w + 64) >> 7;
  };
  const stretch = new Int16Array(4096);  // squash's inverse
  for (let x = -2047, at = 0; x <= 2047; x++) for (const p = x < 2047 ? squash(x) : 4095; at <= p; at++) stretch[at] = x;
  // The contexts hashed, each so many bytes back from the next one after so many
  // skipped: the last two, three and four, and two and one with the last left
  // out (in the module's code an operand often follows an opcode that varies).
  const skips = [0, 0, 0, 1, 1], takes = [2, 3, 4, 2, 1];
  const C = skips.length;
  const hashed = 1 << 22;
  // The predictions of the hashed contexts, then of the last byte's, then of no
  // context: each 16 bits above the number of times it was learnt (up to 20).
  const chances = new Int32Array(hashed + 65536 + 256).fill(32768 << 8);
  const N = C + 3;  // the predictions weighed: those and the match's
  const weights = new Int32Array(N * 256 * 12).fill(1 << 14);
  // (33 steps for each last byte and bits so far, first the squash of each step)
  const refined = new Uint16Array(65536 * 33);
  for (let k = 0; k < 33; k++) refined[k] = squash((k - 16) * 128) * 16;
  for (let n = 33; n < refined.length; n *= 2) refined.copyWithin(n, 0, n);
  const stretched = new Int32Array(N);
  const slots = new Int32Array(N - 1);
  const hashes = new Int32Array(C), bases = new Int32Array(C);
  const history = new Uint8Array(size);
  // The match: where the last five bytes were seen before, and how long the bytes
  // before and since agree; it predicts the bit that came after them.
  const recent = new Int32Array(1 << 18);
  const matchChances = new Uint16Array(128).fill(32768);
  const packed = [];
  let length = 0, match = 0, matched = 0, last = 0;
  let low = 0, high = -1 >>> 0, x = 0, at = 0;
  const next = () => (at < input.length ? input[at++] : 0);
  if (!packing) for (let k = 0; k < 4; k++) x = (x << 8 | next()) >>> 0;
  for (let i = 0; i < size; i++) {
    let partial = 1;  // the bits of this byte so far, after a 1
    for (let bits = 0; bits < 8; bits++) {
      if (bits === 0 || bits === 4) {
        // each context's predictions for the next four bits lie together
        for (let c = 0; c < C; c++) bases[c] = (Math.imul(hashes[c] ^ partial, 0x2545f491) >>> 14) << 4;
      }
      const nibble = bits < 4 ? partial : (partial & ((1 << (bits - 4)) - 1)) | 1 << (bits - 4);
      for (let c = 0; c < C; c++) slots[c] = bases[c] + nibble;
      slots[N - 3] = hashed + (last << 8 | partial);
      slots[N - 2] = hashed + 65536 + partial;
      for (let c = 0; c < N - 1; c++) stretched[c] = stretch[chances[slots[c]] >> 12];
      let expected = 0, matchSlot = 0;
      stretched[N - 1] = 0;
      if (matched) {
        expected = history[match] >> (7 - bits) & 1;
        matchSlot = (matched < 63 ? matched : 63) * 2 + expected;
        stretched[N - 1] = stretch[matchChances[matchSlot] >> 4];
      }
      // two sets of weights, one chosen by the bits of this byte so far and how
      // long the match is, one by the last byte and the place in this one
      const set1 = (partial + 256 * (matched ? (matched < 16 ? 1 : matched < 32 ? 2 : 3) : 0)) * N;
      const set2 = (1024 + last * 8 + bits) * N;
      let x1 = 0, x2 = 0;
      for (let c = 0; c < N; c++) {
        x1 += stretched[c] * weights[set1 + c];
        x2 += stretched[c] * weights[set2 + c];
      }
      x1 = (x1 / 65536) | 0;
      x2 = (x2 / 65536) | 0;
      const p1 = squash(x1), p2 = squash(x2);
      const both = ((x1 > 2047 ? 2047 : x1 < -2047 ? -2047 : x1) + (x2 > 2047 ? 2047 : x2 < -2047 ? -2047 : x2)) >> 1;
      // refined by the last byte and the bits so far, between two of 33 steps
      const step = (both + 2048) * 32, w = step & 4095;
      let refinedSlot = (last << 8 | partial) * 33 + (step >> 12);
      let p = (squash(both) + 3 * ((refined[refinedSlot] * (4096 - w) + refined[refinedSlot + 1] * w) >> 16) + 2) >> 2;
      if (w >= 2048) refinedSlot++;
      p = p < 1 ? 1 : p > 4095 ? 4095 : p;

      // The bit takes its share of the range between low and high: the lower
      // part for a 1.  Where their first bytes agree, that byte is settled.
      const middle = low + ((high - low) >>> 12) * p;
      const bit = packing ? input[i] >> (7 - bits) & 1 : x <= middle ? 1 : 0;
      if (bit) high = middle;
      else low = middle + 1;
      while (((low ^ high) & 0xff000000) === 0) {
        if (packing) packed.push(high >>> 24);
        else x = (x << 8 | next()) >>> 0;
        low = low << 8 >>> 0;
        high = (high << 8 | 255) >>> 0;
      }

      // and everything learns it
      const e1 = ((bit << 12) - p1) * 2, e2 = ((bit << 12) - p2) * 2;
      for (let c = 0; c < N; c++) {
        weights[set1 + c] += (stretched[c] * e1) >> 10;
        weights[set2 + c] += (stretched[c] * e2) >> 10;
      }
      refined[refinedSlot] += ((bit << 16) - bit - refined[refinedSlot]) >> 5;
      for (let c = 0; c < N - 1; c++) {
        const slot = slots[c], state = chances[slot], n = state & 255, chance = state >> 8;
        chances[slot] = (chance + ((((bit << 16) - bit - chance) * 2 / (2 * n + 3)) | 0)) << 8 | (n < 20 ? n + 1 : n);
      }
      if (matched) {
        matchChances[matchSlot] += ((bit << 16) - bit - matchChances[matchSlot]) >> 5;
        if (expected !== bit) matched = 0;
      }
      partial = partial << 1 | bit;
    }
    history[length++] = last = partial & 255;
    if (matched) {
      match++;
      matched++;
    }
    if (length >= 5) {
      let h = 0;
      for (let k = 1; k <= 5; k++) h = Math.imul(h ^ history[length - k], 0x01000193);
      h >>>= 14;
      const from = recent[h];
      if (!matched && from) {
        let n = 0;
        while (n < 64 && n < from && history[from - n - 1] === history[length - n - 1]) n++;
        if (n >= 5) {
          matched = n;
          match = from;
        }
      }
      recent[h] = length;
    }
    for (let c = 0; c < C; c++) {
      let h = Math.imul(c + 1, 0x3c6ef372);
      for (let k = 1 + skips[c]; k <= skips[c] + takes[c] && k <= length; k++) h = Math.imul(h ^ history[length - k], 0x01000193) + k;
      hashes[c] = h;
    }
  }
  if (!packing) return history;
  // enough of low that every number it opens lies in the last range
  packed.push(low >>> 24, (low >>> 16) & 255, (low >>> 8) & 255, low & 255);
  return Uint8Array.from(packed);
}

if (typeof module === 'object') {
  module.exports = { sapperonCode };
} else {
  // The page's scripts (UTF-8), each its own script as they were on the site, and
  // the module, which the game's script takes as it starts: packed apart, each
  // with a model of its own, which takes less room than one for both.
  const sizes = '@SAPPERON_PACKED_SIZES@'.split(',').map(Number);
  const unpack = (packed, size) => sapperonCode(Uint8Array.from(atob(packed), (c) => c.charCodeAt(0)), size, false);
  window.sapperonModule = unpack('@SAPPERON_PACKED_MODULE@', sizes.pop());
  const scripts = unpack('@SAPPERON_PACKED_SCRIPTS@', sizes.reduce((sum, size) => sum + size));
  const text = new TextDecoder();
  let at = 0;
  let place = document.currentScript;
  for (const size of sizes) {
    const script = document.createElement('script');
    script.textContent = text.decode(scripts.subarray(at, at += size));
    place.after(script);
    place = script;
  }
}

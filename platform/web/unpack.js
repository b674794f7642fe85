// The single-file page carries its scripts and its WebAssembly module packed
// (pack.js), and this script unpacks them in the browser: the scripts then run
// in their order and the module is handed to the game's script
// (packed_module.js).  The coder predicts each bit of the data from what came
// before and codes it in proportion to that prediction: a few predictions, each
// from the bytes before it in its own way, are weighed together by weights that
// learn which of them to trust, and the result is refined once more by what it
// turned out to be in the same place before.  That takes nearly a fifth less
// room than deflate's matches of earlier bytes (the unpacking takes about a third
// of a second longer), and it needs nothing of the browser: only
// integer arithmetic, which every browser computes alike, so the unpacking here
// makes exactly the predictions that the packing made.
//
// The page (inline_script.py) writes the packed bytes and the size of each
// script and of the module in place of the words in the quotes below; in node
// the script gives its coder to pack.js.
'use strict';

// The model of `size` bytes: p() is the chance (of 4096) that the next bit is 1,
// u(bit) learns the bit that came.  Packing and unpacking must call them alike.
function sapperonModel(size) {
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
  // The contexts hashed, each as [bytes skipped, bytes taken] back from the
  // next byte: the last two, three and four, and two with the last left out
  // (in the module's code an operand often follows an opcode that varies).
  const contexts = [[0, 2], [0, 3], [0, 4], [1, 2], [1, 1]];
  const hashed = 1 << 22;
  // the predictions: the hashed contexts', then the last byte's, then those of no
  // context; each 16 bits above the number of times it was learnt (up to 20)
  const chances = new Int32Array(hashed + 65536 + 256).fill(32768 << 8);
  const inputs = contexts.length + 3;  // with the last byte's, none, and the match
  const weights = new Int32Array(inputs * 256 * 12).fill(1 << 14);
  const refined = new Uint16Array(65536 * 33).map((_, k) => squash((k % 33 - 16) * 128) * 16);
  const stretched = new Int32Array(inputs);
  const slots = new Int32Array(inputs - 1);
  const hashes = new Int32Array(contexts.length);
  const history = new Uint8Array(size);
  // The match: where the last five bytes were seen before, and how long the bytes
  // before and since agree; it predicts the bit that came after them.
  const recent = new Int32Array(1 << 18);
  const matchChances = new Uint16Array(128).fill(32768);
  let length = 0, partial = 1, bits = 0, last = 0, match = 0, matched = 0, expected = 0, matchSlot = 0;
  let set1 = 0, set2 = 0, p1 = 0, p2 = 0, refinedSlot = 0;
  const learn = (table, at, bit, shift) => { table[at] += ((bit << 16) - bit - table[at]) >> shift; };
  return {
    p() {
      for (let i = 0; i < contexts.length; i++) slots[i] = (hashes[i] ^ Math.imul(partial, 0x2545f491)) >>> 10;
      slots[inputs - 3] = hashed + (last << 8 | partial);
      slots[inputs - 2] = hashed + 65536 + partial;
      for (let i = 0; i < inputs - 1; i++) stretched[i] = stretch[chances[slots[i]] >> 12];
      stretched[inputs - 1] = 0;
      if (matched) {
        expected = history[match] >> (7 - bits) & 1;
        matchSlot = (matched < 63 ? matched : 63) * 2 + expected;
        stretched[inputs - 1] = stretch[matchChances[matchSlot] >> 4];
      }
      // two sets of weights, one chosen by the bits of this byte so far and how
      // long the match is, one by the last byte and the place in this one
      set1 = (partial + 256 * (matched ? (matched < 16 ? 1 : matched < 32 ? 2 : 3) : 0)) * inputs;
      set2 = (1024 + last * 8 + bits) * inputs;
      let x1 = 0, x2 = 0;
      for (let i = 0; i < inputs; i++) {
        x1 += stretched[i] * weights[set1 + i];
        x2 += stretched[i] * weights[set2 + i];
      }
      x1 = (x1 / 65536) | 0;
      x2 = (x2 / 65536) | 0;
      p1 = squash(x1);
      p2 = squash(x2);
      const x = ((x1 > 2047 ? 2047 : x1 < -2047 ? -2047 : x1) + (x2 > 2047 ? 2047 : x2 < -2047 ? -2047 : x2)) >> 1;
      const at = (x + 2048) * 32, w = at & 4095;
      refinedSlot = (last << 8 | partial) * 33 + (at >> 12);
      const p = (squash(x) + 3 * ((refined[refinedSlot] * (4096 - w) + refined[refinedSlot + 1] * w) >> 16) + 2) >> 2;
      if (w >= 2048) refinedSlot++;
      return p < 1 ? 1 : p > 4095 ? 4095 : p;
    },
    u(bit) {
      const e1 = ((bit << 12) - p1) * 2, e2 = ((bit << 12) - p2) * 2;
      for (let i = 0; i < inputs; i++) {
        weights[set1 + i] += (stretched[i] * e1) >> 10;
        weights[set2 + i] += (stretched[i] * e2) >> 10;
      }
      learn(refined, refinedSlot, bit, 5);
      for (let i = 0; i < inputs - 1; i++) {
        const at = slots[i], state = chances[at], n = state & 255, chance = state >> 8;
        chances[at] = (chance + ((((bit << 16) - bit - chance) * 2 / (2 * n + 3)) | 0)) << 8 | (n < 20 ? n + 1 : n);
      }
      if (matched) {
        learn(matchChances, matchSlot, bit, 5);
        if (expected !== bit) matched = 0;
      }
      partial = partial << 1 | bit;
      if (++bits < 8) return;
      history[length++] = last = partial & 255;
      partial = 1;
      bits = 0;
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
      for (let i = 0; i < contexts.length; i++) {
        const [skip, take] = contexts[i];
        let h = Math.imul(i + 1, 0x3c6ef372);
        for (let k = 1 + skip; k <= skip + take && k <= length; k++) h = Math.imul(h ^ history[length - k], 0x01000193) + k;
        hashes[i] = h;
      }
    },
  };
}

// The `size` bytes packed in `packed` (a Uint8Array).
function sapperonUnpack(packed, size) {
  const model = sapperonModel(size);
  const bytes = new Uint8Array(size);
  let low = 0, high = -1 >>> 0, x = 0, at = 0;
  const next = () => (at < packed.length ? packed[at++] : 0);
  for (let k = 0; k < 4; k++) x = (x << 8 | next()) >>> 0;
  for (let i = 0; i < size; i++) {
    let byte = 0;
    for (let j = 0; j < 8; j++) {
      const middle = low + ((high - low) >>> 12) * model.p();
      const bit = x <= middle ? 1 : 0;
      if (bit) high = middle;
      else low = middle + 1;
      model.u(bit);
      byte = byte << 1 | bit;
      while (((low ^ high) & 0xff000000) === 0) {
        low = low << 8 >>> 0;
        high = (high << 8 | 255) >>> 0;
        x = (x << 8 | next()) >>> 0;
      }
    }
    bytes[i] = byte;
  }
  return bytes;
}

if (typeof module === 'object') {
  module.exports = { sapperonModel, sapperonUnpack };
} else {
  // The page's scripts (UTF-8), each its own script as they were on the site, and
  // after them the module, which the game's script takes as it starts.
  const sizes = '@SAPPERON_PACKED_SIZES@'.split(',').map(Number);
  const bytes = sapperonUnpack(Uint8Array.from(atob('@SAPPERON_PACKED@'), (c) => c.charCodeAt(0)),
                               sizes.reduce((sum, size) => sum + size));
  const text = new TextDecoder();
  let at = 0;
  let place = document.currentScript;
  window.sapperonModule = bytes.subarray(bytes.length - sizes.pop());
  for (const size of sizes) {
    const script = document.createElement('script');
    script.textContent = text.decode(bytes.subarray(at, at += size));
    place.after(script);
    place = script;
  }
}

// Packs files for the single-file page, for unpack.js to unpack in the browser:
//   node pack.js FILE... > PACKED
// writes the files' bytes, one after the other, packed and in base64; it unpacks
// them again first and stops if they do not come back as they were.
'use strict';
const fs = require('fs');
const path = require('path');
const { sapperonModel, sapperonUnpack } = require(path.join(__dirname, 'unpack.js'));

// The `data` (a Uint8Array) packed: the coder of unpack.js run forwards.
function pack(data) {
  const model = sapperonModel(data.length);
  const out = [];
  let low = 0, high = -1 >>> 0;
  for (const byte of data) {
    for (let j = 7; j >= 0; j--) {
      const bit = byte >> j & 1;
      const middle = low + ((high - low) >>> 12) * model.p();
      if (bit) high = middle;
      else low = middle + 1;
      model.u(bit);
      while (((low ^ high) & 0xff000000) === 0) {
        out.push(high >>> 24);
        low = low << 8 >>> 0;
        high = (high << 8 | 255) >>> 0;
      }
    }
  }
  // enough of `low` that every number it opens lies in the last range
  out.push(low >>> 24, (low >>> 16) & 255, (low >>> 8) & 255, low & 255);
  return Uint8Array.from(out);
}

module.exports = { pack };

if (require.main === module) {
  const data = Buffer.concat(process.argv.slice(2).map((file) => fs.readFileSync(file)));
  const packed = pack(data);
  if (Buffer.compare(Buffer.from(sapperonUnpack(packed, data.length)), data) !== 0) {
    console.error('pack.js: the packed bytes do not unpack to the files');
    process.exit(1);
  }
  process.stdout.write(Buffer.from(packed).toString('base64'));
}

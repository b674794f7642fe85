// Packs files for the single-file page, for unpack.js to unpack in the browser:
//   node pack.js FILE... > PACKED
// writes the files' bytes, one after the other, packed (unpack.js's coder) and
// in base64; it unpacks them again first and stops if they do not come back as
// they were.
'use strict';
const fs = require('fs');
const path = require('path');
const { sapperonCode } = require(path.join(__dirname, 'unpack.js'));

const data = Buffer.concat(process.argv.slice(2).map((file) => fs.readFileSync(file)));
const packed = sapperonCode(data, data.length, true);
if (Buffer.compare(Buffer.from(sapperonCode(packed, data.length, false)), data) !== 0) {
  console.error('pack.js: the packed bytes do not unpack to the files');
  process.exit(1);
}
process.stdout.write(Buffer.from(packed).toString('base64'));

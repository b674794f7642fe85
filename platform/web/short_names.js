// Makes the finished browser script small, as a minifier does: its local names
// one or two letters, and its code written shorter (terser, from npm at the
// version package-lock.json pins), so that what the page downloads gets smaller;
// nothing that the page, the module or the WebAssembly code reach by name changes
// (top-level names and properties keep theirs), and every property is still read
// where the code reads it (a read may lay out the page).
//   node short_names.js [--keep-notice] NODE_MODULES SCRIPT [PAGE_SCRIPT...]
// rewrites SCRIPT; the page's scripts, if given, go in front of it (the game's
// script is the page's scripts and then the module's own, which sets up Module
// from the one they made).  --keep-notice keeps the comment lines the script
// opens with (a copyright and permission notice) as they are.
'use strict';
const fs = require('fs');
const path = require('path');

const options = process.argv.slice(2);
const keepNotice = options[0] === '--keep-notice';
const [modules, script, ...pageScripts] = keepNotice ? options.slice(1) : options;
const { minify } = require(path.join(path.resolve(modules), 'terser'));

const read = (file) => fs.readFileSync(file, 'utf8');
const text = pageScripts.length === 0 ? read(script)
  : ['var Module = typeof Module != "undefined" ? Module : {};', ...pageScripts.map(read), read(script)].join('\n');
const notice = keepNotice ? text.match(/^(?:[ \t]*(?:\/\/[^\n]*)?\n)*/)[0] : '';
minify(text, { compress: { pure_getters: false }, mangle: true, format: { comments: false } })
  .then((result) => fs.writeFileSync(script, notice + result.code))
  .catch((error) => {
    console.error(script + ': ' + error.message);
    process.exit(1);
  });

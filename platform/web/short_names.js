// Gives the local names of the finished browser script one or two letters, as a
// minifier does: what the page downloads gets smaller, and nothing that the
// page, the module or the WebAssembly code reach by name changes (top-level
// names and properties keep theirs).  Uses the parser and the name mangler that
// come with Emscripten.
//   node short_names.js [--keep-notice] EMSCRIPTEN_ROOT SCRIPT [PAGE_SCRIPT...]
// rewrites SCRIPT; the page's scripts, if given, go in front of it (the game's
// script is the page's scripts and then the module's own, which sets up Module
// from the one they made).  --keep-notice keeps the comment lines the script
// opens with (a copyright and permission notice) as they are.
'use strict';
const fs = require('fs');
const path = require('path');

const options = process.argv.slice(2);
const keepNotice = options[0] === '--keep-notice';
const [root, script, ...pageScripts] = keepNotice ? options.slice(1) : options;
const acorn = require('acorn');
const terser = require(path.join(root, 'third_party', 'terser', 'terser.js'));

const read = (file) => fs.readFileSync(file, 'utf8');
const text = pageScripts.length === 0 ? read(script)
  : ['var Module = typeof Module != "undefined" ? Module : {};', ...pageScripts.map(read), read(script)].join('\n');
const notice = keepNotice ? text.match(/^(?:[ \t]*(?:\/\/[^\n]*)?\n)*/)[0] : '';
const tree = terser.AST_Node.from_mozilla_ast(acorn.parse(text, { ecmaVersion: 2021 }));
tree.figure_out_scope({});
tree.compute_char_frequency({});
tree.mangle_names({});
fs.writeFileSync(script, notice + tree.print_to_string({ beautify: false }));

// Gives the local names of the finished browser script one or two letters, as a
// minifier does: what the page downloads gets smaller, and nothing that the
// page, the module or the WebAssembly code reach by name changes (top-level
// names and properties keep theirs).  Uses the parser and the name mangler that
// come with Emscripten.
//   node short_names.js EMSCRIPTEN_ROOT SCRIPT   (rewrites SCRIPT)
'use strict';
const fs = require('fs');
const path = require('path');

const [root, script] = process.argv.slice(2);
const acorn = require('acorn');
const terser = require(path.join(root, 'third_party', 'terser', 'terser.js'));

const tree = terser.AST_Node.from_mozilla_ast(acorn.parse(fs.readFileSync(script, 'utf8'), { ecmaVersion: 2021 }));
tree.figure_out_scope({});
tree.compute_char_frequency({});
tree.mangle_names({});
fs.writeFileSync(script, tree.print_to_string({ beautify: false }));

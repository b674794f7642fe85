// The names that the module's script must keep when Closure Compiler shrinks it:
// every property that the page's scripts use or define (Module.sapperon and all
// that hangs from it, the objects the game hands over, ...), written as Closure's
// externs.  The game's JavaScript in C++ (EM_JS) reaches the page through these
// names, and the page's scripts are not compiled with the module's, so that a
// name used on one side only is never renamed on the other.
//   node page_names.js OUTPUT SCRIPT...
'use strict';
const fs = require('fs');
const acorn = require('acorn');

const [output, ...scripts] = process.argv.slice(2);
const names = new Set();

function visit(node) {
  if (!node || typeof node.type !== 'string') return;
  if (node.type === 'MemberExpression' && !node.computed) names.add(node.property.name);
  if ((node.type === 'Property' || node.type === 'MethodDefinition') && !node.computed) {
    names.add(node.key.type === 'Identifier' ? node.key.name : String(node.key.value));
  }
  for (const value of Object.values(node)) {
    if (Array.isArray(value)) value.forEach(visit);
    else if (value && typeof value === 'object') visit(value);
  }
}

for (const script of scripts) visit(acorn.parse(fs.readFileSync(script, 'utf8'), { ecmaVersion: 2021 }));
const valid = [...names].filter((name) => /^[A-Za-z_$][\w$]*$/.test(name)).sort();
fs.writeFileSync(output, '/** @externs */\nvar SapperonPageNames;\n' +
                 valid.map((name) => 'SapperonPageNames.' + name + ';\n').join(''));

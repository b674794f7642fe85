// The single-file page: the coder that packs its scripts and module gives back
// exactly what it packed, and the page as shipped stays within its size.
//
//   SAPPERON_WEB_SHIPPED_SITE=build/web/platform/web/site node --test tests/web/single.test.mjs
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const site = resolve(process.env.SAPPERON_WEB_SITE || join(root, 'build', 'web', 'platform', 'web', 'test-site'));
const shipped = resolve(process.env.SAPPERON_WEB_SHIPPED_SITE || join(site, '..', 'site'));
const require = createRequire(import.meta.url);
const { sapperonCode } = require(join(root, 'platform', 'web', 'unpack.js'));
const SINGLE_PAGE_LIMIT = 70 * 1024;

// bytes that no model predicts, the same every run
function noise(length) {
  const bytes = new Uint8Array(length);
  for (let i = 0, x = 12345; i < length; i++) bytes[i] = (x = (Math.imul(x, 1103515245) + 12345) >>> 0) >>> 24;
  return bytes;
}

test('what is packed unpacks as it was', () => {
  const module = readFileSync(join(shipped, '..', 'single', 'sapperon.wasm'));
  const cases = {
    nothing: new Uint8Array(0),
    'one byte': Uint8Array.of(255),
    // a match that runs on far past the longest length it counts
    'a long run': new Uint8Array(100000).fill(7),
    noise: noise(30000),
    'text in UTF-8': new TextEncoder().encode('Taste \u00fcbers Feld \u2192 '.repeat(500)),
    'the game\u2019s module': module,
  };
  for (const [name, bytes] of Object.entries(cases)) {
    const packed = sapperonCode(bytes, bytes.length, true);
    assert.deepEqual(sapperonCode(packed, bytes.length, false), new Uint8Array(bytes), name);
  }
});

test('the single-file page is at most 70 KB gzip', (t) => {
  const size = gzipSync(readFileSync(join(shipped, 'sapperon.html')), { level: 9 }).length;
  t.diagnostic(`single-file page: ${(size / 1024).toFixed(1)} KB gzip (${size} bytes)`);
  assert.ok(size <= SINGLE_PAGE_LIMIT, `${size} bytes`);
});

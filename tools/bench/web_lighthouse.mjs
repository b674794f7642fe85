#!/usr/bin/env node
// Lighthouse on the shipped browser game, served from 127.0.0.1 as any static host
// serves it (tests/web/server.mjs): the desktop and the mobile preset, each run
// RUNS times, with the scores of performance, accessibility and best practices and
// the figures behind performance (total blocking time, layout shift, largest
// contentful paint).
//
// Build first (cmake --preset web && cmake --build --preset web), install
// Lighthouse in a scratch folder (npm install lighthouse@12), then:
//   LIGHTHOUSE=SCRATCH/node_modules/.bin/lighthouse node tools/bench/web_lighthouse.mjs [site directory] [RUNS]
import { execFile } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const { serve } = await import(join(root, 'tests', 'web', 'server.mjs'));

const site = resolve(process.argv[2] || join(root, 'build', 'web', 'platform', 'web', 'site'));
const runs = Number(process.argv[3] || 2);
const lighthouse = process.env.LIGHTHOUSE || 'lighthouse';
const chrome = process.env.CHROMIUM || '/usr/bin/chromium';

const server = await serve(site);
const folder = mkdtempSync(join(tmpdir(), 'sapperon-lighthouse-'));
try {
  for (let run = 1; run <= runs; run++) {
    for (const preset of ['desktop', 'mobile']) {
      const out = join(folder, `${preset}-${run}.json`);
      // (not a synchronous call: the server answers from this process)
      await promisify(execFile)(lighthouse, [server.url + 'index.html', ...(preset === 'desktop' ? ['--preset=desktop'] : []),
        '--chrome-flags=--headless=new --no-sandbox --disable-gpu', '--only-categories=performance,accessibility,best-practices',
        '--output=json', `--output-path=${out}`, '--quiet'], { env: { ...process.env, CHROME_PATH: chrome } });
      const report = JSON.parse(readFileSync(out, 'utf8'));
      const score = (name) => Math.round(report.categories[name].score * 100);
      const audit = (name) => report.audits[name].numericValue;
      console.log(`${preset} ${run} (Lighthouse ${report.lighthouseVersion}, ${report.fetchTime}): ` +
                  `performance ${score('performance')}, accessibility ${score('accessibility')}, ` +
                  `best practices ${score('best-practices')}; total blocking time ${Math.round(audit('total-blocking-time'))} ms, ` +
                  `layout shift ${audit('cumulative-layout-shift').toFixed(3)}, ` +
                  `largest contentful paint ${Math.round(audit('largest-contentful-paint'))} ms`);
      for (const [name, category] of Object.entries(report.categories)) {
        for (const ref of category.auditRefs) {
          const failed = report.audits[ref.id];
          if (ref.weight > 0 && failed.score !== null && failed.score < 1 && name !== 'performance')
            console.log(`  ${name}: ${failed.title}`);
        }
      }
    }
  }
} finally {
  rmSync(folder, { recursive: true, force: true });
  await server.close();
}

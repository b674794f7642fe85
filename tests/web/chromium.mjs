// Headless Chromium as the browser tests start it: the system's own browser, with
// nothing of its own that reaches out to the network.
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

import { serve } from './server.mjs';

export function launchChromium() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--no-first-run', '--disable-quic'],
  });
}

// The browser and a server of the site's files for the tests of one file, started
// before its first test and closed after its last.
export function shareBrowser(site) {
  const shared = { browser: null, server: null };
  before(async () => {
    shared.server = await serve(site);
    shared.browser = await launchChromium();
  });
  after(async () => {
    await shared.browser?.close();
    await shared.server?.close();
  });
  return shared;
}

// What the browser test and the browser benchmark share: the web build's server on 127.0.0.1
// (tools/serve.js), finding and starting the system's Chromium headless with SwiftShader's WebGL, and
// the skip rule for a machine without them.
'use strict';
const fs = require('fs');
const path = require('path');

const SKIP = 77;

function skipOrFail(why) {
  if (process.env.VELVET_REQUIRE_BROWSER_TEST === '1') {
    console.error(`FAIL: ${why} (VELVET_REQUIRE_BROWSER_TEST=1)`);
    process.exit(1);
  }
  console.log(`SKIPPED: ${why}`);
  process.exit(SKIP);
}

// The server `make serve` runs: compressed copies, types and cache headers as a host sends them.
const { serveSite } = require('../../tools/serve.js');

// The given path, VELVET_CHROMIUM, or the first Chromium on PATH.
function findChromium(given) {
  const candidates = [given, process.env.VELVET_CHROMIUM].filter(Boolean);
  for (const dir of (process.env.PATH || '').split(path.delimiter))
    for (const name of ['chromium', 'chromium-browser', 'google-chrome'])
      candidates.push(path.join(dir, name));
  return candidates.find(c => { try { fs.accessSync(c, fs.constants.X_OK); return true; } catch (e) { return false; } });
}

function launchBrowser(playwright, executablePath, extraArgs = []) {
  return playwright.chromium.launch({
    executablePath,
    headless: true,
    // Playwright lets pages play sound without a gesture; a visitor's browser does not.
    ignoreDefaultArgs: ['--autoplay-policy=no-user-gesture-required'],
    args: [
      // WebGL on the CPU, the same on every machine.
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      // Audio only after a gesture, as a visitor's browser has it.
      '--autoplay-policy=document-user-activation-required',
      // No calls home: the test machine has no network beyond localhost.
      '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
      '--disable-default-apps', '--disable-quic',
      ...extraArgs,
    ],
  });
}

module.exports = { SKIP, skipOrFail, serveSite, findChromium, launchBrowser };

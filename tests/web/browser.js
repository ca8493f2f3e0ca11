// What the browser test and the browser benchmark share: a static server for the web build on
// 127.0.0.1, finding and starting the system's Chromium headless with SwiftShader's WebGL, and
// the skip rule for a machine without them.
'use strict';
const fs = require('fs');
const http = require('http');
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

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.css': 'text/css; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
  '.map': 'application/json',
};

// Serves the files under `roots` (first match wins); `extra(req, res)` may answer first.
function serveSite(roots, extra) {
  roots = [].concat(roots).map(r => path.resolve(r));
  const server = http.createServer((req, res) => {
    if (extra && extra(req, res)) return;
    let rel;
    try { rel = decodeURIComponent(new URL(req.url, 'http://x').pathname); } catch (e) { rel = null; }
    for (const root of rel ? roots : []) {
      const file = path.resolve(root, '.' + rel);
      // Nothing outside the served folders, whatever the address says.
      if (file !== root && !file.startsWith(root + path.sep)) continue;
      let st;
      try { st = fs.statSync(file); } catch (e) { continue; }
      if (!st.isFile()) continue;
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                           'Content-Length': st.size, 'Cache-Control': 'no-store' });
      fs.createReadStream(file).pipe(res);
      return;
    }
    res.writeHead(404, { 'Content-Type': 'text/plain' });
    res.end('not found');
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      server.url = `http://127.0.0.1:${server.address().port}`;
      resolve(server);
    });
  });
}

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

#!/usr/bin/env node
// The browser bunnymark: our engine's web build (velvet-bunnymark) and PixiJS 7 move and draw
// the same bouncing sprites in the same headless Chromium (SwiftShader WebGL, frame rate
// uncapped), at each sprite count; prints both frame rates and their ratio (ours / PixiJS).
// The two take turns, several rounds, and each keeps its best round: a busy machine only ever
// slows a round down, and it then slows both alike.
//
//   node bench_web.js --site build/web [--counts 1000,10000,50000] [--seconds 3] [--rounds 3]
'use strict';
const fs = require('fs');
const path = require('path');
const { serveSite, findChromium, launchBrowser } = require('./browser');

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const site = path.resolve(args.site || 'build/web');
const counts = (args.counts || '1000,10000,50000').split(',').map(Number).filter(n => n > 0);
const seconds = +(args.seconds || 3);
const rounds = Math.max(1, +(args.rounds || 3));

function die(why) {
  console.error(`bench-web: ${why}`);
  process.exit(1);
}

async function measure(browser, url) {
  const page = await browser.newPage({ viewport: { width: 768, height: 1024 }, deviceScaleFactor: 1 });
  const errors = [];
  page.on('pageerror', e => errors.push(e.message));
  try {
    await page.goto(url);
    await page.waitForFunction(() => window.benchResult, null, { timeout: (seconds + 120) * 1000, polling: 250 });
    return await page.evaluate(() => window.benchResult);
  } catch (e) {
    throw new Error(`${url}: ${errors[0] || e.message}`);
  } finally {
    await page.close();
  }
}

async function main() {
  const chromium = findChromium(args.chromium);
  if (!chromium) die('Chromium is not installed (Debian: chromium), or set VELVET_CHROMIUM');
  if (!fs.existsSync(path.join(site, 'bench', 'velvet-bunnymark.wasm'))) die(`no web build in ${site}: run make web`);
  let playwright, pixi;
  try { playwright = require('playwright-core'); } catch (e) { playwright = null; }
  // The package's exports do not list its browser bundle, so it is found by its place.
  pixi = path.join(__dirname, 'node_modules', 'pixi.js', 'dist', 'pixi.min.js');
  if (!playwright || !fs.existsSync(pixi)) die('playwright-core or pixi.js is not installed: npm ci --prefix tests/web');
  const server = await serveSite(site, (req, res) => {
    if (new URL(req.url, 'http://x').pathname !== '/bench/pixi.min.js') return false;
    res.writeHead(200, { 'Content-Type': 'text/javascript; charset=utf-8' });
    fs.createReadStream(pixi).pipe(res);
    return true;
  });
  // One browser for both, uncapped: otherwise both would just show the display's 60 Hz.
  const browser = await launchBrowser(playwright, chromium, ['--disable-gpu-vsync', '--disable-frame-rate-limit']);
  const rows = [];
  try {
    const q = `warmup=1000&window=${seconds * 1000}`;
    const best = (a, b) => (!a || b.fps > a.fps ? b : a);
    for (const n of counts) {
      let ours = null, theirs = null;
      for (let r = 0; r < rounds; ++r) {
        ours = best(ours, await measure(browser, `${server.url}/bench/bunnymark.html?count=${n}&${q}`));
        theirs = best(theirs, await measure(browser, `${server.url}/bench/pixi.html?count=${n}&${q}`));
      }
      rows.push({ n, ours, theirs });
      console.log(`  ${n} sprites: ours ${ours.fps.toFixed(1)} fps (${ours.drawCalls} draw calls), ` +
                  `PixiJS ${theirs.version} ${theirs.fps.toFixed(1)} fps (WebGL ${theirs.webgl}), best of ${rounds}`);
    }
  } finally {
    await browser.close();
    server.close();
  }
  console.log('\nbunnymark in headless Chromium (SwiftShader WebGL, uncapped)');
  console.log('  sprites   velvet fps   PixiJS fps   ratio');
  for (const { n, ours, theirs } of rows)
    console.log(`  ${String(n).padStart(7)}   ${ours.fps.toFixed(1).padStart(10)}   ${theirs.fps.toFixed(1).padStart(10)}   ` +
                `${(ours.fps / theirs.fps).toFixed(2).padStart(5)}x`);
}

main().catch(e => die(e && e.message || String(e)));

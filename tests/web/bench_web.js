#!/usr/bin/env node
// The page's load, then the browser bunnymark, in headless Chromium.
//
// Load: our page beside a reference page that holds only what the title needs (the same engine
// and the title's pack, nothing after it: the limit), each loaded fresh, at full speed and on a
// slow phone's line (1.6 Mbit/s down, 150 ms round trip, through the DevTools protocol): bytes
// transferred until the title's first frame, the time to it, and the time until the first tap
// (on play, sent as soon as the title shows) is answered by the girl selection on screen; the
// median of --load-rounds loads, and our figure over the limit's. Then a second visit with the
// network off, from what the service worker kept of a first visit: the title, and the bath that
// first visit played.
//
// Bunnymark: our engine's web build (velvet-bunnymark) and PixiJS 7 move and draw
// the same bouncing sprites in the same headless Chromium (SwiftShader WebGL, frame rate
// uncapped), at each sprite count; prints both frame rates and their ratio (ours / PixiJS).
// The two take turns, several rounds, and each keeps its best round: a busy machine only ever
// slows a round down, and it then slows both alike.
//
//   node bench_web.js --site build/web [--counts 1000,10000,50000] [--seconds 3] [--rounds 3]
//                     [--load-rounds 3] [--parts load,offline,bunnymark]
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
const loadRounds = Math.max(1, +(args['load-rounds'] || 3));
const parts = (args.parts || 'load,offline,bunnymark').split(',');
const os = require('os');
const zlib = require('zlib');
const SLOW = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };
const GOAL = 1.3;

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

function readBuild(dir) {
  const m = /window\.velvetBuild = (.*?);<\/script>/.exec(fs.readFileSync(path.join(dir, 'index.html'), 'utf8'));
  if (!m) die(`${dir}/index.html names no build (run make web)`);
  return JSON.parse(m[1]);
}

// The limit: the same page, engine and title's pack, and nothing more (no other pack, no
// service worker), served the same way.
function referenceSite(dir) {
  const build = readBuild(dir);
  const out = fs.mkdtempSync(path.join(os.tmpdir(), 'velvet-reference-'));
  const title = build.packs.filter(p => build.first.includes(p.name));
  const keep = [build.engine.js.url, build.engine.wasm.url, ...title.map(p => p.url)];
  const page = fs.readFileSync(path.join(dir, 'index.html'), 'utf8');
  const loader = /<script src="(loader\.[0-9a-f]+\.js)"/.exec(page)[1];
  for (const f of [...keep, loader])
    for (const ext of ['', '.br', '.gz']) if (fs.existsSync(path.join(dir, f + ext))) fs.copyFileSync(path.join(dir, f + ext), path.join(out, f + ext));
  const only = { ...build, packs: title, serviceWorker: false };
  const html = Buffer.from(page.replace(/window\.velvetBuild = .*?;<\/script>/, () => `window.velvetBuild = ${JSON.stringify(only)};</script>`)
    .replace(/<link rel="manifest"[^>]*>\n?/, ''));
  fs.writeFileSync(path.join(out, 'index.html'), html);
  fs.writeFileSync(path.join(out, 'index.html.br'), zlib.brotliCompressSync(html));
  fs.writeFileSync(path.join(out, 'index.html.gz'), zlib.gzipSync(html, { level: 9 }));
  return out;
}

const median = xs => [...xs].sort((a, b) => a - b)[xs.length >> 1];

// One fresh load: {bytes, frame, tap} (bytes transferred until the first frame; ms since the
// navigation began to the first frame and to the answered tap).
async function loadOnce(browser, url, slow) {
  const context = await browser.newContext({ viewport: { width: 600, height: 800 }, serviceWorkers: 'block' });
  const page = await context.newPage();
  try {
    if (slow) {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', SLOW);
    }
    await page.goto(url, { waitUntil: 'commit' });
    await page.waitForFunction(() => window.velvet && (velvet.readyAt || velvet.failed), null, { timeout: 180000, polling: 16 });
    const failed = await page.evaluate(() => velvet.failed);
    if (failed) throw new Error(`${url}: ${failed}`);
    const at = await page.evaluate(() => {
      const b = velvet.field('playItem'), r = document.getElementById('canvas').getBoundingClientRect();
      return { x: r.left + (b.x + b.width / 2) / 768 * r.width, y: r.top + (1024 - b.y - b.height / 2) / 1024 * r.height };
    });
    await page.mouse.click(at.x, at.y);
    const tap = await page.waitForFunction(() => velvet.scene === 'girl1_selection' &&
      getComputedStyle(document.getElementById('loading')).display === 'none' && performance.now(),
      null, { timeout: 180000, polling: 16 }).then(h => h.jsonValue());
    const { frame, bytes } = await page.evaluate(() => {
      const nav = performance.getEntriesByType('navigation')[0];
      let n = nav.transferSize;
      for (const r of performance.getEntriesByType('resource')) if (r.responseEnd <= velvet.readyAt) n += r.transferSize;
      return { frame: velvet.readyAt, bytes: n };
    });
    return { bytes, frame, tap };
  } finally {
    await context.close();
  }
}

async function benchLoad(browser, ours, reference) {
  // One load of each first, not counted: the browser's own start-up costs are paid by then.
  await loadOnce(browser, `${ours}/index.html`, false);
  await loadOnce(browser, `${reference}/index.html`, false);
  const rows = [];
  for (const slow of [false, true]) {
    const runs = { ours: [], limit: [] };
    for (let r = 0; r < loadRounds; ++r) {
      runs.ours.push(await loadOnce(browser, `${ours}/index.html`, slow));
      runs.limit.push(await loadOnce(browser, `${reference}/index.html`, slow));
    }
    const pick = list => ({ bytes: median(list.map(x => x.bytes)), frame: median(list.map(x => x.frame)), tap: median(list.map(x => x.tap)) });
    rows.push({ line: slow ? 'slow phone (1.6 Mbit/s, 150 ms)' : 'full speed', ours: pick(runs.ours), limit: pick(runs.limit) });
  }
  console.log(`\npage load in headless Chromium, median of ${loadRounds} fresh loads; the limit is a page holding only the title's needs`);
  console.log('  line                              page     bytes to title   first frame   tap answered');
  for (const row of rows) {
    for (const who of ['ours', 'limit'])
      console.log(`  ${(who === 'ours' ? row.line : '').padEnd(32)}  ${who.padEnd(6)} ${(row[who].bytes / 1e3).toFixed(1).padStart(10)} kB ` +
                  `${(row[who].frame / 1e3).toFixed(2).padStart(11)} s ${(row[who].tap / 1e3).toFixed(2).padStart(12)} s`);
    const r = k => (row.ours[k] / row.limit[k]).toFixed(2) + 'x';
    console.log(`  ${''.padEnd(32)}  ratio  ${r('bytes').padStart(13)} ${r('frame').padStart(13)} ${r('tap').padStart(14)}`);
  }
  const slow = rows[1], ratio = slow.ours.frame / slow.limit.frame;
  console.log(`  slow line, first frame: ${ratio.toFixed(2)}x the limit (goal: within ${GOAL}x): ${ratio <= GOAL ? 'met' : 'NOT met'}`);
}

// A first visit plays to the bath; the second, with the network off, must reach the title and the bath.
async function benchOffline(browser, url) {
  const context = await browser.newContext({ viewport: { width: 600, height: 800 } });
  const page = await context.newPage();
  const click = async field => {
    const at = await page.evaluate(f => {
      const b = velvet.field(f), r = document.getElementById('canvas').getBoundingClientRect();
      return { x: r.left + (b.x + b.width / 2) / 768 * r.width, y: r.top + (1024 - b.y - b.height / 2) / 1024 * r.height };
    }, field);
    await page.mouse.click(at.x, at.y);
  };
  const reach = name => page.waitForFunction(n => velvet.scene === n &&
    getComputedStyle(document.getElementById('loading')).display === 'none', name, { timeout: 60000 }).then(() => true, () => false);
  const toBath = async () => {
    await click('playItem');
    await reach('girl1_selection');
    await click('girlPicture');
    await reach('Level_Screen');
    await click('activityPicture');
    return reach('BathView');
  };
  try {
    await page.goto(`${url}/index.html?record`);
    await page.waitForFunction(() => velvet.ready, null, { timeout: 60000 });
    const first = await toBath();
    // Until the service worker holds what the first visit loaded.
    await page.waitForFunction(async () => {
      if (!navigator.serviceWorker.controller) return false;
      const done = velvet.packs().filter(p => p.state === 'done').length;
      let kept = 0;
      for (const key of await caches.keys()) kept += (await (await caches.open(key)).keys()).filter(r => /pack-/.test(r.url)).length;
      return done === velvet.packs().length && kept >= done;
    }, null, { timeout: 120000, polling: 500 });
    await context.setOffline(true);
    const t0 = Date.now();
    await page.reload();
    const title = await page.waitForFunction(() => velvet.ready || velvet.failed, null, { timeout: 60000 })
      .then(() => page.evaluate(() => !velvet.failed), () => false);
    const titleMs = Date.now() - t0;
    const bath = title && await toBath();
    const standIns = await page.evaluate(() => velvet.log.filter(l => /^texture: .*stand-in/.test(l)).length);
    console.log('\nsecond visit with the network off (from the service worker\'s copy of a first visit that played the bath)');
    console.log(`  title: ${title ? `reached in ${(titleMs / 1e3).toFixed(2)} s` : 'NOT reached'}; ` +
                `the bath visited before: ${first && bath && !standIns ? 'reached, with its own pictures' : `NOT reached whole (${standIns} stand-ins)`}`);
  } finally {
    await context.close();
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
  const refDir = referenceSite(site);
  const refServer = await serveSite(refDir);
  const plain = await launchBrowser(playwright, chromium);
  try {
    if (parts.includes('load')) await benchLoad(plain, server.url, refServer.url);
    if (parts.includes('offline')) await benchOffline(plain, server.url);
  } finally {
    await plain.close();
    refServer.close();
    fs.rmSync(refDir, { recursive: true, force: true });
  }
  if (!parts.includes('bunnymark')) { server.close(); return; }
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

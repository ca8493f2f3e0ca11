#!/usr/bin/env node
// The web page's tools. A player's session replays headless: the page is opened with `?record` and
// played with real pointer events in headless Chromium (the title, the girl selection, the
// activity chooser, the salon's shelf and a few tool drags); the session script and the state
// dump are downloaded through the page's own links, the script is replayed with velvet-play,
// and the replay's scene, frame, fields and globals are compared with the page's dump. The live
// inspector (`?inspect`) shows the running scene's tree beside the game, follows it to the next
// scene, and while its toggle is on a tap selects the node under it instead of reaching the game.
//
//   node record_test.js --site build/web --runner build/release/bin/velvet-play --work DIR
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { serveSite, findChromium, launchBrowser, skipOrFail } = require('./browser');

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const site = path.resolve(args.site || 'build/web');
const work = path.resolve(args.work || 'build/record-test');

let failures = 0;
function check(ok, what, detail) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${ok || detail === undefined ? '' : ': ' + detail}`);
  if (!ok) ++failures;
  return ok;
}

// The differences between two JSON values, as "path: a != b" lines.
function differences(a, b, where, out) {
  if (typeof a !== typeof b || Array.isArray(a) !== Array.isArray(b) || (a === null) !== (b === null)) {
    out.push(`${where}: ${JSON.stringify(a)} != ${JSON.stringify(b)}`);
  } else if (a && typeof a === 'object') {
    const keys = new Set([...Object.keys(a), ...Object.keys(b)]);
    for (const k of keys) differences(a[k], b[k], `${where}.${k}`, out);
  } else if (a !== b) {
    out.push(`${where}: ${JSON.stringify(a)} != ${JSON.stringify(b)}`);
  }
  return out;
}

(async () => {
  let playwright;
  try { playwright = require('playwright-core'); } catch (e) {
    skipOrFail('playwright-core is not installed (npm ci --prefix tests/web)');
  }
  const chromium = findChromium(args.chromium);
  if (!chromium) skipOrFail('Chromium is not installed (Debian: chromium)');
  if (!fs.existsSync(path.join(site, 'index.html'))) skipOrFail(`no web build in ${site}`);
  fs.rmSync(work, { recursive: true, force: true });
  fs.mkdirSync(work, { recursive: true });

  const server = await serveSite(site);
  const browser = await launchBrowser(playwright, chromium);
  const context = await browser.newContext({ viewport: { width: 800, height: 900 }, acceptDownloads: true });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', e => errors.push(e.message));
  await page.goto(`${server.url}/index.html?record`);
  await page.waitForFunction(() => window.velvet && window.velvet.ready, null, { timeout: 60000 });

  const frames = n => page.evaluate(n => new Promise(r => {
    const step = () => (n-- > 0 ? requestAnimationFrame(step) : r());
    step();
  }), n);
  // A field's centre (or a design point) in page pixels.
  async function at(target) {
    return page.evaluate(t => {
      let x, y;
      if (typeof t === 'string') {
        const b = velvet.field(t);
        if (b.error) throw new Error(b.error);
        x = b.x + b.width / 2; y = b.y + b.height / 2;
      } else { [x, y] = t; }
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { x: r.left + x / 768 * r.width, y: r.top + (1024 - y) / 1024 * r.height };
    }, target);
  }
  async function tap(target) {
    const p = await at(target);
    await page.mouse.move(p.x, p.y);
    await page.mouse.down();
    await frames(2);
    await page.mouse.up();
    await frames(3);
  }
  async function drag(from, to, steps) {
    const a = await at(from), b = await at(to);
    await page.mouse.move(a.x, a.y);
    await page.mouse.down();
    await frames(2);
    for (let i = 1; i <= steps; ++i) {
      await page.mouse.move(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps);
      await frames(1);
    }
    await page.mouse.up();
    await frames(3);
  }
  const scene = () => page.evaluate(() => velvet.scene);

  await tap('playItem');
  check(await scene() === 'girl1_selection', 'the play button leads to the girl selection');
  await tap('nextArrow');
  await tap('girlPicture');
  check(await scene() === 'Level_Screen', 'the girl picture leads to the activity chooser');
  await tap('nextArrow');
  await tap('nextArrow');
  await tap('activityPicture');
  check(await scene() === 'new_hair_sallon', 'the chooser starts the salon', await scene());
  await tap('nextPageItem');
  await frames(70);
  await tap('toolShelf[1]');
  await frames(10);
  await drag('shampooBottle', 'pourTarget', 6);
  await tap('shampooBottle');
  await frames(75);
  await drag('brushSprite', [346, 890], 4);
  await drag([346, 890], [350, 880], 8);
  await frames(20);

  // Both files of the same moment: the two links are pressed in one go, between two frames.
  const downloads = [];
  page.on('download', d => downloads.push(d));
  await page.evaluate(() => { document.getElementById('rec-script').click(); document.getElementById('rec-dump').click(); });
  for (let i = 0; i < 50 && downloads.length < 2; ++i) await page.waitForTimeout(100);
  check(downloads.length === 2, 'the margin links offer the script and the dump for download');
  const files = {};
  for (const d of downloads) {
    const file = path.join(work, d.suggestedFilename());
    await d.saveAs(file);
    files[path.extname(file)] = file;
  }
  // The key downloads the script as well.
  const viaKey = page.waitForEvent('download', { timeout: 10000 }).catch(() => null);
  await page.keyboard.press('s');
  const keyed = await viaKey;
  check(keyed && keyed.suggestedFilename() === 'velvet-session.play', 'the S key downloads the session script');
  const barBox = await page.evaluate(() => {
    const b = document.getElementById('record-bar').getBoundingClientRect();
    const c = document.getElementById('canvas').getBoundingClientRect();
    return { overlaps: !(b.bottom <= c.top || b.top >= c.bottom || b.right <= c.left || b.left >= c.right) };
  });
  check(!barBox.overlaps, 'the download links sit in the page margin, outside the game');
  check(errors.length === 0, 'no script error on the page', errors.join('; '));

  // The live inspector.
  const tab = await context.newPage();
  const tabErrors = [];
  tab.on('pageerror', e => tabErrors.push(e.message));
  await tab.goto(`${server.url}/index.html?inspect`);
  await tab.waitForFunction(() => window.velvet && velvet.ready && window.velvetTools && velvetTools.inspector &&
                                   document.querySelector('#inspector .tree-box .row'), null, { timeout: 60000 });
  const layout = await tab.evaluate(() => {
    const p = document.getElementById('inspector').getBoundingClientRect();
    const c = document.getElementById('canvas').getBoundingClientRect();
    return { apart: p.left >= c.right - 0.5, scene: document.querySelector('#inspector .scene-line').textContent,
             rows: [...document.querySelectorAll('#inspector .tree-box .row .label')].map(r => r.textContent) };
  });
  check(layout.apart, 'the panel sits beside the letterboxed canvas, not over it');
  check(layout.scene.startsWith('HelloWorld') && layout.rows.some(r => r.includes('@playMenu')),
        'the panel shows the title scene\'s tree', JSON.stringify(layout).slice(0, 300));
  const tabAt = async name => tab.evaluate(n => {
    const b = velvet.field(n);
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left + (b.x + b.width / 2) / 768 * r.width, y: r.top + (1024 - (b.y + b.height / 2)) / 1024 * r.height };
  }, name);
  await tab.click('#inspector .pick-toggle input');
  let p = await tabAt('playItem');
  await tab.mouse.click(p.x, p.y);
  await tab.waitForTimeout(400);
  const picked = await tab.evaluate(() => ({ sel: velvetTools.inspector.selected(), scene: velvet.scene,
    ready: document.querySelector('#inspector .ready-line') && document.querySelector('#inspector .ready-line').textContent }));
  check(picked.sel && picked.sel.field === 'playItem' && picked.ready === 'tap @playItem',
        'with the toggle on, a tap on the play button selects it', JSON.stringify(picked));
  check(picked.scene === 'HelloWorld', 'and the tap does not reach the game');
  await tab.click('#inspector .pick-toggle input');
  await tab.mouse.click(p.x, p.y);
  await tab.waitForFunction(() => velvet.scene === 'girl1_selection', null, { timeout: 10000 }).catch(() => {});
  await tab.waitForTimeout(600);
  const next = await tab.evaluate(() => ({ scene: velvet.scene, line: document.querySelector('#inspector .scene-line').textContent,
    rows: [...document.querySelectorAll('#inspector .tree-box .row .label')].map(r => r.textContent) }));
  check(next.scene === 'girl1_selection' && next.line.startsWith('girl1_selection') && next.rows.some(r => r.includes('@girlPicture')),
        'with the toggle off the tap reaches the game, and the panel follows it to the girl selection', JSON.stringify(next).slice(0, 300));
  check(tabErrors.length === 0, 'no script error on the live page', tabErrors.join('; '));
  await browser.close();
  server.close();
  if (!check(files['.play'] && files['.json'], 'both files were saved')) process.exit(1);

  const script = fs.readFileSync(files['.play'], 'utf8');
  check(/^surface \d+ \d+$/m.test(script), 'the script starts with the surface size of the canvas');
  check(/^down \d/m.test(script) && /^move \d/m.test(script) && /^up \d/m.test(script) && /^frames \d+$/m.test(script),
        'the script holds touch phases and frame counts, as the desktop recorder writes them');
  const replayDump = path.join(work, 'replay.json');
  const r = spawnSync(args.runner, ['--dump', replayDump, files['.play']], { encoding: 'utf8', timeout: 120000 });
  if (!check(r.status === 0, 'velvet-play replays the downloaded script', r.stderr)) process.exit(1);
  const live = JSON.parse(fs.readFileSync(files['.json'], 'utf8'));
  const replay = JSON.parse(fs.readFileSync(replayDump, 'utf8'));
  check(live.scene === 'new_hair_sallon' && replay.scene === live.scene, `the replay ends in the page's scene (${replay.scene})`);
  check(replay.frame === live.frame, `the replay ends on the page's frame (${replay.frame} / ${live.frame})`);
  const g = differences(live.globals, replay.globals, 'globals', []);
  check(g.length === 0, 'the replay has the page\'s globals', g.slice(0, 5).join('; '));
  const f = differences(live.fields, replay.fields, 'fields', []);
  check(f.length === 0 && Object.keys(live.fields).length > 20, `the replay has the page's fields (${Object.keys(live.fields).length})`,
        f.slice(0, 8).join('; '));

  console.log(failures ? `${failures} check(s) failed` : 'all checks passed');
  process.exit(failures ? 1 : 0);
})().catch(e => { console.error(e); process.exit(1); });

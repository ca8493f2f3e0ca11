#!/usr/bin/env node
// The inspector page that `velvet-play --inspect` writes, opened in headless Chromium with every
// request but the page itself refused: the stops of a walk through every kind of screen, a
// click at the centre of a known field's box selects that field (the touch rule of the page
// agrees with the engine's router at its sample points), hovering a tree row outlines the node
// on the picture, the timeline switches stops, a diff names what changed, and the page asked
// for nothing over the network.
//
//   node inspector_test.js --runner build/release/bin/velvet-play --script tests/web/inspect.play --work DIR
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { findChromium, launchBrowser, skipOrFail } = require('./browser');

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const work = path.resolve(args.work || 'build/inspector-test');

let failures = 0;
function check(ok, what, detail) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${ok || detail === undefined ? '' : ': ' + detail}`);
  if (!ok) ++failures;
  return ok;
}

// The field a click at the centre of its box must select, per stop of inspect.play.
const EXPECTED = [
  { scene: 'HelloWorld', fields: ['playItem', 'soundItem'] },
  { scene: 'girl1_selection', fields: [] },
  { scene: 'girl1_selection', fields: [] },
  { scene: 'Level_Screen', fields: [] },
  { scene: 'BathView', fields: ['settingsItem'] },
  { scene: 'BathView', fields: ['homeItem', 'moreItem', 'dressupviewItem', 'settingsItem'] },
  { scene: 'wedding_makeover', fields: ['toolPanel[0]', 'nextArrowItem', 'settingsItem'] },
  { scene: 'new_hair_sallon', fields: ['toolShelf[1]', 'nextPageItem', 'settingsItem'] },
  { scene: 'weddingmakeup', fields: ['settingsItem', 'nextPageItem'] },
  { scene: 'dressup_girl1', fields: ['mainColumn[201]', 'upArrowItem', 'settingsItem'] },
  { scene: 'dressup_girl1', fields: ['mainColumn[202]'] },
];

(async () => {
  let playwright;
  try { playwright = require('playwright-core'); } catch (e) {
    skipOrFail('playwright-core is not installed (npm ci --prefix tests/web)');
  }
  const chromium = findChromium(args.chromium);
  if (!chromium) skipOrFail('Chromium is not installed (Debian: chromium)');

  fs.rmSync(work, { recursive: true, force: true });
  const dir = path.join(work, 'page');
  const run = spawnSync(args.runner, ['--inspect', dir, args.script], { encoding: 'utf8', timeout: 120000 });
  if (!check(run.status === 0, 'velvet-play --inspect plays the script', run.stderr)) process.exit(1);
  const page = path.join(dir, 'index.html');
  const size = fs.statSync(page).size;
  check(size < 5 * 1024 * 1024, `the page of ${EXPECTED.length - 1} stops stays under 5 MB`, `${size} bytes`);

  const browser = await launchBrowser(playwright, chromium);
  const context = await browser.newContext({ viewport: { width: 1400, height: 1000 } });
  const asked = [];
  const pageUrl = 'file://' + page;
  await context.route('**/*', route => {
    const url = route.request().url();
    if (url.startsWith('file://') && url.endsWith('/index.html')) return route.continue();
    asked.push(url);
    return route.abort();
  });
  const tab = await context.newPage();
  const errors = [];
  tab.on('pageerror', e => errors.push(e.message));
  tab.on('request', r => { const u = r.url(); if (!u.startsWith('data:') && !(u.startsWith('file://') && u.endsWith('/index.html'))) asked.push(u); });
  await tab.goto(pageUrl);
  await tab.waitForFunction(() => window.inspector && document.querySelector('.tree-box .row'));

  const stops = await tab.evaluate(() => inspector.stops());
  check(stops.length === EXPECTED.length, `one stop per shot and dump line and one at the end (${stops.length})`);
  check(stops.every(s => s.screenshot), 'every stop has its screenshot');
  check(stops[EXPECTED.length - 1].why === 'end of the script', 'the last stop is the end of the script');
  check(JSON.stringify(stops.map(s => s.scene)) === JSON.stringify(EXPECTED.map(e => e.scene)),
        'the stops are in the scenes the script went through', JSON.stringify(stops.map(s => s.scene)));

  const selfCheck = await tab.evaluate(() => inspector.check());
  const bad = selfCheck.reduce((n, c) => n + c.mismatches.length, 0);
  const checked = selfCheck.reduce((n, c) => n + c.checked, 0);
  check(checked > 1000 && bad === 0, `the page's touch rule gives the engine's answer at all ${checked} sample points`,
        JSON.stringify(selfCheck.map(c => c.mismatches.slice(0, 2))));
  check(await tab.evaluate(() => document.querySelector('.warn').textContent === ''), 'the page shows no disagreement warning');

  // A click where `tap @field` would touch selects that field.
  for (let i = 0; i < EXPECTED.length; ++i) {
    for (const field of EXPECTED[i].fields) {
      const r = await tab.evaluate(([i, field]) => {
        const n = inspector.snapshot(i).nodes.find(n => n.field === field);
        if (!n) return { missing: true };
        return inspector.select(i, n.box[0] + n.box[2] / 2, n.box[1] + n.box[3] / 2);
      }, [i, field]);
      check(!r.missing && r.field === field && r.type === 'MenuItem' && r.picture !== '',
            `stop ${i + 1} (${EXPECTED[i].scene}): selecting at the centre of @${field} returns it`, JSON.stringify(r).slice(0, 200));
    }
  }
  // Where no handler claims, the scene layer is reached and the topmost drawn node is told apart.
  const bg = await tab.evaluate(() => inspector.select(0, 700, 300));
  check(bg.type === 'Layer' && bg.handler && !bg.handler.targeted && bg.drawn.field !== '',
        'off every button the touch reaches the scene layer, and the picture drawn there is named', JSON.stringify(bg));

  // Clicking the picture selects through the same rule and offers a script line.
  await tab.click('.timeline button:nth-child(1)');
  const target = await tab.evaluate(() => {
    const n = inspector.snapshot(0).nodes.find(n => n.field === 'playItem');
    const c = document.querySelector('.stage canvas').getBoundingClientRect();
    return { x: (n.box[0] + n.box[2] / 2) / 768 * c.width, y: (1024 - (n.box[1] + n.box[3] / 2)) / 1024 * c.height };
  });
  await tab.click('.stage canvas', { position: target });
  check(await tab.evaluate(() => document.querySelector('.ready-line').textContent) === 'tap @playItem',
        'clicking the picture on the play button selects it and offers "tap @playItem"');
  check(await tab.evaluate(() => document.querySelector('.tree-box .row.selected .label').textContent.includes('@playItem')),
        'the selected node is marked in the tree');

  // Hovering a row outlines its node on the picture.
  await tab.click('.timeline button:nth-child(5)');
  check(await tab.evaluate(() => inspector.current()) === 4, 'the timeline switches to the fifth stop');
  check(await tab.evaluate(() => document.querySelector('.pick').textContent.startsWith('BathView')), 'its scene is shown');
  const row = tab.locator('.tree-box .row', { hasText: '@settingsItem' }).first();
  // The settings item sits inside its menu; open the rows above it first.
  await tab.evaluate(() => {
    const s = inspector.snapshot(4);
    const n = s.nodes.find(n => n.field === 'settingsItem');
    const x = n.box[0] + n.box[2] / 2, y = n.box[1] + n.box[3] / 2;
    const c = document.querySelector('.stage canvas');
    const r = c.getBoundingClientRect();
    c.dispatchEvent(new MouseEvent('click', { clientX: r.left + x / 768 * r.width, clientY: r.top + (1024 - y) / 1024 * r.height, bubbles: true }));
  });
  await row.hover();
  const outline = await tab.evaluate(() => {
    const o = inspector.hoverOutline();
    if (!o) return null;
    const c = document.querySelector('.stage canvas');
    // The middle of the outline's first edge is drawn in the hover colour.
    const mx = Math.round((o[0][0] + o[1][0]) / 2), my = Math.round((o[0][1] + o[1][1]) / 2);
    let hit = false;
    const ctx = c.getContext('2d');
    for (let dy = -2; dy <= 2 && !hit; ++dy)
      for (let dx = -2; dx <= 2 && !hit; ++dx) {
        const p = ctx.getImageData(mx + dx, my + dy, 1, 1).data;
        hit = p[0] > 200 && p[1] < 120 && p[2] > 120 && p[3] > 200;
      }
    return { corners: o, hit };
  });
  check(outline && outline.hit, 'hovering the @settingsItem row outlines its node on the picture', JSON.stringify(outline));
  await tab.mouse.move(5, 5);
  check(await tab.evaluate(() => inspector.hoverOutline()) === null, 'leaving the row takes the outline away');

  await tab.click('.timeline button:nth-child(8)');
  check(await tab.evaluate(() => inspector.current()) === 7 &&
        await tab.evaluate(() => document.querySelector('.stage img').src.startsWith('data:image/jpeg')),
        'the eighth stop shows its own picture');

  const d = await tab.evaluate(() => inspector.diff(4, 5));
  const home = d.changed.find(c => c.key === '@homeMenu');
  const shown = home && home.props.find(p => p.name === 'visible');
  check(d.appeared.length === 0 && d.vanished.length === 0 && shown && shown.from === false && shown.to === true &&
        home.props.some(p => p.name === 'y'),
        'opening the settings menu shows as @homeMenu turning visible and moving, nothing appearing or vanishing',
        JSON.stringify(d).slice(0, 300));
  const d2 = await tab.evaluate(() => inspector.diff(0, 1));
  check(d2.appeared.length > 0 && d2.vanished.length > 0, 'changing scene shows nodes that appeared and vanished');

  // Without GL the stops have no screenshots: the page says so, draws the nodes' boxes as
  // stand-ins and still selects by the same rule.
  const noGlDir = path.join(work, 'no-gl');
  const noGl = spawnSync(args.runner, ['--inspect', noGlDir, args.script], {
    encoding: 'utf8', timeout: 120000, env: { ...process.env, __EGL_VENDOR_LIBRARY_FILENAMES: '/nonexistent/egl_vendor.json' } });
  if (check(noGl.status === 0, 'without EGL the page is still written', noGl.stderr)) {
    const url = 'file://' + path.join(noGlDir, 'index.html');
    await tab.goto(url);
    await tab.waitForFunction(() => window.inspector && document.querySelector('.tree-box .row'));
    const r = await tab.evaluate(() => {
      const n = inspector.snapshot(0).nodes.find(n => n.field === 'playItem');
      const c = document.querySelector('.stage canvas');
      const px = c.getContext('2d').getImageData(Math.round(c.width / 2), Math.round(c.height / 2), 1, 1).data;
      return { note: document.querySelector('.note').textContent, shots: inspector.stops().some(s => s.screenshot),
               painted: px[3] > 0, sel: inspector.select(0, n.box[0] + n.box[2] / 2, n.box[1] + n.box[3] / 2).field };
    });
    check(/No screenshots/.test(r.note) && !r.shots && r.painted && r.sel === 'playItem',
          'without GL the page says so, draws stand-ins and still selects @playItem', JSON.stringify(r));
  }

  check(errors.length === 0, 'no script error on the page', errors.join('; '));
  check(asked.length === 0, 'the page made no network request', asked.join(', '));
  await browser.close();

  // A bad script line is reported as the runner reports it, and no page is written.
  const badScript = path.join(work, 'bad.play');
  fs.writeFileSync(badScript, 'tap @playItem\nshot a.png\njump 1 2\n');
  const badDir = path.join(work, 'bad-page');
  const bad2 = spawnSync(args.runner, ['--inspect', badDir, badScript], { encoding: 'utf8' });
  check(bad2.status === 2 && bad2.stderr.includes('bad.play:3:') && !fs.existsSync(badDir),
        'a bad line exits 2 naming its line, and nothing is written', `${bad2.status} ${bad2.stderr}`);

  console.log(failures ? `${failures} check(s) failed` : 'all checks passed');
  process.exit(failures ? 1 : 0);
})().catch(e => { console.error(e); process.exit(1); });

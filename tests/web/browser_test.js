#!/usr/bin/env node
// The web build in a real browser: the system's Chromium, headless, with SwiftShader's WebGL,
// driven through real mouse, touch and key events on the canvas. It plays the title, the girl
// selection, the activity chooser and the bath, and checks the game's log lines, the running
// scene and the state the page exposes, the canvas's colours against the stand-in pictures, the
// letterboxed layout, the back key from keys and from the browser's back, the page's visibility
// as the game's lifecycle, a lost and restored WebGL context, music held until the first
// gesture, a high-density screen, a browser without WebGL, and screen views sent through the
// browser's fetch to a configured endpoint and to one that does not answer. On a slow line it
// plays the title, a girl, the bath and the dress-up as their pictures come in, checks that no
// stand-in is ever shown and that every file came compressed, then plays again offline from
// what the page kept; a damaged or cut-off file is fetched again or named in a failure.
//
//   node browser_test.js --site build/web --manifest assets/standins/screens.txt --shots DIR
//                        [--reference build/release/bin/velvet-play|none] [--music yes|no]
//
// --music yes: the build rendered the music track, and the page must play it (not the stand-in).
// With --reference, the title in the canvas is also compared pixel by pixel with the native
// renderer's picture of it (the headless runner's screenshot on a surface of the canvas's size).
//
// Exits 77 (skipped) with a reason when Chromium, the web build or playwright-core is missing;
// with VELVET_REQUIRE_BROWSER_TEST=1 (CI) a missing piece is a failure instead.
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { decodePng } = require('./png');
const http = require('http');
const { serveSite, findChromium, launchBrowser, skipOrFail } = require('./browser');
const { createServer } = require('../../tools/serve.js');

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const site = path.resolve(args.site || 'build/web');
const shots = path.resolve(args.shots || 'build/web-shots');
const manifest = args.manifest || path.join(__dirname, '../../assets/standins/screens.txt');

const DESIGN_W = 768, DESIGN_H = 1024;

// The colour of each stand-in picture, read from the manifest the game draws them from.
function standInColours(file) {
  const colours = {};
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const m = /^(\S+)\s+\d+x\d+\s.*\bcolor=#([0-9a-fA-F]{6})/.exec(line);
    if (m) colours[m[1]] = [0, 2, 4].map(i => parseInt(m[2].substr(i, 2), 16));
  }
  return colours;
}

// The runner's own screenshot of the title on a w x h surface, or null with the reason printed.
function referenceTitle(runner, w, h) {
  if (!runner || runner === 'none') return null;
  const r = spawnSync(runner, ['--surface', `${w}x${h}`, '--shots', shots, '-'],
                      { input: 'shot reference_title.png\n', encoding: 'utf8', timeout: 60000 });
  const file = path.join(shots, 'reference_title.png');
  if (r.status !== 0 || !fs.existsSync(file)) {
    console.log(`note: no reference picture from ${runner} (${(r.stderr || r.error || '').toString().trim().split('\n').pop()}); ` +
                'the title is checked by its colours only');
    return null;
  }
  return decodePng(fs.readFileSync(file));
}

// How far the canvas (at `left`, `top` in the page's screenshot) is from the reference picture.
function difference(shot, left, top, ref) {
  let sum = 0, off = 0;
  for (let y = 0; y < ref.height; ++y)
    for (let x = 0; x < ref.width; ++x) {
      const p = shot.pixel(left + x, top + y), q = ref.pixel(x, y);
      let worst = 0;
      for (let c = 0; c < 3; ++c) {
        const d = Math.abs(p[c] - q[c]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst > 8) ++off;
    }
  const n = ref.width * ref.height;
  return { mean: sum / n / 3, offShare: off / n };
}

let failures = 0;
function check(ok, what, detail) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${ok || detail === undefined ? '' : ': ' + detail}`);
  if (!ok) ++failures;
  return ok;
}
function near(a, b, tol) { return [0, 1, 2].every(i => Math.abs(a[i] - b[i]) <= tol); }

async function main() {
  const chromium = findChromium(args.chromium);
  if (!chromium) skipOrFail('Chromium is not installed (Debian: chromium), or set VELVET_CHROMIUM');
  if (!fs.existsSync(path.join(site, 'index.html')) || !fs.readdirSync(site).some(f => /^velvet-parlor\..*\.wasm$/.test(f)))
    skipOrFail(`no web build in ${site}: emscripten is not installed (Debian: emscripten), or run make web`);
  let playwright;
  try { playwright = require('playwright-core'); } catch (e) {
    skipOrFail('playwright-core is not installed: npm ci --prefix tests/web');
  }
  fs.mkdirSync(shots, { recursive: true });
  const colours = standInColours(manifest);

  // Screen views land here when the page is given an endpoint.
  const views = [];
  const server = await serveSite(site, (req, res) => {
    if (!req.url.startsWith('/collect?')) return false;
    views.push(req.url);
    res.writeHead(200, { 'Content-Type': 'text/plain' });
    res.end('ok');
    return true;
  });
  const browser = await launchBrowser(playwright, chromium);
  try {
    await play(browser, server, colours, views);
    await endpointsFromTheAddress(browser, server, views);
    await playOnASlowLine(browser);
    await damagedFiles(browser, site);
  } finally {
    await browser.close();
    server.close();
  }
  console.log(failures ? `${failures} checks failed` : 'all checks passed');
  process.exit(failures ? 1 : 0);
}

async function play(browser, server, colours, views) {
  // Wider than 3:4, so the game is letterboxed with bars left and right.
  const context = await browser.newContext({ viewport: { width: 900, height: 800 }, hasTouch: true, deviceScaleFactor: 1 });
  // Headless Chromium lets some runs play sound before any gesture and not others; the page is
  // given the rule of a visitor's browser: no sound until the first real (trusted) input event.
  await context.addInitScript(() => {
    const Real = window.AudioContext;
    if (!Real) return;
    window.AudioContext = function (options) {
      const ctx = new Real(options);
      // Not navigator.userActivation: the driver's own script calls count as gestures there.
      let gestured = false;
      for (const t of ['pointerdown', 'touchend', 'keydown'])
        window.addEventListener(t, e => { if (e.isTrusted) gestured = true; }, true);
      const allowed = () => gestured;
      const state = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(Real.prototype), 'state').get;
      Object.defineProperty(ctx, 'state', { get: () => (allowed() ? state.call(ctx) : 'suspended') });
      const resume = ctx.resume.bind(ctx);
      ctx.resume = () => (allowed() ? resume() : Promise.reject(new DOMException('no gesture yet', 'NotAllowedError')));
      return ctx;
    };
  });
  const page = await context.newPage();
  const consoleErrors = [];
  page.on('pageerror', e => consoleErrors.push(e.message));
  page.on('console', m => { if (m.type() === 'error') consoleErrors.push(m.text()); });

  const dump = () => page.evaluate(() => velvet.dump());
  const sceneIs = (name, timeout = 10000) =>
    page.waitForFunction(n => velvet.scene === n, name, { timeout }).then(() => true, () => false);
  // Design units (y up) of a field's centre, as a point on the page.
  async function pointOf(field) {
    return page.evaluate(({ field, W, H }) => {
      const b = velvet.field(field);
      if (b.error) throw new Error(b.error);
      const r = document.getElementById('canvas').getBoundingClientRect();
      const x = b.x + b.width / 2, y = b.y + b.height / 2;
      return { x: r.left + x / W * r.width, y: r.top + (H - y) / H * r.height };
    }, { field, W: DESIGN_W, H: DESIGN_H });
  }
  async function designToPage(x, y) {
    return page.evaluate(({ x, y, W, H }) => {
      const r = document.getElementById('canvas').getBoundingClientRect();
      return { x: r.left + x / W * r.width, y: r.top + (H - y) / H * r.height };
    }, { x, y, W: DESIGN_W, H: DESIGN_H });
  }
  const frames = n => page.evaluate(n => new Promise(done => {
    const step = () => (n-- > 0 ? requestAnimationFrame(step) : done());
    step();
  }), n);
  async function click(field) {
    const p = await pointOf(field);
    await page.mouse.move(p.x, p.y);
    await page.mouse.down();
    await frames(2);
    await page.mouse.up();
    await frames(2);
  }
  async function touch(field) {
    const p = await pointOf(field);
    await page.touchscreen.tap(p.x, p.y);
    await frames(2);
  }
  async function screenshot(name) {
    const png = await page.screenshot({ path: path.join(shots, name) });
    return decodePng(png);
  }
  async function colourAt(img, x, y) {
    const p = await designToPage(x, y);
    return img.pixel(p.x, p.y);
  }

  // ---- title --------------------------------------------------------------------------------
  await page.goto(`${server.url}/index.html?record`);
  const ready = await page.waitForFunction(() => velvet.ready || velvet.failed, null, { timeout: 60000 })
    .then(() => page.evaluate(() => velvet.failed || 'ready'), e => 'no first frame: ' + e.message);
  if (!check(ready === 'ready', 'the page loads and draws its first frame', ready)) return;
  check(await sceneIs('HelloWorld'), 'the title runs', await page.evaluate(() => velvet.scene));
  const log = await page.evaluate(() => velvet.log);
  check(log.includes('winsize :  x = 768  y = 1024'), 'the title logged its window size to the page', log.slice(0, 3));
  check((await dump()).log.length === log.length, "the page's log lines are the game's log");
  check(await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display === 'none'),
        'the loading bar is gone once the game runs');

  const box = await page.evaluate(() => {
    const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, pw: c.width, ph: c.height };
  });
  check(box.width === 600 && box.height === 800 && box.left === 150 && box.top === 0 && box.pw === 600 && box.ph === 800,
        'the canvas fills the window at 3:4, centred between bars', JSON.stringify(box));

  const audioBefore = await page.evaluate(() => velvet.audio());
  check(audioBefore && audioBefore.music && audioBefore.musicPlaying && !audioBefore.musicSounding &&
        audioBefore.context !== 'running', 'the music waits for the first gesture', JSON.stringify(audioBefore));

  await frames(3);
  const title = await screenshot('title.png');
  const fieldPoint = async (field, dx) => {
    const b = await page.evaluate(f => velvet.field(f), field);
    return [b.x + b.width / 2 + dx * b.width, b.y + b.height / 2];
  };
  // What the title should show at a design point: the native renderer's picture where there is
  // one (it draws the same pictures, drawn art included), else the stand-in's manifest colour.
  const reference = referenceTitle(args.reference, box.pw, box.ph);
  const expectedAt = async (x, y, standIn) => {
    if (!reference) return colours[standIn];
    const p = await designToPage(x, y);
    return reference.pixel(Math.round(p.x - box.left), Math.round(p.y - box.top));
  };
  const titlePoints = { wall: [60, 960], name: await fieldPoint('titleSprite', -0.35), play: await fieldPoint('playItem', -0.35) };
  const titleExpected = {
    wall: await expectedAt(...titlePoints.wall, 'mainscreen_BG.png'),
    name: await expectedAt(...titlePoints.name, 'NAME.png'),
    play: await expectedAt(...titlePoints.play, 'PLAY.png'),
  };
  const wallColour = await colourAt(title, ...titlePoints.wall);
  check(near(wallColour, titleExpected.wall, 6), "the canvas shows the title's background colour",
        `${wallColour} vs ${titleExpected.wall}`);
  const nameColour = await colourAt(title, ...titlePoints.name);
  check(near(nameColour, titleExpected.name, 6), "the canvas shows the title's name plate", `${nameColour} vs ${titleExpected.name}`);
  const playColour = await colourAt(title, ...titlePoints.play);
  check(near(playColour, titleExpected.play, 6), "the canvas shows the title's play button", `${playColour} vs ${titleExpected.play}`);
  if (reference) {
    const d = difference(title, box.left, box.top, reference);
    check(d.mean < 0.5 && d.offShare < 0.001, "the canvas shows the title as the native renderer draws it, labels and all",
          `mean difference ${d.mean.toFixed(3)}, ${(d.offShare * 100).toFixed(3)}% of pixels off by more than 8`);
  }
  const barColour = title.pixel(40, 400);
  check(!near(barColour, titleExpected.wall, 20), 'the bars beside the game are the page, not the game', `${barColour}`);

  // ---- play (mouse), after the window changed shape ------------------------------------------
  await page.setViewportSize({ width: 600, height: 1000 });
  await frames(3);
  const tall = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().toJSON());
  check(tall.width === 600 && tall.height === 800 && tall.top === 100, 'a taller window letterboxes above and below',
        JSON.stringify(tall));
  await click('playItem');
  check(await sceneIs('girl1_selection'), 'a mouse click on play opens the girl selection', await page.evaluate(() => velvet.scene));
  const sounding = await page.waitForFunction(() => velvet.audio().musicSounding, null, { timeout: 10000 })
    .then(() => true, () => false);
  check(sounding, 'the music starts with the first gesture', JSON.stringify(await page.evaluate(() => velvet.audio())));
  // The track the build rendered, decoded without the encoder's priming and padding: whole bars
  // (2.4 s at 44.1 kHz) of a minute or more, so its loop wraps in time. Only a build without the
  // synthesiser plays the stand-in tune.
  const music = await page.evaluate(() => velvet.audio());
  if (args.music === 'yes') {
    check(!music.musicStandIn && music.musicSeconds >= 60 && music.musicRate === 44100 && music.musicFrames % 105840 === 0,
          'the page plays the rendered track, a loop of whole bars', JSON.stringify(music));
  } else {
    check(music.musicStandIn, 'without a rendered track the page plays the stand-in tune', JSON.stringify(music));
  }

  // ---- girl (touch) -----------------------------------------------------------------------------
  const before = (await dump()).fields.carouselIndex;
  await touch('nextArrow');
  await page.waitForTimeout(400);
  const after = (await dump()).fields.carouselIndex;
  check(before === 1 && after === 2, 'a touch on the next arrow turns the carousel', `${before} -> ${after}`);
  await touch('girlPicture');
  check(await sceneIs('Level_Screen'), 'a touch on the girl opens the activity chooser', await page.evaluate(() => velvet.scene));
  const girl = (await dump()).globals.girlid;
  check(girl === 2, 'the second girl is chosen', girl);

  // ---- chooser and bath (mouse) -------------------------------------------------------------------
  await click('activityPicture');
  check(await sceneIs('BathView'), 'the chooser opens the bath', await page.evaluate(() => velvet.scene));
  await page.waitForTimeout(500);
  const handle0 = (await dump()).fields.tapHandle.picture;
  await click('tapHandle');
  await page.waitForTimeout(300);
  const handle1 = (await dump()).fields.tapHandle.picture;
  check(handle0 !== handle1, 'a click on the tap turns its handle', `${handle0} -> ${handle1}`);
  // Shampoo dragged onto her hair with the mouse held down: it snaps on the move after the one
  // that brought it there, pours, and the foam is done some five seconds later.
  const from = await pointOf('shampooButton'), to = await pointOf('headArea');
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await frames(2);
  await page.mouse.move(to.x, to.y, { steps: 6 });
  await frames(2);
  await page.mouse.move(to.x + 1, to.y);
  await frames(2);
  await page.mouse.up();
  const poured = await page.waitForFunction(() => velvet.dump().fields.shampooApplied === true, null, { timeout: 15000 })
    .then(() => true, () => false);
  const bath = await dump();
  check(poured, 'shampoo dragged onto her hair foams it', JSON.stringify(bath.fields.shampooBottle));
  await screenshot('bath.png');
  const viewLog = bath.log.filter(l => l.startsWith('error buffer: '));
  check(viewLog.length >= 3 && viewLog.every(l => l === 'error buffer: no endpoint configured'),
        'with no endpoint in the address, every screen view reports that none is configured', viewLog.slice(-2));

  // ---- back: Escape, the browser's back, Backspace --------------------------------------------
  await page.keyboard.press('Escape');
  check(await sceneIs('girl1_selection'), "Escape is the bath's back key", await page.evaluate(() => velvet.scene));
  await page.goBack({ waitUntil: 'commit' }).catch(() => null);
  check(await sceneIs('HelloWorld'), "the browser's back is the back key, and the page stays",
        `${await page.evaluate(() => velvet.scene)} at ${page.url()}`);
  const hostBefore = (await dump()).host.length;
  await page.keyboard.press('Backspace');
  await frames(3);
  const host = (await dump()).host;
  check(host.length > hostBefore && host[host.length - 1] === 'getInstance', "Backspace is the title's back key", host.slice(-2));

  // ---- visibility: hidden is the background, visible the foreground --------------------------------
  const setHidden = hidden => page.evaluate(hidden => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => hidden });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  const away = await dump();
  const quiet = await page.evaluate(() => velvet.audio());
  await page.waitForTimeout(400);
  const still = await dump();
  check(away.audio.music_paused && away.log[away.log.length - 1] === 'applicationDidEnterBackground',
        'a hidden page sends the game to the background', away.log.slice(-1));
  check(still.frame === away.frame && still.time === away.time, 'no frames and no game time while hidden',
        `${away.frame} -> ${still.frame}`);
  await setHidden(false);
  await frames(3);
  const back = await dump();
  const loud = await page.evaluate(() => velvet.audio());
  check(!quiet.musicSounding && quiet.musicPlace > 0 && loud.musicSounding && loud.musicPlace >= quiet.musicPlace &&
        loud.musicPlace - quiet.musicPlace < 1.5, 'the music stops while hidden and goes on where it was',
        `${JSON.stringify(quiet)} -> ${JSON.stringify(loud)}`);
  check(!back.audio.music_paused && back.log.includes('applicationWillEnterForeground') && back.frame > still.frame &&
        back.time - still.time < 0.2, 'a visible page brings it back without a jump in time',
        `frame ${back.frame}, time ${still.time} -> ${back.time}`);

  // ---- WebGL context lost and restored ---------------------------------------------------------------
  await page.evaluate(() => {
    window.loser = document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context');
    window.loser.loseContext();
  });
  const lost = await page.waitForFunction(() => velvet.notes.includes('WebGL context lost'), null, { timeout: 5000 })
    .then(() => true, () => false);
  check(lost, 'the game notices a lost context');
  await page.evaluate(() => window.loser.restoreContext());
  const restored = await page.waitForFunction(() => velvet.notes.includes('WebGL context restored'), null, { timeout: 5000 })
    .then(() => true, () => false);
  check(restored, 'and takes the restored one');
  await frames(5);
  const again = await screenshot('title_after_context_loss.png');
  const wallAgain = await colourAt(again, ...titlePoints.wall), playAgain = await colourAt(again, ...titlePoints.play);
  check(near(wallAgain, titleExpected.wall, 6) && near(playAgain, titleExpected.play, 6),
        'the title is drawn again after the context came back', `${wallAgain} / ${playAgain}`);
  await click('playItem');
  check(await sceneIs('girl1_selection'), 'and still takes clicks');
  check(consoleErrors.length === 0, 'no script errors on the page', consoleErrors.slice(0, 3));
  await context.close();

  // ---- settings from the address: screen views go to the endpoint through fetch ---------------------
  // (On a high-density screen: twice the pixels in the canvas, and clicks still land.)
  const withEndpoint = await browser.newContext({ viewport: { width: 600, height: 800 }, deviceScaleFactor: 2 });
  const p2 = await withEndpoint.newPage();
  const endpoint = encodeURIComponent(`${server.url}/collect`);
  await p2.goto(`${server.url}/index.html?record&analytics-endpoint=${endpoint}&tracking-id=UA-4711-2`);
  await p2.waitForFunction(() => velvet.ready, null, { timeout: 60000 });
  const answered = await p2.waitForFunction(() => velvet.log.includes('Success. Thank You'), null, { timeout: 10000 })
    .then(() => true, () => false);
  check(views.length >= 1 && /[?&]cd=Helloworld(&|$)/.test(views[0]) && /[?&]tid=UA-4711-2(&|$)/.test(views[0]),
        "the title's screen view reaches the configured endpoint", views[0]);
  check(answered, "the endpoint's answer reaches the game", (await p2.evaluate(() => velvet.log)).slice(-4));
  const shown = (await p2.evaluate(() => velvet.log.concat(velvet.notes))).filter(l => l.includes('UA-4711-2'));
  check(shown.length === 0, 'the tracking id is not written to the log', shown);
  const dense = await p2.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  check(dense[0] === 1200 && dense[1] === 1600, 'a high-density screen gets a canvas of its own pixels', dense);
  const play = await p2.evaluate(() => {
    const b = velvet.field('playItem'), r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left + (b.x + b.width / 2) / 768 * r.width, y: r.top + (1024 - b.y - b.height / 2) / 1024 * r.height };
  });
  await p2.mouse.click(play.x, play.y, { delay: 50 });
  check(await p2.waitForFunction(() => velvet.scene === 'girl1_selection', null, { timeout: 10000 }).then(() => true, () => false),
        'and a click on play lands on it');
  await withEndpoint.close();

  // A browser without WebGL: the page says so instead of showing a dead canvas.
  const noGl = await browser.newContext({ viewport: { width: 600, height: 800 } });
  await noGl.addInitScript(() => {
    const real = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return /webgl/.test(kind) ? null : real.call(this, kind, ...rest);
    };
  });
  const p4 = await noGl.newPage();
  await p4.goto(`${server.url}/index.html?record`);
  const said = await p4.waitForFunction(() => velvet.failed, null, { timeout: 60000 }).then(() => p4.evaluate(() => ({
    failed: velvet.failed, text: document.getElementById('status').textContent,
    shown: getComputedStyle(document.getElementById('loading')).display !== 'none' })), () => null);
  check(said && /WebGL/.test(said.failed) && said.shown && said.text.includes(said.failed),
        'without WebGL the page says why the game cannot run', JSON.stringify(said));
  await noGl.close();

  // An endpoint that does not answer: the failure reaches the game as a failure.
  const closed = await serveSite(site);
  const deadUrl = `${closed.url}/collect`;
  await new Promise(done => closed.close(done));
  const deadContext = await browser.newContext({ viewport: { width: 600, height: 800 } });
  const p3 = await deadContext.newPage();
  await p3.goto(`${server.url}/index.html?record&analytics-endpoint=${encodeURIComponent(deadUrl)}&tracking-id=UA-4711-2`);
  await p3.waitForFunction(() => velvet.ready, null, { timeout: 60000 });
  const failed = await p3.waitForFunction(() => velvet.log.includes('response failed'), null, { timeout: 15000 })
    .then(() => true, () => false);
  const deadLog = await p3.evaluate(() => velvet.log);
  check(failed && !deadLog.includes('Success. Thank You') && deadLog.some(l => /^error buffer: .+/.test(l)),
        'an endpoint that does not answer is reported as a failed request', deadLog.slice(-3));
  await deadContext.close();
}

// The network of a slow phone: 1.6 Mbit/s down, 150 ms there and back.
async function slowLine(page, offline = false) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions',
                 { offline, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 });
  return cdp;
}

// Clicks a field's centre with real pointer events once the running scene has it.
async function clickField(page, field) {
  const p = await page.evaluate(f => {
    const b = velvet.field(f);
    if (b.error) throw new Error(b.error);
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { x: r.left + (b.x + b.width / 2) / 768 * r.width, y: r.top + (1024 - b.y - b.height / 2) / 1024 * r.height };
  }, field);
  await page.mouse.click(p.x, p.y, { delay: 40 });
}
const sceneReached = (page, name, timeout = 60000) =>
  page.waitForFunction(n => velvet.scene === n && getComputedStyle(document.getElementById('loading')).display === 'none',
                       name, { timeout }).then(() => true, () => false);
const standInLines = log => log.filter(l => /^texture: .*stand-in/.test(l));

// The site's own server, except that the wardrobe's pictures are held back until released: the
// dress-up is then surely entered before they are in.
async function serveHoldingBack(siteDir, held) {
  const answer = createServer(siteDir).listeners('request')[0];
  let release;
  const released = new Promise(done => { release = done; });
  const server = http.createServer((req, res) => {
    const name = new URL(req.url, 'http://x').pathname.slice(1);
    if (held.includes(name)) released.then(() => answer(req, res));
    else answer(req, res);
  });
  await new Promise(done => server.listen(0, '127.0.0.1', done));
  server.url = `http://127.0.0.1:${server.address().port}`;
  server.release = release;
  return server;
}

async function playOnASlowLine(browser) {
  const build = JSON.parse(/window\.velvetBuild = (.*?);<\/script>/.exec(fs.readFileSync(path.join(site, 'index.html'), 'utf8'))[1]);
  const server = await serveHoldingBack(site, build.packs.filter(p => /^dressup/.test(p.name)).map(p => p.url));
  try {
    await slowlyPlayed(browser, server);
  } finally {
    server.release();
    server.close();
  }
}

async function slowlyPlayed(browser, server) {
  const context = await browser.newContext({ viewport: { width: 600, height: 800 } });
  const page = await context.newPage();
  const answers = [];
  page.on('response', r => {
    if (r.url().startsWith(server.url) && r.status() === 200)
      answers.push({ name: new URL(r.url()).pathname, encoding: r.headers()['content-encoding'] || '', sw: r.fromServiceWorker() });
  });
  const errors = [];
  page.on('pageerror', e => errors.push(e.message));
  await slowLine(page);
  await page.goto(`${server.url}/index.html?record`);
  const ready = await page.waitForFunction(() => velvet.ready || velvet.failed, null, { timeout: 60000 })
    .then(() => page.evaluate(() => velvet.failed || 'ready'), e => e.message);
  if (!check(ready === 'ready', 'slow line: the title is drawn', ready)) return;
  const atTitle = await page.evaluate(() => velvet.packs());
  check(atTitle.find(p => p.name === 'title').state === 'done' && atTitle.filter(p => p.state === 'done').length < atTitle.length / 2,
        "slow line: the title comes with its own pictures, before most of the others", JSON.stringify(atTitle.map(p => p.state)));

  await clickField(page, 'playItem');
  check(await sceneReached(page, 'girl1_selection'), 'slow line: play opens the girl selection');
  await clickField(page, 'nextArrow');
  await page.waitForTimeout(400);
  await clickField(page, 'girlPicture');
  check(await sceneReached(page, 'Level_Screen'), 'slow line: the girl opens the activity chooser');
  await clickField(page, 'activityPicture');
  check(await sceneReached(page, 'BathView'), 'slow line: the chooser opens the bath');
  await clickField(page, 'settingsItem');
  await page.waitForTimeout(300);
  const bathShot = await page.screenshot();
  await clickField(page, 'dressupviewItem');
  // The wardrobe's pictures are not in yet: the page waits for them under its bar, over the
  // last frame, and the game stands still meanwhile.
  const waited = await page.waitForFunction(() => velvet.waits.some(w => w.scene === 'dressup_girl1') &&
    getComputedStyle(document.getElementById('loading')).display !== 'none', null, { timeout: 10000 }).then(() => true, () => false);
  const during = await page.evaluate(() => velvet.dump().frame);
  await page.waitForTimeout(500);
  const later = await page.evaluate(() => velvet.dump().frame);
  const held = decodePng(await page.screenshot()), before = decodePng(bathShot);
  check(waited && later === during, 'slow line: the dress-up waits under the loading bar, the game held',
        JSON.stringify({ waited, during, later }));
  // The top of the window (above the bar) still shows the bath's last frame.
  let off = 0;
  for (let y = 0; y < 250; y += 2)
    for (let x = 0; x < 600; x += 2) if (!near(held.pixel(x, y), before.pixel(x, y), 8)) ++off;
  check(off < 50, 'slow line: the last frame stays on the canvas while it waits', `${off} pixels differ`);
  server.release();
  check(await sceneReached(page, 'dressup_girl1'), 'slow line: and shows the dress-up once its pictures are in');
  await page.screenshot({ path: path.join(shots, 'slow_dressup.png') });
  const log = await page.evaluate(() => velvet.log);
  check(standInLines(log).length === 0, 'slow line: no stand-in was shown on the way', standInLines(log).slice(0, 3));
  const plain = answers.filter(a => !a.sw && !/^(br|gzip)$/.test(a.encoding));
  check(answers.length > 5 && plain.length === 0, "slow line: every file of the page's came compressed",
        JSON.stringify(plain.slice(0, 4)));

  // Everything the page fetched is kept by its service worker: offline it plays again.
  const kept = await page.waitForFunction(async () => {
    if (!navigator.serviceWorker.controller) return false;
    const wanted = velvet.packs().filter(p => p.state === 'done').map(p => p.name);
    const names = [];
    for (const key of await caches.keys())
      for (const r of await (await caches.open(key)).keys()) names.push(new URL(r.url).pathname.split('/').pop());
    return ['title', 'selection', 'chooser', 'bath', 'bath-2', 'dressup'].every(n => wanted.includes(n) &&
      names.some(f => f.startsWith(`pack-${n}.`)));
  }, null, { timeout: 30000, polling: 500 }).then(() => true, () => false);
  check(kept, 'the service worker keeps the packs the page loaded');
  await context.setOffline(true);
  await page.reload();
  const again = await page.waitForFunction(() => velvet.ready || velvet.failed, null, { timeout: 60000 })
    .then(() => page.evaluate(() => velvet.failed || 'ready'), e => e.message);
  check(again === 'ready', 'offline: the second visit reaches the title', again);
  if (again === 'ready') {
    await clickField(page, 'playItem');
    await sceneReached(page, 'girl1_selection');
    await clickField(page, 'nextArrow');
    await page.waitForTimeout(400);
    await clickField(page, 'girlPicture');
    await sceneReached(page, 'Level_Screen');
    await clickField(page, 'activityPicture');
    check(await sceneReached(page, 'BathView'), 'offline: and the bath visited before');
    const offlineLog = await page.evaluate(() => velvet.log);
    check(standInLines(offlineLog).length === 0, 'offline: with its own pictures', standInLines(offlineLog).slice(0, 3));
  }
  check(errors.length === 0, 'slow line: no script errors', errors.slice(0, 3));
  await context.close();
}

// A copy of the site whose files are damaged on the way: the page fetches them again, and a file
// that stays damaged is named in what the page says.
async function damagedFiles(browser, siteDir) {
  const build = JSON.parse(/window\.velvetBuild = (.*?);<\/script>/.exec(fs.readFileSync(path.join(siteDir, 'index.html'), 'utf8'))[1]);
  const title = build.packs.find(p => p.name === 'title');
  const bath = build.packs.find(p => p.name === 'bath');
  const cases = [
    // The title's pack cut short every time: the game cannot start, and the page says why.
    { name: 'a title pack that always arrives cut off', file: title.url, times: Infinity, cut: true,
      expect: async page => {
        const failed = await page.waitForFunction(() => velvet.failed, null, { timeout: 30000 }).then(() => page.evaluate(() => velvet.failed), () => '');
        const text = await page.evaluate(() => document.getElementById('status').textContent);
        return [failed.includes(title.url) && /bytes instead of/.test(failed) && text.startsWith('Velvet Parlor cannot run here'), text];
      } },
    // The engine damaged once: fetched again, the game starts as ever.
    { name: 'an engine damaged once is fetched again', file: build.engine.wasm.url, times: 1, flip: true,
      expect: async page => {
        const ok = await page.waitForFunction(() => velvet.ready || velvet.failed, null, { timeout: 30000 }).then(() => page.evaluate(() => velvet.failed || 'ready'));
        return [ok === 'ready', ok];
      } },
    // A scene's pack that never arrives whole: named with its pictures, the game goes on.
    { name: "a scene's pack that stays damaged is reported by name", file: bath.url, times: Infinity, flip: true,
      expect: async page => {
        await page.waitForFunction(() => velvet.ready, null, { timeout: 30000 });
        const note = await page.waitForFunction(() => velvet.notes.find(n => /pictures of bath could not be downloaded/.test(n)),
                                                null, { timeout: 30000 }).then(h => h.jsonValue(), () => '');
        const state = await page.evaluate(() => velvet.packs().find(p => p.name === 'bath').state);
        return [/SHA-256/.test(note) && note.includes('bath_tub_ipad.png') && state === 'failed', note.slice(0, 160)];
      } },
  ];
  for (const c of cases) {
    let served = 0;
    const server = await serveSite(siteDir, (req, res) => {
      const name = new URL(req.url, 'http://x').pathname.slice(1);
      if (name !== c.file || served >= c.times) return false;
      ++served;
      let bytes = fs.readFileSync(path.join(siteDir, name));
      if (c.cut) bytes = bytes.subarray(0, bytes.length >> 1);
      if (c.flip) { bytes = Buffer.from(bytes); bytes[bytes.length >> 1] ^= 0x55; }
      res.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': bytes.length, 'Cache-Control': 'no-store' });
      res.end(bytes);
      return true;
    });
    // No service worker here: each case starts from nothing kept.
    const context = await browser.newContext({ viewport: { width: 600, height: 800 }, serviceWorkers: 'block' });
    const page = await context.newPage();
    await page.goto(`${server.url}/index.html?record`);
    const [ok, detail] = await c.expect(page);
    check(ok && served > 0, c.name, detail);
    await context.close();
    server.close();
  }
}

// Endpoint values that are no request address are refused, each with its own reason, and leave
// the other settings in force; an answer far over the body bound is cut off while it is read, so
// it costs the page no more memory than the bound.
async function endpointsFromTheAddress(browser, server, views) {
  const context = await browser.newContext({ viewport: { width: 600, height: 800 } });
  const open = async query => {
    const page = await context.newPage();
    await page.goto(`${server.url}/index.html?record&${query}`);
    const ready = await page.waitForFunction(() => velvet.ready || velvet.failed, null, { timeout: 60000 })
      .then(() => page.evaluate(() => !velvet.failed), () => false);
    return ready ? page : null;
  };
  const host = server.url.replace(/^http:/, '');
  const cases = [
    { value: 'javascript:alert(1)//', reason: 'a javascript: address is not a request' },
    { value: 'data:text/plain,ok', reason: 'a data: address is not a request' },
    { value: `${host}/collect`, reason: 'an address that starts with // has no scheme; give http:// or https://' },
    { value: `${server.url}/collect\0x`, reason: 'it holds a NUL character (%00)' },
  ];
  for (const c of cases) {
    const before = views.length;
    const page = await open(`analytics-endpoint=${encodeURIComponent(c.value)}&tracking-id=UA-4711-2`);
    if (!check(page !== null, `the page runs with the endpoint ${JSON.stringify(c.value)}`)) continue;
    await page.waitForFunction(() => velvet.log.some(l => l.startsWith('error buffer: ')), null, { timeout: 10000 }).catch(() => null);
    const d = await page.evaluate(() => velvet.dump());
    const notes = await page.evaluate(() => velvet.notes);
    // The page's own settings are the host's business: a note, not a line of the session's log.
    const line = `page settings: analytics-endpoint refused: ${c.reason}`;
    check(notes.includes(`host: ${line}`) && !d.log.some(l => l.includes('page settings')),
          `the endpoint ${JSON.stringify(c.value)} is refused with its reason`,
          notes.filter(l => l.includes('page settings')).concat(d.log.filter(l => l.startsWith('error buffer'))));
    check(d.http.length >= 1 && d.http[0].url.startsWith('?v=1&') && /&tid=UA-4711-2&/.test(d.http[0].url) &&
          d.log.includes('error buffer: no endpoint configured'),
          '  and the screen view goes nowhere, with the settings after it still in force', d.http[0] && d.http[0].url);
    check(views.length === before, '  and nothing reaches a server', views.slice(before));
    await page.close();
  }

  // A cross-origin endpoint that allows the page and answers with 300 MiB.
  const total = 300 << 20, piece = Buffer.alloc(1 << 20, 0x61);
  let sent = 0, asked = 0;
  const big = await serveSite([], (req, res) => {
    ++asked;
    res.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Access-Control-Allow-Origin': '*' });
    let open = true;
    res.on('close', () => { open = false; });
    const more = () => {
      while (open && sent < total) {
        sent += piece.length;
        if (!res.write(piece)) return res.once('drain', more);
      }
      if (open) res.end();
    };
    more();
    return true;
  });
  try {
    const page = await open(`analytics-endpoint=${encodeURIComponent(big.url + '/collect')}&tracking-id=UA-4711-2`);
    if (check(page !== null, 'the page runs with an endpoint that answers with 300 MiB')) {
      const failed = await page.waitForFunction(() => velvet.log.includes('error buffer: response body too large'), null,
                                                { timeout: 30000 }).then(() => true, () => false);
      const heap = await page.evaluate(() => Module.HEAPU8.length);
      check(failed && asked >= 1, 'the answer is a failed request once it passes the body bound',
            (await page.evaluate(() => velvet.log)).slice(-3));
      check(sent < 64 << 20, '  read no further than the bound (the rest is never sent)', `${sent >> 20} MiB sent`);
      check(heap < 160 << 20, "  and the game's memory does not grow to hold it", `${heap >> 20} MiB`);
      check((await page.evaluate(() => velvet.dump())).scene === 'HelloWorld', '  and the game runs on');
    }
  } finally {
    big.close();
    await context.close();
  }
}

main().catch(e => {
  console.error('FAIL', e && e.stack || e);
  process.exit(1);
});

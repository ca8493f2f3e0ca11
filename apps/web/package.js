#!/usr/bin/env node
// Puts the web page together: the engine (velvet-parlor.js + .wasm), the pictures in packs by
// scene and by girl, the music track, the fonts (cut down to the glyphs the game writes), the page, its web app
// manifest, icons and service worker, and a brotli and a gzip copy beside every file.
//
//   node package.js --engine DIR --page index.html --loader loader.js --assets DIR --fonts DIR
//                   --icon Icon.svg --out DIR [--art DIR] [--play velvet-play] [--rsvg PROGRAM]
//                   [--subset pyftsubset]
//
// Every file the page fetches (but index.html, sw.js and manifest.webmanifest) carries its
// content's hash in its name, so a host can let browsers keep it for good; index.html names them
// and holds each one's size and SHA-256, which the page checks before it uses a file.
//
// Packs: the first holds what the title needs (its pictures, the stand-in manifests, the fonts)
// and the page starts the game once it is in; the rest follow in the order a player meets them.
// Which pictures a scene shows, and which differ from girl to girl, velvet-play tells: it builds
// each scene for each girl and lists the pictures in the scene's tree. A picture no scene shows
// at its start (one swapped in later) goes with the scene of its manifest.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { spawnSync } = require('child_process');

const args = {};
for (let i = 2; i < process.argv.length; i += 2) args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const need of ['engine', 'page', 'loader', 'assets', 'fonts', 'out'])
  if (!args[need]) die(`--${need} is needed`);

function die(why) {
  console.error(`package: ${why}`);
  process.exit(1);
}
const say = text => console.log(`web: ${text}`);

// The scenes in the order a player meets them, each with the manifest whose pictures it takes
// when no scene shows them at its start.
const SCENES = [
  // The sound switch's other picture is the title's too: its first tap shows it.
  { scene: 'HelloWorld', pack: 'title', also: ['level_SOUNDF.png'] },
  { scene: 'girl1_selection', pack: 'selection' },
  { scene: 'Level_Screen', pack: 'chooser', manifest: 'screens' },
  { scene: 'BathView', pack: 'bath', manifest: 'bath' },
  // The music would play from the first tap on, but it outweighs the front screens and the first
  // activity together: on a slow line their pictures come first, the track after them.
  { scene: null, pack: 'music' },
  { scene: 'wedding_makeover', pack: 'facial', manifest: 'facial' },
  { scene: 'new_hair_sallon', pack: 'salon', manifest: 'salon' },
  { scene: 'weddingmakeup', pack: 'makeup', manifest: 'makeup' },
  { scene: 'dressup_girl1', pack: 'dressup', manifest: 'dressup' },
];
// The settings menu of every activity: with the first activity.
const MANIFEST_PACK = { shell: 'bath' };
const GIRLS = [1, 2, 3, 4];
const FONTS = ['DejaVuSans.ttf', 'DejaVuSans-Bold.ttf'];

const sha256 = buf => crypto.createHash('sha256').update(buf).digest('hex');
const sri = buf => 'sha256-' + crypto.createHash('sha256').update(buf).digest('base64');

// ---- which pictures each scene shows -------------------------------------------------------------
function readManifests(dir) {
  const out = {};
  for (const f of fs.readdirSync(dir).filter(f => f.endsWith('.txt')).sort()) {
    const names = [];
    for (const raw of fs.readFileSync(path.join(dir, f), 'utf8').split('\n')) {
      const line = raw.trim();
      if (!line || line.startsWith('#')) continue;
      const name = line.startsWith('"') ? line.slice(1, line.indexOf('"', 1)) : line.split(/\s+/)[0];
      const range = /\brange=(\d+)\.\.(\d+)/.exec(line);
      if (range) for (let n = +range[1]; n <= +range[2]; ++n) names.push(name.replace('%d', String(n)));
      else names.push(name);
    }
    out[f.slice(0, -4)] = names;
  }
  return out;
}

// {scene: {girl: Set of pictures}} from velvet-play's dumps, or null without it.
function traceScenes(play) {
  if (!play || !fs.existsSync(play)) return null;
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'velvet-scenes-'));
  try {
    let script = '';
    const scenes = SCENES.filter(s => s.scene);
    for (const { scene } of scenes)
      for (const g of GIRLS) script += `set girlid ${g}\nscene ${scene}\ndump ${scene}-${g}.json\n`;
    const r = spawnSync(play, ['--shots', dir, '-'], { input: script, encoding: 'utf8', timeout: 120000 });
    if (r.status !== 0) {
      say(`velvet-play could not list the scenes' pictures (${(r.stderr || '').trim().split('\n').pop()}); packs follow the manifests`);
      return null;
    }
    const out = {};
    for (const { scene } of scenes) {
      out[scene] = {};
      for (const g of GIRLS) {
        const seen = new Set();
        const walk = n => {
          if (n.picture) seen.add(n.picture);
          for (const c of n.children || []) walk(c);
        };
        walk(JSON.parse(fs.readFileSync(path.join(dir, `${scene}-${g}.json`), 'utf8')).tree || {});
        out[scene][g] = seen;
      }
    }
    return out;
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// [{name, scene, girls, pictures}] in download order; every drawn picture in exactly one.
function groupPictures(drawn, manifests, trace) {
  const groups = new Map();
  const owner = new Map();
  const group = (name, scene, girls) => {
    if (!groups.has(name)) groups.set(name, { name, scene, girls, pictures: [] });
    return groups.get(name);
  };
  const put = (picture, g) => {
    if (!drawn.has(picture) || owner.has(picture)) return;
    owner.set(picture, g.name);
    g.pictures.push(picture);
  };
  for (const { scene, pack, also } of SCENES) {
    group(pack, scene, null);
    for (const p of also || []) put(p, groups.get(pack));
    if (pack === 'music') for (const p of [...drawn].filter(n => /\.(mp3|ogg|wav)$/.test(n)).sort()) put(p, groups.get(pack));
    if (!trace || !scene) continue;
    const byPicture = new Map();
    for (const g of GIRLS)
      for (const p of trace[scene][g]) byPicture.set(p, (byPicture.get(p) || []).concat(g));
    for (const [p, girls] of [...byPicture].sort()) {
      const all = girls.length === GIRLS.length;
      put(p, all ? groups.get(pack) : group(`${pack}-${girls.join('-')}`, scene, girls));
    }
  }
  // Pictures no scene shows at its start go with their manifest's scene (the title's manifest
  // part is all shown at the start).
  for (const [stem, names] of Object.entries(manifests)) {
    // Without the scenes' lists the title cannot be told apart: the front screens' pictures all
    // come first then.
    const pack = !trace && stem === 'screens' ? 'title'
      : MANIFEST_PACK[stem] || (SCENES.find(s => s.manifest === stem) || {}).pack || 'chooser';
    for (const n of [...names].sort()) put(n, groups.get(pack));
  }
  for (const p of [...drawn].sort()) put(p, groups.get('chooser'));  // drawn, named by no manifest
  // Common pictures of a scene first, then each girl's.
  const order = [];
  for (const { pack } of SCENES) {
    order.push(groups.get(pack));
    for (const g of [...groups.values()].filter(g => g.name.startsWith(pack + '-')).sort((a, b) => a.name < b.name ? -1 : 1))
      order.push(g);
  }
  return order.filter(g => g.pictures.length > 0 || g.name === 'title');
}

// ---- fonts ------------------------------------------------------------------------------------------
// The glyphs the game can write: printable ASCII (its labels) and whatever the stand-ins' labels use.
function fontText(manifestDir) {
  const chars = new Set();
  for (let c = 0x20; c < 0x7f; ++c) chars.add(c);
  for (const f of fs.readdirSync(manifestDir).filter(f => f.endsWith('.txt')))
    for (const ch of fs.readFileSync(path.join(manifestDir, f), 'utf8')) if (ch.codePointAt(0) >= 0x20) chars.add(ch.codePointAt(0));
  return [...chars].sort((a, b) => a - b).map(c => 'U+' + c.toString(16).toUpperCase().padStart(4, '0')).join(',');
}

function fontFile(file, work, unicodes) {
  const source = path.join(args.fonts, file);
  if (!fs.existsSync(source)) die(`no font ${source} (Debian: fonts-dejavu-core)`);
  if (!args.subset) return fs.readFileSync(source);
  const out = path.join(work, file);
  const r = spawnSync(args.subset, [source, `--unicodes=${unicodes}`, `--output-file=${out}`, '--layout-features=*',
                                    '--no-hinting', '--desubroutinize'], { encoding: 'utf8' });
  if (r.status !== 0 || !fs.existsSync(out)) {
    say(`${file} kept whole: pyftsubset failed (${(r.stderr || '').trim().split('\n').pop()})`);
    return fs.readFileSync(source);
  }
  return fs.readFileSync(out);
}

// ---- the site -----------------------------------------------------------------------------------------
const written = new Set();
function emit(name, bytes) {
  const file = path.join(args.out, name);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  // Unchanged files keep their time, so their compressed copies are not made again.
  if (!fs.existsSync(file) || !fs.readFileSync(file).equals(bytes)) fs.writeFileSync(file, bytes);
  written.add(name);
  return name;
}
function emitHashed(stem, ext, bytes) {
  const hash = sha256(bytes);
  return { url: emit(`${stem}.${hash.slice(0, 12)}${ext}`, bytes), size: bytes.length, sha256: hash };
}

function icons() {
  if (!args.rsvg || !args.icon || !fs.existsSync(args.icon)) {
    say('no rsvg-convert or no icon art: the page has no icons');
    return [];
  }
  const out = [];
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'velvet-icon-'));
  try {
    for (const size of [192, 512]) {
      const png = path.join(work, `icon-${size}.png`);
      const r = spawnSync(args.rsvg, ['-w', String(size), '-h', String(size), '-f', 'png', '-o', png, args.icon], { encoding: 'utf8' });
      if (r.status !== 0) die(`the icon does not render: ${r.stderr}`);
      out.push({ ...emitHashed(`icon-${size}`, '.png', fs.readFileSync(png)), size: undefined, sizes: `${size}x${size}` });
    }
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }
  return out;
}

function compressAll(dir) {
  let made = 0;
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const file = path.join(dir, entry.name);
    if (entry.isDirectory()) { made += compressAll(file); continue; }
    if (!entry.isFile() || /\.(br|gz)$/.test(entry.name)) continue;
    const mtime = fs.statSync(file).mtimeMs;
    const fresh = copy => fs.existsSync(copy) && fs.statSync(copy).mtimeMs >= mtime;
    if (fresh(file + '.br') && fresh(file + '.gz')) continue;
    const bytes = fs.readFileSync(file);
    fs.writeFileSync(file + '.br', zlib.brotliCompressSync(bytes, {
      params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }));
    fs.writeFileSync(file + '.gz', zlib.gzipSync(bytes, { level: 9 }));
    ++made;
  }
  return made;
}

function serviceWorker(buildId, core, all, fresh) {
  return `// Keeps what the page loaded, so a second visit works without the network. Made by the build:
// a new build is a new worker, which replaces the old cache on the next visit online.
'use strict';
const BUILD = ${JSON.stringify(buildId)};
const CACHE = 'velvet-parlor-' + BUILD;
// What the title needs, kept when the worker is installed.
const CORE = ${JSON.stringify(core)};
// Every file of this build named by its content: what an older cache holds of these is taken
// over, not fetched again.
const FILES = new Set(${JSON.stringify(all)});
// The page's other files (not named by their content): fetched fresh, the kept copy offline.
const FRESH = new Set(${JSON.stringify(fresh)});
const PAGE = new URL('index.html', self.registration.scope).href;

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(CORE)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil((async () => {
    const mine = await caches.open(CACHE);
    for (const key of await caches.keys()) {
      if (!key.startsWith('velvet-parlor-') || key === CACHE) continue;
      const old = await caches.open(key);
      for (const request of await old.keys()) {
        const name = new URL(request.url).pathname.split('/').pop();
        if (FILES.has(name) && !(await mine.match(request))) await mine.put(request, await old.match(request));
      }
      await caches.delete(key);
    }
    await self.clients.claim();
  })());
});

// The page tells which files it fetched before this worker was in charge.
self.addEventListener('message', event => {
  const urls = (event.data && event.data.keep) || [];
  event.waitUntil(caches.open(CACHE).then(async cache => {
    for (const url of urls) if (!(await cache.match(url))) await cache.add(url).catch(() => {});
  }));
});

self.addEventListener('fetch', event => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const name = url.pathname.split('/').pop();
  if (request.mode === 'navigate' || name === 'index.html' || name === '' || FRESH.has(name)) {
    // The page itself (it names the newest build) and its unhashed files: fresh when online,
    // else the kept copy.
    const key = FRESH.has(name) ? new URL(name, self.registration.scope).href : PAGE;
    event.respondWith(fetch(request).then(response => {
      if (response.ok) {
        const copy = response.clone();
        caches.open(CACHE).then(cache => cache.put(key, copy));
      }
      return response;
    }).catch(() => caches.match(key).then(kept => kept || Response.error())));
    return;
  }
  if (!FILES.has(name)) return;
  // Named by their content: a kept copy is the file.
  event.respondWith(caches.open(CACHE).then(async cache => {
    const kept = await cache.match(request, { ignoreSearch: true });
    if (kept) return kept;
    const response = await fetch(request);
    if (response.ok && !url.search) cache.put(request, response.clone());
    return response;
  }));
});
`;
}

function main() {
  fs.mkdirSync(args.out, { recursive: true });
  const engineJs = path.join(args.engine, 'velvet-parlor.js'), engineWasm = path.join(args.engine, 'velvet-parlor.wasm');
  if (!fs.existsSync(engineJs) || !fs.existsSync(engineWasm)) die(`no engine in ${args.engine}`);
  const manifestDir = path.join(args.assets, 'standins');
  const manifests = readManifests(manifestDir);
  const drawn = new Set();
  if (args.art && fs.existsSync(args.art)) {
    for (const f of fs.readdirSync(args.art))
      if (/\.(png|mp3)$/.test(f) && fs.statSync(path.join(args.art, f)).isFile()) drawn.add(f);
  } else {
    say('no drawn pictures: the page shows the stand-ins');
  }
  const trace = traceScenes(args.play);
  if (!trace && !args.play) say('no velvet-play: the pictures are packed by manifest, not by scene and girl');
  const groups = groupPictures(drawn, manifests, trace);

  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'velvet-fonts-'));
  const packs = [];
  try {
    const unicodes = fontText(manifestDir);
    if (!args.subset) say('pyftsubset not found (Debian: fonttools): the fonts are shipped whole');
    for (const g of groups) {
      const files = [];
      if (g.name === 'title') {
        for (const f of fs.readdirSync(manifestDir).filter(f => f.endsWith('.txt')).sort())
          files.push([`/assets/standins/${f}`, fs.readFileSync(path.join(manifestDir, f))]);
        for (const f of FONTS) files.push([`/assets/fonts/${f}`, fontFile(f, work, unicodes)]);
      }
      for (const p of g.pictures) files.push([`/drawn/${p}`, fs.readFileSync(path.join(args.art, p))]);
      let offset = 0;
      const index = files.map(([name, bytes]) => { const e = [name, offset, bytes.length]; offset += bytes.length; return e; });
      const bytes = Buffer.concat(files.map(f => f[1]));
      packs.push({ name: g.name, scene: g.scene, girls: g.girls, ...emitHashed(`pack-${g.name}`, '.bin', bytes), files: index });
    }
  } finally {
    fs.rmSync(work, { recursive: true, force: true });
  }

  const js = fs.readFileSync(engineJs), wasm = fs.readFileSync(engineWasm), loader = fs.readFileSync(args.loader);
  const engine = { js: emitHashed('velvet-parlor', '.js', js), wasm: emitHashed('velvet-parlor', '.wasm', wasm) };
  engine.js.integrity = sri(js);
  const loaderFile = emitHashed('loader', '.js', loader);
  const iconFiles = icons();
  const build = { engine, first: ['title'], packs, serviceWorker: true };
  const buildId = sha256(JSON.stringify(build)).slice(0, 16);
  build.id = buildId;

  emit('manifest.webmanifest', Buffer.from(JSON.stringify({
    name: 'Velvet Parlor', short_name: 'Velvet Parlor', start_url: './index.html', scope: './',
    display: 'fullscreen', orientation: 'portrait', background_color: '#1b1020', theme_color: '#1b1020',
    icons: iconFiles.map(i => ({ src: i.url, sizes: i.sizes, type: 'image/png', purpose: 'any' })),
  }, null, 2) + '\n'));

  let page = fs.readFileSync(args.page, 'utf8');
  const engineTag = /<script[^>]*src="velvet-parlor\.js"[^>]*><\/script>/;
  if (!engineTag.test(page)) die(`${args.page} has no <script src="velvet-parlor.js"> to replace`);
  // The build's file list travels inside the page: one request fewer before the title.
  const buildJson = JSON.stringify(build).replace(/</g, '\\u003c');
  page = page.replace(engineTag, () => `<script>window.velvetBuild = ${buildJson};</script>\n` +
    `<script src="${loaderFile.url}" integrity="${sri(loader)}" ` +
    `onerror="Module.onGame('failed', 'the page loader (${loaderFile.url}) could not be loaded whole')"></script>`);
  const head = ['<link rel="manifest" href="manifest.webmanifest">', '<meta name="theme-color" content="#1b1020">',
                '<meta name="mobile-web-app-capable" content="yes">'];
  if (iconFiles.length) head.push(`<link rel="icon" href="${iconFiles[0].url}">`, `<link rel="apple-touch-icon" href="${iconFiles[0].url}">`);
  page = page.replace(/<link rel="icon" href="data:,">\n?/, '').replace('</head>', head.join('\n') + '\n</head>');
  emit('index.html', Buffer.from(page));

  // Files other steps of the build put beside the page (its tools): kept too, but fetched fresh.
  const fresh = fs.readdirSync(args.out).filter(f => !/\.(br|gz)$/.test(f) && !written.has(f) && f !== 'sw.js' &&
    !/^(pack-|velvet-parlor\.|loader\.|icon-)/.test(f) && fs.statSync(path.join(args.out, f)).isFile()).sort();
  const named = f => new RegExp(`(src|href)="${f.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}"`).test(page);
  const core = ['index.html', loaderFile.url, engine.js.url, engine.wasm.url, 'manifest.webmanifest',
                ...iconFiles.map(i => i.url), ...packs.filter(p => build.first.includes(p.name)).map(p => p.url),
                ...fresh.filter(named)];
  const hashed = [...written].filter(f => /\.[0-9a-f]{12}\.[a-z0-9]+$/.test(f));
  emit('sw.js', Buffer.from(serviceWorker(buildId, core, hashed, [...fresh, 'manifest.webmanifest'])));

  // What an earlier build left here and this one did not write goes (the bench folder is the
  // bunnymark's, written by the build itself).
  for (const f of fs.readdirSync(args.out)) {
    const base = f.replace(/\.(br|gz)$/, '');
    if (f === 'bench' || written.has(base)) continue;
    if (base === 'velvet-parlor.data' || base === 'velvet-parlor.js' || base === 'velvet-parlor.wasm' ||
        /^(pack-|velvet-parlor\.|loader\.|icon-)/.test(base))
      fs.rmSync(path.join(args.out, f), { force: true });
  }
  const made = compressAll(args.out);
  const first = packs.filter(p => build.first.includes(p.name)).reduce((n, p) => n + p.size, 0);
  const total = packs.reduce((n, p) => n + p.size, 0);
  say(`${packs.length} packs, ${(total / 1e6).toFixed(2)} MB of pictures and fonts (the title's: ${(first / 1e6).toFixed(2)} MB); ` +
      `engine ${((js.length + wasm.length) / 1e6).toFixed(2)} MB; ${made} files compressed (.br, .gz) in ${args.out}`);
}

main();
